#pragma once
// An event list: calls wired in scene data (persistent), then listeners added by code at run
// time, in order. Invoke works from a snapshot, so listeners added during an invocation are first
// called by the next one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace cp {

struct OpInfo;

struct PersistentCall {
  std::string target;  // the path as written in scene data (for messages)
  std::string call;    // "Type.Operation"
  ObjectHandle targetHandle;
  const OpInfo* op = nullptr;
  Value arg;
};

class EventList {
 public:
  /// Calls every persistent call, then every runtime listener. A missing target or a fault in an
  /// entry propagates: the rest of the list is abandoned together with the calling callback.
  void Invoke() const;
  /// Adds a runtime listener (called after the persistent calls, in the order added).
  void AddListener(std::function<void()> listener);
  /// Removes the runtime listeners; persistent calls wired in scene data stay.
  void RemoveAllListeners();
  void AddPersistentCall(PersistentCall call) { persistent_.push_back(std::move(call)); }
  const std::vector<PersistentCall>& PersistentCalls() const { return persistent_; }
  std::vector<PersistentCall>& PersistentCalls() { return persistent_; }
  int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
  int ListenerCount() const { return listeners_ ? static_cast<int>(listeners_->size()) : 0; }

 private:
  using Listeners = std::vector<std::function<void()>>;
  std::vector<PersistentCall> persistent_;
  // Shared so that an invocation holds a cheap snapshot; changes copy the list when shared.
  std::shared_ptr<Listeners> listeners_;
};

}  // namespace cp
