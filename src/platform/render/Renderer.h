#pragma once
// The shared part of the renderers that draw a mesh with materials (MeshRenderer and
// SkinnedMeshRenderer). Material slots follow the usual engine rule: `material()` and
// `materials()` hand out this renderer's own copies, made on first access from the shared
// assets; `sharedMaterial()` is whatever the slot holds now, and assigning a shared material puts
// the asset itself back in the slot.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/render/Material.h"

namespace cp {

class ValidationReport;

/// What a renderer draws: a primitive shape generated at load, or a glTF 2.0 model file.
struct MeshRef {
  enum class Kind { Box, Sphere, Capsule, Cylinder, Plane, Quad, Model };
  Kind kind = Kind::Box;
  std::string model;  // path under assets/ when kind is Model (".gltf" or ".glb")
  /// The scene-data name of a primitive kind ("box", …); "model" for a model file.
  static const char* Name(Kind kind);
  friend bool operator==(const MeshRef&, const MeshRef&) = default;
};

template <>
struct Codec<MeshRef> {
  // "box" | "sphere" | "capsule" | "cylinder" | "plane" | "quad" | "models/<file>.gltf|.glb"
  static void Read(const nlohmann::json& j, MeshRef& out, LoadContext& ctx);
  static void Copy(MeshRef& dst, const MeshRef& src, const RefRemap&) { dst = src; }
};

class Renderer : public Component {
 public:
  MeshRef mesh;
  bool castShadows = true;
  bool receiveShadows = true;

  // Abstract: scene data names MeshRenderer or SkinnedMeshRenderer.
  ~Renderer() override = 0;

  /// This renderer's own copy of its first material (made on first access); nullptr if none.
  Material* material();
  /// What the first slot holds now (the asset, or this renderer's copy once made); or nullptr.
  const Material* sharedMaterial() const;
  /// Puts `m` (an asset) in the first slot; later colour changes go to a new copy of it.
  void SetSharedMaterial(const Material* m);
  /// This renderer's own copies of every slot (made on first access).
  std::vector<Material*> materials();
  /// Assigns every slot from `list` (each entry is shared as it is until changed).
  void SetMaterials(const std::vector<const Material*>& list);
  /// What every slot holds now.
  const std::vector<AssetRef<Material>>& sharedMaterials() const { return slots_; }
  /// Replaces one slot with an asset; an index out of range is a script fault.
  void SetSharedMaterialAt(int index, const Material* m);
  /// Sets the main colour of this renderer's copy of the first material.
  void SetColor(Color c);

  static void Describe(TypeBuilder<Renderer>& t);
  /// Reports nothing: notes a model file the renderer draws with the asset database, where
  /// --validate finds it to decode it in full (in play the model is read when first drawn).
  static void Validate(const Renderer& renderer, ValidationReport& report);

 private:
  Material* Instance(size_t slot);
  static AssetRef<Material> Share(const Material* m);
  std::vector<AssetRef<Material>> slots_;
  // This renderer's copies by slot; a slot holds its copy only while the two pointers agree.
  std::vector<std::shared_ptr<Material>> instances_;
};

}  // namespace cp
