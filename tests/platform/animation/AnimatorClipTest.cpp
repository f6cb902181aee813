// Animators playing a rigged model's clips (the skinned bar fixture): the pose a state's clip
// gives, cross-fades on transitions, the default fade, and clips the model does not have.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/storage/ModelAsset.h"
#include "support/SceneFixture.h"

namespace cp::test {
namespace {

namespace fs = std::filesystem;

// Still (tracks only) bends into the bar's clip over half a second; Snap switches at once.
constexpr const char* kBar = R"({"model": "models/skinned_bar.glb",
  "parameters": [{"name": "Bend", "type": "bool"}, {"name": "Snap", "type": "bool"}],
  "layers": [{"defaultState": "Still", "states": [
    {"name": "Still", "duration": 1, "loop": true,
     "tracks": [{"path": "Arm", "property": "position", "keys": [[0, [0, 0, 0]]]}],
     "transitions": [{"to": "Bending", "conditions": [{"parameter": "Bend", "is": true}],
                      "duration": 0.5},
                     {"to": "Bending", "conditions": [{"parameter": "Snap", "is": true}],
                      "duration": 0}]},
    {"name": "Bending", "clip": "Bend",
     "tracks": [{"path": "Arm", "property": "position", "keys": [[0, [8, 0, 0]]]}]}]}]})";

class AnimatorClipTest : public SceneFixture {
 protected:
  AnimatorClipTest() {
    fs::create_directories(dir_.Path() / "models");
    fs::copy_file(fs::path(CHECKPOINT_TEST_FIXTURES) / "models/skinned_bar.glb",
                  dir_.Path() / "models/skinned_bar.glb");
    WriteAsset("animators/Bar.json", kBar);
    Start(R"({"objects": [{"name": "Bar", "components": [
        {"type": "Animator", "runtimeAnimatorController": "animators/Bar.json"}],
      "children": [{"name": "Arm"}]}]})");
  }
  Animator& Anim() { return Get<Animator>("Bar"); }
  float ArmX() { return Find("Bar/Arm").transform().localPosition.x; }
  // The angle the Tip joint (node 1) is turned about z, in degrees.
  float TipDegrees() {
    const Quat q = Anim().Pose().at(1).rotation;
    return 2 * std::atan2(q.z, q.w) * 180 / 3.14159265f;
  }
  float RootX() { return Anim().Pose().at(0).translation.x; }
};

TEST_F(AnimatorClipTest, AStateChangeCrossFadesTracksAndThePoseOverItsDuration) {
  ASSERT_TRUE(Anim().Model());
  ASSERT_EQ(Anim().Pose().size(), 3u);
  Frames(16);
  EXPECT_EQ(Anim().GetCurrentStateName(0), "Still");
  EXPECT_NEAR(TipDegrees(), 0, 1e-4f);
  Anim().SetBool("Bend", true);
  struct Step {
    int frames;  // at 64 a second
    float armX, tipDegrees, rootX;
  } steps[] = {
      // Half way through the fade the clip has turned the tip 22.5 degrees and the pose shows
      // half of that; the track's arm is half way too.
      {16, 4, 11.25f, 0},
      {16, 8, 45, 1},  // fade over; the clip's step has moved the root
      {48, 8, 90, 1},  // held at the end of the clip
  };
  int frames = 0;
  for (const Step& s : steps) {
    frames += s.frames;
    SCOPED_TRACE(std::to_string(frames) + " frames after Bend");
    Frames(s.frames);
    EXPECT_EQ(Anim().GetCurrentStateName(0), "Bending");  // current from the first frame
    EXPECT_NEAR(ArmX(), s.armX, 1e-4f);
    EXPECT_NEAR(TipDegrees(), s.tipDegrees, 1e-3f);
    EXPECT_NEAR(RootX(), s.rootX, 1e-5f);
  }
}

TEST_F(AnimatorClipTest, AZeroDurationSwitchesAtOnce) {
  Anim().SetBool("Snap", true);
  Frames(16);
  EXPECT_EQ(Anim().GetCurrentStateName(0), "Bending");
  EXPECT_FLOAT_EQ(ArmX(), 8);
  EXPECT_NEAR(TipDegrees(), 22.5f, 1e-3f);
}

TEST(AnimatorClipDefaultsTest, OnlyTransitionsTouchingAClipFadeByDefault) {
  std::string error;
  auto c = AnimatorController::Parse(R"({"layers": [{"states": [
      {"name": "A", "transitions": [{"to": "B"}, {"to": "C"}, {"to": "C", "duration": 0.1}]},
      {"name": "B"},
      {"name": "C", "clip": "Walk", "transitions": [{"to": "A"}]}],
    "anyState": [{"to": "A"}, {"to": "C"}]}]})",
                                     error);
  ASSERT_TRUE(c) << error;
  const auto& layer = c->layers[0];
  struct Case {
    const char* what;
    const AnimatorTransition& t;
    float duration;
  } cases[] = {
      {"tracks to tracks: instant, as before clips", layer.states[0].transitions[0], 0},
      {"into a clip", layer.states[0].transitions[1], AnimatorController::kClipFade},
      {"given", layer.states[0].transitions[2], 0.1f},
      {"out of a clip", layer.states[2].transitions[0], AnimatorController::kClipFade},
      {"any state to tracks", layer.anyState[0], 0},
      {"any state to a clip", layer.anyState[1], AnimatorController::kClipFade},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_FLOAT_EQ(k.t.duration, k.duration);
  }
  auto bar = std::dynamic_pointer_cast<const ModelAsset>(
      ModelAsset::Load(fs::path(CHECKPOINT_TEST_FIXTURES) / "models/skinned_bar.glb", error));
  ASSERT_TRUE(bar) << error;
  EXPECT_FALSE(c->BindModel(bar, error)) << "the bar has no Walk";
  EXPECT_NE(error.find("no clip \"Walk\""), std::string::npos) << error;
  EXPECT_FALSE(AnimatorController::Parse(R"({"layers": [{"states": [{"name": "A",
      "transitions": [{"to": "A", "duration": -1}]}]}]})",
                                         error));
}

}  // namespace
}  // namespace cp::test
