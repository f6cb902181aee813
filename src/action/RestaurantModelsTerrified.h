#pragma once
// A group of bystanders who freeze in terror together (the bank's restaurant corner): every model
// plays its "Terrified" state, now or after a delay.
#include <vector>

#include "platform/core/Component.h"

namespace cp {

class RestaurantModelsTerrified final : public Component {
 public:
  std::vector<Ref<GameObject>> RestaurantModels;  // people whose animators have "Terrified"

  /// Every model plays "Terrified", in list order; one already removed (knocked down) is
  /// skipped with a log line and the rest still react.
  void Terrified();
  /// Terrified() after `time` seconds of scaled game time.
  void AfterSomeTimeTerrified(float time);

  static void Describe(TypeBuilder<RestaurantModelsTerrified>& t);
};

}  // namespace cp
