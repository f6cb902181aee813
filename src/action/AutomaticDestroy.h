#pragma once
// A short-lived effect (a hit spark, a knock-down puff): it removes its own object 3 s after it
// is switched on. Money drops never carry it: money stays until it is picked up.
#include "platform/core/Component.h"

namespace cp {

class AutomaticDestroy final : public Component {
 public:
  static constexpr float kSeconds = 3.0f;

  /// Schedules the removal of the object 3 s of scaled time from now, each time it is enabled.
  void OnEnable() override;
  static void Describe(TypeBuilder<AutomaticDestroy>& t);
};

}  // namespace cp
