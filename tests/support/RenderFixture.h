#pragma once
// A game engine over an assets directory that also has the game's materials, textures, models
// and fonts, for tests of the rendering data and of the window layer. Files a test makes go
// under "test/" in that directory, never into the game's own asset folders.
#include <filesystem>
#include <fstream>
#include <string>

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

  /// Writes `content` to assets/test/<name> and returns the asset path ("test/<name>").
  std::string WriteTestAsset(const std::string& name, const std::string& content) {
    const std::filesystem::path file = dir_.Path() / "test" / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return "test/" + name;
  }
};

}  // namespace cp::test
