#pragma once
// Position, rotation and scale of a scene object relative to its parent. Every scene object has
// exactly one, created with it.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cp {

class Transform final : public Component {
 public:
  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale{1, 1, 1};

  /// World position.
  Vec3 position() const;
  void SetPosition(Vec3 world);
  /// World rotation.
  Quat rotation() const;
  void SetRotation(Quat world);
  /// Sets local position and rotation from Euler angles in degrees.
  void SetLocalEulerAngles(Vec3 degrees) { localRotation = Quat::Euler(degrees); }
  /// Maps a point from this transform's local space to world space.
  Vec3 TransformPoint(Vec3 local) const;
  /// Maps a world point into this transform's local space.
  Vec3 InverseTransformPoint(Vec3 world) const;
  /// The parent's transform, or nullptr at the top level.
  Transform* parent() const;
  int childCount() const;
  /// Child `i` (checked: an index out of range is a ScriptFault).
  Transform& GetChild(int i) const;
  /// Re-parents the object, keeping its world pose unless `worldPositionStays` is false.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  static void Describe(TypeBuilder<Transform>& t);
};

}  // namespace cp
