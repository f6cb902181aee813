// The exported character and item models: every .glb under assets/models is a well-formed glTF 2.0
// binary listed in the folder's manifest, carries the clips its kind promises by name, and its
// skinned meshes stay within what the renderer's skinning takes (64 joints, 4 weights a vertex).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/storage/ModelAsset.h"

namespace cp::test {
namespace {

constexpr std::uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr std::uint32_t kJsonChunk = 0x4E4F534A;
constexpr std::uint32_t kBinChunk = 0x004E4942;
constexpr std::size_t kMaxJoints = 64;
constexpr std::uintmax_t kMaxFileBytes = 300 * 1024;

const std::filesystem::path kModels = std::filesystem::path(CHECKPOINT_SOURCE_ASSETS) / "models";

// A file split into its two chunks. bin stays empty when the file ends after the JSON chunk, and
// Element then returns no values for any accessor.
struct Glb {
  nlohmann::json json;
  std::vector<std::uint8_t> bin;
};

// Copies the bytes because at need not be aligned for a 32-bit read. They keep the host's order,
// so the constants above match on a little-endian machine. The caller must make sure that at + 4
// lies within the vector.
std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint32_t w = 0;
  std::memcpy(&w, bytes.data() + at, 4);
  return w;
}

// Lets ReadGlb report and leave in one return statement; gtest's ASSERT macros cannot be used in a
// function that returns a value.
bool Fail(const char* why) {
  ADD_FAILURE() << why;
  return false;
}

// Reads the header and both chunks; a broken layout is reported as a failure and returns false.
bool ReadGlb(const std::filesystem::path& path, Glb& out) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  // 12 bytes of file header and 8 of the first chunk's header, so the five Word calls up to offset
  // 16 stay inside.
  if (bytes.size() < 20) return Fail("too short");
  // These three checks record a failure but go on, so a true result alone does not mean that the
  // header was right.
  EXPECT_EQ(Word(bytes, 0), kGlbMagic);
  EXPECT_EQ(Word(bytes, 4), 2u) << "container version";
  EXPECT_EQ(Word(bytes, 8), bytes.size()) << "declared length";
  const std::uint32_t jsonLength = Word(bytes, 12);
  // Widening the length before the addition keeps a value near 2^32 from wrapping round to a small
  // sum where size_t has 64 bits.
  if (Word(bytes, 16) != kJsonChunk || 20 + std::size_t{jsonLength} > bytes.size())
    return Fail("the first chunk is not a JSON chunk inside the file");
  out.json =
      nlohmann::json::parse(bytes.begin() + 20, bytes.begin() + 20 + jsonLength, nullptr, false);
  if (out.json.is_discarded()) return Fail("the JSON chunk does not parse");
  const std::size_t binAt = 20 + jsonLength;
  // The second chunk is optional. With 1000 bytes of JSON its header sits at 1020 and its data at
  // 1028.
  if (binAt + 8 <= bytes.size()) {
    const std::uint32_t binLength = Word(bytes, binAt);
    EXPECT_EQ(Word(bytes, binAt + 4), kBinChunk);
    if (binAt + 8 + binLength > bytes.size()) return Fail("the BIN chunk overruns the file");
    out.bin.assign(bytes.begin() + binAt + 8, bytes.begin() + binAt + 8 + binLength);
  }
  return true;
}

// The components of element i of an accessor, as floats (normalised integers are left raw).
std::vector<float> Element(const Glb& glb, const nlohmann::json& accessor, std::size_t i) {
  const nlohmann::json& view = glb.json["bufferViews"][accessor["bufferView"].get<int>()];
  const int type = accessor["componentType"];
  const std::size_t size = type == 5121 ? 1 : type == 5123 ? 2 : 4;
  const std::size_t count = accessor["type"] == "SCALAR" ? 1 : accessor["type"] == "VEC4" ? 4 : 3;
  // Without a byteStride the elements are packed tightly: four 16-bit joints give a stride of 8,
  // so component 2 of element 3 lies 3 * 8 + 2 * 2 = 28 bytes past the two offsets.
  const std::size_t stride = view.value("byteStride", size * count);
  const std::size_t at = view.value("byteOffset", std::size_t{0}) +
                         accessor.value("byteOffset", std::size_t{0}) + i * stride;
  std::vector<float> values;
  for (std::size_t c = 0; c < count; ++c) {
    const std::size_t p = at + c * size;
    // Data running past the chunk empties the result, so the caller's size check fails for that
    // vertex instead of the read leaving the buffer.
    if (p + size > glb.bin.size()) return {};
    if (type == 5121) values.push_back(glb.bin[p]);
    // The low byte comes first: 2C 01 gives 44 + 256 = 300.
    if (type == 5123) values.push_back(static_cast<float>(glb.bin[p] | glb.bin[p + 1] << 8));
    if (type == 5126) {
      float f = 0;
      std::memcpy(&f, glb.bin.data() + p, 4);
      values.push_back(f);
    }
  }
  return values;
}

// Every vertex of a skinned primitive names joints the skin has, with weights that add up to 1.
void ExpectSkinnedPrimitive(const Glb& glb, const nlohmann::json& primitive, std::size_t joints) {
  const nlohmann::json& attributes = primitive["attributes"];
  // A failed ASSERT leaves only this helper; the calling test goes on with the next primitive.
  ASSERT_TRUE(attributes.contains("JOINTS_0"));
  ASSERT_TRUE(attributes.contains("WEIGHTS_0"));
  EXPECT_FALSE(attributes.contains("JOINTS_1")) << "more than 4 weights a vertex";
  const nlohmann::json& ja = glb.json["accessors"][attributes["JOINTS_0"].get<int>()];
  const nlohmann::json& wa = glb.json["accessors"][attributes["WEIGHTS_0"].get<int>()];
  const nlohmann::json& pa = glb.json["accessors"][attributes["POSITION"].get<int>()];
  // The loop below uses one index for joints and weights, so both counts must agree with the
  // positions and so with each other.
  ASSERT_EQ(ja["count"], pa["count"]);
  ASSERT_EQ(wa["count"], pa["count"]);
  // Element leaves normalised integers raw, so byte weights would add up to about 255 and not 1.
  ASSERT_EQ(wa["componentType"], 5126) << "weights are stored as floats";
  for (std::size_t v = 0; v < ja["count"].get<std::size_t>(); ++v) {
    const std::vector<float> j = Element(glb, ja, v);
    const std::vector<float> w = Element(glb, wa, v);
    ASSERT_EQ(j.size(), 4u) << "vertex " << v;
    ASSERT_EQ(w.size(), 4u) << "vertex " << v;
    float sum = 0;
    for (int k = 0; k < 4; ++k) {
      sum += w[k];
      // A slot of weight 0 may hold any joint number, since it moves nothing. With 20 joints, a
      // weighted slot may name 0 to 19.
      if (w[k] > 0) {
        ASSERT_LT(j[k], static_cast<float>(joints)) << "vertex " << v;
      }
    }
    ASSERT_NEAR(sum, 1.0f, 1e-3f) << "vertex " << v;
  }
}

// The manifest maps each file name under "models" to a kind, and each kind under "clipSets" to the
// clip names it promises. The tests take both from here, so a new model needs an entry but no new
// test code.
class ModelFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(kModels / "manifest.json");
    // A fatal failure in SetUp keeps the test body from running without a manifest. Malformed JSON
    // throws from parse, which gtest reports as a failure too.
    ASSERT_TRUE(in.good());
    manifest_ = nlohmann::json::parse(in);
  }
  nlohmann::json manifest_;
};

TEST_F(ModelFilesTest, EveryModelFileIsListedAndEveryListedModelExists) {
  std::set<std::string> onDisk;
  for (const auto& entry : std::filesystem::directory_iterator(kModels))
    if (entry.path().extension() == ".glb") onDisk.insert(entry.path().filename().string());
  std::set<std::string> listed;
  for (const auto& [file, kind] : manifest_["models"].items()) {
    listed.insert(file);
    EXPECT_TRUE(manifest_["clipSets"].contains(kind.get<std::string>())) << file << ": " << kind;
  }
  // Comparing sets catches both directions: a file without an entry and an entry without a file.
  EXPECT_EQ(onDisk, listed);
}

TEST_F(ModelFilesTest, EachModelIsValidAndCarriesItsClipsAndAPlayableSkin) {
  for (const auto& [file, kind] : manifest_["models"].items()) {
    SCOPED_TRACE(file);
    const std::filesystem::path path = kModels / file;
    // A missing file ends the test for the remaining models too, whereas an unreadable layout
    // below only skips to the next.
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_LE(std::filesystem::file_size(path), kMaxFileBytes);
    Glb glb;
    if (!ReadGlb(path, glb)) continue;
    const nlohmann::json& doc = glb.json;
    EXPECT_EQ(doc["asset"].value("version", ""), "2.0");
    ASSERT_TRUE(doc.contains("meshes"));

    std::set<std::string> clips;
    for (const nlohmann::json& animation : doc.value("animations", nlohmann::json::array())) {
      EXPECT_FALSE(animation["channels"].empty()) << animation.value("name", "");
      // A clip starts at time 0, so playing it from the start shows its first pose at once.
      float start = 1e9f;
      // The earliest key over all tracks counts: first keys at 0.2 and 0 give 0. A clip without
      // samplers keeps 1e9 and fails.
      for (const nlohmann::json& sampler : animation["samplers"])
        start =
            std::min(start, doc["accessors"][sampler["input"].get<int>()]["min"][0].get<float>());
      EXPECT_NEAR(start, 0.0f, 1e-4f) << animation.value("name", "");
      clips.insert(animation.value("name", ""));
    }
    const nlohmann::json& expected = manifest_["clipSets"][kind.get<std::string>()];
    for (const auto& clip : expected)
      EXPECT_TRUE(clips.count(clip.get<std::string>())) << "clip " << clip;

    for (const nlohmann::json& skin : doc.value("skins", nlohmann::json::array()))
      EXPECT_LE(skin["joints"].size(), kMaxJoints);
    // A model with clips moves its mesh through a skin; every skinned mesh has joints and weights.
    bool skinned = false;
    for (const nlohmann::json& node : doc["nodes"]) {
      if (!node.contains("mesh") || !node.contains("skin")) continue;
      skinned = true;
      // JOINTS_0 numbers index the joint list of the node's own skin, not the document's nodes, so
      // the limit is taken per node.
      const std::size_t joints = doc["skins"][node["skin"].get<int>()]["joints"].size();
      for (const nlohmann::json& primitive : doc["meshes"][node["mesh"].get<int>()]["primitives"])
        ExpectSkinnedPrimitive(glb, primitive, joints);
    }
    // Works both ways: a kind with an empty clip list must not have a skinned mesh.
    EXPECT_EQ(skinned, !expected.empty()) << "clips need a skinned mesh";
  }
}

TEST_F(ModelFilesTest, EachPersonAndDogIsOnePartPaintedByAPictureInsideItsFile) {
  // A crowd costs one draw a character only while each is a single part; its colours come from
  // the palette picture the file embeds, so the reader must find it there.
  for (const auto& [file, kind] : manifest_["models"].items()) {
    if (kind != "person" && kind != "dog") continue;
    SCOPED_TRACE(file);
    std::string error;
    std::shared_ptr<Asset> asset = ModelAsset::Load(kModels / file, error);
    ASSERT_TRUE(asset) << error;
    const auto& model = dynamic_cast<const ModelAsset&>(*asset);
    size_t parts = 0;
    for (const ModelMesh& mesh : model.meshes) parts += mesh.primitives.size();
    EXPECT_EQ(parts, 1u) << "one draw a character";
    ASSERT_EQ(model.materials.size(), 1u);
    EXPECT_EQ(model.materials[0].texture, "") << "no picture file beside the model";
    // The hex escape ends at 89 because P is not a hex digit. A picture shorter than four bytes
    // gives a shorter string and fails.
    EXPECT_EQ(model.materials[0].imageBytes.substr(0, 4), std::string("\x89PNG", 4));
    for (const ModelMesh& mesh : model.meshes)
      for (const ModelPrimitive& p : mesh.primitives)
        EXPECT_EQ(p.uvs.size(), p.positions.size()) << "every vertex points into the palette";
  }
}

TEST_F(ModelFilesTest, TheEnginesReaderLoadsEveryModelWithItsClipsAndASkinItCanPose) {
  for (const auto& [file, kind] : manifest_["models"].items()) {
    SCOPED_TRACE(file);
    std::string error;
    std::shared_ptr<Asset> asset = ModelAsset::Load(kModels / file, error);
    ASSERT_TRUE(asset) << error;
    const auto* model = dynamic_cast<const ModelAsset*>(asset.get());
    ASSERT_NE(model, nullptr);
    for (const auto& clip : manifest_["clipSets"][kind.get<std::string>()]) {
      const int index = model->FindClip(clip.get<std::string>());
      EXPECT_GE(index, 0) << "clip " << clip;
      // The check above is not fatal, so this keeps a negative index away from SampleClip.
      if (index < 0) continue;
      // Every clip samples to a pose of the whole tree, and a skin poses from it.
      std::vector<NodePose> pose = model->RestPose();
      model->SampleClip(index, 0.5f, pose);
      EXPECT_EQ(pose.size(), model->nodes.size());
      std::vector<Matrix4x4> world, joints;
      // World matrices come first because each skin's joint matrices are computed from them.
      model->WorldMatrices(pose, world);
      for (size_t s = 0; s < model->skins.size(); ++s) {
        model->JointMatrices(static_cast<int>(s), world, joints);
        EXPECT_EQ(joints.size(), model->skins[s].joints.size());
      }
    }
  }
}

}  // namespace
}  // namespace cp::test
