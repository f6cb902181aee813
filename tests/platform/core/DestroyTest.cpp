// Destroy now (end of frame) and after a delay; handles that read null afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "support/EngineProbe.h"

namespace cp::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Has no end of its own, so a "routine" line after its owner was destroyed would show that the
// routine was not stopped with it.
Routine Forever(Ref<Probe> p) {
  for (;;) {
    co_await NextFrame();
    p->Note("routine");
  }
}

using DestroyTest = EngineTest;

// Killer updates first and destroys Victim in frame 2. Victim and Hat are disabled inside that
// call, so they get no Update, delayed call, routine step or LateUpdate in the frame. OnDestroy
// comes after the last LateUpdate, parent before child, and only then do the handles read null.
TEST_F(DestroyTest, DestroyNowDisablesAtOnceAndRemovesAtTheEndOfTheFrame) {
  auto scene = Build(R"({"objects": [
    {"name": "Killer", "components": [{"type": "Probe"}]},
    {"name": "Victim", "components": [{"type": "Probe"}],
     "children": [{"name": "Hat", "components": [{"type": "Probe"}]}]},
    {"name": "Witness", "components": [{"type": "Probe", "target": "Victim", "other": "Victim/Hat"}]}]})");
  GameObject* victim = scene->Find("Victim");
  Probe& witness = ProbeIn(*scene, "Witness");
  Ref<Probe> hat = &ProbeIn(*scene, "Victim/Hat");
  ProbeIn(*scene, "Killer").onUpdate = [victim](Probe& self) {
    if (Time::frameCount() != 2) return;
    Destroy(victim);
    self.Note(victim->IsDestroying() ? "marked" : "not marked");
  };
  // Until the end of the frame the handles still name the victim.
  witness.onLateUpdate = [](Probe& self) {
    if (Time::frameCount() == 2) self.Note(self.target ? "still there" : "gone");
  };
  Start(std::move(scene));
  // This call runs in frame 1, and Take discards its line. The one scheduled below would be due in
  // frame 2, after Killer's update, and must be lost with its owner.
  ProbeAt("Victim").Invoke("Ping", 0);
  ProbeAt("Victim").StartRoutine("loop", Forever(&ProbeAt("Victim")));
  Frame();
  Take();
  ProbeAt("Victim").Invoke("Ping", 0);
  Frame();
  EXPECT_THAT(Take(),
              ElementsAre("Killer.Update", "Victim.OnDisable", "Hat.OnDisable", "Killer.marked",
                          "Witness.Update", "Killer.LateUpdate", "Witness.LateUpdate",
                          "Witness.still there", "Victim.OnDestroy", "Hat.OnDestroy"));
  EXPECT_FALSE(witness.target);
  EXPECT_FALSE(witness.other);
  EXPECT_TRUE(witness.target == nullptr);
  EXPECT_FALSE(hat);
  EXPECT_EQ(engine_->Find("Victim"), nullptr);
  // One more frame shows that nothing of the removed subtree is still called.
  Frame();
  EXPECT_THAT(Take(), ElementsAre("Killer.Update", "Witness.Update", "Killer.LateUpdate",
                                  "Witness.LateUpdate"));
}

TEST_F(DestroyTest, DestroyingAComponentKeepsItsObject) {
  Probe& a = NewProbe("A");
  Probe& second = a.gameObject().AddComponent<Probe>();
  // A probe without a label notes under its object's name, so both would write "A" without this.
  second.label = "Second";
  Ref<Probe> first = &a;
  Frame();
  Take();
  Destroy(&a);
  // The disable comes from Destroy itself, before any frame. The component's OnDestroy waits for
  // the end of the next frame, after the remaining probe's LateUpdate.
  EXPECT_THAT(Take(), ElementsAre("A.OnDisable"));
  Frame();
  EXPECT_THAT(Take(), ElementsAre("Second.Update", "Second.LateUpdate", "A.OnDestroy"));
  EXPECT_FALSE(first);
  EXPECT_EQ(Find("A").GetComponent<Probe>(), &second);
}

TEST_F(DestroyTest, DestroyingTwiceOrAgainWithADelayIsHarmless) {
  Probe& a = NewProbe("A");
  Frame();
  Take();
  Destroy(&a.gameObject());
  Destroy(&a.gameObject());
  // 0.01 s is less than one 1/64 s frame, so if this request lived on it would fall due within the
  // three frames below. Whatever the number of requests, each hook runs once.
  Destroy(&a.gameObject(), 0.01f);
  Destroy(&a);
  Destroy(nullptr);
  Frames(3);
  EXPECT_THAT(Take(), ElementsAre("A.OnDisable", "A.OnDestroy"));
  EXPECT_EQ(engine_->Find("A"), nullptr);
}

TEST_F(DestroyTest, DelayedDestroyCountsScaledTime) {
  struct Case {
    const char* what;
    float scale;
    float delay;
    int removedAfter;  // frames; 0: still there after 200
  };
  const Case cases[] = {
      {"a quarter second", 1, 0.25f, 16},
      {"half speed", 0.5f, 0.25f, 32},
      {"paused", 0, 0.25f, 0},
      {"no delay: marked next frame", 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Time::SetTimeScale(c.scale);
    Ref<GameObject> o = &engine_->CreateObject(c.what);
    // The object goes at the end of the frame in which the delay falls due: 0.25 s is 16 frames at
    // full speed and 32 at half speed. The handle turning null is what shows the removal.
    Destroy(o.Get(), c.delay);
    int removedAfter = 0;
    for (int i = 1; i <= 200 && o; ++i) {
      Frame();
      if (!o) removedAfter = i;
    }
    EXPECT_EQ(removedAfter, c.removedAfter);
    // Only the paused case still has its object here; its delay made no progress in 200 frames.
    if (o) Destroy(o.Get());
    Frame();
  }
}

TEST_F(DestroyTest, CancelInvokeDoesNotCallOffADelayedDestroy) {
  Probe& a = NewProbe("A");
  Ref<Probe> ref = &a;
  Destroy(&a, 0.125f);
  a.Invoke("Ping", 0.25f);
  a.CancelInvoke();
  a.CancelInvoke("Destroy");
  // A delayed destroy is no named call: it does not count as invoking, and cancelling everything,
  // or even the name "Destroy", leaves it pending.
  EXPECT_FALSE(a.IsInvoking());
  Frames(8);
  EXPECT_FALSE(ref);
  EXPECT_NE(engine_->Find("A"), nullptr);
  // Together with the 8 frames above this makes 24, well past the 16 after which the cancelled
  // Ping would have run.
  Frames(16);
  std::vector<std::string> pings;
  for (const std::string& line : Take())
    if (line == "A.Ping") pings.push_back(line);
  EXPECT_THAT(pings, IsEmpty());
}

TEST_F(DestroyTest, MissingReferenceIsAFaultTheGuardLogsAndTheGameGoesOn) {
  auto scene = Build(R"({"objects": [
    {"name": "Desk", "children": [{"name": "Check", "components": [{"type": "Probe", "other": "Passenger"}]}]},
    {"name": "Passenger", "components": [{"type": "Probe"}]},
    {"name": "Clock", "components": [{"type": "Probe"}]}]})");
  ProbeIn(*scene, "Desk/Check").onUpdate = [](Probe& self) {
    // Following a handle whose object is gone faults, so the note after it is not reached. The
    // guard around Update catches the fault, which is why Check still gets its LateUpdate and
    // Clock is not affected.
    self.other->Ping();
    self.Note("after the ping");
  };
  Start(std::move(scene));
  Frame();
  Destroy(&Find("Passenger"));
  // The handle names Passenger until this frame ends, so the faults are counted from the frames
  // after it.
  Frame();
  Take();
  Debug::Clear();
  Frames(2);
  EXPECT_THAT(Take(),
              ElementsAre("Check.Update", "Clock.Update", "Check.LateUpdate", "Clock.LateUpdate",
                          "Check.Update", "Clock.Update", "Check.LateUpdate", "Clock.LateUpdate"));
  EXPECT_THAT(Faults(), ElementsAre("Fault: Desk/Check Probe.Update: missing reference",
                                    "Fault: Desk/Check Probe.Update: missing reference"));
  // With no engine callback around it, the same fault reaches the caller as an exception.
  EXPECT_THROW(ProbeAt("Desk/Check").other.Deref(), ScriptFault);
}

// The request is refused and logged. The frame in between gives a removal at the end of the frame
// the chance to show.
TEST_F(DestroyTest, TheTransformCannotBeDestroyedAlone) {
  GameObject& o = engine_->CreateObject("Box");
  Destroy(&o.transform());
  Frame();
  EXPECT_EQ(&o.transform(), o.GetComponent<Transform>());
  EXPECT_TRUE(Debug::ContainsFragment("the transform of \"Box\" cannot be removed"));
}

}  // namespace
}  // namespace cp::test
