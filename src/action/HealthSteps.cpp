/*
 * Holds the small steps that the health components are built from, so that the player, guards and
 * bystanders follow the same rules. An owner asks HasTag and Counts about a hit, applies AfterHit,
 * and then asks Dead; the functions keep no state, so the health and the death flag stay with the
 * owner. HealthOf goes the other way and reads the health back from whichever component an object
 * has.
 */
#include "action/HealthSteps.h"

#include <algorithm>
#include <string>
#include "action/GuardHealth.h"
#include "action/PeopleHealth.h"
#include "action/PlayerHealth.h"

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace cp::HealthSteps {

bool HasTag(const Collider& other, std::string_view tag) {
  return other.gameObject().CompareTag(std::string(tag));
}

// Zero passes both this test and Dead: an owner at exactly 0 is dead, yet one more hit still
// counts. Below 0 only Dead holds.
bool Counts(float health) { return health >= 0.0f; }

float AfterHit(float health, float amount) { return health - amount; }

bool Dead(float health) { return health <= 0.0f; }

// A loaded 1.5 comes back as 1 and -0.2 as 0, each with a log line; a value already in range
// passes silently.
float ClampedAtLoad(float value, const Component& owner, const char* field) {
  const float clamped = std::clamp(value, 0.0f, 1.0f);
  if (clamped != value)
    Debug::Log(owner.Type().name + " on \"" + owner.gameObject().Path() + "\": " + field + " " +
               std::to_string(value) + " is outside 0..1, clamped to " + std::to_string(clamped));
  return clamped;
}

void SwitchOffFirstBox(GameObject& object) {
  if (BoxCollider* box = object.GetComponentInChildren<BoxCollider>()) box->SetEnabled(false);
}

void SpawnCopy(const Ref<GameObject>& original, Vec3 at, const Component& owner, const char* what) {
  const GameObject* source = original.Get();
  if (!source) {
    Debug::Log(owner.Type().name + " on \"" + owner.gameObject().Path() + "\": no " + what +
               " to copy");
    return;
  }
  Instantiate(*source, at, Quat{});
}

Animator* AnimatorOf(GameObject& object) {
  // The search starts at the object itself and climbs to the root, so a collider on a child part
  // still finds the animator of the whole figure.
  for (GameObject* o = &object; o; o = o->parent())
    if (Animator* animator = o->GetComponent<Animator>()) return animator;
  return nullptr;
}

void PlayOn(GameObject& object, const char* state) {
  if (Animator* animator = AnimatorOf(object)) animator->Play(state);
}

// The first match wins, in the order player, guard, bystander. The number is not clamped and can
// be below 0 after the last hit.
std::optional<float> HealthOf(const GameObject& object) {
  if (const PlayerHealth* player = object.GetComponent<PlayerHealth>()) return player->Health;
  if (const GuardHealth* guard = object.GetComponent<GuardHealth>()) return guard->Health;
  if (const PeopleHealth* person = object.GetComponent<PeopleHealth>()) return person->Health;
  return std::nullopt;
}

}  // namespace cp::HealthSteps
