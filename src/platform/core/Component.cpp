/*
 * Connects a component to the engine, which runs its hooks, routines and delayed calls; the
 * component keeps the state flags that decide whether a hook is due. Transform and name come from
 * the owning object, so it must be attached before they are read.
 */
#include "platform/core/Component.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/RoutineState.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::GetName() const { return gameObject_->name; }

const TypeInfo& Component::Type() const {
  if (!type_) {
    type_ = Engine::Current().Registry().TypeOf(*this);
    // An unregistered class falls back to the base type, and that answer is cached too.
    if (!type_) type_ = &Engine::Current().Registry().ComponentBase();
  }
  return *type_;
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // The flag is already stored, so here only the hook is skipped. The enableCalled_ tests below
  // keep OnEnable and OnDisable strictly paired.
  if (!gameObject_ || !awoken_ || destroying_ || !gameObject_->activeInHierarchy()) return;
  Engine& engine = Engine::Current();
  if (value && !enableCalled_)
    engine.OnComponentEnabled(*this);
  else if (!value && enableCalled_)
    engine.OnComponentDisabled(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineId Component::StartRoutine(const std::string& name, Routine routine) {
  return Engine::Current().StartRoutine(*this, name, std::move(routine));
}

void Component::StopRoutine(const std::string& name) {
  Engine::Current().StopRoutines(*this, &name, 0);
}

void Component::StopRoutine(RoutineId id) {
  // Id 0 with no name is what StopAllRoutines passes, so without this test a zero id would end
  // every routine.
  if (id != 0) Engine::Current().StopRoutines(*this, nullptr, id);
}

void Component::StopAllRoutines() { Engine::Current().StopRoutines(*this, nullptr, 0); }

int Component::RunningRoutines(const std::string& name) const {
  int n = 0;
  for (const RoutineState* r : routines_)
    if (name.empty() || r->name == name) ++n;
  return n;
}

void Component::Invoke(const std::string& method, float delay) {
  const OpInfo* op = Type().FindOp(method, false);
  if (!op || op->param != ParamKind::None) {
    Debug::Log("Invoke: " + Type().name + " has no operation \"" + method + "\" without arguments");
    return;
  }
  // Captures the handle, not the pointer, because the component may be destroyed during the delay;
  // the lookup then yields null and the call is dropped.
  ObjectHandle self = Handle();
  Engine::Current().ScheduleCall(*this, method, delay, [self, op] {
    if (Object* target = Object::Lookup(self)) op->call(*target, Value{});
  });
}

void Component::CancelInvoke(const std::string& method) {
  Engine::Current().CancelCalls(*this, &method);
}

bool Component::IsInvoking(const std::string& method) const {
  return Engine::Current().HasCalls(*this, &method);
}

}  // namespace cp
