/*
 * Holds the shared drag arithmetic. Finger ties a drag to one pointer, and callers ask it about
 * each event before moving anything. Follow then moves the item by screen pixels, while Glide
 * steps it towards a world position.
 */
#include "minigames/DragItem.h"

#include <algorithm>

#include "platform/core/PointerEventData.h"
#include "platform/core/Transform.h"
#include "platform/device/Screen.h"
#include "platform/math/MathUtil.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace cp::DragItem {

bool Finger::Begin(const PointerEventData& data) {
  // The same pointer may begin again and keeps the drag. The id -1 means no finger, so real
  // pointers need other ids.
  if (pointer_ != kNone && pointer_ != data.pointerId) return false;
  pointer_ = data.pointerId;
  return true;
}

bool Finger::Holds(const PointerEventData& data) const { return pointer_ == data.pointerId; }

bool Finger::End(const PointerEventData& data) {
  if (!Holds(data)) return false;
  pointer_ = kNone;
  return true;
}

namespace {
Vec2 InCanvasUnits(Vec2 pixels, float scale) { return {pixels.x / scale, pixels.y / scale}; }
}  // namespace

void Follow(RectTransform& item, Vec2 screenDelta, const Canvas& canvas) {
  const float scale = canvas.EffectiveScaleFactor();
  item.SetAnchoredPosition(item.anchoredPosition() + InCanvasUnits(screenDelta, scale));
  // Clamping is done in pixels and then converted. With scale 2 on a 1920-wide screen, a centre at
  // 1930 is kept at 1920, and the -10 pixels become -5 canvas units.
  const Vec2 centre = item.ScreenCenter();
  const Vec2 kept{std::clamp(centre.x, 0.0f, static_cast<float>(Screen::width())),
                  std::clamp(centre.y, 0.0f, static_cast<float>(Screen::height()))};
  if (kept != centre)
    item.SetAnchoredPosition(item.anchoredPosition() + InCanvasUnits(kept - centre, scale));
}

bool Glide(Transform& item, Vec3 slot, float step) {
  item.SetPosition(MathUtil::MoveTowards(item.position(), slot, step));
  return Vec3::Approximately(item.position(), slot);
}

}  // namespace cp::DragItem
