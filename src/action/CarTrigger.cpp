#include "action/CarTrigger.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace cp {
namespace {
// A listed object that is gone (a removed bystander) is skipped with a line; the rest still
// switch.
void SetAll(const std::vector<Ref<GameObject>>& list, bool active, const Component& owner) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (GameObject* o = list[i].Get())
      o->SetActive(active);
    else
      Debug::Log("CarTrigger on \"" + owner.gameObject().Path() + "\": entry " + std::to_string(i) +
                 " is missing");
  }
}
}  // namespace

void CarTrigger::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("Player")) Swap(true);
}

void CarTrigger::OnTriggerExit(Collider& other) {
  if (other.gameObject().CompareTag("Player")) Swap(false);
}

void CarTrigger::Swap(bool entering) {
  SetAll(ObjectsToShow, entering, *this);
  SetAll(ObjectsToHide, !entering, *this);
}

void CarTrigger::Describe(TypeBuilder<CarTrigger>& t) {
  t.Field("ObjectsToShow", &CarTrigger::ObjectsToShow)      // shown while the player is inside
      .Field("ObjectsToHide", &CarTrigger::ObjectsToHide);  // hidden meanwhile
}

}  // namespace cp
