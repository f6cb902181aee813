/*
 * Resolves anchors, pivot and size into rectangles and keeps the anchored position and the
 * Transform's local x, y in agreement. Sizes are computed on demand, walking up through
 * ParentLocalRect and rect, and are not cached here. Positions go through Sync, which settles the
 * parent and then calls SyncSelf, where state_ and lastLocal_ decide which side wins. SyncWithin
 * does the same step for a caller that walks down from the top and hands in the parent's
 * rectangle.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/device/Screen.h"
#include "platform/ui/Canvas.h"

namespace cp {

void RectTransform::Awake() { Sync(); }

RectTransform* RectTransform::ParentRect() const {
  GameObject* parent = gameObject().parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::OwningCanvas() const {
  for (GameObject* o = &gameObject(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

Canvas* RectTransform::RootCanvas() const {
  Canvas* root = nullptr;
  for (GameObject* o = &gameObject(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

bool RectTransform::IsRootCanvas() const {
  Canvas* c = GetComponent<Canvas>();
  return c && c->isRootCanvas();
}

namespace {
// A rectangle of `size` with its pivot `p` at the origin.
Rect Around(Vec2 size, Vec2 p) { return {-p.x * size.x, -p.y * size.y, size.x, size.y}; }
}  // namespace

Vec2 RectTransform::ScreenSize(const Canvas& canvas) {
  const float s = canvas.EffectiveScaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

Rect RectTransform::ScreenRectOf(const Canvas& canvas) {
  return Around(ScreenSize(canvas), {0.5f, 0.5f});
}

Vec2 RectTransform::SizeIn(const Rect& parent) const {
  // Anchors 0 and 1 in an 800-wide parent with sizeDelta.x -20 give 780; equal anchors give
  // sizeDelta alone.
  return {parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
          parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Vec2 RectTransform::Size() const {
  if (IsRootCanvas()) return ScreenSize(*GetComponent<Canvas>());
  return SizeIn(ParentLocalRect());
}

Rect RectTransform::ParentLocalRect() const {
  GameObject* parent = gameObject().parent();
  if (!parent) return {};
  if (const RectTransform* r = parent->GetComponent<RectTransform>()) return r->rect();
  // A root canvas without a RectTransform of its own still covers the screen.
  if (const Canvas* c = parent->GetComponent<Canvas>(); c && c->isRootCanvas())
    return ScreenRectOf(*c);
  // An empty rectangle makes the anchors count for nothing: the size is sizeDelta and the
  // reference point is (0, 0).
  return {};
}

Rect RectTransform::rect() const {
  if (IsRootCanvas()) return Around(ScreenSize(*GetComponent<Canvas>()), {0.5f, 0.5f});
  return Around(SizeIn(ParentLocalRect()), pivot);
}

Vec2 RectTransform::AnchorReference(const Rect& r) const {
  // The pivot picks the point between the two anchors. In a parent spanning -400 to 400, both
  // anchors at 1 give 400, while anchors 0 and 1 with pivot 0.5 give 0.
  return {r.x + r.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
          r.y + r.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
}

void RectTransform::Sync() {
  if (IsRootCanvas()) {
    GetComponent<Canvas>()->ApplyScreen();
    state_ = SyncState::Synced;
    return;
  }
  // The parent is settled first because ScreenRect reads world positions, which depend on the
  // ancestors' transforms.
  if (RectTransform* parent = ParentRect())
    parent->Sync();
  else if (GameObject* up = gameObject().parent())
    if (Canvas* c = up->GetComponent<Canvas>()) c->ApplyScreen();
  SyncSelf(ParentLocalRect());
}

Rect RectTransform::SyncWithin(const Rect& parent, bool root) {
  if (root) {
    Canvas& canvas = *GetComponent<Canvas>();
    canvas.ApplyScreen();
    state_ = SyncState::Synced;
    return Around(ScreenSize(canvas), {0.5f, 0.5f});
  }
  SyncSelf(parent);
  return Around(SizeIn(parent), pivot);
}

// Normally the anchored position wins and places the transform. With reference 0 and anchored x
// 10, a transform since moved to 25 makes the anchored x 25 instead. The local z is left alone.
void RectTransform::SyncSelf(const Rect& parent) {
  Transform& t = transform();
  const Vec2 reference = AnchorReference(parent);
  const Vec2 local{t.localPosition.x, t.localPosition.y};
  // The transform moved since the last sync (or was placed by Instantiate): the anchored
  // position follows it.
  if (state_ == SyncState::FromTransform || (state_ == SyncState::Synced && !(local == lastLocal_)))
    anchoredPosition_ = local - reference;
  const Vec2 placed = reference + anchoredPosition_;
  t.localPosition.x = placed.x;
  t.localPosition.y = placed.y;
  // Remembers exactly what was stored, so the next call can tell a move made elsewhere from a
  // changed reference point, which leaves the transform as it was.
  lastLocal_ = placed;
  state_ = SyncState::Synced;
}

Vec2 RectTransform::anchoredPosition() {
  Sync();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
  // Takes up any pending transform move first; otherwise the Sync below would see that move and
  // overwrite the new value.
  Sync();
  anchoredPosition_ = value;
  Sync();
}

Rect RectTransform::ScreenRect() {
  Sync();
  const Rect r = rect();
  const Transform& t = transform();
  // Rotation can put any corner at an extreme, so all four are measured: 100 by 50 turned a
  // quarter gives 50 by 100.
  const Vec3 corners[4] = {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.xMax(), r.y, 0}),
                           t.TransformPoint({r.x, r.yMax(), 0}),
                           t.TransformPoint({r.xMax(), r.yMax(), 0})};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec3& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)     // [x, y] 0..1 of the parent, default centre
      .Field("anchorMax", &RectTransform::anchorMax)  // [x, y] 0..1 of the parent, default centre
      .Field("sizeDelta",
             &RectTransform::sizeDelta)  // canvas units added to the anchor spread, default 100×100
      .Field("pivot", &RectTransform::pivot)  // [x, y] 0..1 of the own rectangle, default centre
      .CreationOrder(-10);  // laid out before any game component's creation reads a position
  // Canvas units from the anchor reference point to the pivot, default [0, 0]. A clone made by
  // Instantiate keeps the place Instantiate gave its transform.
  FieldInfo anchored;
  anchored.name = "anchoredPosition";
  // Custom read and copy functions are needed because both must also set state_. FromField makes
  // the next Sync place the transform from this value.
  anchored.read = [](Component& c, const nlohmann::json& j, LoadContext& ctx) {
    auto& self = static_cast<RectTransform&>(c);
    Codec<Vec2>::Read(j, self.anchoredPosition_, ctx);
    self.state_ = SyncState::FromField;
  };
  anchored.copy = [](Component& dst, const Component& src, const RefRemap&) {
    auto& self = static_cast<RectTransform&>(dst);
    self.anchoredPosition_ = static_cast<const RectTransform&>(src).anchoredPosition_;
    // The copied value is provisional: the next SyncSelf recomputes it from the clone's transform.
    self.state_ = SyncState::FromTransform;
  };
  t.Info().fields.push_back(std::move(anchored));
}

}  // namespace cp
