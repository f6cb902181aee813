// The radar: centred on whatever carries the enabled navigation marker, turned to its heading,
// with target dots at bearing and distance, held on the rim when far and hidden when not in play.
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/packages/NavigationMarker.h"
#include "platform/ui/RectTransform.h"
#include "support/PhysicsFixture.h"

namespace cp::test {
namespace {

class NavigationDisplayTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    Start(R"({"objects": [
      {"name": "Player", "components": [{"type": "NavigationMarker"}]},
      {"name": "Car", "position": [0, 0, 100], "rotation": [0, 90, 0],
       "components": [{"type": "NavigationMarker", "enabled": false}]},
      {"name": "Target", "position": [60, 0, 0]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Radar", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
          {"type": "NavigationDisplay", "range": 120, "targets": ["Target"], "dots": ["Canvas/Radar/Dot#RectTransform"]}],
         "children": [{"name": "Dot", "components": [{"type": "RectTransform", "sizeDelta": [10, 10]}]}]}]}]})");
    Frame();
  }
  Vec2 Dot() { return Get<RectTransform>("Canvas/Radar/Dot").anchoredPosition(); }
  void ExpectDot(Vec2 wanted) {
    EXPECT_NEAR(Dot().x, wanted.x, 0.01f);
    EXPECT_NEAR(Dot().y, wanted.y, 0.01f);
  }
};

TEST_F(NavigationDisplayTest, DotsSitAtBearingAndDistanceFromWhatCarriesTheMarker) {
  struct Case {
    const char* name;
    Vec3 target;
    float playerHeading;
    Vec2 dot;
  } cases[] = {{"east of a player facing north: right", {60, 0, 0}, 0, {50, 0}},
               {"north: straight up", {0, 0, 30}, 0, {0, 25}},
               {"east of a player facing east: up", {60, 0, 0}, 90, {0, 50}},
               {"far away: on the rim", {0, 0, -600}, 0, {0, -100}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Find("Target").transform().SetPosition(c.target);
    Find("Player").transform().SetRotation(Quat::Euler({0, c.playerHeading, 0}));
    Frame();
    ExpectDot(c.dot);
  }
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(NavigationDisplayTest, TheCentreMovesToTheVehicleAndHiddenTargetsHaveNoDot) {
  Get<NavigationMarker>("Player").SetEnabled(false);
  Get<NavigationMarker>("Car").SetEnabled(true);
  Frame();
  // From the car at z = 100 facing east, the target at (60, 0, 0) lies 60 m ahead and 100 m to
  // the right (south).
  ExpectDot({100.0f / 120 * 100, 60.0f / 120 * 100});
  Find("Target").SetActive(false);
  Frame();
  EXPECT_FALSE(Find("Canvas/Radar/Dot").activeSelf()) << "not in play: no dot";
  Get<NavigationMarker>("Car").SetEnabled(false);
  Find("Target").SetActive(true);
  Frame();
  EXPECT_FALSE(Find("Canvas/Radar/Dot").activeSelf()) << "no marker: nothing to centre on";
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp::test
