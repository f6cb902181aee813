#pragma once
// The camera rig's free-look camera: keeps the view behind and above the character it follows,
// lets the player turn it around the character with a drag on the free part of the screen, and
// pulls in rather than look through a wall. It stands aside while another camera is in charge (a
// cutscene, a desk or bomb view) or its target is hidden, and takes the view back from where it
// left it.
//
// Design notes
// - It works in late update, after the characters, animators and directors have moved.
// - Smoothing is exponential in scaled time, so it is the same at any frame rate and holds still
//   at time scale 0; drags made while paused are dropped.
// - In charge: its own camera is enabled on an active object and no camera that clears the
//   screen is drawn over it. A rig without a camera of its own is in charge whenever its target
//   is shown.
// - Walls are static solid colliders. A thick ray from the target's head towards the wanted
//   position finds the room behind the character; the camera comes in at once and eases back out.
// - Handing back: a target that is still near the point the camera last looked at is glided to;
//   one that was moved further than `distance` meanwhile gets a fresh view behind it (the view
//   changes there anyway).
// - Sized to the target: with `fitTarget`, the head height and distance are for a person
//   (capsule 1.8 m tall): the head height follows the top of the target's capsule and the
//   distance its square root, so a dog fills the view about as a person does and the way ahead
//   stays in sight.
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace cp {

class Transform;

class FreeLookCamera final : public Component {
 public:
  Ref<Transform> Target;
  bool autoTargetPlayer = true;
  float headHeight = 1.6f;
  float distance = 3.5f;
  float pitch = 15;
  float minPitch = -5;
  float maxPitch = 55;
  float turnSpeed = 180;
  float followSharpness = 10;
  float turnSharpness = 15;
  float returnSharpness = 4;
  float wallMargin = 0.3f;
  bool fitTarget = false;

  /// Forgets the drag in progress, so a finger held meanwhile does not turn the view at once.
  void OnEnable() override;
  /// Follows, turns and pulls in for this frame, when in charge.
  void LateUpdate() override;
  /// Follows `target` from now on (nullptr: the first shown "Player", if auto-targeting).
  void SetTarget(Transform* target);
  static void Describe(TypeBuilder<FreeLookCamera>& t);

 private:
  bool InCharge() const;
  Transform* FollowedTarget();
  Vec2 TakeFreeDrag();
  void PlaceBehind(const Transform& target);
  void Turn(Vec2 drag);
  void Follow(const Transform& target, float dt);
  float Room(Vec3 head, Quat rotation) const;
  float RoomAlong(Vec3 from, Vec3 direction) const;
  void Show(Quat rotation);
  Vec3 Head(const Transform& target) const;
  float SizeOf(const Transform& target) const;
  float Distance() const;

  Ref<Transform> autoTarget_;
  bool placed_ = false;
  float yaw_ = 0;
  float pitch_ = 0;
  float shownYaw_ = 0;
  float shownPitch_ = 0;
  Vec3 focus_;
  float reach_ = 0;
  float size_ = 1;  // the followed target's size against a person's, with `fitTarget`
  std::vector<std::pair<unsigned, Vec2>> freePointers_;  // press number, last position seen
};

}  // namespace cp
