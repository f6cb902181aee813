// Pointer and key input routed through the UI: hit order, groups, bubbling to parents, clicks,
// drags and drops, hold buttons, sliders, contained faults, and what the renderer is handed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "support/Journal.h"
#include "support/SceneFixture.h"

namespace cp::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The casts drop any fraction, so a delta of 30 by 0 pixels reads "(30,0)" in the journal; tests
// that compare these strings use whole pixels.
std::string Delta(const PointerEventData& d) {
  return "(" + std::to_string(static_cast<int>(d.delta.x)) + "," +
         std::to_string(static_cast<int>(d.delta.y)) + ")";
}

/// Writes every pointer event it gets into the journal as "Object.Hook".
class PointerLog : public Component {
 public:
  // Set from the scene. OnPointerDown writes its entry before it throws, so a failing handler
  // still shows up in the journal.
  bool failOnDown = false;
  void OnPointerDown(PointerEventData&) override {
    Note("Down");
    if (failOnDown) throw ScriptFault("pointer-down failed");
  }
  void OnPointerUp(PointerEventData&) override { Note("Up"); }
  void OnPointerClick(PointerEventData&) override { Note("Click"); }
  void OnBeginDrag(PointerEventData& d) override { Note("BeginDrag" + Delta(d)); }
  void OnDrag(PointerEventData& d) override { Note("Drag" + Delta(d)); }
  void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
  void OnDrop(PointerEventData& d) override {
    // pointerDrag is the object being dragged, not the one dropped on; the receiver's own name is
    // put in front by Note.
    Note("Drop from " + (d.pointerDrag ? d.pointerDrag->name : std::string("nothing")));
  }
  // The entry carries the object's name and not the component's, so two PointerLogs on one object
  // write identical lines.
  void Note(const std::string& what) { Journal().push_back(gameObject().name + "." + what); }
  // Ping and Value are not pointer hooks: scene wiring calls them by name, as in
  // "PointerLog.Ping", to show that a wired call arrived.
  void Ping() { Note("Ping"); }
  // std::to_string writes six decimals, so 2.5 is noted as "Value 2.500000" and expectations must
  // spell it that way.
  void Value(float v) { Note("Value " + std::to_string(v)); }
  // The names given here are the ones the scene text uses for the field and the calls; renaming
  // one means changing the JSON in the tests as well.
  static void Describe(TypeBuilder<PointerLog>& t) {
    t.Field("failOnDown", &PointerLog::failOnDown)
        .Op("Ping", &PointerLog::Ping)
        .Op("Value", &PointerLog::Value);
  }
};

/// Takes only clicks (a second kind of handler on the same object). Its hook is private, which
/// must not hide it from the event system.
class ClickOnly : public Component {
 private:
  void OnPointerClick(PointerEventData&) override {
    // The entry differs from PointerLog's ".Click", so a test can tell which of the two handlers
    // on an object was reached.
    Journal().push_back(gameObject().name + ".ClickOnly");
  }
};

/// Moves its element with the drag, the way the game's drag items do: by the pointer delta
/// divided by the canvas scale factor. Stops taking raycasts while dragged.
class DragItem : public Component {
 public:
  // Wired from the scene by object name; OnDrag reads the scale factor through it, so it must be
  // set before a drag starts.
  Ref<Canvas> canvas;
  void OnBeginDrag(PointerEventData&) override {
    // Needs a CanvasGroup on the same object. With the flag off, the pointer finds what lies under
    // the dragged item; OnEndDrag turns it on again.
    GetComponent<CanvasGroup>()->blocksRaycasts = false;
  }
  void OnDrag(PointerEventData& d) override {
    RectTransform* r = GetComponent<RectTransform>();
    const float s = canvas->scaleFactor;
    // The delta is in screen pixels and the position in canvas units. At scale factor 2 a move of
    // 16 px adds 8 units, which again cover 16 px on the screen.
    r->SetAnchoredPosition(r->anchoredPosition() + Vec2{d.delta.x / s, d.delta.y / s});
  }
  void OnEndDrag(PointerEventData&) override {
    GetComponent<CanvasGroup>()->blocksRaycasts = true;
    Journal().push_back(gameObject().name + ".EndDrag");
  }
  static void Describe(TypeBuilder<DragItem>& t) { t.Field("canvas", &DragItem::canvas); }
};

/// Notes the keys it sees in Update.
class KeyReader : public Component {
 public:
  void Update() override {
    // Asks for "left" before "right", so two keys pressed in the same frame are noted in this
    // order, whichever was pressed first.
    for (const char* key : {"left", "right"})
      if (Input::GetKeyDown(key)) Journal().push_back(std::string("key ") + key);
  }
};

class UiEventSystemTest : public SceneFixture {
 protected:
  // The journal is shared and outlives a single test, so it is emptied first. The component types
  // are registered here, ahead of any StartUi, because the scenes name them.
  UiEventSystemTest() {
    Journal().clear();
    engine_->Registry().Add<PointerLog>("PointerLog");
    engine_->Registry().Add<ClickOnly>("ClickOnly");
    engine_->Registry().Add<DragItem>("DragItem");
    engine_->Registry().Add<KeyReader>("KeyReader");
  }

  /// A UI element: rectangle at `pos` (canvas units from the canvas centre) of `size`.
  static std::string Element(const std::string& name, Vec2 pos, Vec2 size,
                             const std::string& extra = "", const std::string& children = "") {
    auto num = [](float v) { return std::to_string(v); };
    // `extra` and `children` are pasted in as raw JSON, several entries joined by commas. When
    // they are empty their commas and keys are left out too, which keeps the text valid.
    return R"({"name": ")" + name + R"(", "components": [
      {"type": "RectTransform", "anchoredPosition": [)" +
           num(pos.x) + "," + num(pos.y) + R"(], "sizeDelta": [)" + num(size.x) + "," +
           num(size.y) + R"(]})" + (extra.empty() ? "" : ", " + extra) + "]" +
           (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
  }
  // Builds a root object; `canvasFields` is raw JSON that goes inside the Canvas component, such
  // as a sorting order. Within the fixture this function hides the type of the same name, so tests
  // have to write cp::Canvas for the component.
  static std::string Canvas(const std::string& name, const std::string& children,
                            const std::string& canvasFields = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"},
      {"type": "Canvas")" +
           (canvasFields.empty() ? "" : ", " + canvasFields) + R"(}],
      "children": [)" +
           children + "]}";
  }
  // `roots` may hold several root objects joined by commas.
  void StartUi(const std::string& roots) { Start(R"({"objects": [)" + roots + "]}"); }

  EventSystem& Events() { return EventSystem::Current(); }
  /// Screen position of a point given in canvas units from the screen centre (scale 1).
  static Vec2 At(float x, float y) { return {640 + x, 360 + y}; }
  // Presses and releases with no frame in between, then runs one frame, so the journal is complete
  // when the caller reads it.
  void Tap(Vec2 p) {
    Events().PointerDown(0, p);
    Events().PointerUp(0, p);
    Frame();
  }
  // Swaps the entries out and leaves the journal empty, so an expectation sees only what happened
  // since the previous Take.
  static std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(Journal());
    return out;
  }
};

constexpr const char* kImageLog = R"({"type": "Image"}, {"type": "PointerLog"})";

TEST_F(UiEventSystemTest, ThePointerHitsTheTopmostTargetByCanvasOrderThenHierarchy) {
  // Front comes first in the scene yet has the higher sorting order, so hierarchy alone would give
  // the wrong answer at the centre. Across the screen F covers -25 to 25, A -100 to 100 and B -50
  // to 150, which is why x = 40 tells B from A and x = -90 finds A alone.
  StartUi(Canvas("Front", Element("F", {0, 0}, {50, 50}, kImageLog), R"("sortingOrder": 1)") + "," +
          Canvas("Back", Element("A", {0, 0}, {200, 200}, kImageLog) + "," +
                             Element("B", {50, 0}, {200, 200}, kImageLog)));
  struct Case {
    Vec2 at;
    const char* expected;
  } cases[] = {
      {At(0, 0), "F.Down"},    // the higher sorting order wins over both back elements
      {At(40, 0), "B.Down"},   // later sibling on top of the earlier one
      {At(-90, 0), "A.Down"},  // only A is there
  };
  for (const Case& c : cases) {
    Tap(c.at);
    const std::vector<std::string> got = Take();
    ASSERT_FALSE(got.empty()) << c.expected;
    // A tap also writes Up and Click; the first entry is enough to show who was hit.
    EXPECT_EQ(got[0], c.expected);
  }
  Tap(At(300, 300));
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(UiEventSystemTest, GroupsRaycastFlagsAndInactiveObjectsLetThePointerThrough) {
  StartUi(Canvas(
      "UI", Element("Under", {0, 0}, {200, 200}, kImageLog) + "," +
                Element("NoRaycast", {0, 0}, {100, 100},
                        R"({"type": "Image", "raycastTarget": false}, {"type": "PointerLog"})") +
                "," +
                Element("Group", {0, 0}, {100, 100},
                        R"({"type": "CanvasGroup", "blocksRaycasts": false})",
                        Element("InGroup", {0, 0}, {100, 100}, kImageLog)) +
                "," + Element("Hidden", {0, 0}, {100, 100}, kImageLog)));
  // Hidden is the last sibling and would be on top at the centre. Together with NoRaycast and
  // InGroup it makes three layers over Under, each passed over for a different reason.
  Find("UI/Hidden").SetActive(false);
  Tap(At(0, 0));
  EXPECT_THAT(Take(), ElementsAre("Under.Down", "Under.Up", "Under.Click"));
  // With the group blocking again, its child is on top.
  Get<CanvasGroup>("UI/Group").blocksRaycasts = true;
  Tap(At(0, 0));
  EXPECT_THAT(Take(), ElementsAre("InGroup.Down", "InGroup.Up", "InGroup.Click"));
  // A disabled group has no say.
  Get<CanvasGroup>("UI/Group").blocksRaycasts = false;
  // blocksRaycasts is false once more, as in the first tap, but the group is now disabled, so
  // InGroup is hit all the same.
  Get<CanvasGroup>("UI/Group").SetEnabled(false);
  Tap(At(0, 0));
  EXPECT_THAT(Take(), ElementsAre("InGroup.Down", "InGroup.Up", "InGroup.Click"));
}

TEST_F(UiEventSystemTest, EventsBubbleToTheFirstParentWithAHandlerAndReachEveryHandlerThere) {
  // Label covers the whole of Button and has no pointer handler, so its parent has to take the
  // events. Button has two click handlers, and both are expected, in component order.
  StartUi(
      Canvas("UI", Element("Button", {0, 0}, {200, 100},
                           R"({"type": "Image"}, {"type": "PointerLog"}, {"type": "ClickOnly"})",
                           Element("Label", {0, 0}, {200, 100}, R"({"type": "Text"})"))));
  Tap(At(0, 0));
  EXPECT_THAT(Take(), ElementsAre("Button.Down", "Button.Up", "Button.Click", "Button.ClickOnly"));
}

TEST_F(UiEventSystemTest, AButtonClicksOnReleaseOverItselfOnlyWhileItTakesClicks) {
  StartUi(Canvas("UI", Element("Button", {0, 0}, {200, 100}, R"({"type": "Image"},
      {"type": "Button", "onClick": [{"target": "UI/Log", "call": "PointerLog.Ping"}]})") +
                           "," + Element("Log", {400, 0}, {10, 10}, R"({"type": "PointerLog"})")));
  Button& button = Get<Button>("UI/Button");
  int runtime = 0;
  // A listener added in code runs beside the call wired in the scene; counting it separately shows
  // that both get the click.
  button.onClick.AddListener([&] { ++runtime; });

  Tap(At(0, 0));
  EXPECT_THAT(Take(), ElementsAre("Log.Ping"));
  EXPECT_EQ(runtime, 1);

  // Released somewhere else: no click.
  Events().PointerDown(0, At(0, 0));
  Frame();
  EXPECT_TRUE(button.IsPressed());
  // The button ends 100 px right of the centre, so 300 is well outside it. The release still has
  // to clear the pressed state, even though it makes no click.
  Events().PointerUp(0, At(300, 0));
  Frame();
  EXPECT_FALSE(button.IsPressed());
  EXPECT_THAT(Take(), IsEmpty());

  // The cases share one button, so `set(true)` must fully undo `set(false)` before the next case
  // starts.
  struct Case {
    const char* what;
    std::function<void(bool)> set;  // false: stop clicks; true: allow them again
  } cases[] = {
      {"not interactable", [&](bool on) { button.interactable = on; }},
      {"disabled", [&](bool on) { button.SetEnabled(on); }},
      {"group not interactable",
       [&](bool on) {
         // The first call adds a group to the button's parent and the second finds that same
         // group, so the flag that was cleared is the one set again.
         auto& g = Find("UI").GetComponent<CanvasGroup>() ? *Find("UI").GetComponent<CanvasGroup>()
                                                          : Find("UI").AddComponent<CanvasGroup>();
         g.interactable = on;
       }},
  };
  for (const Case& c : cases) {
    c.set(false);
    EXPECT_FALSE(button.IsInteractable()) << c.what;
    Tap(At(0, 0));
    EXPECT_THAT(Take(), IsEmpty()) << c.what;
    c.set(true);
    Tap(At(0, 0));
    EXPECT_THAT(Take(), ElementsAre("Log.Ping")) << c.what;
  }
  // One click from the first tap and one from each of the three cases after clicks were allowed
  // again; the release elsewhere and the refused taps add nothing.
  EXPECT_EQ(runtime, 4);
}

// A finger's click on a button makes its root canvas's click sound; a click that does not
// happen, scene wiring that clicks the button, and a canvas without a sound make none.
TEST_F(UiEventSystemTest, AFingersClickOnAButtonMakesTheCanvasClickSound) {
  StartUi(
      Canvas("UI",
             Element("Button", {0, 0}, {200, 100}, R"({"type": "Image"},
      {"type": "Button"})") +
                 "," + Element("Panel", {300, 0}, {100, 100}, R"({"type": "Image"})"),
             R"("clickVolume": 0.5)") +
      "," +
      Canvas("Quiet",
             Element("Button", {0, 200}, {100, 100}, R"({"type": "Image"}, {"type": "Button"})"),
             R"("sortingOrder": 1)"));
  // The clip has only a path and no sound data; the path is what the backend's events are compared
  // with.
  auto click = std::make_shared<AudioClip>();
  click->path = "sounds/click.wav";
  Find("UI").GetComponent<cp::Canvas>()->clickSound.asset = click;
  // The cast is unchecked and relies on the fixture running its engine with the silent backend,
  // which records sounds as events.
  auto& audio = static_cast<SilentAudioBackend&>(engine_->Audio());
  const struct {
    const char* what;
    std::function<void()> act;
    size_t sounds;
  } cases[] = {
      {"a tap on the button", [&] { Tap(At(0, 0)); }, 1},
      {"a tap beside it", [&] { Tap(At(300, 0)); }, 0},
      {"a tap on a button that takes no clicks",
       [&] {
         // Set back to true after the tap, because the next case clicks the same button from code:
         // its silence must come from the missing finger, not from a button that refuses clicks.
         Get<Button>("UI/Button").interactable = false;
         Tap(At(0, 0));
         Get<Button>("UI/Button").interactable = true;
       },
       0},
      {"scene wiring clicking it", [&] { Get<Button>("UI/Button").Click(); }, 0},
      {"a tap on a button of a canvas without a sound", [&] { Tap(At(0, 200)); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case counts its own sounds only.
    audio.Clear();
    c.act();
    ASSERT_EQ(audio.Events().size(), c.sounds);
    for (const auto& e : audio.Events()) {
      EXPECT_EQ(e.what, "oneshot");
      EXPECT_EQ(e.clip, "sounds/click.wav");
      // The 0.5 comes from clickVolume in the scene. For the cases that expect silence the loop
      // has nothing to check.
      EXPECT_EQ(e.volume, 0.5f);
    }
  }
}

TEST_F(UiEventSystemTest, ADragDeliversPixelDeltasThatAddUpAndEndsWithDropThenEndDrag) {
  StartUi(
      Canvas("UI",
             Element("Target", {200, 0}, {100, 100}, kImageLog) + "," +
                 Element("Item", {0, 0}, {100, 100},
                         R"({"type": "Image"}, {"type": "CanvasGroup"}, {"type": "PointerLog"})"),
             R"("scaleFactor": 2)"));
  // With scale factor 2 the item covers 200 px around the centre and the target sits 400 px right.
  Events().PointerDown(0, At(0, 0));
  Events().PointerMove(0, At(6, 0));  // within the drag threshold: nothing yet
  Frame();
  EXPECT_THAT(Take(), ElementsAre("Item.Down"));
  // The two moves arrive in one frame yet give separate drags: 30 px from the press point, then
  // 130 - 30 = 100 px.
  Events().PointerMove(0, At(30, 0));
  Events().PointerMove(0, At(130, 0));
  Frame();
  // The first drag counts from the press point, so the drags add up to the whole movement.
  EXPECT_THAT(Take(), ElementsAre("Item.BeginDrag(30,0)", "Item.Drag(30,0)", "Item.Drag(100,0)"));
  // The item lets the pointer through to the target while it is dragged over it.
  Get<CanvasGroup>("UI/Item").blocksRaycasts = false;
  // The release is 270 px beyond the last move, so a final drag comes before Up, and 30 + 100 +
  // 270 makes the full 400 px. The drop goes to Target, which covers 300 to 500 px, and EndDrag is
  // last. No Click follows a drag.
  Events().PointerUp(0, At(400, 0));
  Frame();
  EXPECT_THAT(Take(),
              ElementsAre("Item.Drag(270,0)", "Item.Up", "Target.Drop from Item", "Item.EndDrag"));
}

TEST_F(UiEventSystemTest, ADraggedItemFollowsTheFingerExactlyAtAnyScaleFactor) {
  for (float scale : {1.0f, 2.0f, 0.75f}) {
    StartUi(Canvas(
        "UI",
        Element(
            "Item", {0, 0}, {100, 100},
            R"({"type": "Image"}, {"type": "CanvasGroup"}, {"type": "DragItem", "canvas": "UI"})"),
        R"("scaleFactor": )" + std::to_string(scale)));
    // Looked up in every round, since StartUi loads a new scene for each scale.
    RectTransform& item = Get<RectTransform>("UI/Item");
    const Vec2 start = item.ScreenCenter();
    Events().PointerDown(0, start);
    // Eight steps of 16 by -8 px end at 128 by -64 px, the point of the release. Many small steps
    // would let an error in the division by the scale factor add up.
    for (int i = 1; i <= 8; ++i) Events().PointerMove(0, start + Vec2{16.0f * i, -8.0f * i});
    Events().PointerUp(0, start + Vec2{128, -64});
    Frame();
    const Vec2 end = item.ScreenCenter();
    EXPECT_FLOAT_EQ(end.x, start.x + 128) << scale;
    EXPECT_FLOAT_EQ(end.y, start.y - 64) << scale;
    // DragItem writes on the end of a drag only, so a single entry means the drag ended once.
    // Taking it also empties the journal for the next scale.
    EXPECT_THAT(Take(), ElementsAre("Item.EndDrag"));
  }
}

TEST_F(UiEventSystemTest, ADragThatStartsOnAnotherObjectReleasesThePressWithoutAClick) {
  // The press goes to the child, the drag to its parent: the child is released when the drag
  // begins, and there is no click.
  StartUi(Canvas(
      "UI", Element("Panel", {0, 0}, {400, 400}, R"({"type": "DragItem", "canvas": "UI"},
      {"type": "CanvasGroup"})",
                    Element("Child", {0, 0}, {100, 100},
                            R"({"type": "Image"}, {"type": "ClickOnly"}, {"type": "Button"})"))));
  Events().PointerDown(0, At(0, 0));
  Events().PointerMove(0, At(50, 0));
  Events().PointerUp(0, At(50, 0));
  Frame();
  // A click would have left "Child.ClickOnly" in the journal.
  EXPECT_THAT(Take(), ElementsAre("Panel.EndDrag"));
  // The drag went to Panel, yet the child's button must not stay pressed.
  EXPECT_FALSE(Get<Button>("UI/Panel/Child").IsPressed());
}

TEST_F(UiEventSystemTest, AnElementSwitchedOffWhilePressedGetsNoRelease) {
  StartUi(Canvas("UI", Element("Item", {0, 0}, {100, 100}, kImageLog)));
  Events().PointerDown(0, At(0, 0));
  // This frame lets the press reach Item before it is switched off; otherwise the test would not
  // be about a pressed element.
  Frame();
  Find("UI/Item").SetActive(false);
  Events().PointerUp(0, At(0, 0));
  Frame();
  EXPECT_THAT(Take(), ElementsAre("Item.Down"));
  // The object gets neither Up nor Click, but the pointer itself must count as released, ready for
  // the next press.
  EXPECT_FALSE(Events().IsPressed(0));
}

TEST_F(UiEventSystemTest, InputWorksAtEveryTimeScaleAndAFaultyHandlerIsContained) {
  StartUi(Canvas("UI", Element("Item", {0, 0}, {100, 100},
                               R"({"type": "Image"}, {"type": "PointerLog", "failOnDown": true},
                                  {"type": "PointerLog"})")));
  Time::SetTimeScale(0);
  Tap(At(0, 0));
  Time::SetTimeScale(1);
  // The first Down is from the component that throws, the second from its neighbour, which is
  // still called. The faulty component also goes on to get Up and Click, so every entry appears
  // twice.
  EXPECT_THAT(Take(), ElementsAre("Item.Down", "Item.Down", "Item.Up", "Item.Up", "Item.Click",
                                  "Item.Click"));
  // One fault line for one throw, and it names the hook that failed.
  EXPECT_THAT(LogLines("Fault: "), ElementsAre(::testing::HasSubstr("OnPointerDown")));
}

TEST_F(UiEventSystemTest, AKeyPressCountsForExactlyOneFrame) {
  StartUi(R"({"name": "Keys", "components": [{"type": "KeyReader"}]})");
  Frame();
  Events().KeyDown("right");
  Frame();
  // A second frame with no new key event: a press that lasted longer would add another "key right"
  // here.
  Frame();
  Events().KeyDown("left");
  // "right" was pressed before and no release was sent, yet it counts as a new press. The expected
  // order, left then right, is that of KeyReader's loop.
  Events().KeyDown("right");
  Frame();
  EXPECT_THAT(Take(), ElementsAre("key right", "key left", "key right"));
}

TEST_F(UiEventSystemTest, TapFindsAnElementsScreenCentreAndRefusesHiddenOnes) {
  StartUi(Canvas("UI", Element("Corner", {-20, -10}, {40, 20}, kImageLog), R"("scaleFactor": 2)"));
  RectTransform& corner = Get<RectTransform>("UI/Corner");
  // Both anchors move to the top right corner of the canvas. The offset of (-20, -10) units at
  // scale factor 2 is then (-40, -20) px from (1280, 720), which puts the centre at (1240, 700).
  corner.anchorMin = corner.anchorMax = {1, 1};
  Vec2 centre;
  ASSERT_TRUE(EventSystem::ScreenCenterOf(Find("UI/Corner"), centre));
  EXPECT_FLOAT_EQ(centre.x, 1280 - 40);
  EXPECT_FLOAT_EQ(centre.y, 720 - 20);
  // Unlike the fixture's own Tap, this one takes an object and finds the point itself; the test
  // runs the frame afterwards.
  ASSERT_TRUE(Events().Tap(Find("UI/Corner")));
  Frame();
  EXPECT_THAT(Take(), ElementsAre("Corner.Down", "Corner.Up", "Corner.Click"));

  Find("UI/Corner").SetActive(false);
  std::string why;
  // A refused tap returns false and puts the reason, with the object's path, into the string if
  // one is passed.
  EXPECT_FALSE(Events().Tap(Find("UI/Corner"), &why));
  EXPECT_EQ(why, "\"UI/Corner\" is not active");
}

TEST_F(UiEventSystemTest, AnEventTriggerWiresPressAndReleaseOfAHoldButton) {
  StartUi(Canvas("UI", Element("Hold", {0, 0}, {100, 100}, R"({"type": "Image"}, {"type": "Button"},
      {"type": "EventTrigger",
       "pointerDown": [{"target": "UI/Log", "call": "PointerLog.Value", "arg": 1}],
       "pointerUp": [{"target": "UI/Log", "call": "PointerLog.Value", "arg": 0}]})") +
                           "," + Element("Log", {400, 0}, {10, 10}, R"({"type": "PointerLog"})")));
  Events().PointerDown(0, At(0, 0));
  Frame();
  EXPECT_TRUE(Get<Button>("UI/Hold").IsPressed());
  // Holding for ten frames must not repeat the wired call: the journal has a single Value 1.
  Frames(10);
  // 30 px is enough to start a drag in the drag test above, but it is still inside the element,
  // whose edge is at 50 px. The release must reach the trigger, or a held control would never get
  // its 0.
  Events().PointerMove(0, At(30, 0));  // the finger slides a little while holding
  Events().PointerUp(0, At(30, 0));
  Frame();
  EXPECT_THAT(Take(), ElementsAre("Log.Value 1.000000", "Log.Value 0.000000"));
}

TEST_F(UiEventSystemTest, ASliderTakesItsValueFromThePointerAndPassesItToWiredCalls) {
  StartUi(Canvas("UI", Element("Lift", {0, 0}, {200, 20}, R"({"type": "Image"},
      {"type": "Slider", "minValue": 0, "maxValue": 10, "fillRect": "UI/Lift/Fill",
       "onValueChanged": [{"target": "UI/Log", "call": "PointerLog.Value"},
                          {"target": "UI/Log", "call": "PointerLog.Ping"}]})",
                               R"({"name": "Fill", "components": [{"type": "RectTransform",
                                   "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]}]})") +
                           "," + Element("Log", {400, 0}, {10, 10}, R"({"type": "PointerLog"})")));
  Slider& slider = Get<Slider>("UI/Lift");
  // The slider spans -100 to 100 px, so -50 is 50 of 200 px, a quarter of the range 0 to 10: 2.5.
  // The press alone sets the value, before any drag.
  Events().PointerDown(0, At(-50, 0));  // a quarter of the way along
  Events().PointerMove(0, At(60, 0));   // beyond the threshold: dragging to 8 tenths
  Events().PointerUp(0, At(60, 0));
  Frame();
  EXPECT_FLOAT_EQ(slider.value(), 8);
  // The wired Value call has no argument of its own and receives the slider's value, while Ping
  // takes none. Both run for each change, in the order listed; the release at the same point adds
  // no third pair.
  EXPECT_THAT(Take(),
              ElementsAre("Log.Value 2.500000", "Log.Ping", "Log.Value 8.000000", "Log.Ping"));
  // Fill has no width in the scene, so the slider must stretch it: from the left edge at 640 - 100
  // = 540 px over 0.8 of 200 px, which is 160 px.
  const Rect fill = Get<RectTransform>("UI/Lift/Fill").ScreenRect();
  EXPECT_FLOAT_EQ(fill.x, 540);
  EXPECT_FLOAT_EQ(fill.width, 160);
  // Code sets it the same way; an unchanged value calls nothing.
  slider.SetValue(20);
  // The 20 before this is cut to maxValue, 10, and passed on once. Asking for 10 now changes
  // nothing, so only one pair of calls is expected.
  slider.SetValue(10);
  EXPECT_THAT(Take(), ElementsAre("Log.Value 10.000000", "Log.Ping"));
}

TEST_F(UiEventSystemTest, TheDrawListGivesRectanglesColoursAndOrderForTheRenderer) {
  StartUi(Canvas(
      "UI",
      Element("Panel", {0, 0}, {400, 200},
              R"({"type": "Image", "color": [1, 0, 0, 1]}, {"type": "CanvasGroup", "alpha": 0.5})",
              Element("Ok", {0, 0}, {100, 50},
                      R"({"type": "Image"}, {"type": "Button", "interactable": false})",
                      Element("Label", {0, 0}, {100, 50}, R"({"type": "Text", "text": "Ok"})")))));
  const std::vector<UiDrawItem> items = UiDrawList::Collect();
  // Stops the test on a wrong count, because the lines below index the items. Parents come before
  // their children, so a child is drawn over its parent.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].object->name, "Panel");
  // The centre (640, 360) less half of 400 by 200 gives the corner (440, 260).
  EXPECT_EQ(items[0].screenRect, (Rect{440, 260, 400, 200}));
  EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
  EXPECT_EQ(items[1].object->name, "Ok");
  // A button that takes no clicks shows its disabled tint, times the group's alpha.
  EXPECT_FLOAT_EQ(items[1].color.r, 0.784f);
  // 0.5 from the tint times 0.5 from the group on Panel, which shows that a group's alpha reaches
  // its descendants.
  EXPECT_FLOAT_EQ(items[1].color.a, 0.25f);
  ASSERT_NE(items[2].text, nullptr);
  EXPECT_EQ(items[2].text->text, "Ok");
}

}  // namespace
}  // namespace cp::test
