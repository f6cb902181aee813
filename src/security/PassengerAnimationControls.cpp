/*
 * Clears the "Walk" flag on one named object's animator when its collider enters, and checks
 * beforehand that the scene holds such an object. Both halves compare the name in the same exact
 * way, so a name that passes the check can also match at run time.
 */
#include "security/PassengerAnimationControls.h"

#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/physics/Collider.h"

namespace cp {

void PassengerAnimationControls::OnTriggerEnter(Collider& other) {
  GameObject& passenger = other.gameObject();
  if (passenger.name != Name) return;
  if (Animator* animator = passenger.GetComponent<Animator>())
    animator->SetBool("Walk", false);
  else
    Debug::Log("PassengerAnimationControls: " + passenger.Path() + " has no Animator to stop");
}

// Without such an object the passenger this zone is for walks on through the desk.
void PassengerAnimationControls::Validate(const PassengerAnimationControls& zone,
                                          ValidationReport& report) {
  // Keeps the two failures apart: a matching name without an Animator gives the first message, no
  // matching name the second.
  bool named = false;
  const bool found = report.AnyObject([&](const GameObject& object) {
    // Returning false lets the search go on, so a later object of the same name that has an
    // Animator still passes.
    if (object.name != zone.Name) return false;
    named = true;
    return object.GetComponent<Animator>() != nullptr;
  });
  if (found) return;
  report.Breach("Name", named ? "no object named \"" + zone.Name + "\" has an Animator"
                              : "no object in the scene is named \"" + zone.Name + "\"");
}

void PassengerAnimationControls::Describe(TypeBuilder<PassengerAnimationControls>& t) {
  t.Field("Name", &PassengerAnimationControls::Name);  // exact object name of the passenger
}

}  // namespace cp
