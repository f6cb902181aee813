#pragma once
// The world-sized shape of a 3D collider as the physics world and the navigation mesh builder read
// it: lengths already multiplied by the object's scale, the centre offset in the object's frame.
#include "platform/math/Math.h"

namespace cp {

struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                 // sphere and capsule
  float height = 2;                    // capsule, end to end including both caps
  int axis = 1;                        // capsule: 0 x, 1 y, 2 z of the object's frame
  Vec3 center;                         // offset from the object's origin (scaled, unrotated)
  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

}  // namespace cp
