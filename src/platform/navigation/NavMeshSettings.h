#pragma once
// The scene's navigation settings: the size of the agents its navigation mesh is built for. Put
// one anywhere in a scene; without one the defaults below apply.
#include "platform/core/Component.h"

namespace cp {

class NavMeshSettings final : public Component {
 public:
  float agentRadius = 0.5f;
  float agentHeight = 2;
  float maxClimb = 0.4f;
  float maxSlope = 45;
  float cellSize = 0;

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeBuilder<NavMeshSettings>& t);
};

}  // namespace cp
