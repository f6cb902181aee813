// The camera and motion components: per-frame rules, the view cycler, the trail highlight and
// the tween-driven spinner.
#include <cmath>

#include "mission/CameraLookAt.h"
#include "mission/ChangeCameraViews.h"
#include "mission/MissionFixture.h"
#include "mission/MoveCamera.h"
#include "mission/RotateHelper.h"
#include "mission/Trails.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/RotationUtil.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/device/Screen.h"
#include "platform/packages/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"

namespace cp {
namespace {

using ::testing::FloatNear;

// Each test describes a small scene in JSON, loads it through the fixture, lets frames pass and
// then reads the transforms back. Tick runs one 10-ms frame and RunFor runs as many as fill the
// given seconds, so expected values can be worked out as rate times 0.01 per frame. Objects are
// looked up by path at every read, which lets a test load another scene within a loop and go on
// using the same helpers.
class CameraMotionTest : public test::MissionFixture {
 protected:
  Transform& T(const std::string& path) { return Find(path).transform(); }
  // The angles are recovered from the stored rotation, not remembered from the scene text, so a
  // turn of −45° reads back as 315°.
  Vec3 Euler(const std::string& path) { return RotationUtil::EulerAngles(T(path).rotation()); }
  static float Angle(float degrees) {  // an angle in [0, 360) read near 0 as a signed one
    // 355 becomes −5, while 180 itself stays 180. Without this, a value a hair below zero would
    // read as almost 360 and miss a tolerance set around 0.
    return degrees > 180 ? degrees - 360 : degrees;
  }
};

// Both components must follow one rule: the factor is speed times frame time, held to at most 1,
// and it applies to position and rotation alike.
TEST_F(CameraMotionTest, MoveCameraGlidesByTheClampedFactorAndSnapsWhenItReachesOne) {
  struct Case {
    float speed;
    float expectedX;    // position after one 10-ms frame, from 0 towards 10
    float expectedYaw;  // from 350° towards 10°
  };
  // At speed 10 the factor is 10 × 0.01 = 0.1, giving x = 1 and 350 + 0.1 × 20 = 352°. Speed 100
  // gives exactly 1 and lands on the view. Speed 500 gives 5, which unclamped would overshoot to x
  // = 50.
  const Case cases[] = {{10, 1, 352}, {100, 10, 10}, {500, 10, 10}};
  for (const Case& c : cases) {
    for (const char* type : {"MoveCamera", "MoveCharacter"}) {
      // The scene text is glued together from raw strings, so the type and speed are spliced in
      // between the quotes and commas of the neighbouring pieces. Moving a quote from one piece to
      // the next breaks the JSON.
      Load("Glide", std::string(R"({"objects": [
        {"name": "View", "position": [10, 0, 0], "rotation": [0, 10, 0]},
        {"name": "Mover", "rotation": [0, 350, 0], "components": [{"type": ")") +
                        type + R"(", "trasitionSpeed": )" + std::to_string(c.speed) +
                        R"(, "currentview": "View"}]}]})");
      Tick();
      SCOPED_TRACE(std::string(type) + " speed " + std::to_string(c.speed));
      EXPECT_THAT(T("Mover").position().x, FloatNear(c.expectedX, 1e-4f));
      EXPECT_THAT(Euler("Mover").y, FloatNear(c.expectedYaw, 1e-3f));
    }
  }
}

// Start and goal lie on opposite sides of 0 on all three axes, so blending the plain numbers 350
// and 10 would swing the long way through 180.
TEST_F(CameraMotionTest, MoveCameraTurnsTheShortWayRoundOnEveryAxis) {
  Load("Turn", R"({"objects": [
    {"name": "View", "rotation": [10, 10, 10]},
    {"name": "Cam", "rotation": [-10, 350, 350], "components": [
      {"type": "MoveCamera", "trasitionSpeed": 25, "currentview": "View"}]}]})");
  Tick();  // a quarter of the way: 20° through 0 on each axis
  // The factor is 25 × 0.01 = 0.25, so each axis goes from −10 to −10 + 0.25 × 20 = −5.
  const Vec3 e = Euler("Cam");
  EXPECT_THAT(Angle(e.x), FloatNear(-5, 1e-3f));
  EXPECT_THAT(Angle(e.y), FloatNear(-5, 1e-3f));
  EXPECT_THAT(Angle(e.z), FloatNear(-5, 1e-3f));
  // The glide closes a quarter of the remaining gap each frame, so after 200 more frames the rest
  // is far below the tolerance.
  RunFor(2);
  EXPECT_THAT(Euler("Cam").y, FloatNear(10, 1e-3f));
}

TEST_F(CameraMotionTest, MotionStandsStillWhileTheGameIsPaused) {
  Load("Paused", R"({"objects": [
    {"name": "View", "position": [10, 0, 0]},
    {"name": "Cam", "components": [{"type": "MoveCamera", "trasitionSpeed": 5, "currentview": "View"}]},
    {"name": "Spin", "components": [{"type": "RotateObjectSimple", "speed": 90}]},
    {"name": "Orbit", "components": [{"type": "CameraLookAt"}]}]})");
  // One frame at normal speed comes first, so the objects are already in motion and the orbiting
  // one has left its starting place before the pause.
  Tick();
  const Vec3 orbit = T("Orbit").position();
  // Frames still run at scale 0, but scaled time adds nothing: the glide factor becomes 5 × 0 and
  // the orbit's clock stops. That is why the checks below ask for exact equality.
  Time::SetTimeScale(0);
  const Vec3 cam = T("Cam").position();
  const float yaw = Euler("Spin").y;
  RunFor(1);
  EXPECT_EQ(T("Cam").position(), cam);
  EXPECT_EQ(Euler("Spin").y, yaw);
  EXPECT_EQ(T("Orbit").position(), orbit);
  // The scale is set through a static call and not on the scene, so the test puts it back itself.
  Time::SetTimeScale(1);
}

// The scene starts with Index 2 and the button switched off, so the first checks prove that
// start-up resets the index to 0, hands view 0 to the camera and switches the button on.
TEST_F(CameraMotionTest, ChangeCameraViewsCyclesAndShowsTheOverlayOnlyAtViewOneOfASuspect) {
  Load("Views", R"({"objects": [
    {"name": "V0"}, {"name": "V1"}, {"name": "V2"},
    {"name": "Cam", "components": [{"type": "MoveCamera", "trasitionSpeed": 1}]},
    {"name": "Next", "active": false, "components": [{"type": "Button"}]},
    {"name": "Overlay", "active": false}, {"name": "Marker", "active": false},
    {"name": "Changer", "components": [{"type": "ChangeCameraViews",
      "CameraViews": ["V0", "V1", "V2"], "Index": 2, "movecamera": "Cam",
      "CameraChangeButton": "Next", "IsSuspected": true, "CameraUI": "Overlay",
      "CamerObject": "Marker"}]}]})");
  auto& changer = Get<ChangeCameraViews>("Changer");
  auto& cam = Get<MoveCamera>("Cam");
  EXPECT_EQ(changer.Index, 0);
  // The pointers are compared, so the camera must hold the transform of V0 itself and not merely
  // one at an equal position.
  EXPECT_EQ(cam.currentview.Get(), &T("V0"));
  EXPECT_TRUE(Find("Next").activeSelf());
  struct Step {
    int index;
    const char* view;
    bool overlay;
  };
  // Three presses make one full round of the three views. The overlay and the marker go on at view
  // 1 and off at view 2. The step back to 0 finds them off already, so it cannot tell "left alone"
  // from "switched off"; the part after the loop does.
  const Step steps[] = {{1, "V1", true}, {2, "V2", false}, {0, "V0", false}};
  for (const Step& s : steps) {
    ASSERT_TRUE(Get<Button>("Next").Click());
    EXPECT_EQ(changer.Index, s.index);
    EXPECT_EQ(cam.currentview.Get(), &T(s.view));
    EXPECT_EQ(Find("Overlay").activeSelf(), s.overlay) << "view " << s.index;
    EXPECT_EQ(Find("Marker").activeSelf(), s.overlay) << "view " << s.index;
  }
  // Wrapping leaves the overlay as it is, even when it is on.
  changer.Index = 2;
  // With the index put at the last view and the overlay on by hand, the next change wraps to 0.
  // The overlay would go dark here if wrapping touched it.
  Find("Overlay").SetActive(true);
  changer.ChangeCameraView();
  EXPECT_EQ(changer.Index, 0);
  EXPECT_TRUE(Find("Overlay").activeSelf());
  // Not a suspect: view 1 keeps the overlay off.
  changer.IsSupect(false);
  changer.ChangeCameraView();
  // The overlay was still on from the wrap above, so this shows that arriving at view 1 switches
  // it off for a non-suspect, not just that it fails to switch it on.
  EXPECT_FALSE(Find("Overlay").activeSelf());
}

// Enabling clears whatever listeners the button has before adding its own, so a listener added by
// other code lasts only until the next enable.
TEST_F(CameraMotionTest, ChangeCameraViewsTakesOverTheButtonAtEveryEnable) {
  Load("Views", R"({"objects": [
    {"name": "V0"},
    {"name": "Cam", "components": [{"type": "MoveCamera", "trasitionSpeed": 1}]},
    {"name": "Next", "components": [{"type": "Button"}]},
    {"name": "Overlay"}, {"name": "Marker"},
    {"name": "Changer", "components": [{"type": "ChangeCameraViews", "CameraViews": ["V0"],
      "movecamera": "Cam", "CameraChangeButton": "Next", "CameraUI": "Overlay",
      "CamerObject": "Marker"}]}]})");
  auto& changer = Get<ChangeCameraViews>("Changer");
  int foreign = 0;
  // Added after the scene has loaded, so it sits beside the component's own listener until the
  // component is switched off and on.
  Get<Button>("Next").onClick.AddListener([&] { ++foreign; });
  changer.SetEnabled(false);
  changer.SetEnabled(true);
  ASSERT_TRUE(Get<Button>("Next").Click());
  // Zero means the foreign listener was gone before the press.
  EXPECT_EQ(foreign, 0);
  // One view: a press stays on view 0 and leaves the overlay alone.
  EXPECT_EQ(changer.Index, 0);
  EXPECT_EQ(Get<MoveCamera>("Cam").currentview.Get(), &T("V0"));
  EXPECT_TRUE(Find("Overlay").activeSelf());
}

// The turn is counted in frames, unlike the speed-based rotators: the same tenth of a second gives
// 3 × 10 = 30° at 30 fps and 6 × 10 = 60° at 60 fps. The expected angle therefore equals the frame
// rate.
TEST_F(CameraMotionTest, RotateTyreTurnsTenDegreesPerFrameWhateverTheFrameTime) {
  for (double fps : {30.0, 60.0}) {
    Load("Tyre", R"({"objects": [{"name": "Wheel", "components": [{"type": "RotateTyre"}]}]})");
    Time::SetTimeScale(fps == 30.0 ? 1.0f : 0.0f);  // paused or not, it turns all the same
    // The engine is stepped directly because this test needs frame lengths other than the 10 ms of
    // Tick. The loop count is fps / 10, so 3 or 6.
    for (int i = 0; i < static_cast<int>(fps / 10); ++i) engine_->Step(1.0 / fps);
    // A tenth of a second: 3 frames at 30 fps, 6 at 60.
    EXPECT_THAT(Euler("Wheel").x, FloatNear(static_cast<float>(fps), 1e-3f)) << fps << " fps";
    Time::SetTimeScale(1);
  }
}

TEST_F(CameraMotionTest, RotateTyreTurnsAboutItsOwnXAxis) {
  Load("Tyre", R"({"objects": [{"name": "Wheel", "rotation": [0, 90, 0],
    "components": [{"type": "RotateTyre"}]}]})");
  Tick();
  // Its own x axis is the world's −z after the 90° yaw; the yaw itself stays.
  const Vec3 e = Euler("Wheel");
  // A turn about the world's x axis would show up as roll here and leave this angle at 0.
  EXPECT_THAT(e.x, FloatNear(10, 1e-3f));
  EXPECT_THAT(e.y, FloatNear(90, 1e-3f));
}

// The position is computed afresh from the game clock as a circle of radius 10 at 5 radians a
// second, so the starting place at 50, 50, 50 has no effect.
TEST_F(CameraMotionTest, CameraLookAtCirclesAtZMinusTenOnGameTime) {
  Load("Orbit", R"({"objects": [
    {"name": "Centre", "position": [0, 0, 0]},
    {"name": "Cam", "position": [50, 50, 50], "components": [
      {"type": "CameraLookAt", "target": "Centre"}]}]})");
  RunFor(0.5);
  // The angle depends on the clock's absolute value, so the time is read back instead of being
  // taken as 0.5.
  const float t = static_cast<float>(Time::time());
  const Vec3 p = T("Cam").position();
  EXPECT_THAT(p.x, FloatNear(10 * std::cos(5 * t), 1e-4f));
  EXPECT_THAT(p.y, FloatNear(10 * std::sin(5 * t), 1e-4f));
  EXPECT_EQ(p.z, -10);
  // Facing the target.
  const Vec3 forward = T("Cam").rotation().Rotate({0, 0, 1});
  // The target stands at the origin, so minus the position points towards it. Both vectors have
  // length 1, and a dot product of 1 then means the same direction.
  const Vec3 towards = (Vec3{} - p) / p.Magnitude();
  EXPECT_THAT(Vec3::Dot(forward, towards), FloatNear(1, 1e-5f));
}

// Three of the rotators scale by frame time, so 1 second gives their speed in degrees. The fourth
// adds a fixed amount per frame and would turn at a different rate if the frame length changed.
TEST_F(CameraMotionTest, RotatorsFollowTheirRules) {
  Load("Spin", R"({"objects": [
    {"name": "Up", "components": [{"type": "RotateObject", "speed": 45}]},
    {"name": "Down", "components": [{"type": "RotateObject", "speed": 45, "rotateleft": true}]},
    {"name": "Simple", "components": [{"type": "RotateObjectSimple"}]},
    {"name": "Curve", "rotation": [30, 0, 20], "components": [
      {"type": "Rotator", "speed": 2, "curve": [[0, 1], [10, 1]]}]}]})");
  RunFor(1);
  EXPECT_THAT(Euler("Up").y, FloatNear(45, 1e-2f));
  // 45° the other way, read in the range from 0 to 360: 360 − 45 = 315.
  EXPECT_THAT(Euler("Down").y, FloatNear(315, 1e-2f));
  EXPECT_THAT(Euler("Simple").y, FloatNear(1, 1e-3f));  // 1° per second by default
  // The curve's value is added once per frame: 100 frames of 1 × 2 degrees; no pitch or roll.
  const Vec3 e = Euler("Curve");
  // The object began with a pitch of 30 and a roll of 20, so the two checks that follow show that
  // both are overwritten with 0 and not kept.
  EXPECT_THAT(e.y, FloatNear(200, 1e-2f));
  EXPECT_THAT(Angle(e.x), FloatNear(0, 1e-3f));
  EXPECT_THAT(Angle(e.z), FloatNear(0, 1e-3f));
}

// The offset is added to the character's position before projecting: −2 + 2 = 0 in height, which
// puts the point level with the camera at the origin.
TEST_F(CameraMotionTest, UIAnchorPutsTheElementWhereTheCameraSeesTheCharacter) {
  Load("Anchor", R"({"objects": [
    {"name": "Cam", "components": [{"type": "Camera"}]},
    {"name": "Hero", "position": [0, -2, 10]},
    {"name": "Label", "components": [{"type": "UIAnchor", "cam": "Cam", "character": "Hero",
      "offSet": [0, 2, 0]}]}]})");
  Tick();
  // The head is straight ahead of the camera: the screen's centre.
  EXPECT_THAT(T("Label").position().x, FloatNear(Screen::width() * 0.5f, 1e-2f));
  EXPECT_THAT(T("Label").position().y, FloatNear(Screen::height() * 0.5f, 1e-2f));
  T("Hero").SetPosition({1, -2, 10});
  Tick();
  // Moving the character one unit to the right must carry the label right by more than a pixel.
  // The exact distance is left open, since it depends on the camera's field of view.
  EXPECT_GT(T("Label").position().x, Screen::width() * 0.5f + 1);
}

// Six component types share this rule, and each is loaded without its target or view.
TEST_F(CameraMotionTest, AMissingTargetLogsOnceAndLeavesTheObjectWhereItIs) {
  for (const char* component :
       {R"({"type": "cameraMove", "trasitionSpeed": 3})", R"({"type": "RotateCamera", "speed": 3})",
        R"({"type": "MoveCamera", "trasitionSpeed": 3})",
        R"({"type": "MoveCharacter", "trasitionSpeed": 3})", R"({"type": "PlayerlookAt"})",
        R"({"type": "UIAnchor"})"}) {
    Load("Lost", std::string(R"({"objects": [{"name": "Thing", "position": [1, 2, 3],
      "rotation": [0, 40, 0], "components": [)") +
                     component + "]}]}");
    // Lines logged while loading are dropped, so the one line counted below comes from the 50
    // frames that follow. A message per frame would make 50.
    Debug::Clear();
    RunFor(0.5);
    SCOPED_TRACE(component);
    EXPECT_EQ(T("Thing").position(), (Vec3{1, 2, 3}));
    EXPECT_THAT(Euler("Thing").y, FloatNear(40, 1e-3f));
    EXPECT_TRUE(Faults().empty());
    EXPECT_EQ(Debug::Lines().size(), 1u);
  }
}

// The two components differ only in their type and field names, so one set of numbers serves both.
TEST_F(CameraMotionTest, CircleCamerasLookAtTheirPointAndSlideRight) {
  Load("Circle", R"({"objects": [
    {"name": "Centre"},
    {"name": "A", "position": [0, 0, -10], "components": [
      {"type": "cameraMove", "trasitionSpeed": 2, "currentview": "Centre"}]},
    {"name": "B", "position": [0, 0, -10], "components": [
      {"type": "RotateCamera", "speed": 2, "target": "Centre"}]}]})");
  Tick();
  // Facing +z from z = −10, the right axis is +x: 2 units a second for 10 ms.
  for (const char* cam : {"A", "B"}) {
    EXPECT_THAT(T(cam).position().x, FloatNear(0.02f, 1e-5f)) << cam;
    EXPECT_THAT(T(cam).position().z, FloatNear(-10, 1e-5f)) << cam;
  }
  RunFor(3);
  // Each frame moves 0.02 along the tangent, which adds 0.0004 to the squared radius. After 301
  // frames that is √100.12, about 10.006, so the path drifts outwards slightly and the tolerance
  // has to allow for it.
  for (const char* cam : {"A", "B"})  // it keeps going round, near its circle
    EXPECT_THAT(T(cam).position().Magnitude(), FloatNear(10, 0.1f)) << cam;
}

class TrailsTest : public CameraMotionTest {
 protected:
  // Builds children C0, C1 and so on, each with two sprites of different colours. The differing
  // colours let a test see whose colour was copied. Zero children gives an empty but valid list.
  void LoadTrail(int children, float time) {
    std::string list;
    for (int i = 0; i < children; ++i)
      list += std::string(i ? "," : "") + R"({"name": "C)" + std::to_string(i) +
              R"(", "children": [
          {"name": "S0", "components": [{"type": "SpriteRenderer", "color": [0.2, 0.4, 0.6, 1]}]},
          {"name": "S1", "components": [{"type": "SpriteRenderer", "color": [0.9, 0.9, 0.9, 1]}]}]})";
    Load("Trail", R"({"objects": [{"name": "Trail", "components": [{"type": "Trails", "time": )" +
                      std::to_string(time) + R"(}], "children": [)" + list + "]}]}");
  }
  float Alpha(int child, int sprite) {
    return Find("Trail/C" + std::to_string(child) + "/S" + std::to_string(sprite))
        .GetComponent<SpriteRenderer>()
        ->color.a;
  }
  // Lists the sprites in the order the highlight visits them. It reads two children, so it needs a
  // scene loaded with at least two.
  std::vector<float> Alphas() { return {Alpha(0, 0), Alpha(0, 1), Alpha(1, 0), Alpha(1, 1)}; }
};

TEST_F(TrailsTest, TheHighlightRunsAlongTheChainAndWrapsRound) {
  LoadTrail(2, 0.3f);
  using V = std::vector<float>;
  // The first sprite is lit as soon as the scene has loaded, before any time passes: 1 for the lit
  // one, 0.6 for the rest.
  EXPECT_EQ(Alphas(), (V{1, 0.6f, 0.6f, 0.6f}));
  // Four sprites make a round, so the fourth entry is the start again, and the fifth shows that
  // the chain carries on after wrapping.
  const V expected[] = {{0.6f, 1, 0.6f, 0.6f},
                        {0.6f, 0.6f, 1, 0.6f},
                        {0.6f, 0.6f, 0.6f, 1},
                        {1, 0.6f, 0.6f, 0.6f},
                        {0.6f, 1, 0.6f, 0.6f}};
  for (const V& alphas : expected) {
    // Stopping one frame short of 0.3 s and then running that frame pins the step to the 30th
    // frame, neither earlier nor later.
    RunFor(0.29);
    const V before = Alphas();
    RunFor(0.01);
    EXPECT_NE(Alphas(), before);
    EXPECT_EQ(Alphas(), alphas);
  }
  // Every sprite takes the colour of the first sprite of the child being lit.
  const Color c = Get<SpriteRenderer>("Trail/C1/S1").color;
  // S1 was loaded as grey 0.9 and now carries the colour of S0. Alpha is set to 1 on both sides
  // because the highlight changes it and the loop has already checked it.
  EXPECT_EQ((Color{c.r, c.g, c.b, 1}), (Color{0.2f, 0.4f, 0.6f, 1}));
}

// With no wait between steps the routine must still give way once per frame; otherwise several
// steps would fall into one Tick.
TEST_F(TrailsTest, AZeroTimeMovesOneStepPerFrame) {
  LoadTrail(2, 0);
  Tick();
  EXPECT_EQ(Alphas(), (std::vector<float>{0.6f, 1, 0.6f, 0.6f}));
  Tick();
  EXPECT_EQ(Alphas(), (std::vector<float>{0.6f, 0.6f, 1, 0.6f}));
}

TEST_F(TrailsTest, AnEmptyTrailEndsAtOnceAndSwitchingOnAgainStartsOver) {
  LoadTrail(0, 0.3f);
  // With nothing to light, the routine has to finish by itself instead of waiting and looping over
  // no children.
  EXPECT_EQ(Get<Trails>("Trail").RunningRoutines("StartTrails"), 0);
  LoadTrail(2, 0.3f);
  // This moves the highlight on to the second sprite, so its return to the first one below can
  // only come from the restart.
  RunFor(0.3);
  Find("Trail").SetActive(false);
  Find("Trail").SetActive(true);
  EXPECT_EQ(Alphas(), (std::vector<float>{1, 0.6f, 0.6f, 0.6f}));
  // A count of 2 would mean that the routine from before the switch-off had survived and was
  // moving the highlight as well.
  EXPECT_EQ(Get<Trails>("Trail").RunningRoutines("StartTrails"), 1);
}

TEST_F(CameraMotionTest, RotateHelperSpinsByTweenAndHoldsWhileSwitchedOff) {
  Load("Helper", R"({"objects": [{"name": "Fan", "components": [{"type": "RotateHelper",
    "st": "y", "FinalRotation": 0.25, "time": 1}]}]})");
  RunFor(0.5);
  // FinalRotation counts whole turns: 0.25 is 90°, and half of the 1-second duration gives 45°.
  EXPECT_THAT(Euler("Fan").y, FloatNear(45, 0.01f));
  Get<RotateHelper>("Fan").SetEnabled(false);
  RunFor(0.5);
  EXPECT_THAT(Euler("Fan").y, FloatNear(45, 0.01f));
  // The tween still exists after the switch-off, so it is held and not cancelled.
  EXPECT_EQ(Tween::Count(Find("Fan")), 1);
}

// An axis name that is not recognised must end in a log line, without a tween and without a fault.
TEST_F(CameraMotionTest, RotateHelperWithAnUnknownAxisLogsAndStartsNothing) {
  Load("Helper", R"({"objects": [{"name": "Fan", "components": [{"type": "RotateHelper",
    "st": "amount", "FinalRotation": 1}]}]})");
  RunFor(0.5);
  EXPECT_EQ(Tween::Count(Find("Fan")), 0);
  EXPECT_TRUE(Debug::ContainsFragment("names no axis"));
  EXPECT_TRUE(Faults().empty());
}

}  // namespace
}  // namespace cp
