#pragma once
// Something navigation agents walk around although it is not part of the navigation mesh: the
// player on foot, a parked car. A cylinder of `radius` and `height` at the object's position,
// following it as it moves.
#include "platform/core/Component.h"

namespace cp {

class NavMeshObstacle final : public Component {
 public:
  float radius = 0.5f;
  float height = 2;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void Describe(TypeBuilder<NavMeshObstacle>& t);

 private:
  friend class NavigationWorld;
  int crowdIndex_ = -1;
};

}  // namespace cp
