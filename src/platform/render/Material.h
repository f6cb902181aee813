#pragma once
// How a surface looks: a colour and textures by property name ("_MainTex" is the main one).
// Material files live in assets/materials/*.json:
//
//   { "color": "#C8503C", "_MainTex": "textures/stripes.png", "transparent": false,
//     "unlit": false, "tiling": [1, 1] }
//
// A file is a shared asset; renderers make their own copies when their material is changed
// (Renderer::material()), so a colour change on one renderer never shows on another.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/math/Math.h"
#include "platform/render/Texture.h"
#include "platform/storage/Asset.h"

namespace cp {

class AssetDatabase;

class Material final : public Asset {
 public:
  inline static const std::string kMainTex = "_MainTex";

  std::string name;  // the file's stem; copies made for one renderer add " (Instance)"
  Color color;
  std::map<std::string, AssetRef<Texture>> textures;
  bool transparent = false;  // blended, drawn after opaque things, far to near
  bool unlit = false;        // ignores the light: signs, screens, glowing things
  Vec2 tiling{1, 1};

  /// The "_MainTex" texture, or nullptr.
  const Texture* mainTexture() const { return GetTexture(kMainTex); }
  /// The texture under property `property`, or nullptr.
  const Texture* GetTexture(const std::string& property) const;
  /// Sets (or with an empty reference, removes) the texture under `property`.
  void SetTexture(const std::string& property, const AssetRef<Texture>& texture);
  /// Sets the main colour (alpha below 1 draws the surface see-through).
  void SetColor(Color c) { color = c; }
  /// True when the surface is drawn blended (flagged so, or its colour is not opaque).
  bool IsTransparent() const { return transparent || color.a < 1.0f; }

  /// Reads a material file; textures come from `assets`. A texture that cannot be read is
  /// logged once and stands in as a missing texture (drawn magenta), so the scene still runs.
  static std::shared_ptr<Asset> Load(const std::filesystem::path& file, AssetDatabase& assets,
                                     std::string& error);
};

}  // namespace cp
