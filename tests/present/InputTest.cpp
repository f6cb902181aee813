// Input through the real path: SDL events (mouse, fingers, keys, app pause) read by the window
// layer, handed to the UI event system and delivered in the next frame's input step.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/device/MoveInput.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/OnScreenJoystick.h"
#include "present/PresentFixture.h"

namespace cp {
namespace {

// Pushes SDL events through the presenter and checks what reaches buttons, the joystick, input
// fields and the preference store. A test shows a scene, takes window pixel positions from RectOf,
// pushes events there and calls PumpAndFrame; the effects are checked only after that frame.
// Positions have y growing upwards, and the half-size window turns two canvas units into one
// pixel. MoveInput and Time are reached through static calls, so tests that use them reset them
// explicitly.
class InputTest : public test::PresentFixture {
 protected:
  // Has to run before a test touches button_ or centre_. The listener captures this and counts
  // into clicks_, so a test can compare the count before and after a frame.
  void ShowMenu() {
    Show("Menu", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "referenceResolution": [1280, 720]}],
       "children": [
        {"name": "Group", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                          {"type": "CanvasGroup"}],
         "children": [{"name": "Ok", "components": [
           {"type": "RectTransform", "anchoredPosition": [200, -100], "sizeDelta": [240, 120]},
           {"type": "Image", "sprite": "sprites/ui/button.png"}, {"type": "Button"}]}]}]}]})");
    button_ = Find("Canvas/Group/Ok").GetComponent<Button>();
    button_->onClick.AddListener([this] { ++clicks_; });
    centre_ = RectOf("Canvas/Group/Ok").center();
  }
  // Press and release are queued together at one point, so a single PumpAndFrame delivers the
  // whole click.
  void MouseClick(Vec2 at) {
    presenter_->PushMouseButton(true, at);
    presenter_->PushMouseButton(false, at);
  }
  // The first argument of PushFinger is the phase: 0 puts the finger down, 1 moves it and 2 lifts
  // it. The finger number must be the same in both calls for them to form one tap.
  void FingerTap(Vec2 at, int finger) {
    presenter_->PushFinger(0, finger, at);
    presenter_->PushFinger(2, finger, at);
  }

  // Points into the scene that ShowMenu loaded and is null until then; the fixture doesn't own it.
  Button* button_ = nullptr;
  Vec2 centre_;
  int clicks_ = 0;
};

TEST_F(InputTest, AClickOrTapOnAButtonReachesItsHandlersInTheNextFrame) {
  ShowMenu();
  // The button sits right of and below the centre of the 640×360 window, at half size.
  EXPECT_NEAR(centre_.x, 320 + 100, 0.5f);
  // The anchored position (200, -100) halves to (100, -50) pixels from the window's centre at
  // (320, 180), which gives (420, 130).
  EXPECT_NEAR(centre_.y, 180 - 50, 0.5f);
  MouseClick(centre_);
  EXPECT_EQ(clicks_, 0) << "events wait for the frame's input step";
  PumpAndFrame();
  EXPECT_EQ(clicks_, 1);
  // The button covers 120×60 pixels, so it reaches 60 sideways and 30 up or down from its centre.
  // An offset of (50, 20) is still inside, while the later 130 sideways and 70 down are outside.
  FingerTap(centre_ + Vec2{50, 20}, 77);
  PumpAndFrame();
  EXPECT_EQ(clicks_, 2);
  // Beside the button nothing happens.
  MouseClick(centre_ + Vec2{130, 0});
  FingerTap(centre_ - Vec2{0, 70}, 3);
  PumpAndFrame();
  EXPECT_EQ(clicks_, 2);
}

TEST_F(InputTest, OnlyButtonsThatTakeClicksGetThemAtEveryTimeScale) {
  ShowMenu();
  CanvasGroup& group = Get<CanvasGroup>("Canvas/Group");
  struct Case {
    const char* what;
    bool interactable, active, groupBlocks;
    float timeScale;
    int clicks;
  };
  // The first three cases differ only in time scale: a click must arrive even at scale 0, where
  // game time stands still. The other three each switch off one condition at normal speed.
  const Case cases[] = {
      {"plain", true, true, true, 1, 1},
      {"paused game", true, true, true, 0, 1},
      {"skip panel's slow motion", true, true, true, 0.001f, 1},
      {"not interactable", false, true, true, 1, 0},
      {"inactive", true, false, true, 1, 0},
      {"group passes no input", true, true, false, 1, 0},
  };
  // Each round sets all the switches again, so a case doesn't inherit the inactive button or the
  // blocked group of the one before.
  for (const Case& c : cases) {
    clicks_ = 0;
    button_->interactable = c.interactable;
    button_->gameObject().SetActive(c.active);
    group.blocksRaycasts = c.groupBlocks;
    Time::SetTimeScale(c.timeScale);
    MouseClick(centre_);
    PumpAndFrame();
    EXPECT_EQ(clicks_, c.clicks) << c.what;
  }
  Time::SetTimeScale(1);
}

TEST_F(InputTest, TwoFingersAtOnceAreTwoPointers) {
  ShowMenu();
  // One finger holds the button down while a second taps elsewhere: the held press still
  // clicks when it lifts.
  presenter_->PushFinger(0, 501, centre_);
  // The button covers x 360 to 480 and y 100 to 160, so (40, 300) is well clear of it.
  presenter_->PushFinger(0, 502, {40, 300});
  PumpAndFrame();
  // Pointers are numbered separately from SDL's finger ids: fingers 501 and 502 appear here as
  // pointers 1 and 2.
  EXPECT_TRUE(EventSystem::Current().IsPressed(1));
  EXPECT_TRUE(EventSystem::Current().IsPressed(2));
  EXPECT_TRUE(button_->IsPressed());
  presenter_->PushFinger(2, 502, {40, 300});
  PumpAndFrame();
  EXPECT_FALSE(EventSystem::Current().IsPressed(2));
  // Lifting the second finger neither clicks the button nor cancels the first finger's hold; the
  // click comes only when finger 501 lifts over it.
  EXPECT_EQ(clicks_, 0);
  presenter_->PushFinger(2, 501, centre_);
  PumpAndFrame();
  EXPECT_EQ(clicks_, 1);
  EXPECT_FALSE(button_->IsPressed());
}

TEST_F(InputTest, OneFingerSteersWithTheJoystickWhileAnotherPressesAButton) {
  // The knob has raycastTarget off here, so a press at the stick's centre lands on the ring
  // itself. PlayerScene leaves it on to cover the other route.
  Show("Hud", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "referenceResolution": [1280, 720]}],
     "children": [
      {"name": "Stick", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [40, 40], "sizeDelta": [200, 200]},
         {"type": "Image", "sprite": "sprites/ui/ring.png"}, {"type": "OnScreenJoystick", "knob": "Canvas/Stick/Knob"}],
       "children": [{"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [90, 90]},
                                                    {"type": "Image", "sprite": "sprites/ui/circle.png", "raycastTarget": false}]}]},
      {"name": "Act", "components": [
         {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-40, 40], "sizeDelta": [160, 160]},
         {"type": "Image", "sprite": "sprites/ui/circle.png"}, {"type": "Button"}]}]}]})");
  // The axes live outside the scene, so values left by an earlier test must be cleared first.
  MoveInput::Reset();
  int acts = 0;
  Get<Button>("Canvas/Act").onClick.AddListener([&] { ++acts; });
  const Vec2 stick = RectOf("Canvas/Stick").center();  // 200 canvas units = 100 pixels wide
  const Vec2 act = RectOf("Canvas/Act").center();
  presenter_->PushFinger(0, 11, stick);
  presenter_->PushFinger(1, 11, stick + Vec2{30, 0});
  presenter_->PushFinger(1, 11,
                         stick + Vec2{200, 0});  // beyond the ring: the knob stops at its edge
  presenter_->PushFinger(0, 12, act);
  presenter_->PushFinger(2, 12, act);
  PumpAndFrame();
  EXPECT_EQ(acts, 1) << "the second finger's tap";
  EXPECT_NEAR(MoveInput::Axes().x, 1, 1e-4f);
  EXPECT_NEAR(MoveInput::Axes().y, 0, 1e-4f);
  EXPECT_NEAR(RectOf("Canvas/Stick/Knob").center().x, stick.x + 50, 0.5f)
      << "the knob at the ring's edge";
  presenter_->PushFinger(1, 11, stick + Vec2{0, -25});
  PumpAndFrame();
  EXPECT_NEAR(MoveInput::Axes().y, -0.5f, 1e-4f) << "25 pixels of a 50-pixel radius";
  presenter_->PushFinger(2, 11, stick + Vec2{0, -25});
  PumpAndFrame();
  // Lifting the finger has to clear the axes by itself; no move back to the centre is pushed.
  EXPECT_EQ(MoveInput::Axes(), (Vec2{0, 0}));
  EXPECT_NEAR(RectOf("Canvas/Stick/Knob").center().y, stick.y, 0.5f);

  // Desktop play: the movement keys, held and released.
  presenter_->PushKey("w");
  presenter_->PushKey("d");
  PumpAndFrame();
  // Two keys together would give (1, 1), a length of about 1.41. The result is scaled to length 1,
  // so each axis is 1/√2, about 0.7071, and walking diagonally is no faster.
  EXPECT_NEAR(MoveInput::Axes().x, 0.7071f, 1e-3f);
  EXPECT_NEAR(MoveInput::Axes().y, 0.7071f, 1e-3f);
  presenter_->PushKey("w", false);
  presenter_->PushKey("d", false);
  PumpAndFrame();
  EXPECT_EQ(MoveInput::Axes(), (Vec2{0, 0}));
}

// A player on a floor, the joystick bottom left (knob included as a touch target, so a press on
// the knob must climb to the ring's joystick) and an attack button bottom right.
std::string PlayerScene() {
  // kStage is pasted in as the first entries of the objects array, so it must be a comma-separated
  // list of objects without a trailing comma. The ground box is 1 high and centred at y -0.5, so
  // its top is at 0, just where the capsule's lower end starts (0.9 minus half of 1.8).
  return std::string(R"({"objects": [)") + test::kStage + R"(,
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Player", "components": [
       {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},
       {"type": "Rigidbody"}, {"type": "ThirdPersonCharacter", "moveSpeed": 2}, {"type": "ThirdPersonUserInput"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "referenceResolution": [1280, 720]}],
     "children": [
      {"name": "Stick", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [40, 40], "sizeDelta": [200, 200]},
         {"type": "Image", "sprite": "sprites/ui/ring.png"}, {"type": "OnScreenJoystick", "knob": "Canvas/Stick/Knob"}],
       "children": [{"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [90, 90]},
                                                    {"type": "Image", "sprite": "sprites/ui/circle.png"}]}]},
      {"name": "Attack", "components": [
         {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-40, 40], "sizeDelta": [160, 160]},
         {"type": "Image", "sprite": "sprites/ui/circle.png"}, {"type": "Button"}]}]}]})";
}

TEST_F(InputTest, DraggingTheJoystickWalksThePlayerUntilTheFingerLifts) {
  Show("Walk", PlayerScene());
  MoveInput::Reset();
  int attacks = 0;
  Get<Button>("Canvas/Attack").onClick.AddListener([&] { ++attacks; });
  Run(0.5);  // settle on the floor
  auto player = [&] { return Find("Player").transform().position(); };
  // Height is left out, so small vertical movement on the floor doesn't count as walking.
  auto flat = [](Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); };
  // 200 canvas units of ring are 100 pixels in the half-size window: a 50-pixel radius.
  const Vec2 knob = RectOf("Canvas/Stick/Knob").center();
  const Vec2 attack = RectOf("Canvas/Attack").center();
  // Call this after the release has been pumped, since it expects zero axes at once. It allows a
  // quarter of a second for the walk to die out, then lets the player drift no more than 0.001
  // over the next half second.
  auto expectStopsWhenLetGo = [&](const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(MoveInput::Axes(), (Vec2{0, 0}));
    EXPECT_NEAR(RectOf("Canvas/Stick/Knob").center().x, knob.x, 0.5f) << "the knob re-centres";
    EXPECT_NEAR(RectOf("Canvas/Stick/Knob").center().y, knob.y, 0.5f);
    Run(0.25);
    const Vec3 stopped = player();
    Run(0.5);
    EXPECT_NEAR(flat(player(), stopped), 0.0f, 1e-3f);
  };

  // The mouse: press on the knob, drag it up by a few pixels, then by half the radius.
  presenter_->PushMouseButton(true, knob);
  presenter_->PushMouseMotion(knob + Vec2{0, 5});
  PumpAndFrame();
  EXPECT_NEAR(MoveInput::Axes().y, 0.1f, 1e-3f)
      << "the knob follows from the first pixel, below the drag threshold";
  presenter_->PushMouseMotion(knob + Vec2{0, 25});
  PumpAndFrame();
  EXPECT_NEAR(RectOf("Canvas/Stick/Knob").center().y, knob.y + 25, 0.5f);
  // Sampled after the drag has been delivered, so the measured second has half deflection
  // throughout. Up on the stick walks towards +z, and x should hardly change.
  Vec3 from = player();
  Run(1.0);
  EXPECT_NEAR(player().z - from.z, 1.0f, 0.15f) << "half deflection walks at half of 2 m/s";
  EXPECT_NEAR(player().x, from.x, 0.02f);
  presenter_->PushMouseButton(false, knob + Vec2{0, 25});
  PumpAndFrame();
  expectStopsWhenLetGo("mouse");

  // Two fingers: one pushes the knob right beyond the ring, the other taps attack meanwhile.
  presenter_->PushFinger(0, 31, knob);
  presenter_->PushFinger(1, 31, knob + Vec2{200, 0});
  // Finger 32 stays down for half a second before it lifts, so both fingers are held while the
  // player walks.
  presenter_->PushFinger(0, 32, attack);
  PumpAndFrame();
  EXPECT_NEAR(MoveInput::Axes().x, 1, 1e-3f) << "beyond the ring is full deflection";
  from = player();
  Run(0.5);
  presenter_->PushFinger(2, 32, attack);
  PumpAndFrame();
  EXPECT_EQ(attacks, 1) << "the second finger's tap";
  EXPECT_NEAR(MoveInput::Axes().x, 1, 1e-3f) << "the second finger leaves the steering alone";
  Run(0.5);
  EXPECT_GT(player().x - from.x, 1.7f) << "a second of full deflection at 2 m/s";
  presenter_->PushFinger(2, 31, knob + Vec2{200, 0});
  PumpAndFrame();
  expectStopsWhenLetGo("finger");
  EXPECT_EQ(Faults(), test::Lines{});
}

TEST_F(InputTest, KeysArriveByName) {
  ShowMenu();
  for (const char* key : {"space", "escape", "left", "return", "w", "7"}) {
    presenter_->PushKey(key);
    PumpAndFrame();
    EXPECT_TRUE(EventSystem::Current().GetKeyDown(key)) << key;
    // No release was pushed and this frame pumps no new events, so the flag must clear because a
    // frame has passed and not because the key came up.
    Frame();
    EXPECT_FALSE(EventSystem::Current().GetKeyDown(key)) << key << " is down for one frame only";
  }
}

// One password field in the middle of the screen.
constexpr const char* kLoginScene = R"({"objects": [
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "referenceResolution": [1280, 720]}],
     "children": [
      {"name": "Field", "components": [{"type": "RectTransform", "sizeDelta": [400, 80]},
         {"type": "Image", "sprite": "sprites/ui/button.png"},
         {"type": "InputField", "isPassword": true, "textComponent": "Canvas/Field/Label"}],
       "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "raycastTarget": false}]}]}]}]})";

TEST_F(InputTest, TypedCharactersReachTheInputFieldTheFingerSelected) {
  Show("Login", kLoginScene);
  InputField& field = Get<InputField>("Canvas/Field");
  const Vec2 centre = RectOf("Canvas/Field").center();

  presenter_->PushText("lost");
  PumpAndFrame();
  // Text typed without a selected field is dropped, not saved up: the final "pa9" below shows that
  // "lost" doesn't turn up later.
  EXPECT_EQ(field.text, "") << "nothing is selected yet";

  presenter_->PushFinger(0, 5, centre);
  presenter_->PushFinger(2, 5, centre);
  PumpAndFrame();
  ASSERT_TRUE(field.isFocused());
  // One event per composed piece, as a keyboard layout or an on-screen keyboard sends them;
  // a non-ASCII character arrives as its UTF-8 bytes in one event.
  presenter_->PushText("pa");
  presenter_->PushText("ß");
  PumpAndFrame();
  // Key and text events must keep their order within one pump. Backspace first turns "paß" into
  // "pa" and then "9" is added; the other way round the "9" would be deleted and "paß" would
  // remain.
  presenter_->PushKey("backspace");
  presenter_->PushText("9");
  PumpAndFrame();
  // The ß is two bytes in UTF-8, so deleting a single byte would leave a broken character behind.
  EXPECT_EQ(field.text, "pa9") << "the backspace took the whole character";
  EXPECT_EQ(field.DisplayText(), "***");
}

TEST_F(InputTest, TextInputIsOnWhileAnInputFieldIsSelected) {
  // On a phone this is the on-screen keyboard coming up with the field and going with it.
  Show("Login", kLoginScene);
  InputField& field = Get<InputField>("Canvas/Field");
  const Vec2 centre = RectOf("Canvas/Field").center();
  // The second round shows that text input can come back after it has been switched off once.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    presenter_->PushFinger(0, 5, centre);
    presenter_->PushFinger(2, 5, centre);
    PumpAndFrame();
    ASSERT_TRUE(field.isFocused());
    // The frame before this one changes the selection; this further pump lets the window layer
    // follow it before textInputActive is checked. The same pair of pumps comes after the return
    // key.
    PumpAndFrame();
    EXPECT_TRUE(presenter_->textInputActive());
    presenter_->PushKey("return");  // the field lets go of the selection
    PumpAndFrame();
    ASSERT_FALSE(field.isFocused());
    PumpAndFrame();
    EXPECT_FALSE(presenter_->textInputActive());
  }
  // A field switched off while selected takes the text input with it.
  presenter_->PushFinger(0, 5, centre);
  presenter_->PushFinger(2, 5, centre);
  PumpAndFrame();
  PumpAndFrame();
  ASSERT_TRUE(presenter_->textInputActive());
  // The field is switched off directly, with no input event to deliver first, so one pump is
  // enough here.
  field.SetEnabled(false);
  PumpAndFrame();
  EXPECT_FALSE(presenter_->textInputActive());
}

TEST_F(InputTest, GoingToTheBackgroundWritesThePreferencesAndHoldsTheGame) {
  // A store on disk: the pause must commit it even in the middle of a frame's changes.
  presenter_.reset();
  const std::filesystem::path file = dir_.Path() / "prefs.json";
  // The fixture starts again without a scene, using a store backed by a real file. The presenter
  // is opened afterwards because it is tied to the engine it is given.
  Start("", std::make_unique<PrefStore>(file, [](const std::string&) {}));
  Presenter::Options options;
  options.width = kWidth;
  options.height = kHeight;
  options.hidden = options.offscreen = true;
  options.audio = false;
  std::string error;
  presenter_ = Presenter::Open(*engine_, options, error);
  ASSERT_NE(presenter_, nullptr) << error;

  PlayerPrefs::SetInt("UnlockedLevel", 4);
  EXPECT_FALSE(std::filesystem::exists(file)) << "not yet committed";
  presenter_->PushAppEvent(true);
  // Pump is called without a frame, so the preferences must be written while the pause event is
  // handled; a game on its way to the background may get no further frame.
  Presenter::Events e = presenter_->Pump();
  EXPECT_TRUE(e.paused);
  EXPECT_TRUE(presenter_->paused());
  // A second store reads the file afresh, so the 4 has to come from disk and not from the first
  // store's memory. A missing value would read as the default 0.
  PrefStore reread(file, [](const std::string&) {});
  EXPECT_EQ(reread.GetInt("UnlockedLevel", 0), 4);

  presenter_->PushAppEvent(false);
  e = presenter_->Pump();
  EXPECT_TRUE(e.resumed);
  EXPECT_FALSE(presenter_->paused());
}

}  // namespace
}  // namespace cp
