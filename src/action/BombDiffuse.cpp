#include "action/BombDiffuse.h"

#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace cp {

namespace {
constexpr Color Rgba8(int r, int g, int b, int a) {
  return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}
}  // namespace

const Color BombDiffuse::kBlueColor = Rgba8(0, 0, 255, 255);
const Color BombDiffuse::kYellowColor = Rgba8(255, 235, 4, 255);
const Color BombDiffuse::kGreenColor = Rgba8(0, 255, 0, 255);

void BombDiffuse::Start() {
  // A bomb without its close-up child is broken scene data: the checked access faults and the
  // rest of the first frame (the hint) is abandoned, like any other broken reference.
  gameObject().GetChild(0).SetActive(true);
  At(Help, kBlue, "Help")->SetActive(true);
}

void BombDiffuse::BlueButton() {
  StartRoutine("CurrentButton", CurrentButton(kBlue, "ButtonBlue"));
  StartRoutine("NextButton", NextButton(kYellow));
  Timer->color = kBlueColor;
}

void BombDiffuse::YellowButton() {
  StartRoutine("CurrentButton", CurrentButton(kYellow, "ButtonYellow"));
  StartRoutine("NextButton", NextButton(kGreen));
  Timer->color = kYellowColor;
}

void BombDiffuse::GreenButton() {
  StartRoutine("CurrentButton", CurrentButton(kGreen, "ButtonGreen"));
  Timer->color = kGreenColor;
  Difused->SetActive(true);
  Timer->gameObject().SetActive(false);
  // A defused bomb has no next wire: its "cut next" tag goes with the cut, not a frame later.
  HideHints();
  SetAllInteractable(false);
  StartRoutine("DiffuseComplete", DiffuseComplete());
}

void BombDiffuse::RedButton() {
  // An exploded bomb stays exploded: a wire whose arming is still pending must not come back
  // to life and let the player defuse it after the fail.
  StopRoutine("NextButton");
  Activated->SetActive(true);
  Timer->gameObject().SetActive(false);
  HideHints();
  At(Particles, kRed, "Particles")->SetActive(true);
  At(UIButtons, kRed, "UIButtons")->SetInteractable(false);
  PlayWire(kRed, "ButtonRed");
  StartRoutine("GamOver", GamOver());
}

Routine BombDiffuse::CurrentButton(int Index, std::string AnimName) {
  co_await Seconds(0);
  At(Help, Index, "Help")->SetActive(false);
  At(Particles, Index, "Particles")->SetActive(true);
  At(UIButtons, Index, "UIButtons")->SetInteractable(false);
  PlayWire(Index, AnimName);
}

Routine BombDiffuse::NextButton(int Index) {
  co_await Seconds(kArmDelay);
  At(Help, Index, "Help")->SetActive(true);
  At(UIButtons, Index, "UIButtons")->SetInteractable(true);
}

Routine BombDiffuse::DiffuseComplete() {
  co_await Seconds(kDefuseDelay);
  GameManager::Instance->FadeIn();
  co_await Seconds(kFadeDelay);
  BombDiffuseComplete.Invoke();
}

Routine BombDiffuse::GamOver() {
  SetAllInteractable(false);
  co_await Seconds(kExplodeDelay);
  GameManager::Instance->FadeIn();
  co_await Seconds(kFadeDelay);
  BombDiffuseFail.Invoke();
}

void BombDiffuse::HideHints() {
  GameObject* group = At(Help, kBlue, "Help")->parent();
  if (!group) throw ScriptFault(At(Help, kBlue, "Help")->Path() + " has no hint group");
  group->SetActive(false);
}

void BombDiffuse::SetAllInteractable(bool value) {
  for (size_t i = 0; i < UIButtons.size(); ++i) UIButtons[i]->SetInteractable(value);
}

void BombDiffuse::PlayWire(int index, const std::string& state) {
  Animator* animator = At(Buttons, index, "Buttons")->GetComponent<Animator>();
  if (!animator) throw ScriptFault(At(Buttons, index, "Buttons")->Path() + " has no animator");
  animator->Play(state);
}

// The first frame shows the close-up and the blue hint; each cut reaches its wire's entry of the
// four per-wire lists and the next hint; the red wire hides the hints' group.
void BombDiffuse::Validate(const BombDiffuse& bomb, ValidationReport& report) {
  report.Children("", bomb.gameObject(), 1, "the bomb close-up");
  if (report.AtLeast("Help", bomb.Help.size(), kGreen + 1, "the blue, yellow and green hints") &&
      report.EachSet("Help", bomb.Help) && !bomb.Help[kBlue]->parent())
    report.Breach("Help", "\"" + bomb.Help[kBlue]->Path() + "\" is not under a hint group");
  const auto eachWire = [&report](std::string_view field, const auto& list) {
    return report.AtLeast(field, list.size(), kRed + 1, "one per wire, red last") &&
           report.EachSet(field, list);
  };
  eachWire("Particles", bomb.Particles);
  if (eachWire("Buttons", bomb.Buttons))
    for (const Ref<GameObject>& wire : bomb.Buttons) report.Carries<Animator>("Buttons", *wire);
  eachWire("UIButtons", bomb.UIButtons);
}

void BombDiffuse::Describe(TypeBuilder<BombDiffuse>& t) {
  t.Field("Particles", &BombDiffuse::Particles)     // 4 objects: cut effects, 3 the explosion
      .Field("Buttons", &BombDiffuse::Buttons)      // 4 wire models with animators
      .Field("Help", &BombDiffuse::Help)            // >= 3 hints (blue, yellow, green), one parent
      .Field("UIButtons", &BombDiffuse::UIButtons)  // 4 cut buttons: blue, yellow, green, red
      .Field("Activated", &BombDiffuse::Activated)  // shown on explosion
      .Field("Difused", &BombDiffuse::Difused)      // shown on defusal
      .Field("Timer", &BombDiffuse::Timer)          // countdown label, coloured by the cuts
      .Field("BombDiffuseComplete", &BombDiffuse::BombDiffuseComplete)  // 1.8 s after green
      .Field("BombDiffuseFail", &BombDiffuse::BombDiffuseFail)          // 1.6 s after red
      .Op("BlueButton", &BombDiffuse::BlueButton)
      .Op("YellowButton", &BombDiffuse::YellowButton)
      .Op("GreenButton", &BombDiffuse::GreenButton)
      .Op("RedButton", &BombDiffuse::RedButton);
}

}  // namespace cp
