#pragma once
// A UI slider: a value between minValue and maxValue, shown by stretching its fill rectangle and
// placing its handle from left to right. Pressing or dragging on an interactable slider sets the
// value from the pointer's place along the slider. A change of value calls onValueChanged:
// entries wired in scene data without an "arg" to an operation taking a float receive the new
// value; the others keep their argument. Run-time listeners read value().
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/ui/RectTransform.h"

namespace cp {

class Slider final : public Component {
 public:
  bool interactable = true;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  EventList onValueChanged;

  void Awake() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

  /// The value now.
  float value() const { return value_; }
  /// Sets the value (clamped, rounded for whole numbers); a change calls onValueChanged.
  void SetValue(float v);
  /// Sets the value without calling onValueChanged.
  void SetValueWithoutNotify(float v);
  /// The value as a fraction 0..1 of the range.
  float normalizedValue() const;
  static void Describe(TypeBuilder<Slider>& t);

 private:
  bool Set(float v, bool notify);
  void UpdateVisuals();
  void SetFromPointer(Vec2 screenPosition);

  float value_ = 0;               // scene field "value"
  std::vector<bool> valueCalls_;  // per scene-wired entry: receives the new value
};

}  // namespace cp
