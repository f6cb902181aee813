// Replacing a scene: every disable callback first, while every object exists, then destruction;
// nothing new starts meanwhile; shared instances held as handles let go of the old scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineProbe.h"

namespace cp::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A scene manager that registers itself only when no live instance is registered.
class Manager final : public Probe {
 public:
  // Shared by the whole process, so it outlives each scene and each test. It is a handle and not a
  // plain pointer, so it reads null once its object is destroyed.
  static Ref<Manager> Instance;
  void Awake() override {
    Probe::Awake();
    // A handle to a destroyed manager tests false, so a reloaded scene's manager takes the place,
    // while a second live manager leaves the first one registered.
    if (!Instance) Instance = this;
  }
  static void Describe(TypeBuilder<Manager>& t) { t.Base<Probe>(); }
};
Ref<Manager> Manager::Instance;

// Suspends before its first note, so starting the routine logs nothing. The loop has no exit of
// its own; it ends only when it is stopped from outside.
Routine Forever(Ref<Probe> p) {
  for (;;) {
    co_await NextFrame();
    p->Note("routine");
  }
}

class TeardownTest : public EngineTest {
 protected:
  // The level text names "Manager" as a component type, so the type has to be registered before a
  // test builds or starts that level.
  TeardownTest() { engine_->Registry().Add<Manager>("Manager"); }
  // Managers and Panel refer to each other and Button refers to its parent, so whichever object
  // went first, another would notice. Spare is inactive and gives no callbacks of its own.
  static constexpr const char* kLevel = R"({"objects": [
    {"name": "Managers", "components": [{"type": "Manager", "other": "Panel"}]},
    {"name": "Panel", "components": [{"type": "Probe", "other": "Managers#Manager"}],
     "children": [{"name": "Button", "components": [{"type": "Probe", "other": "Panel"}]}]},
    {"name": "Spare", "active": false, "components": [{"type": "Probe"}]}]})";
  static constexpr const char* kEmpty = R"({"objects": []})";
};

TEST_F(TeardownTest, AllDisableCallbacksRunWhileEverythingExistsThenAllAreDestroyed) {
  // Building apart from starting leaves a moment to hang hooks on the probes before any callback
  // runs.
  auto scene = Build(kLevel);
  for (const char* path : {"Managers", "Panel", "Panel/Button"})
    ProbeIn(*scene, path).onDisable = [](Probe& self) {
      // Both halves matter: the handle shows that the other object still exists, activeSelf that
      // it has not been switched off ahead of this callback.
      self.Note(self.other && self.other->gameObject().activeSelf()
                    ? "sees " + self.other->GetName()
                    : "other gone");
    };
  Start(std::move(scene));
  Frame();
  // Drops the notes from start-up and the first frame, so the next Take holds the teardown alone.
  Take();
  Start(kEmpty);
  EXPECT_THAT(Take(), ElementsAre("Managers.OnDisable", "Managers.sees Panel", "Panel.OnDisable",
                                  "Panel.sees Managers", "Button.OnDisable", "Button.sees Panel",
                                  "Managers.OnDestroy", "Panel.OnDestroy", "Button.OnDestroy"));
  EXPECT_EQ(engine_->Find("Panel"), nullptr);
  // Spare's probe appears in none of the callbacks above, yet it has to be gone as well.
  EXPECT_EQ(engine_->LiveComponentCount(), 0u);
}

TEST_F(TeardownTest, OldSceneRoutinesAndDelayedCallsNeverRunAgain) {
  Start(kLevel);
  Probe& panel = ProbeAt("Panel");
  panel.StartRoutine("loop", Forever(&panel));
  panel.Invoke("Ping", 0.25f);
  Frame();
  Start(kEmpty);
  // Throws away the teardown's own notes; whatever is logged after this could only come from the
  // old routine or the delayed call.
  Take();
  Frames(32);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(TeardownTest, RequestsDuringTeardownAreRefusedAndLogged) {
  auto scene = Build(kLevel);
  std::shared_ptr<AsyncOperation> load;
  // The hook runs inside the second Start, while `load` is still in scope, so capturing it by
  // reference lets the test inspect the operation afterwards.
  ProbeIn(*scene, "Panel").onDisable = [&load](Probe& self) {
    self.StartRoutine("FadeIn", Forever(&self));
    self.Invoke("Ping", 0);
    Destroy(&self.gameObject(), 0.5f);
    load = SceneManager::LoadSceneAsync("GamePlay");
  };
  Start(std::move(scene));
  Frame();
  Start(kEmpty);
  EXPECT_TRUE(
      Debug::Contains("Routine \"FadeIn\" could not be started: the scene is being unloaded"));
  EXPECT_TRUE(Debug::Contains("Delayed call \"Ping\" refused: the scene is being unloaded"));
  EXPECT_TRUE(Debug::Contains("Delayed call \"Destroy\" refused: the scene is being unloaded"));
  EXPECT_TRUE(Debug::Contains("LoadSceneAsync(\"GamePlay\") refused: a scene is being unloaded"));
  // A refused load still hands back an operation, marked as failed, and not a null pointer.
  ASSERT_TRUE(load);
  EXPECT_TRUE(load->failed);
  EXPECT_FALSE(engine_->Scenes().HasPending());
  EXPECT_FALSE(engine_->TearingDown());
  // Once the old scene is gone, the same requests work again.
  Probe& fresh = NewProbe("Fresh");
  EXPECT_NE(fresh.StartRoutine("FadeIn", Forever(&fresh)), 0u);
  fresh.Invoke("Ping", 0);
  EXPECT_TRUE(fresh.IsInvoking("Ping"));
}

TEST_F(TeardownTest, ObjectsMadeOrSwitchedOnDuringTeardownAreNeverStarted) {
  auto scene = Build(kLevel);
  // The raw pointer is used in a disable callback, which is early enough: destruction begins only
  // after the last of those callbacks.
  GameObject* spare = scene->Find("Spare");
  ProbeIn(*scene, "Panel").onDisable = [spare](Probe& self) {
    spare->SetActive(true);
    // Creating an object still returns something usable during teardown, so callbacks that chain
    // calls on it keep working. The label would make any note from it stand out.
    Probe& made = Engine::Current().CreateObject("Made").AddComponent<Probe>();
    made.label = "Made";
    Instantiate(self.gameObject(), {}, Quat{});
    self.gameObject().AddComponent<Probe>().label = "Added";
  };
  // Covers the second phase too, when objects are already being destroyed.
  ProbeIn(*scene, "Managers").onDestroy = [](Probe&) {
    Engine::Current().CreateObject("Late").AddComponent<Probe>();
  };
  Start(std::move(scene));
  Frame();
  Take();
  Start(R"({"objects": [{"name": "Next", "components": [{"type": "Probe"}]}]})");
  // None of them was created or enabled (so none is left in the frame), and the new scene runs.
  EXPECT_THAT(Take(), ElementsAre("Managers.OnDisable", "Panel.OnDisable", "Button.OnDisable",
                                  "Managers.OnDestroy", "Panel.OnDestroy", "Button.OnDestroy",
                                  "Next.Awake", "Next.OnEnable"));
  Frames(2);
  // Start belongs to the first frame and not to loading, so two frames give one Start and two
  // Update and LateUpdate pairs.
  EXPECT_THAT(Take(), ElementsAre("Next.Start", "Next.Update", "Next.LateUpdate", "Next.Update",
                                  "Next.LateUpdate"));
  EXPECT_EQ(engine_->LiveComponentCount(), 1u);
  EXPECT_EQ(engine_->Find("Made"), nullptr);
  EXPECT_EQ(engine_->Find("Panel(Clone)"), nullptr);
}

TEST_F(TeardownTest, SharedInstanceReadsNullOnceItsSceneIsReplaced) {
  Start(kLevel);
  // A copy of the handle, kept to show below that it stays null even after a new manager has
  // registered.
  Ref<Manager> first = Manager::Instance;
  ASSERT_TRUE(first);
  EXPECT_EQ(first.Get(), Find("Managers").GetComponent<Manager>());
  Frame();
  Start(kEmpty);
  EXPECT_FALSE(Manager::Instance);
  EXPECT_TRUE(Manager::Instance == nullptr);
  // The reloaded scene's manager registers anew.
  Start(kLevel);
  ASSERT_TRUE(Manager::Instance);
  EXPECT_EQ(Manager::Instance.Get(), Find("Managers").GetComponent<Manager>());
  EXPECT_FALSE(first);
  EXPECT_EQ(Get<Probe>("Panel").other.Get(), Manager::Instance.Get());
}

}  // namespace
}  // namespace cp::test
