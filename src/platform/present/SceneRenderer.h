#pragma once
// Draws the 3D world as every enabled camera sees it, lowest depth first: the sky, then opaque
// meshes grouped by mesh and look (one instanced draw call a group), then see-through meshes,
// sprites and particles from far to near. One directional light with a shadow map lights the
// scene.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/math/Matrix4x4.h"
#include "platform/present/MeshData.h"

namespace cp {

class Engine;
class GameObject;
class GpuCache;
struct GpuModel;
class GlProgram;
class Material;
class ModelAsset;
class Renderer;
class SpriteRenderer;
class ParticleSystem;
class Camera;

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  /// Compiles the shaders and makes the buffers; false with `error` if the GPU refuses.
  bool Init(Engine& engine, std::string& error);
  /// Draws the active and surviving scenes into the bound framebuffer of `width` × `height`.
  void Draw(Engine& engine, int width, int height);
  /// Draw calls issued by the last Draw.
  int drawCalls() const { return drawCalls_; }
  GpuCache& Cache() { return *cache_; }

 private:
  struct MeshItem;
  struct BlendItem;
  void Collect(GameObject& object, const Matrix4x4& parent);
  void AddRenderer(Renderer& r, const Matrix4x4& world);
  bool AddRigged(Renderer& r, const Matrix4x4& world);
  /// The model at `path` when it is built on the rig of `posed` (so `posed`'s pose fits it).
  const ModelAsset* OnSameRig(const ModelAsset& posed, const std::string& path);
  static const Material* MaterialOf(const Renderer& r, size_t i);
  void Queue(MeshItem item, const Renderer& r, const Material* mat, bool placeholder,
             const Matrix4x4& world);
  void DrawShadows(const Camera& camera, Vec3 lightDir);
  void DrawCamera(const Camera& camera, int width, int height, Vec3 lightDir);
  void DrawBatch(const std::vector<float>& instances, int indexCount, unsigned vao);
  void DrawParticles(const ParticleSystem& ps, const Camera& camera, const Matrix4x4& viewProj);

  std::unique_ptr<GpuCache> cache_;
  // Surface programs, by what the surface needs: skinning, the shadow map, light (or none) and
  // a picture. Unlit surfaces show no shadow, so that pair of bits has no program.
  enum SurfaceBits { kSkinned = 1, kShadowed = 2, kUnlit = 4, kTextured = 8, kSurfaces = 16 };
  GlProgram& Surface(int bits) { return *surfaces_[bits]; }
  std::unique_ptr<GlProgram> surfaces_[kSurfaces];
  std::unique_ptr<GlProgram> shadow_, shadowSkinned_, sky_, particle_;
  unsigned instanceBuffer_ = 0;
  unsigned particleVao_ = 0, particleCorners_ = 0, particleInstances_ = 0;
  unsigned emptyVao_ = 0;
  unsigned shadowFbo_ = 0, shadowMap_ = 0;
  int shadowSize_ = 1536;
  uint64_t shadowKey_ = 0;  // what the shadow map shows (a hash of the casters and the light)
  bool shadowValid_ = false;
  Matrix4x4 lightViewProj_;
  bool shadowsOn_ = false;
  std::vector<MeshItem> opaque_;
  std::deque<std::vector<float>> jointData_;
  // By (posed model, drawn model): the drawn model when the two share a rig, else null.
  std::map<std::pair<std::string, std::string>, std::shared_ptr<const ModelAsset>>
      sameRig_;  // this frame's skinning matrices, by skinned part
  std::vector<BlendItem> blended_;
  int drawCalls_ = 0;
};

}  // namespace cp
