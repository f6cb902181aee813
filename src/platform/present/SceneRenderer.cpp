/*
 * Draws the 3D world of the engine's scenes into whichever framebuffer is bound. Draw() walks the
 * object trees and fills two lists for the frame: opaque parts, sorted so that equal ones can be
 * drawn as instances of one call, and blended items, which are drawn singly from far to near. It
 * then refreshes the shadow map if needed and runs DrawCamera() for each camera over the same
 * lists. The items point into the GPU cache, the particle systems and jointData_, so they hold for
 * one frame only. Init() must have succeeded, and its GL context must be current, before Draw() is
 * called.
 */
#include "platform/present/SceneRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/present/GlProgram.h"
#include "platform/present/GpuCache.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/AssetDatabase.h"

namespace cp {

// One mesh part to draw, with what its look depends on. Matrix and colour go into the instance
// buffer; the rest is GL state or uniforms and so must be equal throughout a batch.
struct SceneRenderer::MeshItem {
  const GpuMesh* mesh = nullptr;
  unsigned texture = 0;
  bool unlit = false;
  bool receiveShadows = true;
  bool castShadows = true;
  bool doubleSided = false;  // flat pictures: seen from both sides
  bool mirrored = false;     // a negative scale turns the faces inside out
  Vec2 tiling{1, 1};
  Matrix4x4 world;
  Color color;
  const std::vector<float>* joints = nullptr;  // a skinned part's matrices (16 floats each)
  // Items with equal keys share one draw call. World and colour are left out because they vary per
  // instance, and castShadows because only DrawShadows() reads it. Each skinned part has a joint
  // vector of its own, so skinned parts do not merge with one another.
  auto Key() const {
    return std::make_tuple(mesh, texture, unlit, receiveShadows, doubleSided, mirrored, tiling.x,
                           tiling.y, joints);
  }
};

// Something seen through, drawn after the opaque world. `order` outranks distance, and `depth` is
// worked out anew for each camera.
struct SceneRenderer::BlendItem {
  MeshItem mesh;
  const ParticleSystem* particles = nullptr;  // set for a particle system, else a mesh
  Vec3 centre;
  int order = 0;
  float depth = 0;
};

namespace {
// Stands in for the material's colour when a renderer has no material.
constexpr Color kDefaultSurface{0.78f, 0.78f, 0.76f, 1};
constexpr Color kMagenta{1, 0, 1, 1};
constexpr float kShadowRange = 50;  // world units covered by the shadow map

// Alpha is multiplied as well: a material at 0.5 over a part at 0.5 gives 0.25, and Queue() then
// treats the part as see-through.
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The sign of the determinant of the upper 3 x 3 part tells whether the winding flips. A scale of
// (-1, 1, 1) gives -1 and mirrors; (-1, -1, 1) gives 1 and is merely a rotation.
bool Mirrors(const Matrix4x4& m) {
  const float det = m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
                    m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
                    m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
  return det < 0;
}

// Adds 20 floats: the matrix, then the colour. DrawBatch() divides by 20 to count instances, so
// the two must change together.
void AppendInstance(std::vector<float>& out, const Matrix4x4& m, Color c) {
  out.insert(out.end(), m.m, m.m + 16);
  out.insert(out.end(), {c.r, c.g, c.b, c.a});
}

// World-to-light view for a light travelling along `dir`, centred on `centre`.
Matrix4x4 LookAlong(Vec3 eye, Vec3 dir) {
  // For a nearly vertical light the y axis is almost parallel to `dir`; their cross product would
  // shrink towards zero and the division below would blow up, so x takes its place.
  const Vec3 up0 = std::fabs(dir.y) > 0.99f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  Vec3 right = Vec3::Cross(up0, dir);
  right = right / right.Magnitude();
  const Vec3 up = Vec3::Cross(dir, right);
  Matrix4x4 m;
  // The columns describe the light's own frame in the world, and the inverse turns that into a
  // view whose z grows along `dir`. `dir` must have length 1, or `up` would not.
  const Vec3 cols[4] = {right, up, dir, eye};
  for (int c = 0; c < 4; ++c) {
    m.at(0, c) = cols[c].x;
    m.at(1, c) = cols[c].y;
    m.at(2, c) = cols[c].z;
    m.at(3, c) = c == 3 ? 1.0f : 0.0f;
  }
  return m.Inverse();
}
}  // namespace

SceneRenderer::SceneRenderer() = default;

// GL ignores deletion of name 0, so this also works after an Init() that stopped halfway. The
// context must still be current.
SceneRenderer::~SceneRenderer() {
  cache_.reset();
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteBuffers(1, &particleCorners_);
  glDeleteBuffers(1, &particleInstances_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowMap_);
}

bool SceneRenderer::Init(Engine& engine, std::string& error) {
  for (int bits = 0; bits < kSurfaces; ++bits) {
    // setLook() tests for unlit before shadows and so never asks for both. These slots stay null,
    // and DrawCamera() skips them.
    if ((bits & kShadowed) && (bits & kUnlit)) continue;
    std::string defines;
    if (bits & kSkinned) defines += "#define SKINNED\n";
    if (bits & kShadowed) defines += "#define SHADOWS\n";
    if (bits & kUnlit) defines += "#define UNLIT\n";
    if (bits & kTextured) defines += "#define TEXTURED\n";
    surfaces_[bits] = std::make_unique<GlProgram>();
    if (!surfaces_[bits]->Build(GlProgram::kLitVertex, GlProgram::kLitFragment, error,
                                defines.c_str()))
      return false;
  }
  shadowSkinned_ = std::make_unique<GlProgram>();
  if (!shadowSkinned_->Build(GlProgram::kShadowVertex, GlProgram::kShadowFragment, error,
                             "#define SKINNED\n"))
    return false;
  shadow_ = std::make_unique<GlProgram>();
  sky_ = std::make_unique<GlProgram>();
  particle_ = std::make_unique<GlProgram>();
  if (!shadow_->Build(GlProgram::kShadowVertex, GlProgram::kShadowFragment, error) ||
      !sky_->Build(GlProgram::kSkyVertex, GlProgram::kSkyFragment, error) ||
      !particle_->Build(GlProgram::kParticleVertex, GlProgram::kParticleFragment, error))
    return false;
  // The buffer must exist before the cache, which is handed its name. Its first size is one
  // instance; DrawBatch() replaces the storage at each call.
  glGenBuffers(1, &instanceBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, 20 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
  cache_ = std::make_unique<GpuCache>(engine.Assets().Root(), instanceBuffer_);
  // For the sky, whose triangle is drawn without any vertex buffer.
  glGenVertexArrays(1, &emptyVao_);

  // Particles: a unit square of corners and per-instance position, size and colour.
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  // Two triangles of three corners each, which is why DrawParticles() draws six vertices per
  // instance.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                           -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
  glGenBuffers(1, &particleCorners_);
  glBindBuffer(GL_ARRAY_BUFFER, particleCorners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &particleInstances_);
  glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
  glBufferData(GL_ARRAY_BUFFER, 8 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
  glEnableVertexAttribArray(1);
  // Each particle is 8 floats: position and size in attribute 1, then the colour in attribute 2,
  // 16 bytes further on. DrawParticles() writes them in this order.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
  // A divisor of 1 moves to the next value once per particle instead of once per corner.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                        reinterpret_cast<void*>(4 * sizeof(float)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);

  glGenTextures(1, &shadowMap_);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes a lookup compare a depth with the stored one and return the result of the test, not the
  // depth itself; the shadow shaders need a shadow sampler for this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  const GLenum none = GL_NONE;
  // The target has depth only, so colour output and reading are switched off.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    error = "the shadow map framebuffer is incomplete";
    return false;
  }
  return true;
}

// ---- Collecting what is visible -------------------------------------------------------------

// A skinned renderer whose object (or an ancestor) has an animator posing the same model, or a
// model built on the same rig (the same tree of nodes, the joints named alike, as all the people
// are), is
// drawn in that pose, skinned on the GPU; false (draw it like a MeshRenderer) otherwise.
bool SceneRenderer::AddRigged(Renderer& r, const Matrix4x4& world) {
  if (r.mesh.kind != MeshRef::Kind::Model || !dynamic_cast<SkinnedMeshRenderer*>(&r)) return false;
  const Animator* animator = nullptr;
  // The search starts at the object itself and stops at the nearest animator, even a disabled one;
  // that case then falls back to plain drawing instead of looking further up.
  for (GameObject* o = &r.gameObject(); o && !animator; o = o->parent())
    animator = o->GetComponent<Animator>();
  if (!animator || !animator->isActiveAndEnabled()) return false;
  const ModelAsset* posed = animator->Model();
  // The pose is indexed by node, so it must have exactly one entry for each node of the model.
  if (!posed || animator->Pose().size() != posed->nodes.size()) return false;
  const ModelAsset* model = posed->path == r.mesh.model ? posed : OnSameRig(*posed, r.mesh.model);
  if (!model) return false;
  const GpuModel& gpu = cache_->Rigged(*model);
  std::vector<Matrix4x4> nodes, joints;
  // The animator's pose is applied to this renderer's own model, which may be another model on the
  // same rig.
  model->WorldMatrices(animator->Pose(), nodes);
  // The model is in glTF's right-handed space and its vertices were mirrored in x on upload:
  // a matrix M of the model acts on our vertices as S M S, S mirroring x.
  auto mirror = [](Matrix4x4 m) {
    // Negates row 0 and column 0 except where they cross, since that element would change sign
    // twice. A translation of (2, 3, 4) becomes (-2, 3, 4).
    for (int i = 1; i < 4; ++i) {
      m.at(0, i) = -m.at(0, i);
      m.at(i, 0) = -m.at(i, 0);
    }
    return m;
  };
  for (size_t i = 0; i < gpu.parts.size(); ++i) {
    const GpuMesh& part = gpu.parts[i];
    const ModelNode& node = model->nodes[static_cast<size_t>(gpu.nodes[i])];
    MeshItem item;
    item.mesh = &part;
    item.world = world;
    // The joint matrices already place the vertices of a skinned part within the model, so `world`
    // is enough for it. A rigid part follows its own node instead.
    if (part.skinVbo) {
      model->JointMatrices(node.skin, nodes, joints);
      // The item keeps a pointer to this element until the frame is drawn, so jointData_ must not
      // move its elements as it grows, and is cleared only at the start of Draw().
      std::vector<float>& data = jointData_.emplace_back();
      for (const Matrix4x4& j : joints) {
        const Matrix4x4 m = mirror(j);
        data.insert(data.end(), m.m, m.m + 16);
      }
      item.joints = &data;
    } else {
      item.world = world * mirror(nodes[static_cast<size_t>(gpu.nodes[i])]);
    }
    // Passes the object's `world` for sorting, so all parts of one figure share the same centre.
    Queue(item, r, MaterialOf(r, i), false, world);
  }
  return true;
}

// Gives the model at `path` if a pose made for `posed` fits it, else null. The answer is kept for
// each pair of paths, failures included, so loading and comparing happen once.
const ModelAsset* SceneRenderer::OnSameRig(const ModelAsset& posed, const std::string& path) {
  const auto key = std::make_pair(posed.path, path);
  if (auto it = sameRig_.find(key); it != sameRig_.end()) return it->second.get();
  std::shared_ptr<const ModelAsset> other;
  std::string error;
  if (Engine* e = Engine::CurrentOrNull()) other = e->Assets().Load<ModelAsset>(path, error);
  // The mesh and armature nodes are named after each model; the joints must match by name.
  bool same = other && other->nodes.size() == posed.nodes.size() &&
              other->skins.size() == posed.skins.size();
  // A pose refers to nodes by index, so the parents must agree index by index; equal counts alone
  // would not be enough.
  for (size_t n = 0; same && n < posed.nodes.size(); ++n)
    same = other->nodes[n].parent == posed.nodes[n].parent;
  for (size_t s = 0; same && s < posed.skins.size(); ++s) {
    // The joint lists must name the same node indices in the same order, since joint matrices are
    // built from them.
    same = other->skins[s].joints == posed.skins[s].joints;
    for (int j : posed.skins[s].joints)
      same = same &&
             other->nodes[static_cast<size_t>(j)].name == posed.nodes[static_cast<size_t>(j)].name;
  }
  if (!same) other = nullptr;
  // The map's shared pointer keeps the model alive, so the plain pointer returned stays good after
  // this call.
  return (sameRig_[key] = std::move(other)).get();
}

// Tries the posed way first; what that refuses is drawn unposed, one item per part of the mesh.
void SceneRenderer::AddRenderer(Renderer& r, const Matrix4x4& world) {
  if (AddRigged(r, world)) return;
  const GpuModel& model = cache_->Mesh(r.mesh);
  for (size_t i = 0; i < model.parts.size(); ++i) {
    MeshItem item;
    item.mesh = &model.parts[i];
    item.world = world;
    Queue(item, r, MaterialOf(r, i), model.placeholder, world);
  }
}

// The material of a renderer's part `i`: its own slot, else the last slot (null: none).
const Material* SceneRenderer::MaterialOf(const Renderer& r, size_t i) {
  const auto& slots = r.sharedMaterials();
  // With two slots and four parts, parts 0 and 1 get their own slot and parts 2 and 3 both take
  // slot 1.
  return slots.empty() ? nullptr : slots[std::min(i, slots.size() - 1)].get();
}

// Gives `item` the renderer's shadow flags and its surface: the material over the part's own
// colour and texture, or magenta for a model that could not be read. Then queues it with the
// opaque or, sorted by the centre of `world`, the blended items.
void SceneRenderer::Queue(MeshItem item, const Renderer& r, const Material* mat, bool placeholder,
                          const Matrix4x4& world) {
  const GpuMesh& part = *item.mesh;
  // Taken from the item's own matrix, because a rigid part's node can mirror it even when the
  // object does not.
  item.mirrored = Mirrors(item.world);
  item.castShadows = r.castShadows;
  item.receiveShadows = r.receiveShadows;
  if (placeholder) {
    item.color = kMagenta;
    item.texture = cache_->White();
    item.unlit = true;
  } else {
    item.color = Multiply(mat ? mat->color : kDefaultSurface, part.baseColor);
    const Texture* tex = mat ? mat->mainTexture() : nullptr;
    // The material's texture comes first, then the part's own, then plain white, which setLook()
    // recognises as "no texture".
    item.texture = tex ? cache_->TextureOf(tex) : part.texture ? part.texture : cache_->White();
    item.unlit = mat && mat->unlit;
    if (mat) item.tiling = mat->tiling;
  }
  // The combined alpha counts too, so a faded part is blended even if its material is not marked
  // transparent. Blended items cast no shadow, as DrawShadows() looks only at the opaque list.
  if ((mat && mat->IsTransparent()) || item.color.a < 1) {
    BlendItem b;
    b.mesh = item;
    b.centre = world.MultiplyPoint({0, 0, 0});
    blended_.push_back(b);
  } else {
    opaque_.push_back(item);
  }
}

// Walks the tree depth first, handing the world matrix down so that each object multiplies only
// its own local transform. An inactive object cuts off its whole subtree.
void SceneRenderer::Collect(GameObject& object, const Matrix4x4& parent) {
  if (!object.activeInHierarchy()) return;
  const Transform& t = object.transform();
  const Matrix4x4 world = parent * Matrix4x4::TRS(t.localPosition, t.localRotation, t.localScale);
  for (const auto& c : object.components()) {
    if (!c->enabled()) continue;
    if (auto* r = dynamic_cast<Renderer*>(c.get())) {
      AddRenderer(*r, world);
    } else if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) {
      if (!s->sprite) continue;
      const Vec2 size = s->Size();
      BlendItem b;
      b.mesh.mesh = &cache_->Mesh({MeshRef::Kind::Quad, ""}).parts[0];
      // Sizes the shared quad to the sprite and flips it with a negative scale. The flip reverses
      // the winding, which does no harm because sprites are marked double-sided.
      b.mesh.world = world * Matrix4x4::TRS({}, {},
                                            {size.x * (s->flipX ? -1.0f : 1.0f),
                                             size.y * (s->flipY ? -1.0f : 1.0f), 1});
      b.mesh.color = s->color;
      b.mesh.texture = cache_->TextureAt(s->sprite->path);
      b.mesh.unlit = true;
      b.mesh.receiveShadows = false;
      b.mesh.doubleSided = true;
      b.centre = world.MultiplyPoint({0, 0, 0});
      // Only sprites set an order; meshes and particles stay at 0.
      b.order = s->sortingOrder;
      blended_.push_back(b);
    } else if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) {
      // With no live particles there is nothing to draw, so no empty draw call is queued.
      if (p->particleCount() == 0) continue;
      BlendItem b;
      b.particles = p;
      b.centre = world.MultiplyPoint({0, 0, 0});
      blended_.push_back(b);
    }
  }
  const size_t n = object.children().size();
  for (size_t i = 0; i < n; ++i) Collect(*object.children()[i], world);
}

// ---- Drawing --------------------------------------------------------------------------------

void SceneRenderer::DrawBatch(const std::vector<float>& instances, int indexCount, unsigned vao) {
  // Refills the one instance buffer for the call and draws all its instances at once. The caller
  // must have set the program, uniforms and state beforehand.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)),
               instances.data(), GL_STREAM_DRAW);
  glBindVertexArray(vao);
  glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(instances.size() / 20));
  ++drawCalls_;
}

// Fits an orthographic light view to the area before the camera and draws the opaque casters'
// depth into the shadow map. It leaves lightViewProj_ for DrawCamera(), even when the old map is
// kept.
void SceneRenderer::DrawShadows(const Camera& camera, Vec3 lightDir) {
  const Transform& ct = camera.transform();
  const Vec3 forward = ct.rotation().Rotate({0, 0, 1});
  // The covered square is centred 50 * 0.35 = 17.5 units ahead of the camera, so more of it lies
  // in view than behind.
  Vec3 centre = ct.position() + forward * (kShadowRange * 0.35f);
  const float half = kShadowRange * 0.5f;
  // Snap the centre to whole shadow-map texels so that edges do not crawl as the camera moves.
  Matrix4x4 view = LookAlong({0, 0, 0}, lightDir);
  Vec3 lc = view.MultiplyPoint(centre);
  // World units per texel. With 1000 texels across 50 units this is 0.05, and a light-space x of
  // 1.23 would snap down to 1.20.
  const float texel = 2 * half / static_cast<float>(shadowSize_);
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  centre = view.Inverse().MultiplyPoint(lc);
  // The eye sits 75 units back against the light and the depth range ends at 150, so the centre
  // lies about midway and casters towards the light are still caught.
  view = LookAlong(centre - lightDir * (half * 3), lightDir);
  lightViewProj_ = Matrix4x4::Orthographic(half, 1, 0.1f, half * 6) * view;

  std::vector<const MeshItem*> casters;
  for (const MeshItem& m : opaque_)
    if (m.castShadows) casters.push_back(&m);
  // Only mesh and pose matter for depth, so parts that differ in texture or material share a batch
  // here although their keys differ.
  std::stable_sort(casters.begin(), casters.end(), [](const MeshItem* a, const MeshItem* b) {
    return std::tie(a->mesh, a->joints) < std::tie(b->mesh, b->joints);
  });
  struct ShadowBatch {
    const GpuMesh* mesh;
    const std::vector<float>* joints;
    std::vector<float> instances;
  };
  std::vector<ShadowBatch> batches;
  for (size_t i = 0; i < casters.size();) {
    ShadowBatch b{casters[i]->mesh, casters[i]->joints, {}};
    // The colour is appended to keep the 20-float layout DrawBatch() expects. As part of the
    // instances it also enters the key below, so a change of colour redraws the map.
    for (; i < casters.size() && casters[i]->mesh == b.mesh && casters[i]->joints == b.joints; ++i)
      AppendInstance(b.instances, casters[i]->world, casters[i]->color);
    batches.push_back(std::move(b));
  }
  // When nothing that casts a shadow has moved, the map from the last frame is still right;
  // drawing it is the dearest part of a frame on a software renderer.
  uint64_t key = 1469598103934665603ull;
  // Folds the bytes into the key one at a time, so both their values and their order count.
  auto mix = [&key](const void* data, size_t bytes) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) key = (key ^ b[i]) * 1099511628211ull;
  };
  // The light matrix holds the snapped centre, so a camera moving by less than a texel can keep
  // the map.
  mix(lightViewProj_.m, sizeof lightViewProj_.m);
  for (const ShadowBatch& b : batches) {
    mix(&b.mesh, sizeof b.mesh);
    mix(b.instances.data(), b.instances.size() * sizeof(float));
    // Joints enter by content, not by address, because their storage is refilled each frame; a
    // changed pose therefore redraws the map.
    if (b.joints) mix(b.joints->data(), b.joints->size() * sizeof(float));
  }
  // Returns before any GL state is touched, so the caller's framebuffer stays bound.
  if (shadowValid_ && key == shadowKey_) return;
  shadowKey_ = key;
  shadowValid_ = true;

  // The frame goes on into whatever target the caller bound (the window, or a smaller one).
  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  // Depth is only written with the depth test on (the UI pass of the last frame turned it off).
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glClear(GL_DEPTH_BUFFER_BIT);
  // The outermost texels keep the far plane: what lies beyond the map's sides samples them and
  // is lit, without a test in every pixel of the surfaces.
  glEnable(GL_SCISSOR_TEST);
  // Comes after the clear, since glClear() obeys the scissor and has to reach the border texels
  // too.
  glScissor(1, 1, shadowSize_ - 2, shadowSize_ - 2);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the light, so that lit surfaces do not shadow
  // themselves through rounding.
  glPolygonOffset(2.0f, 4.0f);
  // Uniforms belong to a program, so both the rigid and the skinned one need the light matrix.
  for (GlProgram* p : {shadow_.get(), shadowSkinned_.get()}) {
    p->Use();
    glUniformMatrix4fv(p->Uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj_.m);
  }
  for (const ShadowBatch& b : batches) {
    GlProgram& p = b.joints ? *shadowSkinned_ : *shadow_;
    p.Use();
    if (b.joints)
      glUniformMatrix4fv(p.Uniform("uJoints"), static_cast<GLsizei>(b.joints->size() / 16),
                         GL_FALSE, b.joints->data());
    DrawBatch(b.instances, b.mesh->indexCount, b.mesh->vao);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
  // The viewport is left at the map's size; DrawCamera() sets its own before drawing.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

// Draws all particles of one system in one call, as squares turned to the camera. The caller sets
// blending, depth and culling, and must select its own program again afterwards.
void SceneRenderer::DrawParticles(const ParticleSystem& ps, const Camera& camera,
                                  const Matrix4x4& viewProj) {
  std::vector<float> data;
  data.reserve(ps.particles().size() * 8);
  for (const ParticleSystem::Particle& p : ps.particles()) {
    const Color c = ps.ColorAt(p);
    data.insert(data.end(),
                {p.position.x, p.position.y, p.position.z, ps.SizeAt(p), c.r, c.g, c.b, c.a});
  }
  particle_->Use();
  glUniformMatrix4fv(particle_->Uniform("uViewProj"), 1, GL_FALSE, viewProj.m);
  // The camera's right and up axes in the world; spreading the corners along them keeps each
  // square facing the view.
  const Quat r = camera.transform().rotation();
  const Vec3 right = r.Rotate({1, 0, 0}), up = r.Rotate({0, 1, 0});
  glUniform3f(particle_->Uniform("uRight"), right.x, right.y, right.z);
  glUniform3f(particle_->Uniform("uUp"), up.x, up.y, up.z);
  glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STREAM_DRAW);
  glBindVertexArray(particleVao_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(ps.particles().size()));
  ++drawCalls_;
}

void SceneRenderer::DrawCamera(const Camera& camera, int width, int height, Vec3 lightDir) {
  glViewport(0, 0, width, height);
  const Matrix4x4 view = camera.ViewMatrix();
  const Matrix4x4 viewProj = camera.ProjectionMatrix() * view;
  // Fog takes the horizon colour, or the background colour below, so distant things fade into what
  // lies behind them.
  Color fog = camera.skyHorizon;
  switch (camera.clearFlags) {
    case CameraClear::Skybox:
      // The sky itself is drawn after the opaque world, only where nothing covers it.
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::SolidColor:
      fog = camera.backgroundColor;
      glClearColor(fog.r, fog.g, fog.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    // Keeps the picture of the camera before and draws over it, whatever the distances there were.
    case CameraClear::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::Nothing:
      break;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  const Light* light = Light::main();
  // Without a main light, fixed values keep the world visible; its shadow strength is then 0.
  const Color lc = light ? light->color : Color{0.9f, 0.9f, 0.88f, 1};
  const float li = light ? light->intensity : 0.8f;
  const Color amb = light ? light->ambientColor : Color{0.55f, 0.56f, 0.6f, 1};
  const bool fogged =
      camera.clearFlags == CameraClear::Skybox || camera.clearFlags == CameraClear::SolidColor;
  const float far = camera.farClipPlane;
  const Vec3 eye = camera.transform().position();
  const Vec3 fillDir = camera.transform().rotation().Rotate({0, 0, 1});
  const Color fill = camera.fillLight;
  // Each program has its own uniforms, so the values shared by the frame go to every variant that
  // was built before any of them draws.
  for (int bits = 0; bits < kSurfaces; ++bits) {
    if (!surfaces_[bits]) continue;
    GlProgram& p = Surface(bits);
    p.Use();
    glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, viewProj.m);
    glUniformMatrix4fv(p.Uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj_.m);
    glUniform3f(p.Uniform("uLightDir"), lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(p.Uniform("uLightColor"), lc.r * li, lc.g * li, lc.b * li);
    glUniform3f(p.Uniform("uAmbient"), amb.r, amb.g, amb.b);
    glUniform3f(p.Uniform("uFillDir"), fillDir.x, fillDir.y, fillDir.z);
    glUniform3f(p.Uniform("uFillColor"), fill.r, fill.g, fill.b);
    glUniform1f(p.Uniform("uShadowStrength"),
                light ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f);
    glUniform3f(p.Uniform("uCameraPos"), eye.x, eye.y, eye.z);
    glUniform3f(p.Uniform("uFogColor"), fog.r, fog.g, fog.b);
    // Fog starts at 40 units or at 30% of the far plane, whichever is more: 40 for a far plane of
    // 100, 300 for one of 1000. Without fog the range is put out of reach.
    glUniform2f(p.Uniform("uFog"), fogged ? std::max(40.0f, far * 0.3f) : 1e9f,
                fogged ? far : 2e9f);
    glUniform1i(p.Uniform("uTex"), 0);
    glUniform1i(p.Uniform("uShadow"), 1);
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  // setLook() binds textures to the active unit, so unit 0 must be active again or the shadow map
  // would be replaced.
  glActiveTexture(GL_TEXTURE0);

  // The variant whose program is in use, or -1 when another program may be; each draw that
  // bypasses setLook() must reset it.
  int current = -1;
  auto setLook = [&](const MeshItem& m) {
    // Faces wind clockwise on screen seen from outside (see MeshData::OrientTriangles).
    if (m.doubleSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      // Mirroring reverses the winding, so the front side is swapped as well; otherwise the outer
      // faces would be culled.
      glFrontFace(m.mirrored ? GL_CCW : GL_CW);
    }
    // Unlit wins over shadows. Plain white selects the variant without a texture lookup, as it
    // would not change the colour.
    const int variant = (m.unlit                          ? kUnlit
                         : shadowsOn_ && m.receiveShadows ? kShadowed
                                                          : 0) |
                        (m.joints ? kSkinned : 0) | (m.texture != cache_->White() ? kTextured : 0);
    if (variant != current) {
      Surface(variant).Use();
      current = variant;
    }
    if (m.joints)
      glUniformMatrix4fv(Surface(variant).Uniform("uJoints"),
                         static_cast<GLsizei>(m.joints->size() / 16), GL_FALSE, m.joints->data());
    glBindTexture(GL_TEXTURE_2D, m.texture);
    glUniform2f(Surface(variant).Uniform("uTiling"), m.tiling.x, m.tiling.y);
  };
  // Opaque batches nearest first, so that hidden pixels fail the depth test before shading.
  struct Batch {
    size_t first, count;
    float nearest;
  };
  std::vector<Batch> batches;
  for (size_t i = 0; i < opaque_.size();) {
    // Relies on the sort in Draw(), which put equal keys side by side. `nearest` uses the objects'
    // origins, so it is only an estimate; a wrong guess costs shading time, not correctness.
    Batch b{i, 0, 1e30f};
    for (; i < opaque_.size() && opaque_[i].Key() == opaque_[b.first].Key(); ++i, ++b.count)
      b.nearest =
          std::min(b.nearest, view.MultiplyPoint(opaque_[i].world.MultiplyPoint({0, 0, 0})).z);
    batches.push_back(b);
  }
  std::stable_sort(batches.begin(), batches.end(),
                   [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
  std::vector<float> instances;
  for (const Batch& b : batches) {
    const MeshItem& first = opaque_[b.first];
    setLook(first);
    instances.clear();
    for (size_t i = b.first; i < b.first + b.count; ++i)
      AppendInstance(instances, opaque_[i].world, opaque_[i].color);
    DrawBatch(instances, first.mesh->indexCount, first.mesh->vao);
  }

  if (camera.clearFlags == CameraClear::Skybox) {
    glDisable(GL_CULL_FACE);
    // The sky must not write depth, or it could hide the blended things drawn after it.
    glDepthMask(GL_FALSE);
    sky_->Use();
    // Lets the shader go back from a screen position to a direction in the world.
    glUniformMatrix4fv(sky_->Uniform("uInvViewProj"), 1, GL_FALSE, viewProj.Inverse().m);
    glUniform3f(sky_->Uniform("uTop"), camera.skyTop.r, camera.skyTop.g, camera.skyTop.b);
    glUniform3f(sky_->Uniform("uHorizon"), fog.r, fog.g, fog.b);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glDepthMask(GL_TRUE);
    current = -1;
  }

  // See-through things, far to near, over the opaque world; they do not hide each other.
  for (BlendItem& b : blended_) b.depth = view.MultiplyPoint(b.centre).z;
  // A sprite of order 1 covers one of order 0 even from farther away; within one order the larger
  // depth, the farther item, is drawn first.
  std::stable_sort(blended_.begin(), blended_.end(), [](const BlendItem& a, const BlendItem& b) {
    return a.order != b.order ? a.order < b.order : a.depth > b.depth;
  });
  glEnable(GL_BLEND);
  // Alpha has its own factors so that a solid target stays solid: 0.5 over 1 gives 0.5 + 1 * 0.5 =
  // 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const BlendItem& b : blended_) {
    if (b.particles) {
      glDisable(GL_CULL_FACE);
      DrawParticles(*b.particles, camera, viewProj);
      // DrawParticles() switched to its own program, so the next mesh has to select its variant
      // again.
      current = -1;
      continue;
    }
    setLook(b.mesh);
    instances.clear();
    // One instance per call: merging equal items would break the far-to-near order.
    AppendInstance(instances, b.mesh.world, b.mesh.color);
    DrawBatch(instances, b.mesh.mesh->indexCount, b.mesh.mesh->vao);
  }
  // Depth writes must be on again, because glClear() obeys the mask and the next camera or frame
  // clears depth first.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

// Runs one frame in a fixed order: collect, sort, shadows, cameras. The target must be bound and
// measure `width` x `height`.
void SceneRenderer::Draw(Engine& engine, int width, int height) {
  drawCalls_ = 0;
  opaque_.clear();
  blended_.clear();
  // Emptied only after both lists, whose items point into it, are gone.
  jointData_.clear();
  const std::vector<Camera*> cameras = Camera::allCameras();
  if (cameras.empty()) {
    // Nothing looks at the world (a menu made of UI only): a neutral backdrop.
    glViewport(0, 0, width, height);
    glClearColor(0.12f, 0.13f, 0.15f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  // The persistent scene is drawn together with the active one, under the same cameras and light.
  for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
    const size_t n = scene->roots().size();
    for (size_t i = 0; i < n; ++i) Collect(*scene->roots()[i], Matrix4x4::Identity());
  }
  // Brings items with equal keys together, which the batching in DrawCamera() depends on.
  std::stable_sort(opaque_.begin(), opaque_.end(),
                   [](const MeshItem& a, const MeshItem& b) { return a.Key() < b.Key(); });
  const Light* light = Light::main();
  // The fallback direction is divided by its length because LookAlong() and the lighting work with
  // unit vectors.
  const Vec3 lightDir = light ? light->Direction()
                              : Vec3{-0.3f, -0.85f, 0.42f} / Vec3{-0.3f, -0.85f, 0.42f}.Magnitude();
  shadowsOn_ = light && light->shadows && !opaque_.empty();
  // The map is fitted to the first camera alone; the others reuse it, so their shadows cover the
  // area ahead of that first camera.
  if (shadowsOn_) DrawShadows(*cameras.front(), lightDir);
  for (Camera* camera : cameras) DrawCamera(*camera, width, height, lightDir);
}

}  // namespace cp
