#include "platform/navigation/NavMeshSettings.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/navigation/NavigationWorld.h"

namespace cp {

void NavMeshSettings::OnEnable() { Engine::Current().Service<NavigationWorld>().Register(*this); }

void NavMeshSettings::OnDisable() {
  Engine::Current().Service<NavigationWorld>().Unregister(*this);
}

void NavMeshSettings::Describe(TypeBuilder<NavMeshSettings>& t) {
  t.Field("agentRadius", &NavMeshSettings::agentRadius)     // metres, 0.5: kept from walls
      .Field("agentHeight", &NavMeshSettings::agentHeight)  // metres, 2: headroom needed
      .Field("maxClimb", &NavMeshSettings::maxClimb)        // metres, 0.4: highest step
      .Field("maxSlope", &NavMeshSettings::maxSlope)        // degrees, 45: steepest walkable
      .Field("cellSize", &NavMeshSettings::cellSize);       // metres, 0: half the agent radius
}

}  // namespace cp
