// The pictures dragged in the grooming mini-games, through the real pointer path: they follow
// the finger that picked them up at every canvas scale, stay on the screen, glide home when
// released and count a contact only when both names match. The nail pictures count right drops
// across all of them and finish the salon on exactly the tenth.
#include <string>

#include "minigames/CucumberDragDrop.h"
#include "minigames/NailDragDrop.h"
#include "mission/LevelScriptFixture.h"
#include "platform/device/Screen.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace cp::test {
namespace {

// A canvas of `scale` with a slot on the left, a target "Eye" on the right and the picture
// "Slice" (kind: CucumberDragDrop or NailDragDrop) resting on the slot.
std::string Board(float scale, const std::string& kind, float speed, const char* self = "Slice",
                  const char* extra = "") {
  // The object is named Slice whatever `self` says, so another `self` makes a picture whose
  // SelfName does not match. A kind other than CucumberDragDrop builds the nail picture, which
  // also gets a TimelineController on the same object. `extra` is pasted right after the
  // component, so it must bring its own leading comma.
  const std::string item =
      kind == "CucumberDragDrop"
          ? R"({"type": "CucumberDragDrop", "slot": "Board/Slot", "canvas": "Board",
               "TransitionSpeed": )" +
                std::to_string(speed) + R"(, "TriggerName": "Eye", "SelfName": ")" + self + R"(",
               "Events": [{"target": "Rec", "call": "Recorder.Mark", "arg": "touched"}]})"
          : R"({"type": "NailDragDrop", "slot": "Board/Slot", "canvas": "Board",
               "TransitionSpeed": )" +
                std::to_string(speed) + R"(, "TriggerName": "Eye", "SelfName": ")" + self + R"(",
               "StartParticle": "Burst", "HeartParticle": "Hearts", "Nail": "Nail",
               "TimeLine": "Closing", "help": "Hint"}, {"type": "TimelineController"})";
  // At scale 1 the picture rests 200 units left of the eye. Both colliders are 40 wide, so they
  // begin to overlap when the centres are closer than 40.
  return R"({"name": "Rec", "components": [{"type": "Recorder"}]},
  {"name": "Burst", "active": false, "components": [{"type": "ParticleSystem"}]},
  {"name": "Hearts", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
  {"name": "Nail", "active": false}, {"name": "Closing", "active": false}, {"name": "Hint"},
  {"name": "Board", "components": [{"type": "RectTransform"},
     {"type": "Canvas", "scaleFactor": )" +
         std::to_string(scale) + R"(, "sortingOrder": 5}], "children": [
    {"name": "Slot", "components": [{"type": "RectTransform", "anchoredPosition": [-100, 0],
       "sizeDelta": [40, 40]}]},
    {"name": "Eye", "components": [{"type": "RectTransform", "anchoredPosition": [100, 0],
       "sizeDelta": [40, 40]}, {"type": "BoxCollider2D", "isTrigger": true, "size": [40, 40]}]},
    {"name": "Slice", "components": [{"type": "RectTransform", "anchoredPosition": [-100, 0],
       "sizeDelta": [40, 40]}, {"type": "Image"}, {"type": "CanvasGroup"},
       {"type": "BoxCollider2D", "isTrigger": true, "size": [40, 40]},
       {"type": "Rigidbody2D"}, )" +
         item + extra + "]}]}";
}

class DragItemTest : public LevelPlayFixture {
 protected:
  // In screen coordinates, the same ones the pointer calls take, so positions and finger moves can
  // be added directly.
  Vec2 Centre(const std::string& path) { return Get<RectTransform>(path).ScreenCenter(); }
  EventSystem& Pointer() { return EventSystem::Current(); }
  /// Presses `finger` at `from` and moves it to `to` in `moves` frames, without releasing.
  void DragTo(Vec2 from, Vec2 to, int moves = 8, int finger = 0) {
    // The press gets a frame of its own before the first move. The path is then cut into equal
    // steps, for example 60 pixels in 8 moves is 7.5 a frame, and the last step lands exactly on
    // `to`. Few moves over a long path make big steps that could jump across a collider.
    Pointer().PointerDown(finger, from);
    Frame();
    for (int i = 1; i <= moves; ++i) {
      Pointer().PointerMove(finger, from + (to - from) * (static_cast<float>(i) / moves));
      Frame();
    }
  }
  void Release(Vec2 at, int finger = 0) {
    // The frame run here is the release frame, in which the glide home already makes its first
    // step.
    Pointer().PointerUp(finger, at);
    Frame();
  }
};

TEST_F(DragItemTest, ThePictureStaysUnderTheFingerAtEveryCanvasScale) {
  // Scale 0 is the edge case: a conversion from pixels to canvas units that divides by the scale
  // would break there, yet the picture must still follow by the same 60 and 30 pixels.
  for (float scale : {1.0f, 2.0f, 0.5f, 0.0f}) {
    SCOPED_TRACE(scale);
    Play(Board(scale, "CucumberDragDrop", 1000));
    Frame();
    const Vec2 start = Centre("Board/Slice");
    DragTo(start, start + Vec2{60, 30});
    const Vec2 moved = Centre("Board/Slice") - start;
    EXPECT_NEAR(moved.x, 60, 1e-3);
    EXPECT_NEAR(moved.y, 30, 1e-3);
    EXPECT_FLOAT_EQ(Get<CanvasGroup>("Board/Slice").alpha, 0.8f) << "held pictures are dimmed";
    Release(start + Vec2{60, 30});
    EXPECT_EQ(Faults(), Lines{});
  }
}

TEST_F(DragItemTest, ReleasedPicturesGlideHomeAtTheirSpeedPerFrame) {
  struct Case {
    const char* name;
    float speed;
    // Speed counts units per frame, not per second. At 20, the 60 units shrink to 40 in the
    // release frame, then to 20 and to 0, so two more frames are needed. At 1000 the first step
    // covers everything.
    int framesAfterRelease;  // frames after the release frame until it rests; -1: never
  } cases[] = {{"a large step snaps home in the release frame", 1000, 0},
               {"20 units a frame covers 60 in three", 20, 2},
               {"speed 0 stays where it was released", 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(Board(1, "CucumberDragDrop", c.speed));
    Frame();
    const Vec2 home = Centre("Board/Slice");
    DragTo(home, home + Vec2{0, 60});
    Release(home + Vec2{0, 60});  // a drop on nothing
    CucumberDragDrop& item = Get<CucumberDragDrop>("Board/Slice");
    // A picture that is never to arrive is watched for 10 frames instead.
    const int frames = c.framesAfterRelease < 0 ? 10 : c.framesAfterRelease;
    for (int i = 0; i < frames; ++i) {
      // Checked before each frame: at speed 20 with 40 and then 20 units left, and at rest only
      // after the loop.
      EXPECT_FALSE(item.PositionChecked) << "frame " << i << ": still on its way";
      Frame();
    }
    if (c.framesAfterRelease < 0) {
      EXPECT_NEAR(Centre("Board/Slice").y - home.y, 60, 1e-3);
      EXPECT_FALSE(item.PositionChecked);
    } else {
      EXPECT_TRUE(item.PositionChecked) << "at rest";
      EXPECT_NEAR(Centre("Board/Slice").y, home.y, 1e-3);
      EXPECT_FLOAT_EQ(Get<CanvasGroup>("Board/Slice").alpha, 1.0f);
      EXPECT_TRUE(Get<CanvasGroup>("Board/Slice").blocksRaycasts);
    }
    // The drag went straight up from the slot, 200 units from the eye, so no contact is expected.
    EXPECT_EQ(TakeMarks(), Lines{});
    EXPECT_EQ(Faults(), Lines{});
  }
}

TEST_F(DragItemTest, AContactCountsOnlyWhenBothNamesMatchAndAgainOnTheWayHome) {
  struct Case {
    const char* self;
    // Only `self` varies. The lower-case slice shows that the names are compared with case, and a
    // match gives two marks: one on the way out, one on the way back.
    Lines marks;
  } cases[] = {{"Slice", {"Rec touched", "Rec touched"}}, {"slice", {}}, {"Other", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.self);
    Play(Board(1, "CucumberDragDrop", 4, c.self));
    Frame();
    const Vec2 home = Centre("Board/Slice");
    const Vec2 eye = Centre("Board/Eye");
    // Over the eye and past it, then released: gliding home crosses the eye a second time.
    DragTo(home, eye + Vec2{80, 0}, 20);
    Release(eye + Vec2{80, 0});
    // The glide takes 280 / 4 = 70 frames, a little over a second at 1/64 s a frame, so 2 s is
    // enough.
    Run(2);
    EXPECT_EQ(TakeMarks(), c.marks);
    EXPECT_EQ(Faults(), Lines{});
  }
}

TEST_F(DragItemTest, ASecondFingerNeitherMovesNorDropsThePicture) {
  Play(Board(1, "NailDragDrop", 1000));
  Frame();
  const Vec2 home = Centre("Board/Slice");
  // Finger 0 is not released here and keeps holding the picture through the next steps.
  DragTo(home, home + Vec2{0, 40});
  // The nail pictures keep taking touches while held, so the second finger lands on it.
  DragTo(home + Vec2{0, 40}, home + Vec2{0, 140}, 8, 1);
  // Lifting the second finger must not count as a drop, though it landed on the picture.
  Release(home + Vec2{0, 140}, 1);
  EXPECT_NEAR(Centre("Board/Slice").y - home.y, 40, 1e-3) << "the first finger still holds it";
  EXPECT_TRUE(Get<NailDragDrop>("Board/Slice").PositionChecked) << "no glide yet";
  // Shows that finger 0 still has control after the other one came and went.
  Pointer().PointerMove(0, home + Vec2{20, 40});
  Frame();
  EXPECT_NEAR(Centre("Board/Slice").x - home.x, 20, 1e-3);
  Release(home + Vec2{20, 40});
  Frame();
  EXPECT_NEAR(Centre("Board/Slice").x, home.x, 1e-3) << "released by its own finger, it goes home";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(DragItemTest, AFingerOffTheScreenLeavesThePictureAtTheEdge) {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  struct Case {
    const char* name;
    // The picture's centre is held inside the screen on each axis separately: x of -300 becomes 0
    // while y stays at h / 2, and beyond the top right corner both axes stop at w and h.
    Vec2 to, expected;
  } cases[] = {{"off the left", {-300, h / 2}, {0, h / 2}},
               {"off the top right", {w + 50, h + 90}, {w, h}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(Board(1, "CucumberDragDrop", 0));
    Frame();
    DragTo(Centre("Board/Slice"), c.to);
    EXPECT_NEAR(Centre("Board/Slice").x, c.expected.x, 1e-3);
    EXPECT_NEAR(Centre("Board/Slice").y, c.expected.y, 1e-3);
    Release(c.to);
    EXPECT_EQ(Faults(), Lines{});
  }
}

TEST_F(DragItemTest, OnlyTheTenthRightDropFinishesTheSalonAndAPictureNeverCountsTwice) {
  Play(Board(1, "NailDragDrop", 4));
  Frame();
  // Set after the scene has started, because each nail picture puts the shared count back to 0 on
  // its first frame.
  NailDragDrop::CheckCount = 8;  // eight nails done by the other pictures
  const Vec2 home = Centre("Board/Slice");
  const Vec2 eye = Centre("Board/Eye");
  DragTo(home, eye);
  EXPECT_FALSE(Find("Hint").activeSelf()) << "the hint goes when the picture is picked up";
  // Counted on contact, while the finger still holds the picture, not on release.
  EXPECT_EQ(NailDragDrop::CheckCount, 9);
  EXPECT_TRUE(Find("Nail").activeSelf());
  EXPECT_FALSE(Get<BoxCollider2D>("Board/Slice").enabled())
      << "its trigger is off: the same picture never counts twice";
  Release(eye);
  // Enough for the way home: 200 / 4 = 50 frames, under the 64 in a second.
  Run(1);
  EXPECT_EQ(NailDragDrop::CheckCount, 9);
  EXPECT_FALSE(Find("Closing").activeSelf()) << "nine nails are not the end";
  EXPECT_FALSE(Find("UI/Fade").activeSelf());

  // Another picture of the same design brings the tenth.
  Play(Board(1, "NailDragDrop", 4));
  Frame();
  NailDragDrop::CheckCount = 9;
  // Eight moves over 200 units are 25 each, so the colliders already overlap at the seventh move
  // and the timers may start slightly before the drag ends.
  DragTo(Centre("Board/Slice"), Centre("Board/Eye"));
  EXPECT_EQ(NailDragDrop::CheckCount, 10);
  EXPECT_TRUE(Find("UI/Fade").activeSelf()) << "the tenth drop fades the screen";
  // 0.75 s is short of the 0.8 s wait, and the next 0.0625 s takes it to 0.8125.
  Run(0.75);
  EXPECT_FALSE(Find("Closing").activeSelf());
  Run(0.0625);
  EXPECT_TRUE(Find("Closing").activeSelf()) << "0.8 s after the fade";
  EXPECT_EQ(LogLines("PlayFromTimelines").size(), 1u) << "the closing cutscene was asked for";
  // 0.75 + 0.0625 + 1.25 = 2.0625 s, just past the 2 s after which the picture goes.
  Run(1.25);
  EXPECT_FALSE(Find("Board/Slice").activeSelf()) << "2 s after the drop the picture is gone";
  EXPECT_FALSE(Find("Burst").activeSelf());
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(DragItemTest, EveryPictureStartsTheSharedCountAgainOnItsFirstFrame) {
  NailDragDrop::CheckCount = 7;  // left over from an earlier salon
  Play(Board(1, "NailDragDrop", 4));
  // No extra frame is run here: Play already includes the first one. A test that needs a certain
  // count must therefore set it after Play.
  EXPECT_EQ(NailDragDrop::CheckCount, 0);
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp::test
