#pragma once
// The gameplay scene's view of the saved level index, for the activity sequence. One per
// gameplay scene; the first live one registers itself.
#include "platform/core/Component.h"

namespace cp {

class SaveManager final : public Component {
 public:
  /// The registered instance (a weak handle: it reads null once that instance is destroyed).
  static Ref<SaveManager> Instance() { return _Instance; }
  /// The saved level index: the same value as PlayerPrefsManager::ActivityPref ("CurrentLevel").
  int Activity() const;
  void Activity(int value);
  /// Called by the level manager on its first frame; does nothing.
  void Init() {}

  void Awake() override;
  static void Describe(TypeBuilder<SaveManager>& t);

 private:
  static Ref<SaveManager> _Instance;
};

}  // namespace cp
