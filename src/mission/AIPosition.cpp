#include "mission/AIPosition.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/packages/AICharacterControl.h"
#include "platform/physics/Collider.h"

namespace cp {

void AIPosition::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("AI")) return;
  AICharacterControl* ai = AIModel.Get();
  if (!ai) {
    // The character this point sends on was destroyed: the point stays as it is.
    Debug::Log("AIPosition on \"" + gameObject().Path() + "\": its AI character is gone");
    return;
  }
  if (EnvAI) target->gameObject().SetActive(true);
  NavMeshAgent* agent = ai->GetComponent<NavMeshAgent>();
  if (agent) {
    agent->SetSpeed(MoveSpeed);
  } else {
    Debug::Log("AIPosition on \"" + gameObject().Path() + "\": \"" + ai->gameObject().Path() +
               "\" has no NavMeshAgent; its speed is unchanged");
  }
  ai->SetTarget(target.Get());
  gameObject().SetActive(false);
}

void AIPosition::Describe(TypeBuilder<AIPosition>& t) {
  t.Field("AIModel", &AIPosition::AIModel)         // AI character controller sent on
      .Field("target", &AIPosition::target)        // transform: the next point
      .Field("MoveSpeed", &AIPosition::MoveSpeed)  // m/s, default 0: agent speed on the way
      .Field("EnvAI", &AIPosition::EnvAI);         // bool, default false: also activate target
}

}  // namespace cp
