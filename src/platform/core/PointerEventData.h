#pragma once
// What the UI event system hands to the pointer hooks of a component (OnPointerDown, OnDrag, …),
// and which of those hooks a component class overrides. The event system sends an event to the
// first object, from the one under the pointer up through its parents, that has an active and
// enabled component overriding the hook; the registry works out the overrides at registration.
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace cp {

class Component;
class GameObject;

/// One pointer (a finger or the mouse) as the event system tracks it from press to release.
/// Positions are screen pixels with the origin at the bottom-left corner and y up.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;       // where the pointer is now
  Vec2 pressPosition;  // where it went down
  Vec2 delta;          // movement since the previous drag event (screen pixels)
  bool dragging = false;
  bool eligibleForClick = false;  // cleared when a drag takes the press away
  // Set at each press; a pointer-down handler that must follow the pointer from its first pixel
  // (a joystick's knob) clears it, and the drag then begins with the first movement.
  bool useDragThreshold = true;
  Ref<GameObject> pointerCurrentRaycast;  // the topmost raycast target under the pointer
  Ref<GameObject> pointerPress;           // the object that took the press (pointer-down or click)
  Ref<GameObject> rawPointerPress;        // the raycast target that was hit at the press
  Ref<GameObject> pointerDrag;            // the object that takes the drag events
};

/// The pointer hooks of Component, as bits.
enum PointerHook : unsigned {
  kPointerDownHook = 1u << 0,
  kPointerUpHook = 1u << 1,
  kPointerClickHook = 1u << 2,
  kBeginDragHook = 1u << 3,
  kDragHook = 1u << 4,
  kEndDragHook = 1u << 5,
  kDropHook = 1u << 6,
};

namespace pointer_hooks {
template <class M>
constexpr bool IsBaseHook() {
  return std::is_same_v<M, void (Component::*)(PointerEventData&)>;
}
}  // namespace pointer_hooks

/// The pointer hooks that component class T overrides. A hook counts as overridden when T (or a
/// class between T and Component) declares it; one declared private or protected cannot be named
/// here, which also means that T declares it.
template <class T>
constexpr unsigned PointerHooksOf() {
  using pointer_hooks::IsBaseHook;
  unsigned hooks = 0;
  if constexpr (!requires { requires IsBaseHook<decltype(&T::OnPointerDown)>(); })
    hooks |= kPointerDownHook;
  if constexpr (!requires { requires IsBaseHook<decltype(&T::OnPointerUp)>(); })
    hooks |= kPointerUpHook;
  if constexpr (!requires { requires IsBaseHook<decltype(&T::OnPointerClick)>(); })
    hooks |= kPointerClickHook;
  if constexpr (!requires { requires IsBaseHook<decltype(&T::OnBeginDrag)>(); })
    hooks |= kBeginDragHook;
  if constexpr (!requires { requires IsBaseHook<decltype(&T::OnDrag)>(); }) hooks |= kDragHook;
  if constexpr (!requires { requires IsBaseHook<decltype(&T::OnEndDrag)>(); })
    hooks |= kEndDragHook;
  if constexpr (!requires { requires IsBaseHook<decltype(&T::OnDrop)>(); }) hooks |= kDropHook;
  return hooks;
}

}  // namespace cp
