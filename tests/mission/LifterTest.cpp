// The office lift: a slider's value is the lift's height, on the world's vertical axis through
// the origin.
#include "mission/Lifter.h"

#include "mission/LevelScriptFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"

namespace cp::test {
namespace {

// A lift standing at x = 5 with a cab offset from it, and its slider (0..10), whose changes
// drive the lift.
constexpr const char* kLift = R"(
  {"name": "Lift", "position": [5, 0, 3], "components": [{"type": "Lifter", "mainSlider": "UI/Control"}],
   "children": [{"name": "Cab", "position": [-9, 0, 7]}]},
  {"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Control", "components": [{"type": "RectTransform", "sizeDelta": [60, 400]},
      {"type": "Image"}, {"type": "Slider", "maxValue": 10,
       "onValueChanged": [{"target": "Lift", "call": "Lifter.LifterUpDown"}]}]}]})";

class LifterTest : public LevelScriptFixture {};

TEST_F(LifterTest, TheLiftGoesToTheHeightOnTheVerticalAxisThroughTheOrigin) {
  Load(kLift);
  Lifter& lift = Get<Lifter>("Lift");
  Slider& control = Get<Slider>("UI/Control");
  lift.LifterUpDown(2);
  EXPECT_EQ(Find("Lift").transform().position(), (Vec3{0, 2, 0})) << "x and z are not kept";
  EXPECT_EQ(control.value(), 2);
  // The player moving the slider drives the lift through the slider's own list; the cab rides
  // along at its offset.
  control.SetValue(6.5f);
  EXPECT_EQ(Find("Lift").transform().position(), (Vec3{0, 6.5f, 0}));
  EXPECT_EQ(Find("Lift/Cab").transform().position(), (Vec3{-9, 6.5f, 7}));
  lift.LifterUpDown(0);
  EXPECT_EQ(Find("Lift").transform().position(), (Vec3{0, 0, 0}));
  EXPECT_EQ(control.value(), 0);
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp::test
