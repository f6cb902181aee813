// The game's own "LevelSelection" and "CharacterSelection" scenes, booted the way the game boots
// and driven through their real buttons: a locked level's overlay takes every touch on its
// button, an open level starts that level, and the character browser shows one model at a time,
// never leaves its six entries and chooses the entry on show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "menus/CharacterSelection.h"
#include "menus/MenuControllerFixture.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cp::test {
namespace {

constexpr int kLevels = 10;
constexpr int kCharacters = 6;

class SelectionScenesTest : public MenuControllerFixture {
 protected:
  void SetUp() override {
    MenuControllerFixture::SetUp();
    for (const char* scene : {"LevelSelection", "CharacterSelection"}) {
      std::filesystem::remove(dir_.Path() / "scenes" / (std::string(scene) + ".json"));
      UseGameScene(scene);
    }
  }

  bool Shown(const std::string& path) { return Find(path).activeInHierarchy(); }
  static std::string LevelPath(int index) {
    return "Canvas/Levels/Level" + std::to_string(index + 1);
  }
  /// A finger press and release at `point` (screen pixels), then one frame.
  void TapAt(Vec2 point) {
    EventSystem::Current().PointerDown(0, point);
    EventSystem::Current().PointerUp(0, point);
    Frame();
  }
  /// The centre and four points just inside the corners of the object's screen rectangle.
  std::vector<Vec2> TouchPoints(const std::string& path) {
    const Rect r = Get<RectTransform>(path).ScreenRect();
    const float in = 8;
    return {r.center(),
            {r.x + in, r.y + in},
            {r.xMax() - in, r.y + in},
            {r.x + in, r.yMax() - in},
            {r.xMax() - in, r.yMax() - in}};
  }
  /// The character entries whose model, name plate and select button are shown.
  std::vector<int> ShownEntries() {
    std::vector<int> shown;
    for (int i = 0; i < kCharacters; ++i) {
      const std::string n = std::to_string(i);
      const bool model = Shown("Stage/Turntable/Character" + n);
      EXPECT_EQ(Shown("Canvas/Plate/Name" + n), model) << "entry " << i;
      EXPECT_EQ(Shown("Canvas/Choose/Select" + n), model) << "entry " << i;
      if (model) shown.push_back(i);
    }
    return shown;
  }
  /// The browse arrow on show on one side ("Left" or "Right"), or nullptr.
  Button* ShownArrow(const std::string& side) {
    Button* shown = nullptr;
    for (const auto& child : Find("Canvas/" + side).children())
      if (child->activeInHierarchy()) {
        EXPECT_EQ(shown, nullptr) << "two " << side << " arrows are shown";
        shown = child->GetComponent<Button>();
      }
    return shown;
  }
};

TEST_F(SelectionScenesTest, LockedLevelsTakeEveryTouchAndOpenLevelsStartTheirLevel) {
  const std::vector<std::string> titles = {"Morning Call", "The Desk",    "Bag Check",  "Good Dog",
                                           "Ticking",      "Hangar",      "Contraband", "The Chase",
                                           "The Sting",    "Night Report"};
  for (int unlocked : {0, 3, 9}) {
    SCOPED_TRACE("UnlockedLevel " + std::to_string(unlocked));
    Open("LevelSelection", [&] {
      PlayerPrefs::SetInt("UnlockedLevel", unlocked);
      PlayerPrefs::SetInt("CurrentLevel", 5);
    });
    EXPECT_EQ(Events(), std::vector<std::string>{"LevelSelection"});
    for (int i = 0; i < kLevels; ++i) {
      SCOPED_TRACE("level " + std::to_string(i));
      const std::string level = LevelPath(i);
      EXPECT_EQ(Get<Text>(level + "/Open/Title").text, titles[i]);
      EXPECT_EQ(Get<Text>(level + "/Lock/Title").text, titles[i]);
      EXPECT_EQ(Shown(level + "/Lock"), i > unlocked);
      EXPECT_EQ(Shown(level + "/Open"), i <= unlocked);
      if (i <= unlocked) continue;
      // Anywhere on a locked button the touch lands on its overlay, which starts nothing.
      for (Vec2 p : TouchPoints(level)) {
        EXPECT_EQ(EventSystem::Current().Raycast(p), &Find(level + "/Lock"));
        TapAt(p);
      }
      EXPECT_FALSE(Shown("Canvas/Loading"));
      EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", -1), 5);
    }
    // An open level, touched near its corner, starts that level.
    TapAt(TouchPoints(LevelPath(unlocked))[1]);
    EXPECT_TRUE(Shown("Canvas/Loading"));
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", -1), unlocked);
    Run(3.1);
    EXPECT_EQ(ActiveScene(), "GamePlay");
  }
}

TEST_F(SelectionScenesTest, TheBrowserShowsOneEntryAtATimeAndNeverLeavesItsEntries) {
  Open("CharacterSelection", [] { PlayerPrefs::SetInt("CurrentCharacter", 4); });
  CharacterSelection& browser = Get<CharacterSelection>("Browser");
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentCharacter", -1), 0);
  EXPECT_EQ(ShownEntries(), std::vector<int>{0});
  EXPECT_EQ(ShownArrow("Left"), nullptr);
  // Forward to the end, then back to the start, pressing only the arrows on show; more
  // presses than there are entries find no arrow at either end.
  for (const char* side : {"Right", "Left"}) {
    for (int press = 0; press < kCharacters + 2; ++press) {
      Button* arrow = ShownArrow(side);
      if (!arrow) break;
      ASSERT_TRUE(arrow->Click());
      Frame();
      EXPECT_EQ(ShownEntries(), std::vector<int>{browser.chIndex}) << side << " press " << press;
      EXPECT_GE(browser.chIndex, 0);
      EXPECT_LT(browser.chIndex, kCharacters);
    }
    EXPECT_EQ(browser.chIndex, std::string(side) == "Right" ? kCharacters - 1 : 0);
    EXPECT_EQ(ShownArrow(side), nullptr) << side;
  }
  EXPECT_EQ(Events(), std::vector<std::string>{});  // the browser logs nothing of its own
}

TEST_F(SelectionScenesTest, SelectChoosesTheEntryOnShowAndGoesOnToLevelSelection) {
  for (int entry : {0, 2, 5}) {
    SCOPED_TRACE("entry " + std::to_string(entry));
    Open("CharacterSelection");
    for (int i = 0; i < entry; ++i) {
      ASSERT_TRUE(ShownArrow("Right")->Click());
      Frame();
    }
    const std::string n = std::to_string(entry);
    ASSERT_TRUE(Get<Button>("Canvas/Choose/Select" + n).Click());
    Frame();
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentCharacter", -1), entry);
    EXPECT_TRUE(Shown("Canvas/Plate/Chosen"));
    EXPECT_TRUE(Shown("Canvas/Loading"));
    EXPECT_TRUE(Get<ParticleSystem>("Stage/Effects/Confetti" + n).isPlaying());
    Run(1.1);
    EXPECT_FALSE(Shown("Canvas/Plate/Chosen"));
    Run(2.1);
    EXPECT_EQ(ActiveScene(), "LevelSelection");
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentCharacter", -1), entry);
  }
}

}  // namespace
}  // namespace cp::test
