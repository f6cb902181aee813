/*
 * Reads mesh names from scene data and keeps a renderer's material slots. Each slot holds what is
 * current there, a shared asset or a private copy, and a parallel list remembers the private
 * copies. Setters pass incoming pointers through Share, which makes an owning reference. Calls
 * that hand out a writable material go through Instance, which copies the shared one first, so
 * that changes stay off the asset.
 */
#include "platform/render/Renderer.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/storage/AssetDatabase.h"
#include "platform/storage/ModelAsset.h"

namespace cp {

const char* MeshRef::Name(Kind kind) {
  switch (kind) {
    case Kind::Box:
      return "box";
    case Kind::Sphere:
      return "sphere";
    case Kind::Capsule:
      return "capsule";
    case Kind::Cylinder:
      return "cylinder";
    case Kind::Plane:
      return "plane";
    case Kind::Quad:
      return "quad";
    case Kind::Model:
      return "model";
  }
  return "box";
}

void Codec<MeshRef>::Read(const nlohmann::json& j, MeshRef& out, LoadContext& ctx) {
  if (!j.is_string())
    return ctx.Error("expected a mesh name or model path, found " + jsonio::KindOf(j));
  const std::string s = j.get<std::string>();
  // Matching through Name keeps reading and naming on one spelling. Model is left out, so the bare
  // word "model" ends in the error below.
  for (MeshRef::Kind k : {MeshRef::Kind::Box, MeshRef::Kind::Sphere, MeshRef::Kind::Capsule,
                          MeshRef::Kind::Cylinder, MeshRef::Kind::Plane, MeshRef::Kind::Quad})
    if (s == MeshRef::Name(k)) {
      out = {k, ""};
      return;
    }
  auto endsWith = [&](const char* suffix) {
    const std::string x = suffix;
    // The strict comparison demands something before the suffix: "a.glb" passes, ".glb" alone does
    // not.
    return s.size() > x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
  };
  // A model file that is missing at run time is drawn as a magenta placeholder, so only the form
  // of the name is checked here.
  if (endsWith(".gltf") || endsWith(".glb")) {
    out = {MeshRef::Kind::Model, s};
    return;
  }
  ctx.Error("unknown mesh \"" + s +
            "\": expected box, sphere, capsule, cylinder, plane, quad or a .gltf/.glb model path");
}

// A pure virtual destructor still needs a body, since derived destructors call it.
Renderer::~Renderer() = default;

AssetRef<Material> Renderer::Share(const Material* m) {
  AssetRef<Material> ref;
  if (!m) return ref;
  // Assets are shared; find the loaded copy so that the slot keeps it alive. A material that is
  // not a loaded asset (another renderer's copy) is copied.
  std::string error;
  if (!m->path.empty()) {
    if (Engine* e = Engine::CurrentOrNull()) ref.asset = e->Assets().Load<Material>(m->path, error);
    // A private copy can carry the path of its asset, so only the same address proves that `m` is
    // the loaded one. A failed load also leaves `ref` empty and ends in the copy below.
    if (ref.get() != m) ref.asset = nullptr;
  }
  if (!ref) ref.asset = std::make_shared<const Material>(*m);
  return ref;
}

Material* Renderer::Instance(size_t slot) {
  if (slot >= slots_.size()) return nullptr;
  if (instances_.size() < slots_.size()) instances_.resize(slots_.size());
  std::shared_ptr<Material>& own = instances_[slot];
  // A slot given another material since the last copy no longer matches, so a new copy replaces
  // the old one, which this renderer then stops keeping alive. Testing `own` first matters when
  // both are null: it leads an empty slot to the nullptr return.
  if (!own || slots_[slot].get() != own.get()) {
    if (!slots_[slot]) return nullptr;
    own = std::make_shared<Material>(*slots_[slot].get());
    // Copying a copy adds no second suffix: "Stone (Instance)" stays as it is.
    if (own->name.find(" (Instance)") == std::string::npos) own->name += " (Instance)";
    slots_[slot].asset = own;
  }
  return own.get();
}

Material* Renderer::material() { return Instance(0); }

const Material* Renderer::sharedMaterial() const {
  return slots_.empty() ? nullptr : slots_[0].get();
}

void Renderer::SetSharedMaterial(const Material* m) {
  if (slots_.empty()) slots_.resize(1);
  slots_[0] = Share(m);
}

void Renderer::SetSharedMaterialAt(int index, const Material* m) {
  if (index < 0 || static_cast<size_t>(index) >= slots_.size())
    throw ScriptFault("material slot " + std::to_string(index) + " out of range (" +
                      std::to_string(slots_.size()) + " slots)");
  slots_[static_cast<size_t>(index)] = Share(m);
}

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  const size_t n = slots_.size();
  // An empty slot adds nullptr, so indexes match the slots.
  for (size_t i = 0; i < n; ++i) out.push_back(Instance(i));
  return out;
}

void Renderer::SetMaterials(const std::vector<const Material*>& list) {
  // Built aside because `list` may point at materials that only the current slots keep alive.
  std::vector<AssetRef<Material>> next;
  for (const Material* m : list) next.push_back(Share(m));
  slots_ = std::move(next);
}

void Renderer::SetColor(Color c) {
  if (Material* m = material()) m->color = c;
}

void Renderer::Validate(const Renderer& renderer, ValidationReport&) {
  if (renderer.mesh.kind != MeshRef::Kind::Model) return;
  if (Engine* engine = Engine::CurrentOrNull())
    engine->Assets().Refer<ModelAsset>(renderer.mesh.model);
}

void Renderer::Describe(TypeBuilder<Renderer>& t) {
  t.Field("mesh", &Renderer::mesh)                         // primitive name or model path; box
      .Field("materials", &Renderer::slots_)               // material assets by slot
      .Field("castShadows", &Renderer::castShadows)        // throws a shadow, default true
      .Field("receiveShadows", &Renderer::receiveShadows)  // shows shadows, default true
      .Op("SetSharedMaterial", &Renderer::SetSharedMaterial);
}

}  // namespace cp
