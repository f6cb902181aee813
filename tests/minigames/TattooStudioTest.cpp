// The tattoo studio through the real pointer path: the body-part and design buttons it makes,
// the machine drawing only while it rests on a tattoo area, progress kept when the machine is
// lifted, the completion sequence and the saved tattoo the player's models wear afterwards.
#include <string>

#include "minigames/BodyParts.h"
#include "minigames/TattooController.h"
#include "mission/LevelScriptFixture.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/storage/AssetDatabase.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cp::test {
namespace {

// One design as a child object: a box that starts switched off, so a design found active later was
// switched on by the code under test. The designs differ in name alone and share one material
// path.
std::string Design(const char* name) {
  return std::string(R"({"name": ")") + name +
         R"(", "active": false, "components": [{"type": "MeshRenderer", "mesh": "box",
           "materials": ["materials/tattoo_star.json"]}]})";
}

// A studio of two body parts (the game's own files, three designs each) on a canvas: the
// machine rests on its slot at the left, the area of body part 1 is tagged as a tattoo area and
// an untagged "Shelf" sits beside it. `player` says whether it tattoos the player.
std::string StudioScene(bool player = true) {
  // The same three children go under both Chest and Back, so a design has to be looked up by its
  // full path. Their order matters: the button Design1 stands for the second child, B.
  const std::string designs = Design("A") + ", " + Design("B") + ", " + Design("C");
  return R"({"name": "Cam", "active": false, "components": [{"type": "Camera"},
     {"type": "MoveCamera", "trasitionSpeed": 1}]},
  {"name": "V0"}, {"name": "V1", "position": [1, 0, 0]}, {"name": "V2", "position": [2, 0, 0]},
  {"name": "Customer", "components": [{"type": "Animator",
     "runtimeAnimatorController": "animators/TattooCustomer.json"}], "children": [
     {"name": "Chest", "children": [)" +
         designs + R"(]}, {"name": "Back", "children": [)" + designs + R"(]}]},
  {"name": "Ink0", "active": false, "components": [{"type": "ParticleSystem"}]},
  {"name": "Ink1", "active": false, "components": [{"type": "ParticleSystem"}]},
  {"name": "Rec", "components": [{"type": "Recorder"}]},
  {"name": "Board", "components": [{"type": "RectTransform"},
     {"type": "Canvas", "scaleFactor": 1, "sortingOrder": 5},
     {"type": "TattooController", "TattooControllerGUI": "Board/Panel",
      "SelectTatooButton": "Board/Panel/Confirm", "CameraViewer": "Cam", "TMC": "Board",
      "Camera": "Cam", "PlayerDummy": "Customer",
      "bodyParts": ["tattoo/Chest.json", "tattoo/UpperBack.json"],
      "BodyPartsTransforms": ["Customer/Chest", "Customer/Back"], "Views": ["V0", "V1"],
      "BodyPartsButtons": "Board/Panel/PartTemplate", "TattooButton": "Board/Panel/DesignTemplate",
      "BackBtn": "Board/Panel/Back", "BodyPartsUIParent": "Board/Panel/Parts",
      "BodyPartsTattoosParent": "Board/Panel/Designs/List", "Tattoos": "Board/Panel/Designs",
      "TatooSlider": "Board/Panel/Bar", "Progress": "Board/Panel/Percent",
      "TatooMakeParticle": ["Ink0", "Ink1"], "Help": ["Board/Panel/Help0", "Board/Panel/Help1"],
      "MidWait": 1, "lastWait": 1, "PlayerTatooBool": )" +
         (player ? "true" : "false") + R"(,
      "Events": [{"target": "Rec", "call": "Recorder.Mark", "arg": "done"}],
      "MidEvents": [{"target": "Rec", "call": "Recorder.Mark", "arg": "mid"}],
      "WaitEvents": [{"target": "Rec", "call": "Recorder.Mark", "arg": "closed"}]},
     {"type": "TatooMakingCotrols", "CustomerPositions": ["V0", "V1", "V2"],
      "Animations": ["HandsUp", "Idle", "LookInMirror"], "CameraViews": ["V0", "V1", "V2"],
      "Customer": "Customer", "TatooCollider": ["Board/Panel/Area0", "Board/Panel/Area1"],
      "WaitEvents": [{"target": "Rec", "call": "Recorder.Mark", "arg": "posed"}]}],
   "children": [{"name": "Panel", "active": false, "components": [{"type": "RectTransform",
       "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}], "children": [
     {"name": "Parts", "components": [{"type": "RectTransform"},
        {"type": "HorizontalLayoutGroup", "spacing": 200}]},
     {"name": "PartTemplate", "active": false, "components": [{"type": "RectTransform",
        "sizeDelta": [150, 60]}, {"type": "Image"}, {"type": "Button"}, {"type": "BodyPart"}],
      "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
     {"name": "DesignTemplate", "active": false, "components": [{"type": "RectTransform",
        "sizeDelta": [80, 80]}, {"type": "Image"}, {"type": "Button"}, {"type": "Tattoo"}]},
     {"name": "Designs", "active": false, "components": [{"type": "RectTransform"}], "children": [
        {"name": "List", "components": [{"type": "RectTransform"},
           {"type": "HorizontalLayoutGroup", "spacing": 100}]}]},
     {"name": "Back", "components": [{"type": "RectTransform", "anchoredPosition": [-300, -200],
        "sizeDelta": [100, 50]}, {"type": "Image"}, {"type": "Button"}]},
     {"name": "Confirm", "active": false, "components": [{"type": "RectTransform",
        "anchoredPosition": [300, -200], "sizeDelta": [100, 50]}, {"type": "Image"},
        {"type": "Button"}]},
     {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
     {"name": "Percent", "components": [{"type": "RectTransform",
        "anchoredPosition": [0, 300]}, {"type": "Text", "raycastTarget": false}]},
     {"name": "Help0", "active": false, "components": [{"type": "RectTransform"}]},
     {"name": "Help1", "active": false, "components": [{"type": "RectTransform"}]},
     {"name": "Area0", "active": false, "tag": "Tatoo", "components": [{"type": "RectTransform",
        "anchoredPosition": [0, 150], "sizeDelta": [80, 80]},
        {"type": "BoxCollider2D", "isTrigger": true, "size": [80, 80]}]},
     {"name": "Area1", "active": false, "tag": "Tatoo", "components": [{"type": "RectTransform",
        "anchoredPosition": [150, 0], "sizeDelta": [80, 80]},
        {"type": "BoxCollider2D", "isTrigger": true, "size": [80, 80]}]},
     {"name": "Shelf", "components": [{"type": "RectTransform", "anchoredPosition": [0, -150],
        "sizeDelta": [80, 80]}, {"type": "BoxCollider2D", "isTrigger": true, "size": [80, 80]}]},
     {"name": "Slot", "components": [{"type": "RectTransform", "anchoredPosition": [-150, 0],
        "sizeDelta": [60, 60]}]},
     {"name": "Hint", "components": [{"type": "RectTransform"}]},
     {"name": "Machine", "components": [{"type": "RectTransform", "anchoredPosition": [-150, 0],
        "sizeDelta": [60, 60]}, {"type": "Image"}, {"type": "CanvasGroup"},
        {"type": "BoxCollider2D", "isTrigger": true, "size": [20, 20]}, {"type": "Rigidbody2D"},
        {"type": "Animator"}, {"type": "AudioSource", "clip": "sounds/scanner_hum.wav",
         "loop": true, "playOnAwake": false},
        {"type": "DragDrop", "slot": "Board/Panel/Slot", "canvas": "Board",
         "Help": "Board/Panel/Hint"}]}]}]})";
}

// Ends in a slash so that a child's name can follow directly. It is a char pointer, so it has to
// be wrapped in std::string before a literal is added; `kPanel + target` works because target is
// already a string.
constexpr const char* kPanel = "Board/Panel/";

class TattooStudioTest : public LevelPlayFixture {
 protected:
  TattooController& Studio() { return Get<TattooController>("Board"); }
  Vec2 Centre(const std::string& path) { return Get<RectTransform>(path).ScreenCenter(); }
  void Tap(const std::string& path) {
    // The centre is read once, before the press, so the release lands on the same spot even if the
    // press moves or hides the control. Press and release fall in separate frames.
    const Vec2 at = Centre(path);
    EventSystem::Current().PointerDown(0, at);
    Frame();
    EventSystem::Current().PointerUp(0, at);
    Frame();
  }
  /// Opens the studio and confirms design `design` of body part `part` with taps.
  void Choose(int part, int design) {
    // Leaves the studio with the design confirmed and the machine still on its slot, which is
    // where HoldMachineOn picks it up. The frames between the taps matter because the part and
    // design buttons are created on the way and placed by layout groups, and Tap needs their final
    // centres.
    Studio().InstantiateTattooController();
    Frames(2);
    Tap(std::string(kPanel) + "Parts/Part" + std::to_string(part));
    Frames(2);
    Tap(std::string(kPanel) + "Designs/List/Design" + std::to_string(design));
    Tap(std::string(kPanel) + "Confirm");
    Run(0.5);
  }
  /// Presses on the machine and moves it onto `target` in 8 frames, without releasing.
  void HoldMachineOn(const std::string& target) {
    // Both centres are taken before the press, because the machine follows the pointer and its own
    // centre would shift during the drag. From the slot at x = -150 to Area1 at x = 150, with a
    // canvas scale of 1, each of the eight moves covers 300 / 8 = 37.5 pixels.
    const Vec2 from = Centre(std::string(kPanel) + "Machine"), to = Centre(kPanel + target);
    EventSystem::Current().PointerDown(0, from);
    Frame();
    for (int i = 1; i <= 8; ++i) {
      // Each position is worked out from the start point instead of being added to the last one,
      // so no error builds up, and at i = 8 the fraction is exactly 1 and the pointer ends on the
      // target's centre.
      EventSystem::Current().PointerMove(0, from + (to - from) * (static_cast<float>(i) / 8));
      Frame();
    }
    // Kept for Lift, which has to release at the place where the pointer now is.
    held_ = to;
  }
  void Lift() {
    // Needs a HoldMachineOn before it: the release goes to the position stored there, and pointer
    // 0 must still be down.
    EventSystem::Current().PointerUp(0, held_);
    Frame();
  }
  // Reads the alpha of the renderer's material, since that is where the drawing progress of a
  // design shows. The path must name an object with a renderer, such as "Customer/Back/C".
  float DesignAlpha(const std::string& path) { return Get<Renderer>(path).material()->color.a; }
  // The screen position at which HoldMachineOn left the pointer pressed.
  Vec2 held_;
};

TEST_F(TattooStudioTest, TheLabelRoundsHalvesToTheEvenPercentAndMayPass100) {
  const struct Case {
    float value;
    const char* label;
  } cases[] = {{0, "0%"},      {0.125f, "12%"},     {0.375f, "38%"}, {0.40625f, "41%"},
               {1.0f, "100%"}, {1.015625f, "102%"}, {1.005f, "100%"}};
  // Eighths are exact in binary, so 0.125 and 0.375 give true halves: 12.5 goes down to 12 and
  // 37.5 up to 38, the even neighbour in both cases. 0.40625 is 40.625 and simply rounds to 41.
  // 1.015625 shows that the label isn't capped at 100. The nearest float to 1.005 lies slightly
  // below it, and whether the product comes out as 100.5 or just under, the label is 100%.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(TattooController::ProgressLabel(c.value), c.label);
  }
}

TEST_F(TattooStudioTest, OpeningMakesOneNamedButtonPerBodyPartAndABodyPartItsDesigns) {
  Play(StudioScene());
  Studio().InstantiateTattooController();
  // The part buttons are made by the call above; these frames let them be placed before their
  // positions are compared or tapped.
  Frames(2);
  EXPECT_TRUE(Find("Board/Panel").activeSelf());
  EXPECT_TRUE(Find("Cam").activeSelf()) << "the studio camera takes over";
  EXPECT_EQ(Get<Text>("Board/Panel/Parts/Part0/Label").text, "Chest");
  EXPECT_EQ(Get<Text>("Board/Panel/Parts/Part1/Label").text, "Upper Back");
  EXPECT_EQ(Find("Board/Panel/Parts").childCount(), 2);
  EXPECT_NE(Centre("Board/Panel/Parts/Part0").x, Centre("Board/Panel/Parts/Part1").x)
      << "the buttons stand side by side";

  // Opening one body part, going back and opening the other rebuilds the design list.
  for (int part : {0, 1, 1}) {
    // Part 1 is opened twice in a row to cover reopening the same body part. If the old buttons
    // stayed, the list would hold 6 instead of 3 on the second pass.
    SCOPED_TRACE(part);
    Tap("Board/Panel/Parts/Part" + std::to_string(part));
    Frames(2);
    EXPECT_FALSE(Find("Board/Panel/Parts").activeSelf());
    EXPECT_EQ(Find("Board/Panel/Designs/List").childCount(), 3) << "the old buttons are gone";
    // Design2 is the third entry, and the part files used for both body parts have the anchor
    // there, so one expected path serves every pass.
    EXPECT_EQ(Get<Image>("Board/Panel/Designs/List/Design2").sprite.get()->path,
              "sprites/tattoo/anchor.png");
    // Index 1 picks the second child of the chosen body part's transform: Customer/Chest/B for
    // part 0 and Customer/Back/B for part 1.
    Tap("Board/Panel/Designs/List/Design1");
    EXPECT_TRUE(Find(part ? "Customer/Back/B" : "Customer/Chest/B").activeSelf()) << "preview";
    // Confirm starts switched off in the scene and must appear once a design has been picked;
    // Choose depends on this to be able to tap it.
    EXPECT_TRUE(Find("Board/Panel/Confirm").activeSelf());
    // Going back must undo the preview as well as swap the lists, otherwise a design that was
    // never confirmed would stay visible on the customer.
    Tap("Board/Panel/Back");
    Frames(2);
    EXPECT_TRUE(Find("Board/Panel/Parts").activeSelf()) << "back to the body parts";
    EXPECT_FALSE(Find("Board/Panel/Designs").activeSelf());
    EXPECT_FALSE(Find(part ? "Customer/Back/B" : "Customer/Chest/B").activeSelf());
  }
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(TattooStudioTest, TheMachineDrawsOnlyOnTheTattooAreaAndKeepsTheProgressWhenLifted) {
  Play(StudioScene());
  // Body part 1 with design 2 means Customer/Back/C, Area1, Ink1 and Help1 in the checks that
  // follow.
  Choose(1, 2);
  // The stored number is the index of the design within its body part; the body part itself is not
  // in it. TatooPreference reads the same key.
  EXPECT_EQ(PlayerPrefs::GetInt("tatoo"), 2) << "saved at confirmation";
  EXPECT_FLOAT_EQ(DesignAlpha("Customer/Back/C"), 0) << "fully transparent before drawing";
  EXPECT_TRUE(Find("Board/Panel/Area1").activeSelf()) << "the chosen body part's area";
  EXPECT_EQ(Get<Animator>("Customer").GetCurrentStateName(0), "Idle");

  // The shelf has a trigger collider of the same size as the tattoo areas and lacks just the
  // "Tatoo" tag, so this drag shows that touching a collider is not enough to draw.
  HoldMachineOn("Shelf");
  Run(1);
  EXPECT_FLOAT_EQ(Studio().TatooSliderValue, 0) << "an untagged object does not draw";
  EXPECT_FALSE(Get<AudioSource>("Board/Panel/Machine").isPlaying());
  Lift();
  // The next HoldMachineOn starts from the machine's current centre, so the return to the slot
  // also sets up the second drag.
  EXPECT_EQ(Centre("Board/Panel/Machine"), Centre("Board/Panel/Slot")) << "snapped back";

  HoldMachineOn("Area1");
  // The bar gains about 0.1 per second, so 4 s give 0.4. The tolerance takes in the last frames of
  // the approach: the colliders overlap once their centres are less than 40 + 10 = 50 apart, which
  // happens at the seventh move, at x = 112.5 with the area at 150.
  Run(4);
  // The measured value, not 0.4, is the reference below, so the checks on the design's alpha, the
  // label and the kept progress don't depend on the exact frame at which drawing began.
  const float reached = Studio().TatooSliderValue;
  EXPECT_NEAR(reached, 0.4f, 0.01f);
  EXPECT_TRUE(Get<AudioSource>("Board/Panel/Machine").isPlaying());
  EXPECT_TRUE(Find("Ink1").activeSelf());
  EXPECT_FLOAT_EQ(DesignAlpha("Customer/Back/C"), reached) << "the design fades in with the bar";
  EXPECT_EQ(Get<Text>("Board/Panel/Percent").text, TattooController::ProgressLabel(reached));
  Lift();
  // At the drawing rate these two seconds would add about 0.2, so an unchanged value proves that
  // the drawing has paused.
  Run(2);
  EXPECT_FLOAT_EQ(Studio().TatooSliderValue, reached) << "lifting pauses and keeps the drawing";
  EXPECT_FALSE(Find("Ink1").activeSelf());
  EXPECT_TRUE(Find("Board/Panel/Help1").activeSelf()) << "the body part's hint after a drag";
  // "posed" comes from the event list of TatooMakingCotrols. A partly filled bar must not have
  // started the completion events, so "done" is absent.
  EXPECT_EQ(Marks(), (std::vector<std::string>{"Rec posed"}));
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(TattooStudioTest, AFullBarRunsTheCompletionSequenceAndMarksOnlyThePlayersTattoo) {
  for (bool player : {true, false}) {
    SCOPED_TRACE(player);
    // The marks of the first pass would otherwise still be in the list when the second pass
    // compares it as a whole.
    Marks().clear();
    Play(StudioScene(player));
    Choose(0, 1);
    HoldMachineOn("Area0");
    // Filling takes about 10 s at 0.1 per second. The extra quarter second covers the end of the
    // bar and the "done" event but stays well short of the 1 s MidWait, so "mid" has not come yet.
    Run(10.25);
    // The machine is still held on the area here, so the reset must also stop the drawing, or the
    // bar would already be climbing again.
    EXPECT_FLOAT_EQ(Studio().TatooSliderValue, 0) << "back to 0: the studio can draw again";
    EXPECT_FALSE(Studio().TatooBool);
    // This flag is what lets the player's models wear the saved design; a customer's tattoo must
    // leave it at 0.
    EXPECT_EQ(PlayerPrefs::GetInt("Tatto2"), player ? 1 : 0);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"Rec posed", "Rec done"}));
    Lift();
    // The scene sets both waits to 1 s. With the quarter second already spent, 2 s more are enough
    // for "mid" and then "closed".
    Run(2);
    EXPECT_EQ(Marks(),
              (std::vector<std::string>{"Rec posed", "Rec done", "Rec mid", "Rec closed"}));
    EXPECT_EQ(Faults(), Lines{});
  }
}

// The design the player's models wear: only after the player's own tattoo, and only one the
// model has (the saved design may be a customer's, of a body part with more designs).
class TatooPreferenceTest : public LevelScriptFixture {};

TEST_F(TatooPreferenceTest, AModelWearsTheSavedDesignOnlyWhenItHasIt) {
  const struct Case {
    const char* name;
    bool wist;
    int playerFlag;
    int design;
    const char* shown;  // nullptr: none
  } cases[] = {{"the player's tattoo", true, 1, 1, "B"},
               {"a model that wears none", false, 1, 1, nullptr},
               {"no player tattoo yet", true, 0, 1, nullptr},
               {"a customer's design 6", true, 1, 6, nullptr},
               {"an edited store", true, 1, -2, nullptr}};
  // The model has three designs, A to C, so the valid indices are 0 to 2. A saved 1 shows B, while
  // 6 and -2 lie outside on either side and must show nothing instead of reading past the
  // children.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(std::string(R"({"name": "Model", "components": [{"type": "TatooPreference", "wist": )") +
             (c.wist ? "true" : "false") + "}], \"children\": [" + Design("A") + ", " +
             Design("B") + ", " + Design("C") + "]}",
         [&] {
           PlayerPrefs::SetInt("Tatto2", c.playerFlag);
           PlayerPrefs::SetInt("tatoo", c.design);
         });
    Frame();
    // All three children are checked, so a wrong design shown beside the right one would also
    // fail. The null test on `shown` has to come first, because building a std::string from a null
    // pointer is undefined.
    for (const char* child : {"A", "B", "C"})
      EXPECT_EQ(Find(std::string("Model/") + child).activeSelf(),
                c.shown && std::string(c.shown) == child)
          << child;
    EXPECT_EQ(Faults(), Lines{});
  }
}

TEST_F(TattooStudioTest, ABodyPartFileLoadsOnlyWithANameAndEveryDesign) {
  StartEmpty();
  const struct Case {
    const char* name;
    std::string text;
    const char* error;  // the start of the error; nullptr: loads
  } cases[] = {
      {"two designs", R"({"BodyPartName": "Arm", "Tattoos": ["sprites/tattoo/star.png",
         "sprites/tattoo/heart.png"]})",
       nullptr},
      {"a missing design", R"({"BodyPartName": "Arm", "Tattoos": ["sprites/tattoo/star.png",
         "sprites/tattoo/dragon.png"]})",
       ": design 1: "},
      {"a design that is no path", R"({"BodyPartName": "Arm", "Tattoos": [7]})", ": design 0: "},
      {"no designs", R"({"BodyPartName": "Arm", "Tattoos": []})", ": \"Tattoos\" must list"},
      {"no name", R"({"Tattoos": ["sprites/tattoo/star.png"]})", ": \"BodyPartName\" must"},
      {"not JSON", "{Arm", " is not a JSON object"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter gives each case a file of its own, part0.json, part1.json and so on, so no case
    // can be answered with something loaded for an earlier one.
    const std::string path = WriteTestAsset("part" + std::to_string(n++) + ".json", c.text);
    std::string error;
    std::shared_ptr<const BodyParts> part = engine_->Assets().Load<BodyParts>(path, error);
    if (!c.error) {
      // ASSERT, not EXPECT: it leaves the test on a failed load, before the lines below
      // dereference the pointer.
      ASSERT_NE(part, nullptr) << error;
      EXPECT_EQ(part->BodyPartName, "Arm");
      EXPECT_EQ(part->Tattoos.size(), 2u);
      continue;
    }
    EXPECT_EQ(part, nullptr);
    // A rejected file gives a null result and a message with two parts, the path and the reason,
    // and both are looked for. The reasons count designs from 0, so the missing second design is
    // reported as "design 1".
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace cp::test
