#pragma once
// Vertex data ready for the GPU: interleaved position, normal and texture coordinate (8 floats a
// vertex) and triangle indices, in the object's local space (x right, y up, z forward).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Renderer.h"

namespace cp {

struct MeshData {
  static constexpr int kFloatsPerVertex = 8;
  std::vector<float> vertices;
  std::vector<uint32_t> indices;
  // For a skinned part: four joint numbers and four weights a vertex (empty for a rigid mesh).
  std::vector<float> skin;
  // For a part of a model file: its own colour and picture (path under assets/, or empty; or the
  // encoded picture itself when the model file embeds it).
  Color baseColor;
  std::string texture;
  std::string textureBytes;

  int VertexCount() const { return static_cast<int>(vertices.size()) / kFloatsPerVertex; }
  /// Appends a vertex and returns its index.
  uint32_t AddVertex(Vec3 position, Vec3 normal, Vec2 uv);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
  /// Orders every triangle's corners so that its face normal, (b - a) × (c - a), points the way
  /// its vertex normals do: the renderer then culls back faces the same way for every mesh.
  void OrientTriangles();

  /// A primitive shape of unit size centred on the origin: box 1×1×1, sphere of diameter 1,
  /// capsule and cylinder 1 wide and 2 tall, plane 10×10 facing up, quad 1×1 facing -z.
  static MeshData Primitive(MeshRef::Kind kind);
};

}  // namespace cp
