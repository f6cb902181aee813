#pragma once
// The bomb's four wires, each cut with its own UI button, in the order blue, yellow, green; red
// is the trap. Cutting a wire plays its animation and effect and colours the countdown label;
// the next wire is armed (hint shown, button interactable) 2 s later. Green defuses the bomb,
// red sets it off; both outcomes are final.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"

namespace cp {

class Button;
class Text;

class BombDiffuse final : public Component {
 public:
  // Wire indexes shared by the four arrays.
  static constexpr int kBlue = 0;
  static constexpr int kYellow = 1;
  static constexpr int kGreen = 2;
  static constexpr int kRed = 3;
  static constexpr float kArmDelay = 2.0f;      // seconds from one cut to the next wire's arming
  static constexpr float kDefuseDelay = 1.0f;   // seconds from the green cut to the fade
  static constexpr float kExplodeDelay = 0.8f;  // seconds from the red cut to the fade
  static constexpr float kFadeDelay = 0.8f;     // seconds from the fade to the outcome's events
  static const Color kBlueColor;                // 8-bit 0, 0, 255, 255
  static const Color kYellowColor;              // 8-bit 255, 235, 4, 255
  static const Color kGreenColor;               // 8-bit 0, 255, 0, 255

  std::vector<Ref<GameObject>> Particles;  // effect per wire; index 3 is the explosion
  std::vector<Ref<GameObject>> Buttons;    // wire models with animators
  std::vector<Ref<GameObject>> Help;       // hints for wires 0 to 2, all under one hint group
  std::vector<Ref<Button>> UIButtons;      // the cut buttons, by wire index
  Ref<GameObject> Activated;               // shown when the bomb goes off
  Ref<GameObject> Difused;                 // shown when the bomb is defused
  Ref<Text> Timer;                         // the countdown label, coloured after the last cut
  EventList BombDiffuseComplete;           // fired when defusal has finished
  EventList BombDiffuseFail;               // fired when the bomb has gone off

  /// Switches on the first child of this object (the bomb close-up) and the hint at blue.
  void Start() override;
  /// Cuts blue: its animation and effect, the label blue, yellow armed 2 s later.
  void BlueButton();
  /// Cuts yellow: its animation and effect, the label yellow, green armed 2 s later.
  void YellowButton();
  /// Cuts green: defused, label and hints hidden, every button off, BombDiffuseComplete 1.8 s
  /// later.
  void GreenButton();
  /// Cuts red: explosion, label and hints hidden, no wire armed again, BombDiffuseFail 1.6 s later.
  void RedButton();
  /// The close-up child; three hints under one group; an effect, a wire model with its animator
  /// and a cut button for each of the four wires.
  static void Validate(const BombDiffuse& bomb, ValidationReport& report);
  static void Describe(TypeBuilder<BombDiffuse>& t);

 private:
  Routine CurrentButton(int Index, std::string AnimName);
  Routine NextButton(int Index);
  Routine DiffuseComplete();
  Routine GamOver();
  /// Hides the group that holds the hints.
  void HideHints();
  void SetAllInteractable(bool value);
  void PlayWire(int index, const std::string& state);
};

}  // namespace cp
