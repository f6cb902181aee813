/*
 * Runs single operations on a model's Animator, transform or AI controller, and on the player's
 * Animator for lookAround. Model and ModelAnimator look their object up afresh on each call and
 * return null after logging, so callers act only on a non-null result. Arguments that are read
 * through here are tested with Check before the model is looked up; ChangeAnimator and NewTarget
 * pass their pointer on as it is.
 */
#include "mission/ModelsAnimator.h"

#include "core/GameManager.h"
#include "platform/core/Debug.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/packages/AICharacterControl.h"

namespace cp {

void ModelsAnimator::Animationtrue(const std::string& anim) {
  if (Animator* animator = ModelAnimator("Animationtrue")) animator->SetBool(anim, true);
}

void ModelsAnimator::Animationfalse(const std::string& anim) {
  if (Animator* animator = ModelAnimator("Animationfalse")) animator->SetBool(anim, false);
}

void ModelsAnimator::ModelPositionAndRotation(GameObject* DummyPosition) {
  // Tested before the model lookup, so a missing argument is noticed even when the model is gone.
  Check(DummyPosition != nullptr, "no position object given");
  if (GameObject* m = Model("ModelPositionAndRotation")) {
    m->transform().SetPosition(DummyPosition->transform().position());
    m->transform().SetRotation(DummyPosition->transform().rotation());
  }
}

void ModelsAnimator::ModelPositionAndRotation1(GameObject* DummyPosition) {
  Check(DummyPosition != nullptr, "no position object given");
  if (GameObject* m = Model("ModelPositionAndRotation1")) {
    Transform& t = m->transform();
    // Detached first, so the local scale copied below is no longer multiplied by a parent's scale.
    // A marker with local scale 1 under a parent of scale 2 therefore gives a model of scale 1.
    t.SetParent(nullptr);
    t.SetPosition(DummyPosition->transform().position());
    t.SetRotation(DummyPosition->transform().rotation());
    t.localScale = DummyPosition->transform().localScale;
  }
}

void ModelsAnimator::lookAround(const std::string& anim) {
  StartRoutine("LookArround", LookArround(anim));
}

void ModelsAnimator::NullAnimator() {
  if (Animator* animator = ModelAnimator("NullAnimator")) animator->SetController(nullptr);
}

void ModelsAnimator::ChangeAnimator(const AnimatorController* Anim) {
  if (Animator* animator = ModelAnimator("ChangeAnimator")) animator->SetController(Anim);
}

void ModelsAnimator::TinaAndAlan(Animator* Anim) {
  Check(Anim != nullptr, "no animator given");
  if (Animator* animator = ModelAnimator("TinaAndAlan")) {
    // The controller goes in first, so the layer weight and the bool are applied with the new one
    // in place.
    animator->SetController(Anim->runtimeAnimatorController());
    animator->SetLayerWeight(1, 1);
    animator->SetBool("Brush", true);
  }
}

void ModelsAnimator::LayerWaitSetTrue(int index) {
  if (Animator* animator = ModelAnimator("LayerWaitSetTrue")) animator->SetLayerWeight(index, 1);
}

void ModelsAnimator::LayerWaitSetFalse(int index) {
  if (Animator* animator = ModelAnimator("LayerWaitSetFalse")) animator->SetLayerWeight(index, 0);
}

void ModelsAnimator::NewTarget(Transform* Target) {
  GameObject* m = Model("NewTarget");
  if (!m) return;
  AICharacterControl* ai = m->GetComponent<AICharacterControl>();
  if (!ai) {
    Debug::Log("ModelsAnimator on \"" + gameObject().Path() + "\": the model \"" + m->Path() +
               "\" has no AI character controller; NewTarget skipped");
    return;
  }
  ai->SetTarget(Target);
}

// The name is taken by value because the coroutine outlives the call that started it: after the
// wait, a reference to the caller's string could dangle.
Routine ModelsAnimator::LookArround(std::string anim) {
  if (Animator* animator = PlayerAnimator()) animator->SetBool(anim, true);
  co_await Seconds(kLookAroundSeconds);
  // Looked up again, because a pointer kept across the wait could be stale if the player or its
  // Animator was replaced meanwhile.
  if (Animator* animator = PlayerAnimator()) animator->SetBool(anim, false);
}

// The operations reach `model` through this lookup. A null result has already been logged, so
// callers add no message of their own; `operation` serves only as the name in that message.
GameObject* ModelsAnimator::Model(const char* operation) const {
  GameObject* m = model.Get();
  if (!m)
    Debug::Log("ModelsAnimator on \"" + gameObject().Path() + "\": the model is gone; " +
               operation + " skipped");
  return m;
}

// A model that is gone is logged by Model, so only a missing Animator is logged here and each
// failure gives one line.
Animator* ModelsAnimator::ModelAnimator(const char* operation) const {
  GameObject* m = Model(operation);
  if (!m) return nullptr;
  Animator* animator = m->GetComponent<Animator>();
  if (!animator)
    Debug::Log("ModelsAnimator on \"" + gameObject().Path() + "\": the model \"" + m->Path() +
               "\" has no Animator; " + operation + " skipped");
  return animator;
}

// Needs the GameManager instance and its player to be set, both when the look-around starts and
// again when it ends.
Animator* ModelsAnimator::PlayerAnimator() {
  GameObject& player = *GameManager::Instance->player;
  Animator* animator = player.GetComponent<Animator>();
  if (!animator) Debug::Log("ModelsAnimator: the player \"" + player.Path() + "\" has no Animator");
  return animator;
}

void ModelsAnimator::Describe(TypeBuilder<ModelsAnimator>& t) {
  t.Field("model", &ModelsAnimator::model)  // the character under remote control
      .Op("Animationtrue", &ModelsAnimator::Animationtrue)
      .Op("Animationfalse", &ModelsAnimator::Animationfalse)
      .Op("ModelPositionAndRotation", &ModelsAnimator::ModelPositionAndRotation)
      .Op("ModelPositionAndRotation1", &ModelsAnimator::ModelPositionAndRotation1)
      .Op("lookAround", &ModelsAnimator::lookAround)
      .Op("NullAnimator", &ModelsAnimator::NullAnimator)
      .Op("ChangeAnimator", &ModelsAnimator::ChangeAnimator)
      .Op("TinaAndAlan", &ModelsAnimator::TinaAndAlan)
      .Op("LayerWaitSetTrue", &ModelsAnimator::LayerWaitSetTrue)
      .Op("LayerWaitSetFalse", &ModelsAnimator::LayerWaitSetFalse)
      .Op("NewTarget", &ModelsAnimator::NewTarget);
}

}  // namespace cp
