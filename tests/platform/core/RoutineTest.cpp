/*
 * Drives routines through an engine frame by frame and checks when they resume and what ends them.
 * StartRoutine runs a body to its first wait; after that, a routine whose wait is over resumes
 * between the frame's Update and LateUpdate calls. It ends by finishing, by throwing, by being
 * stopped, or when its owner is deactivated or destroyed. Most tests read the order from a journal
 * shared by the probes' callbacks and the routines' notes. Take returns that journal and empties
 * it, so an early Take discards start-up lines.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "support/EngineProbe.h"

namespace cp {
namespace {

using test::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Counter : public Component {
 public:
  int fired = 0;
  Routine Loop() {
    for (;;) {
      // Each wait begins when the previous one has ended, so the period is a whole number of
      // frames and any overshoot is not made up later.
      co_await Seconds(0.1f);
      ++fired;
    }
  }
};

TEST(RoutineTest, TenthOfASecondAtSixtyFramesTakesSixFrames) {
  Engine engine;
  engine.Registry().Add<Counter>("Counter");
  GameObject& o = engine.CreateObject("o");
  auto& c = o.AddComponent<Counter>();
  c.StartRoutine("Loop", c.Loop());
  // Six frames of 1/60 s make 0.1 s, so 600 frames give 100 firings. The float 0.1f lies slightly
  // above 0.1; if that excess cost a seventh frame, there would be only 85.
  for (int i = 0; i < 600; ++i) engine.Step(1.0 / 60.0);
  EXPECT_EQ(c.fired, 100);
}

// Notes "what N" at each step: 0 before the first wait, then once per resumption.
Routine Steps(Ref<Probe> p, std::string what, float wait) {
  for (int n = 0;; ++n) {
    p->Note(what + " " + std::to_string(n));
    co_await Seconds(wait);
  }
}

// The parameters are taken by value because a coroutine keeps its own copies across waits. A
// reference to the caller's temporary string would dangle once StartRoutine had returned.
Routine NoteThenWait(Ref<Probe> p, std::string what) {
  p->Note(what + " before the wait");
  co_await NextFrame();
  p->Note(what + " after the wait");
}

class RoutineFixture : public test::EngineTest {};

TEST_F(RoutineFixture, StartRunsTheBodyUpToItsFirstWaitInsideTheCall) {
  Probe& a = NewProbe("A");
  Take();
  a.onUpdate = [](Probe& self) {
    // The routine resumes after Update, so it is still counted as running in the second frame's
    // Update and is not started again. It ends later in that same frame.
    if (self.RunningRoutines() > 0) return;
    self.Note("starting");
    self.StartRoutine("r", NoteThenWait(&self, "r"));
    self.Note("started");
  };
  Frame();
  Frame();
  EXPECT_THAT(Take(),
              ElementsAre("A.Start", "A.Update", "A.starting", "A.r before the wait", "A.started",
                          "A.LateUpdate", "A.Update", "A.r after the wait", "A.LateUpdate"));
  EXPECT_EQ(a.RunningRoutines(), 0);
}

// Step 0 is noted at the start and step 1 in the first frame, both discarded by Take, so the
// surviving routines show step 2 next. Routines resume after the updates of both probes and before
// either late update.
TEST_F(RoutineFixture, StopByNameEndsOnlyThatNameAndStopAllEndsTheRest) {
  Probe& a = NewProbe("A");
  Probe& b = NewProbe("B");
  a.StartRoutine("walk", Steps(&a, "walk", 0));
  a.StartRoutine("walk", Steps(&a, "walk twice", 0));  // side by side under one name
  a.StartRoutine("talk", Steps(&a, "talk", 0));
  b.StartRoutine("walk", Steps(&b, "walk", 0));
  Frame();
  Take();
  a.StopRoutine("walk");
  EXPECT_EQ(a.RunningRoutines("walk"), 0);
  EXPECT_EQ(a.RunningRoutines("talk"), 1);
  Frame();
  EXPECT_THAT(Take(), ElementsAre("A.Update", "B.Update", "A.talk 2", "B.walk 2", "A.LateUpdate",
                                  "B.LateUpdate"));
  a.StopAllRoutines();
  Frame();
  EXPECT_THAT(Take(),
              ElementsAre("A.Update", "B.Update", "B.walk 3", "A.LateUpdate", "B.LateUpdate"));
  // By id: only that one.
  RoutineId one = b.StartRoutine("run", Steps(&b, "run", 0));
  b.StopRoutine(one);
  EXPECT_EQ(b.RunningRoutines("run"), 0);
  EXPECT_EQ(b.RunningRoutines("walk"), 1);
}

// Steps 0 and 1 come before the act. A routine that survives adds two steps while the act holds
// and two after it is undone, reaching 5; an abandoned one stays at 1, since reactivation does not
// revive it.
TEST_F(RoutineFixture, DeactivationAbandonsRoutinesForGoodButDisablingDoesNot) {
  struct Case {
    const char* what;
    void (*act)(GameObject& parent, Probe& probe);
    bool runsOn;
  };
  // The case whose routine runs on has to stay last. Its loop is not stopped, and every probe here
  // is labelled R, so a later case would find its steps in the journal.
  const Case cases[] = {
      {"own object deactivated", [](GameObject&, Probe& p) { p.gameObject().SetActive(false); },
       false},
      {"parent deactivated", [](GameObject& parent, Probe&) { parent.SetActive(false); }, false},
      {"component disabled", [](GameObject&, Probe& p) { p.SetEnabled(false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& parent = engine_->CreateObject(std::string("P ") + c.what);
    Probe& p = NewProbe("child", &parent);
    p.label = "R";
    p.StartRoutine("loop", Steps(&p, "loop", 0));
    Frame();
    c.act(parent, p);
    Frames(2);
    // Undoes all three acts, whichever the case performed, so that the cases can share this code.
    parent.SetActive(true);
    p.gameObject().SetActive(true);
    p.SetEnabled(true);
    Frames(2);
    std::vector<std::string> steps;
    for (const std::string& line : Take())
      if (line.rfind("R.loop", 0) == 0) steps.push_back(line);
    if (c.runsOn)
      EXPECT_THAT(steps, ElementsAre("R.loop 0", "R.loop 1", "R.loop 2", "R.loop 3", "R.loop 4",
                                     "R.loop 5"));
    else
      EXPECT_THAT(steps, ElementsAre("R.loop 0", "R.loop 1"));
    EXPECT_EQ(p.RunningRoutines(), c.runsOn ? 1 : 0);
  }
}

// The child is active itself; its parent alone makes it inactive, and that is enough for a
// refusal. The id 0 means that nothing was started, and the empty journal shows that the body did
// not run even up to its first wait.
TEST_F(RoutineFixture, StartingOnAnInactiveObjectIsRefusedAndLogged) {
  GameObject& parent = engine_->CreateObject("Parent");
  Probe& p = NewProbe("Child", &parent);
  parent.SetActive(false);
  Take();
  RoutineId id = p.StartRoutine("late", NoteThenWait(&p, "late"));
  Frames(2);
  EXPECT_EQ(id, 0u);
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_TRUE(
      Debug::Contains("Routine \"late\" could not be started: \"Parent/Child\" is inactive"));
}

TEST_F(RoutineFixture, RoutineThatThrowsEndsWithOneLogLineAndOthersGoOn) {
  Probe& a = NewProbe("A");
  Take();
  // The lambda captures nothing and receives the probe as a parameter. A coroutine copies its
  // parameters but reads captures through the lambda object, which would have to outlive it.
  auto faulty = [](Ref<Probe> p, bool atOnce) -> Routine {
    if (!atOnce) co_await NextFrame();
    p->Note("throws");
    throw ScriptFault("bad wire index");
  };
  a.StartRoutine("steady", Steps(&a, "steady", 0));
  // Throws inside StartRoutine, which still returns normally so that the next line runs; Detonate
  // throws when resumed in the first frame. That is why one "throws" comes before A.Start and the
  // other after "steady 1".
  a.StartRoutine("Explode", faulty(&a, true));
  a.StartRoutine("Detonate", faulty(&a, false));
  Frames(3);
  EXPECT_THAT(Take(), ElementsAre("A.steady 0", "A.throws", "A.Start", "A.Update", "A.steady 1",
                                  "A.throws", "A.LateUpdate", "A.Update", "A.steady 2",
                                  "A.LateUpdate", "A.Update", "A.steady 3", "A.LateUpdate"));
  EXPECT_THAT(Faults(), ElementsAre("Fault: A Probe.routine Explode: bad wire index",
                                    "Fault: A Probe.routine Detonate: bad wire index"));
  EXPECT_EQ(a.RunningRoutines(), 1);
}

TEST_F(RoutineFixture, StoppedWhileRunningFinishesItsStepAndNeverResumes) {
  Probe& a = NewProbe("A");
  auto selfStopping = [](Ref<Probe> p) -> Routine {
    co_await NextFrame();
    // Stopping itself does not cut the current step short: the code up to the next co_await still
    // runs, and only the resumption after it is cancelled.
    p->StopRoutine("self");
    p->Note("rest of the step");
    co_await NextFrame();
    p->Note("never");
  };
  a.StartRoutine("self", selfStopping(&a));
  Take();
  Frames(3);
  std::vector<std::string> notes;
  for (const std::string& line : Take())
    if (line.find("Update") == std::string::npos && line != "A.Start") notes.push_back(line);
  EXPECT_THAT(notes, ElementsAre("A.rest of the step"));
}

TEST_F(RoutineFixture, WaitUntilResumesOnTheFirstLaterFrameItHolds) {
  Probe& a = NewProbe("A");
  Take();
  auto waiter = [](Ref<Probe> p) -> Routine {
    co_await WaitUntil([p] { return p->number >= 2; });
    p->Note("condition met at frame " + std::to_string(Time::frameCount()));
  };
  a.number = 2;  // already true: still not within the starting frame
  a.StartRoutine("wait", waiter(&a));
  Frame();
  a.number = 0;
  a.StartRoutine("wait", waiter(&a));
  // Frames 2 to 4 find the number at 0 and keep waiting. It becomes 5 before frame 5, and the
  // routine goes on in that frame, after Update.
  Frames(3);
  a.number = 5;
  Frame();
  EXPECT_THAT(Take(), ElementsAre("A.Start", "A.Update", "A.condition met at frame 1",
                                  "A.LateUpdate", "A.Update", "A.LateUpdate", "A.Update",
                                  "A.LateUpdate", "A.Update", "A.LateUpdate", "A.Update",
                                  "A.condition met at frame 5", "A.LateUpdate"));
}

// The condition reads an object that gets destroyed, so following the reference throws while the
// engine is testing the condition. Running four frames shows that the condition is not tried again
// after its first fault.
TEST_F(RoutineFixture, ConditionThatThrowsEndsItsRoutineWithOneLogLine) {
  Probe& a = NewProbe("A");
  auto waiter = [](Ref<GameObject> gone) -> Routine {
    co_await WaitUntil([gone] { return !gone->activeSelf(); });
  };
  GameObject& doomed = engine_->CreateObject("Doomed");
  a.StartRoutine("watch", waiter(&doomed));
  Destroy(&doomed);
  Frames(4);
  EXPECT_THAT(Faults(), ElementsAre("Fault: A Probe.routine watch: missing reference"));
  EXPECT_EQ(a.RunningRoutines(), 0);
}

TEST_F(RoutineFixture, DestroyedOwnerEndsItsRoutines) {
  Probe& a = NewProbe("A");
  a.StartRoutine("loop", Steps(&a, "loop", 0));
  Frame();
  Destroy(&a);
  // The component is only marked at this point, so the reference a can still be used, yet a new
  // routine is already refused. After the next frame the component is gone, which is why the check
  // below looks it up through its object.
  EXPECT_EQ(a.StartRoutine("again", Steps(&a, "again", 0)), 0u);
  EXPECT_TRUE(Debug::Contains("Routine \"again\" could not be started: \"A\" is being destroyed"));
  Frames(2);
  EXPECT_FALSE(Find("A").GetComponent<Probe>());
  std::vector<std::string> steps;
  for (const std::string& line : Take())
    if (line.rfind("A.loop", 0) == 0) steps.push_back(line);
  EXPECT_THAT(steps, ElementsAre("A.loop 0", "A.loop 1"));
}

}  // namespace
}  // namespace cp
