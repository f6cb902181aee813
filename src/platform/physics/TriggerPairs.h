#pragma once
// The bookkeeping of trigger overlaps shared by the 3D and the 2D world: which collider pairs
// overlap, which pairs began and ended in a step, in a deterministic order (the creation order of
// the first collider's object, then the second's, then of the colliders themselves), and the
// guarded delivery of one notification to every component of an object.
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace cp {

/// Two overlapping colliders: `first` is the trigger zone (of two zones, the earlier created).
struct TriggerPair {
  ObjectHandle first, second;
  uint64_t order[4] = {0, 0, 0, 0};  // object serials, then collider serials
  /// Builds the pair of `zone` (a trigger) and `other` in its canonical order.
  static TriggerPair Of(const Component& zone, const Component& other, bool otherIsTrigger);
  friend bool operator<(const TriggerPair& a, const TriggerPair& b);
  friend bool operator==(const TriggerPair& a, const TriggerPair& b);
};

class TriggerPairs {
 public:
  /// Replaces the overlapping pairs by `now` (in any order, duplicates allowed) and appends the
  /// pairs that began and those that ended, each sorted.
  void Update(std::vector<TriggerPair> now, std::vector<TriggerPair>& began,
              std::vector<TriggerPair>& ended);
  /// Drops every pair that involves `collider` and returns them, sorted.
  std::vector<TriggerPair> Forget(ObjectHandle collider);
  /// Drops every pair.
  void Clear() { pairs_.clear(); }
  /// The overlapping pairs, sorted.
  const std::vector<TriggerPair>& Current() const { return pairs_; }

 private:
  std::vector<TriggerPair> pairs_;  // sorted
};

/// Calls `notify(component)` for every component of `receiver` (disabled ones included) while the
/// object stays active, each call guarded as one callback named `operation`. Components added
/// meanwhile wait for the next notification.
template <class F>
void NotifyComponents(GameObject& receiver, const char* operation, F&& notify) {
  const ObjectHandle self = receiver.Handle();
  if (!receiver.activeInHierarchy() || receiver.IsDestroying()) return;
  const size_t count = receiver.components().size();
  for (size_t i = 0; i < count; ++i) {
    if (!Object::Lookup(self) || !receiver.activeInHierarchy()) return;
    if (i >= receiver.components().size()) return;
    Component* c = receiver.components()[i].get();
    Engine::Guard(c, operation, [&] { notify(*c); });
  }
}

}  // namespace cp
