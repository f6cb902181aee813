#pragma once
// The drag mechanics shared by the pictures the player drags in the grooming mini-games (a
// cucumber slice, a nail sticker, the tattoo machine). The UI event system delivers begin-drag,
// drag and end-drag to the item; the item follows its finger and, once released, goes back to
// its slot.
// - The pointer delta is in screen pixels; dividing it by the canvas scale factor turns it into
//   canvas units, so the item stays under the finger at every screen size.
// - An item follows the one finger that began its drag. A second finger that touches it
//   meanwhile moves nothing, and its release does not drop the item.
// - A finger that slides off the screen leaves the item at the screen's edge, never out of
//   sight, so the player can always pick it up again.
#include "platform/math/Math.h"

namespace cp {

class Canvas;
class RectTransform;
class Transform;
struct PointerEventData;

namespace DragItem {

/// The finger that holds an item's drag; none between drags.
class Finger {
 public:
  /// Takes the drag for the event's pointer; false when another finger already holds it.
  bool Begin(const PointerEventData& data);
  /// True if the event comes from the finger holding the drag.
  bool Holds(const PointerEventData& data) const;
  /// Ends the drag of the event's pointer; false (nothing ends) for any other pointer.
  bool End(const PointerEventData& data);

 private:
  static constexpr int kNone = -1;
  int pointer_ = kNone;
};

/// Moves `item` by the pointer's screen delta on `canvas`, keeping its centre on the screen.
void Follow(RectTransform& item, Vec2 screenDelta, const Canvas& canvas);
/// One glide step of at most `step` world units from where `item` is towards `slot`; true when
/// it has arrived (the engine's approximate vector equality).
bool Glide(Transform& item, Vec3 slot, float step);

}  // namespace DragItem

}  // namespace cp
