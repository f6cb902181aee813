/*
 * Turns queued pointer and key input into callbacks on UI components. PointerDown, KeyDown and
 * their like only append to queues; ProcessInput renews the layout if the screen size changed,
 * swaps in the new keys and text, then replays the pointer events in order of arrival. HandleDown,
 * HandleMove and HandleUp keep one record per pointer id from press to release, which remembers
 * the press and drag targets. Raycast finds the object under the pointer, and the helpers at the
 * top find the nearest ancestor that takes an event and deliver it.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/device/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiDrawList.h"

namespace cp {

namespace {
const char* HookName(unsigned hook) {
  switch (hook) {
    case kPointerDownHook:
      return "OnPointerDown";
    case kPointerUpHook:
      return "OnPointerUp";
    case kPointerClickHook:
      return "OnPointerClick";
    case kBeginDragHook:
      return "OnBeginDrag";
    case kDragHook:
      return "OnDrag";
    case kEndDragHook:
      return "OnEndDrag";
    case kDropHook:
      return "OnDrop";
  }
  return "pointer event";
}

void CallHook(Component& c, unsigned hook, PointerEventData& data) {
  switch (hook) {
    case kPointerDownHook:
      return c.OnPointerDown(data);
    case kPointerUpHook:
      return c.OnPointerUp(data);
    case kPointerClickHook:
      return c.OnPointerClick(data);
    case kBeginDragHook:
      return c.OnBeginDrag(data);
    case kDragHook:
      return c.OnDrag(data);
    case kEndDragHook:
      return c.OnEndDrag(data);
    case kDropHook:
      return c.OnDrop(data);
  }
}

// The type's hook mask is tested first, so a component whose type does not list the hook is never
// called for it.
bool Takes(const Component& c, unsigned hook) {
  return (c.Type().pointerHooks & hook) && c.isActiveAndEnabled() && !c.gameObject().IsDestroying();
}

bool HasHandler(const GameObject& o, unsigned hook) {
  if (!o.activeInHierarchy()) return false;
  for (const auto& c : o.components())
    if (Takes(*c, hook)) return true;
  return false;
}

// The first object from `start` up through its parents that takes `hook`, or nullptr.
GameObject* HandlerFor(GameObject* start, unsigned hook) {
  for (GameObject* o = start; o; o = o->parent())
    if (HasHandler(*o, hook)) return o;
  return nullptr;
}

// Sends `hook` to every component of `target` that takes it; each call is its own callback.
void Send(GameObject* target, unsigned hook, PointerEventData& data) {
  if (!target) return;
  // The handle is looked up before each call because an earlier handler may have destroyed the
  // target, which would leave the raw pointer dangling.
  const ObjectHandle handle = target->Handle();
  const size_t count = target->components().size();
  for (size_t i = 0; i < count; ++i) {
    // A handler may deactivate the object or add components; those added wait for the next event.
    if (!Object::Lookup(handle) || i >= target->components().size()) return;
    Component* c = target->components()[i].get();
    if (!Takes(*c, hook)) continue;
    Engine::Guard(c, HookName(hook), [&] { CallHook(*c, hook, data); });
  }
}

// Sends `hook` to the first handler from `start` upwards; returns that object, or nullptr.
GameObject* SendUpwards(GameObject* start, unsigned hook, PointerEventData& data) {
  GameObject* handler = HandlerFor(start, hook);
  Send(handler, hook, data);
  return handler;
}

// Squared, so that callers compare with a squared threshold and need no root.
float SqrDistance(Vec2 a, Vec2 b) {
  const Vec2 d = a - b;
  return d.x * d.x + d.y * d.y;
}
}  // namespace

EventSystem& EventSystem::Current() { return Engine::Current().Service<EventSystem>(); }

void EventSystem::PointerDown(int pointerId, Vec2 screenPosition) {
  queue_.push_back({Kind::Down, pointerId, screenPosition});
}

void EventSystem::PointerMove(int pointerId, Vec2 screenPosition) {
  queue_.push_back({Kind::Move, pointerId, screenPosition});
}

void EventSystem::PointerUp(int pointerId, Vec2 screenPosition) {
  queue_.push_back({Kind::Up, pointerId, screenPosition});
}

void EventSystem::KeyDown(const std::string& keyName) { pendingKeys_.push_back(keyName); }

bool EventSystem::GetKeyDown(const std::string& keyName) const {
  return std::find(keysDown_.begin(), keysDown_.end(), keyName) != keysDown_.end();
}

GameObject* EventSystem::Raycast(Vec2 screenPosition) const {
  const std::vector<UiDrawItem> items = UiDrawList::Collect();
  // Walks the list backwards, so where raycast targets overlap the later item gets the pointer.
  // Items that are not raycast targets let it through to those before them.
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->raycastTarget && it->screenRect.Contains(screenPosition)) return it->object;
  return nullptr;
}

bool EventSystem::ScreenCenterOf(GameObject& object, Vec2& out, std::string* why) {
  auto fail = [&](const std::string& reason) {
    if (why) *why = "\"" + object.Path() + "\" " + reason;
    return false;
  };
  if (!object.activeInHierarchy()) return fail("is not active");
  RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect) return fail("has no RectTransform");
  Canvas* canvas = rect->RootCanvas();
  if (!canvas || !canvas->enabled()) return fail("is not on an enabled canvas");
  out = rect->ScreenCenter();
  return true;
}

// True means only that the press and release were queued. They run at the next ProcessInput and go
// through Raycast, so an element covering the centre takes the tap instead.
bool EventSystem::Tap(GameObject& object, std::string* why, int pointerId) {
  Vec2 centre;
  if (!ScreenCenterOf(object, centre, why)) return false;
  PointerDown(pointerId, centre);
  PointerUp(pointerId, centre);
  return true;
}

void EventSystem::OnSceneActivated(Scene&) {
  UiDrawList::LayoutAll();
  laidOutWidth_ = Screen::width();
  laidOutHeight_ = Screen::height();
}

void EventSystem::ProcessInput() {
  // A new screen size moves every anchored element; lay them out before anyone reads them.
  if (laidOutWidth_ != Screen::width() || laidOutHeight_ != Screen::height()) {
    UiDrawList::LayoutAll();
    laidOutWidth_ = Screen::width();
    laidOutHeight_ = Screen::height();
  }
  // The keys gathered since the last call become current and the previous ones are dropped, so
  // GetKeyDown reports a key until the next ProcessInput.
  keysDown_.swap(pendingKeys_);
  pendingKeys_.clear();
  inputString_.swap(pendingText_);
  pendingText_.clear();
  // Handlers may queue more input; it waits for the next frame.
  std::vector<Queued> events;
  events.swap(queue_);
  for (const Queued& e : events) {
    switch (e.kind) {
      case Kind::Down:
        HandleDown(e.pointerId, e.position);
        break;
      case Kind::Move:
        HandleMove(e.pointerId, e.position);
        break;
      case Kind::Up:
        HandleUp(e.pointerId, e.position);
        break;
    }
  }
}

std::vector<EventSystem::PressedPointer> EventSystem::PressedPointers() const {
  std::vector<PressedPointer> out;
  out.reserve(pointers_.size());
  for (const auto& [id, p] : pointers_)
    out.push_back({id, p.press, p.data.position, p.pressedOnUi});
  return out;
}

void EventSystem::HandleDown(int id, Vec2 position) {
  // A second press of a pointer that was never released ends the first one where it was.
  if (auto it = pointers_.find(id); it != pointers_.end()) HandleUp(id, it->second.data.position);
  // A press ends typing into the selected field; a field under the pointer selects itself again.
  selected_ = nullptr;
  // Any older record of this id was erased by HandleUp above, so the press starts with no drag
  // left over.
  Pointer& p = pointers_[id];
  PointerEventData& d = p.data;
  d.pointerId = id;
  d.position = position;
  d.pressPosition = position;
  d.eligibleForClick = true;
  // Set before the down handlers run, so one of them can clear it and have the drag start at the
  // first move.
  d.useDragThreshold = true;
  GameObject* hit = Raycast(position);
  p.press = ++presses_;
  p.pressedOnUi = hit != nullptr;
  d.pointerCurrentRaycast = hit;
  d.rawPointerPress = hit;
  GameObject* press = SendUpwards(hit, kPointerDownHook, d);
  // An object that takes clicks but not presses still becomes the press target, or it could never
  // be clicked.
  if (!press) press = HandlerFor(hit, kPointerClickHook);
  d.pointerPress = press;
  // Chosen apart from the press target: a press can belong to a child while the drag belongs to a
  // parent.
  d.pointerDrag = HandlerFor(d.pointerCurrentRaycast.Get(), kDragHook);
}

void EventSystem::HandleMove(int id, Vec2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Pointer& p = it->second;
  PointerEventData& d = p.data;
  d.position = position;
  // With a threshold of 10, a press at (0, 0) and a move to (6, 8) gives 36 + 64 = 100, which
  // reaches 10 * 10 and starts the drag.
  if (!d.dragging && d.pointerDrag &&
      (!d.useDragThreshold ||
       SqrDistance(position, d.pressPosition) >= dragThreshold * dragThreshold)) {
    d.dragging = true;
    // Starting from the press position makes the first OnDrag, sent below in the same move, cover
    // the distance spent reaching the threshold.
    p.lastDragPosition = d.pressPosition;
    d.delta = position - d.pressPosition;
    Send(d.pointerDrag.Get(), kBeginDragHook, d);
    // The drag takes the press away from a different object: it is released, with no click.
    if (d.pointerPress.Get() != d.pointerDrag.Get()) {
      Send(d.pointerPress.Get(), kPointerUpHook, d);
      d.eligibleForClick = false;
      d.pointerPress = nullptr;
      d.rawPointerPress = nullptr;
    }
  }
  if (d.dragging) {
    d.delta = position - p.lastDragPosition;
    p.lastDragPosition = position;
    Send(d.pointerDrag.Get(), kDragHook, d);
  }
}

void EventSystem::HandleUp(int id, Vec2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // A release at a new position counts as a move first, so a fast swipe with no move event between
  // can still start a drag and lose its click.
  if (!(it->second.data.position == position)) HandleMove(id, position);
  PointerEventData& d = it->second.data;
  d.position = position;
  d.delta = {};
  GameObject* hit = Raycast(position);
  d.pointerCurrentRaycast = hit;
  // Sent wherever the pointer is now, and before the click, so a Button is no longer pressed when
  // its onClick handlers run.
  Send(d.pointerPress.Get(), kPointerUpHook, d);
  GameObject* press = d.pointerPress.Get();
  // The release must lead up to the same object that was pressed. Letting go over a child without
  // a click handler still clicks; sliding off does not. If a child took the press and only its
  // parent takes clicks, the two differ and no click is sent.
  if (press && d.eligibleForClick &&
      press == HandlerFor(d.pointerCurrentRaycast.Get(), kPointerClickHook))
    Send(press, kPointerClickHook, d);
  // The drop goes to whatever lies under the pointer, or its nearest parent that takes drops,
  // before the dragged object hears that its drag ended.
  if (d.dragging) {
    SendUpwards(d.pointerCurrentRaycast.Get(), kDropHook, d);
    Send(d.pointerDrag.Get(), kEndDragHook, d);
  }
  // Erased last, because the handlers above are passed data that lives in this record.
  pointers_.erase(id);
}

}  // namespace cp
