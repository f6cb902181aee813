#include "security/SuspectedPersonAirport.h"

#include "platform/core/Debug.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/packages/AICharacterControl.h"
#include "platform/physics/Collider.h"

namespace cp {

void SuspectedPersonAirport::OnTriggerEnter(Collider& other) {
  if (other.gameObject().name != Name) return;
  // A next waypoint destroyed or never set ends the route here: the suspect keeps walking to
  // this zone and stands there, and the zone is spent as usual.
  if (GameObject* next = target.Get()) {
    next->SetActive(true);
    if (AICharacterControl* walker = AIModel.Get())
      walker->SetTarget(&next->transform());
    else
      Debug::Log(gameObject().Path() + " SuspectedPersonAirport: no AI controller to send on");
  } else {
    Debug::Log(gameObject().Path() +
               " SuspectedPersonAirport: the next waypoint is missing, the route ends here");
  }
  gameObject().SetActive(false);
}

// Without the controller the suspect never leaves this zone; without a next waypoint the route
// ends at it; without the name no one ever takes it.
void SuspectedPersonAirport::Validate(const SuspectedPersonAirport& waypoint,
                                      ValidationReport& report) {
  report.Set("AIModel", waypoint.AIModel);
  report.Set("target", waypoint.target);
  if (waypoint.Name.empty()) {
    report.Breach("Name", "is empty");
    return;
  }
  if (!report.AnyObject([&](const GameObject& o) { return o.name == waypoint.Name; }))
    report.Breach("Name", "no object in the scene is named \"" + waypoint.Name + "\"");
}

void SuspectedPersonAirport::Describe(TypeBuilder<SuspectedPersonAirport>& t) {
  t.Field("AIModel", &SuspectedPersonAirport::AIModel)   // the suspect's AI controller
      .Field("target", &SuspectedPersonAirport::target)  // the next waypoint, switched on here
      .Field("Name", &SuspectedPersonAirport::Name);     // exact object name of the suspect
}

}  // namespace cp
