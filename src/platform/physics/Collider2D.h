#pragma once
// The base of the 2D colliders of UI items. They overlap as rectangles in screen space (x right,
// y up, centred on the object's world position plus `offset`) and report trigger enter and leave
// like 3D zones, except that switching one off, or deactivating its object, does deliver leave.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cp {

/// An axis-aligned rectangle in screen units.
struct Rect2D {
  Vec2 min, max;
  /// True if the two rectangles share an area (touching edges do not count).
  bool Overlaps(const Rect2D& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
};

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vec2 offset;

  /// The collider's rectangle in screen units now.
  virtual Rect2D WorldRect() const = 0;
  /// True if this collider moves with a 2D body on its object or an ancestor.
  bool HasBody() const;
  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;
  static void Describe(TypeBuilder<Collider2D>& t);
};

}  // namespace cp
