#pragma once
// The customer of the tattoo studio: once a design is confirmed it places and poses the customer
// for the chosen body part, points the studio camera at it and shows that body part's tattoo
// area, through a short timed sequence of event lists.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/Routine.h"

namespace cp {

class GameObject;
class Transform;

class TatooMakingCotrols final : public Component {
 public:
  std::vector<Ref<Transform>> CustomerPositions;  // per body part, then the place after it
  std::vector<std::string> Animations;            // the customer's animator states, alike
  std::vector<Ref<Transform>> CameraViews;        // the studio camera's viewpoints, alike
  Ref<GameObject> Customer;                       // the customer model, with an Animator
  EventList Events, MidEvents, WaitEvents;        // the start sequence
  float MidWait = 0;                              // s between Events and the pose
  float lastWait = 0;                             // s between the pose and WaitEvents
  std::vector<Ref<GameObject>> TatooCollider;     // per body part: its tattoo area

  void Start() override;
  /// Starts the start sequence.
  void InvokeFunction();
  /// Poses the customer for the chosen body part and shows its tattoo area.
  void CustomerPositionForTatoo();
  /// Poses the customer at the place after the tattoo.
  void CustomerPositionAfterTatoo();
  /// Moves the customer to `mark`'s position and rotation in one step.
  void CustomerPositionANdRotation(Transform* mark);
  /// The pose lists have one entry per body part and one more; one area per body part.
  static void Validate(const TatooMakingCotrols& customer, ValidationReport& report);
  static void Describe(TypeBuilder<TatooMakingCotrols>& t);

 private:
  Routine invokefunction();
  void Pose(int index);

  int AfterTatoo = 0;  // the index of the after-tattoo pose once it is taken
};

}  // namespace cp
