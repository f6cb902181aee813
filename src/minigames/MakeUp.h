#pragma once
// The finishing touch of the make-up at the mirror: sparkles, a fade, the face in its made-up
// look, and the hair button unlocked for the next step.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/storage/Asset.h"

namespace cp {

class Button;
class GameObject;
class Material;
class ParticleSystem;

class MakeUp final : public Component {
 public:
  static constexpr float kSparkleSeconds = 2.0f;  // s of sparkles before the fade
  static constexpr float kSwapSeconds = 0.75f;    // s from the fade to the new look

  Ref<ParticleSystem> HeartParticle;      // sparkle, switched on and off
  Ref<ParticleSystem> ShineParticle;      // second sparkle
  AssetRef<Material> ChangeFaceMaterial;  // the made-up face
  Ref<GameObject> Face;                   // the face model (a skinned mesh renderer)
  Ref<Button> HairBtn;                    // opens the hair step; unlocked at the end

  /// Starts the finish: sparkles, fade, the made-up face, the hair button.
  void Makeup();
  static void Validate(const MakeUp& makeUp, ValidationReport& report);
  static void Describe(TypeBuilder<MakeUp>& t);

 private:
  Routine Finish();
  void Sparkles(bool on);
};

}  // namespace cp
