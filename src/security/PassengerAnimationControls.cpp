#include "security/PassengerAnimationControls.h"

#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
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

void PassengerAnimationControls::Describe(TypeBuilder<PassengerAnimationControls>& t) {
  t.Field("Name", &PassengerAnimationControls::Name);  // exact object name of the passenger
}

}  // namespace cp
