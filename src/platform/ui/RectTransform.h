#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle by anchors, a pivot, an
// anchored position and a size delta, in canvas units (screen pixels divided by the canvas scale
// factor).
//
// Design note: the object's Transform stays the one source of its position. A root canvas puts
// its transform at the centre of the screen, scaled by its scale factor, so that world positions
// of UI objects are screen pixels (origin bottom-left, y up). The anchored position is the
// transform's local x, y minus the anchor reference point in the parent's rectangle. When code
// moves the transform, the anchored position follows; when the parent's rectangle changes (a new
// screen size), the anchored position is kept and the transform moves. Sync() settles both and is
// run by every accessor, by the event system after a screen resize and when the element is
// created. Scene data places UI elements with "anchoredPosition"; an object "position" of a UI
// element only sets its z.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cp {

class Canvas;

/// An axis-aligned rectangle: corner (x, y) and size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// True if `p` lies inside (the lower and left edges belong to the rectangle).
  bool Contains(Vec2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
  /// True if the two rectangles share some area.
  bool Overlaps(const Rect& o) const {
    return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
  Vec2 pivot{0.5f, 0.5f};

  void Awake() override;

  /// The pivot's offset from the anchor reference point, in canvas units.
  Vec2 anchoredPosition();
  /// Moves the element so that its pivot sits `value` away from the anchor reference point.
  void SetAnchoredPosition(Vec2 value);
  /// Size in canvas units: the parent's size spread by the anchors, plus sizeDelta (a root
  /// canvas: the screen size divided by its scale factor).
  Vec2 Size() const;
  /// The rectangle in the element's own space (canvas units, the pivot at the origin).
  Rect rect() const;
  /// The element's bounds on the screen in pixels, after the scale and rotation of its own and
  /// its parents' transforms.
  Rect ScreenRect();
  /// The centre of ScreenRect().
  Vec2 ScreenCenter() { return ScreenRect().center(); }
  /// Brings the transform and the anchored position in line (parents first).
  void Sync();
  /// Sync() for a pass that lays a whole tree out from the top: the parents are in line already,
  /// `parent` is the parent's rectangle (what the element is laid out in) and `root` says whether
  /// the element is a root canvas. Returns rect(), the rectangle its children are laid out in.
  Rect SyncWithin(const Rect& parent, bool root);
  /// The rectangle a root canvas without a RectTransform gives its children: the screen's.
  static Rect ScreenRectOf(const Canvas& canvas);
  /// The RectTransform of the parent object, or nullptr.
  RectTransform* ParentRect() const;
  /// The canvas the element is drawn on (the nearest on the object or its parents), or nullptr.
  Canvas* OwningCanvas() const;
  /// The root canvas above the element (the farthest canvas among the object and its parents).
  Canvas* RootCanvas() const;

  static void Describe(TypeBuilder<RectTransform>& t);

 private:
  enum class SyncState { FromField, Synced, FromTransform };
  Vec2 AnchorReference(const Rect& parent) const;
  /// Size() of a non-root element laid out in `parent`.
  Vec2 SizeIn(const Rect& parent) const;
  /// The size of a root canvas: the screen's in canvas units.
  static Vec2 ScreenSize(const Canvas& canvas);
  /// The part of Sync() after the parents.
  void SyncSelf(const Rect& parent);
  /// The parent's rectangle in the parent's space (a root canvas's: the screen's; none: empty).
  Rect ParentLocalRect() const;
  bool IsRootCanvas() const;

  Vec2 anchoredPosition_{};  // scene field "anchoredPosition"
  Vec2 lastLocal_{};         // the transform's local x, y as Sync last left them
  SyncState state_ = SyncState::FromField;
};

}  // namespace cp
