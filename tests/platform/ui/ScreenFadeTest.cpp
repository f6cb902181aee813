// The screen fade: each time it is switched on it ramps the image up to its own colour, holds it
// briefly and ramps back to clear, in unscaled time, and never takes a touch for itself.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "support/SceneFixture.h"

namespace cp::test {
namespace {

// The sum of rampIn, hold and rampOut in StartFade's scene: 0.65 + 0.1 + 1.5. Change them
// together, or the checks for a clear image run at the wrong moment.
constexpr double kFadeUp = 2.25;  // s the game keeps the fade switched on

class ScreenFadeTest : public SceneFixture {
 protected:
  // Loads a canvas with Button and, as the later sibling on top of it, Fade, both stretched over
  // the whole canvas. Fade starts inactive so that a test's own SetActive begins the first
  // showing.
  void StartFade() {
    Start(
        R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
      "children": [
        {"name": "Button", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
          "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}, {"type": "Button"}]},
        {"name": "Fade", "active": false, "components": [{"type": "RectTransform",
          "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "color": "#000000FF", "raycastTarget": false},
          {"type": "ScreenFade", "rampIn": 0.65, "hold": 0.1, "rampOut": 1.5}]}]}]})");
    Frame();
  }
  float Alpha() { return Get<Image>("UI/Fade").color.a; }
};

TEST_F(ScreenFadeTest, EachShowingRampsUpHoldsBrieflyAndRampsBackToClear) {
  StartFade();
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing == 0 ? "first showing" : "shown again");
    Find("UI/Fade").SetActive(true);
    // Read before a frame has run, so switching the object on must itself clear the image, whose
    // colour in the scene is opaque black.
    EXPECT_EQ(Alpha(), 0.0f) << "the fade starts from clear, with no jump to black";
    double darkFor = 0, longestDark = 0, previous = 0;
    bool rose = true;
    for (double t = 0; t < kFadeUp; t += kStep) {
      Frame();
      const float a = Alpha();
      // Only frames that end before 0.65 s count here; later ones belong to the hold and the ramp
      // down.
      if (t + kStep < 0.65) rose = rose && a >= previous;
      previous = a;
      // A frame below 0.99 sets the count back to 0, so longestDark is the longest unbroken
      // stretch and not the total.
      darkFor = a >= 0.99f ? darkFor + kStep : 0;
      longestDark = std::max(longestDark, darkFor);
    }
    EXPECT_TRUE(rose) << "the ramp up only ever darkens";
    EXPECT_GT(longestDark, 0.0) << "the screen is covered at the peak";
    EXPECT_LE(longestDark, 0.3) << "no long stretch of flat black";
    EXPECT_EQ(Alpha(), 0.0f) << "clear again by the time the game switches the fade off";
    Find("UI/Fade").SetActive(false);
  }
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(ScreenFadeTest, TheRampRunsWhileTheGameIsPausedAndTouchesGoThrough) {
  StartFade();
  Find("UI/Fade").SetActive(true);
  Time::SetTimeScale(0);
  // 0.7 s falls inside the hold, which lasts from 0.65 to 0.75 s, so the alpha is exactly 1.
  Run(0.7);
  EXPECT_EQ(Alpha(), 1.0f) << "at the peak, paused or not";
  const Vec2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
  EXPECT_EQ(EventSystem::Current().Raycast(centre), engine_->Find("UI/Button"))
      << "the fade never takes a touch";
  Run(kFadeUp - 0.7);
  EXPECT_EQ(Alpha(), 0.0f) << "a pause does not leave the screen covered";
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp::test
