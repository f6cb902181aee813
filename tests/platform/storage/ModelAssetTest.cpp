// Reading a rigged model: the skinned bar fixture (two joints, one clip; made by
// tests/fixtures/models/make_skinned_bar.py), its clip sampled over time and its vertices skinned.
#include "platform/storage/ModelAsset.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cp {
namespace {

namespace fs = std::filesystem;

// Returns null when loading fails or the asset is of another type, so callers assert on the result
// before using it. The failure is only an EXPECT here because ASSERT needs a function that returns
// void.
std::shared_ptr<const ModelAsset> Bar() {
  std::string error;
  auto asset =
      ModelAsset::Load(fs::path(CHECKPOINT_TEST_FIXTURES) / "models/skinned_bar.glb", error);
  EXPECT_TRUE(asset) << error;
  return std::dynamic_pointer_cast<const ModelAsset>(asset);
}

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(ModelAssetTest, TheBarHasItsTreeSkinMaterialAndClip) {
  auto bar = Bar();
  ASSERT_TRUE(bar);
  ASSERT_EQ(bar->nodes.size(), 3u);
  EXPECT_EQ(bar->nodes[0].name, "Root");
  EXPECT_EQ(bar->nodes[1].parent, 0);
  EXPECT_EQ(bar->nodes[2].skin, 0);
  // Node 1 hangs below node 0, which leaves the joint root and the skinned node 2 as separate
  // trees.
  EXPECT_EQ(bar->roots, (std::vector<int>{0, 2}));
  ASSERT_EQ(bar->skins.size(), 1u);
  EXPECT_EQ(bar->skins[0].joints, (std::vector<int>{0, 1}));
  // Row 1, column 3 is the translation along y. The joint sits at y = 1 when bound, so its inverse
  // moves by -1.
  EXPECT_FLOAT_EQ(bar->skins[0].inverseBind[1].at(1, 3), -1) << "Tip is bound one unit up";
  const ModelPrimitive& prim = bar->meshes[0].primitives[0];
  ASSERT_EQ(prim.joints.size(), 6u) << "joints stored as bytes";
  // Vertex 2 has two influences of one half each; its second one is joint 1.
  EXPECT_EQ(prim.joints[2][1], 1);
  EXPECT_FLOAT_EQ(prim.weights[2][0], 0.5f);
  EXPECT_EQ(prim.indices.size(), 12u);
  ASSERT_EQ(bar->materials.size(), 1u);
  // The file's factor (1, 0.5, 0) is linear light; the engine's colours are sRGB.
  EXPECT_FLOAT_EQ(bar->materials[0].baseColor.r, 1.0f);
  // The sRGB curve gives 1.055 * 0.5^(1/2.4) - 0.055 = 0.7354. The ends 0 and 1 map to themselves.
  EXPECT_NEAR(bar->materials[0].baseColor.g, 0.7354f, 1e-4f);
  EXPECT_FLOAT_EQ(bar->materials[0].baseColor.b, 0.0f);
  EXPECT_FLOAT_EQ(bar->materials[0].baseColor.a, 1.0f) << "alpha is not a colour";
  ASSERT_EQ(bar->FindClip("Bend"), 0);
  EXPECT_EQ(bar->FindClip("Walk"), -1);
  EXPECT_FLOAT_EQ(bar->clips[0].duration, 1);
}

TEST(ModelAssetTest, TheClipTurnsTheTipLinearlyAndMovesTheRootInOneStep) {
  auto bar = Bar();
  ASSERT_TRUE(bar);
  struct Case {
    float time, tipDegrees, rootX;
  };
  // Times outside the clip are held at its ends: -1 reads as 0 and 3 as the duration 1. In between
  // the tip turns 90 degrees per second, so 0.49 gives 44.1, while the root jumps from 0 to 1
  // exactly at 0.5.
  const Case cases[] = {{-1, 0, 0},    {0, 0, 0},         {0.25f, 22.5f, 0}, {0.49f, 44.1f, 0},
                        {0.5f, 45, 1}, {0.75f, 67.5f, 1}, {1, 90, 1},        {3, 90, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("time " + std::to_string(c.time));
    // Sampling overwrites only what the clip animates, so the pose begins at rest. A new one for
    // each case keeps values of the previous time out.
    std::vector<NodePose> pose = bar->RestPose();
    bar->SampleClip(0, c.time, pose);
    const Quat expected = Quat::AngleAxis(c.tipDegrees, {0, 0, 1});
    EXPECT_NEAR(pose[1].rotation.z, expected.z, 1e-4f);
    EXPECT_NEAR(pose[1].rotation.w, expected.w, 1e-4f);
    ExpectNear(pose[1].translation, {0, 1, 0});  // not animated: stays at rest
    ExpectNear(pose[0].translation, {c.rootX, 0, 0});
  }
}

TEST(ModelAssetTest, VerticesFollowTheirJointsByWeight) {
  auto bar = Bar();
  ASSERT_TRUE(bar);
  const ModelPrimitive& prim = bar->meshes[0].primitives[0];
  // Runs the whole chain: local pose, world matrices, joint matrices, then positions. Each step
  // takes the result of the one before, so the order is fixed. A negative time leaves the clip out
  // altogether and gives the rest pose.
  auto skinned = [&](float time) {
    std::vector<NodePose> pose = bar->RestPose();
    if (time >= 0) bar->SampleClip(0, time, pose);
    std::vector<Matrix4x4> world, joints;
    bar->WorldMatrices(pose, world);
    bar->JointMatrices(0, world, joints);
    std::vector<Vec3> out;
    ModelAsset::SkinPositions(prim, joints, out);
    return out;
  };
  {
    SCOPED_TRACE("the rest pose is the bind pose");
    const auto rest = skinned(-1);
    // At rest each joint's world matrix cancels its inverse bind matrix, so the vertices stay
    // where the file put them.
    for (size_t i = 0; i < rest.size(); ++i) ExpectNear(rest[i], prim.positions[i]);
  }
  {
    SCOPED_TRACE("bent 90 degrees and moved one unit along x");
    const auto bent = skinned(1);
    ExpectNear(bent[1], {1.1f, 0, 0});       // Root only
    ExpectNear(bent[3], {1.05f, 1.05f, 0});  // half (1.1, 1), half (1, 1.1)
    ExpectNear(bent[5], {0, 1.1f, 0});       // Tip only: (0.1, 1) turned about (1, 1)
  }
  {
    SCOPED_TRACE("a quarter of the way, before the step");
    const auto early = skinned(0.25f);
    const float a = 22.5f * 3.14159265f / 180;
    // The vertex starts at (-0.1, 2), which is (-0.1, 1) from the tip's joint at (0, 1). Turning
    // that offset by 22.5 degrees and adding the joint gives about (-0.475, 1.886); the root has
    // not moved yet.
    ExpectNear(early[4],
               {-0.1f * std::cos(a) - std::sin(a), 1 - 0.1f * std::sin(a) + std::cos(a), 0});
  }
}

TEST(ModelAssetTest, DamagedRigsFailWithAReason) {
  const std::string head = R"({"asset": {"version": "2.0"}, )";
  const std::string buffer =
      R"("buffers": [{"byteLength": 12, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAA"}],
    "bufferViews": [{"buffer": 0, "byteLength": 12}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 1, "type": "VEC3"}])";
  std::string many = R"("nodes": [)";
  // 65 nodes are one more than the limit. Each joint index below names a node that exists, so the
  // count is the only thing wrong.
  for (int i = 0; i < 65; ++i) many += std::string(i ? "," : "") + "{}";
  many += R"(], "skins": [{"joints": [)";
  for (int i = 0; i < 65; ++i) many += std::string(i ? "," : "") + std::to_string(i);
  many += "]}]}";
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"too many joints", head + many, "more than 64 joints"},
      {"joints without weights",
       head + R"("meshes": [{"primitives": [{"attributes": {"POSITION": 0, "JOINTS_0": 0}}]}], )" +
           buffer + "}",
       "joints without weights"},
      {"a node is its own grandchild", head + R"("nodes": [{"children": [1]}, {"children": [0]}]})",
       "loop"},
      {"a node with two parents", head + R"("nodes": [{"children": [2]}, {"children": [2]}, {}]})",
       "two parents"},
      {"a channel on a missing node",
       head + R"("nodes": [{}], "animations": [{"samplers": [], "channels": [{"sampler": 0,
         "target": {"node": 4, "path": "rotation"}}]}]})",
       "missing node"},
      {"a skin joint out of range", head + R"("nodes": [{}], "skins": [{"joints": [3]}]})",
       "out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(ModelAsset::Parse(c.text, ".", error));
    // A search for part of the message, so the parser may add details such as an index around the
    // reason.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(ModelAssetTest, ABaseColourPictureIsReadFromTheFileOrBesideItAndABrokenOneIsLeftOut) {
  std::string error;
  auto asset =
      ModelAsset::Load(fs::path(CHECKPOINT_TEST_FIXTURES) / "models/textured_bar.glb", error);
  ASSERT_TRUE(asset) << error;
  // Casting to a reference throws if the asset has another type, which ends the test as a failure.
  const auto& bar = dynamic_cast<const ModelAsset&>(*asset);
  ASSERT_EQ(bar.materials.size(), 1u);
  EXPECT_EQ(bar.materials[0].texture, "") << "the picture is inside the file, not beside it";
  ASSERT_GT(bar.materials[0].imageBytes.size(), 8u);
  // The signature that opens a PNG file shows that the bytes were taken from the picture's very
  // beginning.
  EXPECT_EQ(bar.materials[0].imageBytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

  // The same material pointing at its picture in different ways; the model loads every time.
  const std::string head = R"({"asset": {"version": "2.0"},
    "buffers": [{"byteLength": 4, "uri": "data:application/octet-stream;base64,AQIDBA=="}],
    "bufferViews": [{"buffer": 0, "byteOffset": 1, "byteLength": 2},
                    {"buffer": 0, "byteOffset": 2, "byteLength": 9}],
    "textures": [{"source": 0}],
    "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}], "images": [)";
  // Buffer view 0 covers bytes 1 and 2 of the four-byte buffer, hence the two expected bytes. View
  // 1 begins at byte 2 and asks for nine, which runs past the end. An empty file name together
  // with empty bytes means that the material has no picture.
  struct Case {
    const char* what;
    std::string image;
    std::string file, bytes;
  } cases[] = {
      {"a file beside the model", R"({"uri": "paint.png"})", "paint.png", ""},
      {"a data URI", R"({"uri": "data:image/png;base64,BQY="})", "", "\x05\x06"},
      {"a buffer view", R"({"bufferView": 0, "mimeType": "image/png"})", "", "\x02\x03"},
      {"a view running past its buffer", R"({"bufferView": 1})", "", ""},
      {"a missing view", R"({"bufferView": 7})", "", ""},
      {"an undecodable data URI", R"({"uri": "data:image/png;base64,@@@"})", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto model = ModelAsset::Parse(head + c.image + "]}", ".", error);
    // A picture that can't be read costs only the picture; the model and its material still come
    // through.
    ASSERT_TRUE(model) << error;
    ASSERT_EQ(model->materials.size(), 1u);
    EXPECT_EQ(model->materials[0].texture, c.file);
    EXPECT_EQ(model->materials[0].imageBytes, c.bytes);
  }
}

}  // namespace
}  // namespace cp
