#include "platform/present/GpuCache.h"

#include <GLES3/gl3.h>

#include <functional>

#include "platform/core/Debug.h"
#include "platform/present/GltfModel.h"
#include "platform/render/Texture.h"

namespace cp {

GpuCache::GpuCache(std::filesystem::path assetsRoot, unsigned instanceBuffer)
    : root_(std::move(assetsRoot)), instanceBuffer_(instanceBuffer) {
  Image2D white;
  white.width = white.height = 1;
  white.rgba = {255, 255, 255, 255};
  white_ = Upload(white, true);
}

GpuCache::~GpuCache() {
  // Pictures are deleted through textures_ and not in Free, because several parts can hold the
  // same texture id.
  for (auto& [key, model] : meshes_) Free(*model);
  for (auto& [key, model] : rigged_) Free(*model);
  for (auto& [path, id] : textures_) glDeleteTextures(1, &id);
  glDeleteTextures(1, &white_);
}

void GpuCache::Free(GpuModel& model) {
  for (GpuMesh& m : model.parts) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    if (m.skinVbo) glDeleteBuffers(1, &m.skinVbo);
  }
  model.parts.clear();
}

// The lookup uses model.path alone, so a second asset with the same path gets the first one's GPU
// copy. Parts are uploaded in order, which keeps parts[i] matched with nodes[i].
const GpuModel& GpuCache::Rigged(const ModelAsset& model) {
  if (auto it = rigged_.find(model.path); it != rigged_.end()) return *it->second;
  auto gpu = std::make_unique<GpuModel>();
  std::vector<MeshData> parts;
  GltfModel::BindParts(model, (root_ / model.path).parent_path(), root_, parts, gpu->nodes);
  for (const MeshData& p : parts) gpu->parts.push_back(UploadMesh(p));
  return *(rigged_[model.path] = std::move(gpu));
}

unsigned GpuCache::Upload(const Image2D& image, bool repeat) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows arrive top first; texture coordinates count v from the bottom, so the rows are flipped.
  std::vector<uint8_t> flipped(image.rgba.size());
  // The copy below is sized by width and height but the buffer by rgba, so rgba must hold width ×
  // height × 4 bytes. In a picture 3 rows high, row 0 lands in row 2.
  const size_t row = static_cast<size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y)
    std::copy_n(image.rgba.data() + static_cast<size_t>(y) * row, row,
                flipped.data() + static_cast<size_t>(image.height - 1 - y) * row);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               flipped.data());
  const bool tiny = image.width <= 2 && image.height <= 2;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  tiny ? GL_NEAREST : GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, tiny ? GL_NEAREST : GL_LINEAR);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // The minifying filter chosen for larger pictures reads mipmaps; without the chain the texture
  // would be incomplete.
  if (!tiny) glGenerateMipmap(GL_TEXTURE_2D);
  return id;
}

unsigned GpuCache::TextureAt(const std::string& path) {
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  Image2D image;
  std::string error;
  if (!Image2D::LoadPng(root_ / path, image, error)) {
    Debug::Log("Renderer: picture \"" + path + "\" cannot be read (" + error +
               "); drawing it magenta");
    image = Image2D::Placeholder();
  }
  const unsigned id = Upload(image, true);
  textures_[path] = id;
  sizes_[id] = {image.width, image.height};
  return id;
}

unsigned GpuCache::TextureOf(const Texture* texture) {
  if (!texture) return white_;
  if (texture->missing) {
    // The material already logged the missing file.
    if (auto it = textures_.find("\n" + texture->path); it != textures_.end()) return it->second;
    return textures_["\n" + texture->path] = Upload(Image2D::Placeholder(), true);
  }
  return TextureAt(texture->path);
}

std::pair<int, int> GpuCache::SizeOf(unsigned texture) const {
  auto it = sizes_.find(texture);
  return it == sizes_.end() ? std::pair<int, int>{0, 0} : it->second;
}

GpuMesh GpuCache::UploadMesh(const MeshData& source) {
  // OrientTriangles reorders indices in place, so it works on a copy and the caller's mesh stays
  // as it was.
  MeshData data = source;
  data.OrientTriangles();
  GpuMesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
               data.vertices.data(), GL_STATIC_DRAW);
  // The stride is 8 × 4 = 32 bytes: position at byte 0, normal at 12, texture coordinate at 24.
  // Attribute numbers here must match the shaders' inputs.
  const GLsizei stride = MeshData::kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(6 * sizeof(float)));
  if (!data.skin.empty()) {
    // Joint numbers (as floats) and weights, four of each a vertex.
    glGenBuffers(1, &m.skinVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.skinVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.skin.size() * sizeof(float)),
                 data.skin.data(), GL_STATIC_DRAW);
    // Attribute 8 reads the joints at byte 0 and attribute 9 the weights at byte 16 of each
    // 32-byte record.
    for (GLuint a = 0; a < 2; ++a) {
      glEnableVertexAttribArray(8 + a);
      glVertexAttribPointer(8 + a, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                            reinterpret_cast<void*>(static_cast<uintptr_t>(a) * 4 * sizeof(float)));
    }
  }
  // Per-instance model matrix (four columns) and colour, 20 floats an instance.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Attributes 3 to 7 start at bytes 0, 16, 32, 48 and 64 of an 80-byte record. Each pointer call
  // stores the buffer bound at that moment, so instanceBuffer_ has to be bound first.
  for (int i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(static_cast<GLuint>(3 + i));
    glVertexAttribPointer(static_cast<GLuint>(3 + i), 4, GL_FLOAT, GL_FALSE, 20 * sizeof(float),
                          reinterpret_cast<void*>(static_cast<uintptr_t>(i) * 4 * sizeof(float)));
    // A divisor of 1 moves on once per instance instead of once per vertex.
    glVertexAttribDivisor(static_cast<GLuint>(3 + i), 1);
  }
  glGenBuffers(1, &m.ibo);
  // The index buffer binding is part of the vertex array's state, so it must be made while m.vao
  // is still bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
               GL_STATIC_DRAW);
  // Unbinding here keeps later index buffer binds from changing this mesh.
  glBindVertexArray(0);
  m.indexCount = static_cast<int>(data.indices.size());
  m.baseColor = data.baseColor;
  // A picture path wins over embedded bytes; with neither, texture stays 0.
  if (!data.texture.empty())
    m.texture = TextureAt(data.texture);
  else if (!data.textureBytes.empty())
    m.texture = EmbeddedTexture(data.textureBytes);
  return m;
}

unsigned GpuCache::EmbeddedTexture(const std::string& bytes) {
  // Keyed by the bytes' hash and size: the parts of one model that share a picture, and models
  // that embed the same one, upload it once. The newline keeps the key apart from file paths.
  const std::string key =
      "\n#" + std::to_string(std::hash<std::string>{}(bytes)) + ":" + std::to_string(bytes.size());
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  Image2D image;
  std::string error;
  if (!Image2D::Decode(bytes, image, error)) {
    Debug::Log("Renderer: a model's embedded picture cannot be read (" + error +
               "); drawing it magenta");
    image = Image2D::Placeholder();
  }
  const unsigned id = Upload(image, true);
  textures_[key] = id;
  sizes_[id] = {image.width, image.height};
  return id;
}

const GpuModel& GpuCache::Mesh(const MeshRef& ref) {
  // Model files are keyed by path and primitives by kind name, so each primitive shape is uploaded
  // once.
  const std::string key = ref.kind == MeshRef::Kind::Model ? ref.model : MeshRef::Name(ref.kind);
  if (auto it = meshes_.find(key); it != meshes_.end()) return *it->second;
  auto model = std::make_unique<GpuModel>();
  if (ref.kind == MeshRef::Kind::Model) {
    std::vector<MeshData> parts;
    std::string error;
    if (GltfModel::Load(root_ / ref.model, root_, parts, error)) {
      for (const MeshData& p : parts) model->parts.push_back(UploadMesh(p));
    } else {
      Debug::Log("Renderer: model \"" + ref.model + "\" cannot be read (" + error +
                 "); drawing a magenta box instead");
      model->placeholder = true;
      model->parts.push_back(UploadMesh(MeshData::Primitive(MeshRef::Kind::Box)));
    }
  } else {
    model->parts.push_back(UploadMesh(MeshData::Primitive(ref.kind)));
  }
  // The placeholder box is stored under the same key, so an unreadable model is not loaded again
  // on the next call.
  return *(meshes_[key] = std::move(model));
}

}  // namespace cp
