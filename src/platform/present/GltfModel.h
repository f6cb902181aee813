#pragma once
// Reads a glTF 2.0 model (".gltf" with its buffers in files or data URIs, or a binary ".glb")
// into one MeshData per primitive, with every node's transform applied, so the renderer can draw
// the model like any other mesh. glTF is right-handed; x is mirrored into our left-handed space.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/present/MeshData.h"

namespace cp {

class GltfModel {
 public:
  /// Reads `file`; false with `error` set when it is missing or not a model we can draw.
  /// Texture paths in the parts are relative to `assetsRoot`.
  static bool Load(const std::filesystem::path& file, const std::filesystem::path& assetsRoot,
                   std::vector<MeshData>& parts, std::string& error);
};

}  // namespace cp
