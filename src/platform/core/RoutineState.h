#pragma once
// The engine's record of one running routine: the coroutine, the component that owns it, the
// name it was started under. The engine holds these; a component lists its own to stop them.
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace cp {

class Component;

struct RoutineState {
  Routine::Handle handle;
  Ref<Component> owner;
  std::string name;
  RoutineId id = 0;
  bool stopped = false;
  bool running = false;
};

}  // namespace cp
