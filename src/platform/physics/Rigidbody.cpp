/*
 * Connects a body to the physics world: enabling registers it, disabling or destroying unregisters
 * it, and a new velocity is pushed across at once. Changes to the kinematic and gravity flags are
 * only stored in the component's fields.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace cp {
namespace {
// These two put the member setters into the free-function form that Describe hands to Setter.
void SetKinematic(Rigidbody& body, bool value) { body.SetIsKinematic(value); }
void SetGravity(Rigidbody& body, bool value) { body.SetUseGravity(value); }
}  // namespace

void Rigidbody::SetVelocity(Vec3 value) {
  if (isKinematic) return;
  velocity_ = value;
  // PushVelocity receives only the body, so velocity_ has to be set before this call. Without an
  // engine the value is still kept in the component.
  if (Engine* engine = Engine::CurrentOrNull()) engine->Service<PhysicsWorld>().PushVelocity(*this);
}

void Rigidbody::OnEnable() { Engine::Current().Service<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDisable() { Engine::Current().Service<PhysicsWorld>().Unregister(*this); }

void Rigidbody::OnDestroy() {
  if (Engine* engine = Engine::CurrentOrNull()) engine->Service<PhysicsWorld>().Unregister(*this);
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass)                         // kilograms, 1
      .Field("isKinematic", &Rigidbody::isKinematic)        // bool, false: follows its transform
      .Field("useGravity", &Rigidbody::useGravity)          // bool, true
      .Field("freezeRotation", &Rigidbody::freezeRotation)  // bool, false: contacts never turn it
      .Field("friction", &Rigidbody::friction)              // 0..1, 0.5 (0 for characters)
      .Setter("isKinematic", &SetKinematic)
      .Setter("useGravity", &SetGravity);
}

}  // namespace cp
