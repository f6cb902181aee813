#pragma once
// A model asset (assets/models/*.glb or *.gltf, glTF 2.0): its node tree, meshes with up to four
// joint weights per vertex, materials, skins and animation clips, as the file has them (glTF's
// right-handed space; the renderer mirrors x when it draws). Animation samples the clips into a
// pose of the node tree and the renderer skins the meshes with that pose, so both read the model
// through this one reader, with or without a window.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/math/Matrix4x4.h"
#include "platform/storage/Asset.h"

namespace cp {

/// One node's local transform.
struct NodePose {
  Vec3 translation;
  Quat rotation;
  Vec3 scale{1, 1, 1};
};

struct ModelNode {
  std::string name;
  int parent = -1;
  std::vector<int> children;
  NodePose rest;           // the transform the file gives
  bool hasMatrix = false;  // the file gives a matrix instead; clips cannot move such a node
  Matrix4x4 matrix;
  int mesh = -1;
  int skin = -1;
};

struct ModelPrimitive {
  std::vector<Vec3> positions, normals;         // normals empty when the file has none
  std::vector<Vec2> uvs;                        // empty when the file has none
  std::vector<std::array<uint16_t, 4>> joints;  // indices into the skin's joints; empty: rigid
  std::vector<std::array<float, 4>> weights;
  std::vector<uint32_t> indices;  // triangles
  int material = -1;
};

struct ModelMesh {
  std::string name;
  std::vector<ModelPrimitive> primitives;
};

struct ModelMaterial {
  Color baseColor;         // sRGB, as the engine's colours are (the file's linear factor converted)
  std::string texture;     // the base-colour image file, relative to the model's folder; or ""
  std::string imageBytes;  // or the encoded image itself (PNG, JPEG) when the file embeds it
};

struct ModelSkin {
  std::vector<int> joints;             // node indices
  std::vector<Matrix4x4> inverseBind;  // one per joint (identity when the file has none)
};

struct ModelChannel {
  enum class Path { Translation, Rotation, Scale };
  int node = 0;
  Path path = Path::Translation;
  bool step = false;          // STEP holds each key until the next; otherwise LINEAR
  std::vector<float> times;   // seconds, ascending
  std::vector<float> values;  // 3 floats per key (4 for rotation, x y z w)
};

struct ModelClip {
  std::string name;
  float duration = 0;  // the last key time of any channel
  std::vector<ModelChannel> channels;
};

class ModelAsset final : public Asset {
 public:
  static constexpr int kMaxJoints = 64;  // joints per skin the renderer can pose

  std::vector<ModelNode> nodes;
  std::vector<int> roots;  // the scene's root nodes
  std::vector<ModelMesh> meshes;
  std::vector<ModelMaterial> materials;
  std::vector<ModelSkin> skins;
  std::vector<ModelClip> clips;

  /// The index of the clip `name`, or -1.
  int FindClip(const std::string& name) const;
  /// Every node in its rest transform.
  std::vector<NodePose> RestPose() const;
  /// Overwrites the transforms the clip animates with their values at `time` (seconds, held
  /// before the first and after the last key).
  void SampleClip(int clip, float time, std::vector<NodePose>& pose) const;
  /// Each node's model-space matrix for `pose`.
  void WorldMatrices(const std::vector<NodePose>& pose, std::vector<Matrix4x4>& world) const;
  /// The skinning matrix of each joint of `skin`: joint world × inverse bind.
  void JointMatrices(int skin, const std::vector<Matrix4x4>& world,
                     std::vector<Matrix4x4>& joints) const;
  /// The model-space positions of `primitive`'s vertices skinned with `joints`.
  static void SkinPositions(const ModelPrimitive& primitive, const std::vector<Matrix4x4>& joints,
                            std::vector<Vec3>& out);

  /// Reads a model from the bytes of a .glb or .gltf file in folder `dir` (for buffer files).
  static std::shared_ptr<ModelAsset> Parse(const std::string& bytes,
                                           const std::filesystem::path& dir, std::string& error);
  /// The asset loader: reads and parses `file`.
  static std::shared_ptr<Asset> Load(const std::filesystem::path& file, std::string& error);
};

/// Blends two poses node by node: `t` 0 is `a`, 1 is `b` (rotations along the shorter arc).
void BlendPoses(const std::vector<NodePose>& a, const std::vector<NodePose>& b, float t,
                std::vector<NodePose>& out);

}  // namespace cp
