// Instantiate: a clone of an object tree with its field values, whose references into the
// original are remapped onto the clone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "support/EngineProbe.h"

namespace cp::test {
namespace {

using ::testing::ElementsAre;

using InstantiateTest = EngineTest;

// Guard refers to its own child, to itself and to Outside, so one clone shows both remapped and
// kept references. The path "Guard/Hat" fills target with the object, while "Outside" fills other
// with the Probe on that object. The label Badge replaces the object name in the journal and tells
// Hat's two probes apart.
constexpr const char* kScene = R"({"objects": [
  {"name": "Guard", "tag": "AI", "position": [1, 2, 3],
   "components": [{"type": "Probe", "number": 5, "speed": 1.5, "flag": true, "text": "halt",
                   "items": [4, 5, 6], "target": "Guard/Hat", "other": "Outside",
                   "events": [{"target": "Guard/Hat", "call": "Probe.Add", "arg": 1},
                              {"target": "Outside", "call": "Probe.Add", "arg": 10},
                              {"target": "Guard", "call": "Probe.Receive", "arg": "Guard/Hat"}]}],
   "children": [
     {"name": "Hat", "position": [0, 1, 0],
      "components": [{"type": "Probe", "target": "Guard", "other": "Guard"},
                     {"type": "Probe", "label": "Badge", "enabled": false}]},
     {"name": "Radio", "active": false, "components": [{"type": "Probe"}]}]},
  {"name": "Outside", "components": [{"type": "Probe"}]}]})";

// Checks the clone's plain fields first, then its references and event calls, and last that the
// original still points at its own parts. Paths beginning with "Guard" keep finding the original,
// because the clone's name is "Guard(Clone)".
TEST_F(InstantiateTest, CloneCopiesFieldsAndRemapsReferencesIntoTheOriginal) {
  Start(kScene);
  GameObject& guard = Find("Guard");
  Probe& outside = ProbeAt("Outside");
  GameObject& clone = Instantiate(guard, {10, 0, 0}, Quat{});

  EXPECT_EQ(clone.name, "Guard(Clone)");
  EXPECT_EQ(clone.tag, "AI");
  ASSERT_EQ(clone.childCount(), 2);
  GameObject& hat = clone.GetChild(0);
  EXPECT_EQ(hat.name, "Hat");
  Probe& p = *clone.GetComponent<Probe>();
  EXPECT_EQ(p.number, 5);
  EXPECT_EQ(p.speed, 1.5f);
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.text, "halt");
  EXPECT_THAT(p.items, ElementsAre(4, 5, 6));
  // Into the original: the clone's own parts. Outside: unchanged.
  EXPECT_EQ(p.target.Get(), &hat);
  EXPECT_EQ(p.other.Get(), &outside);
  Probe& hatProbe = *hat.GetComponent<Probe>();
  EXPECT_EQ(hatProbe.target.Get(), &clone);
  EXPECT_EQ(hatProbe.other.Get(), &p);
  // Index 2 is the disabled Badge: Hat declares two probes and one other entry comes before them.
  EXPECT_FALSE(hat.components()[2]->enabled());

  // Runs all three stored calls. The first adds 1 to the clone's Hat and leaves the original's at
  // 0; the second adds 10 to Outside, which both trees share. The third shows that an object
  // passed as an argument is remapped as well as the target.
  p.events.Invoke();
  EXPECT_EQ(hatProbe.number, 1);
  EXPECT_EQ(Get<Probe>("Guard/Hat").number, 0);
  EXPECT_EQ(outside.number, 10);
  EXPECT_EQ(std::get<Ref<GameObject>>(p.events.PersistentCalls()[2].arg).Get(), &hat);
  EXPECT_EQ(p.events.PersistentCalls()[2].targetHandle, p.Handle());

  // The template is untouched.
  Probe& original = *guard.GetComponent<Probe>();
  EXPECT_EQ(original.target.Get(), &Find("Guard/Hat"));
  EXPECT_EQ(Get<Probe>("Guard/Hat").other.Get(), &original);
}

// The first Frame and Take clear away what the scene's own probes wrote, so the next journal holds
// the clone's callbacks alone.
TEST_F(InstantiateTest, CloneStartsLikeAnActivatedObjectAtItsNewPose) {
  Start(kScene);
  Frame();
  Take();
  GameObject& clone =
      Instantiate(Find("Guard"), {10, 0, 0}, Quat::Euler({0, 90, 0}), &Find("Outside"));
  // Created and enabled at once, in hierarchy order; the inactive child and the disabled
  // component wait.
  EXPECT_THAT(Take(), ElementsAre("Guard(Clone).Awake", "Guard(Clone).OnEnable", "Hat.Awake",
                                  "Hat.OnEnable", "Badge.Awake"));
  EXPECT_EQ(clone.parent(), &Find("Outside"));
  EXPECT_EQ(clone.Path(), "Outside/Guard(Clone)");
  EXPECT_NEAR(clone.transform().position().x, 10, 1e-5);
  // Hat sits 1 above its parent, and a turn about y leaves that offset alone, so its height is 0 +
  // 1. Had the clone kept Guard's own y of 2, it would be 3.
  EXPECT_NEAR(clone.GetChild(0).transform().position().y, 1, 1e-5);
  EXPECT_FALSE(clone.GetChild(1).activeSelf());
  Frame();
  std::vector<std::string> starts;
  for (const std::string& line : Take())
    if (line.find(".Start") != std::string::npos) starts.push_back(line);
  // Badge was awakened but is disabled, and Radio is inactive, so neither gets a Start.
  EXPECT_THAT(starts, ElementsAre("Guard(Clone).Start", "Hat.Start"));
}

TEST_F(InstantiateTest, InactiveTemplateGivesAnInactiveClone) {
  Start(kScene);
  Find("Guard").SetActive(false);
  // Drops what the originals wrote, so the empty journal below speaks for the clone alone: its
  // Awake is held back until SetActive(true).
  Take();
  GameObject& clone = Instantiate(Find("Guard"), {}, Quat{});
  EXPECT_FALSE(clone.activeSelf());
  EXPECT_THAT(Take(), ::testing::IsEmpty());
  clone.SetActive(true);
  EXPECT_EQ(Take().front(), "Guard(Clone).Awake");
}

TEST_F(InstantiateTest, ReferenceToADestroyedObjectStaysNull) {
  Start(kScene);
  Destroy(&Find("Outside"));
  // The frame completes the destruction, so Guard is cloned while its other refers to an object
  // that is gone. The references inside the tree are still remapped.
  Frame();
  GameObject& clone = Instantiate(Find("Guard"), {}, Quat{});
  EXPECT_FALSE(clone.GetComponent<Probe>()->other);
  EXPECT_EQ(clone.GetComponent<Probe>()->target.Get(), &clone.GetChild(0));
}

}  // namespace
}  // namespace cp::test
