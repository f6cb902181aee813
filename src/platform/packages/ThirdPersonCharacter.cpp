/*
 * Turns a movement vector into facing, motion and animator parameters. Move cleans the input,
 * turns the character, then leaves the motion to the agent, sets the body's velocity or shifts the
 * transform. It scales by the frame's delta time, so it is meant to be called once a frame. Past
 * the enabled check, each path sets grounded_ and ends in Animate, which stores amount_.
 */
#include "platform/packages/ThirdPersonCharacter.h"

#include <cmath>

#include "platform/animation/AnimatorParameters.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Heading.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace cp {
namespace {
// Searches depth first: an object's own components come before its children's, and the first match
// wins.
AnimatorParameters* FindAnimator(const GameObject& object) {
  for (const auto& c : object.components())
    if (auto* a = dynamic_cast<AnimatorParameters*>(c.get())) return a;
  for (const auto& child : object.children())
    if (AnimatorParameters* a = FindAnimator(*child)) return a;
  return nullptr;
}
}  // namespace

void ThirdPersonCharacter::Awake() {
  if (Rigidbody* body = GetComponent<Rigidbody>()) {
    body->freezeRotation = true;
    body->friction = 0;
  }
}

void ThirdPersonCharacter::Move(Vec3 move) {
  if (!isActiveAndEnabled()) return;
  move.y = 0;
  // NaN or infinite input counts as no input; otherwise it would spread into the rotation,
  // velocity or position.
  if (!std::isfinite(move.x) || !std::isfinite(move.z)) move = {};
  float amount = move.Magnitude();
  if (amount > 1) {
    // Only longer input is scaled: (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8), while a
    // length of 0.5 stays half speed.
    move = move / amount;
    amount = 1;
  }
  const float dt = Time::deltaTime();
  Rigidbody* body = GetComponent<Rigidbody>();
  NavMeshAgent* agent = GetComponent<NavMeshAgent>();
  const bool agentMoves = agent && agent->isActiveAndEnabled();
  if (body && body->isKinematic && !agentMoves) {
    // Placed by a script: it stands where it was put.
    grounded_ = CheckGround();
    Animate(0);
    return;
  }
  Transform& t = transform();
  // Zero input has no heading, so the facing is kept. At 540 degrees/s and dt = 0.02 the turn
  // limit is 10.8 degrees.
  if (amount > 0)
    t.SetRotation(
        HeadingRotation(TurnTowards(HeadingOf(t.rotation()), HeadingOf(move), turnSpeed * dt)));
  if (agentMoves) {
    grounded_ = true;
  } else if (body) {
    grounded_ = CheckGround();
    // In the air it keeps the way it was going; gravity brings it down.
    if (grounded_) {
      const Vec3 v = body->velocity();
      // The vertical speed is passed through so that gravity's work is not undone. Zero input
      // stops the horizontal motion at once.
      body->SetVelocity({move.x * moveSpeed, v.y, move.z * moveSpeed});
    }
  } else {
    grounded_ = CheckGround();
    t.SetPosition(t.position() + move * (moveSpeed * dt));
  }
  Animate(amount);
}

void ThirdPersonCharacter::OnDisable() {
  if (Rigidbody* body = GetComponent<Rigidbody>(); body && !body->isKinematic) {
    const Vec3 v = body->velocity();
    // Keeping the vertical part lets a character switched off in mid-air go on falling.
    body->SetVelocity({0, v.y, 0});
  }
  Animate(0);
}

bool ThirdPersonCharacter::CheckGround() {
  const Vec3 feet = transform().position();
  RaycastHit hit;
  QueryOptions options;
  // Without this the ray could hit the character's own collider and report it as ground.
  options.ignore = &gameObject();
  // The ray starts 0.1 m above the feet so that ground level with them is still found; adding 0.1
  // to the length keeps the reach below the feet at groundCheckDistance.
  return Engine::Current().Service<PhysicsWorld>().RayCast(
      feet + Vec3{0, 0.1f, 0}, {0, -1, 0}, 0.1f + groundCheckDistance, hit, options);
}

void ThirdPersonCharacter::Animate(float amount) {
  amount_ = amount;
  if (AnimatorParameters* animator = FindAnimator(gameObject())) {
    // A controller without these parameters (a prop, a graybox rig) is left alone, silently.
    if (animator->HasParameter("Run")) animator->SetBool("Run", amount > runThreshold);
    if (animator->HasParameter("Speed")) animator->SetFloat("Speed", amount);
  }
}

void ThirdPersonCharacter::Describe(TypeBuilder<ThirdPersonCharacter>& t) {
  t.Field("moveSpeed", &ThirdPersonCharacter::moveSpeed)     // m/s at full input, 3
      .Field("turnSpeed", &ThirdPersonCharacter::turnSpeed)  // degrees/s, 540
      .Field("groundCheckDistance", &ThirdPersonCharacter::groundCheckDistance)  // metres, 0.3
      .Field("runThreshold", &ThirdPersonCharacter::runThreshold);  // share of speed, 0.1: "Run"
}

}  // namespace cp
