// Event lists: scene-wired calls, then listeners added at run time, from a snapshot; faults.
#include "platform/core/EventList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "support/EngineProbe.h"

namespace cp::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

std::function<void()> Listener(std::string name) {
  // Captures the name by value, since the listener is kept and called long after this function has
  // returned.
  return [name] { Journal().push_back(name); };
}

class EventListTest : public EngineTest {
 protected:
  /// Starts a scene where "Panel"'s probe has the event list `events` and probes B and C.
  Probe& StartPanel(const std::string& events) {
    // `events` is pasted into the scene text as it is, so it must be a complete JSON array. Each
    // call replaces the scene, so a probe reference from an earlier call must not be used
    // afterwards.
    Start(R"({"objects": [
      {"name": "Panel", "components": [{"type": "Probe", "events": )" +
          events + R"(}]},
      {"name": "B", "components": [{"type": "Probe"}]},
      {"name": "C", "components": [{"type": "Probe"}]}]})");
    // Uses up the first frame, so tests see no Awake, OnEnable or Start lines in what they take.
    Frame();
    Take();
    return ProbeAt("Panel");
  }
};

TEST_F(EventListTest, SceneWiredCallsRunFirstThenListenersInOrder) {
  Probe& panel = StartPanel(R"([{"target": "B", "call": "Probe.Ping"},
                               {"target": "C", "call": "Probe.Add", "arg": 2},
                               {"target": "B", "call": "Probe.SetText", "arg": "open"}])");
  panel.events.AddListener(Listener("listener 1"));
  panel.events.AddListener(Listener("listener 2"));
  // Counts the scene-wired calls alone. ListenerCount counts those added at run time, which is why
  // it can be 0 below while three calls still run.
  EXPECT_EQ(panel.events.GetPersistentEventCount(), 3);
  panel.events.Invoke();
  EXPECT_THAT(Take(),
              ElementsAre("B.Ping", "C.Add 2", "B.SetText open", "listener 1", "listener 2"));

  // Removing the listeners added at run time leaves the scene-wired calls.
  panel.events.RemoveAllListeners();
  EXPECT_EQ(panel.events.ListenerCount(), 0);
  panel.events.Invoke();
  EXPECT_THAT(Take(), ElementsAre("B.Ping", "C.Add 2", "B.SetText open"));
}

TEST_F(EventListTest, ChangesDuringAnInvocationTakeEffectFromTheNextOne) {
  Probe& panel = StartPanel(R"([{"target": "B", "call": "Probe.Ping"}])");
  EventList& list = panel.events;
  // The first Invoke runs from a snapshot: listener 2 still runs although it has just been
  // removed, and listener 3 waits for the second. The closure goes on using its captured `list`
  // after removing itself, so an invocation has to keep the running function alive until it
  // returns.
  list.AddListener([&list] {
    Journal().push_back("listener 1");
    list.RemoveAllListeners();
    list.AddListener(Listener("listener 3"));
  });
  list.AddListener(Listener("listener 2"));
  list.Invoke();
  list.Invoke();
  EXPECT_THAT(Take(), ElementsAre("B.Ping", "listener 1", "listener 2", "B.Ping", "listener 3"));
}

TEST_F(EventListTest, ListenersAddedDuringAnInvocationWaitForTheNextOne) {
  Probe& panel = StartPanel(R"([{"target": "B", "call": "Probe.Ping"}])");
  EventList& list = panel.events;
  bool added = false;
  // The first listener adds enough listeners that the list must grow while it is being run.
  list.AddListener([&list, &added] {
    Journal().push_back("listener 1");
    // Without this the second Invoke would add nine more listeners.
    if (added) return;
    added = true;
    for (int i = 0; i < 9; ++i) list.AddListener(Listener("added " + std::to_string(i)));
  });
  list.AddListener(Listener("listener 2"));
  list.Invoke();
  EXPECT_THAT(Take(), ElementsAre("B.Ping", "listener 1", "listener 2"));
  // The new listeners are stored at once, 2 + 9 = 11; they are just not part of the invocation
  // that was already running.
  EXPECT_EQ(list.ListenerCount(), 11);
  list.Invoke();
  EXPECT_THAT(Take(),
              ElementsAre("B.Ping", "listener 1", "listener 2", "added 0", "added 1", "added 2",
                          "added 3", "added 4", "added 5", "added 6", "added 7", "added 8"));
}

// Panel's own list switches Panel off in the middle of its Update. OnDisable runs nested inside
// that entry, the remaining entries and the listener still run, and only then does the owner's
// state count: it gets no LateUpdate.
TEST_F(EventListTest, EntryThatDeactivatesTheOwnerDoesNotStopTheRest) {
  Probe& panel = StartPanel(R"([{"target": "Panel", "call": "GameObject.SetActive", "arg": false},
                               {"target": "B", "call": "Probe.Ping"}])");
  panel.events.AddListener(Listener("listener"));
  panel.onUpdate = [](Probe& self) { self.events.Invoke(); };
  Frame();
  EXPECT_THAT(Take(), ElementsAre("Panel.Update", "Panel.OnDisable", "B.Ping", "listener",
                                  "B.Update", "C.Update", "B.LateUpdate", "C.LateUpdate"));
}

// A fault leaves Invoke as an exception and passes through the callback that called it, up to the
// guard around Panel's Update. So the later entries, the listener and "after the list" are all
// missing, and the log blames Panel's Probe.Update, not the entry's target. The other probes, and
// Panel's own LateUpdate, are not affected.
TEST_F(EventListTest, FaultingEntryAbandonsTheRestAndTheCallbackThatInvokedIt) {
  struct Case {
    const char* what;
    const char* events;
    const char* destroyFirst;  // object destroyed before the invocation, or null
    std::vector<std::string> frame;
    const char* fault;
  };
  const Case cases[] = {
      {"an entry throws",
       R"([{"target": "B", "call": "Probe.Ping"}, {"target": "C", "call": "Probe.Fail"},
           {"target": "B", "call": "Probe.Pong"}])",
       nullptr,
       {"Panel.Update", "B.Ping", "C.Fail", "B.Update", "C.Update", "Panel.LateUpdate",
        "B.LateUpdate", "C.LateUpdate"},
       "Fault: Panel Probe.Update: probe failure"},
      {"an entry's target is gone",
       R"([{"target": "B", "call": "Probe.Ping"}, {"target": "C", "call": "Probe.Ping"},
           {"target": "B", "call": "Probe.Pong"}])",
       "C",
       {"Panel.Update", "B.Ping", "B.Update", "Panel.LateUpdate", "B.LateUpdate"},
       "Fault: Panel Probe.Update: event list target \"C\" of Probe.Ping is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Probe& panel = StartPanel(c.events);
    // The target must be really gone, not just marked, so a frame has to end before the list is
    // invoked. The entry still knows the name "C" and can report it.
    if (c.destroyFirst) {
      Destroy(&Find(c.destroyFirst));
      Frame();
      Take();
    }
    panel.events.AddListener(Listener("listener"));
    panel.onUpdate = [](Probe& self) {
      self.events.Invoke();
      self.Note("after the list");
    };
    Debug::Clear();
    for (int frame = 0; frame < 2; ++frame) {  // the game goes on: the same again next frame
      Frame();
      EXPECT_THAT(Take(), ElementsAreArray(c.frame));
    }
    // One fault for each of the two frames: a faulting list is neither disabled nor cleaned up, it
    // faults again on the next invocation.
    EXPECT_THAT(Faults(), ElementsAre(c.fault, c.fault));
  }
}

// Click reports whether it was taken, and a refused click runs neither the scene-wired call nor
// the listener. In the last case the button's own object is still switched on, so the state of its
// parents has to be considered too.
TEST_F(EventListTest, ButtonClickRunsItsHandlersOnlyWhenItTakesClicks) {
  struct Case {
    const char* what;
    void (*prepare)(Button&);
    bool clicked;
  };
  const Case cases[] = {
      {"ready", [](Button&) {}, true},
      {"not interactable", [](Button& b) { b.interactable = false; }, false},
      {"disabled", [](Button& b) { b.SetEnabled(false); }, false},
      {"inactive", [](Button& b) { b.gameObject().SetActive(false); }, false},
      {"inside an inactive parent", [](Button& b) { b.gameObject().parent()->SetActive(false); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(R"({"objects": [
      {"name": "UI", "children": [{"name": "Ok", "components": [
        {"type": "Button", "onClick": [{"target": "B", "call": "Probe.Ping"}]}]}]},
      {"name": "B", "components": [{"type": "Probe"}]}]})");
    Button& ok = Get<Button>("UI/Ok");
    ok.onClick.AddListener(Listener("listener"));
    c.prepare(ok);
    // Drops the lines noted while the scene was loaded, so the journal holds just what the click
    // causes.
    Take();
    EXPECT_EQ(ok.Click(), c.clicked);
    if (c.clicked)
      EXPECT_THAT(Take(), ElementsAre("B.Ping", "listener"));
    else
      EXPECT_THAT(Take(), IsEmpty());
  }
}

}  // namespace
}  // namespace cp::test
