#pragma once
// Assets are files under assets/ referenced by their path ("sounds/click.wav"). They are loaded
// once per engine and shared; a scene field holds an AssetRef.
#include <memory>
#include <string>

namespace cp {

class Asset {
 public:
  virtual ~Asset() = default;
  std::string path;  // relative to the assets directory
};

template <class T>
struct AssetRef {
  std::shared_ptr<const T> asset;
  const T* get() const { return asset.get(); }
  const T* operator->() const { return asset.get(); }
  explicit operator bool() const { return asset != nullptr; }
  friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.asset == b.asset; }
};

/// A sound file. `duration` is known for WAV and Ogg Vorbis files (0 otherwise).
class AudioClip final : public Asset {
 public:
  float duration = 0;
};

/// An image used by UI images and buttons. A sprite with a border (from its "<name>.sprite.json"
/// beside the picture: {"border": [left, bottom, right, top]} in pixels) is drawn nine-sliced:
/// its corners keep their size and its edges and middle stretch.
class Sprite final : public Asset {
 public:
  int width = 0;
  int height = 0;
  float border[4] = {0, 0, 0, 0};  // left, bottom, right, top, in pixels
  bool HasBorder() const {
    return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0;
  }
};

}  // namespace cp
