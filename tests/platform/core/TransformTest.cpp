// Re-parenting: world pose kept (or not), and moving under an inactive parent deactivates.
#include "platform/core/Transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "support/EngineProbe.h"

namespace cp::test {
namespace {

using ::testing::ElementsAre;

// Writes one note per frame until something ends it, so a frame without the note shows that the
// routine is gone.
Routine Forever(Ref<Probe> p) {
  for (;;) {
    co_await NextFrame();
    p->Note("routine");
  }
}

using TransformTest = EngineTest;

TEST_F(TransformTest, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
  GameObject& desk = engine_->CreateObject("Desk");
  desk.transform().localPosition = {10, 0, 0};
  desk.transform().localScale = {2, 2, 2};
  GameObject& tray = engine_->CreateObject("Tray");
  tray.transform().localPosition = {1, 2, 3};
  tray.transform().SetParent(&desk.transform());
  EXPECT_EQ(tray.parent(), &desk);
  EXPECT_EQ(tray.Path(), "Desk/Tray");
  EXPECT_TRUE(Vec3::Approximately(tray.transform().position(), {1, 2, 3}));
  // The local position is the world offset divided by the parent's scale: (1 - 10) / 2 = -4.5, 2 /
  // 2 = 1 and 3 / 2 = 1.5.
  EXPECT_TRUE(Vec3::Approximately(tray.transform().localPosition, {-4.5f, 1, 1.5f}));
  // With false the local position is kept instead, so without a parent the same numbers become the
  // world position and the tray jumps.
  tray.transform().SetParent(nullptr, false);
  EXPECT_EQ(tray.parent(), nullptr);
  EXPECT_TRUE(Vec3::Approximately(tray.transform().position(), {-4.5f, 1, 1.5f}));
  EXPECT_EQ(engine_->Find("Tray"), &tray);
  // An object cannot be its own parent, as the hierarchy would then contain a loop.
  EXPECT_THROW(desk.transform().SetParent(&desk.transform()), ScriptFault);
}

TEST_F(TransformTest, MovingUnderAnInactiveParentDeactivatesAndBackActivates) {
  GameObject& shelf = engine_->CreateObject("Shelf");
  shelf.SetActive(false);
  Probe& bag = NewProbe("Bag");
  bag.StartRoutine("loop", Forever(&bag));
  // Lets Awake and Start happen before the move, so the return to an active place brings OnEnable
  // but no second Start.
  Frame();
  Take();
  bag.transform().SetParent(&shelf.transform());
  EXPECT_FALSE(bag.gameObject().activeInHierarchy());
  bag.transform().SetParent(nullptr);
  EXPECT_TRUE(bag.gameObject().activeInHierarchy());
  Frame();
  // Moving out of the hierarchy ended the routine, as deactivation does.
  EXPECT_THAT(Take(), ElementsAre("Bag.OnDisable", "Bag.OnEnable", "Bag.Update", "Bag.LateUpdate"));
  EXPECT_EQ(bag.RunningRoutines(), 0);
}

TEST_F(TransformTest, ChildIndexOutOfRangeIsAFault) {
  GameObject& desk = engine_->CreateObject("Desk");
  engine_->CreateObject("Tray", &desk);
  EXPECT_EQ(&desk.transform().GetChild(0).gameObject(), engine_->Find("Desk/Tray"));
  // With one child, 0 is the only valid index. Both the index just past the end and a negative one
  // throw a ScriptFault, which the engine can contain like any other callback fault.
  EXPECT_THROW(desk.transform().GetChild(1), ScriptFault);
  EXPECT_THROW(desk.transform().GetChild(-1), ScriptFault);
}

}  // namespace
}  // namespace cp::test
