#pragma once
// Turns a glTF 2.0 model (read by ModelAsset) into one MeshData per primitive, with every node's
// transform applied and skinned meshes posed, so the renderer can draw it like any other mesh. glTF
// is right-handed; x is mirrored into our left-handed space.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/present/MeshData.h"
#include "platform/storage/ModelAsset.h"

namespace cp {

class GltfModel {
 public:
  /// Reads `file`; false with `error` set when it is missing or not a model we can draw.
  /// Texture paths in the parts are relative to `assetsRoot`.
  static bool Load(const std::filesystem::path& file, const std::filesystem::path& assetsRoot,
                   std::vector<MeshData>& parts, std::string& error);
  /// One part per primitive of `model` in its node's own space (bind space for a skinned one,
  /// with its joints and weights), and the node of each part, for posing on the GPU.
  static void BindParts(const ModelAsset& model, const std::filesystem::path& modelDir,
                        const std::filesystem::path& assetsRoot, std::vector<MeshData>& parts,
                        std::vector<int>& nodes);
  /// One part per primitive of `model` posed by `pose` (skinned meshes follow their joints).
  static void Parts(const ModelAsset& model, const std::vector<NodePose>& pose,
                    const std::filesystem::path& modelDir, const std::filesystem::path& assetsRoot,
                    std::vector<MeshData>& parts);
};

}  // namespace cp
