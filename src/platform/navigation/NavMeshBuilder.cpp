/*
 * Turns collider shapes into outward-wound world-space triangles and bakes them into a one-tile
 * Detour mesh. AddShape fills a NavMeshGeometry; BuildData runs it through Recast (heightfield,
 * compact field, regions, contours, polygons, detail) and serialises the result; FromData makes a
 * live dtNavMesh from a copy of those bytes; Build chains the two. The bytes in between can be
 * kept and reused, and no state outlives a call. Failures come back as null or false with `error`
 * filled.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace cp {
namespace {

constexpr unsigned short kWalkableFlag = 1;

// Adds triangle (a, b, c) of a convex solid whose inside contains `inside`, outward wound.
void AddTriangle(NavMeshGeometry& g, int a, int b, int c, Vec3 inside) {
  auto at = [&](int i) { return Vec3{g.verts[3 * i], g.verts[3 * i + 1], g.verts[3 * i + 2]}; };
  const Vec3 pa = at(a), pb = at(b), pc = at(c);
  const Vec3 normal = Vec3::Cross(pb - pa, pc - pa);
  const Vec3 centroid = (pa + pb + pc) / 3.0f;
  // A normal pointing back towards `inside` means the triangle is wound inward; swapping two
  // corners turns it over. Recast takes a face as ground only when its normal points up far
  // enough, so a floor wound the wrong way would not be walkable.
  if (Vec3::Dot(normal, centroid - inside) < 0) std::swap(b, c);
  g.tris.insert(g.tris.end(), {a, b, c});
}

template <class F>
void Free(F* p, void (*free)(F*)) {
  if (p) free(p);
}

}  // namespace

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

void NavMeshGeometry::AddShape(const ColliderShape& shape, Vec3 position, Quat rotation) {
  const int base = static_cast<int>(verts.size() / 3);
  std::vector<Vec3> local;
  std::vector<int> faces;  // triangles, indices into `local`
  if (shape.kind == ColliderShape::Kind::Box) {
    const Vec3 h = shape.halfExtents;
    // Bits 0, 1 and 2 of i pick the sign of x, y and z: corner 5 (binary 101) is (+x, -y, +z).
    // Each quad below lists the four corners that agree in one bit, in order round the face; its
    // winding does not matter, as AddTriangle corrects it.
    for (int i = 0; i < 8; ++i)
      local.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    const int quads[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& q : quads) faces.insert(faces.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
  } else {
    // A sphere, or a capsule: a sphere whose halves are pulled apart along the axis.
    constexpr int kRings = 6, kSegments = 8;
    const float r = shape.radius;
    // Distance from the centre to each half's equator: height 2 and radius 0.5 give 0.5, so the
    // poles lie at +1 and -1. A capsule no taller than its diameter gives 0 and becomes a sphere.
    const float half =
        shape.kind == ColliderShape::Kind::Capsule ? std::max(shape.height * 0.5f - r, 0.0f) : 0;
    // Rings from top to bottom as (height, radius); a capsule repeats the equator on each half.
    std::vector<std::pair<float, float>> rings;
    // k = 0 and k = 6 would be the poles, which are added as single vertices instead. A sphere
    // gets 5 rings; a capsule with half > 0 gets 6, its two equators bounding the straight side.
    for (int k = 1; k < kRings; ++k) {
      const float theta = 3.14159265f * static_cast<float>(k) / kRings;
      const float y = r * std::cos(theta), rr = r * std::sin(theta);
      if (k < kRings / 2) rings.emplace_back(y + half, rr);
      if (k == kRings / 2) {
        rings.emplace_back(y + half, rr);
        if (half > 0) rings.emplace_back(y - half, rr);
      }
      if (k > kRings / 2) rings.emplace_back(y - half, rr);
    }
    local.push_back({0, r + half, 0});
    for (const auto& [y, rr] : rings)
      for (int s = 0; s < kSegments; ++s) {
        const float phi = 2 * 3.14159265f * static_cast<float>(s) / kSegments;
        local.push_back({rr * std::cos(phi), y, rr * std::sin(phi)});
      }
    local.push_back({0, -r - half, 0});
    // Vertex 0 is the top pole and the last vertex the bottom one: a sphere has 1 + 5 * 8 + 1 = 42
    // vertices, so rows is 5 and bottom is 41.
    const int rows = static_cast<int>((local.size() - 2) / kSegments);
    const int bottom = static_cast<int>(local.size()) - 1;
    auto v = [&](int row, int s) { return 1 + row * kSegments + (s % kSegments); };
    for (int s = 0; s < kSegments; ++s) {
      faces.insert(faces.end(), {0, v(0, s), v(0, s + 1)});
      for (int row = 0; row + 1 < rows; ++row)
        faces.insert(faces.end(), {v(row, s), v(row + 1, s), v(row + 1, s + 1), v(row, s),
                                   v(row + 1, s + 1), v(row, s + 1)});
      faces.insert(faces.end(), {bottom, v(rows - 1, s + 1), v(rows - 1, s)});
    }
    // The solid was built along y; swapping two coordinates lays it along x or z. The swap mirrors
    // it and flips its winding, which AddTriangle puts right afterwards.
    if (shape.kind == ColliderShape::Kind::Capsule && shape.axis != 1)
      for (Vec3& p : local) p = shape.axis == 0 ? Vec3{p.y, p.x, p.z} : Vec3{p.x, p.z, p.y};
  }
  const Vec3 centre = position + rotation.Rotate(shape.center);
  for (const Vec3& p : local) {
    const Vec3 w = centre + rotation.Rotate(p);
    verts.insert(verts.end(), {w.x, w.y, w.z});
  }
  for (size_t i = 0; i + 2 < faces.size(); i += 3)
    AddTriangle(*this, base + faces[i], base + faces[i + 1], base + faces[i + 2], centre);
}

NavMeshPtr NavMeshBuilder::Build(const NavMeshGeometry& geometry,
                                 const NavMeshBuildSettings& settings, std::string& error) {
  NavMeshData data;
  if (!BuildData(geometry, settings, data, error)) return nullptr;
  return FromData(data, error);
}

NavMeshPtr NavMeshBuilder::FromData(const NavMeshData& data, std::string& error) {
  // Detour keeps the tile's bytes and frees them with the mesh.
  const int size = static_cast<int>(data.size());
  // Allocated with dtAlloc because DT_TILE_FREE_DATA makes the mesh release the block with dtFree.
  auto* copy = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
  if (!copy) {
    error = "the navigation mesh could not be initialised";
    return nullptr;
  }
  std::copy(data.begin(), data.end(), copy);
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(copy, size, DT_TILE_FREE_DATA))) {
    // Detour takes the tile only when adding it succeeds.
    dtFree(copy);
    error = "the navigation mesh could not be initialised";
    return nullptr;
  }
  return mesh;
}

bool NavMeshBuilder::BuildData(const NavMeshGeometry& geometry,
                               const NavMeshBuildSettings& settings, NavMeshData& out,
                               std::string& error) {
  if (geometry.Empty()) {
    error = "there is no static geometry";
    return false;
  }
  const int nverts = static_cast<int>(geometry.verts.size() / 3);
  const int ntris = static_cast<int>(geometry.tris.size() / 3);
  const float radius = std::max(settings.agentRadius, 0.05f);
  const float height = std::max(settings.agentHeight, 0.1f);

  rcConfig cfg{};
  rcCalcBounds(geometry.verts.data(), nverts, cfg.bmin, cfg.bmax);
  cfg.bmax[1] += height;
  cfg.cs = settings.cellSize > 0 ? settings.cellSize : radius * 0.5f;
  // Keep the grid within 2048 cells a side: a huge ground plane gets coarser cells.
  const float extent = std::max(cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2]);
  cfg.cs = std::max({cfg.cs, extent / 2048.0f, 0.02f});
  cfg.ch = std::max(cfg.cs * 0.5f, 0.01f);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  cfg.walkableSlopeAngle = std::clamp(settings.maxSlope, 0.0f, 89.0f);
  // Headroom and radius round up and the step rounds down, so whole cells do not allow more than
  // the metres asked for. With radius 0.5, height 2, climb 0.4 and the default cell size, cs is
  // 0.25 and ch 0.125: 16 cells of height, 3 of climb (0.375 m) and 2 of radius.
  cfg.walkableHeight = static_cast<int>(std::ceil(height / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(std::max(settings.maxClimb, 0.0f) / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(radius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Counted in cells: at 0.25 m a side, 64 cells are 4 m² and 400 are 25 m². Isolated regions
  // smaller than the first are dropped, and those under the second are merged into neighbours
  // where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = 6 * cfg.cs;
  cfg.detailSampleMaxError = cfg.ch;

  rcContext ctx(false);
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* chf = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* pmesh = rcAllocPolyMesh();
  rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
  // Run on every way out from here, since Recast's objects are held by raw pointers; Free skips
  // those whose allocation failed.
  auto cleanup = [&] {
    Free(solid, rcFreeHeightField);
    Free(chf, rcFreeCompactHeightfield);
    Free(contours, rcFreeContourSet);
    Free(pmesh, rcFreePolyMesh);
    Free(dmesh, rcFreePolyMeshDetail);
  };
  // Starts at 0, Recast's unwalkable area. Triangles that are too steep keep it but are still
  // rasterised, so they act as obstacles.
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
  bool ok =
      solid && chf && contours && pmesh && dmesh &&
      rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
  if (ok) {
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.verts.data(), nverts,
                            geometry.tris.data(), ntris, areas.data());
    ok = rcRasterizeTriangles(&ctx, geometry.verts.data(), nverts, geometry.tris.data(),
                              areas.data(), ntris, *solid, cfg.walkableClimb);
  }
  if (ok) {
    // This filter has to run before the other two: it makes low steps walkable again and would
    // otherwise undo what they rejected.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) &&
         rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) &&
         rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
         rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) &&
         rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh) &&
         rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *dmesh);
  }
  if (!ok) {
    cleanup();
    error = "the navigation mesh could not be built";
    return false;
  }
  if (pmesh->npolys == 0) {
    cleanup();
    error = "no surface is walkable for an agent of radius " + std::to_string(radius) +
            " and height " + std::to_string(height);
    return false;
  }
  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  dtNavMeshCreateParams params{};
  // Vertices stay in cell units, and bmin, cs and ch let Detour turn them into metres, whereas
  // walkableHeight, walkableRadius and walkableClimb are given in metres.
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = height;
  params.walkableRadius = radius;
  params.walkableClimb = settings.maxClimb;
  std::copy(pmesh->bmin, pmesh->bmin + 3, params.bmin);
  std::copy(pmesh->bmax, pmesh->bmax + 3, params.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  const bool created = dtCreateNavMeshData(&params, &data, &size);
  cleanup();
  if (!created) {
    error = "the navigation mesh data could not be created (too many polygons?)";
    return false;
  }
  out.assign(data, data + size);
  dtFree(data);
  return true;
}

}  // namespace cp
