/*
 * Keeps an obstacle listed with the engine's navigation world while it is enabled, by registering
 * and unregistering itself.
 */
#include "platform/NavMeshObstacle.h"

#include "platform/Engine.h"
#include "platform/NavigationWorld.h"
#include "platform/TypeRegistry.h"

namespace cp {

void NavMeshObstacle::OnEnable() { Engine::Current().Service<NavigationWorld>().Register(*this); }

void NavMeshObstacle::OnDisable() {
  Engine::Current().Service<NavigationWorld>().Unregister(*this);
}

// Unlike the enable and disable hooks, this one allows for there being no current engine, and then
// does nothing.
void NavMeshObstacle::OnDestroy() {
  if (Engine* engine = Engine::CurrentOrNull())
    engine->Service<NavigationWorld>().Unregister(*this);
}

void NavMeshObstacle::Describe(TypeBuilder<NavMeshObstacle>& t) {
  t.Field("radius", &NavMeshObstacle::radius)      // metres, 0.5
      .Field("height", &NavMeshObstacle::height);  // metres, 2
}

}  // namespace cp
