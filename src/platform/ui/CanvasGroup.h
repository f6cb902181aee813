#pragma once
// A UI group: fades, and lets or stops input to, the UI element it sits on and everything below
// it. Groups multiply: an element's alpha is the product of the enabled groups on it and above
// it; one enabled group with blocksRaycasts off above an element passes it no pointer events,
// one with interactable off makes the buttons below it take no clicks. A group with
// ignoreParentGroups stops the walk upwards.
#include "platform/core/Component.h"

namespace cp {

class CanvasGroup final : public Component {
 public:
  float alpha = 1;
  bool blocksRaycasts = true;
  bool interactable = true;
  bool ignoreParentGroups = false;

  /// Sets alpha (for scene data).
  void SetAlpha(float value) { alpha = value; }
  /// Sets blocksRaycasts (for scene data).
  void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
  /// Sets interactable (for scene data).
  void SetInteractable(bool value) { interactable = value; }

  /// The product of the alphas of the enabled groups on `object` and above it.
  static float AlphaOf(const GameObject& object);
  /// False if an enabled group on `object` or above it has blocksRaycasts off.
  static bool RaycastsAllowed(const GameObject& object);
  /// False if an enabled group on `object` or above it has interactable off.
  static bool InteractionAllowed(const GameObject& object);
  static void Describe(TypeBuilder<CanvasGroup>& t);
};

}  // namespace cp
