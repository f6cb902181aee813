/*
 * Registers the obstacle with the NavigationWorld service while it is enabled and exposes its
 * radius and height as fields. OnEnable and OnDisable need a current engine; OnDestroy does
 * nothing when there is none.
 */
#include "platform/navigation/NavMeshObstacle.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/navigation/NavigationWorld.h"

namespace cp {

void NavMeshObstacle::OnEnable() { Engine::Current().Service<NavigationWorld>().Register(*this); }

void NavMeshObstacle::OnDisable() {
  Engine::Current().Service<NavigationWorld>().Unregister(*this);
}

void NavMeshObstacle::OnDestroy() {
  if (Engine* engine = Engine::CurrentOrNull())
    engine->Service<NavigationWorld>().Unregister(*this);
}

void NavMeshObstacle::Describe(TypeBuilder<NavMeshObstacle>& t) {
  t.Field("radius", &NavMeshObstacle::radius)      // metres, 0.5
      .Field("height", &NavMeshObstacle::height);  // metres, 2
}

}  // namespace cp
