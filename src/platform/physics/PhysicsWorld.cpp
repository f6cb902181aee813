// The physics world: registration, the structure pass that builds Bullet's side, and the pose
// passes around each step. Trigger zones are in PhysicsTriggers.cpp, queries in PhysicsQueries.cpp.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsProxies.h"
#include "platform/physics/PhysicsUtil.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/Rigidbody.h"

namespace cp {
namespace {

// Pairs for the dynamics step: only solid things of which at least one is simulated, never two
// parts of one moving hierarchy. Trigger zones are queried on their own after the step.
struct OverlapFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const ProxyInfo* a = InfoOf(p0);
    const ProxyInfo* b = InfoOf(p1);
    if (!a || !b) return false;
    if (a->trigger || b->trigger) return false;
    if (!a->dynamic && !b->dynamic) return false;
    return !(a->group && a->group == b->group);
  }
};

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      return std::make_unique<btBoxShape>(Bt(s.halfExtents));
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(s.radius);
    case ColliderShape::Kind::Capsule: {
      const float cylinder = std::max(s.height - 2 * s.radius, 0.0f);
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
      return std::make_unique<btCapsuleShape>(s.radius, cylinder);
    }
  }
  return std::make_unique<btSphereShape>(s.radius);
}

bool SameInfo(const ProxyInfo& a, const ProxyInfo& b) {
  return a.group == b.group && a.trigger == b.trigger && a.mover == b.mover &&
         a.dynamic == b.dynamic;
}

}  // namespace

// ---- Construction ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                     solver_.get(), config_.get());
  filter_ = std::make_unique<OverlapFilter>();
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Bounding boxes are refreshed by hand for whatever moved; 200 still boxes cost nothing then.
  world_->setForceUpdateAllAabbs(false);
  world_->setGravity(Bt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& v : vehicles_) DropVehicle(*v);
  vehicles_.clear();
  for (auto& b : bodies_) DropBody(*b);
  for (auto& c : colliders_) DropCollider(*c);
  bodies_.clear();
  colliders_.clear();
  world_.reset();
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
  gravity_ = gravity;
  world_->setGravity(Bt(gravity));
  for (auto& b : bodies_)
    if (b->rigid) b->rigid->setGravity(b->gravity ? Bt(gravity_) : btVector3(0, 0, 0));
}

// ---- Registration ---------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
  if (collider.proxy_) return;
  auto proxy = std::make_unique<ColliderProxy>();
  proxy->collider = &collider;
  proxy->handle = collider.Handle();
  proxy->info.collider = proxy.get();
  collider.proxy_ = proxy.get();
  colliders_.push_back(std::move(proxy));
  structureDirty_ = true;
  ++structureVersion_;
}

void PhysicsWorld::Unregister(Collider& collider) {
  if (!collider.proxy_) return;
  collider.proxy_->removed = true;
  collider.proxy_->collider = nullptr;
  collider.proxy_ = nullptr;
  // Switching a collider off (or losing its object) ends its overlaps without a word.
  pairs_.Forget(collider.Handle());
  structureDirty_ = true;
  ++structureVersion_;
}

void PhysicsWorld::Register(Rigidbody& body) {
  if (body.proxy_) return;
  auto proxy = std::make_unique<BodyProxy>();
  proxy->rigidbody = &body;
  proxy->handle = body.Handle();
  proxy->info.body = proxy.get();
  body.proxy_ = proxy.get();
  bodies_.push_back(std::move(proxy));
  structureDirty_ = true;
  ++structureVersion_;
}

void PhysicsWorld::Unregister(Rigidbody& body) {
  if (!body.proxy_) return;
  body.proxy_->removed = true;
  body.proxy_->rigidbody = nullptr;
  body.proxy_ = nullptr;
  structureDirty_ = true;
  ++structureVersion_;
}

void PhysicsWorld::AddDriver(const Component& driver) {
  ++drivers_[&driver.gameObject()];
  structureDirty_ = true;
  ++structureVersion_;
}

void PhysicsWorld::RemoveDriver(const Component& driver) {
  auto it = drivers_.find(&driver.gameObject());
  if (it == drivers_.end()) return;
  if (--it->second <= 0) drivers_.erase(it);
  structureDirty_ = true;
  ++structureVersion_;
}

const GameObject* PhysicsWorld::DriverOf(const GameObject& object) const {
  if (drivers_.empty()) return nullptr;
  for (const GameObject* o = &object; o; o = o->parent())
    if (drivers_.count(o)) return o;
  return nullptr;
}

bool PhysicsWorld::IsDrivenByTransform(const Rigidbody& body) const {
  return body.isKinematic || DriverOf(body.gameObject()) != nullptr;
}

void PhysicsWorld::PushVelocity(Rigidbody& body) {
  BodyProxy* p = body.proxy_;
  if (!p || !p->rigid || p->driven) return;
  p->rigid->setLinearVelocity(Bt(body.velocity_));
  p->rigid->activate(true);
}

bool PhysicsWorld::IsStatic(const Collider& collider) const {
  if (!collider.proxy_ || collider.isTrigger || DriverOf(collider.gameObject())) return false;
  for (const GameObject* o = &collider.gameObject(); o; o = o->parent())
    if (const Rigidbody* body = o->GetComponent<Rigidbody>(); body && body->proxy_) return false;
  return true;
}

std::vector<Collider*> PhysicsWorld::StaticColliders() const {
  std::vector<Collider*> out;
  for (const auto& c : colliders_)
    if (!c->removed && IsStatic(*c->collider)) out.push_back(c->collider);
  return out;
}

// ---- Structure: Bullet objects for what is registered now -----------------------------------

void PhysicsWorld::DropBody(BodyProxy& b) {
  if (b.rigid) {
    // Wheels hold the chassis by pointer: they go first and come back on the rebuilt body.
    for (auto& v : vehicles_)
      if (v->chassis == b.rigid.get()) DropVehicle(*v);
    world_->removeRigidBody(b.rigid.get());
    // Keep what a simulated body was doing, for the rebuilt body. A body that followed its
    // transform hands on nothing: a script's teleport is no throw.
    if (b.rigidbody && !b.rigid->isKinematicObject())
      b.rigidbody->velocity_ = ToVec(b.rigid->getLinearVelocity());
  }
  b.rigid.reset();
  b.motion.reset();
  b.compound.reset();
  b.parts.clear();
}

void PhysicsWorld::DropCollider(ColliderProxy& c) {
  if (c.object) world_->removeCollisionObject(c.object.get());
  c.object.reset();
  c.btShape.reset();
  c.built = false;
}

void PhysicsWorld::BuildBody(BodyProxy& b) {
  Rigidbody& rb = *b.rigidbody;
  const GameObject& go = rb.gameObject();
  b.compound = std::make_unique<btCompoundShape>();
  for (auto& c : colliders_)
    if (!c->removed && c->body == &b) {
      b.parts.push_back(c.get());
      b.compound->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(c->shape.center)),
                                c->btShape.get());
    }
  const float mass = b.driven ? 0.0f : std::max(b.mass, 0.001f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0 && !b.freeze && !b.parts.empty()) b.compound->calculateLocalInertia(mass, inertia);
  const btTransform pose = ObjectPose(go);
  b.motion = std::make_unique<btDefaultMotionState>(pose);
  btRigidBody::btRigidBodyConstructionInfo info(mass, b.motion.get(), b.compound.get(), inertia);
  info.m_friction = b.friction;
  b.rigid = std::make_unique<btRigidBody>(info);
  b.rigid->setUserPointer(&b.info);
  int flags = b.rigid->getCollisionFlags();
  if (b.driven) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.rigid->setCollisionFlags(flags);
  b.rigid->setFlags(b.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Bodies never sleep: a script may push a resting body at any time.
  b.rigid->setActivationState(DISABLE_DEACTIVATION);
  if (b.freeze) b.rigid->setAngularFactor(0);
  world_->addRigidBody(b.rigid.get());
  b.rigid->setGravity(b.gravity ? Bt(gravity_) : btVector3(0, 0, 0));
  if (b.driven) {
    rb.velocity_ = {};
  } else {
    b.rigid->setLinearVelocity(Bt(rb.velocity_));
  }
  b.written = pose;
  b.dirty = false;
}

void PhysicsWorld::SyncStructure() {
  structureDirty_ = false;
  // Bodies: which objects carry one, and whether a body must be rebuilt for new flags.
  std::unordered_map<const GameObject*, BodyProxy*> bodyOf;
  for (auto& b : bodies_) {
    if (b->removed) continue;
    const Rigidbody& rb = *b->rigidbody;
    bodyOf.emplace(&rb.gameObject(), b.get());
    const bool driven = IsDrivenByTransform(rb);
    if (driven != b->driven || rb.freezeRotation != b->freeze || rb.mass != b->mass ||
        rb.friction != b->friction)
      b->dirty = true;
    b->driven = driven;
    b->freeze = rb.freezeRotation;
    b->mass = rb.mass;
    b->friction = rb.friction;
    if (rb.useGravity != b->gravity) {
      b->gravity = rb.useGravity;
      if (b->rigid) b->rigid->setGravity(b->gravity ? Bt(gravity_) : btVector3(0, 0, 0));
    }
    b->info.object = &rb.gameObject();
    b->info.group = &rb.gameObject();
    b->info.mover = true;
    b->info.dynamic = !driven;
  }
  // Colliders: what each should be now; remember those that changed.
  std::vector<ColliderProxy*> changed;
  for (auto& c : colliders_) {
    if (c->removed) {
      if (c->body) c->body->dirty = true;
      continue;
    }
    const Collider& col = *c->collider;
    const ColliderShape shape = col.WorldShape();
    const GameObject* bodyObject = nullptr;
    BodyProxy* body = nullptr;
    for (const GameObject* o = &col.gameObject(); o && !bodyObject; o = o->parent())
      if (auto it = bodyOf.find(o); it != bodyOf.end()) {
        bodyObject = o;
        body = it->second;
      }
    ProxyInfo info;
    info.object = &col.gameObject();
    info.collider = c.get();
    info.trigger = col.isTrigger;
    info.group = bodyObject ? bodyObject : DriverOf(col.gameObject());
    info.mover = info.group != nullptr;
    // Solid colliders on the body's own object are its shape; everything else is a Bullet object
    // of its own that follows its transform.
    BodyProxy* part = (body && !col.isTrigger && bodyObject == &col.gameObject()) ? body : nullptr;
    if (!c->built || !(shape == c->shape) || part != c->body || !SameInfo(info, c->info)) {
      if (c->body) c->body->dirty = true;
      if (part) part->dirty = true;
      c->shape = shape;
      c->body = part;
      c->info = info;
      changed.push_back(c.get());
    }
  }
  // Tear down what must be rebuilt, before the shapes it uses go away.
  for (auto& b : bodies_)
    if (b->removed || b->dirty) DropBody(*b);
  for (auto& c : colliders_)
    if (c->removed) DropCollider(*c);
  for (ColliderProxy* c : changed) {
    DropCollider(*c);
    c->btShape = MakeShape(c->shape);
    c->built = true;
    if (c->body) continue;
    c->object = std::make_unique<btCollisionObject>();
    c->object->setCollisionShape(c->btShape.get());
    c->object->setUserPointer(&c->info);
    int flags = c->info.mover ? btCollisionObject::CF_KINEMATIC_OBJECT
                              : btCollisionObject::CF_STATIC_OBJECT;
    if (c->info.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c->object->setCollisionFlags(flags);
    c->pose = ColliderPose(*c->collider, c->shape);
    c->object->setWorldTransform(c->pose);
    world_->addCollisionObject(c->object.get());
  }
  std::erase_if(colliders_, [](const std::unique_ptr<ColliderProxy>& c) { return c->removed; });
  std::erase_if(bodies_, [](const std::unique_ptr<BodyProxy>& b) { return b->removed; });
  for (auto& b : bodies_)
    if (b->dirty) BuildBody(*b);
  SyncVehicles();
}

// ---- Poses: transforms to Bullet before the step, Bullet to transforms after ----------------

void PhysicsWorld::SyncPoses() {
  for (auto& c : colliders_) {
    if (!c->object) continue;
    const btTransform pose = ColliderPose(*c->collider, c->shape);
    if (pose == c->pose) continue;
    c->pose = pose;
    c->object->setWorldTransform(pose);
    world_->updateSingleAabb(c->object.get());
  }
  for (auto& b : bodies_) {
    const btTransform pose = ObjectPose(b->rigidbody->gameObject());
    if (pose == b->written) continue;
    b->written = pose;
    // A body that follows its transform moves there during the step (Bullet derives the velocity
    // that pushes dynamic bodies); a dynamic body whose transform a script set is teleported.
    b->motion->setWorldTransform(pose);
    b->rigid->setWorldTransform(pose);
    if (!b->driven) b->rigid->setInterpolationWorldTransform(pose);
    world_->updateSingleAabb(b->rigid.get());
  }
}

void PhysicsWorld::WriteBack() {
  for (auto& b : bodies_) {
    if (b->driven) continue;
    const btTransform& pose = b->rigid->getWorldTransform();
    Transform& t = b->rigidbody->transform();
    t.SetPosition(ToVec(pose.getOrigin()));
    if (!b->freeze) t.SetRotation(ToQuat(pose.getRotation()));
    b->written = ObjectPose(b->rigidbody->gameObject());
    b->rigidbody->velocity_ = ToVec(b->rigid->getLinearVelocity());
    world_->updateSingleAabb(b->rigid.get());
  }
  // Zones and colliders carried by moving objects follow them before the zones are queried.
  for (auto& c : colliders_) {
    if (!c->object || !c->info.mover) continue;
    const btTransform pose = ColliderPose(*c->collider, c->shape);
    if (pose == c->pose) continue;
    c->pose = pose;
    c->object->setWorldTransform(pose);
    world_->updateSingleAabb(c->object.get());
  }
}

// ---- The step -------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
  SyncStructure();
  SyncPoses();
  ApplyVehicleControls();
  if (!bodies_.empty()) world_->stepSimulation(dt, 0);
  WriteBack();
  ReadVehicles();
  DeliverTriggers();
  world2D_.Step();
}

void PhysicsWorld::PrepareForQuery() {
  if (!structureDirty_) return;
  SyncStructure();
  SyncPoses();
}

}  // namespace cp
