#include "platform/ui/ScreenFade.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace cp {

namespace {
// Eases in and out, so neither end of a ramp starts with a jump.
float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
}  // namespace

void ScreenFade::Awake() {
  if (const Image* image = gameObject().GetComponent<Image>()) peakAlpha_ = image->color.a;
}

void ScreenFade::OnEnable() {
  elapsed_ = 0;
  Apply();
}

void ScreenFade::Update() {
  elapsed_ += Time::unscaledDeltaTime();
  Apply();
}

float ScreenFade::Cover(float seconds) const {
  if (seconds < rampIn) return rampIn > 0 ? Smooth(seconds / rampIn) : 1;
  seconds -= rampIn;
  if (seconds <= hold) return 1;
  seconds -= hold;
  return rampOut > 0 ? 1 - Smooth(seconds / rampOut) : 0;
}

// A fade without an Image has nothing to show; it stays harmless.
void ScreenFade::Apply() {
  if (Image* image = gameObject().GetComponent<Image>())
    image->color.a = peakAlpha_ * Cover(elapsed_);
}

void ScreenFade::Describe(TypeBuilder<ScreenFade>& t) {
  t.Field("rampIn", &ScreenFade::rampIn)        // s, default 0.65: clear to the image's colour
      .Field("hold", &ScreenFade::hold)         // s, default 0.1: held at the image's colour
      .Field("rampOut", &ScreenFade::rampOut);  // s, default 1.5: back to clear
}

}  // namespace cp
