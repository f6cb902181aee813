#pragma once
// A fade that can be seen: each time its object is switched on, the Image on it ramps from clear
// to its own colour, holds there briefly, and ramps back to clear, in unscaled time so that the
// ramp finishes while the game is paused. Whoever switches the object on decides how long it stays
// up; once the ramp is over the image is clear. It never takes touches of its own accord: the
// Image's raycastTarget decides that.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cp {

class ScreenFade final : public Component {
 public:
  float rampIn = 0.65f;  // s from clear to the image's colour
  float hold = 0.1f;     // s at the image's colour
  float rampOut = 1.5f;  // s from the image's colour back to clear

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  /// The share of the image's alpha shown `seconds` after the object was switched on (0..1).
  float Cover(float seconds) const;

  static void Describe(TypeBuilder<ScreenFade>& t);

 private:
  void Apply();

  float peakAlpha_ = 1;  // the alpha the scene gave the image
  float elapsed_ = 0;    // unscaled s since the object was last switched on
};

}  // namespace cp
