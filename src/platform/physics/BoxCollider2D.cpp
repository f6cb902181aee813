/*
 * Turns a 2D collider's size, offset and the scales of its object chain into an axis-aligned
 * rectangle. The size is first made usable, with a log line when it was bad, and then scaled
 * around the scaled offset.
 */
#include "platform/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace cp {
namespace {
float Usable(float v, bool& bad) {
  // Tested first because NaN would pass the comparison below unnoticed.
  if (!std::isfinite(v)) {
    bad = true;
    return 0.001f;
  }
  if (v <= 0) bad = true;
  // A size of -2 becomes 2 and 0 becomes 0.001, both marked bad; a tiny positive size is raised to
  // 0.001 without being marked.
  return std::max(std::fabs(v), 0.001f);
}
}  // namespace

Rect2D BoxCollider2D::WorldRect() const {
  bool bad = false;
  const Vec2 used{Usable(size.x, bad), Usable(size.y, bad)};
  if (bad && !badSizeLogged_) {
    char text[128];
    std::snprintf(text, sizeof text, "size (%g, %g) is not positive; using (%g, %g)",
                  static_cast<double>(size.x), static_cast<double>(size.y),
                  static_cast<double>(used.x), static_cast<double>(used.y));
    Debug::Log("BoxCollider2D on \"" + gameObject().Path() + "\": " + text);
  }
  // Remembers the latest outcome, so a good size in between lets the message appear again.
  badSizeLogged_ = bad;
  Vec2 scale{1, 1};
  for (const GameObject* o = &gameObject(); o; o = o->parent()) {
    scale.x *= o->transform().localScale.x;
    scale.y *= o->transform().localScale.y;
  }
  const Vec3 p = transform().position();
  const Vec2 c{p.x + offset.x * scale.x, p.y + offset.y * scale.y};
  // The magnitude keeps min below max under a mirrored scale, which the overlap test relies on:
  // size 2 with scale -3 gives a half width of 3.
  const Vec2 half{std::fabs(used.x * scale.x) * 0.5f, std::fabs(used.y * scale.y) * 0.5f};
  return {{c.x - half.x, c.y - half.y}, {c.x + half.x, c.y + half.y}};
}

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& t) {
  t.Base<Collider2D>().Field("size", &BoxCollider2D::size);  // screen units, (1, 1)
}

}  // namespace cp
