#pragma once
// Holds one model per character among its children and shows the one the player chose.
#include "platform/core/Component.h"

namespace cp {

class CheckActivePlayer final : public Component {
 public:
  void Awake() override;
  static void Describe(TypeBuilder<CheckActivePlayer>& t);
};

}  // namespace cp
