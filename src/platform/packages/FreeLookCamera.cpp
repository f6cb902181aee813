#include "platform/packages/FreeLookCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/device/Screen.h"
#include "platform/math/Heading.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace cp {
namespace {

// The share of the way to close in `dt` seconds at `sharpness` per second, the same over one
// long frame as over many short ones.
float Approach(float sharpness, float dt) {
  return 1.0f - std::exp(-std::max(sharpness, 0.0f) * dt);
}

// A camera that paints the whole screen hides every camera drawn before it.
bool Covers(const Camera& camera) {
  return camera.clearFlags == CameraClear::Skybox || camera.clearFlags == CameraClear::SolidColor;
}

// The capsule top of a grown person, the size the rig's head height and distance are set for.
constexpr float kPersonHeight = 1.8f;

// The first shown object tagged "Player", depth-first in scene order.
GameObject* FindPlayer(const std::vector<std::unique_ptr<GameObject>>& objects) {
  for (const auto& object : objects) {
    if (!object->activeInHierarchy()) continue;
    if (object->CompareTag("Player")) return object.get();
    if (GameObject* found = FindPlayer(object->children())) return found;
  }
  return nullptr;
}

}  // namespace

void FreeLookCamera::OnEnable() { freePointers_.clear(); }

void FreeLookCamera::LateUpdate() {
  Transform* target = InCharge() ? FollowedTarget() : nullptr;
  // Pointers are tracked even while standing aside, so a drag made then does not turn the view
  // by its whole length at the hand back.
  const Vec2 drag = TakeFreeDrag();
  // Standing aside keeps the pose: the view is taken back from there.
  if (!target) return;
  size_ = SizeOf(*target);
  if (!placed_ || (Head(*target) - focus_).Magnitude() > Distance()) PlaceBehind(*target);
  const float dt = Time::deltaTime();
  if (!(dt > 0)) return;
  Turn(drag);
  Follow(*target, dt);
}

void FreeLookCamera::SetTarget(Transform* target) { Target = target; }

bool FreeLookCamera::InCharge() const {
  const Camera* own = GetComponent<Camera>();
  if (!own) return true;
  if (!own->isActiveAndEnabled()) return false;
  const std::vector<Camera*> cameras = Camera::allCameras();
  // Drawn last is on top.
  for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
    if (*it == own) return true;
    if (Covers(**it)) return false;
  }
  return true;
}

Transform* FreeLookCamera::FollowedTarget() {
  if (Target || !autoTargetPlayer) {
    Transform* target = Target.Get();
    return target && target->gameObject().activeInHierarchy() ? target : nullptr;
  }
  // Looked up again only while no player is shown and this camera is in charge.
  if (!autoTarget_ || !autoTarget_->gameObject().activeInHierarchy()) {
    GameObject* player = gameObject().scene() ? FindPlayer(gameObject().scene()->roots()) : nullptr;
    autoTarget_ = player ? &player->transform() : nullptr;
  }
  return autoTarget_.Get();
}

Vec2 FreeLookCamera::TakeFreeDrag() {
  const std::vector<EventSystem::PressedPointer> pointers =
      EventSystem::Current().PressedPointers();
  std::vector<std::pair<unsigned, Vec2>> seen;
  Vec2 drag;
  for (const EventSystem::PressedPointer& p : pointers) {
    // A finger that went down on the joystick or a button belongs to it, wherever it moves.
    if (p.onUi) continue;
    const auto last = std::find_if(freePointers_.begin(), freePointers_.end(),
                                   [&](const auto& entry) { return entry.first == p.press; });
    if (last != freePointers_.end()) drag = drag + (p.position - last->second);
    seen.emplace_back(p.press, p.position);
  }
  freePointers_.swap(seen);
  return drag;
}

void FreeLookCamera::PlaceBehind(const Transform& target) {
  yaw_ = shownYaw_ = HeadingOf(target.rotation());
  pitch_ = shownPitch_ = MathUtil::Clamp(pitch, minPitch, maxPitch);
  focus_ = Head(target);
  const Quat rotation = Quat::Euler({shownPitch_, shownYaw_, 0});
  reach_ = Room(focus_, rotation);
  placed_ = true;
  Show(rotation);
}

void FreeLookCamera::Turn(Vec2 drag) {
  // Degrees per screen height, so a swipe turns the view as far on any screen.
  const float perPixel = turnSpeed / static_cast<float>(std::max(Screen::height(), 1));
  yaw_ = std::remainder(yaw_ + drag.x * perPixel, 360.0f);
  pitch_ = MathUtil::Clamp(pitch_ - drag.y * perPixel, minPitch, maxPitch);
}

void FreeLookCamera::Follow(const Transform& target, float dt) {
  focus_ = MathUtil::Lerp(focus_, Head(target), Approach(followSharpness, dt));
  const float turn = Approach(turnSharpness, dt);
  shownYaw_ = MathUtil::LerpAngle(shownYaw_, yaw_, turn);
  shownPitch_ = MathUtil::Lerp(shownPitch_, pitch_, turn);
  const Quat rotation = Quat::Euler({shownPitch_, shownYaw_, 0});
  const float room = Room(focus_, rotation);
  // A wall pulls the camera in at once, so it is never seen through; the way out is eased.
  reach_ = room < reach_ ? room : MathUtil::Lerp(reach_, room, Approach(returnSharpness, dt));
  Show(rotation);
}

float FreeLookCamera::Room(Vec3 head, Quat rotation) const {
  const Vec3 back = rotation.Rotate({0, 0, -1});
  const Vec3 right = rotation.Rotate({1, 0, 0}) * wallMargin;
  const Vec3 up = rotation.Rotate({0, 1, 0}) * wallMargin;
  // A thick ray: the centre and four rays a margin away keep the near plane out of the wall.
  const Vec3 offsets[] = {{}, right, -right, up, -up};
  const float wanted = Distance();
  float room = wanted + wallMargin;
  for (const Vec3& offset : offsets) room = std::min(room, RoomAlong(head + offset, back));
  return std::clamp(room - wallMargin, 0.0f, wanted);
}

float FreeLookCamera::RoomAlong(Vec3 from, Vec3 direction) const {
  PhysicsWorld& physics = Engine::Current().Service<PhysicsWorld>();
  const float length = Distance() + wallMargin;
  float travelled = 0;
  // Characters and other moving bodies are seen through: the cast goes on past them.
  constexpr int kMaxSkips = 8;
  for (int i = 0; i <= kMaxSkips && travelled < length; ++i) {
    RaycastHit hit;
    if (!physics.RayCast(from + direction * travelled, direction, length - travelled, hit))
      return length;
    if (physics.IsStatic(*hit.collider)) return travelled + hit.distance;
    travelled += hit.distance + 0.01f;
  }
  return length;
}

void FreeLookCamera::Show(Quat rotation) {
  transform().SetPosition(focus_ + rotation.Rotate({0, 0, -1}) * reach_);
  transform().SetRotation(rotation);
}

Vec3 FreeLookCamera::Head(const Transform& target) const {
  return target.position() + Vec3{0, headHeight * size_, 0};
}

// A small target is seen from a little further than its size alone would say (by the square
// root), so the way ahead of a dog stays in view.
float FreeLookCamera::Distance() const { return distance * std::sqrt(size_); }

float FreeLookCamera::SizeOf(const Transform& target) const {
  const CapsuleCollider* capsule =
      fitTarget ? target.gameObject().GetComponent<CapsuleCollider>() : nullptr;
  if (!capsule) return 1;
  const Vec3 local{capsule->center.x, capsule->center.y + capsule->height * 0.5f,
                   capsule->center.z};
  const float top = target.TransformPoint(local).y - target.position().y;
  // A flat or broken capsule would put the camera inside the target: keep a sensible range.
  return std::clamp(top / kPersonHeight, 0.25f, 2.0f);
}

void FreeLookCamera::Describe(TypeBuilder<FreeLookCamera>& t) {
  t.Field("Target", &FreeLookCamera::Target)  // transform, none: what the camera follows
      .Field("autoTargetPlayer",
             &FreeLookCamera::autoTargetPlayer)          // true: with no Target, a shown "Player"
      .Field("headHeight", &FreeLookCamera::headHeight)  // m, 1.6: looked-at point over target
      .Field("distance", &FreeLookCamera::distance)      // m, 3.5: from that point with no wall
      .Field("pitch", &FreeLookCamera::pitch)            // degrees down, 15: the first tilt
      .Field("minPitch", &FreeLookCamera::minPitch)      // degrees, -5: most a drag tilts up
      .Field("maxPitch", &FreeLookCamera::maxPitch)      // degrees, 55: most a drag tilts down
      .Field("turnSpeed", &FreeLookCamera::turnSpeed)    // degrees per screen height dragged, 180
      .Field("followSharpness", &FreeLookCamera::followSharpness)  // 1/s, 10: catching up
      .Field("turnSharpness", &FreeLookCamera::turnSharpness)      // 1/s, 15: following a drag
      .Field("returnSharpness", &FreeLookCamera::returnSharpness)  // 1/s, 4: out after a wall
      .Field("wallMargin", &FreeLookCamera::wallMargin)  // m, 0.3: kept clear of walls all round
      .Field("fitTarget", &FreeLookCamera::fitTarget)    // false; true: sized to target's capsule
      .Op("SetTarget", &FreeLookCamera::SetTarget);
}

}  // namespace cp
