#pragma once
// What --validate adds to the scene checks: every picture, model and sound that the scenes and
// prefabs built so far refer to is decoded in full by the decoders that draw and play it (the
// picture decoder, the glTF reader and the sound mixer), so that a file which only looks right
// (a picture with a good header and broken pixels, a sound with a good header and no samples)
// is reported here instead of being drawn magenta or staying silent in play.
#include <string>
#include <vector>

namespace cp {

class AssetDatabase;

class AssetContentCheck {
 public:
  /// One line per asset loaded into `assets` whose contents cannot be decoded, in the scene
  /// loader's format ("sprites/a.png: the picture cannot be decoded (...)"); empty when every
  /// one decodes. Sounds are decoded on a silent sound device opened for the check.
  static std::vector<std::string> Run(const AssetDatabase& assets);
};

}  // namespace cp
