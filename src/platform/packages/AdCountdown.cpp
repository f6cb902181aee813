#include "platform/packages/AdCountdown.h"

#include <cmath>
#include <string>

#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace cp {

void AdCountdown::Start() { Show(); }

void AdCountdown::Update() {
  seconds -= Time::unscaledDeltaTime();
  Show();
}

// Once the count is over the component switches itself off: nothing is left to do each frame.
void AdCountdown::Show() {
  const bool over = seconds <= 0;
  if (Close) Close->SetActive(over);
  if (Counter) Counter->SetActive(!over);
  if (over) {
    SetEnabled(false);
    return;
  }
  const int whole = static_cast<int>(std::ceil(seconds));
  if (whole == shown_ || !Counter) return;
  shown_ = whole;
  if (Text* label = Counter->GetComponentInChildren<Text>()) label->SetText(std::to_string(whole));
}

void AdCountdown::Describe(TypeBuilder<AdCountdown>& t) {
  t.Field("seconds", &AdCountdown::seconds)      // s, default 3: left before the advert can close
      .Field("Close", &AdCountdown::Close)       // object: the close control
      .Field("Counter", &AdCountdown::Counter);  // object: the count label
}

}  // namespace cp
