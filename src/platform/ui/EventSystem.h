#pragma once
// The UI event system: the engine's own service (Engine::Service) that takes pointer and key
// input from the window layer or the walkthrough driver, and at the input step of the next frame
// routes it to the UI. It lives as long as the engine, across scene loads; what it remembers of
// a press refers to objects by handle, so a press on an object of an unloaded scene just ends.
//
// Routing: a pointer hits the topmost raycast target under it (UiDrawList order: canvas sorting
// order, then hierarchy, later on top), among the images and texts with raycastTarget whose UI
// groups all block raycasts. Each event goes to the first object, from the hit object up
// through its parents, with an active and enabled component that overrides the event's hook (the
// registry notes the overrides of every registered class), and there to every such component,
// each call a separate callback under Engine::Guard.
// - Press: pointer-down; the object taking it (else the first click handler) holds the press;
//   the first drag handler holds the drag.
// - Move: once the pointer is dragThreshold pixels from the press (at once when the pointer-down
//   handler cleared useDragThreshold), begin-drag goes to the drag
//   holder (and pointer-up to a different press holder, which then gets no click); every move
//   then sends a drag whose delta is the movement in screen pixels since the previous drag (the
//   first one counts from the press point, so the drags add up to the whole movement).
// - Release: pointer-up to the press holder; a click when the click handler under the pointer
//   is the press holder; a drop to the drop handler under the pointer and end-drag to the drag
//   holder when a drag was going on.
// Objects that are inactive by then get nothing. Input works at every time scale.
// Controls of the whole screen (the camera's touch look) read the pressed pointers as they stand
// after the input step, each with whether it went down on a raycast target.
//
// Screen positions are pixels, origin at the bottom-left corner, y up (the window layer flips
// its y). Keys are named "left", "right", "up", "down", "space", "return", "escape",
// "backspace", "a" … "z", "0" … "9".
//
// Typed text (TypeText) goes, like keys, to the frame of the next input step, for the selected
// object: the input field last pressed (a press anywhere else clears the selection).
#include <map>
#include <string>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/PointerEventData.h"

namespace cp {

class EventSystem final : public EngineService {
 public:
  float dragThreshold = 10;  // pixels a pressed pointer moves before a drag begins

  /// The running engine's event system (made on first use).
  static EventSystem& Current();

  /// Queues a press of pointer `pointerId` (a finger, or 0 for the mouse).
  void PointerDown(int pointerId, Vec2 screenPosition);
  /// Queues a movement of a pointer.
  void PointerMove(int pointerId, Vec2 screenPosition);
  /// Queues the release of a pointer.
  void PointerUp(int pointerId, Vec2 screenPosition);
  /// Queues a key press by name.
  void KeyDown(const std::string& keyName);
  /// True during the frame whose input step took a press of `keyName`.
  bool GetKeyDown(const std::string& keyName) const;
  /// Queues typed text (UTF-8) for the selected object.
  void TypeText(const std::string& utf8) { pendingText_ += utf8; }
  /// The text typed for this frame (taken at its input step).
  const std::string& InputString() const { return inputString_; }
  /// The object that takes typed text, or nullptr.
  GameObject* selectedObject() const { return selected_.Get(); }
  /// Makes `object` the one that takes typed text (nullptr: none).
  void SetSelectedObject(GameObject* object) { selected_ = object; }
  /// True while pointer `pointerId` is pressed (as of the last input step).
  bool IsPressed(int pointerId) const { return pointers_.count(pointerId) > 0; }

  /// A pressed pointer as a control of the whole screen sees it (the camera's touch look).
  struct PressedPointer {
    int pointerId = 0;
    unsigned press = 0;  // numbers the presses, so a new press of the same pointer tells apart
    Vec2 position;       // where it is now
    bool onUi = false;   // it went down on a raycast target
  };
  /// Every pressed pointer as of the last input step, by pointer id.
  std::vector<PressedPointer> PressedPointers() const;

  /// The topmost raycast target under `screenPosition`, or nullptr.
  GameObject* Raycast(Vec2 screenPosition) const;
  /// The screen centre of a UI object; false (and why, when asked) if it is not shown.
  static bool ScreenCenterOf(GameObject& object, Vec2& out, std::string* why = nullptr);
  /// Queues a press and a release at the screen centre of `object`, as a finger would tap it.
  bool Tap(GameObject& object, std::string* why = nullptr, int pointerId = 0);

  void OnSceneActivated(Scene&) override;
  void ProcessInput() override;

 private:
  enum class Kind { Down, Move, Up };
  struct Queued {
    Kind kind = Kind::Down;
    int pointerId = 0;
    Vec2 position;
  };
  struct Pointer {
    PointerEventData data;
    Vec2 lastDragPosition;
    unsigned press = 0;
    bool pressedOnUi = false;
  };
  void HandleDown(int id, Vec2 position);
  void HandleMove(int id, Vec2 position);
  void HandleUp(int id, Vec2 position);

  std::vector<Queued> queue_;
  std::vector<std::string> pendingKeys_;
  std::vector<std::string> keysDown_;
  std::string pendingText_;
  std::string inputString_;
  Ref<GameObject> selected_;
  std::map<int, Pointer> pointers_;
  unsigned presses_ = 0;
  int laidOutWidth_ = 0;
  int laidOutHeight_ = 0;
};

}  // namespace cp
