#pragma once
// The first scene's component: on its first frame it loads the main menu through the loading
// routine; LoadingMainMenuScene picks the menu by the tutorial flag.
#include "platform/core/Component.h"

namespace cp {

class Splash final : public Component {
 public:
  void Start() override;
  /// Loads "TutorialMainMenu" while the tutorial is not done (flag 0), "MainMenu" once it is
  /// (flag 1); any other flag value starts nothing.
  void LoadingMainMenuScene();
  static void Describe(TypeBuilder<Splash>& t);
};

}  // namespace cp
