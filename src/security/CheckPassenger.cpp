#include "security/CheckPassenger.h"

#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

namespace {
constexpr float kFadeToEvents = 0.8f;    // s from the fade to the right call's event list
constexpr float kNoticeShown = 2.0f;     // s the wrong-decision notice stays up
constexpr float kNoticeToFade = 0.5f;    // s from the notice going off to the fade
constexpr float kFadeToGameOver = 0.7f;  // s from that fade to the fail panel
}  // namespace

void CheckPassenger::Start() {
  TakeButton(AcceptButton, &CheckPassenger::NotSuspectedPassenger);
  TakeButton(RejectButton, &CheckPassenger::SuspectedPassenger);
}

void CheckPassenger::SuspectedPassenger() {
  HidePanel();
  if (IsSuspectedPassenger)
    StartRoutine("S_Passenger", S_Passenger());
  else
    StartRoutine("Wrongdecision", Wrongdecision());
}

void CheckPassenger::NotSuspectedPassenger() {
  HidePanel();
  if (IsSuspectedPassenger)
    StartRoutine("Wrongdecision", Wrongdecision());
  else
    StartRoutine("Not_S_Passenger", Not_S_Passenger());
}

void CheckPassenger::WrongDecision() { StartRoutine("Wrongdecision", Wrongdecision()); }

// ---- Routines: the steps before the first wait run inside the press --------------------------

// The event list runs while the fade overlay still covers the screen; the sign goes with it, so
// the next passenger's turn starts clean.
Routine CheckPassenger::S_Passenger() {
  if (MakeRightDecision) MakeRightDecision->SetActive(true);
  GameManager::Instance->FadeIn();
  co_await Seconds(kFadeToEvents);
  if (MakeRightDecision) MakeRightDecision->SetActive(false);
  SuspectedPassengerEvents.Invoke();
}

Routine CheckPassenger::Not_S_Passenger() {
  if (MakeRightDecision) MakeRightDecision->SetActive(true);
  GameManager::Instance->FadeIn();
  co_await Seconds(kFadeToEvents);
  if (MakeRightDecision) MakeRightDecision->SetActive(false);
  SimplePassengerEvents.Invoke();
}

// A missing notice only loses the notice: the level still fails on time. A right sign still up
// from an earlier press gives way to the notice.
Routine CheckPassenger::Wrongdecision() {
  WrongDecisionEvents.Invoke();
  if (MakeRightDecision) MakeRightDecision->SetActive(false);
  if (MakeWrongDecision) MakeWrongDecision->SetActive(true);
  co_await Seconds(kNoticeShown);
  if (MakeWrongDecision) MakeWrongDecision->SetActive(false);
  co_await Seconds(kNoticeToFade);
  GameManager::Instance->FadeIn();
  co_await Seconds(kFadeToGameOver);
  GameManager::Instance->GameOver();
}

// ---- Helpers ----------------------------------------------------------------------------------

// Only the run-time handlers go: the buttons' scene-wired calls stay. A click after this
// component is destroyed does nothing.
void CheckPassenger::TakeButton(const Ref<Button>& button, void (CheckPassenger::*handler)()) {
  Button& b = *button;
  b.onClick.RemoveAllListeners();
  b.onClick.AddListener([owner = Ref<CheckPassenger>(this), handler] {
    if (CheckPassenger* live = owner.Get()) (live->*handler)();
  });
}

// The panel's hide animation is what takes the buttons out of reach; a panel without an
// animator stays up, and the decision still goes ahead.
void CheckPassenger::HidePanel() {
  Animator* animator = AcceptReject ? AcceptReject->GetComponent<Animator>() : nullptr;
  if (animator)
    animator->Play("ItemsAcceptRejectReverse");
  else
    Debug::Log("CheckPassenger: " + gameObject().Path() +
               ": the decision panel has no Animator to play \"ItemsAcceptRejectReverse\"");
}

void CheckPassenger::Describe(TypeBuilder<CheckPassenger>& t) {
  t.Field("AcceptButton", &CheckPassenger::AcceptButton)     // button: lets the passenger through
      .Field("RejectButton", &CheckPassenger::RejectButton)  // button: holds the passenger
      .Field("IsSuspectedPassenger", &CheckPassenger::IsSuspectedPassenger)  // default false
      .Field("SuspectedPassengerEvents", &CheckPassenger::SuspectedPassengerEvents)  // calls
      .Field("SimplePassengerEvents", &CheckPassenger::SimplePassengerEvents)        // calls
      .Field("MakeWrongDecision", &CheckPassenger::MakeWrongDecision)  // object: the notice
      .Field("AcceptReject", &CheckPassenger::AcceptReject)            // panel with an Animator
      .Field("MakeRightDecision", &CheckPassenger::MakeRightDecision)  // object: the sign, or none
      .Field("WrongDecisionEvents", &CheckPassenger::WrongDecisionEvents)  // calls, at the press
      .Op("SuspectedPassenger", &CheckPassenger::SuspectedPassenger)
      .Op("NotSuspectedPassenger", &CheckPassenger::NotSuspectedPassenger)
      .Op("WrongDecision", &CheckPassenger::WrongDecision);
}

}  // namespace cp
