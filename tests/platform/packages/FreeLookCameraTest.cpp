// The camera rig's free-look camera: following with smoothing, pulling in at walls, turning on a
// free drag only, and standing aside for another camera.
#include <cmath>

#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/math/Heading.h"
#include "platform/math/MathUtil.h"
#include "platform/packages/FreeLookCamera.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "support/PhysicsFixture.h"

namespace cp::test {
namespace {

// The rig's defaults: 3.5 m from a point 1.6 m over the target, tilted 15 degrees down.
constexpr float kDistance = 3.5f;
constexpr float kHead = 1.6f;
constexpr float kMargin = 0.3f;

// Where the camera rests behind a target at `feet` with the view heading `yaw`, tilted `pitch`.
Vec3 Behind(Vec3 feet, float yaw, float pitch = 15, float reach = kDistance) {
  return feet + Vec3{0, kHead, 0} - Quat::Euler({pitch, yaw, 0}).Rotate({0, 0, 1}) * reach;
}

float Gap(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }

class FreeLookCameraTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    // The wall stands 2 m behind the player, between it and where the camera would rest; it
    // starts switched off. The crate is a moving body at the same place.
    Start(std::string(R"({"objects": [)") + kGround + R"(,
        {"name": "Wall", "active": false, "position": [0, 2, -2.25],
         "components": [{"type": "BoxCollider", "size": [10, 4, 0.5]}]},
        {"name": "Crate", "active": false, "position": [0, 2, -2.25],
         "components": [{"type": "BoxCollider", "size": [10, 4, 0.5]},
                        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
        {"name": "Player", "tag": "Player"},
        {"name": "Dog", "position": [11, 0, 5]},
        {"name": "Pup", "position": [20, 0, 0], "components": [
            {"type": "CapsuleCollider", "center": [0, 0.4, 0], "radius": 0.28, "height": 0.8},
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
        {"name": "BigPup", "position": [30, 0, 0], "scale": [2, 2, 2], "components": [
            {"type": "CapsuleCollider", "center": [0, 0.4, 0], "radius": 0.28, "height": 0.8},
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
        {"name": "Guard", "position": [40, 0, 0], "components": [
            {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8},
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
        {"name": "Rig", "position": [0, 5, -14], "components": [
            {"type": "Camera"}, {"type": "FreeLookCamera"}]},
        {"name": "Cutscene", "active": false, "position": [8, 3, 0],
         "components": [{"type": "Camera", "depth": 1}]},
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
         "children": [
            {"name": "Joystick", "components": [
                {"type": "RectTransform", "anchoredPosition": [-440, -160], "sizeDelta": [300, 300]},
                {"type": "Image"}]}]}]})");
    Frame();
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    PhysicsFixture::TearDown();
  }

  Vec3 View() { return Position("Rig"); }
  float ViewHeading() { return HeadingOf(Find("Rig").transform().rotation()); }
  void MovePlayer(Vec3 to) { Find("Player").transform().SetPosition(to); }
  /// Drags pointer 1 from `from` by `by` screen pixels, over eight frames.
  void Drag(Vec2 from, Vec2 by) {
    EventSystem& events = EventSystem::Current();
    events.PointerDown(1, from);
    Frame();
    for (int i = 1; i <= 8; ++i) {
      events.PointerMove(1, from + by * (static_cast<float>(i) / 8));
      Frame();
    }
    events.PointerUp(1, from + by);
    Frame();
  }
};

// Screen points: the middle of the screen is free; the joystick sits bottom left.
constexpr Vec2 kFree{900, 400};
constexpr Vec2 kOnJoystick{200, 200};

TEST_F(FreeLookCameraTest, StartsBehindTheShownPlayerAndGlidesAfterItAtAnyFrameRate) {
  EXPECT_LT(Gap(View(), Behind({}, 0)), 1e-4f) << "placed behind the player, not glided in";
  EXPECT_NEAR(ViewHeading(), 0.0f, 1e-3f);

  struct Case {
    const char* name;
    double step;
  } cases[] = {{"64 frames a second", 1.0 / 64}, {"16 frames a second", 1.0 / 16}};
  Vec3 seen[2];
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(cases[i].name);
    MovePlayer({0, 0, 0});
    Run(3);
    MovePlayer({2, 0, 0});
    Run(0.25, cases[i].step);
    seen[i] = View();
    EXPECT_GT(seen[i].x, 0.5f) << "on its way";
    EXPECT_LT(seen[i].x, 1.95f) << "smoothed, not snapped";
    Run(2);
    EXPECT_LT(Gap(View(), Behind({2, 0, 0}, 0)), 1e-3f) << "arrived behind the player";
  }
  EXPECT_LT(Gap(seen[0], seen[1]), 2e-3f) << "the same glide at either frame rate";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(FreeLookCameraTest, PullsInAtAStaticWallAtOnceAndEasesBackOut) {
  struct Case {
    const char* name;
    const char* object;
    bool pullsIn;
  } cases[] = {{"a static wall", "Wall", true}, {"a moving body", "Crate", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Find(c.object).SetActive(true);
    Frame();
    const Vec3 view = View();
    if (c.pullsIn) {
      // The wall's near face is at z = -2; the camera keeps its margin in front of it.
      EXPECT_GE(view.z, -2.0f + kMargin - 1e-3f) << "in front of the wall in the same frame";
      // The lowest ray of the thick ray meets the wall first.
      const float pitch = 15 * MathUtil::kDeg2Rad;
      const float room = (2.0f - kMargin * std::sin(pitch)) / std::cos(pitch) - kMargin;
      EXPECT_NEAR(Gap(view, Behind({}, 0, 15, 0)), room, 1e-3f) << "as far back as it allows";
    } else {
      EXPECT_LT(Gap(view, Behind({}, 0)), 1e-3f) << "characters and bodies are seen through";
    }
    Find(c.object).SetActive(false);
    Frame();
    EXPECT_LT(Gap(View(), view), 0.2f) << "eases out, no jump";
    Run(3);
    EXPECT_LT(Gap(View(), Behind({}, 0)), 1e-3f) << "back at full distance";
  }
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(FreeLookCameraTest, AFreeDragTurnsTheViewAndADragOnTheJoystickDoesNot) {
  // 180 degrees per screen height: a drag of half the height turns a quarter round.
  struct Case {
    const char* name;
    Vec2 from;
    Vec2 by;
    float heading;
    float pitch;
  } cases[] = {
      {"free drag to the right", kFree, {360, 0}, 90, 15},
      {"drag from the joystick", kOnJoystick, {360, 0}, 90, 15},
      {"free drag up tilts the view up to its limit", kFree, {0, 360}, 90, -5},
      {"free drag down tilts it down to its limit", kFree, {0, -720}, 90, 55},
      {"free drag back to the left", kFree, {-360, 0}, 0, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drag(c.from, c.by);
    Run(2);
    EXPECT_NEAR(ViewHeading(), c.heading, 0.05f);
    EXPECT_LT(Gap(View(), Behind({}, c.heading, c.pitch)), 2e-3f) << "orbits the player's head";
  }
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(FreeLookCameraTest, PausedTheViewHoldsAndTakesNoDrag) {
  Time::SetTimeScale(0);
  MovePlayer({1, 0, 0});
  Drag(kFree, {360, 0});
  Run(1);
  EXPECT_LT(Gap(View(), Behind({}, 0)), 1e-5f);
  Time::SetTimeScale(1);
  Run(2);
  EXPECT_LT(Gap(View(), Behind({1, 0, 0}, 0)), 1e-3f) << "follows again, with the old heading";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(FreeLookCameraTest, StandsAsideWhileAnotherCameraIsInChargeAndResumesWithoutAJump) {
  struct Case {
    const char* name;
    const char* object;
    bool activeWhileAside;
  } cases[] = {
      {"a cutscene camera drawn over it", "Cutscene", true},
      {"its own object switched off", "Rig", false},
      {"its target hidden", "Player", false},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(2);
    const Vec3 left = View();
    Find(c.object).SetActive(c.activeWhileAside);
    x += 1;
    MovePlayer({x, 0, 0});
    Drag(kFree, {360, 0});
    Run(1);
    EXPECT_EQ(View(), left) << "stood aside";
    Find(c.object).SetActive(!c.activeWhileAside);
    Frame();
    EXPECT_LT(Gap(View(), left), 0.3f) << "takes the view back from where it left it";
    Run(2);
    EXPECT_LT(Gap(View(), Behind({x, 0, 0}, 0)), 1e-3f) << "and the drag made meanwhile is lost";
  }
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(FreeLookCameraTest, ATargetMovedFarWhileAsideGetsAFreshViewAndAHandedOneIsGlidedTo) {
  Find("Cutscene").SetActive(true);
  MovePlayer({10, 0, 5});
  Find("Player").transform().SetRotation(HeadingRotation(-90));
  Run(1);
  Find("Cutscene").SetActive(false);
  Frame();
  EXPECT_LT(Gap(View(), Behind({10, 0, 5}, -90)), 1e-3f) << "the view changes there anyway";

  // A dog handed over by code takes the place of the shown player.
  Get<FreeLookCamera>("Rig").SetTarget(&Find("Dog").transform());
  Frame();
  EXPECT_GT(Gap(View(), Behind({11, 0, 5}, -90)), 0.5f) << "glides to a target near by";
  Run(2);
  EXPECT_LT(Gap(View(), Behind({11, 0, 5}, -90)), 1e-3f) << "keeping the view's heading";
  Find("Dog").SetActive(false);
  const Vec3 left = View();
  Run(1);
  EXPECT_EQ(View(), left) << "its target hidden, it waits, although the player is shown";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(FreeLookCameraTest, FittedToItsTargetTheRigLooksAtADogFromItsOwnHeight) {
  // Sized against a person's 1.8 m capsule: the looked-at point follows the top of the target's
  // capsule, scale included, and the distance its square root. Without the setting, or without a
  // capsule, the rig keeps its person-sized view.
  struct Case {
    const char* name;
    const char* target;
    bool fit;
    float size;  // expected share of the person-sized head height
  } cases[] = {{"a dog's 0.8 m capsule", "Pup", true, 0.8f / 1.8f},
               {"the same capsule scaled twice", "BigPup", true, 1.6f / 1.8f},
               {"a person's capsule", "Guard", true, 1},
               {"no capsule", "Dog", true, 1},
               {"a dog, not fitted", "Pup", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // From the player first, so that each target is far away and gets a fresh view.
    FreeLookCamera& rig = Get<FreeLookCamera>("Rig");
    rig.fitTarget = c.fit;
    rig.SetTarget(&Find("Player").transform());
    Run(1);
    rig.SetTarget(&Find(c.target).transform());
    Frame();
    const Vec3 feet = Position(c.target);
    const Vec3 wanted = feet + Vec3{0, kHead * c.size, 0} -
                        Quat::Euler({15, 0, 0}).Rotate({0, 0, 1}) * (kDistance * std::sqrt(c.size));
    EXPECT_LT(Gap(View(), wanted), 1e-3f)
        << "at " << View().x << " " << View().y << " " << View().z;
  }
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp::test
