/*
 * Turns a ModelAsset into MeshData parts, one for each primitive of each node that has a mesh.
 * Parts bakes a pose into the vertices through AddParts, while BindParts keeps them in the mesh's
 * own space and adds joints and weights, so that the pose can be applied later. Both paths mirror
 * x, swap the winding and flip v, and a change to one of these conversions has to be made in both.
 * Load reads a file and bakes its rest pose.
 */
#include "platform/present/GltfModel.h"

#include <algorithm>

#include "platform/math/Matrix4x4.h"

namespace cp {

using nlohmann::json;

namespace {

// One MeshData per primitive of `model` in `pose`, mirrored into our left-handed space.
void AddParts(const ModelAsset& model, const std::vector<Matrix4x4>& world,
              const std::filesystem::path& dir, const std::filesystem::path& root,
              std::vector<MeshData>& parts) {
  std::vector<Matrix4x4> joints;
  std::vector<Vec3> skinned;
  for (size_t n = 0; n < model.nodes.size(); ++n) {
    const ModelNode& node = model.nodes[n];
    if (node.mesh < 0) continue;
    // A skinned mesh follows its joints, which already carry the whole transform.
    const bool skin = node.skin >= 0;
    if (skin) model.JointMatrices(node.skin, world, joints);
    const Matrix4x4 place = skin ? Matrix4x4::Identity() : world[n];
    // The formula below reads this with rows and columns swapped, which makes the transpose. With
    // x scaled by 2 the inverse holds 0.5 there, so a normal (1, 1, 0) becomes (0.5, 1, 0) and
    // stays at right angles to the stretched surface.
    const Matrix4x4 normalMatrix = place.Inverse();
    for (const ModelPrimitive& prim : model.meshes[static_cast<size_t>(node.mesh)].primitives) {
      if (skin && !prim.joints.empty()) ModelAsset::SkinPositions(prim, joints, skinned);
      const bool useSkin = skin && !prim.joints.empty();
      MeshData part;
      for (size_t i = 0; i < prim.positions.size(); ++i) {
        const Vec3 p = useSkin ? skinned[i] : place.MultiplyPoint(prim.positions[i]);
        Vec3 n3 = prim.normals.empty() ? Vec3{0, 1, 0} : prim.normals[i];
        if (useSkin) {
          // The normal turns with the joint that weighs most.
          const auto& w = prim.weights[i];
          // On a tie the first slot wins: weights 0.4, 0.4, 0.2 and 0 give k = 0.
          const size_t k = static_cast<size_t>(std::max_element(w.begin(), w.end()) - w.begin());
          const size_t j = prim.joints[i][k];
          // A joint number beyond the matrices leaves the normal as it was modelled instead of
          // reading past the end.
          if (j < joints.size()) n3 = joints[j].MultiplyVector(n3);
        } else {
          // Normals go through the inverse transpose.
          n3 = {normalMatrix.at(0, 0) * n3.x + normalMatrix.at(1, 0) * n3.y +
                    normalMatrix.at(2, 0) * n3.z,
                normalMatrix.at(0, 1) * n3.x + normalMatrix.at(1, 1) * n3.y +
                    normalMatrix.at(2, 1) * n3.z,
                normalMatrix.at(0, 2) * n3.x + normalMatrix.at(1, 2) * n3.y +
                    normalMatrix.at(2, 2) * n3.z};
        }
        // Scale in the matrices changes the length, so it is brought back to 1; a zero normal
        // stays zero rather than being divided by zero.
        const float len = n3.Magnitude();
        if (len > 0) n3 = n3 / len;
        // glTF counts v from the top of the picture, so 0.25 becomes 0.75 here.
        const Vec2 t = prim.uvs.empty() ? Vec2{} : Vec2{prim.uvs[i].x, 1.0f - prim.uvs[i].y};
        part.AddVertex({-p.x, p.y, p.z}, {-n3.x, n3.y, n3.z}, t);
      }
      // The loop's bound skips an incomplete last triangle and also holds for an empty list, where
      // subtracting 2 from the unsigned size would wrap round. Corners 0, 1, 2 become 0, 2, 1.
      part.indices = prim.indices;
      // Mirroring x flips the winding; swap two corners to keep faces pointing outwards.
      for (size_t i = 0; i + 2 < part.indices.size(); i += 3)
        std::swap(part.indices[i + 1], part.indices[i + 2]);
      if (prim.material >= 0) {
        // The material names its picture from the model's folder, while a part names it from the
        // assets root: car.png beside a model in models becomes models/car.png. A part without a
        // material keeps the MeshData defaults.
        const ModelMaterial& m = model.materials[static_cast<size_t>(prim.material)];
        part.baseColor = m.baseColor;
        if (!m.texture.empty())
          part.texture = std::filesystem::relative(dir / m.texture, root).generic_string();
        part.textureBytes = m.imageBytes;
      }
      parts.push_back(std::move(part));
    }
  }
}

}  // namespace

// Appends to parts and nodes in step, so if both start empty, nodes[i] is the node that part i
// belongs to. Node transforms are not applied, which leaves the caller to place each part.
void GltfModel::BindParts(const ModelAsset& model, const std::filesystem::path& modelDir,
                          const std::filesystem::path& assetsRoot, std::vector<MeshData>& parts,
                          std::vector<int>& nodes) {
  for (size_t n = 0; n < model.nodes.size(); ++n) {
    const ModelNode& node = model.nodes[n];
    if (node.mesh < 0) continue;
    for (const ModelPrimitive& prim : model.meshes[static_cast<size_t>(node.mesh)].primitives) {
      const bool skinned = node.skin >= 0 && !prim.joints.empty();
      MeshData part;
      for (size_t i = 0; i < prim.positions.size(); ++i) {
        const Vec3 p = prim.positions[i];
        const Vec3 n3 = prim.normals.empty() ? Vec3{0, 1, 0} : prim.normals[i];
        const Vec2 t = prim.uvs.empty() ? Vec2{} : Vec2{prim.uvs[i].x, 1.0f - prim.uvs[i].y};
        part.AddVertex({-p.x, p.y, p.z}, {-n3.x, n3.y, n3.z}, t);
        // An unskinned part leaves its skin list empty. A skinned one gets, vertex by vertex, all
        // its joint numbers and then all its weights; the order has to stay like this for a reader
        // to find them. A 16-bit joint number fits a float exactly.
        if (!skinned) continue;
        for (uint16_t j : prim.joints[i]) part.skin.push_back(static_cast<float>(j));
        for (float w : prim.weights[i]) part.skin.push_back(w);
      }
      part.indices = prim.indices;
      for (size_t i = 0; i + 2 < part.indices.size(); i += 3)
        std::swap(part.indices[i + 1], part.indices[i + 2]);
      if (prim.material >= 0) {
        const ModelMaterial& m = model.materials[static_cast<size_t>(prim.material)];
        part.baseColor = m.baseColor;
        if (!m.texture.empty())
          part.texture =
              std::filesystem::relative(modelDir / m.texture, assetsRoot).generic_string();
        part.textureBytes = m.imageBytes;
      }
      parts.push_back(std::move(part));
      nodes.push_back(static_cast<int>(n));
    }
  }
}

void GltfModel::Parts(const ModelAsset& model, const std::vector<NodePose>& pose,
                      const std::filesystem::path& modelDir,
                      const std::filesystem::path& assetsRoot, std::vector<MeshData>& parts) {
  std::vector<Matrix4x4> world;
  // The pose becomes one matrix per node first, since AddParts looks them up by node index.
  model.WorldMatrices(pose, world);
  AddParts(model, world, modelDir, assetsRoot, parts);
}

bool GltfModel::Load(const std::filesystem::path& file, const std::filesystem::path& assetsRoot,
                     std::vector<MeshData>& parts, std::string& error) {
  std::shared_ptr<Asset> asset = ModelAsset::Load(file, error);
  if (!asset) return false;
  // The reference is valid only as long as asset holds the model, which is until this method
  // returns.
  const auto& model = static_cast<const ModelAsset&>(*asset);
  Parts(model, model.RestPose(), file.parent_path(), assetsRoot, parts);
  // Parts only appends, so this test speaks for the file just read only if the caller passed an
  // empty list, as CheckModel does.
  if (parts.empty()) {
    error = "no triangles";
    return false;
  }
  return true;
}

}  // namespace cp
