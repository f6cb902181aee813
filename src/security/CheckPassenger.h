#pragma once
// The judgement of one passenger at the security desk: the officer lets the passenger through
// (Accept) or holds them as a suspect (Reject). Whether the passenger really is the suspect is
// set in the scene data. A right call fades the screen and, 0.8 s later, fires one of two event
// lists, with the right-decision sign shown from the press until then; a wrong call fires its
// event list at once (the scene sets the fail panel's reason there), shows the wrong-decision
// notice for 2 s and ends the level 3.2 s after the press. On its first frame the check takes the
// shared decision buttons over: it removes their run-time click handlers (the scene's own stay) and
// installs its own, so the check started last owns them. Every press starts a new routine; running
// ones are never stopped.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"

namespace cp {

class CheckPassenger final : public Component {
 public:
  Ref<Button> AcceptButton;            // the let-through button
  Ref<Button> RejectButton;            // the hold-as-suspect button
  bool IsSuspectedPassenger = false;   // true for the suspect
  EventList SuspectedPassengerEvents;  // fired 0.8 s after a suspect was rightly held
  EventList SimplePassengerEvents;     // fired 0.8 s after an innocent was rightly let through
  Ref<GameObject> MakeWrongDecision;   // the wrong-decision notice, shown for 2 s
  Ref<GameObject> AcceptReject;        // the panel carrying the buttons, with its Animator
  Ref<GameObject> MakeRightDecision;   // the right-decision sign, shown until the event list
  EventList WrongDecisionEvents;       // fired at a wrong press, before the notice

  /// Takes the decision buttons over (once, on the component's first frame).
  void Start() override;
  /// The officer holds the passenger (the Reject button's handler).
  void SuspectedPassenger();
  /// The officer lets the passenger through (the Accept button's handler).
  void NotSuspectedPassenger();
  /// Fails the level through the wrong-decision routine, whoever the passenger is.
  void WrongDecision();
  static void Describe(TypeBuilder<CheckPassenger>& t);

 private:
  Routine S_Passenger();
  Routine Not_S_Passenger();
  Routine Wrongdecision();
  void TakeButton(const Ref<Button>& button, void (CheckPassenger::*handler)());
  void HidePanel();
};

}  // namespace cp
