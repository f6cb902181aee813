#include "platform/ui/OnScreenJoystick.h"

#include <cmath>

#include "platform/core/PointerEventData.h"
#include "platform/core/TypeRegistry.h"
#include "platform/device/MoveInput.h"
#include "platform/ui/Canvas.h"

namespace cp {

void OnScreenJoystick::OnDisable() { Release(); }

void OnScreenJoystick::OnPointerDown(PointerEventData& data) {
  if (pointer_ >= 0 && pointer_ != data.pointerId) return;  // another finger holds it
  pointer_ = data.pointerId;
  // The knob follows from the first pixel: no drag threshold for the finger holding it.
  data.useDragThreshold = false;
  MoveTo(data.position);
}

void OnScreenJoystick::OnDrag(PointerEventData& data) {
  if (data.pointerId == pointer_) MoveTo(data.position);
}

void OnScreenJoystick::OnPointerUp(PointerEventData& data) {
  if (data.pointerId == pointer_) Release();
}

void OnScreenJoystick::MoveTo(Vec2 screenPosition) {
  RectTransform* ring = GetComponent<RectTransform>();
  if (!ring) return;
  const Canvas* canvas = ring->RootCanvas();
  const float scale = canvas ? canvas->EffectiveScaleFactor() : 1.0f;
  // Screen pixels to canvas units, from the ring's centre.
  const Vec2 centre = ring->ScreenCenter();
  Vec2 offset = (screenPosition - centre) * (1.0f / scale);
  const float r = radius > 0 ? radius : ring->Size().x * 0.5f;
  if (r <= 0) return;
  const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
  if (length > r) offset = offset * (r / length);
  if (RectTransform* k = knob.Get()) k->SetAnchoredPosition(offset);
  value_ = offset * (1.0f / r);
  MoveInput::SetJoystick(value_);
}

float OnScreenJoystick::ScreenRadius() const {
  const RectTransform* ring = GetComponent<RectTransform>();
  if (!ring) return 0;
  const Canvas* canvas = ring->RootCanvas();
  const float scale = canvas ? canvas->EffectiveScaleFactor() : 1.0f;
  return (radius > 0 ? radius : ring->Size().x * 0.5f) * scale;
}

void OnScreenJoystick::Release() {
  const bool held = pointer_ >= 0;
  pointer_ = -1;
  value_ = {};
  if (RectTransform* k = knob.Get()) k->SetAnchoredPosition({0, 0});
  if (held) MoveInput::SetJoystick({0, 0});
}

void OnScreenJoystick::Describe(TypeBuilder<OnScreenJoystick>& t) {
  t.Field("knob", &OnScreenJoystick::knob)  // the knob's rectangle, moved with the finger
      .Field("radius",
             &OnScreenJoystick::radius);  // furthest knob travel, canvas units; 0: half the ring
}

}  // namespace cp
