/*
 * Connects the vehicle component to the physics world and to the type registry. Enabling registers
 * it with the PhysicsWorld service, and disabling or destroying takes it out again. SetControls
 * only stores numbers; PhysicsWorld is a friend of the class and can read them when it steps.
 * Describe publishes the tunable fields by name, and Validate reports settings that the wheel
 * layout cannot work with.
 */
#include "platform/physics/RaycastVehicle.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace cp {

void RaycastVehicle::OnEnable() { Engine::Current().Service<PhysicsWorld>().Register(*this); }

void RaycastVehicle::OnDisable() { Engine::Current().Service<PhysicsWorld>().Unregister(*this); }

void RaycastVehicle::OnDestroy() {
  // Destruction may come when no engine is current, so this asks with CurrentOrNull and then does
  // nothing, where OnEnable and OnDisable take an engine for granted.
  if (Engine* engine = Engine::CurrentOrNull()) engine->Service<PhysicsWorld>().Unregister(*this);
}

// The values are stored as given, with no clamping, and nothing is pushed to the physics world
// here.
void RaycastVehicle::SetControls(float engineForce, float brakeForce, float steering) {
  engineForce_ = engineForce;
  brakeForce_ = brakeForce;
  steering_ = steering;
}

void RaycastVehicle::Validate(const RaycastVehicle& vehicle, ValidationReport& report) {
  report.Carries<Rigidbody>("", vehicle.gameObject());
  if (vehicle.wheelRadius <= 0) report.Breach("wheelRadius", "must be more than 0");
  // Equal values are a breach too: 1.3 and -1.25 pass, 1 and 1 do not.
  if (vehicle.axleFront <= vehicle.axleRear)
    report.Breach("axleFront", "must lie ahead of axleRear");
}

void RaycastVehicle::Describe(TypeBuilder<RaycastVehicle>& t) {
  t.Field("wheelRadius", &RaycastVehicle::wheelRadius)     // m, 0.38
      .Field("axleFront", &RaycastVehicle::axleFront)      // m, 1.3: z of the steered wheels
      .Field("axleRear", &RaycastVehicle::axleRear)        // m, -1.25: z of the driven wheels
      .Field("halfTrack", &RaycastVehicle::halfTrack)      // m, 0.8: x of the right wheels
      .Field("mountHeight", &RaycastVehicle::mountHeight)  // m, 0.45: y of the mounts
      .Field("suspensionRestLength", &RaycastVehicle::suspensionRestLength)  // m, 0.3
      .Field("suspensionStiffness", &RaycastVehicle::suspensionStiffness)    // 30 per kg
      .Field("dampingCompression", &RaycastVehicle::dampingCompression)      // 4.4 per kg
      .Field("dampingRelaxation", &RaycastVehicle::dampingRelaxation)        // 2.3 per kg
      .Field("frictionSlip", &RaycastVehicle::frictionSlip)     // 2.4: grip before sliding
      .Field("rollInfluence", &RaycastVehicle::rollInfluence);  // 0.05: 0 never rolls
}

}  // namespace cp
