#pragma once
// A picture file (PNG) that materials show. Its size is read from the file header, so headless
// runs know it too; the renderer decodes the pixels when it first draws it.
#include <filesystem>

#include "platform/storage/Asset.h"

namespace cp {

class Texture final : public Asset {
 public:
  int width = 0;
  int height = 0;
  // Stands in for a file that could not be found; the renderer draws it magenta.
  bool missing = false;

  /// Reads the width and height from a PNG file's header; false if the file is not a PNG.
  static bool ReadPngSize(const std::filesystem::path& file, int& width, int& height);
  /// Loads the texture asset at `file` (its size); fails with `error` if it is not a PNG.
  static std::shared_ptr<Asset> Load(const std::filesystem::path& file, std::string& error);
  /// Loads the sprite asset at `file`: its size from the PNG, its nine-slice border from the
  /// optional "<name>.sprite.json" beside it; fails with `error` if that file is malformed.
  static std::shared_ptr<Asset> LoadSprite(const std::filesystem::path& file, std::string& error);
};

}  // namespace cp
