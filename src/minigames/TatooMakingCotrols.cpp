/*
 * Poses the customer by using one index into three parallel lists: mark, animator state and camera
 * viewpoint. InvokeFunction starts a timed routine that fires its event lists and, in the middle,
 * poses the customer for the body part held in the studio's ParentTatoo. That field must therefore
 * be set before the pose step, which the preview of a design does. The pose after the tattoo is a
 * separate call and uses the index just past the last body part.
 */
#include "minigames/TatooMakingCotrols.h"

#include "minigames/TattooController.h"
#include "mission/MoveCamera.h"
#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"

namespace cp {

namespace {
// The studio is looked up on each call and not stored, so a studio that replaced an earlier one is
// picked up.
TattooController& Studio() {
  Check(TattooController::instance.Get() != nullptr, "there is no tattoo studio");
  return *TattooController::instance;
}
}  // namespace

void TatooMakingCotrols::Start() { Debug::Log("AfterTaoo:" + std::to_string(AfterTatoo)); }

void TatooMakingCotrols::InvokeFunction() { StartRoutine("invokefunction", invokefunction()); }

// MidEvents fire before the customer moves, so their listeners still find the old pose. With
// MidWait 1 and lastWait 2, Events fire at 0 s, the pose follows at about 1 s and WaitEvents at
// about 3 s.
Routine TatooMakingCotrols::invokefunction() {
  Events.Invoke();
  co_await Seconds(MidWait);
  MidEvents.Invoke();
  CustomerPositionForTatoo();
  co_await Seconds(lastWait);
  WaitEvents.Invoke();
}

void TatooMakingCotrols::CustomerPositionForTatoo() {
  Debug::Log("invoke");
  // Read when the pose is taken, not when the sequence starts, so a change of body part during
  // MidWait still counts.
  const int part = Studio().ParentTatoo;
  At(TatooCollider, part, "TatooCollider")->SetActive(true);
  Pose(part);
}

void TatooMakingCotrols::CustomerPositionAfterTatoo() {
  // With 3 body parts, indexes 0 to 2 are their poses and 3 is the pose afterwards.
  AfterTatoo = static_cast<int>(Studio().bodyParts.size());
  Pose(AfterTatoo);
}

// The same index must mean the same pose in all three lists; an entry inserted into only one of
// them would shift its later poses against the others.
void TatooMakingCotrols::Pose(int index) {
  CustomerPositionANdRotation(At(CustomerPositions, index, "CustomerPositions").Get());
  Animator* animator = Customer->GetComponent<Animator>();
  Check(animator != nullptr, "the customer has no Animator");
  animator->Play(At(Animations, index, "Animations"));
  Studio().CameraViewer->currentview = At(CameraViews, index, "CameraViews");
}

void TatooMakingCotrols::CustomerPositionANdRotation(Transform* mark) {
  Check(mark != nullptr, "the customer's mark is missing");
  Transform& customer = Customer->transform();
  // Only position and rotation are taken over; the customer keeps its own scale and parent.
  customer.SetPosition(mark->position());
  customer.SetRotation(mark->rotation());
}

void TatooMakingCotrols::Validate(const TatooMakingCotrols& customer, ValidationReport& report) {
  report.Set("Customer", customer.Customer);
  if (customer.Customer) report.Carries<Animator>("Customer", *customer.Customer);
  // The number of tattoo areas sets the expected sizes: 4 areas call for 5 marks, 5 animator
  // states and 5 viewpoints.
  const size_t areas = customer.TatooCollider.size();
  report.AtLeast("TatooCollider", areas, 1, "a tattoo area");
  report.EachSet("TatooCollider", customer.TatooCollider);
  // One pose per body part, and the pose after the tattoo.
  report.SameSize("CustomerPositions", customer.CustomerPositions.size(), "TatooCollider + 1",
                  areas + 1);
  report.SameSize("Animations", customer.Animations.size(), "TatooCollider + 1", areas + 1);
  report.SameSize("CameraViews", customer.CameraViews.size(), "TatooCollider + 1", areas + 1);
  report.EachSet("CustomerPositions", customer.CustomerPositions);
  report.EachSet("CameraViews", customer.CameraViews);
}

void TatooMakingCotrols::Describe(TypeBuilder<TatooMakingCotrols>& t) {
  t.Field("CustomerPositions", &TatooMakingCotrols::CustomerPositions)  // marks, parts + 1
      .Field("Animations", &TatooMakingCotrols::Animations)             // animator states
      .Field("CameraViews", &TatooMakingCotrols::CameraViews)           // viewpoints
      .Field("Customer", &TatooMakingCotrols::Customer)                 // the posed model
      .Field("Events", &TatooMakingCotrols::Events)                     // start, first
      .Field("MidEvents", &TatooMakingCotrols::MidEvents)               // after MidWait
      .Field("WaitEvents", &TatooMakingCotrols::WaitEvents)             // after lastWait
      .Field("MidWait", &TatooMakingCotrols::MidWait)                   // s
      .Field("lastWait", &TatooMakingCotrols::lastWait)                 // s
      .Field("TatooCollider", &TatooMakingCotrols::TatooCollider)       // tattoo areas
      .Op("InvokeFunction", &TatooMakingCotrols::InvokeFunction)
      .Op("CustomerPositionForTatoo", &TatooMakingCotrols::CustomerPositionForTatoo)
      .Op("CustomerPositionAfterTatoo", &TatooMakingCotrols::CustomerPositionAfterTatoo)
      .Op("CustomerPositionANdRotation", &TatooMakingCotrols::CustomerPositionANdRotation);
}

}  // namespace cp
