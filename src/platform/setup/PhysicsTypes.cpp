// The physics and navigation components, as scene data names them.
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SphereCollider.h"
#include "platform/setup/PlatformTypes.h"

namespace cp {

// Ties each C++ component class to the string it is registered under, which is the text a scene or
// prefab gives as a component's "type". The string is a separate literal, so renaming a class does
// not change it, while editing the string stops existing files that use the old spelling from
// matching this entry.
void RegisterPhysicsTypes(TypeRegistry& registry) {
  registry.Add<Collider>("Collider");
  registry.Add<BoxCollider>("BoxCollider");
  registry.Add<SphereCollider>("SphereCollider");
  registry.Add<CapsuleCollider>("CapsuleCollider");
  registry.Add<Rigidbody>("Rigidbody");
  registry.Add<RaycastVehicle>("RaycastVehicle");
  // The 2D classes are entries of their own beside the 3D ones: "BoxCollider" and "BoxCollider2D"
  // name different types, so the suffix in the data decides which is meant.
  registry.Add<Collider2D>("Collider2D");
  registry.Add<BoxCollider2D>("BoxCollider2D");
  registry.Add<Rigidbody2D>("Rigidbody2D");
  registry.Add<NavMeshAgent>("NavMeshAgent");
  registry.Add<NavMeshObstacle>("NavMeshObstacle");
  registry.Add<NavMeshSettings>("NavMeshSettings");
}

}  // namespace cp
