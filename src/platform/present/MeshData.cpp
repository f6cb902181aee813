/*
 * Builds the primitive shapes as interleaved vertices and triangle indices. Primitive picks a
 * shape and lets the helpers append to one MeshData: flat faces for the box, rings swept around y
 * for round shapes, and fans for the cylinder's caps. Each helper starts from the current vertex
 * count, so shapes can be combined. The helpers do not all wind their triangles outward;
 * OrientTriangles settles that from the normals and has to be called separately before drawing
 * with culling.
 */
#include "platform/present/MeshData.h"

#include <cmath>
#include <utility>

namespace cp {
namespace {
constexpr float kPi = 3.14159265358979f;

void AddBox(MeshData& m) {
  // One face per axis direction, each with its own normals so the edges stay sharp.
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // u must not be parallel to n, or the cross product would be zero, so the two y faces use x
    // instead. For n = (1, 0, 0), u is (0, 1, 0) and v is (0, 0, 1), which puts the first corner
    // at (0.5, -0.5, -0.5).
    const Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    const Vec3 v = Vec3::Cross(n, u);
    const uint32_t base = static_cast<uint32_t>(m.VertexCount());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners)
      m.AddVertex(n * 0.5f + u * (c[0] * 0.5f) + v * (c[1] * 0.5f), n,
                  {(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f});
    m.AddTriangle(base, base + 1, base + 2);
    m.AddTriangle(base, base + 2, base + 3);
  }
}

// A surface of revolution around y: `profile` gives (radius, height, normal radial part, normal y)
// from top to bottom; rings are joined into quads.
struct RingPoint {
  float radius, y, nr, ny;
};
// Needs at least two profile points, as the texture coordinate divides by rings - 1. Each ring has
// segments + 1 vertices: the last repeats the first one's position, so u can run to 1 at the seam
// without wrapping back.
void AddLathe(MeshData& m, const std::vector<RingPoint>& profile, int segments) {
  const uint32_t base = static_cast<uint32_t>(m.VertexCount());
  const int rings = static_cast<int>(profile.size());
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float cx = std::cos(a), cz = std::sin(a);
      const RingPoint& p = profile[static_cast<size_t>(r)];
      m.AddVertex({p.radius * cx, p.y, p.radius * cz}, {p.nr * cx, p.ny, p.nr * cz},
                  {static_cast<float>(s) / static_cast<float>(segments),
                   static_cast<float>(r) / static_cast<float>(rings - 1)});
    }
  // With 24 segments a row is 25 vertices, so sector 3 of ring 1 starts at base + 28 and the
  // vertex below it is base + 53.
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r + 1 < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = base + static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
      // This corner order faces the axis, against the outward normals, and relies on
      // OrientTriangles to swap it.
      m.AddTriangle(a, a + row, a + 1);
      m.AddTriangle(a + 1, a + row, a + row + 1);
    }
}

// The caps get vertices of their own, because sharing the wall's would blend the normals at the
// rim. Both caps use the same corner order, so one of them winds against ny until OrientTriangles
// runs.
void AddDisc(MeshData& m, float y, float radius, float ny, int segments) {
  const uint32_t centre = m.AddVertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    m.AddVertex({radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0},
                {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int s = 0; s < segments; ++s)
    m.AddTriangle(centre, centre + 1 + static_cast<uint32_t>(s),
                  centre + 2 + static_cast<uint32_t>(s));
}

// Rings of a half sphere of `radius` centred at height `cy`, from the pole down to the equator
// (top) or from the equator down to the pole (bottom).
void AppendHemisphere(std::vector<RingPoint>& out, float radius, float cy, bool top, int rings) {
  for (int i = 0; i <= rings; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rings);
    // The angle runs from 0 to a quarter turn for the top half and on to a half turn for the
    // bottom. At 0 the ring radius is 0 and the normal points straight up.
    const float phi = top ? t * kPi * 0.5f : kPi * 0.5f + t * kPi * 0.5f;  // from +y down
    const float nr = std::sin(phi), ny = std::cos(phi);
    out.push_back({radius * nr, cy + radius * ny, nr, ny});
  }
}
}  // namespace

uint32_t MeshData::AddVertex(Vec3 p, Vec3 n, Vec2 uv) {
  vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
  return static_cast<uint32_t>(VertexCount() - 1);
}

void MeshData::OrientTriangles() {
  auto at = [&](uint32_t i, int offset) {
    const float* v = vertices.data() + static_cast<size_t>(i) * kFloatsPerVertex + offset;
    return Vec3{v[0], v[1], v[2]};
  };
  // Only the sign of the dot product matters, so the normals are summed without scaling. Triangles
  // with no area, such as those at a sphere's poles, give 0 and stay as they are.
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    const Vec3 face = Vec3::Cross(at(b, 0) - at(a, 0), at(c, 0) - at(a, 0));
    const Vec3 normal = at(a, 3) + at(b, 3) + at(c, 3);
    if (Vec3::Dot(face, normal) < 0) std::swap(indices[t + 1], indices[t + 2]);
  }
}

MeshData MeshData::Primitive(MeshRef::Kind kind) {
  MeshData m;
  switch (kind) {
    // A model has no shape of its own here and gets the box.
    case MeshRef::Kind::Model:
    case MeshRef::Kind::Box:
      AddBox(m);
      break;
    case MeshRef::Kind::Sphere: {
      std::vector<RingPoint> p;
      AppendHemisphere(p, 0.5f, 0, true, 8);
      // That leaves 8 + 9 = 17 rings.
      p.pop_back();  // the equator ring is shared by both halves
      AppendHemisphere(p, 0.5f, 0, false, 8);
      AddLathe(m, p, 24);
      break;
    }
    case MeshRef::Kind::Capsule: {
      std::vector<RingPoint> p;
      // Both equator rings are kept, at heights 0.5 and -0.5; the quads between them form the
      // straight wall.
      AppendHemisphere(p, 0.5f, 0.5f, true, 6);
      AppendHemisphere(p, 0.5f, -0.5f, false, 6);
      AddLathe(m, p, 20);
      break;
    }
    case MeshRef::Kind::Cylinder:
      AddLathe(m, {{0.5f, 1, 1, 0}, {0.5f, -1, 1, 0}}, 24);
      AddDisc(m, 1, 0.5f, 1, 24);
      AddDisc(m, -1, 0.5f, -1, 24);
      break;
    case MeshRef::Kind::Plane: {
      const uint32_t a = m.AddVertex({-5, 0, -5}, {0, 1, 0}, {0, 0});
      m.AddVertex({5, 0, -5}, {0, 1, 0}, {1, 0});
      m.AddVertex({5, 0, 5}, {0, 1, 0}, {1, 1});
      m.AddVertex({-5, 0, 5}, {0, 1, 0}, {0, 1});
      m.AddTriangle(a, a + 1, a + 2);
      m.AddTriangle(a, a + 2, a + 3);
      break;
    }
    case MeshRef::Kind::Quad: {
      const uint32_t a = m.AddVertex({-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0});
      m.AddVertex({0.5f, -0.5f, 0}, {0, 0, -1}, {1, 0});
      m.AddVertex({0.5f, 0.5f, 0}, {0, 0, -1}, {1, 1});
      m.AddVertex({-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1});
      // The quad's first triangle gives (1, 0, 0) × (1, 1, 0) = (0, 0, 1), against its -z normals,
      // so OrientTriangles swaps the last two corners.
      m.AddTriangle(a, a + 1, a + 2);
      m.AddTriangle(a, a + 2, a + 3);
      break;
    }
  }
  return m;
}

}  // namespace cp
