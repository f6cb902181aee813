#pragma once
// A waypoint for a walking non-player character: when a character tagged "AI" enters its zone,
// it sends its AI character (whoever it was that entered) on to the next point at the point's
// speed, and switches itself off, so each point works once.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace cp {

class AICharacterControl;

class AIPosition final : public Component {
 public:
  Ref<AICharacterControl> AIModel;  // the character sent on
  Ref<Transform> target;            // the next point
  float MoveSpeed = 0;              // walking speed to the next point (m/s)
  bool EnvAI = false;               // also switch the next point's object on

  /// An "AI" collider entering redirects AIModel to target and switches this point off.
  void OnTriggerEnter(Collider& other) override;
  static void Describe(TypeBuilder<AIPosition>& t);
};

}  // namespace cp
