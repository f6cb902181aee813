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

// The event list runs while the fade overlay still covers the screen.
Routine CheckPassenger::S_Passenger() {
  GameManager::Instance->FadeIn();
  co_await Seconds(kFadeToEvents);
  SuspectedPassengerEvents.Invoke();
}

Routine CheckPassenger::Not_S_Passenger() {
  GameManager::Instance->FadeIn();
  co_await Seconds(kFadeToEvents);
  SimplePassengerEvents.Invoke();
}

// A missing notice only loses the notice: the level still fails on time.
Routine CheckPassenger::Wrongdecision() {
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
      .Op("SuspectedPassenger", &CheckPassenger::SuspectedPassenger)
      .Op("NotSuspectedPassenger", &CheckPassenger::NotSuspectedPassenger)
      .Op("WrongDecision", &CheckPassenger::WrongDecision);
}

}  // namespace cp
