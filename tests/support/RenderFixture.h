#pragma once
// A game engine over an assets directory that also has the game's materials, textures, models
// and fonts, for tests of the rendering data and of the window layer. Files a test makes go
// under "test/" in that directory, never into the game's own asset folders.
#include "platform/device/Screen.h"
#include "support/GameFixture.h"

namespace cp::test {

class RenderFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // GameFixture links every asset folder of the game (materials, textures, models, fonts...).
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }

  void TearDown() override {
    GameFixture::TearDown();
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }
};

}  // namespace cp::test
