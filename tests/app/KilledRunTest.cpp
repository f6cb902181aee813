// The game killed as a crash kills it (SIGKILL: no teardown, no last save) at chosen frames of
// real play through the binary, and what the store holds at the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameProcess.h"
#include "platform/storage/PrefStore.h"
#include "support/TempDir.h"

namespace cp {
namespace {

namespace fs = std::filesystem;
using test::Outcome;
using test::RunAndKillAfterFrame;
using test::RunGame;
using test::TempDir;

constexpr double kFramesPerSecond = 60;  // the headless step of the binary

// Every run of the game is several times slower under the address sanitizer, so the kill tests
// kill there only at every kSanitizerShare-th of the frames they choose.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSanitizerShare = 6;
#else
constexpr int kSanitizerShare = 1;
#endif

const fs::path kWalkthroughs = fs::path(CHECKPOINT_TEST_FIXTURES).parent_path() / "walkthroughs";

// The store a killed run left in `dataDir`, opened as the next start opens it; `log` gets the
// store's complaints (none for a sound store).
std::unique_ptr<PrefStore> OpenStore(const fs::path& dataDir, std::vector<std::string>& log) {
  return std::make_unique<PrefStore>(dataDir / "prefs.json",
                                     [&log](const std::string& line) { log.push_back(line); });
}

class KilledRunTest : public ::testing::Test {
 public:  // the scenario table writes its walkthroughs from plain functions
  // Writes a walkthrough file into the scratch directory and returns its path.
  fs::path WriteWalkthrough(const std::string& name, const std::string& json) {
    const fs::path file = scratch_.Path() / (name + ".json");
    std::ofstream(file) << json;
    return file;
  }

 protected:
  std::vector<std::string> Args(const fs::path& walkthrough, const fs::path& dataDir) const {
    std::vector<std::string> args{"--headless", "--data-dir", dataDir.string(), "--walkthrough",
                                  walkthrough.string()};
    if (!assets_.empty()) args.insert(args.end(), {"--assets", assets_.string()});
    return args;
  }

  // The number of frames a whole run of the walkthrough takes (it must pass), or -1.
  long long FramesOf(const fs::path& walkthrough) {
    TempDir data;
    const Outcome o = RunGame(Args(walkthrough, data.Path()), scratch_.Path());
    EXPECT_EQ(o.status, 0) << walkthrough << ":\n" << o.out << o.err;
    std::smatch m;
    static const std::regex kPassed(R"(walkthrough passed: \d+ step\(s\) in ([0-9.]+) s)");
    if (!std::regex_search(o.out, m, kPassed)) {
      ADD_FAILURE() << "no summary line in:\n" << o.out;
      return -1;
    }
    return std::llround(std::stod(m[1]) * kFramesPerSecond);
  }

  // Plays the walkthrough with a fresh data directory, kills the game right after `frame` and
  // returns the store it left (checking that it opens without complaint).
  std::unique_ptr<PrefStore> KillAfter(const fs::path& walkthrough, long long frame,
                                       const TempDir& data) {
    EXPECT_TRUE(RunAndKillAfterFrame(Args(walkthrough, data.Path()), frame, scratch_.Path()))
        << "the game ended before frame " << frame;
    std::vector<std::string> log;
    auto store = OpenStore(data.Path(), log);
    EXPECT_TRUE(log.empty()) << "after a kill at frame " << frame << ": " << log.front();
    return store;
  }

  // Uses a copy of the game's assets whose gameplay scene is `gamePlay` (a link to everything
  // else).
  void UseAssetsWithGamePlay(const nlohmann::json& gamePlay) {
    assets_ = assetsDir_.Path();
    const fs::path source = CHECKPOINT_SOURCE_ASSETS;
    for (const auto& entry : fs::directory_iterator(source))
      if (entry.path().filename() != "scenes")
        fs::create_directory_symlink(entry.path(), assets_ / entry.path().filename());
    fs::create_directory(assets_ / "scenes");
    for (const auto& entry : fs::directory_iterator(source / "scenes"))
      if (entry.path().filename() != "GamePlay.json")
        fs::create_symlink(entry.path(), assets_ / "scenes" / entry.path().filename());
    std::ofstream(assets_ / "scenes" / "GamePlay.json") << gamePlay.dump();
  }

  TempDir scratch_;
  TempDir assetsDir_;
  fs::path assets_;  // empty: the game's own assets
};

TEST_F(KilledRunTest, WhatAFrameWroteIsOnDiskWhenTheGameIsKilledAfterIt) {
  // The music toggle stores "soundpref" in the frame of the tap; only the end-of-frame commit
  // can have put it on disk, since a killed game never runs its last save.
  const fs::path walkthrough = WriteWalkthrough("toggle", R"({
    "prefs": {"soundpref": 1, "tutorialhelp": 1},
    "scene": "MainMenu",
    "steps": [
      {"wait": 1},
      {"tap": "MainMenu/Canvas/TopBar/AudioButton"},
      {"expectPref": "soundpref", "equals": 0},
      {"wait": 1}]})");
  const long long frames = FramesOf(walkthrough);
  ASSERT_GT(frames, 120);
  const struct {
    const char* when;
    long long frame;
    int soundpref;
  } cases[] = {
      {"during the first wait", frames - 60 - 45, 1},
      {"half a second after the tap", frames - 30, 0},
      {"in the last frame", frames, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    TempDir data;
    const auto store = KillAfter(walkthrough, c.frame, data);
    EXPECT_EQ(store->GetInt("soundpref", -1), c.soundpref);
    EXPECT_EQ(store->GetInt("tutorialhelp", -1), 1);
  }
}

TEST_F(KilledRunTest, AKillAtAnyFrameOfALevelWinStoresItsRewardsAndItsUnlockTogetherOrNeither) {
  // The first level is won as soon as it starts, by the event list the levels use at their end:
  // the activity's reward, then the level manager's reward and, half a second later, the win
  // panel with the unlock.
  nlohmann::json gamePlay;
  std::ifstream(fs::path(CHECKPOINT_SOURCE_ASSETS) / "scenes" / "GamePlay.json") >> gamePlay;
  nlohmann::json* level = nullptr;
  for (auto& object : gamePlay["objects"])
    if (object["name"] == "Activities")
      for (auto& child : object["children"])
        if (child["name"] == "Level1") level = &child;
  ASSERT_TRUE(level) << "no Activities/Level1 in the gameplay scene";
  (*level)["components"][0]["OnInit"] = nlohmann::json::parse(R"([
    {"target": "Activities/Level1", "call": "Activity.ActivityComplete"},
    {"target": "Managers", "call": "GameManager.ActivityCompleted", "arg": 0.5}])");
  UseAssetsWithGamePlay(gamePlay);
  const fs::path walkthrough = WriteWalkthrough("win", R"({
    "prefs": {"Cash": 500, "UnlockedLevel": 0, "CurrentLevel": 0},
    "level": 0,
    "steps": [
      {"waitActive": "UI/LevelCompletePanel", "within": 10},
      {"expectPref": "Cash", "equals": 2000},
      {"expectPref": "UnlockedLevel", "equals": 1},
      {"wait": 0.1}]})");
  const long long frames = FramesOf(walkthrough);
  // The win panel comes 6 frames before the end, half a second after the rewards. Every frame
  // from a little before the rewards to the end is a kill (under the sanitizer every few frames,
  // and always those around the panel).
  const long long panel = frames - 6;
  const long long first = panel - 30 - 8, last = frames;
  ASSERT_GT(first, 0);
  const auto chosen = [&](long long frame) {
    return (frame - first) % kSanitizerShare == 0 || std::abs(frame - panel) <= 2;
  };

  const std::pair<int, int> before{500, 0}, won{2000, 1};
  int beforeSeen = 0, wonSeen = 0;
  for (long long frame = first; frame <= last; ++frame) {
    if (!chosen(frame)) continue;
    SCOPED_TRACE("killed after frame " + std::to_string(frame));
    TempDir data;
    const auto store = KillAfter(walkthrough, frame, data);
    const std::pair<int, int> stored{store->GetInt("Cash", -1), store->GetInt("UnlockedLevel", -1)};
    ASSERT_TRUE(stored == before || stored == won)
        << "Cash " << stored.first << " with UnlockedLevel " << stored.second;
    EXPECT_EQ(store->GetInt("CurrentLevel", -1), 0);
    (stored == won ? wonSeen : beforeSeen)++;
    // Once stored, the win stays stored.
    if (wonSeen > 0) {
      EXPECT_EQ(stored, won);
    }
  }
  EXPECT_GT(beforeSeen, 0) << "no kill came before the win";
  EXPECT_GT(wonSeen, 0) << "no kill came after the win was stored";
  std::cout << "win sequence: " << beforeSeen + wonSeen << " kills, " << beforeSeen
            << " before the win was stored, " << wonSeen << " after" << std::endl;
}

// ---- Durability -------------------------------------------------------------------------

// The character prices of the main menu's shops; 0 is free (owned from the start).
const int kCharacterPrices[] = {0, 1500, 3000, 0, 300, 2000};
const int kWeaponPrices[] = {0, 200, 600, 1200, 2500, 4000};

// What every store must hold, whatever the frame: a cash that is not negative, level indices in
// range, and a chosen character and weapon the player owns.
void ExpectSane(const PrefStore& store) {
  EXPECT_GE(store.GetInt("Cash", 500), 0);
  for (const char* key : {"UnlockedLevel", "CurrentLevel"}) {
    EXPECT_GE(store.GetInt(key), 0) << key;
    EXPECT_LE(store.GetInt(key), 9) << key;
  }
  const int character = store.GetInt("CurrentCharacter");
  ASSERT_GE(character, 0);
  ASSERT_LT(character, static_cast<int>(std::size(kCharacterPrices)));
  EXPECT_TRUE(kCharacterPrices[character] == 0 ||
              store.GetInt("Character" + std::to_string(character)) == 1)
      << "the chosen character " << character << " is not owned";
  const int weapon = store.GetInt("weapon");
  ASSERT_GE(weapon, 0);
  ASSERT_LT(weapon, static_cast<int>(std::size(kWeaponPrices)));
  EXPECT_TRUE(kWeaponPrices[weapon] == 0 ||
              store.GetInt("BaseBallBat" + std::to_string(weapon)) == 1)
      << "the chosen weapon " << weapon << " is not owned";
}

struct Scenario {
  const char* name;
  std::function<fs::path(KilledRunTest&)> walkthrough;
  int kills;
  // Checks one store beyond ExpectSane; returns a short name of the state it is in.
  std::function<std::string(const PrefStore&)> check;
};

TEST_F(KilledRunTest, TheStoreAgreesWithItselfAfterKillsAtRandomFramesOfPurchasesWinsAndSettings) {
  const Scenario scenarios[] = {
      {"two purchases in the character shop",
       [](KilledRunTest& t) {
         return t.WriteWalkthrough("buy", R"({
           "prefs": {"Cash": 5000, "tutorialhelp": 1},
           "scene": "MainMenu",
           "steps": [
             {"wait": 2},
             {"tap": "MainMenu/Canvas/Main/Card/Characters", "within": 3},
             {"wait": 1},
             {"tap": "MainMenu/Canvas/CharacterType/Card/Police"},
             {"wait": 2},
             {"tap": "MainMenu/Canvas/PolicePanel/Card/Character4"},
             {"tap": "MainMenu/Canvas/PolicePanel/Card/PricePanel/Buy"},
             {"expectPref": "Cash", "equals": 4700},
             {"wait": 0.5},
             {"tap": "MainMenu/Canvas/PolicePanel/Card/Character5"},
             {"tap": "MainMenu/Canvas/PolicePanel/Card/PricePanel/Buy"},
             {"expectPref": "Cash", "equals": 2700},
             {"expectPref": "CurrentCharacter", "equals": 5},
             {"wait": 0.5}]})");
       },
       90,
       [](const PrefStore& store) {
         // Every coin spent bought something: the cash is the start less the owned prices.
         int spent = 0, owned = 0;
         for (int i = 0; i < static_cast<int>(std::size(kCharacterPrices)); ++i)
           if (store.GetInt("Character" + std::to_string(i)) == 1) {
             spent += kCharacterPrices[i];
             ++owned;
           }
         EXPECT_EQ(store.GetInt("Cash", 5000), 5000 - spent);
         return std::to_string(owned) + " characters owned";
       }},
      {"a level won at the passport desk",
       [](KilledRunTest&) { return kWalkthroughs / "desk_win.json"; }, 60,
       [](const PrefStore& store) {
         // Its 1,500 of rewards come with the unlock of the next level, or neither does.
         const int cash = store.GetInt("Cash"), unlocked = store.GetInt("UnlockedLevel");
         const bool before = cash == 500 && unlocked == 1, won = cash == 2000 && unlocked == 2;
         EXPECT_TRUE(before || won) << "Cash " << cash << " with UnlockedLevel " << unlocked;
         EXPECT_EQ(store.GetInt("CurrentLevel"), 1);
         return won ? "won" : "not won";
       }},
      {"the music switched off and on",
       [](KilledRunTest&) { return kWalkthroughs / "music_off.json"; }, 60,
       [](const PrefStore& store) {
         const int sound = store.GetInt("soundpref", -1);
         EXPECT_TRUE(sound == 0 || sound == 1) << sound;
         EXPECT_EQ(store.GetInt("tutorialhelp", -1), 1);
         return "soundpref " + std::to_string(sound);
       }},
  };
  std::mt19937 random(19);
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    const fs::path walkthrough = s.walkthrough(*this);
    const long long frames = FramesOf(walkthrough);
    ASSERT_GT(frames, 0);
    // One random frame in each of `kills` equal stretches of the run, so that the kills spread
    // over all of it.
    const int kills = s.kills / kSanitizerShare;
    std::map<std::string, int> seen;  // how many kills found each state
    int empty = 0;
    for (int kill = 0; kill < kills; ++kill) {
      std::uniform_int_distribution<long long> stretch(
          1 + frames * kill / kills,
          std::max(1 + frames * kill / kills, frames * (kill + 1) / kills));
      const long long frame = stretch(random);
      SCOPED_TRACE("killed after frame " + std::to_string(frame) + " of " + std::to_string(frames));
      TempDir data;
      const auto store = KillAfter(walkthrough, frame, data);
      // Killed before the first commit: nothing stored yet, which is a fresh start.
      if (!fs::exists(data.Path() / "prefs.json")) {
        ++empty;
        continue;
      }
      ExpectSane(*store);
      ++seen[s.check(*store)];
    }
    std::cout << s.name << ": " << kills << " kills over " << frames << " frames;";
    if (empty) std::cout << " nothing stored yet " << empty << ";";
    for (const auto& [state, count] : seen) std::cout << " " << state << " " << count << ";";
    std::cout << std::endl;
    EXPECT_GE(seen.size(), 2u) << "every kill found the same state: the run was not covered";
  }
}

}  // namespace
}  // namespace cp
