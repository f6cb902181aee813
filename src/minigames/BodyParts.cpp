/*
 * Builds a body-part asset from its JSON file, all or nothing. Load reads the whole text, checks
 * the label, then loads the design pictures through the asset database in list order. The first
 * problem fills the error and returns null.
 */
#include "minigames/BodyParts.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/storage/AssetDatabase.h"

namespace cp {

std::shared_ptr<Asset> BodyParts::Load(const std::filesystem::path& file, AssetDatabase& assets,
                                       std::string& error) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, bad JSON gives a discarded value, which is not an object; a file that
  // cannot be opened leaves empty text and ends in the same error.
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (!doc.is_object()) {
    error = file.string() + " is not a JSON object";
    return nullptr;
  }
  auto part = std::make_shared<BodyParts>();
  const auto name = doc.find("BodyPartName");
  if (name == doc.end() || !name->is_string() || name->get<std::string>().empty()) {
    error = file.string() + ": \"BodyPartName\" must be a text";
    return nullptr;
  }
  part->BodyPartName = name->get<std::string>();
  const auto designs = doc.find("Tattoos");
  if (designs == doc.end() || !designs->is_array() || designs->empty()) {
    error = file.string() + ": \"Tattoos\" must list at least one design picture";
    return nullptr;
  }
  for (size_t i = 0; i < designs->size(); ++i) {
    const nlohmann::json& entry = (*designs)[i];
    std::string why;
    std::shared_ptr<const Sprite> sprite;
    if (entry.is_string())
      sprite = assets.Load<Sprite>(entry.get<std::string>(), why);
    else
      why = "not a picture path";
    if (!sprite) {
      error = file.string() + ": design " + std::to_string(i) + ": " + why;
      return nullptr;
    }
    // A failed design returns above, so no entry is skipped and Tattoos[i] stays entry i of the
    // file.
    part->Tattoos.push_back(AssetRef<Sprite>{sprite});
  }
  return part;
}

}  // namespace cp
