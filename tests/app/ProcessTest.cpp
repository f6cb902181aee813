// The executable as scripts and players meet it: exit statuses, the lines it prints, and what it
// does with a damaged store or a data directory it cannot use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameProcess.h"
#include "support/TempDir.h"

namespace cp {
namespace {

namespace fs = std::filesystem;
using test::Outcome;
using test::ReadAll;
using test::RunGame;

class ProcessTest : public ::testing::Test {
 protected:
  Outcome Run(std::vector<std::string> args) { return RunGame(args, scratch_.Path()); }
  std::string DataDir() const { return (data_.Path()).string(); }

  test::TempDir scratch_;
  test::TempDir data_;
};

TEST_F(ProcessTest, HeadlessBootPrintsEveryScene) {
  // A first run goes to the tutorial menu, a later one to the main menu; the menu the first run
  // passes through on the way is never shown, so it is not printed.
  const struct {
    const char* stored;  // prefs.json before the run, or nullptr
    const char* out;
  } cases[] = {
      {nullptr, "Scene: Splash\nScene: TutorialMainMenu\n"},
      {R"({"version": 1, "entries": {"tutorialhelp": {"int": 1}}})",
       "Scene: Splash\nScene: MainMenu\n"},
  };
  for (const auto& c : cases) {
    fs::remove(data_.Path() / "prefs.json");
    if (c.stored) std::ofstream(data_.Path() / "prefs.json") << c.stored;
    const Outcome o = Run({"--headless", "--seconds", "4", "--data-dir", DataDir()});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, c.out);
  }
}

TEST_F(ProcessTest, BadInputIsRefusedWithStatusTwoAndOneClearLine) {
  struct Case {
    std::vector<std::string> args;
    std::string message;  // a part of the line on standard error
  };
  const Case cases[] = {
      {{"--frobnicate"}, "--frobnicate"},
      {{"--seconds", "soon"}, "--seconds"},
      {{"--seconds", "-1"}, "--seconds"},
      {{"--level"}, "--level"},
      {{"--headless", "--scene", "Nope", "--seconds", "1"}, "Nope"},
      {{"--stop-at-frame", "0"}, "--stop-at-frame"},
      {{"--stop-at-frame", "2.5"}, "--stop-at-frame"},
      {{"--stop-at-frame"}, "--stop-at-frame"},
      {{"--render-scale", "sharp"}, "--render-scale"},
      {{"--render-scale", "0.2"}, "from 0.25 to 1"},
      {{"--render-scale", "1.5"}, "from 0.25 to 1"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", DataDir()});
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, 2) << c.args[0];
    EXPECT_NE(o.err.find(c.message), std::string::npos) << c.args[0] << " gave: " << o.err;
  }
}

TEST_F(ProcessTest, ValidateNamesFileObjectAndFieldOfABrokenScene) {
  const fs::path broken = fs::path(CHECKPOINT_TEST_FIXTURES) / "broken-assets";
  const Outcome bad = Run({"--validate", "--assets", broken.string()});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("scenes/Desk.json"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("Desk/Accept"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("Button.onClick"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("Desk/Missing"), std::string::npos) << bad.err;

  // The same scene refuses to start the game, with the same precise line.
  const Outcome start = Run({"--headless", "--assets", broken.string(), "--scene", "Desk",
                             "--seconds", "1", "--data-dir", DataDir()});
  EXPECT_EQ(start.status, 2);
  EXPECT_NE(start.err.find("Desk/Accept"), std::string::npos) << start.err;

  const Outcome good = Run({"--validate"});
  EXPECT_EQ(good.status, 0) << good.err;
}

TEST_F(ProcessTest, ValidateFailsOnDataThatPlayOnlyWarnsAbout) {
  // A bag without items builds, but its screening would fault once the bag is opened.
  const fs::path assets = scratch_.Path() / "assets";
  fs::create_directories(assets / "scenes");
  std::ofstream(assets / "scenes" / "Bags.json") << R"({"objects": [{"name": "Bag",
      "active": false, "components": [{"type": "BagInsideItems", "BagItems": []}]}]})";
  const std::string line =
      "scenes/Bags.json: Bag: BagInsideItems.BagItems: the list is empty: a bag needs at least one "
      "item\n";

  const Outcome check = Run({"--validate", "--assets", assets.string()});
  EXPECT_EQ(check.status, 2);
  EXPECT_EQ(check.err.rfind(line, 0), 0u) << check.err;

  const Outcome play = Run({"--headless", "--assets", assets.string(), "--scene", "Bags",
                            "--seconds", "1", "--data-dir", DataDir()});
  EXPECT_EQ(play.status, 0) << play.err;
  EXPECT_EQ(play.out, "Scene: Bags\n");
  EXPECT_NE(play.err.find("Warning: " + line), std::string::npos) << play.err;
}

// A scene file's bytes reach the messages that name what is wrong with it; whatever they are,
// standard error gets escaped text: no broken UTF-8, no control characters.
TEST_F(ProcessTest, BytesFromABrokenSceneAreEscapedInTheMessages) {
  const fs::path assets = scratch_.Path() / "assets";
  fs::create_directories(assets / "scenes");
  std::ofstream(assets / "scenes" / "Bad.json", std::ios::binary)
      << "{\"objects\": [{\"name\": \"Door\xff\xfe\x1b[2J\"}]}";
  const std::vector<std::string> runs[] = {
      {"--validate", "--assets", assets.string()},
      {"--headless", "--assets", assets.string(), "--scene", "Bad", "--seconds", "1", "--data-dir",
       DataDir()},
  };
  for (const auto& args : runs) {
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, 2) << args[0];
    EXPECT_NE(o.err.find("Bad.json"), std::string::npos) << o.err;
    for (const char raw : {'\xff', '\xfe', '\x1b', '\r'})
      EXPECT_EQ(o.err.find(raw), std::string::npos) << args[0] << ": " << o.err;
  }
}

// --validate decodes what the scenes use with the decoders that draw and play it: a file with a
// good header and broken contents is reported, not drawn magenta or left silent in play.
TEST_F(ProcessTest, ValidateDecodesEveryPictureModelAndSoundAScenesUses) {
  const fs::path source = CHECKPOINT_SOURCE_ASSETS;
  const fs::path assets = scratch_.Path() / "assets";
  for (const char* folder : {"scenes", "sprites", "sounds", "models"})
    fs::create_directories(assets / folder);
  std::ofstream(assets / "scenes" / "S.json") << R"({"objects": [
      {"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Icon", "components": [{"type": "RectTransform"},
                                        {"type": "Image", "sprite": "sprites/icon.png"}]}]},
      {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "sounds/blip.wav"}]},
      {"name": "Crowd", "components": [{"type": "MeshRenderer", "mesh": "models/crowd.glb"}]}]})";
  const std::string picture = ReadAll(source / "sprites" / "audio_on.png");
  const std::string sound = ReadAll(source / "sounds" / "blip.wav");
  const std::string model = ReadAll(source / "models" / "bank_crowd_a.glb");
  ASSERT_GT(picture.size(), 100u);
  ASSERT_GT(sound.size(), 100u);
  ASSERT_NE(model.find("\x89PNG"), std::string::npos) << "the model embeds its picture";
  auto write = [&](const char* file, const std::string& bytes) {
    std::ofstream(assets / file, std::ios::binary) << bytes;
  };

  // The files as they are: nothing to report.
  write("sprites/icon.png", picture);
  write("sounds/blip.wav", sound);
  write("models/crowd.glb", model);
  const Outcome good = Run({"--validate", "--assets", assets.string()});
  EXPECT_EQ(good.status, 0) << good.err;

  // Each file keeps the header its loader reads but not what the decoder needs.
  write("sprites/icon.png", picture.substr(0, 60));  // the size is there, the pixels are not
  std::string noFormat = sound;
  noFormat[20] = '\x34';  // a sample format no decoder knows
  noFormat[21] = '\x12';
  write("sounds/blip.wav", noFormat);
  std::string badPicture = model;
  badPicture.replace(badPicture.find("\x89PNG"), 4,
                     "\x89"
                     "BAD");
  write("models/crowd.glb", badPicture);
  const Outcome bad = Run({"--validate", "--assets", assets.string()});
  EXPECT_EQ(bad.status, 2);
  for (const char* line : {"sprites/icon.png: the picture cannot be decoded",
                           "sounds/blip.wav: the sound cannot be decoded",
                           "models/crowd.glb: the picture embedded in part 0 cannot be decoded"})
    EXPECT_NE(bad.err.find(line), std::string::npos) << line << " in: " << bad.err;
}

// A walkthrough that names its scene starts it as --scene does: after the splash, whose
// analytics service the menu then reports to without a fault.
TEST_F(ProcessTest, AWalkthroughSceneBootsThroughTheSplashAsTheCommandLineDoes) {
  const fs::path walkthrough = scratch_.Path() / "menu.json";
  std::ofstream(walkthrough) << R"({"prefs": {"tutorialhelp": 1}, "scene": "MainMenu", "steps": [
      {"expectScene": "MainMenu"}, {"expectEvent": "MainMenu", "count": 1, "within": 2}]})";
  const Outcome walked =
      Run({"--headless", "--walkthrough", walkthrough.string(), "--data-dir", DataDir()});
  EXPECT_EQ(walked.status, 0) << walked.out << walked.err;
  EXPECT_EQ(walked.out.rfind("Scene: Splash\nScene: MainMenu\n", 0), 0u) << walked.out;
  EXPECT_EQ(walked.err.find("Fault: "), std::string::npos) << walked.err;

  const Outcome started =
      Run({"--headless", "--scene", "MainMenu", "--seconds", "1", "--data-dir", DataDir()});
  EXPECT_EQ(started.status, 0) << started.err;
  EXPECT_EQ(started.out, "Scene: Splash\nScene: MainMenu\n");
  EXPECT_EQ(started.err.find("Fault: "), std::string::npos) << started.err;
}

TEST_F(ProcessTest, ADataDirectoryThatCannotBeWrittenStopsTheStart) {
  std::ofstream(data_.Path() / "plain-file") << "not a directory";
  const Outcome o = Run(
      {"--headless", "--seconds", "1", "--data-dir", (data_.Path() / "plain-file" / "x").string()});
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("plain-file"), std::string::npos) << o.err;
  EXPECT_EQ(o.out, "");  // refused before any scene starts
}

TEST_F(ProcessTest, ADamagedStoreIsSetAsideAndTheGameStartsFromDefaults) {
  const std::string damaged = "{\"Cash\": {\"int\": 90";  // cut off mid-write by another program
  std::ofstream(data_.Path() / "prefs.json") << damaged;
  const Outcome o = Run({"--headless", "--seconds", "1", "--data-dir", DataDir()});
  EXPECT_EQ(o.status, 0) << o.err;

  std::vector<fs::path> setAside;
  for (const auto& entry : fs::directory_iterator(data_.Path()))
    if (entry.path().filename().string().starts_with("prefs.json.corrupt-"))
      setAside.push_back(entry.path());
  ASSERT_EQ(setAside.size(), 1u);
  EXPECT_EQ(ReadAll(setAside[0]), damaged);  // kept byte for byte for whoever wants to look

  int reports = 0;
  std::istringstream lines(o.err);
  for (std::string line; std::getline(lines, line);)
    if (line.find(setAside[0].filename().string()) != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1) << o.err;
}

TEST_F(ProcessTest, LevelStartsTheGameplaySceneAtThatLevel) {
  // --level stores the index; a bad index already in the store plays level index 0.
  const struct {
    std::vector<std::string> args;
    const char* stored;  // prefs.json before the run, or nullptr
    bool outOfRange;
  } cases[] = {{{"--level", "3"}, nullptr, false},
               {{"--level", "9"}, nullptr, false},
               {{"--scene", "GamePlay"},
                R"({"version": 1, "entries": {"CurrentLevel": {"int": 12}}})",
                true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    if (c.stored) std::ofstream(data_.Path() / "prefs.json") << c.stored;
    std::vector<std::string> args = {"--headless", "--seconds", "2", "--data-dir", DataDir()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, 0) << o.err;
    // The splash runs a moment first, so the level reports to the analytics service.
    EXPECT_EQ(o.out, "Scene: Splash\nScene: GamePlay\n");
    EXPECT_EQ(o.err.find("no analytics logger"), std::string::npos) << o.err;
    EXPECT_EQ(
        o.err.find("Level index 12 is outside 0..9; playing level index 0") != std::string::npos,
        c.outOfRange)
        << o.err;
    // Started without the splash, the run has no analytics logger; nothing else may fail.
    std::istringstream lines(o.err);
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("Fault: ")) {
        EXPECT_NE(line.find("no analytics logger is registered"), std::string::npos) << line;
      }
    }
  }
}
}  // namespace
}  // namespace cp
