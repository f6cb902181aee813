// Props that attach themselves to the chosen character or dog: the saved choice picks a parent
// and a slot; each list checks its own bounds, so a bad saved value falls back to entry 0 of
// that list without changing what is stored.
#include "mission/MakeChildAObject.h"

#include "mission/MissionFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace cp::test {
namespace {

// Three characters C0..C2 and two dogs D0, D1, each with a slot ("Hand", "Collar") placed,
// turned and scaled differently, and a prop that attaches by the lists given.
std::string Scene(const std::string& lists) {
  std::string objects;
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    objects += R"({"name": "C)" + n + R"(", "position": [)" + std::to_string(10 * i) +
               R"(, 0, 5], "rotation": [0, )" + std::to_string(30 * i) + R"(, 0],
        "children": [{"name": "Hand", "position": [0.3, 1.2, 0.1], "rotation": [0, 0, 90],
                      "scale": [)" +
               std::to_string(i + 1) + R"(, 1, 1]}]},)";
  }
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i);
    objects +=
        R"({"name": "D)" + n + R"(", "position": [-5, 0, )" + std::to_string(3 * i) +
        R"(], "children": [{"name": "Collar", "position": [0, 0.5, 0.4], "scale": [0.5, 0.5, 0.5]}]},)";
  }
  return R"({"objects": [)" + objects + R"(
      {"name": "Loose", "position": [50, 0, 0], "children": [{"name": "Mark", "position": [1, 2, 3],
        "rotation": [0, 45, 0], "scale": [3, 3, 3]}]},
      {"name": "Prop", "position": [0, 7, -7], "components": [{"type": "MakeChildAObject", )" +
         lists + R"(},
        {"type": "Probe", "events": [{"target": "Prop", "call": "MakeChildAObject.MakeChildOfNewPosition", "arg": "Loose/Mark"},
                                     {"target": "Prop", "call": "MakeChildAObject.MakeChildOfNewPosition"}]}]}]})";
}
const std::string kCharacterLists =
    R"("NewPosition": ["C0/Hand", "C1/Hand", "C2/Hand"], "Parent": ["C0", "C1", "C2"])";

class MakeChildAObjectTest : public MissionFixture {
 protected:
  /// Loads the scene and remembers the prop (its path changes once it is attached).
  void LoadWith(const std::string& lists) {
    Load("S", Scene(lists));
    prop_ = &Get<MakeChildAObject>("Prop");
    probe_ = &ProbeAt("Prop");
  }
  MakeChildAObject& Prop() { return *prop_; }
  /// The prop sits under `parent` with the world pose and the local scale of `slot`.
  void ExpectAt(const std::string& parent, const std::string& slot) {
    Transform& prop = prop_->transform();
    Transform& mark = Find(slot).transform();
    ASSERT_NE(prop.parent(), nullptr);
    EXPECT_EQ(prop.parent()->gameObject().name, parent);
    const Vec3 p = prop.position(), m = mark.position();
    EXPECT_NEAR(p.x, m.x, 1e-4f);
    EXPECT_NEAR(p.y, m.y, 1e-4f);
    EXPECT_NEAR(p.z, m.z, 1e-4f);
    const Vec3 f = prop.rotation().Rotate({0, 0, 1}), g = mark.rotation().Rotate({0, 0, 1});
    const Vec3 u = prop.rotation().Rotate({0, 1, 0}), v = mark.rotation().Rotate({0, 1, 0});
    EXPECT_LT((f - g).SqrMagnitude() + (u - v).SqrMagnitude(), 1e-8f);
    EXPECT_EQ(prop.localScale, mark.localScale) << "the slot's local scale, not its world scale";
  }
  /// Fires the prop's list as an event would: under the engine's guard, so a fault is contained.
  void FireList() {
    Engine::Guard(probe_, "Events", [&] { probe_->Events(); });
  }
  static int LogsContaining(const std::string& text) {
    int n = 0;
    for (const std::string& line : Debug::Lines())
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }

  MakeChildAObject* prop_ = nullptr;
  Probe* probe_ = nullptr;
};

TEST_F(MakeChildAObjectTest, TheSavedCharacterPicksTheParentAndTheSlot) {
  struct Case {
    int saved;
    const char* parent;
    const char* slot;
    int logs;
  };
  const Case cases[] = {
      {0, "C0", "C0/Hand", 0},
      {2, "C2", "C2/Hand", 0},
      // Outside the lists: entry 0 of each, one line per list; the store keeps its value.
      {99, "C0", "C0/Hand", 2},
      {-1, "C0", "C0/Hand", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    LoadWith(kCharacterLists);
    PlayerPrefs::SetInt("CurrentCharacter", c.saved);
    Debug::Clear();
    Prop().MakeChildOfNewPosition();
    ExpectAt(c.parent, c.slot);
    EXPECT_EQ(LogsContaining("using entry 0"), c.logs);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentCharacter", 0), c.saved);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
  }
}

TEST_F(MakeChildAObjectTest, EachListChecksItsOwnBounds) {
  // Three parents but only two slots: choice 2 takes Parent[2] and, with a log line, slot 0.
  LoadWith(R"("NewPosition": ["C0/Hand", "C1/Hand"], "Parent": ["C0", "C1", "C2"])");
  PlayerPrefs::SetInt("CurrentCharacter", 2);
  Debug::Clear();
  Prop().MakeChildOfNewPosition();
  ExpectAt("C2", "C0/Hand");
  EXPECT_EQ(LogsContaining("outside NewPosition"), 1);
  EXPECT_EQ(LogsContaining("outside Parent"), 0);
}

TEST_F(MakeChildAObjectTest, TheDogPropFollowsTheSavedDog) {
  LoadWith(R"("NewPosition": ["D0/Collar", "D1/Collar"], "Parent": ["D0", "D1"])");
  PlayerPrefs::SetInt("CurrentCharacter", 0);
  PlayerPrefs::SetInt("CurrentDog", 1);
  Prop().MakeChildOfDogPosition();
  ExpectAt("D1", "D1/Collar");
  PlayerPrefs::SetInt("CurrentDog", 7);
  Prop().MakeChildOfDogPosition();
  ExpectAt("D0", "D0/Collar");
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentDog", 0), 7);
}

TEST_F(MakeChildAObjectTest, EventListsCallBothFormsOfTheAttach) {
  LoadWith(kCharacterLists);
  PlayerPrefs::SetInt("CurrentCharacter", 1);
  // The list first attaches to the given slot's parent, then by the saved character.
  probe_->events.PersistentCalls().pop_back();
  FireList();
  ExpectAt("Loose", "Loose/Mark");
  LoadWith(kCharacterLists);
  PlayerPrefs::SetInt("CurrentCharacter", 1);
  FireList();
  ExpectAt("C1", "C1/Hand");
  EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(MakeChildAObjectTest, AParentOrSlotThatIsGoneLeavesThePropWhereItWas) {
  for (const char* gone : {"C1", "C1/Hand"}) {
    SCOPED_TRACE(gone);
    LoadWith(kCharacterLists);
    PlayerPrefs::SetInt("CurrentCharacter", 1);
    Destroy(&Find(gone));
    Tick();
    Debug::Clear();
    probe_->events.PersistentCalls().erase(probe_->events.PersistentCalls().begin());
    FireList();
    // The missing entry is a contained fault of that one call; the prop has not moved.
    EXPECT_EQ(Faults().size(), 1u);
    EXPECT_EQ(Prop().transform().parent(), nullptr);
    EXPECT_EQ(Prop().transform().position(), (Vec3{0, 7, -7}));
  }
}

}  // namespace
}  // namespace cp::test
