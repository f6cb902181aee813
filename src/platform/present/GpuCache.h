#pragma once
// The GPU copies of meshes and pictures, made on first use and kept for the life of the
// renderer. A model or picture file that cannot be read is logged once, naming the file, and
// stands in as a magenta box or a magenta picture, so a bad asset never stops the game.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/present/Image2D.h"
#include "platform/present/MeshData.h"
#include "platform/render/Renderer.h"
#include "platform/storage/ModelAsset.h"

namespace cp {

class Texture;

struct GpuMesh {
  unsigned vao = 0, vbo = 0, ibo = 0;
  int indexCount = 0;
  Color baseColor;       // a model part's own colour (white for primitives)
  unsigned texture = 0;  // a model part's own picture, 0 for none
  unsigned skinVbo = 0;  // joints and weights of a skinned part, 0 for a rigid one
};

struct GpuModel {
  std::vector<GpuMesh> parts;
  bool placeholder = false;  // the file could not be read: draw magenta
  std::vector<int> nodes;    // for a rigged model: the node of each part
};

class GpuCache {
 public:
  /// Instance data (model matrix, colour) comes from `instanceBuffer`, bound to every mesh.
  GpuCache(std::filesystem::path assetsRoot, unsigned instanceBuffer);
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  /// The GPU mesh for a primitive or model file.
  const GpuModel& Mesh(const MeshRef& ref);
  /// The GPU picture of a texture asset (magenta for a missing one).
  unsigned TextureOf(const Texture* texture);
  /// The GPU picture of a PNG under the assets directory (magenta when it cannot be read).
  unsigned TextureAt(const std::string& path);
  /// A 1×1 white picture, for untextured surfaces.
  unsigned White() const { return white_; }
  /// Uploads pixels as a new picture; the cache does not own it.
  static unsigned Upload(const Image2D& image, bool repeat);
  /// The GPU copy of a rigged model in bind space, posed by joint matrices when drawn.
  const GpuModel& Rigged(const ModelAsset& model);
  /// Size of a picture made by TextureAt (0 × 0 if unknown).
  std::pair<int, int> SizeOf(unsigned texture) const;

 private:
  GpuMesh UploadMesh(const MeshData& data);
  unsigned EmbeddedTexture(const std::string& bytes);
  static void Free(GpuModel& model);
  std::filesystem::path root_;
  unsigned instanceBuffer_ = 0;
  unsigned white_ = 0;
  std::map<std::string, std::unique_ptr<GpuModel>> meshes_;
  std::map<std::string, std::unique_ptr<GpuModel>> rigged_;
  std::map<std::string, unsigned> textures_;
  std::map<unsigned, std::pair<int, int>> sizes_;
};

}  // namespace cp
