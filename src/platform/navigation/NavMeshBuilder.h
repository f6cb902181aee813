#pragma once
// Builds a navigation mesh (Recast, one tile) from triangles of the scene's static geometry, and
// turns collider shapes into such triangles.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/ColliderShape.h"

class dtNavMesh;

namespace cp {

/// Agent size and cell size the mesh is built for (metres, degrees).
struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2;
  float maxClimb = 0.4f;
  float maxSlope = 45;
  float cellSize = 0;  // 0: half the agent radius
};

/// Triangles in world space, wound so that (v1 - v0) x (v2 - v0) points out of the solid.
struct NavMeshGeometry {
  std::vector<float> verts;  // x, y, z per vertex
  std::vector<int> tris;     // three vertex indices per triangle
  /// Adds the surface of `shape` placed at `position` with `rotation`.
  void AddShape(const ColliderShape& shape, Vec3 position, Quat rotation);
  bool Empty() const { return tris.empty(); }
};

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

/// Detour's serialised data of a one-tile mesh, as dtCreateNavMeshData makes it.
using NavMeshData = std::vector<unsigned char>;

class NavMeshBuilder {
 public:
  /// Builds the mesh; null with `error` set when nothing is walkable or Recast fails.
  static NavMeshPtr Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                          std::string& error);
  /// Builds the mesh's tile data; false with `error` set when nothing is walkable or Recast fails.
  static bool BuildData(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                        NavMeshData& data, std::string& error);
  /// A mesh made of tile data from BuildData (copied); null with `error` set when Detour refuses
  /// it.
  static NavMeshPtr FromData(const NavMeshData& data, std::string& error);
};

}  // namespace cp
