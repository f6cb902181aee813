/*
 * Answers key queries from the EventSystem's state and holds none itself.
 */
#include "platform/ui/Input.h"

#include "platform/ui/EventSystem.h"

namespace cp {

bool Input::GetKeyDown(const std::string& keyName) {
  return EventSystem::Current().GetKeyDown(keyName);
}

}  // namespace cp
