/*
 * Runs the wired calls first, looking up each target by handle at the moment of its call, then the
 * listeners from a shared list that is copied before a change if an invocation still holds it.
 */
#include "platform/core/EventList.h"

#include "platform/core/TypeRegistry.h"

namespace cp {

void EventList::Invoke() const {
  for (size_t i = 0; i < persistent_.size(); ++i) {
    const PersistentCall& call = persistent_[i];
    Object* target = Object::Lookup(call.targetHandle);
    if (!target)
      throw ScriptFault("event list target \"" + call.target + "\" of " + call.call +
                        " is missing");
    call.op->call(*target, call.arg);
  }
  if (!listeners_) return;
  // The snapshot keeps the list alive and unchanged while its listeners run.
  std::shared_ptr<Listeners> snapshot = listeners_;
  for (const auto& listener : *snapshot) listener();
}

void EventList::AddListener(std::function<void()> listener) {
  if (!listeners_)
    listeners_ = std::make_shared<Listeners>();
  else if (listeners_.use_count() > 1)
    listeners_ = std::make_shared<Listeners>(*listeners_);
  listeners_->push_back(std::move(listener));
}

// Drops only this list's own pointer, so an Invoke that already took its snapshot still calls
// those listeners.
void EventList::RemoveAllListeners() { listeners_.reset(); }

}  // namespace cp
