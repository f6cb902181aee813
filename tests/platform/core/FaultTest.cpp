// One faulty callback never stops the game: it is logged as one line naming the object, the
// component and the operation, and everything else goes on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "support/EngineProbe.h"

namespace cp::test {
namespace {

using ::testing::ElementsAre;

// Waits a frame before throwing, so the exception arises when the engine resumes the routine,
// outside the Start callback that launched it.
Routine FaultyStep(Ref<Probe> p) {
  co_await NextFrame();
  p->Note("routine step");
  throw ScriptFault("boom");
}

using FaultTest = EngineTest;

// Takes one probe through its whole life for each case, with a throw planted in a single callback,
// and compares the complete fault list with the expected count.
TEST_F(FaultTest, EveryKindOfCallbackIsContainedAndLoggedOnce) {
  struct Case {
    const char* what;
    void (*arm)(Probe& faulty);
    const char* line;
    int times;  // over one creation, three frames, deactivation and destruction
  };
  const Case cases[] = {
      {"creation", [](Probe& p) { p.onAwake = [](Probe&) { throw ScriptFault("boom"); }; },
       "Fault: Level/Check Probe.Awake: boom", 1},
      {"enable", [](Probe& p) { p.onEnable = [](Probe&) { throw ScriptFault("boom"); }; },
       "Fault: Level/Check Probe.OnEnable: boom", 1},
      {"first frame", [](Probe& p) { p.onStart = [](Probe&) { throw ScriptFault("boom"); }; },
       "Fault: Level/Check Probe.Start: boom", 1},
      {"every update", [](Probe& p) { p.onUpdate = [](Probe&) { throw ScriptFault("boom"); }; },
       "Fault: Level/Check Probe.Update: boom", 3},
      {"every late update",
       [](Probe& p) { p.onLateUpdate = [](Probe&) { throw ScriptFault("boom"); }; },
       "Fault: Level/Check Probe.LateUpdate: boom", 3},
      {"disable", [](Probe& p) { p.onDisable = [](Probe&) { throw ScriptFault("boom"); }; },
       "Fault: Level/Check Probe.OnDisable: boom", 1},
      {"destruction", [](Probe& p) { p.onDestroy = [](Probe&) { throw ScriptFault("boom"); }; },
       "Fault: Level/Check Probe.OnDestroy: boom", 1},
      {"a routine step",
       [](Probe& p) {
         p.onStart = [](Probe& self) { self.StartRoutine("steps", FaultyStep(&self)); };
       },
       "Fault: Level/Check Probe.routine steps: boom", 1},
      {"a delayed call", [](Probe& p) { p.onStart = [](Probe& self) { self.Invoke("Fail", 0); }; },
       "Fault: Level/Check Probe.Fail: probe failure", 1},
      {"an event-list entry inside an update",
       [](Probe& p) {
         p.events.AddListener([] { throw ScriptFault("boom"); });
         p.onUpdate = [](Probe& self) {
           // The counter is 0, 1 and 2 over the three updates, so the list is invoked in the
           // second one alone and one fault is due. The listener's exception leaves Invoke and
           // ends the update, which is why the log names Probe.Update.
           if (self.number++ == 1) self.events.Invoke();
         };
       },
       "Fault: Level/Check Probe.Update: boom", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Check begins inactive so that its throwing callbacks can be set before Awake, the first of
    // them, has run.
    Start(R"({"objects": [
      {"name": "Level", "children": [{"name": "Check", "active": false, "components": [{"type": "Probe"}]}]},
      {"name": "Clock", "components": [{"type": "Probe"}]}]})");
    c.arm(ProbeAt("Level/Check"));
    Debug::Clear();
    Take();
    Find("Level/Check").SetActive(true);
    Frames(3);
    // Deactivating before the last frame keeps the Update and LateUpdate faults at three and makes
    // OnDisable run here, not as part of the destruction.
    Find("Level/Check").SetActive(false);
    Destroy(&Find("Level"));
    // Destruction is completed at the end of a frame, so OnDestroy needs this one. It is also the
    // fourth frame that Clock counts: three with Check active and one without.
    Frame();
    // The other probe ran every frame, whatever faulted.
    int clockUpdates = 0;
    for (const std::string& line : Take()) clockUpdates += line == "Clock.Update";
    EXPECT_EQ(clockUpdates, 4);
    // Builds a list of c.times equal lines, three for "every update", so a missing, repeated or
    // unexpected fault fails the comparison.
    EXPECT_EQ(Faults(), std::vector<std::string>(c.times, c.line));
  }
}

// Swaps the callback of one probe from case to case. Each case therefore also shows that the fault
// before it left the component running.
TEST_F(FaultTest, AnyExceptionIsContainedAndNamed) {
  struct Case {
    void (*thrower)();
    const char* line;
  };
  const Case cases[] = {
      {[] { throw ScriptFault("missing reference"); },
       "Fault: Desk/Check Probe.Update: missing reference"},
      {[] {
         // Index 5 in a list of two makes At throw, and the word passed to it opens the message. A
         // thrown int, as in the last case, carries no message, hence the fixed text "unknown
         // exception".
         std::vector<int> wires{1, 2};
         At(wires, 5, "wire");
       },
       "Fault: Desk/Check Probe.Update: wire 5 is out of range (size 2)"},
      {[] { throw std::out_of_range("vector::at"); }, "Fault: Desk/Check Probe.Update: vector::at"},
      {[] { throw 42; }, "Fault: Desk/Check Probe.Update: unknown exception"},
  };
  Start(
      R"({"objects": [{"name": "Desk", "children": [{"name": "Check", "components": [{"type": "Probe"}]}]}]})");
  Frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Debug::Clear();
    // The callback holds a reference to c, so it may run only while this iteration lasts; the
    // single Frame below does that.
    ProbeAt("Desk/Check").onUpdate = [&c](Probe&) { c.thrower(); };
    Frame();
    EXPECT_THAT(Debug::Lines(), ElementsAre(c.line));
  }
}

TEST_F(FaultTest, FaultAbandonsOnlyTheRestOfThatCallback) {
  Probe& a = NewProbe("A");
  a.onUpdate = [](Probe& self) {
    self.Note("before");
    // The counter is raised before the throw, so the first update stops after "before" and the
    // second, finding 1, reaches "after". LateUpdate runs in both frames.
    if (self.number++ == 0) throw ScriptFault("once");
    self.Note("after");
  };
  Frame();
  Frame();
  EXPECT_THAT(Take(),
              ElementsAre("A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.before",
                          "A.LateUpdate", "A.Update", "A.before", "A.after", "A.LateUpdate"));
}

}  // namespace
}  // namespace cp::test
