// Reading glTF 2.0 models: the game's own airliner, and damaged files that must fail cleanly.
#include "platform/present/GltfModel.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"

namespace cp {
namespace {

namespace fs = std::filesystem;

// Runs GltfModel::Load on real and broken documents, checking the mesh parts it fills in or the
// reason it gives. The airliner test walks each part's indices and vertices to prove that they fit
// together and that the model has the expected size and direction. The damage test writes one bad
// document after another to a temporary folder and expects a false result with a non-empty error
// each time.
TEST(GltfModelTest, TheAirlinerComesInColouredPartsWithTheNoseAlongZ) {
  const fs::path root = CHECKPOINT_SOURCE_ASSETS;
  std::vector<MeshData> parts;
  std::string error;
  ASSERT_TRUE(GltfModel::Load(root / "models/airliner.gltf", root, parts, error)) << error;
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_GT(parts[1].baseColor.r, 0.8f) << "the red fin and stripe";
  EXPECT_LT(parts[1].baseColor.g, 0.4f);
  float minX = 1e9f, maxX = -1e9f, maxZ = -1e9f;
  for (const MeshData& part : parts) {
    ASSERT_EQ(part.indices.size() % 3, 0u);
    // Indices count from the start of their own part, so each is compared with that part's vertex
    // count and not with a total over the model.
    for (uint32_t i : part.indices) ASSERT_LT(i, static_cast<uint32_t>(part.VertexCount()));
    for (int v = 0; v < part.VertexCount(); ++v) {
      // Vertices lie in one flat float array, kFloatsPerVertex apart, with the position first:
      // p[0] is x and p[2] is z.
      const float* p = part.vertices.data() + v * MeshData::kFloatsPerVertex;
      minX = std::min(minX, p[0]);
      maxX = std::max(maxX, p[0]);
      maxZ = std::max(maxZ, p[2]);
    }
  }
  EXPECT_NEAR(minX, -maxX, 1e-4f) << "wings of equal span";
  EXPECT_NEAR(maxX, 3.5f, 1e-3f);
  EXPECT_NEAR(maxZ, 3.6f, 1e-3f) << "the nose";
}

TEST(GltfModelTest, DamagedFilesFailWithAReasonInsteadOfCrashing) {
  test::TempDir dir;
  // These fragments carry no outer braces, so each case adds its own and breaks one thing. With
  // "mesh out of range", for example, node 0 still asks for mesh 0 while the meshes array is
  // empty.
  const std::string header =
      R"("asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}])";
  const std::string buffer =
      R"("buffers": [{"byteLength": 12, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAA"}],
    "bufferViews": [{"buffer": 0, "byteLength": 12}])";
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"not JSON", "{nope"},
      {"another version", R"({"asset": {"version": "1.0"}})"},
      {"no triangles", "{" + header + R"(, "meshes": [{"primitives": []}]})"},
      {"mesh out of range", "{" + header + R"(, "meshes": []})"},
      {"accessor out of range",
       "{" + header + R"(, "meshes": [{"primitives": [{"attributes": {"POSITION": 7}}]}], )" +
           buffer + "}"},
      {"accessor past its buffer",
       "{" + header + R"(, "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}], )" +
           buffer +
           R"(, "accessors": [{"bufferView": 0, "componentType": 5126, "count": 9, "type": "VEC3"}]})"},
      {"index past the vertices",
       "{" + header +
           R"(, "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}], )" +
           R"("buffers": [{"byteLength": 16, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAACQAAAA=="}],
                                         "bufferViews": [{"buffer": 0, "byteLength": 12}, {"buffer": 0, "byteOffset": 12, "byteLength": 4}],
                                         "accessors": [{"bufferView": 0, "componentType": 5126, "count": 1, "type": "VEC3"},
                                                       {"bufferView": 1, "componentType": 5125, "count": 1, "type": "SCALAR"}]})"},
      {"buffer file missing",
       "{" + header +
           R"(, "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}], "buffers": [{"byteLength": 12, "uri": "gone.bin"}]})"},
      {"negative node",
       R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [-3]}], "nodes": []})"},
  };
  for (const Case& c : cases) {
    const fs::path file = dir.Path() / "m.gltf";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Load opens the file. Each round overwrites the previous document.
    std::ofstream(file) << c.text;
    std::vector<MeshData> parts;
    std::string error;
    EXPECT_FALSE(GltfModel::Load(file, dir.Path(), parts, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::vector<MeshData> parts;
  std::string error;
  // Only this failure has its exact wording pinned; the cases above just need some reason.
  EXPECT_FALSE(GltfModel::Load(dir.Path() / "none.gltf", dir.Path(), parts, error));
  EXPECT_EQ(error, "file not found");
}

}  // namespace
}  // namespace cp
