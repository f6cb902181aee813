// Two runs of the real game over one data directory: what a player changes with taps in the
// first run is what the second run finds, in the store and on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameProcess.h"
#include "support/TempDir.h"

namespace cp {
namespace {

namespace fs = std::filesystem;

class SecondRunTest : public ::testing::Test {
 protected:
  /// Plays `walkthrough` (JSON text) in a new process over the shared data directory.
  test::Outcome Play(const std::string& name, const std::string& walkthrough) {
    const fs::path file = scratch_.Path() / (name + ".json");
    std::ofstream(file) << walkthrough;
    return test::RunGame(
        {"--headless", "--data-dir", data_.Path().string(), "--walkthrough", file.string()},
        scratch_.Path());
  }

  test::TempDir scratch_;
  test::TempDir data_;
};

TEST_F(SecondRunTest, ChoicesMadeInOneRunAreThereInTheNext) {
  // First run: two levels won earlier; the player switches the music off, browses to the
  // fifth character and chooses it, then starts the third level.
  const test::Outcome first = Play("first", R"({
    "prefs": {"UnlockedLevel": 2, "CurrentLevel": 0, "soundpref": 0},
    "scene": "CharacterSelection",
    "steps": [
      {"wait": 0.1},
      {"tap": "Canvas/AudioButton"},
      {"expectPref": "soundpref", "equals": 1},
      {"tap": "Canvas/Right/Next0"}, {"tap": "Canvas/Right/Next1"},
      {"tap": "Canvas/Right/Next2"}, {"tap": "Canvas/Right/Next3"},
      {"expectActive": "Stage/Turntable/Character4"},
      {"tap": "Canvas/Choose/Select4"},
      {"expectScene": "LevelSelection", "within": 4},
      {"wait": 0.1},
      {"expectActive": "Canvas/Levels/Level3/Open"},
      {"tap": "Canvas/Levels/Level3"},
      {"expectActive": "Canvas/Loading"},
      {"expectPref": "CurrentLevel", "equals": 2}]})");
  ASSERT_EQ(first.status, 0) << first.out << first.err;

  // Second run, with nothing set by the script: everything comes from the store on disk, and
  // back in the main menu the chosen character is the one on show.
  const test::Outcome second = Play("second", R"({
    "scene": "LevelSelection",
    "steps": [
      {"wait": 0.1},
      {"expectPref": "CurrentCharacter", "equals": 4},
      {"expectPref": "CurrentLevel", "equals": 2},
      {"expectPref": "UnlockedLevel", "equals": 2},
      {"expectPref": "soundpref", "equals": 1},
      {"expectActive": "Canvas/Levels/Level3/Open"},
      {"expectInactive": "Canvas/Levels/Level3/Lock"},
      {"expectActive": "Canvas/Levels/Level4/Lock"},
      {"expectInactive": "Canvas/Levels/Level4/Open"},
      {"tap": "Canvas/Back"},
      {"expectScene": "MainMenu", "within": 4},
      {"wait": 0.1},
      {"expectActive": "MainMenu/Characters/Character4"},
      {"expectInactive": "MainMenu/Characters/Character0"}]})");
  EXPECT_EQ(second.status, 0) << second.out << second.err;
}

TEST_F(SecondRunTest, TheSnifferDogChosenInOneRunIsTheOneStoredForTheNext) {
  // First run: the player browses to the third dog in the chooser of level 4 and picks it.
  const test::Outcome first = Play("first", R"({
    "prefs": {"Cash": 500, "UnlockedLevel": 3, "CurrentLevel": 3},
    "level": 3,
    "steps": [
      {"waitActive": "UI/TaskPanel", "within": 3},
      {"tap": "UI/TaskPanel/Window/Ok"},
      {"waitActive": "UI/DogSelection/Panel", "within": 8},
      {"wait": 1},
      {"tap": "UI/DogSelection/Panel/Right"},
      {"wait": 1},
      {"tap": "UI/DogSelection/Panel/Right"},
      {"wait": 1},
      {"tap": "UI/DogSelection/Panel/Select"},
      {"expectPref": "CurrentDog", "equals": 2},
      {"wait": 0.5}]})");
  ASSERT_EQ(first.status, 0) << first.out << first.err;

  // Second run, nothing set by the script: the choice comes from the store on disk, and the
  // level starts again with its chooser.
  const test::Outcome second = Play("second", R"({
    "level": 3,
    "steps": [
      {"expectPref": "CurrentDog", "equals": 2},
      {"expectPref": "CurrentLevel", "equals": 3},
      {"waitActive": "UI/TaskPanel", "within": 3}]})");
  EXPECT_EQ(second.status, 0) << second.out << second.err;
}

}  // namespace
}  // namespace cp
