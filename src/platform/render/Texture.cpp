/*
 * Takes picture sizes from PNG headers, without decoding pixels, and builds texture and sprite
 * assets. Both loaders call ReadPngSize: Load turns its refusal into an error, while LoadSprite
 * goes on with the size a new sprite starts with. The error from LoadSprite concerns only the
 * border settings.
 */
#include "platform/render/Texture.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace cp {

bool Texture::ReadPngSize(const std::filesystem::path& file, int& width, int& height) {
  // Signature (8 bytes), then the IHDR chunk: length, "IHDR", width and height big-endian.
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  if (std::memcmp(header, kSignature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
    return false;
  // Widening before the shift keeps a high first byte out of the sign bit; bytes 0, 0, 1, 0 give
  // 256.
  auto be32 = [&](int at) {
    return static_cast<uint32_t>(header[at]) << 24 | static_cast<uint32_t>(header[at + 1]) << 16 |
           static_cast<uint32_t>(header[at + 2]) << 8 | static_cast<uint32_t>(header[at + 3]);
  };
  const uint32_t w = be32(16), h = be32(20);
  // The upper limit also keeps both casts to int in range. The outputs are written only after this
  // last check.
  if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

std::shared_ptr<Asset> Texture::Load(const std::filesystem::path& file, std::string& error) {
  auto texture = std::make_shared<Texture>();
  if (!ReadPngSize(file, texture->width, texture->height)) {
    error = file.string() + " is not a PNG image";
    return nullptr;
  }
  return texture;
}

std::shared_ptr<Asset> Texture::LoadSprite(const std::filesystem::path& file, std::string& error) {
  auto sprite = std::make_shared<Sprite>();
  ReadPngSize(file, sprite->width, sprite->height);
  std::filesystem::path settings = file;
  settings.replace_extension(".sprite.json");
  std::ifstream in(settings, std::ios::binary);
  if (!in) return sprite;
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, broken text gives a discarded value, which fails is_object below.
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  const bool ok = doc.is_object() && doc.size() == 1 && doc.contains("border") &&
                  doc["border"].is_array() && doc["border"].size() == 4;
  if (ok)
    for (size_t i = 0; i < 4; ++i) {
      // A bad entry leaves the loop for the error: [4, 4, -1, 4] stops at index 2 and the partly
      // filled sprite is dropped.
      if (!doc["border"][i].is_number() || doc["border"][i].get<float>() < 0) break;
      sprite->border[i] = doc["border"][i].get<float>();
      if (i == 3) return sprite;
    }
  error = settings.string() + ": expected {\"border\": [left, bottom, right, top]} in pixels";
  return nullptr;
}

}  // namespace cp
