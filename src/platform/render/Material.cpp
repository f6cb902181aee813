/*
 * Reads a material from JSON and manages its textures by property name. Load passes each key's
 * value to the matching field codec, with a MaterialContext collecting errors, and gives up at the
 * first key that reports one. Textures that fail to load are the exception: they are replaced by a
 * placeholder and the material still loads.
 */
#include "platform/render/Material.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Debug.h"
#include "platform/core/FieldCodec.h"
#include "platform/storage/AssetDatabase.h"

namespace cp {

const Texture* Material::GetTexture(const std::string& property) const {
  auto it = textures.find(property);
  return it == textures.end() ? nullptr : it->second.get();
}

// An empty reference erases the entry, so GetTexture then finds nothing and returns nullptr.
void Material::SetTexture(const std::string& property, const AssetRef<Texture>& texture) {
  if (texture)
    textures[property] = texture;
  else
    textures.erase(property);
}

namespace {
// Collects the first error of a field read; materials have no scene objects to refer to.
class MaterialContext final : public LoadContext {
 public:
  explicit MaterialContext(AssetDatabase& assets) : assets_(assets) {}
  void Error(const std::string& message) override {
    // Later messages are dropped, so the reported error is the original cause and not a
    // consequence of it.
    if (error.empty()) error = message;
  }
  Object* ResolveObject(const std::string&) override {
    Error("a material cannot refer to scene objects");
    return nullptr;
  }
  std::shared_ptr<const Asset> LoadAsset(std::type_index type, const std::string& path) override {
    std::string e;
    auto asset = assets_.Load(type, path, e);
    if (!asset) Error(e);
    return asset;
  }
  // A codec that asks for the registry leaves Load by exception, not through its `error` string.
  const TypeRegistry& Registry() const override { throw ScriptFault("no registry in materials"); }
  std::string error;

 private:
  AssetDatabase& assets_;
};
}  // namespace

std::shared_ptr<Asset> Material::Load(const std::filesystem::path& file, AssetDatabase& assets,
                                      std::string& error) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Parsing with exceptions off marks bad input as discarded. A file that cannot be opened gives
  // empty text and ends in the same error.
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = file.string() + " is not a JSON object";
    return nullptr;
  }
  auto material = std::make_shared<Material>();
  material->name = file.stem().string();
  MaterialContext ctx(assets);
  // The JSON library's default object iterates in key order, not file order, so with several bad
  // keys the alphabetically first is reported.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    if (key == "color") {
      Codec<Color>::Read(it.value(), material->color, ctx);
    } else if (key == "transparent") {
      Codec<bool>::Read(it.value(), material->transparent, ctx);
    } else if (key == "unlit") {
      Codec<bool>::Read(it.value(), material->unlit, ctx);
    } else if (key == "tiling") {
      // Codecs write straight into the new material; keys absent from the file keep the member
      // defaults.
      Codec<Vec2>::Read(it.value(), material->tiling, ctx);
    } else if (!key.empty() && key[0] == '_') {
      std::string path;
      // A value that is not a string fails the whole material, unlike a path whose texture cannot
      // be loaded.
      if (!jsonio::GetString(it.value(), path)) {
        ctx.Error("\"" + key + "\" must be a texture path under assets/");
      } else {
        std::string textureError;
        auto texture = assets.Load<Texture>(path, textureError);
        // The failure goes into its own string, not `ctx`, so the check at the end of the loop
        // does not reject the material.
        if (!texture) {
          // A missing picture must not stop the level: it shows as a magenta placeholder.
          Debug::Log("Material " + file.filename().string() + ": texture \"" + path +
                     "\" cannot be used (" + textureError + "); drawing it magenta");
          auto placeholder = std::make_shared<Texture>();
          placeholder->path = path;
          placeholder->missing = true;
          texture = placeholder;
        }
        // Any key starting with an underscore is stored under its full name, unknown ones
        // included.
        material->textures[key].asset = texture;
      }
    } else {
      ctx.Error("unknown key \"" + key + "\"");
    }
    // Checked after each key so the message can name it; the half-filled material is discarded.
    if (!ctx.error.empty()) {
      error = file.string() + ": " + key + ": " + ctx.error;
      return nullptr;
    }
  }
  return material;
}

}  // namespace cp
