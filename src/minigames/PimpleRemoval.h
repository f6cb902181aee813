#pragma once
// The pimples on the face in the mirror: once treated they fade out in steps of a tenth every
// 0.4 s until they are faint, and a touch of cream halves them at once.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace cp {

class GameObject;

class PimpleRemoval final : public Component {
 public:
  static constexpr float kStepSeconds = 0.4f;  // s between two fade steps
  static constexpr float kStep = 0.1f;         // opacity taken per step
  static constexpr float kHalf = 0.5f;         // opacity ReduceAlpha sets

  /// Starts the step-by-step fade of every child's sprite.
  void CompletePimpleRemove();
  /// Sets every child sprite of `ChangeAlpha` to half opacity at once.
  void ReduceAlpha(GameObject* ChangeAlpha);
  /// The current opacity of the pimples.
  float Transparency() const { return PimpleTranspaency; }
  static void Describe(TypeBuilder<PimpleRemoval>& t);

 private:
  Routine FadeStep();
  static void SetChildAlpha(GameObject& parent, float alpha);

  // Single precision on purpose: from 1 the ninth step falls just below 0.1 and the fade stops
  // there, leaving the pimples faint rather than gone.
  float PimpleTranspaency = 1;
};

}  // namespace cp
