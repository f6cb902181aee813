/*
 * Moves RGBA pixels between encoded pictures and memory through stb. LoadPng and Decode fill an
 * Image2D in the same way from a file or from bytes, and leave it untouched on failure; SavePng
 * writes one back, and At reads single pixels. Width, height and rgba must agree, since the code
 * indexes by the first two.
 */
#include "platform/present/Image2D.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <climits>

namespace cp {

bool Image2D::LoadPng(const std::filesystem::path& file, Image2D& out, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb expand every picture to RGBA; channels only receives the file's own
  // count.
  stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return true;
}

bool Image2D::Decode(const std::string& bytes, Image2D& out, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // stb takes the length as an int, so larger inputs are refused before the cast.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = "no picture data";
    return false;
  }
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                        static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return true;
}

bool Image2D::SavePng(const std::filesystem::path& file, std::string& error) const {
  // The last argument is the row stride in bytes, with no padding between rows.
  if (width <= 0 || height <= 0 ||
      !stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

Image2D Image2D::Placeholder() {
  Image2D img;
  img.width = img.height = 2;
  for (int i = 0; i < 4; ++i) img.rgba.insert(img.rgba.end(), {255, 0, 255, 255});
  return img;
}

uint32_t Image2D::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  // In a picture 2 wide, pixel (1, 1) starts at byte (1 × 2 + 1) × 4 = 12.
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return static_cast<uint32_t>(rgba[i]) << 24 | static_cast<uint32_t>(rgba[i + 1]) << 16 |
         static_cast<uint32_t>(rgba[i + 2]) << 8 | rgba[i + 3];
}

}  // namespace cp
