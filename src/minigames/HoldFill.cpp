#include "minigames/HoldFill.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace cp::HoldFill {

void Fill(bool filling, float& value, float ratePerSecond, Slider& bar) {
  if (!filling) return;
  // Single precision on purpose: the step counts of the bars follow from float sums.
  value += Time::deltaTime() * ratePerSecond;
  bar.SetValue(value);
}

void Show(Slider& bar, Button& button) {
  bar.gameObject().SetActive(true);
  button.gameObject().SetActive(true);
}

void Reset(float& value, Slider& bar, Button& button) {
  value = 0;
  bar.SetValue(0);
  bar.gameObject().SetActive(false);
  button.gameObject().SetActive(false);
}

}  // namespace cp::HoldFill
