// The physics world's raycast vehicles: Bullet's btRaycastVehicle on a registered dynamic body,
// built after the bodies in each structure pass and dropped before its chassis is. The wheels'
// rays see only solid colliders outside the car's own hierarchy, so trigger zones never hold a
// car up and its own box never stops its wheels.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsProxies.h"
#include "platform/physics/PhysicsUtil.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/Rigidbody.h"

namespace cp {
namespace {

// Lets Bullet's vehicle code find the ground through this world's own filter. It keeps plain
// references to the world and the car, so it must not outlive either; DropVehicle releases it.
class WheelRaycaster final : public btVehicleRaycaster {
 public:
  WheelRaycaster(btDynamicsWorld& world, const GameObject& car) : world_(world), car_(car) {}

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    struct Closest final : btCollisionWorld::ClosestRayResultCallback {
      Closest(const btVector3& a, const btVector3& b, const GameObject& car)
          : ClosestRayResultCallback(a, b), car(car) {}
      // Runs for each broadphase candidate before the exact ray test, so a rejected object cannot
      // hide the ground behind it. An object without a record is rejected too.
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ProxyInfo* info = InfoOf(proxy);
        if (!info || info->trigger || IsUnder(info->object, &car)) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
      }
      const GameObject& car;
    } ray(from, to, car_);
    world_.rayTest(from, to, ray);
    // On a miss the result stays untouched, and null tells Bullet that the wheel hangs in the air.
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    // A share of the ray, not a length: a hit 0.56 m along a 0.7 m ray gives 0.8.
    result.m_distFraction = ray.m_closestHitFraction;
    // The vehicle only needs to know that the ray hit; it treats every ground as fixed.
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
  }

 private:
  btDynamicsWorld& world_;
  const GameObject& car_;
};

}  // namespace

// Only records the wheels, since the chassis may have no Bullet body yet; SyncVehicles builds the
// rest. The structure version stays as it is because wheels add no static geometry.
void PhysicsWorld::Register(RaycastVehicle& vehicle) {
  if (vehicle.proxy_) return;
  auto proxy = std::make_unique<VehicleProxy>();
  proxy->vehicle = &vehicle;
  proxy->handle = vehicle.Handle();
  vehicle.proxy_ = proxy.get();
  vehicles_.push_back(std::move(proxy));
  structureDirty_ = true;
}

// The record outlives the component until SyncVehicles erases it. The readings are cleared here
// because DropVehicle can no longer reach the component by then.
void PhysicsWorld::Unregister(RaycastVehicle& vehicle) {
  if (!vehicle.proxy_) return;
  vehicle.proxy_->removed = true;
  vehicle.proxy_->vehicle = nullptr;
  vehicle.proxy_ = nullptr;
  vehicle.rolling_ = false;
  vehicle.forwardSpeed_ = 0;
  vehicle.wheelsOnGround_ = 0;
  structureDirty_ = true;
}

// Must run after the bodies are rebuilt, so that every rigid pointer compared here is current.
void PhysicsWorld::SyncVehicles() {
  for (auto& v : vehicles_) {
    if (v->removed) {
      DropVehicle(*v);
      continue;
    }
    // The body must sit on the same object as the wheels, and a driven body does not count as a
    // chassis.
    BodyProxy* chassis = nullptr;
    for (auto& b : bodies_)
      if (b->rigid && !b->driven && &b->rigidbody->gameObject() == &v->vehicle->gameObject())
        chassis = b.get();
    if (!chassis) {
      DropVehicle(*v);
      continue;
    }
    // DropBody has already cleared the chassis of a rebuilt body, so this differs even if the new
    // body reuses the old address.
    if (v->chassis != chassis->rigid.get()) {
      DropVehicle(*v);
      BuildVehicle(*v, *chassis);
    }
  }
  std::erase_if(vehicles_, [](const std::unique_ptr<VehicleProxy>& v) { return v->removed; });
}

// Copies the component's tuning fields into Bullet; a later write to them takes effect at the next
// build.
void PhysicsWorld::BuildVehicle(VehicleProxy& v, BodyProxy& body) {
  const RaycastVehicle& rv = *v.vehicle;
  v.tuning = std::make_unique<btRaycastVehicle::btVehicleTuning>();
  btRaycastVehicle::btVehicleTuning& tuning = *v.tuning;
  tuning.m_suspensionStiffness = rv.suspensionStiffness;
  tuning.m_suspensionCompression = rv.dampingCompression;
  tuning.m_suspensionDamping = rv.dampingRelaxation;
  tuning.m_frictionSlip = rv.frictionSlip;
  // Bullet wants centimetres here: a rest length of 0.3 m allows 45 cm of travel.
  tuning.m_maxSuspensionTravelCm = rv.suspensionRestLength * 100 * 1.5f;
  // Strong enough for a heavy car landing off a kerb, with the stiffness given per kilogram.
  tuning.m_maxSuspensionForce = std::max(6000.0f, body.mass * rv.suspensionStiffness * 2);
  v.raycaster = std::make_unique<WheelRaycaster>(*world_, rv.gameObject());
  v.action = std::make_unique<btRaycastVehicle>(tuning, body.rigid.get(), v.raycaster.get());
  // Right is x, up is y and forward is z, matching the column ReadVehicles takes as forward.
  v.action->setCoordinateSystem(0, 1, 2);
  const btVector3 down(0, -1, 0);
  const btVector3 axle(-1, 0, 0);
  // Wheels 0 and 1 are the front pair, 2 and 3 the rear; ApplyVehicleControls relies on this
  // order.
  const float zs[] = {rv.axleFront, rv.axleFront, rv.axleRear, rv.axleRear};
  const float xs[] = {-rv.halfTrack, rv.halfTrack, -rv.halfTrack, rv.halfTrack};
  for (int i = 0; i < 4; ++i) {
    btWheelInfo& wheel = v.action->addWheel(btVector3(xs[i], rv.mountHeight, zs[i]), down, axle,
                                            rv.suspensionRestLength, rv.wheelRadius, tuning, i < 2);
    wheel.m_rollInfluence = rv.rollInfluence;
  }
  v.action->resetSuspension();
  world_->addAction(v.action.get());
  v.chassis = body.rigid.get();
  v.vehicle->rolling_ = true;
}

// The world and the action hold raw pointers, so the action leaves the world first and dies before
// its raycaster. Repeated calls do no harm.
void PhysicsWorld::DropVehicle(VehicleProxy& v) {
  if (v.action) world_->removeAction(v.action.get());
  v.action.reset();
  v.raycaster.reset();
  v.tuning.reset();
  v.chassis = nullptr;
  // A car off its wheels (parked kinematic, or its wheels switched off) stands still.
  if (v.vehicle) {
    v.vehicle->rolling_ = false;
    v.vehicle->forwardSpeed_ = 0;
    v.vehicle->wheelsOnGround_ = 0;
  }
}

void PhysicsWorld::ApplyVehicleControls() {
  for (auto& v : vehicles_) {
    if (!v->action || !v->vehicle) continue;
    const RaycastVehicle& rv = *v->vehicle;
    for (int i = 0; i < 4; ++i) {
      v->action->setSteeringValue(i < 2 ? rv.steering_ : 0.0f, i);
      // The rear pair shares the drive: a force of 1000 puts 500 on each. Braking is split over
      // all four.
      v->action->applyEngineForce(i < 2 ? 0.0f : rv.engineForce_ * 0.5f, i);
      v->action->setBrake(rv.brakeForce_ * 0.25f, i);
    }
  }
}

void PhysicsWorld::ReadVehicles() {
  for (auto& v : vehicles_) {
    if (!v->action || !v->vehicle) continue;
    RaycastVehicle& rv = *v->vehicle;
    const btRigidBody& chassis = *v->chassis;
    const btVector3 forward = chassis.getWorldTransform().getBasis().getColumn(2);
    // Signed speed along the car's nose: velocity (3, 0, 4) facing +z reads 4, and reversing reads
    // negative.
    rv.forwardSpeed_ = chassis.getLinearVelocity().dot(forward);
    int grounded = 0;
    for (int i = 0; i < v->action->getNumWheels(); ++i)
      if (v->action->getWheelInfo(i).m_raycastInfo.m_isInContact) ++grounded;
    rv.wheelsOnGround_ = grounded;
  }
}

}  // namespace cp
