/*
 * Goes through the environment list once at creation and activates each object that still exists,
 * so one missing entry doesn't hold back those after it.
 */
#include "mission/EnvActivator.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void EnvActivator::Awake() {
  const size_t count = Enviroment.size();
  for (size_t i = 0; i < count; ++i) {
    GameObject* part = Enviroment[i].Get();
    if (!part) {
      // The index is logged because a missing object has no path to name it by.
      Debug::Log("EnvActivator on \"" + gameObject().Path() + "\": Enviroment entry " +
                 std::to_string(i) + " is gone; skipped");
      continue;
    }
    part->SetActive(true);
  }
}

void EnvActivator::Describe(TypeBuilder<EnvActivator>& t) {
  t.Field("Enviroment", &EnvActivator::Enviroment);  // objects switched on at creation, in order
}

}  // namespace cp
