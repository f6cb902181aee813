// UI layout: screen rectangles from anchors, pivots and scale factors; screen resizes; the
// transform and the anchored position following each other; clones.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/MathUtil.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/SceneFixture.h"

namespace cp::test {
namespace {

// Builds small UI trees as JSON scenes and checks where their elements land, in screen pixels with
// y growing upwards. The tests feed in changes from different sides (screen size, transform,
// anchored position, cloning) and check that the other values agree. StartLayout gives most of
// them the same panel with one element, and ExpectRect compares the result. This function writes a
// vector as a JSON array, which serves both for scene text and for failure traces.
std::string V(Vec2 v) { return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + "]"; }

class RectTransformTest : public SceneFixture {
 protected:
  /// A canvas "UI" with a 400×200 panel in the middle and one element inside it.
  void StartLayout(const std::string& canvasFields, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                   Vec2 anchored, Vec2 size) {
    // The canvas fields follow the type value directly, so they must be empty or start with a
    // comma. The panel names no anchors and relies on the defaults to sit in the middle of the
    // canvas.
    Start(R"({"objects": [{"name": "UI", "components": [{"type": "RectTransform"},
        {"type": "Canvas")" +
          canvasFields + R"(}], "children": [
      {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]}],
       "children": [{"name": "E", "components": [{"type": "RectTransform", "anchorMin": )" +
          V(anchorMin) + R"(, "anchorMax": )" + V(anchorMax) + R"(, "pivot": )" + V(pivot) +
          R"(, "anchoredPosition": )" + V(anchored) + R"(, "sizeDelta": )" + V(size) + "}]}]}]}]}");
  }
  // The checks are non-fatal, so one wrong side does not hide the others, and the label tells
  // which case failed.
  static void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_FLOAT_EQ(got.x, want.x) << what;
    EXPECT_FLOAT_EQ(got.y, want.y) << what;
    EXPECT_FLOAT_EQ(got.width, want.width) << what;
    EXPECT_FLOAT_EQ(got.height, want.height) << what;
  }
};

TEST_F(RectTransformTest, ScreenRectanglesFollowAnchorsPivotsAndTheScaleFactor) {
  // The panel covers x 440..840, y 260..460 at scale 1 on the 1280×720 screen.
  struct Case {
    const char* what;
    const char* canvas;
    // Anchors are fractions of the panel, size is added to the span between them, and anchored is
    // the offset from the anchors to the pivot. For the top-right case the pivot lands at (840 -
    // 50, 460 - 25) = (790, 435), and half of 100×50 taken off gives the corner (740, 410). In the
    // stretched case the span is 400×200, so a size of -20, -20 leaves 380×180.
    Vec2 anchorMin, anchorMax, pivot, anchored, size;
    // The lower left corner and the size, in pixels. With scale factor 2 the offset of 50 becomes
    // 100, so the centre is at x 740 and the left edge of the 200 wide element at 640.
    Rect expected;
  } cases[] = {
      {"centred",
       "",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {590, 335, 100, 50}},
      {"bottom-left corner, pivot at the corner",
       "",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {100, 50},
       {450, 280, 100, 50}},
      {"top-right corner, pivot at the centre",
       "",
       {1, 1},
       {1, 1},
       {0.5f, 0.5f},
       {-50, -25},
       {100, 50},
       {740, 410, 100, 50}},
      {"stretched with a margin",
       "",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -20},
       {450, 270, 380, 180}},
      {"stretched across, pivot at the top",
       "",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, -10},
       {0, 40},
       {440, 410, 400, 40}},
      {"scale factor 2 doubles sizes and offsets from the centre",
       R"(, "scaleFactor": 2)",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {50, 0},
       {100, 50},
       {640, 310, 200, 100}},
      {"reference resolution 1920×1080 on 1280×720 scales by 2/3",
       R"(, "referenceResolution": [1920, 1080])",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {0, 0},
       {640 - 400.0f / 3, 360 - 200.0f / 3, 800.0f / 3, 400.0f / 3}},
  };
  for (const Case& c : cases) {
    StartLayout(c.canvas, c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.size);
    ExpectRect(Get<RectTransform>("UI/Panel/E").ScreenRect(), c.expected, c.what);
  }
}

TEST_F(RectTransformTest, ANewScreenSizeKeepsAnchoredPositionsAndMovesTheElements) {
  StartLayout("", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50});
  RectTransform& panel = Get<RectTransform>("UI/Panel");
  // Stretching the panel over the whole canvas ties the element's top right corner to the screen's
  // corner. A panel of fixed size would only shift with the screen's centre.
  panel.anchorMin = {0, 0};
  panel.anchorMax = {1, 1};
  panel.sizeDelta = {0, 0};
  RectTransform& e = Get<RectTransform>("UI/Panel/E");
  ExpectRect(e.ScreenRect(), {1280 - 60, 720 - 60, 50, 50}, "1280×720");
  Screen::SetSize(800, 600);
  Frame();
  // The element's transform was moved by the frame's layout, before anyone asks its rectangle.
  EXPECT_FLOAT_EQ(Find("UI/Panel/E").transform().position().x, 800 - 10);
  ExpectRect(e.ScreenRect(), {800 - 60, 600 - 60, 50, 50}, "800×600");
  // The resize moved the transform, and that move must not be read back as a new offset: -10 stays
  // as it was set.
  EXPECT_FLOAT_EQ(e.anchoredPosition().x, -10);
  EXPECT_FLOAT_EQ(Get<Canvas>("UI").scaleFactor, 1);
}

// The frame's layout goes down each tree once; asking any element afterwards (which syncs it and
// its parents one by one) must find it already where it belongs, however the tree is made.
TEST_F(RectTransformTest, TheFramesLayoutLeavesEveryElementWhereAskingItWouldPutIt) {
  const std::string stretch =
      R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -20])";
  // The tree mixes the awkward shapes: a canvas nested inside another, a canvas with no rectangle
  // of its own, and a plain group standing between a canvas and an element.
  Start(R"({"objects": [
    {"name": "Hud", "components": [{"type": "RectTransform"}, {"type": "Canvas", "scaleFactor": 2}],
     "children": [
      {"name": "Frame", "components": [{"type": "RectTransform", )" +
        stretch + R"(}], "children": [
        {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [1, 1],
          "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-8, -6],
          "sizeDelta": [60, 30]}], "children": [
          {"name": "Badge", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5],
            "anchorMax": [0, 0.5], "pivot": [0, 0], "anchoredPosition": [3, 4],
            "sizeDelta": [10, 10]}]}]},
        {"name": "Inner", "components": [{"type": "RectTransform", "anchorMin": [0.25, 0],
          "anchorMax": [0.75, 0.5], "sizeDelta": [0, 0]}, {"type": "Canvas"}], "children": [
          {"name": "Deep", "components": [{"type": "RectTransform", "anchorMin": [1, 0],
            "anchorMax": [1, 0], "pivot": [0.25, 0.75], "anchoredPosition": [-15, 12],
            "sizeDelta": [20, 8]}]}]}]}]},
    {"name": "Overlay", "components": [{"type": "Canvas"}], "children": [
      {"name": "Group", "position": [5, 5, 0], "children": [
        {"name": "Loose", "components": [{"type": "RectTransform", "anchoredPosition": [7, 9]}]}]},
      {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
        "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 50]}]}]}]})");
  // Only objects with a RectTransform are listed, since each one is asked for its rectangle below.
  const char* paths[] = {"Hud/Frame",       "Hud/Frame/Corner",     "Hud/Frame/Corner/Badge",
                         "Hud/Frame/Inner", "Hud/Frame/Inner/Deep", "Overlay/Group/Loose",
                         "Overlay/Bar"};
  for (Vec2 screen : {Vec2{1280, 720}, Vec2{800, 600}, Vec2{2400, 1080}}) {
    SCOPED_TRACE(V(screen));
    Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    Frame();
    std::vector<Vec3> laidOut;
    // All positions are recorded before any rectangle is asked for. Asking syncs elements, so a
    // mistake in the frame's layout could be corrected before it was seen.
    for (const char* path : paths) laidOut.push_back(Find(path).transform().position());
    for (size_t i = 0; i < std::size(paths); ++i) {
      Get<RectTransform>(paths[i]).ScreenRect();  // syncs the element and its parents
      // Every element is compared after each request, not just the one asked, because syncing one
      // also touches its parents and could shift others.
      for (size_t j = 0; j < std::size(paths); ++j)
        EXPECT_EQ(Find(paths[j]).transform().position(), laidOut[j])
            << paths[j] << " moved when " << paths[i] << " was asked";
    }
  }
  // One element checked by hand: at 2400 x 1080 and scale 2 the frame is 1160 x 520 canvas
  // units centred on the screen, and the corner's top right is 8, 6 in from the frame's.
  const Rect corner = Get<RectTransform>("Hud/Frame/Corner").ScreenRect();
  // Relies on the loop having ended with the 2400×1080 screen. The right edge is 1200 + 2 × 572 =
  // 2344 and the top is 540 + 2 × 254 = 1048.
  EXPECT_FLOAT_EQ(corner.xMax(), 1200 + 2 * (580 - 8));
  EXPECT_FLOAT_EQ(corner.yMax(), 540 + 2 * (260 - 6));
  EXPECT_FLOAT_EQ(corner.width, 120);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPositionAndTheOtherWayRound) {
  StartLayout(R"(, "scaleFactor": 2)", {0, 0}, {0, 0}, {0.5f, 0.5f}, {30, 40}, {20, 20});
  RectTransform& e = Get<RectTransform>("UI/Panel/E");
  Transform& t = Find("UI/Panel/E").transform();
  // World positions of UI objects are screen pixels: panel corner (240, 160) + 2 × (30, 40).
  EXPECT_FLOAT_EQ(t.position().x, 240 + 60);
  EXPECT_FLOAT_EQ(t.position().y, 160 + 80);

  // A glide in world units, the way items return to their slots.
  const Vec3 slot{400, 380, 0};
  // The way from (300, 240) to (400, 380) is about 172 pixels, so steps of 16 arrive on the
  // eleventh. The bound of 100 ends the loop if the position never gets there, for instance if
  // layout kept pulling the element back.
  for (int i = 0; i < 100 && !Vec3::Approximately(t.position(), slot); ++i)
    t.SetPosition(MathUtil::MoveTowards(t.position(), slot, 16));
  EXPECT_TRUE(Vec3::Approximately(t.position(), slot));
  EXPECT_FLOAT_EQ(e.anchoredPosition().x, 80);   // (400 − 240) / 2
  EXPECT_FLOAT_EQ(e.anchoredPosition().y, 110);  // (380 − 160) / 2

  // And a drag in canvas units.
  e.SetAnchoredPosition(e.anchoredPosition() + Vec2{5, -5});
  // Five canvas units are ten pixels at scale 2, so 400 becomes 410 and 380 becomes 370. No frame
  // runs in between: the transform must already be right when it is read.
  EXPECT_FLOAT_EQ(t.position().x, 410);
  EXPECT_FLOAT_EQ(t.position().y, 370);
  ExpectRect(e.ScreenRect(), {390, 350, 40, 40}, "after the drag");
}

TEST_F(RectTransformTest, AScaledOrRotatedElementCoversItsTransformedBounds) {
  StartLayout("", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
  Transform& t = Find("UI/Panel/E").transform();
  t.localScale = {2, 2, 1};
  // The pivot is in the middle, so the element grows evenly around (640, 360): 200×100 starts at
  // (540, 310).
  ExpectRect(Get<RectTransform>("UI/Panel/E").ScreenRect(), {540, 310, 200, 100}, "scaled");
  // The scale goes back to one so that the turn is measured alone. A quarter turn swaps the sides
  // to 50×100 around the same centre, giving the corner (615, 310).
  t.localScale = {1, 1, 1};
  t.localRotation = Quat::Euler({0, 0, 90});
  ExpectRect(Get<RectTransform>("UI/Panel/E").ScreenRect(), {615, 310, 50, 100}, "turned");
}

TEST_F(RectTransformTest, ACanvasWithoutARectangleOfItsOwnStillCoversTheScreen) {
  Start(R"({"objects": [{"name": "UI", "components": [{"type": "Canvas", "scaleFactor": 2}],
    "children": [{"name": "E", "components": [{"type": "RectTransform", "anchorMin": [1, 0],
      "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-5, 5], "sizeDelta": [20, 10]}]}]}]})");
  // The pivot sits 5 units in from the bottom right corner, which is 10 pixels at scale 2. The
  // element is 40 wide, so its left edge is at 1280 - 10 - 40.
  ExpectRect(Get<RectTransform>("UI/E").ScreenRect(), {1280 - 50, 10, 40, 20}, "bottom right");
}

TEST_F(RectTransformTest, AClonePlacedByInstantiateKeepsThatPlace) {
  StartLayout("", {0, 0}, {0, 0}, {0.5f, 0.5f}, {30, 40}, {20, 20});
  GameObject& original = Find("UI/Panel/E");
  // The position given is in screen pixels, not an anchored offset. With the same parent and
  // anchors, the clone's offset is counted from the panel's lower left corner (440, 260), which
  // makes it (260, 40).
  GameObject& clone = Instantiate(original, {700, 300, 0}, Quat{}, original.parent());
  RectTransform& r = *clone.GetComponent<RectTransform>();
  EXPECT_FLOAT_EQ(r.anchoredPosition().x, 700 - 440);
  EXPECT_FLOAT_EQ(r.anchoredPosition().y, 300 - 260);
  // Placing the clone must leave the original's own offset alone.
  EXPECT_FLOAT_EQ(original.GetComponent<RectTransform>()->anchoredPosition().x, 30);
}

}  // namespace
}  // namespace cp::test
