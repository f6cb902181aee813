// The motion that keeps the real menu scenes alive, run frame by frame: the hall's guard and the
// waiting passenger turn to the character on show, the bat in the weapon panel spins up along its
// curve, the hanging sign sways on its tween, the level-selection camera drifts on its small
// circle while still framing the checkpoint, and the sniffer dog circles a left bag in the
// character selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "menus/MenuControllerFixture.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/RotationUtil.h"
#include "platform/core/Transform.h"
#include "platform/device/Screen.h"
#include "platform/math/MathUtil.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace cp::test {
namespace {

class MenuMotionTest : public MenuControllerFixture {
 protected:
  void SetUp() override {
    MenuControllerFixture::SetUp();
    // The real scenes replace the plain stand-ins the controller fixture writes.
    for (const char* scene : {"MainMenu", "LevelSelection", "CharacterSelection"})
      std::filesystem::remove(dir_.Path() / "scenes" / (std::string(scene) + ".json"));
    for (const char* scene :
         {"MainMenu", "TutorialMainMenu", "LevelSelection", "CharacterSelection"})
      UseGameScene(scene);
  }

  Transform& T(const std::string& path) { return Find(path).transform(); }
  /// The object's forward (+z) axis in world space.
  Vec3 Forward(const std::string& path) {
    Transform& t = T(path);
    return t.TransformPoint({0, 0, 1}) - t.position();
  }
  static Vec3 Flat(Vec3 v) {
    v.y = 0;
    return v / v.Magnitude();
  }
  float Yaw(const std::string& path) { return RotationUtil::EulerAngles(T(path).rotation()).y; }
  /// The one active main-menu character model.
  std::string ShownCharacter() {
    for (int i = 0; i < 6; ++i) {
      const std::string path = "MainMenu/Characters/Character" + std::to_string(i);
      if (Find(path).activeInHierarchy()) return path;
    }
    return "";
  }
};

TEST_F(MenuMotionTest, TheHallGuardAndTheWaitingPassengerTurnToTheShownCharacter) {
  struct Case {
    const char* scene;
    const char* person;
  } cases[] = {{"MainMenu", "MainMenu/Checkpoint/Guard"},
               {"MainMenu", "MainMenu/Checkpoint/Waiting"},
               {"TutorialMainMenu", "MainMenu/Checkpoint/Guard"},
               {"TutorialMainMenu", "MainMenu/Checkpoint/Waiting"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.person);
    Open(c.scene);
    const std::string shown = ShownCharacter();
    ASSERT_NE(shown, "");
    // Turned away first, so that only the per-frame look can bring them round.
    T(c.person).SetRotation(Quat::Euler({0, 20, 0}));
    Run(0.5);
    const Vec3 towards = Flat(T(shown).position() - T(c.person).position());
    const Vec3 facing = Forward(c.person);
    EXPECT_GT(Vec3::Dot(facing, towards), 0.999f);
    // They stand upright while they look: the shown character stands on the same floor.
    EXPECT_NEAR(facing.y, 0, 1e-3f);
  }
}

TEST_F(MenuMotionTest, TheBatInTheWeaponPanelSpinsUpAlongItsCurveAndStaysUpright) {
  Open("MainMenu");
  Get<Button>("MainMenu/Canvas/Main/Card/Weapons").Click();
  const std::string spin = "MainMenu/Weapon/Spin";
  std::vector<float> steps;  // degrees turned in each frame
  float before = Yaw(spin);
  for (int i = 0; i < 192; ++i) {  // three seconds
    Frame();
    const float now = Yaw(spin);
    steps.push_back(MathUtil::DeltaAngle(before, now));
    before = now;
    const Vec3 euler = RotationUtil::EulerAngles(T(spin).rotation());
    EXPECT_NEAR(MathUtil::DeltaAngle(0, euler.x), 0, 1e-3f) << "frame " << i;
    EXPECT_NEAR(MathUtil::DeltaAngle(0, euler.z), 0, 1e-3f) << "frame " << i;
  }
  // Slow at first, then a steady turn once the curve has levelled out.
  EXPECT_LT(steps[2], 0.1f);
  EXPECT_GT(steps[40], steps[10]);
  EXPECT_NEAR(steps.back(), 1.2f, 1e-3f);
  // The tilted bat keeps its tilt under the spinning pivot.
  const Vec3 tilt = RotationUtil::EulerAngles(T(spin + "/Tilt").localRotation);
  EXPECT_NEAR(tilt.z, 28, 1e-3f);
}

TEST_F(MenuMotionTest, TheHangingSignSwaysBackAndForthOnItsTween) {
  Open("MainMenu");
  const std::string sign = "MainMenu/Hall/Sign";
  float least = 180, most = -180;
  for (int i = 0; i < 64 * 6; ++i) {
    Frame();
    const float yaw = MathUtil::DeltaAngle(0, Yaw(sign));
    least = std::min(least, yaw);
    most = std::max(most, yaw);
  }
  // A gentle twist of a few degrees that comes back, never a full turn.
  EXPECT_GT(most, 4.0f);
  EXPECT_LT(most, 6.0f);
  EXPECT_LT(least, 0.5f);
  EXPECT_GT(least, -0.5f);
  const Vec3 euler = RotationUtil::EulerAngles(T(sign).rotation());
  EXPECT_NEAR(MathUtil::DeltaAngle(0, euler.x), 0, 1e-3f);
  EXPECT_NEAR(MathUtil::DeltaAngle(0, euler.z), 0, 1e-3f);
}

TEST_F(MenuMotionTest, TheLevelSelectionCameraDriftsOnItsSmallCircleAndKeepsTheCheckpointInView) {
  Open("LevelSelection");
  const std::string cam = "Camera";
  const Camera& camera = Get<Camera>(cam);
  std::vector<Vec3> seen;
  for (int i = 0; i < 64 * 20; ++i) {
    Frame();
    if (i % 64 != 0) continue;
    const Vec3 at = T(cam).position();
    seen.push_back(at);
    EXPECT_NEAR(at.z, -10, 1e-4f);
    EXPECT_NEAR(std::hypot(at.x, at.y), 0.12f, 1e-4f);
    const Vec3 towards = T("Focus").position() - at;
    EXPECT_GT(Vec3::Dot(Forward(cam), towards / towards.Magnitude()), 0.9999f);
    for (const char* prop : {"Checkpoint/Arch", "Checkpoint/Belt", "Checkpoint/Desk"}) {
      const Vec3 p = camera.WorldToScreenPoint(T(prop).position());
      EXPECT_GT(p.z, 0) << prop;
      EXPECT_GT(p.x, 0) << prop;
      EXPECT_LT(p.x, Screen::width()) << prop;
      EXPECT_GT(p.y, 0) << prop;
      EXPECT_LT(p.y, Screen::height()) << prop;
    }
    // The camera stays above the floor it looks over.
    EXPECT_GT(at.y - T("Hall/Floor").position().y, 2.0f);
  }
  // It really goes round: at its slow pace 20 s take it once round the circle and a little more.
  float turned = 0;
  for (size_t i = 1; i < seen.size(); ++i)
    turned += MathUtil::DeltaAngle(std::atan2(seen[i - 1].y, seen[i - 1].x) * 57.29578f,
                                   std::atan2(seen[i].y, seen[i].x) * 57.29578f);
  EXPECT_GT(std::fabs(turned), 360.0f);
}

TEST_F(MenuMotionTest, TheSnifferDogCirclesTheLeftBagFacingTheWayItWalks) {
  Open("CharacterSelection");
  const Vec3 bag = T("LeftBag").position();
  const std::string dog = "Patrol/Dog";
  const Camera& camera = *Camera::main();
  // The browse arrow on the right: the dog keeps between it and the screen edge, in view.
  const float arrowRight = Get<RectTransform>("Canvas/Right/Next0").ScreenRect().xMax();
  auto round = [&](Vec3 p) { return std::atan2(p.z - bag.z, p.x - bag.x) * 57.29578f; };
  auto radius = [&](Vec3 p) { return std::hypot(p.x - bag.x, p.z - bag.z); };
  const float start = radius(T(dog).position());
  Vec3 last = T(dog).position();
  float turned = 0;  // degrees walked round the bag
  for (int i = 0; i < 64 * 15; ++i) {
    // Browsing the characters goes on meanwhile and does not disturb the patrol.
    if (i == 64) Get<Button>("Canvas/Right/Next0").Click();
    Frame();
    const Vec3 now = T(dog).position();
    const Vec3 step = now - last;
    if (step.Magnitude() > 1e-5f) {
      EXPECT_GT(Vec3::Dot(Flat(Forward(dog)), Flat(step)), 0.99f) << "frame " << i;
    }
    turned += MathUtil::DeltaAngle(round(last), round(now));
    last = now;
    EXPECT_NEAR(radius(now), start, 0.05f) << "frame " << i;
    EXPECT_NEAR(now.y, 0, 1e-4f);
    // Clear of the arch's posts, the pillar and the back wall.
    for (const char* post : {"Arch/PostL", "Arch/PostR"})
      EXPECT_GT(std::hypot(now.x - T(post).position().x, now.z - T(post).position().z), 0.5f);
    EXPECT_GT(
        std::hypot(now.x - T("Hall/Pillar2").position().x, now.z - T("Hall/Pillar2").position().z),
        0.6f);
    EXPECT_LT(now.z, 6.0f);
    const Vec3 seen = camera.WorldToScreenPoint(now);
    EXPECT_GT(seen.x, arrowRight + 40) << "frame " << i;
    EXPECT_LT(seen.x, Screen::width() - 40) << "frame " << i;
  }
  EXPECT_GT(std::fabs(turned), 300.0f);
}

}  // namespace
}  // namespace cp::test
