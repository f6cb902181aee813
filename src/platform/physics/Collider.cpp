/*
 * Common ground of the 3D colliders: it ties their enabling and disabling to registration with the
 * physics world, and gives the derived shapes their scale, usable lengths and bad-size messages.
 * Derived WorldShape methods collect one bad flag over several UsableLength calls and then hand it
 * to ReportBadSize.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace cp {

Rigidbody* Collider::attachedRigidbody() const {
  // The search starts at the collider's own object, so a body there wins over one on an ancestor.
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    if (Rigidbody* body = o->GetComponent<Rigidbody>()) return body;
  return nullptr;
}

Vec3 Collider::LossyScale() const {
  Vec3 scale{1, 1, 1};
  // Multiplies axis by axis and leaves rotations out, so a rotated child under an unevenly scaled
  // parent is not skewed.
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    scale = scale * o->transform().localScale;
  return scale;
}

void Collider::OnEnable() { Engine::Current().Service<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() { Engine::Current().Service<PhysicsWorld>().Unregister(*this); }

void Collider::OnDestroy() {
  // Unlike OnEnable and OnDisable, this copes with there being no current engine, and then has
  // nothing to unregister from.
  if (Engine* engine = Engine::CurrentOrNull()) engine->Service<PhysicsWorld>().Unregister(*this);
}

float Collider::UsableLength(float value, bool& bad) {
  if (!std::isfinite(value)) {
    bad = true;
    return 0.001f;
  }
  // The flag is only ever set, never cleared, so one bad length among several stays visible to the
  // caller.
  if (value <= 0) bad = true;
  return std::max(std::fabs(value), 0.001f);
}

void Collider::ReportBadSize(bool bad, const std::string& what) const {
  if (bad && !badSizeLogged_)
    Debug::Log(Type().name + " on \"" + gameObject().Path() + "\": " + what);
  // Must be called with good sizes too, since that is what re-arms the message.
  badSizeLogged_ = bad;
}

std::string Collider::Format(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

std::string Collider::Format(Vec3 v) {
  return "(" + Format(v.x) + ", " + Format(v.y) + ", " + Format(v.z) + ")";
}

void Collider::Describe(TypeBuilder<Collider>& t) {
  t.Field("isTrigger", &Collider::isTrigger)  // bool, false: a zone that reports enter and leave
      .Field("center", &Collider::center);    // metres in the object's frame, (0, 0, 0)
}

}  // namespace cp
