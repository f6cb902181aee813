#pragma once
// Pixels in memory: RGBA, 8 bits a channel, rows from the top. What PNG files decode to, what the
// text renderer draws and what screenshots read back.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cp {

struct Image2D {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  /// Decodes a PNG file; false with `error` set when it cannot be read.
  static bool LoadPng(const std::filesystem::path& file, Image2D& out, std::string& error);
  /// Decodes an encoded picture in memory (PNG or JPEG); false with `error` set when it cannot.
  static bool Decode(const std::string& bytes, Image2D& out, std::string& error);
  /// Writes a PNG file; false with `error` set on failure.
  bool SavePng(const std::filesystem::path& file, std::string& error) const;
  /// A 2×2 magenta picture, shown where a picture file could not be read.
  static Image2D Placeholder();
  /// The pixel at (x, y) from the top left, as 0xRRGGBBAA (0 outside the image).
  uint32_t At(int x, int y) const;
};

}  // namespace cp
