// Baked navigation meshes kept by key, in memory and in files, with real Recast and Detour.
#include "platform/navigation/NavMeshCache.h"

#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/core/GameObject.h"
#include "platform/navigation/NavigationWorld.h"
#include "support/PhysicsFixture.h"
#include "support/TempDir.h"

namespace cp::test {
namespace {

namespace fs = std::filesystem;

// Follows a baked mesh through the cache: geometry and settings give a key, a bake is stored under
// it, and a later lookup gets the same bytes back from memory or from a file. The tests change one
// input, one byte or one header count at a time and expect another key, a refused file or a
// refused tile. The last fixture drives the same cache from a running scene, where switching a
// collider changes which bake is wanted. Memory and folder are set through static calls, so both
// fixtures reset them around each test.
ColliderShape Box(Vec3 size) {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.halfExtents = size * 0.5f;
  return s;
}

// A 20 x 20 floor with a 4 x 2 x 4 block on it.
NavMeshGeometry FloorAndBlock() {
  NavMeshGeometry g;
  // The floor is 1 thick and centred at -0.5, so its top is at y = 0, where the block, 2 high and
  // centred at 1, stands on it.
  g.AddShape(Box({20, 1, 20}), {0, -0.5f, 0}, Quat{});
  g.AddShape(Box({4, 2, 4}), {0, 1, 0}, Quat{});
  return g;
}

NavMeshData Bake(const NavMeshGeometry& g, const NavMeshBuildSettings& s = {}) {
  NavMeshData data;
  std::string error;
  // Not fatal, since a gtest ASSERT needs a function that returns void; after a failed bake the
  // caller still gets data back, with the builder's error in the test log.
  EXPECT_TRUE(NavMeshBuilder::BuildData(g, s, data, error)) << error;
  return data;
}

std::vector<char> ReadAll(const fs::path& file) {
  // A file that cannot be opened reads as an empty vector.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& file, const std::vector<char>& bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // next lookup sees the whole file.
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

// Every test starts with nothing in memory and no folder, and leaves it so.
class NavMeshCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NavMeshCache::ClearMemory();
    NavMeshCache::SetDirectory({});
  }
  void TearDown() override { SetUp(); }
};

TEST_F(NavMeshCacheTest, AnyChangeToTheTrianglesOrTheAgentGivesAnotherKey) {
  const NavMeshGeometry base = FloorAndBlock();
  const NavMeshBuildSettings settings;
  const std::uint64_t key = NavMeshCache::Key(base, settings);
  // The geometry is built anew here, so the key has to come from the contents and not from the
  // identity of the objects.
  EXPECT_EQ(NavMeshCache::Key(FloorAndBlock(), NavMeshBuildSettings{}), key) << "not repeatable";
  const struct {
    const char* change;
    std::function<void(NavMeshGeometry&, NavMeshBuildSettings&)> apply;
  } rows[] = {
      {"a vertex moved by a millimetre", [](auto& g, auto&) { g.verts[4] += 0.001f; }},
      {"the last triangle gone", [](auto& g, auto&) { g.tris.resize(g.tris.size() - 3); }},
      {"two triangle corners swapped", [](auto& g, auto&) { std::swap(g.tris[1], g.tris[2]); }},
      {"another collider added",
       [](auto& g, auto&) {
         g.AddShape(Box({1, 1, 1}), {5, 0.5f, 5}, Quat{});
       }},
      {"a wider agent", [](auto&, auto& s) { s.agentRadius = 0.6f; }},
      {"a taller agent", [](auto&, auto& s) { s.agentHeight = 2.5f; }},
      {"a higher climb", [](auto&, auto& s) { s.maxClimb = 0.5f; }},
      {"a steeper slope", [](auto&, auto& s) { s.maxSlope = 50; }},
      {"finer cells", [](auto&, auto& s) { s.cellSize = 0.1f; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.change);
    // Fresh inputs for each row, so that a difference in the key comes from that row's change
    // alone.
    NavMeshGeometry g = FloorAndBlock();
    NavMeshBuildSettings s;
    row.apply(g, s);
    EXPECT_NE(NavMeshCache::Key(g, s), key);
  }
}

TEST_F(NavMeshCacheTest, ABakeKeptInAFolderIsLoadedByteForByteAfterMemoryIsCleared) {
  TempDir dir;
  // The test does not make this subfolder itself; the cache has to create it for the file check
  // below to pass.
  NavMeshCache::SetDirectory(dir.Path() / "navmesh");
  const NavMeshGeometry g = FloorAndBlock();
  const std::uint64_t key = NavMeshCache::Key(g, {});
  EXPECT_EQ(NavMeshCache::Find(key, g), nullptr) << "nothing baked yet";
  const NavMeshData baked = Bake(g);
  // Stores a copy, which leaves baked untouched for the comparison with what comes back.
  NavMeshCache::Store(key, g, std::make_shared<NavMeshData>(baked));
  ASSERT_TRUE(fs::exists(NavMeshCache::FileFor(key)));

  // While the bake is in memory, Find could answer from there and the file would go untested.
  NavMeshCache::ClearMemory();
  const std::shared_ptr<const NavMeshData> loaded = NavMeshCache::Find(key, g);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(*loaded, baked);
  std::string error;
  NavMeshPtr mesh = NavMeshBuilder::FromData(*loaded, error);
  ASSERT_NE(mesh, nullptr) << error;
  // Bound as const because Detour's non-const getTile is private, and overload resolution would
  // choose it on a non-const mesh.
  const dtNavMesh& m = *mesh;
  ASSERT_NE(m.getTile(0)->header, nullptr);
  EXPECT_GT(m.getTile(0)->header->polyCount, 0);
  // Other triangles under the same key (a hash collision) do not take this bake.
  NavMeshGeometry other = g;
  other.AddShape(Box({1, 1, 1}), {5, 0.5f, 5}, Quat{});
  // Cleared again so that the file, which holds the first geometry's bake under this key, is what
  // gets compared with the other triangles.
  NavMeshCache::ClearMemory();
  EXPECT_EQ(NavMeshCache::Find(key, other), nullptr);
}

TEST_F(NavMeshCacheTest, ADamagedFileIsIgnoredSoTheMeshIsBakedAgain) {
  TempDir dir;
  NavMeshCache::SetDirectory(dir.Path());
  const NavMeshGeometry g = FloorAndBlock();
  const std::uint64_t key = NavMeshCache::Key(g, {});
  NavMeshCache::Store(key, g, std::make_shared<NavMeshData>(Bake(g)));
  const fs::path file = NavMeshCache::FileFor(key);
  const std::vector<char> good = ReadAll(file);
  constexpr size_t kHead = 48;  // magic, key, two byte counts, size and hash of the tile
  // Keeps the damage below in range: byte kHead + 100 must lie inside the tile, and cutting off 7
  // bytes must leave the head whole.
  ASSERT_GT(good.size(), kHead + 200);
  const struct {
    const char* damage;
    std::function<void(std::vector<char>&)> apply;
  } rows[] = {
      {"one byte of the tile flipped", [](auto& b) { b[kHead + 100] ^= 0x40; }},
      {"cut short", [](auto& b) { b.resize(b.size() - 7); }},
      {"cut inside the head", [](auto& b) { b.resize(20); }},
      {"bytes after the tile",
       [](auto& b) {
         b.insert(b.end(), {1, 2, 3, 4});
       }},
      {"another file's magic", [](auto& b) { b[0] = 'X'; }},
      {"the key of another bake", [](auto& b) { b[8] ^= 1; }},
      {"empty", [](auto& b) { b.clear(); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.damage);
    std::vector<char> bytes = good;
    row.apply(bytes);
    WriteAll(file, bytes);
    // Store left the undamaged bake in memory; without this every row would find that one and the
    // damaged file would not be read.
    NavMeshCache::ClearMemory();
    EXPECT_EQ(NavMeshCache::Find(key, g), nullptr);
  }
  // Shows that the damage caused the refusals, and that a refused file does not block its key for
  // good.
  WriteAll(file, good);
  NavMeshCache::ClearMemory();
  EXPECT_NE(NavMeshCache::Find(key, g), nullptr) << "the undamaged file is taken again";
}

TEST_F(NavMeshCacheTest, TileDataWhoseCountsDoNotMatchItsSizeIsNotWellFormed) {
  const NavMeshData good = Bake(FloorAndBlock());
  ASSERT_TRUE(NavMeshCache::WellFormed(good));
  // Returns a changed copy of the good tile. The header is copied out and back with memcpy, as the
  // tile is a plain byte buffer; its length stays the same, so a raised count no longer fits it.
  auto withHeader = [&](const std::function<void(dtMeshHeader&)>& change) {
    NavMeshData data = good;
    dtMeshHeader h;
    std::memcpy(&h, data.data(), sizeof h);
    change(h);
    std::memcpy(data.data(), &h, sizeof h);
    return data;
  };
  // The huge vertex count is a case for wide arithmetic: 2^30 vertices of 12 bytes are 3 × 2^32
  // bytes, which wraps to exactly 0 in 32 bits. The 16-byte row must be refused before a header is
  // read from it.
  const struct {
    const char* change;
    NavMeshData data;
  } rows[] = {
      {"one polygon more", withHeader([](auto& h) { ++h.polyCount; })},
      {"a vertex count far too big", withHeader([](auto& h) { h.vertCount = 1 << 30; })},
      {"a negative triangle count", withHeader([](auto& h) { h.detailTriCount = -4; })},
      {"more bounding-volume nodes", withHeader([](auto& h) { h.bvNodeCount += 3; })},
      {"another format version", withHeader([](auto& h) { ++h.version; })},
      {"shorter than a header", NavMeshData(good.begin(), good.begin() + 16)},
      {"nothing", NavMeshData()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.change);
    EXPECT_FALSE(NavMeshCache::WellFormed(row.data));
  }
}

// The navigation world bakes through the cache: one file per set of colliders, and the same set
// seen again is loaded instead of baked.
class NavigationBakeTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    // Has to come before a test calls Start, since starting a scene with an agent already bakes
    // its mesh.
    NavMeshCache::ClearMemory();
    NavMeshCache::SetDirectory(dir_.Path());
  }
  void TearDown() override {
    NavMeshCache::ClearMemory();
    // The directory setting outlives the fixture, while dir_ goes away with it; left set, it would
    // point later tests at this test's folder.
    NavMeshCache::SetDirectory({});
    PhysicsFixture::TearDown();
  }
  int Files() const {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir_.Path()))
      n += entry.path().extension() == ".bin" ? 1 : 0;
    return n;
  }
  TempDir dir_;
};

TEST_F(NavigationBakeTest, EachSetOfStaticCollidersIsBakedOnceAndLoadedWhenSeenAgain) {
  Start(R"({"objects": [
      {"name": "Floor", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Block", "position": [0, 1, 0],
       "components": [{"type": "BoxCollider", "size": [4, 2, 4]}]},
      {"name": "Walker", "position": [-8, 0, 0.1],
       "components": [{"type": "NavMeshAgent", "radius": 0.4, "speed": 3}]}]})");
  ASSERT_TRUE(Navigation().HasMesh());
  EXPECT_EQ(Files(), 1);
  Find("Block").SetActive(false);
  Run(0.1);  // the mesh is rebuilt before the next fixed step
  EXPECT_EQ(Files(), 2) << "the floor alone is another bake";
  // A folder's time moves when an entry is added, removed or renamed, so a file replaced through a
  // rename would show here even though the count stays at 2.
  const auto written = fs::last_write_time(dir_.Path());
  Find("Block").SetActive(true);
  Run(0.1);
  EXPECT_EQ(Files(), 2) << "the block back on is the first bake again";
  EXPECT_EQ(fs::last_write_time(dir_.Path()), written);
  // Loaded from its file, the mesh still keeps the walker off the block.
  NavMeshCache::ClearMemory();
  // With memory empty and the colliders unchanged, this build has the first bake's file to load
  // from.
  Navigation().Build();
  ASSERT_TRUE(Navigation().HasMesh());
  Vec3 nearest;
  // The block covers -2 to 2 in x and z and its top is at y = 2, so a reach of 0.5 from its centre
  // meets no walkable ground.
  EXPECT_FALSE(Navigation().SamplePosition({0, 0, 0}, 0.5f, nearest)) << "the block's foot";
  EXPECT_TRUE(Navigation().SamplePosition({-8, 0, 0}, 0.5f, nearest));
}

}  // namespace
}  // namespace cp::test
