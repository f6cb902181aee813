#pragma once
// Remote control of a non-player character for the level scripts: its animator's bools, layer
// weights and controller, its pose, and the walk target of its AI character controller. One
// operation, lookAround, acts on the player's character instead. A model that is gone (a
// bystander killed and destroyed) is logged and left alone.
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace cp {

class ModelsAnimator final : public Component {
 public:
  static constexpr float kLookAroundSeconds = 0.5f;

  Ref<GameObject> model;  // the character, with an animator (and, to walk, an AI controller)

  /// The model's animator bool `anim` set true.
  void Animationtrue(const std::string& anim);
  /// The model's animator bool `anim` set false.
  void Animationfalse(const std::string& anim);
  /// The model put at the world position and rotation of `DummyPosition`.
  void ModelPositionAndRotation(GameObject* DummyPosition);
  /// The model detached to the top level, then put at `DummyPosition`'s pose and local scale.
  void ModelPositionAndRotation1(GameObject* DummyPosition);
  /// The player's (not the model's) animator bool `anim` true, then false 0.5 s later.
  void lookAround(const std::string& anim);
  /// The model's animator controller removed.
  void NullAnimator();
  /// The model's animator controller replaced by `Anim`.
  void ChangeAnimator(const AnimatorController* Anim);
  /// The model takes the controller of animator `Anim`, layer 1 at weight 1 and "Brush" true.
  void TinaAndAlan(Animator* Anim);
  /// Weight 1 for the model's animator layer `index`.
  void LayerWaitSetTrue(int index);
  /// Weight 0 for the model's animator layer `index`.
  void LayerWaitSetFalse(int index);
  /// The model's AI character controller walks to `Target` from now on.
  void NewTarget(Transform* Target);
  static void Describe(TypeBuilder<ModelsAnimator>& t);

 private:
  Routine LookArround(std::string anim);
  GameObject* Model(const char* operation) const;
  Animator* ModelAnimator(const char* operation) const;
  static Animator* PlayerAnimator();
};

}  // namespace cp
