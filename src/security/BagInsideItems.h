#pragma once
// The screening of one bag: its items are shown one at a time under a highlight, beside the chart
// of allowed and forbidden items, and the player accepts or rejects each one with the shared
// decision buttons. A clean bag fully accepted fires CompleteEvents; a forbidden item rightly
// rejected fires FailEvents (the bag failed, not the player); any wrong decision ends the level.
// A right call shows the right-decision sign until its first wait is over; a wrong one first fires
// the event list of its kind (the scene sets the fail panel's reason there).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"

namespace cp {

class BagInsideItems final : public Component {
 public:
  std::vector<Ref<GameObject>> BagItems;     // screening order; each has Items and an Animator
  Ref<Button> AcceptButton;                  // the shared accept button
  Ref<Button> RejectButton;                  // the shared reject button
  EventList FailEvents;                      // a forbidden item was rightly rejected
  EventList CompleteEvents;                  // the last item was rightly accepted
  int ItemIndex = 0;                         // the item under judgement; 0 on every enable
  Ref<GameObject> ItemParticle;              // the highlight shown while an item waits
  Ref<GameObject> WrongDecisionPanel;        // the wrong-decision notice
  Ref<GameObject> AllowedOrDisAllowedItems;  // the chart of allowed and forbidden items
  Ref<GameObject> ItemsAcceptReject;         // the decision panel, with its Animator
  Ref<GameObject> RightDecisionPanel;        // the right-decision sign, or none
  EventList ForbiddenAcceptedEvents;         // fired when a forbidden item is accepted
  EventList AllowedRejectedEvents;           // fired when an allowed item is rejected

  /// Starts the screening: index 0, highlight, first item, chart and panel on, buttons taken.
  void OnEnable() override;
  /// The player accepts the item under judgement (the accept button's run-time handler).
  void AcceptItem();
  /// The player rejects the item under judgement (the reject button's run-time handler).
  void RejectItem();
  /// Empty when `items` is a valid bag, else what is wrong with it (reported at scene load).
  static std::string ProblemWith(const std::vector<Ref<GameObject>>& items);
  /// At least one item, each set and carrying Items.
  static void Validate(const BagInsideItems& bag, ValidationReport& report);
  static void Describe(TypeBuilder<BagInsideItems>& t);

 private:
  Routine ItemIsAccepted();
  Routine LastItemIsAccepted();
  Routine ItemIsRejected();
  Routine WrongDecision();
  /// The item at ItemIndex; a fault when the index is out of range or the entry is gone.
  GameObject& CurrentItem();
  /// The forbidden flag of the item at ItemIndex, read now.
  bool CurrentItemIsSuspected();
  void TakeButton(const Ref<Button>& button, void (BagInsideItems::*handler)());
  void PlayPanel(const std::string& state);
  static void PlayState(GameObject& object, const std::string& state);
  static void Show(const Ref<GameObject>& object, bool active);
  void ShowRightSign(bool active);
};

}  // namespace cp
