#pragma once
// A UI text label: UTF-8 text drawn in its element's rectangle with a font, size, colour and
// alignment. Like an image it takes raycasts unless raycastTarget is off.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/math/Math.h"
#include "platform/storage/Asset.h"
#include "platform/ui/Font.h"

namespace cp {

/// Where text sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

template <>
struct Codec<TextAnchor> {
  // "UpperLeft" | "UpperCenter" | … | "LowerRight"
  static void Read(const nlohmann::json& j, TextAnchor& out, LoadContext& ctx);
  static void Copy(TextAnchor& dst, const TextAnchor& src, const RefRemap&) { dst = src; }
};

class Text final : public Component {
 public:
  std::string text;
  Color color{0.196f, 0.196f, 0.196f, 1};
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  AssetRef<Font> font;
  bool raycastTarget = true;

  /// Replaces the text shown.
  void SetText(const std::string& value) { text = value; }
  static void Describe(TypeBuilder<Text>& t);
};

}  // namespace cp
