#pragma once
// Navigation meshes baked once: Detour's tile data kept under a key made from everything the bake
// reads (the static colliders' triangles and the agent settings), in memory for the whole process
// and, when a folder is given (the game's data directory), in one file per key, so that a level
// entered again, in this run or a later one, loads its mesh instead of baking it. A collider
// switched on or off, moved or resized gives other triangles and so another key: the mesh is
// baked afresh for it and the old entry is simply not asked for.
//
// Design notes
// - The key is a 64-bit FNV-1a hash. A file also holds the byte counts of the triangles it was
//   baked from and a hash of its tile data: a file whose counts, hash or tile sizes do not match
//   (a collision, a torn write, a damaged disk) is ignored and the mesh is baked again.
// - Files are written to a temporary name and renamed, so a killed process leaves no half file
//   under a real name. Nothing is fsynced: a lost file is only baked again.
// - Memory keeps the most recent entries only; each is the size of the tile (tens of kilobytes).
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/navigation/NavMeshBuilder.h"

namespace cp {

class NavMeshCache {
 public:
  /// The key of a bake of `geometry` with `settings`.
  static std::uint64_t Key(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
  /// The tile data baked for `key` (from memory, else from the folder), or null.
  static std::shared_ptr<const NavMeshData> Find(std::uint64_t key,
                                                 const NavMeshGeometry& geometry);
  /// Keeps `data` for `key` in memory and, when there is a folder, in its file.
  static void Store(std::uint64_t key, const NavMeshGeometry& geometry,
                    std::shared_ptr<const NavMeshData> data);
  /// The folder for the files (created when the first one is written); empty: memory only.
  static void SetDirectory(const std::filesystem::path& directory);
  /// Forgets what memory holds (the files stay).
  static void ClearMemory();
  /// The file that holds `key` under the current folder (empty path without one).
  static std::filesystem::path FileFor(std::uint64_t key);
  /// True when `data` is laid out as one Detour tile of exactly its size.
  static bool WellFormed(const NavMeshData& data);
};

}  // namespace cp
