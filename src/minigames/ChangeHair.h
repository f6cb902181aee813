#pragma once
// The hair salon at home: each style button swaps the hair on the mirror model (and on the
// player's model) with a sparkle; the confirm button fades the screen and hands over to the
// scene's list.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/Routine.h"

namespace cp {

class Button;
class GameObject;
class ParticleSystem;

class ChangeHair final : public Component {
 public:
  static constexpr float kSwapDelay = 1.0f;      // s of sparkle before the hair changes
  static constexpr float kUnlockDelay = 1.25f;   // s from the change to the confirm button
  static constexpr float kConfirmDelay = 2.0f;   // s of sparkle before the fade
  static constexpr float kHandOverDelay = 0.8f;  // s from the fade to SelecedHairEvent

  Ref<ParticleSystem> HeartParticle;       // sparkle, switched on and off
  Ref<ParticleSystem> ShineParticle;       // second sparkle
  int CurrentHair = 0;                     // the style shown
  Ref<Button> SelectBtn;                   // confirms the style; unlocked after a change
  std::vector<Ref<GameObject>> Hairs;      // style i on the salon model
  std::vector<Ref<GameObject>> ModelHair;  // style i on the player's model
  EventList SelecedHairEvent;              // invoked when a style is confirmed

  void Start() override;
  /// Cancels a style change still running and starts one to style `index`.
  void changeHair(int index);
  /// Starts the confirmation: sparkles, fade, SelecedHairEvent.
  void SelectHair();
  /// Every style is on both models.
  static void Validate(const ChangeHair& hair, ValidationReport& report);
  static void Describe(TypeBuilder<ChangeHair>& t);

 private:
  Routine StyleChange(int index);
  Routine Confirmation();
  void Sparkles(bool on);
};

}  // namespace cp
