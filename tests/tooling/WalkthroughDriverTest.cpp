// The walkthrough driver plays small scenes through the real input path: taps and holds through
// the event system, typing into input fields, walking through the joystick and the motor, and
// the checks a tester makes. Malformed files are refused before anything runs.
#include "tooling/WalkthroughDriver.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Transform.h"
#include "platform/device/MoveInput.h"
#include "platform/packages/AdOverlay.h"
#include "platform/packages/AnalyticsService.h"
#include "platform/packages/InterstitialAdNetwork.h"
#include "platform/ui/InputField.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"

namespace cp::test {
namespace {

using nlohmann::json;

// A canvas at the screen centre with the given children.
std::string Canvas(const std::string& children) {
  // `children` is pasted in as raw JSON, so the caller supplies whole elements joined by commas,
  // with no comma at the end. The root is named "UI", which is why the tests address everything
  // below it as "UI/<name>".
  return R"({"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
             "children": [)" +
         children + "]}";
}

// A UI element `size` canvas units wide and high at `x`, `y` from the canvas centre.
std::string Element(const std::string& name, float x, float y, float size, const std::string& extra,
                    bool active = true) {
  // `extra` lands directly behind the RectTransform inside the components array, so a non-empty
  // value must begin with a comma. Element("Bare", -200, 0, 80, "") gives an object at [-200, 0]
  // that is 80 by 80 and has no other component. `active` is written into the scene, so a hidden
  // element starts hidden.
  std::ostringstream out;
  out << R"({"name": ")" << name << R"(", "active": )" << (active ? "true" : "false")
      << R"(, "components": [{"type": "RectTransform", "anchoredPosition": [)" << x << ", " << y
      << R"(], "sizeDelta": [)" << size << ", " << size << "]}" << extra << "]}";
  return out.str();
}

// A button that shows `panel` when clicked.
std::string ShowButton(const std::string& name, float x, const std::string& panel) {
  // The button sits at height 0 and is 80 wide, so x = -200 covers -240 to -160. The Image is what
  // a finger can hit; without one a tap finds nothing there. `panel` is a full path such as
  // "UI/Panel", and the scene has to declare that object, normally inactive, for the click to have
  // a visible effect.
  return Element(name, x, 0, 80,
                 R"(, {"type": "Image"}, {"type": "Button", "onClick": [
                     {"target": ")" +
                     panel + R"(", "call": "GameObject.SetActive", "arg": true}]})");
}

}  // namespace

// Play runs a script from text to exit status and leaves engine_ alive, so a test can look at the
// end state with Find or Get afterwards. Tests that must touch the engine or the driver before Run
// build the driver themselves and write into the same log_.
class WalkthroughDriverTest : public GameFixture {
 protected:
  /// Plays `walkthrough` (a JSON text) on a fresh engine; the log lands in log_.
  int Play(const std::string& walkthrough) {
    // Text that is not JSON makes json::parse throw; JSON that is not a valid walkthrough comes
    // back as an empty optional with the reason in `error`.
    std::string error;
    std::optional<WalkthroughDriver::Script> script =
        WalkthroughDriver::Parse(json::parse(walkthrough), error);
    // A fatal ASSERT cannot be used in a function that returns a value, so the failure is recorded
    // here and the next line leaves. The -1 differs from the statuses 0, 1 and 2 that the tests
    // expect, so a refused script cannot pass for a failed step.
    EXPECT_TRUE(script) << error;
    if (!script) return -1;
    // This destroys the engine of any earlier Play, so references obtained from it by Find or Get
    // must not be used after this point. No scene is loaded here: the driver loads the one the
    // script names, after setting the script's preferences.
    StartEmpty();
    // Without this, a second Play in the same test could satisfy its log checks with text from the
    // first.
    log_.str("");
    WalkthroughDriver driver(*engine_, *script, log_);
    driver.readHealth = readHealth_;
    return driver.Run();
  }

  // Copied into the driver by Play, so a test has to set it before calling Play. It stays empty in
  // tests that do not check health.
  std::function<std::optional<float>(const GameObject&)> readHealth_;

  // Play empties it first. A test that runs a driver directly more than once has to clear it
  // itself, as the loop over event counts does.
  std::ostringstream log_;
};

// Parse is called without an engine, which shows that a file can be refused before anything
// starts. The cases fall into groups: misspelt or misplaced keys, wrong value types, numbers out
// of range, and times beyond the limit.
TEST_F(WalkthroughDriverTest, MalformedFilesNameTheStepAndTheKey) {
  // `message` is a fragment that must occur somewhere in the error, which is why several end in
  // the middle of a phrase. The large numbers are picked to expose narrowing: 4294967297 is 2^32 +
  // 1 and would turn into a plausible 1 in 32 bits, and 1e39 is beyond the largest float, about
  // 3.4e38.
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {
      {R"({"scene": "S"})", "missing key \"steps\""},
      {R"({"steps": [], "levle": 1})", "\"levle\" is not a walkthrough key"},
      {R"({"steps": [{"tap": "A"}, {"tapp": "B"}]})", "step 2: unknown step kind (keys: tapp)"},
      {R"({"steps": [{"hold": "A"}]})", "step 1 (hold): missing key \"seconds\""},
      {R"({"steps": [{"drag": "A", "onto": 3}]})", "step 1 (drag): key \"onto\" must be a string"},
      {R"({"steps": [{"drag": "A", "onto": "B", "path": "C"}]})",
       "key \"path\" must be a list of object paths"},
      {R"({"steps": [{"drag": "A", "onto": "B", "path": ["C", 2]}]})",
       "key \"path\" must be a list of object paths"},
      {R"({"steps": [{"hold": "A", "seconds": 1, "release": 1}]})",
       "key \"release\" needs the key \"again\""},
      {R"({"steps": [{"hold": "A", "seconds": 1, "again": -1}]})",
       "key \"again\" must be a number of seconds (0 or more)"},
      {R"({"steps": [{"expectSlider": "A"}]})", "needs one of the keys \"atLeast\" and \"atMost\""},
      {R"({"steps": [{"wait": 1, "wihtin": 2}]})", "step 1 (wait): unknown key \"wihtin\""},
      // A key of another kind is as unknown as a misspelt one.
      {R"({"steps": [{"tap": "A", "onto": "B"}]})", "step 1 (tap): unknown key \"onto\""},
      {R"({"steps": [{"tap": "A", "within": -1}]})",
       "step 1 (tap): key \"within\" must be a number of seconds (0 or more)"},
      {R"({"steps": [{"tap": "A", "wait": 2}]})", "step 1: more than one step kind"},
      {R"({"steps": [{"waitText": "A"}]})", "needs one of the keys \"contains\" and \"equals\""},
      {R"({"steps": [{"expectAdvert": "popup"}]})", "key \"expectAdvert\" must be"},
      {R"({"steps": [{"expectSprite": "A"}]})", "step 1 (expectSprite): missing key \"equals\""},
      {R"({"steps": [{"expectSound": "Music", "playing": "yes"}]})",
       "key \"playing\" must be true or false"},
      {R"({"steps": [{"expectState": "A"}]})", "step 1 (expectState): missing key \"equals\""},
      {R"({"steps": [{"wait": -1}]})", "key \"wait\" must not be negative"},
      {R"({"steps": [{"attack": "A", "times": 0}]})", "key \"times\" must be a whole number"},
      {R"({"steps": [{"attack": "A", "times": 1.5}]})", "key \"times\" must be a whole number"},
      {R"({"steps": [{"expectHealth": "A"}]})", "needs one of the keys \"equals\", \"below\""},
      {R"({"steps": [{"expectHealth": "A", "equals": 1, "below": 1}]})",
       "needs one of the keys \"equals\", \"below\""},
      {R"({"prefs": {"A": true}, "steps": []})", "value of \"A\" must be a number or a string"},
      {R"({"level": 1, "scene": "S", "steps": []})", "either \"level\" or \"scene\""},
      // A screenshot's name becomes a file name: nothing that could leave the folder.
      {R"({"steps": [{"screenshot": "../menu"}]})", "key \"screenshot\" must be a file name"},
      {R"({"steps": [{"screenshot": "a/b"}]})", "key \"screenshot\" must be a file name"},
      {R"({"steps": [{"screenshot": ""}]})", "key \"screenshot\" must be a file name"},
      // Numbers are never narrowed: each is checked against what reads it, naming its key.
      {R"({"prefs": {"Cash": 3000000000}, "steps": []})",
       "value of \"Cash\" must be a whole number from -2147483648 to 2147483647"},
      {R"({"prefs": {"Cash": -2147483649}, "steps": []})", "value of \"Cash\" must be a whole"},
      {R"({"prefs": {"Volume": 1e300}, "steps": []})", "value of \"Volume\" must be a number a"},
      {R"({"steps": [{"expectPref": "Cash", "equals": 3000000000}]})",
       "step 1 (expectPref): key \"equals\" must be a whole number from -2147483648"},
      {R"({"steps": [{"expectPref": "Volume", "equals": -1e39}]})",
       "key \"equals\" must be a number a float can hold"},
      {R"({"level": 4294967297, "steps": []})", "\"level\" must be a level index"},
      {R"({"level": -1, "steps": []})", "\"level\" must be a level index"},
      {R"({"level": 1.5, "steps": []})", "\"level\" must be a level index"},
      // Every wait ends: times are bounded when the file is read.
      {R"({"steps": [{"wait": 1e9}]})", "step 1 (wait): key \"wait\" must be at most 600 seconds"},
      {R"({"steps": [{"wait": 600.5}]})", "key \"wait\" must be at most 600 seconds"},
      {R"({"steps": [{"tap": "A", "within": 1e9}]})",
       "step 1 (tap): key \"within\" must be at most 600 seconds"},
      {R"({"steps": [{"hold": "A", "seconds": 700}]})", "key \"seconds\" must be at most 600"},
      {R"({"steps": [{"hold": "A", "seconds": 1, "again": 1e12}]})",
       "key \"again\" must be at most 600"},
      {R"({"steps": [{"drag": "A", "onto": "B", "seconds": 1e9}]})",
       "key \"seconds\" must be at most 600"},
      {R"({"steps": [{"attack": "A", "times": 4294967297}]})", "key \"times\" must be at most"},
      {R"({"steps": [{"expectAdvert": "video", "count": 1e10}]})", "key \"count\" must be at most"},
      {R"({"steps": [{"expectAdvert": "video", "count": 1.5}]})",
       "key \"count\" must be a whole number"},
      {R"({"steps": [{"expectEvent": "E", "count": 2.5}]})",
       "key \"count\" must be a whole number"},
      {R"({"steps": [{"expectEvent": "E", "count": -1}]})", "key \"count\" must not be negative"},
      {R"({"steps": [{"expectHealth": "A", "below": 1e300}]})", "key \"below\" must lie within"},
      {R"({"steps": [{"walkTo": "A", "radius": 1e39}]})", "key \"radius\" must lie within"},
  };
  // `error` is new for each case, so a message left by the previous one cannot satisfy the search.
  // Both checks are non-fatal, so one wrong message does not hide the cases after it.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(WalkthroughDriver::Parse(json::parse(c.file), error)) << c.file;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.file << " gave: " << error;
  }
}

// The counterpart of the refusals above: the limits themselves are still valid. A wait of 600
// passes here while 600.5 is refused there, so the bound is inclusive.
TEST_F(WalkthroughDriverTest, NumbersAtTheEdgeOfTheirRangeAreAccepted) {
  // 2147483647 and -2147483648 are the ends of a signed 32-bit integer, and 3.4e38 lies just below
  // the largest float. Level 9 is the last index when there are ten levels.
  const char* files[] = {
      R"({"prefs": {"Cash": 2147483647, "Debt": -2147483648, "Volume": 3.4e38}, "steps": []})",
      R"({"level": 9, "steps": [{"wait": 600}, {"tap": "A", "within": 600}]})",
      R"({"steps": [{"expectPref": "Cash", "equals": 2147483647}, {"attack": "A", "times": 1000}]})",
      R"({"steps": [{"expectAdvert": "video", "count": 0}, {"expectEvent": "E", "count": 1000}]})",
  };
  for (const char* file : files) {
    std::string error;
    // The last argument is the number of levels, so 10 allows the indexes 0 to 9.
    EXPECT_TRUE(WalkthroughDriver::Parse(json::parse(file), error, 10)) << file << ": " << error;
  }
  // The game's number of levels bounds "level" as it bounds the command line's --level.
  std::string error;
  // 10 equals the number of levels and is therefore the first index past the end.
  EXPECT_FALSE(WalkthroughDriver::Parse(json::parse(R"({"level": 10, "steps": []})"), error, 10));
  EXPECT_NE(error.find("\"level\" must be a level index from 0 to 9"), std::string::npos) << error;
}

// With "count" the number has to match exactly; without it, one or more is enough. An event logged
// twice therefore passes with no count, yet fails with a count of 1 as well as with 3, and a count
// of 0 asks that it never happened.
TEST_F(WalkthroughDriverTest, ACountExpectsExactlyThatManyEventsOrAdverts) {
  WriteScene("S", R"({"objects": []})");
  // An empty `detail` is found in any log, so those cases check the status alone.
  struct Case {
    const char* step;
    int status;
    const char* detail;  // part of the log, or ""
  } cases[] = {
      {R"({"expectEvent": "Twice", "count": 2})", 0, "expectEvent Twice x2 ... ok"},
      {R"({"expectEvent": "Twice", "count": 1})", 1, "FAILED: logged 2 times"},
      {R"({"expectEvent": "Twice", "count": 3})", 1, "FAILED: logged 2 times"},
      {R"({"expectEvent": "Twice"})", 0, ""},
      {R"({"expectEvent": "Never", "count": 0})", 0, ""},
      {R"({"expectEvent": "Never"})", 1, "FAILED: not logged"},
      {R"({"expectAdvert": "interstitialLoad", "count": 2})", 0, ""},
      {R"({"expectAdvert": "interstitialLoad", "count": 1})", 1, "FAILED: 2 so far"},
      {R"({"expectAdvert": "interstitialLoad"})", 0, ""},
  };
  for (const Case& c : cases) {
    std::string error;
    // Parsed inside the loop because each case is a separate one-step walkthrough. The case's JSON
    // object is dropped whole into the steps array.
    auto script = WalkthroughDriver::Parse(
        json::parse(std::string(R"({"scene": "S", "steps": [)") + c.step + "]}"), error);
    // Fatal, because the script is dereferenced further down.
    ASSERT_TRUE(script) << error;
    // The analytics service started as the splash starts it, then an event logged twice and
    // two interstitials requested.
    Start("S");
    AnalyticsService::CheckAndFixDependenciesAsync(
        [](AnalyticsService::DependencyStatus) { AnalyticsService::DefaultApp(); });
    Run(5);
    // Stops the test if the service did not come up; otherwise the counts below would be wrong for
    // a reason that has nothing to do with the driver.
    ASSERT_TRUE(AnalyticsService::Available());
    AnalyticsService::LogEvent("Twice");
    AnalyticsService::LogEvent("Twice");
    // Both requests name the same unit, prefix plus "1", and are still expected to count as 2: the
    // step counts requests, not different units.
    InterstitialAdNetwork::Load(std::string(InterstitialAdNetwork::kUnitIdPrefix) + "1");
    InterstitialAdNetwork::Load(std::string(InterstitialAdNetwork::kUnitIdPrefix) + "1");
    log_.str("");
    // Play cannot be used here, since it would replace the engine on which the events were just
    // logged. The expected counts include what happened before Run, so the run must not reset
    // them.
    EXPECT_EQ(WalkthroughDriver(*engine_, *script, log_).Run(), c.status) << c.step << log_.str();
    EXPECT_NE(log_.str().find(c.detail), std::string::npos) << c.step << log_.str();
  }
}

TEST_F(WalkthroughDriverTest, AScriptBuiltInCodeWithAnUnknownKindStopsAsAStartUpError) {
  // Parse would have refused "tapp", so the script is put together by hand to reach the check
  // inside Run.
  WriteScene("S", R"({"objects": []})");
  WalkthroughDriver::Script script;
  script.scene = "S";
  // Each step is its kind plus the JSON object that a file would hold for it. The valid wait in
  // front makes the expected position 2/2, so the log is seen to name the right step.
  script.steps = {{"wait", json{{"wait", 0.1}}}, {"tapp", json{{"tapp", "A"}}}};
  StartEmpty();
  // Status 2 marks a script that cannot be played, as opposed to status 1 for a step that was
  // played and did not hold.
  EXPECT_EQ(WalkthroughDriver(*engine_, script, log_).Run(), 2) << log_.str();
  EXPECT_NE(log_.str().find("step 2/2: tapp ... FAILED: unknown step kind \"tapp\""),
            std::string::npos)
      << log_.str();
}

// The scene puts Cover, 120 wide, at the same centre as the 80-wide Covered, so it spans 140 to
// 260 on the x axis and leaves no edge of the button (160 to 240) free. Being the later sibling it
// lies on top and takes the touch.
TEST_F(WalkthroughDriverTest, TapsGoThroughTheEventSystemAndHitWhatAFingerWouldHit) {
  // "Covered" sits under a later sibling that takes touches; tapping it hits the cover instead.
  WriteScene("S", R"({"objects": [)" +
                      Canvas(ShowButton("Open", -200, "UI/Panel") + "," +
                             ShowButton("Covered", 200, "UI/Other") + "," +
                             Element("Cover", 200, 0, 120, R"(, {"type": "Image"})") + "," +
                             Element("Panel", 0, 200, 50, "", false) + "," +
                             Element("Other", 0, -200, 50, "", false)) +
                      "]}");
  // A tap that lands on something else still counts as carried out, so the script goes on with
  // status 0. Whether it had the wanted effect is left to the expect step that follows it.
  EXPECT_EQ(Play(R"({"scene": "S", "steps": [
      {"expectInactive": "UI/Panel"}, {"tap": "UI/Open"}, {"expectActive": "UI/Panel"},
      {"tap": "UI/Covered"}, {"expectInactive": "UI/Other", "within": 1}]})"),
            0)
      << log_.str();
  // The line break right after "ok" is part of the check: it shows that no note about another
  // object under the finger was added for an uncovered button.
  EXPECT_NE(log_.str().find("step 2/5: tap UI/Open ... ok\n"), std::string::npos) << log_.str();
  EXPECT_NE(log_.str().find("tap UI/Covered ... ok (the finger hits UI/Cover)"), std::string::npos)
      << log_.str();
  // Looks once more after the run, so a click that reached the button late would show up too.
  EXPECT_FALSE(Find("UI/Other").activeSelf());

  // A panel with no image takes no touches: a tap on it can do nothing, so the step fails.
  log_.str("");
  // The panel is inactive again on the new engine and has to be opened first. Otherwise the second
  // tap would fail with "is not active" and never get as far as looking for something that takes
  // touches.
  EXPECT_EQ(Play(R"({"scene": "S", "steps": [{"tap": "UI/Open"}, {"tap": "UI/Panel"}]})"), 1);
  EXPECT_NE(log_.str().find("tap UI/Panel ... FAILED: nothing under the finger takes touches"),
            std::string::npos)
      << log_.str();
}

// One inactive panel is enough scene for every case: the steps ask for things that are hidden,
// absent, never stored or never logged.
TEST_F(WalkthroughDriverTest, AFailedStepEndsTheRunWithStatusOneAndNamesIt) {
  WriteScene("S", R"({"objects": [)" + Canvas(Element("Panel", 0, 0, 50, "", false)) + "]}");
  // `failure` is the text expected directly behind "FAILED: ", so it has to match the start of the
  // reason and not just any part of the log.
  struct Case {
    const char* step;
    const char* failure;
  } cases[] = {
      {R"({"expectActive": "UI/Panel", "within": 0.5})", "\"UI/Panel\" is not active"},
      {R"({"tap": "UI/Panel"})", "\"UI/Panel\" is not active"},
      {R"({"tap": "UI/Nothing"})", "no object \"UI/Nothing\""},
      {R"({"waitActive": "UI/Panel", "within": 0.25})", "\"UI/Panel\" is not active"},
      {R"({"expectPref": "Missing", "equals": 1})", "\"Missing\" is not stored"},
      {R"({"expectEvent": "LevelComplete1"})", "not logged; events so far: none"},
      {R"({"expectScene": "MainMenu"})", "the scene is \"S\""},
      {R"({"expectAdvert": "video"})", "0 so far"},
      {R"({"closeAdvert": true, "within": 0.1})", "no full-screen advert is up"},
  };
  for (const Case& c : cases) {
    // The short wait in front makes the tested step number 2 of 2, so a log that always named the
    // first step would be caught.
    EXPECT_EQ(Play(std::string(R"({"scene": "S", "steps": [{"wait": 0.1}, )") + c.step + "]}"), 1)
        << c.step;
    const std::string log = log_.str();
    EXPECT_NE(log.find("step 2/2: "), std::string::npos) << log;
    EXPECT_NE(log.find(std::string("FAILED: ") + c.failure), std::string::npos) << log;
    EXPECT_NE(log.find("walkthrough failed at step 2/2"), std::string::npos) << log;
  }
}

TEST_F(WalkthroughDriverTest, ExpectSpriteReadsTheSpriteAnImageShowsNow) {
  // A music button that swaps its own sprite when tapped, as the audio buttons do.
  WriteScene("S", R"({"objects": [)" +
                      Canvas(Element("Audio", 0, 0, 80, R"(, {"type": "Image",
                          "sprite": "sprites/audio_on.png"}, {"type": "Button", "onClick": [
                          {"target": "UI/Audio", "call": "Image.SetSprite",
                           "arg": "sprites/audio_off.png"}]})") +
                             "," + Element("Blank", 200, 0, 80, R"(, {"type": "Image"})") + "," +
                             Element("Bare", -200, 0, 80, "")) +
                      "]}");
  // The first check proves the starting sprite, so the later one can only pass because of the tap.
  // Its "within" leaves half a second for the change to show.
  EXPECT_EQ(Play(R"({"scene": "S", "steps": [
      {"expectSprite": "UI/Audio", "equals": "sprites/audio_on.png"}, {"tap": "UI/Audio"},
      {"expectSprite": "UI/Audio", "equals": "sprites/audio_off.png", "within": 0.5}]})"),
            0)
      << log_.str();
  EXPECT_NE(log_.str().find("expectSprite UI/Audio shows \"sprites/audio_on.png\" ... ok"),
            std::string::npos)
      << log_.str();

  // Each case plays on a new engine, where UI/Audio shows audio_on.png again, so asking for
  // audio_off.png without a tap must fail. The other three separate an Image with no sprite, an
  // object with no Image, and no object at all.
  struct Case {
    const char* step;
    const char* failure;
  } cases[] = {
      {R"({"expectSprite": "UI/Audio", "equals": "sprites/audio_off.png"})",
       "it shows \"sprites/audio_on.png\""},
      {R"({"expectSprite": "UI/Blank", "equals": "sprites/audio_on.png"})", "it shows no sprite"},
      {R"({"expectSprite": "UI/Bare", "equals": "sprites/audio_on.png"})",
       "\"UI/Bare\" has no Image"},
      {R"({"expectSprite": "UI/Nothing", "equals": "sprites/audio_on.png"})",
       "no object \"UI/Nothing\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Play(std::string(R"({"scene": "S", "steps": [)") + c.step + "]}"), 1) << c.step;
    // The search includes the "FAILED: " prefix, because the sprite path also appears in the text
    // of the step itself.
    EXPECT_NE(log_.str().find(std::string("FAILED: ") + c.failure), std::string::npos)
        << log_.str();
  }
}

TEST_F(WalkthroughDriverTest, ExpectStateReadsTheStateAnAnimatorPlaysNow) {
  // A suspect who stands still for half a second and then raises his hands.
  const std::string controller = WriteTestAsset("suspect.json", R"({"layers": [{"states": [
      {"name": "Idle", "duration": 0.5, "transitions": [{"to": "HandsUp"}]},
      {"name": "HandsUp", "loop": true, "duration": 1}]}]})");
  // The controller is a file of its own and is referred to by the asset path WriteTestAsset
  // returned, "test/suspect.json". It has to be written before the scene that names it is loaded.
  WriteScene("S", R"({"objects": [
      {"name": "Suspect", "components": [{"type": "Animator", "runtimeAnimatorController": ")" +
                      controller + R"("}]},
      {"name": "Bare"}]})");
  // Idle lasts 0.5 s and then passes to HandsUp, so the first step reads the state at the start
  // and the second, with 1 s to wait, has about half a second to spare.
  EXPECT_EQ(Play(R"({"scene": "S", "steps": [{"expectState": "Suspect", "equals": "Idle"},
      {"expectState": "Suspect", "equals": "HandsUp", "within": 1}]})"),
            0)
      << log_.str();
  EXPECT_NE(log_.str().find("expectState Suspect plays \"Idle\" ... ok"), std::string::npos)
      << log_.str();

  // "Arrested" is not a state of the controller. The message names Idle because each case starts
  // over on a new engine and is read before the half second is up.
  struct Case {
    const char* step;
    const char* failure;
  } cases[] = {
      {R"({"expectState": "Suspect", "equals": "Arrested"})", "it plays \"Idle\""},
      {R"({"expectState": "Bare", "equals": "Idle"})", "\"Bare\" has no Animator"},
      {R"({"expectState": "Nothing", "equals": "Idle"})", "no object \"Nothing\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Play(std::string(R"({"scene": "S", "steps": [)") + c.step + "]}"), 1) << c.step;
    EXPECT_NE(log_.str().find(c.failure), std::string::npos) << log_.str();
  }
}

TEST_F(WalkthroughDriverTest, HoldPressesForTheGivenTimeAndDragDropsOnTheTarget) {
  // Builds one event list of an EventTrigger, starting with a comma so that several can be
  // chained. show("drop", "UI/Dropped", true) gives a "drop" list whose one call sets UI/Dropped
  // active.
  auto show = [](const char* list, const std::string& target, bool value) {
    return std::string(", \"") + list + R"(": [{"target": ")" + target +
           R"(", "call": "GameObject.SetActive", "arg": )" + (value ? "true" : "false") + "}]";
  };
  // The component's object is left open after its type so that the lists can be added as further
  // keys; the final "}" closes it.
  const std::string hold = R"(, {"type": "Image"}, {"type": "EventTrigger")" +
                           show("pointerDown", "UI/Held", true) +
                           show("pointerUp", "UI/Released", true) + "}";
  const std::string item = R"(, {"type": "Image"}, {"type": "EventTrigger")" +
                           show("beginDrag", "UI/Dragging", true) + "}";
  const std::string target =
      R"(, {"type": "Image"}, {"type": "EventTrigger")" + show("drop", "UI/Dropped", true) + "}";
  // The drag runs along height 0 from x = 0 to x = 300. The four markers sit at height 300, have
  // no Image and start hidden, so they cannot get in the way of a finger.
  WriteScene("S",
             R"({"objects": [)" +
                 Canvas(Element("Hold", -300, 0, 80, hold) + "," + Element("Item", 0, 0, 80, item) +
                        "," + Element("Target", 300, 0, 80, target) + "," +
                        Element("Held", 0, 300, 20, "", false) + "," +
                        Element("Released", 30, 300, 20, "", false) + "," +
                        Element("Dragging", 60, 300, 20, "", false) + "," +
                        Element("Dropped", 90, 300, 20, "", false)) +
                 "]}");
  // Fatal, since the checks below say nothing useful about a run that broke off. Markers are
  // switched on and never off, so each one records that its event happened at some point, and it
  // can be read after the run.
  ASSERT_EQ(Play(R"({"scene": "S", "steps": [
      {"hold": "UI/Hold", "seconds": 1}, {"expectActive": "UI/Released"},
      {"drag": "UI/Item", "onto": "UI/Target"}, {"expectActive": "UI/Dropped"}]})"),
            0)
      << log_.str();
  EXPECT_TRUE(Find("UI/Held").activeSelf());
  EXPECT_TRUE(Find("UI/Dragging").activeSelf());
  // 1 s of holding plus 0.25 s of dragging gives the 1.25 s lower bound. A driver that sent press
  // and release in the same frame would fall short of it.
  EXPECT_GE(engine_->Clock().realTime, 1.25) << "held a second, dragged a quarter";
}

// Cover has the same centre and size as Twice and comes later among the siblings, so once shown it
// takes the next touch on that spot. The second tap therefore reaches a different button from the
// first, and a single tap would leave UI/Second hidden.
TEST_F(WalkthroughDriverTest, AttackPressesOnlyAButtonThatTakesPressesAndDoubleTapTapsTwice) {
  // The first tap of a double tap uncovers a second button over the first; only a second tap
  // on the same spot shows "Second".
  const std::string blocked = R"(, {"type": "Image"}, {"type": "Button", "interactable": false})";
  WriteScene("S", R"({"objects": [)" +
                      Canvas(ShowButton("Attack", -300, "UI/Swung") + "," +
                             Element("Blocked", 0, 0, 80, blocked) + "," +
                             ShowButton("Twice", 300, "UI/Cover") + "," +
                             Element("Cover", 300, 0, 80,
                                     R"(, {"type": "Image"}, {"type": "Button", "onClick": [
                                       {"target": "UI/Second", "call": "GameObject.SetActive",
                                        "arg": true}]})",
                                     false) +
                             "," + Element("Swung", 0, 300, 20, "", false) + "," +
                             Element("Second", 60, 300, 20, "", false)) +
                      "]}");
  // The expect steps sit between the actions so that a failure in the attack is reported there and
  // not mixed up with the double tap.
  ASSERT_EQ(Play(R"({"scene": "S", "steps": [
      {"attack": "UI/Attack", "times": 2}, {"expectActive": "UI/Swung"},
      {"doubleTap": "UI/Twice"}, {"expectActive": "UI/Second"}]})"),
            0)
      << log_.str();
  // The button stays disabled for the whole run, so the step uses up its half second and fails on
  // the first press. The message tells this apart from a button that is covered or absent.
  EXPECT_EQ(Play(R"({"scene": "S", "steps": [{"attack": "UI/Blocked", "within": 0.5}]})"), 1);
  EXPECT_NE(log_.str().find("FAILED: press 1: the button does not take presses"), std::string::npos)
      << log_.str();
}

TEST_F(WalkthroughDriverTest, ExpectHealthReadsTheCharactersHealthThroughTheGamesReader) {
  WriteScene("S", R"({"objects": [{"name": "Guard"}, {"name": "Crate"}]})");
  // Set before the loop because Play hands a copy to each driver. An empty result means that the
  // object has no health at all, which the step reports differently from a wrong value.
  readHealth_ = [](const GameObject& o) -> std::optional<float> {
    // As a float this is about 0.30000001 and not quite the 0.3 of the JSON text, yet "equals":
    // 0.3 has to hold. The cases also fix the bounds: "atLeast" includes the value itself and
    // "below" does not.
    if (o.name == "Guard") return 0.3f;
    return std::nullopt;
  };
  struct Case {
    const char* step;
    int status;
    const char* failure;
  } cases[] = {
      {R"({"expectHealth": "Guard", "equals": 0.3})", 0, ""},
      {R"({"expectHealth": "Guard", "below": 0.31})", 0, ""},
      {R"({"expectHealth": "Guard", "atLeast": 0.3})", 0, ""},
      {R"({"expectHealth": "Guard", "below": 0.3})", 1, "\"Guard\" has health 0.3"},
      {R"({"expectHealth": "Guard", "equals": 0.2})", 1, "\"Guard\" has health 0.3"},
      {R"({"expectHealth": "Crate", "equals": 1})", 1, "\"Crate\" has no health"},
      {R"({"expectHealth": "Nobody", "equals": 1})", 1, "no object \"Nobody\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    EXPECT_EQ(Play(std::string(R"({"scene": "S", "steps": [)") + c.step + "]}"), c.status)
        << log_.str();
    // Passing cases carry an empty `failure`, and their log has no "FAILED: " to look for.
    if (c.status) {
      EXPECT_NE(log_.str().find(std::string("FAILED: ") + c.failure), std::string::npos)
          << log_.str();
    }
  }
}

TEST_F(WalkthroughDriverTest, AHoldCanLiftTheFingerAndPressAgain) {
  // The marker comes on with the first release and stays on, so it proves that the finger was
  // lifted but not that it was pressed again; the log line and the elapsed time below cover that
  // part.
  const std::string hold = R"(, {"type": "Image"}, {"type": "EventTrigger", "pointerUp": [
      {"target": "UI/Released", "call": "GameObject.SetActive", "arg": true}]})";
  WriteScene("S", R"({"objects": [)" +
                      Canvas(Element("Hold", 0, 0, 80, hold) + "," +
                             Element("Released", 90, 300, 20, "", false)) +
                      "]}");
  ASSERT_EQ(Play(R"({"scene": "S", "steps": [
      {"hold": "UI/Hold", "seconds": 1, "release": 0.5, "again": 1},
      {"expectActive": "UI/Released"}]})"),
            0)
      << log_.str();
  EXPECT_NE(log_.str().find("hold UI/Hold for 1 s, release 0.5 s, again 1 s ... ok"),
            std::string::npos)
      << log_.str();
  // 1 s held, 0.5 s lifted and 1 s held again add up to 2.5 s. Leaving out either the gap or the
  // second hold would give at most 2 s.
  EXPECT_GE(engine_->Clock().realTime, 2.5) << "held, lifted and held again";
}

TEST_F(WalkthroughDriverTest, ADragFollowsItsPathOverTheTargetsOnTheWay) {
  // A slice on the left, an eye above the middle and a plate on the right: only a drag that
  // goes by the eye touches it.
  const std::string slice = R"(, {"type": "Image"}, {"type": "CanvasGroup"},
      {"type": "BoxCollider2D", "isTrigger": true, "size": [40, 40]}, {"type": "Rigidbody2D"},
      {"type": "CucumberDragDrop", "slot": "UI/Slot", "canvas": "UI", "TransitionSpeed": 1000,
       "TriggerName": "Eye", "SelfName": "Slice", "Events": [
         {"target": "UI/Touched", "call": "GameObject.SetActive", "arg": true}]})";
  // The eye is 40 high at height 200, so it reaches down to 180, while a slice dragged straight
  // across stays between -20 and 20. Only a detour brings the two colliders together.
  const std::string eye = R"(, {"type": "Image"},
      {"type": "BoxCollider2D", "isTrigger": true, "size": [40, 40]})";
  WriteScene(
      "S", R"({"objects": [)" +
               Canvas(Element("Slot", -300, 0, 40, "") + "," +
                      Element("Slice", -300, 0, 40, slice) + "," + Element("Eye", 0, 200, 40, eye) +
                      "," + Element("Plate", 300, 0, 40, R"(, {"type": "Image"})") + "," +
                      Element("Touched", 90, 300, 20, "", false)) +
               "]}");
  // Both cases use the same scene and the same end point and differ in "path" alone, so the marker
  // can only come from the way the drag took.
  struct Case {
    const char* drag;
    bool touched;
  } cases[] = {{R"({"drag": "UI/Slice", "onto": "UI/Plate"})", false},
               {R"({"drag": "UI/Slice", "path": ["UI/Eye"], "onto": "UI/Plate"})", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drag);
    // Nothing steps the engine once Run has returned, so the wait after the drag leaves frames in
    // which a trigger's event can still reach UI/Touched before it is read.
    ASSERT_EQ(Play(std::string(R"({"scene": "S", "steps": [{"wait": 0.1}, )") + c.drag +
                   R"(, {"wait": 0.1}]})"),
              0)
        << log_.str();
    EXPECT_EQ(Find("UI/Touched").activeSelf(), c.touched);
  }
  // log_ holds the last Play only, so this line depends on the case with the path coming last in
  // the table.
  EXPECT_NE(log_.str().find("drag UI/Slice over UI/Eye onto UI/Plate ... ok"), std::string::npos)
      << log_.str();
}

TEST_F(WalkthroughDriverTest, ExpectSliderReadsTheValueAgainstItsBounds) {
  WriteScene("S", R"({"objects": [)" +
                      Canvas(Element("Bar", 0, 0, 80, R"(, {"type": "Slider", "value": 0.4})") +
                             "," + Element("Bare", 200, 0, 80, "")) +
                      "]}");
  // A null `failure` stands for a step that holds and decides the expected status below. The case
  // with "atLeast" equal to the value, 0.4, shows that the bound is inclusive.
  struct Case {
    const char* step;
    const char* failure;  // nullptr: the step holds
  } cases[] = {
      {R"({"expectSlider": "UI/Bar", "atLeast": 0.25, "atMost": 0.5})", nullptr},
      {R"({"expectSlider": "UI/Bar", "atLeast": 0.4})", nullptr},
      {R"({"expectSlider": "UI/Bar", "atLeast": 0.5})", "its value is 0.4"},
      {R"({"expectSlider": "UI/Bar", "atMost": 0.3})", "its value is 0.4"},
      {R"({"expectSlider": "UI/Bare", "atMost": 1})", "\"UI/Bare\" has no Slider"},
      {R"({"expectSlider": "UI/Nothing", "atMost": 1})", "no object \"UI/Nothing\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const int status = Play(std::string(R"({"scene": "S", "steps": [)") + c.step + "]}");
    EXPECT_EQ(status, c.failure ? 1 : 0) << log_.str();
    // The null test must come first, because a null pointer cannot be appended to the string.
    if (c.failure) {
      EXPECT_NE(log_.str().find(std::string("FAILED: ") + c.failure), std::string::npos)
          << log_.str();
    }
  }
}

TEST_F(WalkthroughDriverTest, TypingFillsTheFieldItTappedAndThePasswordLabelIsMasked) {
  // The field's own Image takes the tap, and the label inside it ignores touches, so the finger
  // finds the field. `name` also goes into the path of the label, so the field has to sit directly
  // under "UI". std::to_string writes 100 as "100.000000", which is still a valid JSON number.
  auto field = [](const std::string& name, float y, bool password) {
    return R"({"name": ")" + name +
           R"(", "components": [{"type": "RectTransform", "anchoredPosition": [0, )" +
           std::to_string(y) + R"(], "sizeDelta": [300, 60]}, {"type": "Image"},
           {"type": "InputField", "textComponent": "UI/)" +
           name + R"(/Label", "isPassword": )" + (password ? "true" : "false") + R"(}],
         "children": [{"name": "Label", "components": [{"type": "RectTransform"},
           {"type": "Text", "raycastTarget": false}]}]})";
  };
  WriteScene("S", R"({"objects": [)" +
                      Canvas(field("User", 100, false) + "," + field("Password", -100, true)) +
                      "]}");
  // The password goes from 58093 to 5809 with the backspace and back to 58093 with the second
  // typing. That also shows that typing into a field a second time adds to its text instead of
  // replacing it. Five characters give the five stars.
  ASSERT_EQ(Play(R"({"scene": "S", "steps": [
      {"type": "UI/User", "text": "WARDEN"}, {"type": "UI/Password", "text": "58093"},
      {"key": "backspace"}, {"type": "UI/Password", "text": "3"},
      {"waitText": "UI/User/Label", "equals": "WARDEN"},
      {"waitText": "UI/Password/Label", "equals": "*****"}]})"),
            0)
      << log_.str();
  EXPECT_EQ(Get<InputField>("UI/User").text, "WARDEN");
  EXPECT_EQ(Get<InputField>("UI/Password").text, "58093")
      << "the value stays readable by code; a backspace took the first 3 off";
  // The typed value must stay out of the log even though the step that types it is logged.
  EXPECT_EQ(log_.str().find("58093"), std::string::npos) << "typed text is never printed";
}

TEST_F(WalkthroughDriverTest, WalkToSteersThePlayerWithTheJoystickAndGivesUpAfterTheTimeout) {
  // The camera is turned 90 degrees about the vertical, so pushing the stick forward does not move
  // the player along world z. The walk can only arrive if the driver allows for the camera when it
  // chooses the stick's direction. The goal at (4, -3) is 5 m from the start, the far one 60 m.
  const std::string world = R"(
      {"name": "Camera", "position": [0, 5, -8], "rotation": [20, 90, 0]},
      {"name": "Player", "components": [{"type": "ThirdPersonCharacter", "moveSpeed": 2},
          {"type": "ThirdPersonUserInput", "cameraTransform": "Camera#Transform"}]},
      {"name": "Goal", "position": [4, 0, -3]},
      {"name": "FarAway", "position": [0, 0, 60]})";
  const std::string stick =
      Element("Stick", -300, -150, 200, R"(, {"type": "Image"}, {"type": "OnScreenJoystick"})");
  WriteScene("S", R"({"objects": [)" + world + "," + Canvas(stick) + "]}");
  ASSERT_EQ(Play(R"({"scene": "S", "steps": [{"walkTo": "Goal", "radius": 0.5}]})"), 0)
      << log_.str();
  const Vec3 p = Find("Player").transform().position();
  // The walk may stop anywhere inside the radius of 0.5 m, and one frame at 2 m/s and 60 frames a
  // second adds 2/60 m, about 0.033. Since it ends at the radius, it covers about 4.5 m, or 2.25
  // s, which is why the lower bound on time below is 2 s.
  EXPECT_LE(std::hypot(p.x - 4, p.z + 3), 0.5f + 2.0f / 60) << p.x << ", " << p.z;
  // 5 m at 2 m/s takes 2.5 s: the walk is a walk, not a jump.
  EXPECT_GE(engine_->Clock().realTime, 2.0);
  EXPECT_FALSE(Get<OnScreenJoystick>("UI/Stick").IsHeld()) << "the finger lifts at the end";
  // An axis left over after the finger lifts would keep the character walking during the steps
  // that follow.
  EXPECT_EQ(MoveInput::Axes(), (Vec2{0, 0}));

  // In 2 s at 2 m/s the player covers at most 4 m of the 60, so the timeout is certain.
  EXPECT_EQ(Play(R"({"scene": "S", "steps": [{"walkTo": "FarAway", "within": 2}]})"), 1);
  EXPECT_NE(log_.str().find("FAILED: still "), std::string::npos) << log_.str();
  // The line ends right after the distance, so no remark about a lost finger follows it.
  EXPECT_NE(log_.str().find(" m away\n"), std::string::npos)
      << "the finger held the joystick to the end: " << log_.str();
}

TEST_F(WalkthroughDriverTest, WalkToFailsWhenNoJoystickTakesTheFinger) {
  // `ui` is a std::string because Element builds it at run time; a char pointer into that
  // temporary would dangle.
  struct Case {
    const char* what;
    std::string ui;
    const char* message;
  };
  // A joystick that is absent and one that is inactive give the same message. The third is active
  // but lies under a later sibling twice its width, so the finger goes down on UI/Cover.
  const Case cases[] = {
      {"no joystick", Element("Stick", -300, -150, 200, R"(, {"type": "Image"})"),
       "FAILED: no active OnScreenJoystick to steer with"},
      {"joystick switched off",
       Element("Stick", -300, -150, 200, R"(, {"type": "Image"}, {"type": "OnScreenJoystick"})",
               false),
       "FAILED: no active OnScreenJoystick to steer with"},
      {"a cover over it",
       Element("Stick", -300, -150, 200, R"(, {"type": "Image"}, {"type": "OnScreenJoystick"})") +
           "," + Element("Cover", -300, -150, 400, R"(, {"type": "Image"}, {"type": "Button"})"),
       "FAILED: the joystick did not take the finger: the finger hits UI/Cover"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each pass overwrites S.json, and Play then loads it on a new engine.
    WriteScene("S", R"({"objects": [
        {"name": "Player", "components": [{"type": "ThirdPersonCharacter", "moveSpeed": 2},
            {"type": "ThirdPersonUserInput"}]},
        {"name": "Goal", "position": [0, 0, 4]},)" +
                        Canvas(c.ui) + "]}");
    EXPECT_EQ(Play(R"({"scene": "S", "steps": [{"walkTo": "Goal"}]})"), 1);
    EXPECT_NE(log_.str().find(c.message), std::string::npos) << log_.str();
    // Compared exactly: the player starts at the origin, and without the joystick it must not have
    // moved at all towards the goal 4 m away.
    EXPECT_EQ(Find("Player").transform().position(), (Vec3{0, 0, 0})) << "nothing else moves it";
  }
}

TEST_F(WalkthroughDriverTest, PreferencesFromTheFileAreSetBeforeTheSceneAndCompareByType) {
  WriteScene("S", R"({"objects": []})");
  // The three values cover the three kinds of preference: a whole number, a fraction and a string.
  // The prefs are in memory and belong to the engine, so what this Play stores is gone for the
  // next one.
  EXPECT_EQ(Play(R"({"scene": "S", "prefs": {"Cash": 500, "Volume": 0.5, "Name": "Ann"},
      "steps": [{"expectPref": "Cash", "equals": 500}, {"expectPref": "Volume", "equals": 0.5},
                {"expectPref": "Name", "equals": "Ann"}, {"expectNoEvent": "GamePlay0"}]})"),
            0)
      << log_.str();
  EXPECT_EQ(Play(R"({"scene": "S", "prefs": {"Cash": 500},
      "steps": [{"expectPref": "Cash", "equals": 499}]})"),
            1);
  EXPECT_NE(log_.str().find("FAILED: \"Cash\" is 500"), std::string::npos) << log_.str();
}

// A level starts the way the game does: the splash first, whose advert and analytics services
// stay for the level, then the gameplay scene.
TEST_F(WalkthroughDriverTest, ALevelBootsThroughTheSplashAndKeepsItsServices) {
  // Ads and Logo start in the same scene, so the later checks can tell what outlives it: Ads has
  // to be active in the gameplay scene, while Logo has to be gone.
  WriteScene("Splash", R"({"objects": [{"name": "Ads", "components": [{"type": "Adds"}]},
                                       {"name": "Logo"}]})");
  WriteScene("GamePlay", R"({"objects": [{"name": "Level"}]})");
  // The script names no scene: level 3 has to lead to GamePlay by itself and be stored as
  // CurrentLevel.
  EXPECT_EQ(Play(R"({"level": 3, "steps": [{"expectScene": "GamePlay"}, {"expectActive": "Ads"},
      {"expectPref": "CurrentLevel", "equals": 3}]})"),
            0)
      << log_.str();
  EXPECT_EQ(engine_->Find("Logo"), nullptr) << "the splash itself is gone";
}

// A walkthrough that names its scene boots the same way as one that names a level, and as the
// command line's --scene: the splash's services are there for the scene.
TEST_F(WalkthroughDriverTest, ASceneBootsThroughTheSplashAsTheCommandLineDoes) {
  WriteScene("Splash", R"({"objects": [{"name": "Ads", "components": [{"type": "Adds"}]},
                                       {"name": "Logo"}]})");
  WriteScene("S", R"({"objects": [{"name": "Thing"}]})");
  // Tests that write no Splash.json still get their scene, so the splash is an extra stop on the
  // way and not a condition.
  EXPECT_EQ(Play(R"({"scene": "S", "steps": [{"expectScene": "S"}, {"expectActive": "Ads"},
      {"expectActive": "Thing"}]})"),
            0)
      << log_.str();
  EXPECT_EQ(engine_->Find("Logo"), nullptr) << "the splash itself is gone";
  // The splash named as the scene plays from its first frame.
  EXPECT_EQ(Play(R"({"scene": "Splash", "steps": [{"expectActive": "Logo"}]})"), 0) << log_.str();
}

TEST_F(WalkthroughDriverTest, AStopRequestEndsTheRunBeforeTheNextFrame) {
  WriteScene("S", R"({"objects": []})");
  std::string error;
  auto script = WalkthroughDriver::Parse(
      json::parse(R"({"scene": "S", "steps": [{"wait": 1}, {"wait": 600}, {"wait": 600}]})"),
      error);
  ASSERT_TRUE(script) << error;
  StartEmpty();
  // Built by hand because stopRequested has to be set on the driver before Run, and Play keeps its
  // driver to itself.
  WalkthroughDriver driver(*engine_, *script, log_);
  // The stop comes in the middle of the second step's wait.
  driver.stopRequested = [this] { return engine_->Clock().realTime >= 3; };
  // The first wait ends after 1 s, so at 3 s the run is inside the second, which would last 600 s.
  // The check has to happen during a step: if it were made between steps, the run would go on for
  // ten minutes of engine time.
  EXPECT_EQ(driver.Run(), WalkthroughDriver::kStopped) << log_.str();
  EXPECT_NE(log_.str().find("step 2/3: wait 600 s ... stopped\n"
                            "walkthrough stopped at step 2/3 after 3"),
            std::string::npos)
      << log_.str();
  // Two frames of slack, since the clock moves in whole steps and may pass 3 s by a part of one.
  EXPECT_LT(engine_->Clock().realTime, 3 + 2 * WalkthroughDriver::kStep);
}

// Names from the file are written into the log escaped, as the debug log escapes its lines.
TEST_F(WalkthroughDriverTest, TextFromTheFileIsEscapedInTheLog) {
  WriteScene("S", R"({"objects": []})");
  // The JSON parser turns these escapes into a real escape character and real line breaks. Written
  // out unchanged, the text after the break would look like a log line of its own reporting step 2
  // as ok.
  EXPECT_EQ(Play(R"({"scene": "S", "steps": [{"key": "a\u001b[2J\nstep 2/2: forged ... ok"},
      {"expectActive": "Door\r\u0085", "within": 0.1}]})"),
            1);
  const std::string log = log_.str();
  EXPECT_NE(log.find("step 1/2: key a\\x1b[2J\\nstep 2/2: forged ... ok ... ok\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("FAILED: no object \"Door\\r\\u0085\""), std::string::npos) << log;
  // The whole log is searched for the raw characters, so a second place that printed the name
  // unescaped would be caught as well.
  EXPECT_EQ(log.find('\x1b'), std::string::npos) << log;
  EXPECT_EQ(log.find('\r'), std::string::npos) << log;
}

TEST_F(WalkthroughDriverTest, CloseAdvertTapsTheOverlaysCloseButton) {
  WriteScene("S", R"({"objects": []})");
  std::string error;
  auto script = WalkthroughDriver::Parse(
      json::parse(R"({"scene": "S", "steps": [{"wait": 0.1}, {"closeAdvert": true}]})"), error);
  // The advert has to be up before the run starts, and Play would replace the engine, so the
  // driver is built here. The overlay must also outlast the loading of "S" for the closing step to
  // find it.
  StartEmpty();
  ASSERT_TRUE(AdOverlay::ShowFullScreen("VideoAdvert"));
  EXPECT_EQ(WalkthroughDriver(*engine_, *script, log_).Run(), 0) << log_.str();
  EXPECT_FALSE(AdOverlay::FullScreenShowing());
}

TEST_F(WalkthroughDriverTest, TheSameWalkthroughTwicePrintsTheSameLog) {
  UseGameScene("Splash");
  UseGameScene("MainMenu");
  // If the file cannot be opened, the text stays empty and json::parse throws inside Play, so the
  // test cannot pass by comparing two empty runs.
  std::ifstream file(std::string(CHECKPOINT_SOURCE_ASSETS) +
                     "/../tests/walkthroughs/boot_to_menu.json");
  std::stringstream text;
  text << file.rdbuf();
  std::string logs[2], debug[2];
  for (int run = 0; run < 2; ++run) {
    // The debug lines outlive the engine, so without this the second run would be compared with
    // the lines of both.
    Debug::Clear();
    EXPECT_EQ(Play(text.str()), 0) << log_.str();
    logs[run] = log_.str();
    for (const std::string& line : Debug::Lines()) debug[run] += line + "\n";
  }
  // Equal logs require that nothing printed depends on the wall clock, on unseeded random numbers
  // or on state left by the first run.
  EXPECT_EQ(logs[0], logs[1]);
  EXPECT_EQ(debug[0], debug[1]);
  EXPECT_NE(logs[0].find("walkthrough passed"), std::string::npos);
}

TEST_F(WalkthroughDriverTest, TheBinaryRefusesAMalformedFileWithStatusTwo) {
  // These files go in the root of the test's directory, as the binary is given their paths
  // directly and does not look them up as assets.
  const std::filesystem::path walkthrough = dir_.Path() / "bad.json";
  std::ofstream(walkthrough) << R"({"steps": [{"tap": "A"}, {"hold": "B"}]})";
  const std::filesystem::path levels = dir_.Path() / "level.json";
  std::ofstream(levels) << R"({"level": 99, "steps": []})";
  const std::filesystem::path folder = dir_.Path() / "walkthroughs";
  std::filesystem::create_directories(folder);
  // `message` is a std::string because the folder's case contains a path that is known only at run
  // time.
  const struct {
    std::filesystem::path file;
    std::string message;
  } cases[] = {
      {walkthrough, "step 2 (hold): missing key \"seconds\""},
      // The game's own number of levels, as --level 99 is refused.
      {levels, "\"level\" must be a level index from 0 to 9"},
      {folder, "cannot read the walkthrough " + folder.string() + ": not a regular file"},
      {dir_.Path() / "missing.json", "cannot read the walkthrough"},
  };
  for (const auto& c : cases) {
    const std::filesystem::path err = dir_.Path() / "err.txt";
    // Normal output is dropped and errors go to a file that each case overwrites. The data
    // directory lies inside the test's own, so whatever the binary stores there is removed with
    // it.
    const std::string command = std::string(CHECKPOINT_BINARY) + " --headless --walkthrough " +
                                c.file.string() + " --data-dir " + (dir_.Path() / "data").string() +
                                " > /dev/null 2> " + err.string();
    const int status = std::system(command.c_str());
    // std::system returns a wait status and not the exit code, and WEXITSTATUS has a meaning only
    // after a normal exit. A shell that cannot find the binary exits with 127, so that does not
    // pass for a refusal.
    ASSERT_TRUE(WIFEXITED(status)) << c.file;
    EXPECT_EQ(WEXITSTATUS(status), 2) << c.file;
    std::stringstream read;
    read << std::ifstream(err).rdbuf();
    const std::string message = read.str();
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    // Counting line breaks makes sure that the refusal is a single finished line, with no second
    // message or usage text after it.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << "one line: " << message;
  }
}

}  // namespace cp::test
