// Guidance while walking: the light pillar stands on the place the level sends the player to
// next, an arrow at the screen's edge points to it while it is off the screen, a banner names the
// step, and the action button says what it does in the zone the player stands in.
#include "mission/WaypointGuide.h"

#include "mission/GuideTarget.h"
#include "mission/LevelScriptFixture.h"
#include "mission/TimelineManager.h"
#include "platform/core/GameObject.h"
#include "platform/device/MoveInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cp::test {
namespace {

// A waypoint zone 2 m wide at `at` with a guide target; `trigger` adds WaitTrigger fields.
std::string Target(const std::string& name, const std::string& at, bool active,
                   const std::string& objective, const std::string& label = "",
                   const std::string& trigger = "") {
  return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
         R"(, "position": )" + at + R"(, "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
      {"type": "GuideTarget", "Objective": ")" +
         objective + R"(", "ActionLabel": ")" + label + R"("}, {"type": "WaitTrigger")" + trigger +
         "}]}";
}

// The guide's pieces: the pillar in the world, and a canvas with the banner, the arrow (bottom-
// left anchored, as in the gameplay scene) and a label for the level manager's action button.
const std::string kGuide = R"(
  {"name": "Beacon", "active": false},
  {"name": "GuideUI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Banner", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"name": "Arrow", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [80, 80]},
      {"type": "Image", "sprite": "sprites/icons/guide_arrow_right.png"}]},
    {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "?"}]},
    {"name": "Guide", "components": [{"type": "WaypointGuide", "Beacon": "Beacon",
      "EdgeArrow": "GuideUI/Arrow", "ArrowMargin": 60,
      "ArrowSprites": ["sprites/icons/guide_arrow_right.png", "sprites/icons/guide_arrow_upright.png",
        "sprites/icons/guide_arrow_up.png", "sprites/icons/guide_arrow_upleft.png",
        "sprites/icons/guide_arrow_left.png", "sprites/icons/guide_arrow_downleft.png",
        "sprites/icons/guide_arrow_down.png", "sprites/icons/guide_arrow_downright.png"],
      "Banner": "GuideUI/Banner", "BannerText": "GuideUI/Banner/Text",
      "ActionLabel": "GuideUI/Label", "DefaultActionLabel": "USE", "Hud": "UI/HUD"}]}]})";

class WaypointGuideTest : public LevelPlayFixture {
 protected:
  void TearDown() override {
    MoveInput::Reset();
    LevelPlayFixture::TearDown();
  }
  bool Shown(const std::string& path) { return Find(path).activeSelf(); }
  std::string Banner() {
    return Shown("GuideUI/Banner") ? Get<Text>("GuideUI/Banner/Text").text : "(hidden)";
  }
  Vec3 BeaconAt() { return Find("Beacon").transform().position(); }
  std::string ArrowLook() {
    const std::string path = Get<Image>("GuideUI/Arrow").sprite->path;
    return path.substr(path.rfind('_') + 1);
  }
  // The camera looks along +z from the origin; the player waits far behind it.
  void Start(const std::string& targets) {
    Play(kGuide + "," + targets);
    MoveTo(Player(), {0, 1, -40});
    Frame();
  }
};

TEST_F(WaypointGuideTest, ThePillarAndTheBannerFollowTheNewestArmedTarget) {
  Start(Target("A", "[-3, 0, 20]", true, "Report to the desk") + "," +
        Target("B", "[3, 0, 20]", false, "Walk to the gate"));
  EXPECT_TRUE(Shown("Beacon"));
  EXPECT_TRUE(Vec3::Approximately(BeaconAt(), {-3, 0, 20}));
  EXPECT_EQ(Banner(), "Report to the desk");

  Find("B").SetActive(true);
  Frame();
  EXPECT_TRUE(Vec3::Approximately(BeaconAt(), {3, 0, 20})) << "the target switched on last";
  EXPECT_EQ(Banner(), "Walk to the gate");

  // Taking B switches its zone off: the guide goes back to A, which is still waiting.
  MoveTo(Player(), {3, 1, 20});
  Frame();
  EXPECT_FALSE(Get<BoxCollider>("B").enabled());
  EXPECT_TRUE(Vec3::Approximately(BeaconAt(), {-3, 0, 20}));
  EXPECT_EQ(Banner(), "Report to the desk");

  Find("A").SetActive(false);
  Frame();
  EXPECT_FALSE(Shown("Beacon")) << "nothing left to walk to";
  EXPECT_FALSE(Shown("GuideUI/Arrow"));
  EXPECT_EQ(Banner(), "(hidden)");
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(WaypointGuideTest, AnArrowAtTheScreensEdgePointsToATargetOffTheScreen) {
  Start(Target("A", "[0, 0, 20]", true, "Go"));
  const float w = 1280, h = 720, margin = 60;
  struct Case {
    const char* name;
    Vec3 at;
    bool arrow;
    const char* look;
    float x, y;  // where the arrow's centre sits (ignored without an arrow); < 0: not checked
  } cases[] = {
      {"straight ahead", {0, 0, 20}, false, "", 0, 0},
      {"far to the right", {60, 0, 20}, true, "right.png", w - margin, -1},
      {"far to the left", {-60, 0, 20}, true, "left.png", margin, -1},
      {"high above", {0, 80, 20}, true, "up.png", -1, h - margin},
      {"straight behind", {0, 0, -20}, true, "down.png", -1, margin},
      {"behind and to the right", {20, 0, -10}, true, "right.png", w - margin, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Find("A").transform().SetPosition(c.at);
    Frame();
    ASSERT_EQ(Shown("GuideUI/Arrow"), c.arrow);
    if (!c.arrow) continue;
    EXPECT_EQ(ArrowLook(), c.look);
    const Vec2 centre = Get<RectTransform>("GuideUI/Arrow").ScreenCenter();
    if (c.x >= 0) {
      EXPECT_NEAR(centre.x, c.x, 1.0f);
    }
    if (c.y >= 0) {
      EXPECT_NEAR(centre.y, c.y, 1.0f);
    }
    EXPECT_GE(centre.x, margin - 1);
    EXPECT_LE(centre.x, w - margin + 1);
    EXPECT_GE(centre.y, margin - 1);
    EXPECT_LE(centre.y, h - margin + 1);
  }
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(WaypointGuideTest, TheActionButtonSaysWhatItDoesInTheZoneThePlayerStandsIn) {
  Start(Target("Search", "[-6, 0, 20]", true, "Search the bench", "SEARCH",
               R"(, "Interacted": true)") +
        "," + Target("Plain", "[6, 0, 20]", true, "Look around", "", R"(, "Interacted": true)"));
  EXPECT_EQ(Get<Text>("GuideUI/Label").text, "USE");
  MoveTo(Player(), {-6, 1, 20});
  Frame();
  EXPECT_TRUE(ActionShown());
  EXPECT_EQ(Get<Text>("GuideUI/Label").text, "SEARCH");
  MoveTo(Player(), {6, 1, 20});
  Frame();
  EXPECT_TRUE(ActionShown());
  EXPECT_EQ(Get<Text>("GuideUI/Label").text, "USE") << "a zone without a label of its own";
  MoveTo(Player(), {-6, 1, 20});
  Frame();
  ActionButton().onClick.Invoke();
  Frame();
  EXPECT_EQ(Get<Text>("GuideUI/Label").text, "USE") << "the taken zone no longer counts";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(WaypointGuideTest, CutscenesHideThePillarAndTheArrow) {
  Start(Target("A", "[60, 0, 20]", true, "Go"));
  EXPECT_TRUE(Shown("Beacon"));
  EXPECT_TRUE(Shown("GuideUI/Arrow"));
  TimelineManager::Instance()->isTimeLine(true);
  Frame();
  EXPECT_FALSE(Shown("Beacon"));
  EXPECT_FALSE(Shown("GuideUI/Arrow"));
  TimelineManager::Instance()->isTimeLine(false);
  Frame();
  EXPECT_TRUE(Shown("Beacon"));
  EXPECT_TRUE(Shown("GuideUI/Arrow"));
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp::test
