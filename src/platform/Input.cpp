/*
 * Forwards key-down queries to the current event system, keeping no state.
 */
#include "platform/Input.h"

#include "platform/EventSystem.h"

namespace cp {

bool Input::GetKeyDown(const std::string& keyName) {
  return EventSystem::Current().GetKeyDown(keyName);
}

}  // namespace cp
