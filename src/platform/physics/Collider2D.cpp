#include "platform/physics/Collider2D.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace cp {

bool Collider2D::HasBody() const {
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    if (o->GetComponent<Rigidbody2D>()) return true;
  return false;
}

void Collider2D::OnEnable() { Engine::Current().Service<PhysicsWorld>().Register(*this); }

void Collider2D::OnDisable() {
  // Destroying an item is silent; only switching it off says goodbye.
  PhysicsWorld& world = Engine::Current().Service<PhysicsWorld>();
  if (gameObject().IsDestroying())
    world.Forget(*this);
  else
    world.Unregister(*this);
}

void Collider2D::OnDestroy() {
  if (Engine* engine = Engine::CurrentOrNull()) engine->Service<PhysicsWorld>().Forget(*this);
}

void Collider2D::Describe(TypeBuilder<Collider2D>& t) {
  t.Field("isTrigger", &Collider2D::isTrigger)  // bool, false: a zone that reports enter and leave
      .Field("offset", &Collider2D::offset);    // screen units from the object's position, (0, 0)
}

}  // namespace cp
