/*
 * Passes one number, unclamped here, first to the slider and then to the object's height, and
 * registers the slider field and the operation by name.
 */
#include "mission/Lifter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Slider.h"

namespace cp {

void Lifter::LifterUpDown(float value) {
  mainSlider->SetValue(value);
  transform().SetPosition({0, value, 0});
}

void Lifter::Describe(TypeBuilder<Lifter>& t) {
  t.Field("mainSlider", &Lifter::mainSlider)  // slider whose value is the lift's height
      .Op("LifterUpDown", &Lifter::LifterUpDown);
}

}  // namespace cp
