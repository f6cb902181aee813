// Creation, enable, first frame and the order of one frame, as whole call sequences.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "support/EngineProbe.h"

namespace cp::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Runs up to its first wait inside StartRoutine, so "begins" is noted at once. `what` is taken by
// value because the coroutine outlives the call: a reference to the caller's temporary would
// dangle after the first co_await.
Routine MarkEachFrame(Ref<Probe> p, std::string what) {
  p->Note(what + " begins");
  for (;;) {
    co_await NextFrame();
    p->Note(what + " resumed");
  }
}

// Notes the engine's service phases in the journal.
class RecordingService final : public EngineService {
 public:
  std::function<void()> onInput;
  int fixedSteps = 0;
  void FixedStep(float dt) override {
    ++fixedSteps;
    Journal().push_back("physics " + std::to_string(dt));
  }
  void ProcessInput() override {
    Journal().push_back("input");
    // The hook is taken out of the member before it is called, so it fires for one frame only and
    // may safely be set again from inside.
    if (onInput) std::exchange(onInput, nullptr)();
  }
  void Animate(float, float) override { Journal().push_back("animate"); }
  void OnFrameEnd() override { Journal().push_back("frame end"); }
};

using EngineLifecycleTest = EngineTest;

// Creation goes class by class, and within a class down the hierarchy, parents before children.
// That puts A1e and C first, then B's SecondProbe although B stands after A in the scene, then the
// plain probes A, Aoff, A1 and C2.
TEST_F(EngineLifecycleTest, SceneLoadCreatesEarlyClassesFirstThenTheHierarchy) {
  Start(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe"}, {"type": "Probe", "label": "Aoff", "enabled": false}],
     "children": [{"name": "A1", "components": [{"type": "Probe"}, {"type": "EarlyProbe", "label": "A1e"}]}]},
    {"name": "B", "components": [{"type": "SecondProbe"}]},
    {"name": "Hidden", "active": false, "components": [{"type": "EarlyProbe"}]},
    {"name": "C", "components": [{"type": "EarlyProbe"}, {"type": "Probe", "label": "C2"}]}]})");
  // Disabled components are created but not enabled; inactive objects get nothing yet.
  const std::vector<std::string> created = {"A1e", "C", "B", "A", "Aoff", "A1", "C2"};
  // Each component gets its OnEnable right after its own Awake; there is no separate pass that
  // enables them all afterwards.
  std::vector<std::string> load;
  for (const std::string& n : created) {
    load.push_back(n + ".Awake");
    if (n != "Aoff") load.push_back(n + ".OnEnable");
  }
  EXPECT_THAT(Take(), ElementsAreArray(load));

  Frame();
  // The same order without Aoff, which is disabled. Each hook is finished for all components
  // before the next hook begins, so no Update runs before the last Start.
  const std::vector<std::string> running = {"A1e", "C", "B", "A", "A1", "C2"};
  std::vector<std::string> first;
  for (const char* hook : {"Start", "Update", "LateUpdate"})
    for (const std::string& n : running) first.push_back(n + "." + hook);
  EXPECT_THAT(Take(), ElementsAreArray(first));
}

TEST_F(EngineLifecycleTest, ActivationCreatesAndEnablesAtOnceAndStartsNextFrame) {
  auto scene = Build(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe"}]},
    {"name": "B", "active": false, "components": [{"type": "Probe"}],
     "children": [{"name": "Bchild", "components": [{"type": "Probe"}]}]}]})");
  GameObject* b = scene->Find("B");
  // The guard keeps the hook from activating B again in later frames. Creation is nested in
  // SetActive, so B's and Bchild's lines come before "activated B", and neither probe gets an
  // Update or LateUpdate in that frame.
  ProbeIn(*scene, "A").onUpdate = [b](Probe& a) {
    if (b->activeSelf()) return;
    b->SetActive(true);
    a.Note("activated B");
  };
  Start(std::move(scene));
  EXPECT_THAT(Take(), ElementsAre("A.Awake", "A.OnEnable"));

  Frame();
  EXPECT_THAT(Take(), ElementsAre("A.Start", "A.Update", "B.Awake", "B.OnEnable", "Bchild.Awake",
                                  "Bchild.OnEnable", "A.activated B", "A.LateUpdate"));
  Frame();
  EXPECT_THAT(Take(),
              ElementsAre("B.Start", "Bchild.Start", "A.Update", "B.Update", "Bchild.Update",
                          "A.LateUpdate", "B.LateUpdate", "Bchild.LateUpdate"));

  // Deactivating disables the subtree; activating again enables it, without a second creation
  // or first frame.
  b->SetActive(false);
  // Both switches happen between two frames, so A's hook, which would turn B on itself, never
  // finds it off.
  b->SetActive(true);
  EXPECT_THAT(Take(),
              ElementsAre("B.OnDisable", "Bchild.OnDisable", "B.OnEnable", "Bchild.OnEnable"));
  Frame();
  EXPECT_THAT(Take(), ElementsAre("A.Update", "B.Update", "Bchild.Update", "A.LateUpdate",
                                  "B.LateUpdate", "Bchild.LateUpdate"));
}

// A component is created only if its object is still active when its turn comes; otherwise Awake
// waits for the activation. In the last case P1 switches off its parent from Awake: it was created
// but not enabled, so it gets neither OnEnable nor OnDisable. On reactivation P1 gets just the
// OnEnable, while P2, which was skipped, gets both calls.
TEST_F(EngineLifecycleTest, CreationCallbackThatDeactivatesSkipsWhatIsNotCreatedYet) {
  struct Case {
    const char* what;
    const char* scene;
    const char* actor;       // the probe whose hook deactivates
    bool inEnable;           // OnEnable instead of Awake
    const char* deactivate;  // the object it switches off
    std::vector<std::string> atLoad;
    std::vector<std::string> onReactivation;
  };
  const Case cases[] = {
      {"creation switches off a later object",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]},
          {"name": "B", "components": [{"type": "Probe"}], "children": [{"name": "Bchild", "components": [{"type": "Probe"}]}]},
          {"name": "C", "components": [{"type": "Probe"}]}]})",
       "A",
       false,
       "B",
       {"A.Awake", "A.OnEnable", "C.Awake", "C.OnEnable"},
       {"B.Awake", "B.OnEnable", "Bchild.Awake", "Bchild.OnEnable"}},
      {"enable switches off its own object",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "Aa"}, {"type": "Probe", "label": "Ab"}]},
          {"name": "C", "components": [{"type": "Probe"}]}]})",
       "A",
       true,
       "A",
       {"Aa.Awake", "Aa.OnEnable", "Aa.OnDisable", "C.Awake", "C.OnEnable"},
       {"Aa.OnEnable", "Ab.Awake", "Ab.OnEnable"}},
      {"a child's creation switches off its parent",
       R"({"objects": [{"name": "P", "children": [
            {"name": "P1", "components": [{"type": "Probe"}]},
            {"name": "P2", "components": [{"type": "Probe"}]}]},
          {"name": "C", "components": [{"type": "Probe"}]}]})",
       "P/P1",
       false,
       "P",
       {"P1.Awake", "C.Awake", "C.OnEnable"},
       {"P1.OnEnable", "P2.Awake", "P2.OnEnable"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(R"({"objects": []})");  // the previous case's scene goes away first
    Take();
    auto scene = Build(c.scene);
    GameObject* off = scene->Find(c.deactivate);
    auto action = [off](Probe&) { off->SetActive(false); };
    // The hook has to be in place before Start, because the scene's creation callbacks run inside
    // it.
    Probe& actor = ProbeIn(*scene, c.actor);
    (c.inEnable ? actor.onEnable : actor.onAwake) = action;
    Start(std::move(scene));
    EXPECT_THAT(Take(), ElementsAreArray(c.atLoad));
    // Reactivation runs OnEnable again. In the second case a hook left in place would switch the
    // object straight off once more.
    actor.onAwake = actor.onEnable = nullptr;
    off->SetActive(true);
    EXPECT_THAT(Take(), ElementsAreArray(c.onReactivation));
  }
}

// The first frame is owed to the component, not tied to a frame number. Disabled before any frame,
// it passes two frames without a call, then gets Start before Update in the first frame after it
// is enabled.
TEST_F(EngineLifecycleTest, FirstFrameWaitsUntilTheComponentIsEnabled) {
  auto scene = Build(R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
  Probe& a = ProbeIn(*scene, "A");
  Start(std::move(scene));
  a.SetEnabled(false);
  Frames(2);
  EXPECT_THAT(Take(), ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable"));
  a.SetEnabled(true);
  Frame();
  EXPECT_THAT(Take(), ElementsAre("A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"));
}

TEST_F(EngineLifecycleTest, AddedComponentIsCreatedAtOnceAndStartedNextFrame) {
  Probe& a = NewProbe("A");
  Frame();
  Take();
  a.onUpdate = [](Probe& self) {
    // The object starts with two components, its transform and this probe. After one addition
    // there are three, so the hook adds no more in later frames.
    if (self.gameObject().components().size() > 2) return;
    Probe& added = self.gameObject().AddComponent<Probe>();
    added.label = "Added";
    self.Note("added");
  };
  Frame();
  // The new probe has no label yet inside Awake/OnEnable: they ran inside AddComponent.
  EXPECT_THAT(Take(), ElementsAre("A.Update", "A.Awake", "A.OnEnable", "A.added", "A.LateUpdate"));
  Frame();
  EXPECT_THAT(Take(), ElementsAre("Added.Start", "A.Update", "Added.Update", "A.LateUpdate",
                                  "Added.LateUpdate"));
}

TEST_F(EngineLifecycleTest, FrameRunsUpdatesThenDelayedCallsThenRoutinesThenLateUpdates) {
  Probe& a = NewProbe("A");
  Probe& b = NewProbe("B");
  Frame();
  Take();
  // Scheduled B first: delayed calls due together run in scheduling order, routines in start
  // order, whatever the creation order.
  b.Invoke("Pong", 0);
  a.Invoke("Ping", 0);
  b.StartRoutine("mark", MarkEachFrame(&b, "routine"));
  a.StartRoutine("mark", MarkEachFrame(&a, "routine"));
  // Both routines ran up to their first wait inside StartRoutine, before any frame. The shared
  // name "mark" does not clash, since each component has its own routines.
  EXPECT_THAT(Take(), ElementsAre("B.routine begins", "A.routine begins"));
  Frame();
  EXPECT_THAT(Take(), ElementsAre("A.Update", "B.Update", "B.Pong", "A.Ping", "B.routine resumed",
                                  "A.routine resumed", "A.LateUpdate", "B.LateUpdate"));
}

TEST_F(EngineLifecycleTest, FirstFrameCallsRunBeforeAnyUpdateEvenWhenStartEnablesMore) {
  Probe& a = NewProbe("A");
  Probe& b = NewProbe("B");
  b.SetEnabled(false);
  // B becomes enabled while the first-frame calls are still being made. Its Start has to join that
  // pass, because its Update is due in the same frame.
  a.onStart = [&b](Probe&) { b.SetEnabled(true); };
  Take();
  Frame();
  // A component enabled by a first-frame call gets its own first frame in the same pass.
  EXPECT_THAT(Take(), ElementsAre("A.Start", "B.OnEnable", "B.Start", "A.Update", "B.Update",
                                  "A.LateUpdate", "B.LateUpdate"));
}

TEST_F(EngineLifecycleTest, DisabledComponentGetsNoFrameCallsButItsObjectStaysActive) {
  Probe& a = NewProbe("A");
  Frame();
  a.SetEnabled(false);
  Take();
  Frames(3);
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_TRUE(a.gameObject().activeInHierarchy());
  EXPECT_FALSE(a.isActiveAndEnabled());
}

}  // namespace
}  // namespace cp::test

namespace cp::test {
namespace {

// First-frame calls are made at two points: before physics, which is where A starts, and again
// after input, which is where B starts once the menu is switched on. The 0.02 s frame is exactly
// one physics step.
TEST_F(EngineLifecycleTest, WholeFrameOrderIncludesPhysicsInputAnimationAndFrameEnd) {
  RecordingService service;
  engine_->AddService(&service);
  Probe& a = NewProbe("A");
  GameObject& menu = engine_->CreateObject("Menu");
  menu.SetActive(false);
  NewProbe("B", &menu);
  a.Invoke("Ping", 0);
  a.StartRoutine("mark", MarkEachFrame(&a, "routine"));
  // Something the input switches on gets its first frame before this frame's updates.
  service.onInput = [&menu] { menu.SetActive(true); };
  Take();
  Frame(0.02);
  EXPECT_THAT(Take(), ElementsAre("A.Start", "physics 0.020000", "input", "B.Awake", "B.OnEnable",
                                  "B.Start", "A.Update", "B.Update", "A.Ping", "A.routine resumed",
                                  "animate", "A.LateUpdate", "B.LateUpdate", "frame end"));
  // A pause stops the physics steps but not the frame: input, updates, routines, animation and
  // late updates still run. Ping is absent because its one call has already been made.
  Time::SetTimeScale(0);
  Frame(0.02);
  EXPECT_THAT(Take(), ElementsAre("input", "A.Update", "B.Update", "A.routine resumed", "animate",
                                  "A.LateUpdate", "B.LateUpdate", "frame end"));
  // The engine was given a pointer to a local object, so the service must be taken out before it
  // goes out of scope.
  engine_->RemoveService(&service);
}

// One second of 1/64 s frames at full speed holds 1 / 0.02 = 50 steps, fewer than its 64 frames,
// so some frames have no step and must carry their time over. At double speed 100 steps fall in 64
// frames, so some frames need more than one.
TEST_F(EngineLifecycleTest, PhysicsStepsEveryFiftiethOfASecondOfScaledTime) {
  struct Case {
    float scale;
    int steps;  // over one real second in frames of 1/64 s
  };
  for (Case c : {Case{1, 50}, Case{0.5f, 25}, Case{2, 100}, Case{0, 0}}) {
    SCOPED_TRACE(c.scale);
    Time::SetTimeScale(c.scale);
    // A new service per case starts the count at zero.
    RecordingService service;
    engine_->AddService(&service);
    Frames(64);
    EXPECT_EQ(service.fixedSteps, c.steps);
    engine_->RemoveService(&service);
  }
}

}  // namespace
}  // namespace cp::test
