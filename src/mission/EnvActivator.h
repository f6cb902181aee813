#pragma once
// Switches on, once, when it is created, the parts of the environment a level needs: every
// entry of Enviroment in order. An entry that is gone is skipped with a log line.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cp {

class EnvActivator final : public Component {
 public:
  std::vector<Ref<GameObject>> Enviroment;  // the scene objects to switch on, in order

  /// Creation: activates every entry of Enviroment in order.
  void Awake() override;
  static void Describe(TypeBuilder<EnvActivator>& t);
};

}  // namespace cp
