#pragma once
// The shared on-screen action button: many zones (waypoints, doors, vehicle boarding, props) use
// one button. A zone that wants it, when the player enters, shows it, removes every click handler
// added at run time and adds its own as the only one; when the player leaves, it hides the button
// and removes the run-time handlers again. Handlers wired in the scene data are never touched, and
// the zone entered last owns the button.
#include <functional>

#include "platform/core/GameObject.h"

namespace cp {

class Button;

class ActionButtonProtocol {
 public:
  /// Shows `button` and makes `handler` its only run-time click handler (null button: fault).
  static void Take(const Ref<Button>& button, std::function<void()> handler);
  /// Take with `owner->*operation` as the handler; a click after `owner` is gone does nothing.
  template <class C>
  static void Take(const Ref<Button>& button, C* owner, void (C::*operation)()) {
    Take(button, [ref = Ref<C>(owner), operation] {
      if (C* live = ref.Get()) (live->*operation)();
    });
  }
  /// Hides `button` and removes its run-time click handlers (null button: fault).
  static void Release(const Ref<Button>& button);
  /// Hides `button`, leaving its handlers as they are (null button: fault).
  static void Hide(const Ref<Button>& button);
};

}  // namespace cp
