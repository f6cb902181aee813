#pragma once
// The on-screen joystick of touch play: a UI element (the base ring) with a knob inside it. A
// finger pressed on the ring drags the knob, at most `radius` canvas units from the centre, and
// the knob's offset over the radius is the movement input the third-person controls read
// (MoveInput). Letting go, or switching the joystick off, centres the knob and stops the player.
// Each finger is its own pointer, so a second finger can press buttons meanwhile.
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace cp {

class OnScreenJoystick final : public Component {
 public:
  Ref<RectTransform> knob;
  float radius = 0;  // canvas units; 0: half the ring's width

  void OnDisable() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  /// The deflection now, each axis -1..1 (x right, y up).
  Vec2 value() const { return value_; }
  /// True while a finger (or the mouse) holds the knob.
  bool IsHeld() const { return pointer_ >= 0; }
  /// The knob's furthest travel in screen pixels (0 without a ring).
  float ScreenRadius() const;
  static void Describe(TypeBuilder<OnScreenJoystick>& t);

 private:
  void MoveTo(Vec2 screenPosition);
  void Release();
  Vec2 value_;
  int pointer_ = -1;  // the finger holding the knob, -1 for none
};

}  // namespace cp
