#pragma once
// The damage model that the player's, the guards' and the bystanders' health share: a hit is a
// tagged collider entering the owner's trigger zone; it counts while the health is 0 or more and
// takes a fixed single-precision amount off it, so that ten hits of 0.1 take 1 below zero. The
// owner's death routine starts once, at the first counted hit that leaves the health at 0 or
// below. Effects and money drops are copies of templates placed with no rotation and never
// removed here (effect templates carry AutomaticDestroy; money removes itself when picked up).
#include <optional>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

namespace cp {

class Animator;
class Collider;
class Component;

namespace HealthSteps {

/// True if the collider's scene object carries `tag`.
bool HasTag(const Collider& other, std::string_view tag);
/// True while a hit still counts: the health is 0 or more.
bool Counts(float health);
/// The health after one hit of `amount`, in single precision.
float AfterHit(float health, float amount);
/// True once the health is at 0 or below (the death routine starts if it has not yet).
bool Dead(float health);
/// Clamps a health value from scene data into 0..1, with one log line naming the owner.
float ClampedAtLoad(float value, const Component& owner, const char* field);
/// Switches off the first box collider of the object and its descendants (the object first,
/// then its children depth-first, skipping inactive objects); nothing if there is none.
void SwitchOffFirstBox(GameObject& object);
/// A copy of `original` at `at` with no rotation; nothing (one log line) if it is not set.
void SpawnCopy(const Ref<GameObject>& original, Vec3 at, const Component& owner, const char* what);
/// The owner's animator: on its own object, else on the nearest parent that has one.
Animator* AnimatorOf(GameObject& object);
/// Plays `state` on the owner's animator, if it has one.
void PlayOn(GameObject& object, const char* state);
/// The health of the player, guard or bystander `object`, or nullopt when it has none.
std::optional<float> HealthOf(const GameObject& object);

}  // namespace HealthSteps

}  // namespace cp
