#pragma once
// A highlight that runs along a trail of sprites. The object's children form the trail; each
// holds two sprites (its first and second child), SpriteRenderers or UI images. Enabled, it dims
// every sprite to alpha 0.6, then lights one sprite at a time (alpha 1) for `time` seconds each,
// first and second sprite of each child in turn, wrapping round, until the object is switched off.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace cp {

class Trails final : public Component {
 public:
  float time = 0.3f;

  /// Starts the highlight from the beginning (routine "StartTrails").
  void OnEnable() override;

  /// Every child of the object holds two sprites (SpriteRenderer or Image).
  static void Validate(const Trails& trails, ValidationReport& report);
  static void Describe(TypeBuilder<Trails>& t);

 private:
  Routine StartTrails();
};

}  // namespace cp
