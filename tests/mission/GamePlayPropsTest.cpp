// The props of the gameplay scene's world: the automatic entrance doors of the hall, the
// environment switch and the office lift, played in the game's own scene.
#include <filesystem>

#include "core/GameManager.h"
#include "core/LevelFixture.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace cp::test {
namespace {

class GamePlayPropsTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    std::filesystem::copy_file(
        std::filesystem::path(CHECKPOINT_SOURCE_ASSETS) / "scenes" / "GamePlay.json",
        dir_.Path() / "scenes" / "GamePlay.json",
        std::filesystem::copy_options::overwrite_existing);
  }
  /// Starts level `level`, closes its task panel and plays its opening cutscene out.
  void PlayLevel(int level) {
    StartLevel(level, 9);
    Run(0.5);
    ASSERT_TRUE(Active("UI/TaskPanel"));
    ASSERT_TRUE(Get<Button>("UI/TaskPanel/Window/Ok").Click());
    Run(6);
    ASSERT_TRUE(Gm().player->activeInHierarchy());
  }
  void PlayerTo(Vec3 at) {
    Gm().player->transform().SetPosition(at);
    Run(0.25);
  }
  bool Open(const std::string& door) { return Get<Animator>("ENV/Hall/" + door).GetBool("Open"); }
  static Vec3 World(GameObject& o) { return o.transform().position(); }
};

TEST_F(GamePlayPropsTest, TheEntranceDoorsOpenForThePlayerOnly) {
  PlayLevel(0);
  EXPECT_FALSE(Open("DoorA"));
  EXPECT_FALSE(Open("DoorB"));
  PlayerTo({-3, 0, 7.4f});
  EXPECT_TRUE(Open("DoorA"));
  EXPECT_FALSE(Open("DoorB"));
  // Through the doorway and out into the forecourt: still in the zone, then past it.
  PlayerTo({-3, 0, 10.5f});
  EXPECT_TRUE(Open("DoorA"));
  PlayerTo({-3, 0, 13.5f});
  EXPECT_FALSE(Open("DoorA"));
  PlayerTo({3, 0, 7.4f});
  EXPECT_TRUE(Open("DoorB"));
  PlayerTo({0, 0, 0});
  EXPECT_FALSE(Open("DoorB"));
  EXPECT_FALSE(Active("UI/HUD/Door")) << "automatic doors need no button";
  EXPECT_FALSE(Debug::ContainsFragment("Fault: "));
}

TEST_F(GamePlayPropsTest, TheEnvironmentSwitchBringsInTheForecourtAndTheLiftWhichRidesItsSlider) {
  PlayLevel(9);
  EXPECT_TRUE(Active("ENV/Forecourt"));
  EXPECT_TRUE(Active("ENV/Office/Lift"));
  GameObject& cab = Find("ENV/Office/Lift/Cab");
  const Vec3 ground = World(cab);
  EXPECT_EQ(World(Find("ENV/Office/Lift")), (Vec3{0, 0, 0}))
      << "the lift moves on the vertical through the origin, so it stands there";
  Find("UI/LiftUI").SetActive(true);
  Slider& control = Get<Slider>("UI/LiftUI/Slider");
  control.SetValue(control.maxValue);
  EXPECT_NEAR(World(cab).y, ground.y + control.maxValue, 1e-4f);
  EXPECT_NEAR(World(cab).x, ground.x, 1e-4f) << "the cab stays in its shaft";
  EXPECT_NEAR(World(cab).z, ground.z, 1e-4f);
  control.SetValue(0);
  EXPECT_NEAR(World(cab).y, ground.y, 1e-4f);

  // The player standing in the cab rides up with it as the slider is dragged.
  PlayerTo(ground + Vec3{0, 0.2f, 0});
  const float standing = World(*Gm().player).y;
  for (int i = 1; i <= 64; ++i) {
    control.SetValue(control.maxValue * static_cast<float>(i) / 64);
    Frame();
  }
  Run(0.5);
  EXPECT_NEAR(World(*Gm().player).y, standing + control.maxValue, 0.1f);
  EXPECT_FALSE(Debug::ContainsFragment("Fault: "));
}

}  // namespace
}  // namespace cp::test
