#pragma once
// A physics body. With it, the object's colliders (on the same object) move as one rigid body of
// `mass`: a dynamic body falls and is pushed, and drives its transform; a kinematic body (or one
// whose object a navigation agent moves) follows its transform and pushes dynamic bodies. Colliders
// on child objects move with it and never collide with it.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cp {

struct BodyProxy;

class Rigidbody final : public Component {
 public:
  float mass = 1;
  bool isKinematic = false;
  bool useGravity = true;
  bool freezeRotation = false;
  float friction = 0.5f;

  /// The body's linear velocity in metres per second (zero while kinematic).
  Vec3 velocity() const { return velocity_; }
  /// Sets the linear velocity of a dynamic body from now on (ignored while kinematic).
  void SetVelocity(Vec3 value);
  /// Makes the body kinematic (it follows its transform) or dynamic again.
  void SetIsKinematic(bool value) { isKinematic = value; }
  /// Switches gravity on or off for this body.
  void SetUseGravity(bool value) { useGravity = value; }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void Describe(TypeBuilder<Rigidbody>& t);

 private:
  friend class PhysicsWorld;
  BodyProxy* proxy_ = nullptr;
  Vec3 velocity_;
};

}  // namespace cp
