// Only components whose class overrides Update or LateUpdate are called each frame; the others
// cost the frame nothing, and the calls that remain keep their creation order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "support/EngineProbe.h"

namespace cp::test {
namespace {

using ::testing::ElementsAre;

// Writes its frame calls into the journal as "<object>.<hook>".
class Quiet : public Component {
 public:
  static void Describe(TypeBuilder<Quiet>&) {}
};
class Ticking : public Component {
 public:
  void Update() override { Journal().push_back(gameObject().name + ".Update"); }
  static void Describe(TypeBuilder<Ticking>&) {}
};
class Late : public Component {
 public:
  void LateUpdate() override { Journal().push_back(gameObject().name + ".LateUpdate"); }
  static void Describe(TypeBuilder<Late>&) {}
};
// Inherits its base's Update without declaring one.
class TickingChild : public Ticking {
 public:
  static void Describe(TypeBuilder<TickingChild>& t) { t.Base<Ticking>(); }
};
// Declares its hook where a template cannot name it.
class PrivateTick : public Component {
 public:
  static void Describe(TypeBuilder<PrivateTick>&) {}

 private:
  void Update() override { Journal().push_back(gameObject().name + ".Update"); }
};
// A class that is not registered under a name of its own, deriving from a quiet one.
class UnregisteredTick : public Quiet {
 public:
  void Update() override { Journal().push_back(gameObject().name + ".Update"); }
};

TEST(FrameHooksOf, NamesTheHooksAClassOrItsBasesOverride) {
  struct Row {
    const char* type;
    unsigned hooks;
    unsigned expected;
  };
  const Row rows[] = {
      {"Quiet", FrameHooksOf<Quiet>(), 0},
      {"Ticking", FrameHooksOf<Ticking>(), kUpdateHook},
      {"Late", FrameHooksOf<Late>(), kLateUpdateHook},
      {"TickingChild", FrameHooksOf<TickingChild>(), kUpdateHook},
      {"PrivateTick", FrameHooksOf<PrivateTick>(), kUpdateHook},
      {"Probe", FrameHooksOf<Probe>(), kUpdateHook | kLateUpdateHook},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    EXPECT_EQ(row.hooks, row.expected);
  }
}

class FrameHooksTest : public EngineTest {
 protected:
  FrameHooksTest() {
    TypeRegistry& registry = engine_->Registry();
    registry.Add<Quiet>("Quiet");
    registry.Add<Ticking>("Ticking");
    registry.Add<Late>("Late");
    registry.Add<TickingChild>("TickingChild");
    registry.Add<PrivateTick>("PrivateTick");
  }
};

TEST_F(FrameHooksTest, EveryOverriddenHookIsCalledInCreationOrderAndNothingElse) {
  Start(R"({"objects": [
    {"name": "A", "components": [{"type": "Quiet"}, {"type": "Ticking"}]},
    {"name": "B", "components": [{"type": "Late"}, {"type": "Quiet"}]},
    {"name": "C", "components": [{"type": "TickingChild"}, {"type": "PrivateTick"}]},
    {"name": "D", "components": [{"type": "Probe"}]}]})");
  GameObject& e = engine_->CreateObject("E");
  e.AddComponent<UnregisteredTick>();
  e.AddComponent<Late>();
  Frame();
  Take();
  Frame();
  EXPECT_THAT(Take(), ElementsAre("A.Update", "C.Update", "C.Update", "D.Update", "E.Update",
                                  "B.LateUpdate", "D.LateUpdate", "E.LateUpdate"));
  // Quiet components are live like any other: they count, and removing them is tidy.
  EXPECT_EQ(engine_->LiveComponentCount(), 9u);
}

TEST_F(FrameHooksTest, RemovedComponentsLeaveBothListsAndTheOthersKeepTheirOrder) {
  Start(R"({"objects": [
    {"name": "A", "components": [{"type": "Ticking"}, {"type": "Late"}]},
    {"name": "B", "components": [{"type": "Probe"}, {"type": "Quiet"}]},
    {"name": "C", "components": [{"type": "Ticking"}, {"type": "Late"}]}]})");
  Frame();
  Take();
  Destroy(Find("B").GetComponent<Quiet>());
  Destroy(Find("B").GetComponent<Probe>());
  Destroy(&Find("A"));
  Frame();
  // Marked components get no more frame calls; they leave at the end of the frame.
  EXPECT_THAT(Take(), ElementsAre("B.OnDisable", "C.Update", "C.LateUpdate", "B.OnDestroy"));
  EXPECT_EQ(engine_->LiveComponentCount(), 2u);
  GameObject& d = engine_->CreateObject("D");
  d.AddComponent<Ticking>();
  Frame();
  Take();
  Frame();
  EXPECT_THAT(Take(), ElementsAre("C.Update", "D.Update", "C.LateUpdate"));
}

}  // namespace
}  // namespace cp::test
