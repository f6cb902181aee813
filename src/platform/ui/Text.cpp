#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

#include "platform/core/TypeRegistry.h"

namespace cp {

namespace {
constexpr const char* kAnchorNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                        "LowerLeft",  "LowerCenter",  "LowerRight"};
}  // namespace

void Codec<TextAnchor>::Read(const nlohmann::json& j, TextAnchor& out, LoadContext& ctx) {
  if (j.is_string()) {
    const std::string name = j.get<std::string>();
    for (int i = 0; i < 9; ++i)
      if (name == kAnchorNames[i]) {
        out = static_cast<TextAnchor>(i);
        return;
      }
  }
  ctx.Error("expected an alignment such as \"MiddleCenter\", found " +
            (j.is_string() ? "\"" + j.get<std::string>() + "\"" : jsonio::KindOf(j)));
}

void Text::Describe(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text)                       // UTF-8 text shown, default empty
      .Field("color", &Text::color)                  // colour, default dark grey
      .Field("fontSize", &Text::fontSize)            // height in canvas units, default 14
      .Field("alignment", &Text::alignment)          // place in the rectangle, default UpperLeft
      .Field("font", &Text::font)                    // font file under assets/, default the game's
      .Field("raycastTarget", &Text::raycastTarget)  // takes touches, default true
      .Op("text", &Text::SetText);
}

}  // namespace cp
