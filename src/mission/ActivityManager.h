#pragma once
// The activity sequence: collects the level activities (the direct children of one holder, child
// i being level i + 1), switches them all off and switches on the one of the saved level index,
// so that the one gameplay scene plays whichever level the player chose.
#include <vector>

#include "platform/core/Component.h"

namespace cp {

class SaveManager;

class ActivityManager final : public Component {
 public:
  /// The first live manager that registered itself at creation (null when none is live).
  static Ref<ActivityManager> Instance() { return instance_; }

  Ref<GameObject> Activities;             // the holder whose direct children are the activities
  std::vector<Ref<GameObject>> Activity;  // filled by Init: the holder's children in order
  Ref<SaveManager> saveManager;           // taken from SaveManager::Instance() by Init

  void Awake() override;
  /// Collects the activities (time scale back to 1) and switches on the saved level's one.
  void Init();
  /// Switches every activity off in order, then switches on the one at the saved level index.
  void NextActivity();
  /// Stores the saved level index plus one; switches nothing.
  void NexActivityUnlock();
  /// Stores `i` as the saved level index; switches nothing.
  void NexActivityUnlock(int i);
  /// The holder is set and has an activity child per level.
  static void Validate(const ActivityManager& manager, ValidationReport& report);
  static void Describe(TypeBuilder<ActivityManager>& t);

 private:
  void GetRefferences();
  void GetActivites();

  static Ref<ActivityManager> instance_;
};

}  // namespace cp
