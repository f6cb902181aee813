// Delayed calls by name (Invoke): scaled time, independent schedules, cancelling, and when they
// still run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "support/EngineProbe.h"

namespace cp::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using DelayedCallTest = EngineTest;

// The frames, counted from now, at which `probe` notes `note` during the next `frames` frames.
std::vector<uint64_t> FramesOf(Engine& engine, Probe& probe, const std::string& note, int frames) {
  std::vector<uint64_t> at;
  const uint64_t start = Time::frameCount();
  for (int i = 0; i < frames; ++i) {
    // Emptied before each step, so a matching line can only come from the frame just run. Its
    // entry is how far the frame counter has moved since the call.
    Journal().clear();
    engine.Step(1.0 / 64.0);
    for (const std::string& line : Journal())
      if (line == probe.Label() + "." + note) at.push_back(Time::frameCount() - start);
  }
  return at;
}

// Frames are 1/64 s here, so 0.25 s at full speed is 0.25 * 64 = 16 frames. At half speed a frame
// counts for 1/128 s and the same delay takes 32. A zero delay is due in the next frame even while
// scaled time stands still.
TEST_F(DelayedCallTest, DelayCountsScaledTimeLikeAWait) {
  struct Case {
    const char* what;
    float scale;
    float delay;
    std::vector<uint64_t> frames;
  };
  const Case cases[] = {
      {"a quarter second", 1, 0.25f, {16}},
      {"no delay: the next frame", 1, 0, {1}},
      {"half speed", 0.5f, 0.25f, {32}},
      {"paused: never", 0, 0.25f, {}},
      {"paused, no delay: still the next frame", 0, 0, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Time::SetTimeScale(c.scale);
    Probe& p = NewProbe(c.what);
    p.Invoke("Ping", c.delay);
    EXPECT_TRUE(p.IsInvoking("Ping"));
    EXPECT_EQ(FramesOf(*engine_, p, "Ping", 100), c.frames);
    // Still pending after 100 frames just in the case that expects no run; a call that has run no
    // longer counts as invoking.
    EXPECT_EQ(p.IsInvoking("Ping"), c.frames.empty());
    p.CancelInvoke();
  }
}

TEST_F(DelayedCallTest, SchedulesAreIndependentAndRunByDueTimeThenOrder) {
  Probe& a = NewProbe("A");
  Probe& b = NewProbe("B");
  Frame();
  a.Invoke("Ping", 0.25f);
  b.Invoke("Pong", 0.125f);
  a.Invoke("Pong", 0.25f);  // due with the first one: runs after it
  // 8 frames are 0.125 s, so B's first call runs here and Take drops its line. A's two calls then
  // have 0.125 s left, the same as B's new one: all fall due in one frame, and scheduling order
  // decides.
  Frames(8);
  b.Invoke("Pong", 0.125f);  // 0.125 s after the first: lands with A's two calls
  Take();
  Frames(8);
  std::vector<std::string> calls;
  for (const std::string& line : Take())
    if (line.find("Update") == std::string::npos) calls.push_back(line);
  EXPECT_THAT(calls, ElementsAre("A.Ping", "A.Pong", "B.Pong"));
}

// Counted from the second Invoke, the first call has 16 - 6 = 10 frames left and the second has
// all 16. If a repeated name replaced or restarted the pending call, only one entry would come
// back.
TEST_F(DelayedCallTest, SameNameTwiceRunsTwice) {
  Probe& a = NewProbe("A");
  a.Invoke("Ping", 0.25f);
  Frames(6);  // about 0.1 s later
  a.Invoke("Ping", 0.25f);
  std::vector<uint64_t> at = FramesOf(*engine_, a, "Ping", 40);
  EXPECT_THAT(at, ElementsAre(10, 16));
}

TEST_F(DelayedCallTest, CancelInvokeByNameOrAll) {
  Probe& a = NewProbe("A");
  Probe& b = NewProbe("B");
  a.Invoke("Ping", 0.125f);
  a.Invoke("Pong", 0.125f);
  b.Invoke("Ping", 0.125f);
  // Cancelling by name is limited to the component it is called on, so B's call of the same name
  // must survive.
  a.CancelInvoke("Ping");
  EXPECT_FALSE(a.IsInvoking("Ping"));
  EXPECT_TRUE(a.IsInvoking("Pong"));
  EXPECT_TRUE(a.IsInvoking());
  Take();
  Frames(10);
  std::vector<std::string> calls;
  // The ten frames include both probes' first frame, so Start lines have to be dropped along with
  // Update and LateUpdate.
  for (const std::string& line : Take())
    if (line.find("Update") == std::string::npos && line.find("Start") == std::string::npos)
      calls.push_back(line);
  EXPECT_THAT(calls, ElementsAre("A.Pong", "B.Ping"));

  a.Invoke("Ping", 0.125f);
  a.Invoke("Pong", 0.125f);
  a.CancelInvoke();
  EXPECT_FALSE(a.IsInvoking());
  EXPECT_THAT(FramesOf(*engine_, a, "Ping", 20), IsEmpty());
}

TEST_F(DelayedCallTest, RunsEvenIfTheObjectWasDeactivatedOrTheComponentDisabled) {
  GameObject& parent = engine_->CreateObject("Parent");
  Probe& a = NewProbe("A", &parent);
  Probe& b = NewProbe("B");
  a.Invoke("Ping", 0.125f);
  b.Invoke("Ping", 0.125f);
  // Both probes are switched off before their first frame, so they get no Start or Update, and the
  // calls are all the journal holds after Take.
  parent.SetActive(false);
  b.SetEnabled(false);
  Take();
  Frames(8);
  EXPECT_THAT(Take(), ElementsAre("A.Ping", "B.Ping"));
}

TEST_F(DelayedCallTest, DestroyCancelsTheCallsOfTheDestroyedComponents) {
  GameObject& parent = engine_->CreateObject("Parent");
  Probe& a = NewProbe("A", &parent);
  Probe& b = NewProbe("B");
  a.Invoke("Ping", 0.125f);
  b.Invoke("Ping", 0.125f);
  Destroy(&parent);
  // The calls are dropped by Destroy itself, not by the removal at the end of the frame, which has
  // not happened yet; that is why `a` can still be asked.
  EXPECT_FALSE(a.IsInvoking());
  Take();
  Frames(8);
  std::vector<std::string> calls;
  for (const std::string& line : Take())
    if (line.find("Ping") != std::string::npos) calls.push_back(line);
  EXPECT_THAT(calls, ElementsAre("B.Ping"));
}

TEST_F(DelayedCallTest, UnknownOperationIsLoggedAndFaultingCallIsContained) {
  Probe& a = NewProbe("A");
  a.Invoke("Explode", 0);
  a.Invoke("Add", 0);  // takes an argument: not callable by name
  // No frame has run yet: a bad name is reported by Invoke itself, not when the call would fall
  // due.
  EXPECT_TRUE(Debug::Contains("Invoke: Probe has no operation \"Explode\" without arguments"));
  EXPECT_TRUE(Debug::Contains("Invoke: Probe has no operation \"Add\" without arguments"));
  a.Invoke("Fail", 0);
  a.Invoke("Ping", 0);
  Take();
  Frame();
  // Fail notes itself before it faults, and the fault ends that one call: Ping, due in the same
  // frame, still runs, and so does LateUpdate.
  EXPECT_THAT(Take(), ElementsAre("A.Start", "A.Update", "A.Fail", "A.Ping", "A.LateUpdate"));
  EXPECT_THAT(Faults(), ElementsAre("Fault: A Probe.Fail: probe failure"));
}

}  // namespace
}  // namespace cp::test
