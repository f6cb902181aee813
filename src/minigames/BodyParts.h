#pragma once
// One body part of the tattoo studio as a data file (assets/tattoo/<part>.json): the label of its
// button and the pictures of its designs, the index in the list being the design's index.
//   {"BodyPartName": "Left Arm", "Tattoos": ["sprites/tattoo/rose.png", "sprites/tattoo/star.png"]}
// A file whose name or designs are missing or unreadable does not load: the error names the file
// and the design, so a broken body part is found when the scenes are validated.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/storage/Asset.h"

namespace cp {

class AssetDatabase;

class BodyParts final : public Asset {
 public:
  std::string BodyPartName;               // label of the body-part button
  std::vector<AssetRef<Sprite>> Tattoos;  // the design pictures, by design index

  /// Reads a body-part file; nullptr and `error` (naming the file and the design) when it is
  /// not a JSON object, has no name, or a design is not a loadable picture.
  static std::shared_ptr<Asset> Load(const std::filesystem::path& file, AssetDatabase& assets,
                                     std::string& error);
};

}  // namespace cp
