/*
 * Keeps baked tile data in memory and on disk under a hash of the geometry and settings. A caller
 * makes a key with Key, asks Find, and on null bakes the mesh and calls Store. Find tries the
 * in-process list first, then the file, and a file that passes its checks joins the list. The list
 * and the folder live in one static State shared by all calls. Disk errors are not reported: a
 * failed read is a miss, and a failed write leaves the entry in memory only.
 */
#include "platform/navigation/NavMeshCache.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <utility>

namespace cp {
namespace {

namespace fs = std::filesystem;

// Bumped whenever the bake itself changes (Recast settings in NavMeshBuilder, the file layout),
// so that files baked by an older build are never taken for current ones.
constexpr std::uint64_t kBakeVersion = 1;
constexpr char kMagic[8] = {'C', 'P', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr size_t kMemoryEntries = 32;

struct Hash {
  std::uint64_t value = 14695981039346656037ull;
  void Bytes(const void* data, size_t size) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    Bytes(&v, sizeof v);
  }
};

std::uint64_t DataHash(const NavMeshData& data) {
  Hash h;
  h.Bytes(data.data(), data.size());
  return h.value;
}

// The file's fixed head, before the tile data.
struct FileHead {
  // Every field fills 8 bytes, so the head is 48 bytes without padding; it is written and read as
  // raw memory in the machine's own byte order.
  char magic[8];
  std::uint64_t key;
  std::uint64_t vertBytes;
  std::uint64_t triBytes;
  std::uint64_t dataSize;
  std::uint64_t dataHash;
};

// Sharing the data lets a caller go on using it after the entry has been pushed out of the list.
struct Entry {
  std::uint64_t key;
  std::uint64_t vertBytes;
  std::uint64_t triBytes;
  std::shared_ptr<const NavMeshData> data;
};

struct State {
  std::deque<Entry> memory;  // newest last
  fs::path directory;
};

State& Cache() {
  static State state;
  return state;
}

std::uint64_t VertBytes(const NavMeshGeometry& g) { return g.verts.size() * sizeof(float); }
std::uint64_t TriBytes(const NavMeshGeometry& g) { return g.tris.size() * sizeof(int); }

// Puts the entry at the newest end, replacing one with the same key; a 33rd key pushes out the
// oldest. A hit in Find does not move an entry, so age counts from insertion, not from last use.
void Remember(Entry entry) {
  auto& memory = Cache().memory;
  for (auto it = memory.begin(); it != memory.end(); ++it)
    if (it->key == entry.key) {
      memory.erase(it);
      break;
    }
  memory.push_back(std::move(entry));
  while (memory.size() > kMemoryEntries) memory.pop_front();
}

std::shared_ptr<const NavMeshData> ReadFile(std::uint64_t key, const NavMeshGeometry& geometry) {
  const fs::path file = NavMeshCache::FileFor(key);
  if (file.empty()) return nullptr;
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  FileHead head{};
  if (!in.read(reinterpret_cast<char*>(&head), sizeof head)) return nullptr;
  if (std::memcmp(head.magic, kMagic, sizeof kMagic) != 0 || head.key != key ||
      head.vertBytes != VertBytes(geometry) || head.triBytes != TriBytes(geometry))
    return nullptr;
  // The tile data is the rest of the file, exactly.
  std::error_code ec;
  // Comparing sizes before allocating keeps a damaged dataSize from asking for a huge buffer: a
  // 20048-byte file must state 20000. The head was read in full by now, so the file holds at least
  // the bytes subtracted.
  const std::uintmax_t fileSize = fs::file_size(file, ec);
  if (ec || head.dataSize != fileSize - sizeof head) return nullptr;
  auto data = std::make_shared<NavMeshData>(static_cast<size_t>(head.dataSize));
  if (!in.read(reinterpret_cast<char*>(data->data()), static_cast<std::streamsize>(data->size())))
    return nullptr;
  if (DataHash(*data) != head.dataHash || !NavMeshCache::WellFormed(*data)) return nullptr;
  return data;
}

void WriteFile(std::uint64_t key, const NavMeshGeometry& geometry, const NavMeshData& data) {
  const fs::path file = NavMeshCache::FileFor(key);
  if (file.empty()) return;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return;
  FileHead head{};
  std::memcpy(head.magic, kMagic, sizeof kMagic);
  head.key = key;
  head.vertBytes = VertBytes(geometry);
  head.triBytes = TriBytes(geometry);
  head.dataSize = data.size();
  head.dataHash = DataHash(data);
  // In the same folder as the target, so the rename does not cross file systems.
  const fs::path temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&head), sizeof head);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    // A stream that failed to open or write stays failed, so this one test covers the steps above.
    // The block ends before the rename so that the file is closed by then.
    if (!out.flush()) {
      out.close();
      fs::remove(temp, ec);
      return;
    }
  }
  fs::rename(temp, file, ec);
  if (ec) fs::remove(temp, ec);
}

}  // namespace

std::uint64_t NavMeshCache::Key(const NavMeshGeometry& geometry,
                                const NavMeshBuildSettings& settings) {
  // The order of these calls is part of the key: changing it orphans files already written. Each
  // array is preceded by its length, which marks where it ends.
  Hash h;
  h.Add(kBakeVersion);
  h.Add(settings.agentRadius);
  h.Add(settings.agentHeight);
  h.Add(settings.maxClimb);
  h.Add(settings.maxSlope);
  h.Add(settings.cellSize);
  // Sizes as 64-bit numbers, so that a key is the same on 32-bit and 64-bit builds.
  h.Add(static_cast<std::uint64_t>(geometry.verts.size()));
  h.Bytes(geometry.verts.data(), geometry.verts.size() * sizeof(float));
  h.Add(static_cast<std::uint64_t>(geometry.tris.size()));
  h.Bytes(geometry.tris.data(), geometry.tris.size() * sizeof(int));
  return h.value;
}

std::shared_ptr<const NavMeshData> NavMeshCache::Find(std::uint64_t key,
                                                      const NavMeshGeometry& geometry) {
  for (const Entry& e : Cache().memory)
    if (e.key == key && e.vertBytes == VertBytes(geometry) && e.triBytes == TriBytes(geometry))
      return e.data;
  std::shared_ptr<const NavMeshData> data = ReadFile(key, geometry);
  if (data) Remember({key, VertBytes(geometry), TriBytes(geometry), data});
  return data;
}

void NavMeshCache::Store(std::uint64_t key, const NavMeshGeometry& geometry,
                         std::shared_ptr<const NavMeshData> data) {
  if (!data) return;
  WriteFile(key, geometry, *data);
  Remember({key, VertBytes(geometry), TriBytes(geometry), std::move(data)});
}

void NavMeshCache::SetDirectory(const fs::path& directory) { Cache().directory = directory; }

void NavMeshCache::ClearMemory() { Cache().memory.clear(); }

fs::path NavMeshCache::FileFor(std::uint64_t key) {
  const fs::path& dir = Cache().directory;
  if (dir.empty()) return {};
  char name[40];
  // Sixteen hex digits: key 255 becomes navmesh-00000000000000ff.bin, 28 characters, which fits
  // the buffer.
  std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
  return dir / name;
}

bool NavMeshCache::WellFormed(const NavMeshData& data) {
  // The layout Detour reads a tile with: its header, then each array, every part 4-aligned.
  const int headerSize = dtAlign4(static_cast<int>(sizeof(dtMeshHeader)));
  if (data.size() < static_cast<size_t>(headerSize)) return false;
  dtMeshHeader h;
  std::memcpy(&h, data.data(), sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
  // Widened to 64 bits and capped at 2^24, so that the products below cannot overflow however
  // damaged the header is.
  const long long counts[] = {h.vertCount,       h.polyCount,       h.maxLinkCount,
                              h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                              h.bvNodeCount,     h.offMeshConCount};
  for (long long c : counts)
    if (c < 0 || c > (1 << 24)) return false;
  auto part = [](long long bytes) { return (bytes + 3) & ~3LL; };
  // A vertex takes 12 bytes (three floats) and a detail triangle 4: 5 vertices make 60 bytes. The
  // sum must equal the data's size exactly, so neither missing nor trailing bytes pass.
  const long long total =
      headerSize + part(12LL * h.vertCount) +
      part(static_cast<long long>(sizeof(dtPoly)) * h.polyCount) +
      part(static_cast<long long>(sizeof(dtLink)) * h.maxLinkCount) +
      part(static_cast<long long>(sizeof(dtPolyDetail)) * h.detailMeshCount) +
      part(12LL * h.detailVertCount) + part(4LL * h.detailTriCount) +
      part(static_cast<long long>(sizeof(dtBVNode)) * h.bvNodeCount) +
      part(static_cast<long long>(sizeof(dtOffMeshConnection)) * h.offMeshConCount);
  return total == static_cast<long long>(data.size()) && h.detailMeshCount <= h.polyCount &&
         h.offMeshBase <= h.polyCount;
}

}  // namespace cp
