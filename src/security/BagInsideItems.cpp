#include "security/BagInsideItems.h"

#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "security/Items.h"

namespace cp {

namespace {
constexpr float kNextItemShown = 1.5f;   // s from an accepted item to the next one
constexpr float kNextItemLit = 0.5f;     // s from the next item shown to its highlight
constexpr float kEndAfterFade = 0.8f;    // s from the fade to the bag's event list
constexpr float kNoticeToFade = 2.0f;    // s the wrong-decision notice shows before the fade
constexpr float kFadeToGameOver = 0.7f;  // s from that fade to the fail panel
}  // namespace

void BagInsideItems::OnEnable() {
  ItemIndex = 0;
  Show(ItemParticle, true);
  At(BagItems, 0, "BagItems")->SetActive(true);
  Show(AllowedOrDisAllowedItems, true);
  Show(ItemsAcceptReject, true);
  TakeButton(AcceptButton, &BagInsideItems::AcceptItem);
  TakeButton(RejectButton, &BagInsideItems::RejectItem);
}

void BagInsideItems::AcceptItem() {
  if (CurrentItemIsSuspected()) {
    ForbiddenAcceptedEvents.Invoke();
    StartRoutine("WrongDecision", WrongDecision());
  } else if (ItemIndex == static_cast<int>(BagItems.size()) - 1)
    StartRoutine("LastItemIsAccepted", LastItemIsAccepted());
  else
    StartRoutine("ItemIsAccepted", ItemIsAccepted());
}

void BagInsideItems::RejectItem() {
  if (CurrentItemIsSuspected())
    StartRoutine("ItemIsRejected", ItemIsRejected());
  else {
    AllowedRejectedEvents.Invoke();
    StartRoutine("WrongDecision", WrongDecision());
  }
}

std::string BagInsideItems::ProblemWith(const std::vector<Ref<GameObject>>& items) {
  if (items.empty()) return "the list is empty: a bag needs at least one item";
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string entry = "entry " + std::to_string(i);
    if (!items[i]) return entry + " is not set";
    if (!items[i]->GetComponent<Items>())
      return entry + " (\"" + items[i]->Path() + "\") has no Items";
  }
  return "";
}

// ---- Routines: the steps before the first wait run inside the press --------------------------

Routine BagInsideItems::ItemIsAccepted() {
  PlayPanel("ItemsAcceptRejectReverse");
  PlayState(CurrentItem(), "ItemFalse");
  Show(ItemParticle, false);
  ShowRightSign(true);
  ++ItemIndex;
  co_await Seconds(kNextItemShown);
  ShowRightSign(false);
  PlayPanel("ItemsAcceptReject");
  // The index as it is now: a press during the wait has already judged this item.
  CurrentItem().SetActive(true);
  co_await Seconds(kNextItemLit);
  Show(ItemParticle, true);
}

Routine BagInsideItems::LastItemIsAccepted() {
  PlayPanel("ItemsAcceptRejectReverse");
  PlayState(CurrentItem(), "ItemFalse");
  Show(ItemParticle, false);
  ShowRightSign(true);
  GameManager::Instance->FadeIn();
  co_await Seconds(kEndAfterFade);
  ShowRightSign(false);
  CompleteEvents.Invoke();
}

Routine BagInsideItems::ItemIsRejected() {
  PlayPanel("ItemsAcceptRejectReverse");
  PlayState(CurrentItem(), "ItemFalse");
  Show(ItemParticle, false);
  ShowRightSign(true);
  GameManager::Instance->FadeIn();
  co_await Seconds(kEndAfterFade);
  ShowRightSign(false);
  FailEvents.Invoke();
}

// The notice is left on screen: the fail panel comes over it.
Routine BagInsideItems::WrongDecision() {
  PlayPanel("ItemsAcceptRejectReverse");
  ShowRightSign(false);
  Show(WrongDecisionPanel, true);
  co_await Seconds(kNoticeToFade);
  GameManager::Instance->FadeIn();
  co_await Seconds(kFadeToGameOver);
  GameManager::Instance->GameOver();
}

// ---- Helpers ----------------------------------------------------------------------------------

GameObject& BagInsideItems::CurrentItem() {
  Ref<GameObject>& item = At(BagItems, ItemIndex, "ItemIndex");
  if (!item) throw ScriptFault("BagItems[" + std::to_string(ItemIndex) + "] is missing");
  return *item;
}

bool BagInsideItems::CurrentItemIsSuspected() {
  GameObject& item = CurrentItem();
  const Items* marker = item.GetComponent<Items>();
  if (!marker) throw ScriptFault(item.Path() + " has no Items");
  return marker->IsSuspectedItem;
}

// Only the run-time handlers go: the buttons' scene-wired calls stay. A click after this
// component is destroyed does nothing.
void BagInsideItems::TakeButton(const Ref<Button>& button, void (BagInsideItems::*handler)()) {
  Button& b = *button;
  b.onClick.RemoveAllListeners();
  b.onClick.AddListener([owner = Ref<BagInsideItems>(this), handler] {
    if (BagInsideItems* live = owner.Get()) (live->*handler)();
  });
}

// A missing panel, animator or object is broken scene data: the checked access faults and ends
// the press or routine step there, like any other broken reference.
void BagInsideItems::PlayPanel(const std::string& state) { PlayState(*ItemsAcceptReject, state); }

void BagInsideItems::PlayState(GameObject& object, const std::string& state) {
  Animator* animator = object.GetComponent<Animator>();
  if (!animator) throw ScriptFault(object.Path() + " has no Animator to play \"" + state + "\"");
  animator->Play(state);
}

void BagInsideItems::Show(const Ref<GameObject>& object, bool active) { object->SetActive(active); }

// The sign is optional: a bag without one is judged the same.
void BagInsideItems::ShowRightSign(bool active) {
  if (RightDecisionPanel) RightDecisionPanel->SetActive(active);
}

// A bag without items, or with an item lacking Items, is reported when the scene loads; the
// scene still loads, and the screening faults where it reaches the broken entry.
void BagInsideItems::Validate(const BagInsideItems& bag, ValidationReport& report) {
  const std::string problem = ProblemWith(bag.BagItems);
  if (!problem.empty()) report.Breach("BagItems", problem);
}

void BagInsideItems::Describe(TypeBuilder<BagInsideItems>& t) {
  t.Field("BagItems", &BagInsideItems::BagItems)  // objects with Items and "ItemFalse"; ≥ 1
      .Field("AcceptButton", &BagInsideItems::AcceptButton)      // button: accepts the item
      .Field("RejectButton", &BagInsideItems::RejectButton)      // button: rejects the item
      .Field("FailEvents", &BagInsideItems::FailEvents)          // calls: forbidden item rejected
      .Field("CompleteEvents", &BagInsideItems::CompleteEvents)  // calls: last item accepted
      .Field("ItemIndex", &BagInsideItems::ItemIndex)            // default 0, reset on enable
      .Field("ItemParticle", &BagInsideItems::ItemParticle)      // object: the highlight
      .Field("WrongDecisionPanel", &BagInsideItems::WrongDecisionPanel)  // object: the notice
      .Field("AllowedOrDisAllowedItems", &BagInsideItems::AllowedOrDisAllowedItems)  // the chart
      .Field("ItemsAcceptReject", &BagInsideItems::ItemsAcceptReject)    // panel with an Animator
      .Field("RightDecisionPanel", &BagInsideItems::RightDecisionPanel)  // object: sign, or none
      .Field("ForbiddenAcceptedEvents", &BagInsideItems::ForbiddenAcceptedEvents)  // calls
      .Field("AllowedRejectedEvents", &BagInsideItems::AllowedRejectedEvents)      // calls
      .Op("AcceptItem", &BagInsideItems::AcceptItem)
      .Op("RejectItem", &BagInsideItems::RejectItem);
}

}  // namespace cp
