#pragma once
// The 2D trigger world of UI items: rectangles in screen space, checked after each physics step.
// A pair is reported when at least one collider is a trigger and at least one moves with a 2D
// body. Unlike 3D zones, switching a collider off or deactivating its object delivers leave (in the
// next step, before that step's other notifications); destroying it is silent.
#include <vector>

#include "platform/physics/TriggerPairs.h"

namespace cp {

class Collider2D;

class Physics2DWorld {
 public:
  /// Finds this step's overlaps and delivers leave (pending ones first), then enter.
  void Step();
  /// An enabled collider on an active object takes part from the next step.
  void Register(Collider2D& collider);
  /// Ends the collider's overlaps; their leave notifications go out in the next step.
  void Unregister(Collider2D& collider);
  /// Drops the collider's overlaps and pending notifications without a word (it is destroyed).
  void Forget(Collider2D& collider);
  /// The overlapping pairs after the last step.
  const std::vector<TriggerPair>& Overlaps() const { return pairs_.Current(); }

 private:
  std::vector<Collider2D*> colliders_;  // registration order
  std::vector<TriggerPair> pendingLeaves_;
  TriggerPairs pairs_;
};

}  // namespace cp
