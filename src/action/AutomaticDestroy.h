#pragma once
// A short-lived object (a hit or death effect): it removes itself 3 s after each time it is
// switched on.
#include "platform/core/Component.h"

namespace cp {

class AutomaticDestroy final : public Component {
 public:
  static constexpr float kLifetime = 3;

  void OnEnable() override;
  static void Describe(TypeBuilder<AutomaticDestroy>& t);
};

}  // namespace cp
