// The components' own checks of their scene data, run by the scene loader on every built scene:
// one small fixture per component that holds everything its class needs, and one row per
// invariant that breaks exactly one thing in it and names the line the load must report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/SceneLoader.h"
#include "support/GameFixture.h"

namespace cp::test {
namespace {

using Lines = std::vector<std::string>;

const std::string kBag = R"({"objects": [
  {"name": "Bag", "components": [{"type": "BagInsideItems", "BagItems": ["Bag/Item"]}],
   "children": [{"name": "Item", "components": [{"type": "Items"}]}, {"name": "Plain"}]}]})";

const std::string kBomb = R"({"objects": [
  {"name": "Bomb", "components": [{"type": "BombDiffuse",
     "Particles": ["Fx/0", "Fx/1", "Fx/2", "Fx/3"],
     "Buttons": ["Wires/0", "Wires/1", "Wires/2", "Wires/3"],
     "Help": ["Hints/0", "Hints/1", "Hints/2"],
     "UIButtons": ["Cuts/0", "Cuts/1", "Cuts/2", "Cuts/3"]}],
   "children": [{"name": "CloseUp", "active": false}]},
  {"name": "Fx", "children": [{"name": "0"}, {"name": "1"}, {"name": "2"}, {"name": "3"}]},
  {"name": "Wires", "children": [
    {"name": "0", "components": [{"type": "Animator"}]},
    {"name": "1", "components": [{"type": "Animator"}]},
    {"name": "2", "components": [{"type": "Animator"}]},
    {"name": "3", "components": [{"type": "Animator"}]}]},
  {"name": "Hints", "children": [{"name": "0"}, {"name": "1"}, {"name": "2"}]},
  {"name": "Cuts", "children": [
    {"name": "0", "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "1", "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "2", "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "3", "components": [{"type": "Image"}, {"type": "Button"}]}]},
  {"name": "Loose"}]})";

// `scene` with its one occurrence of `from` replaced by `to`.
std::string Break(std::string scene, const std::string& from, const std::string& to) {
  const size_t at = scene.find(from);
  if (at == std::string::npos || scene.find(from, at + 1) != std::string::npos) {
    ADD_FAILURE() << "the fixture does not hold \"" << from << "\" exactly once";
    return scene;
  }
  return scene.replace(at, from.size(), to);
}

class ComponentValidationTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartEmpty();
  }
  // The breaches the components' checks report on `scene`, which must otherwise load.
  Lines Breaches(const std::string& scene) {
    std::vector<std::string> errors, breaches;
    const bool built = SceneLoader::LoadText(*engine_, "Test", "scenes/Test.json", scene, errors,
                                             &breaches) != nullptr;
    EXPECT_TRUE(built);
    EXPECT_EQ(errors, Lines{});
    return breaches;
  }
};

TEST_F(ComponentValidationTest, TheWholeFixturesHaveNoBreaches) {
  const struct {
    const char* name;
    std::string scene;
  } fixtures[] = {
      {"bag", kBag},
      {"bomb", kBomb},
  };
  for (const auto& f : fixtures) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(Breaches(f.scene), Lines{});
  }
}

TEST_F(ComponentValidationTest, EachBrokenInvariantIsOneLineNamingFileObjectComponentAndField) {
  const std::string bomb = kBomb;
  const struct Case {
    const char* name;
    std::string scene;
    Lines lines;
  } cases[] = {
      // ---- Bags and the bomb
      {"an empty bag",
       Break(kBag, R"(["Bag/Item"])", "[]"),
       {"scenes/Test.json: Bag: BagInsideItems.BagItems: the list is empty: a bag needs at least "
        "one item"}},
      {"an unmarked item",
       Break(kBag, R"(["Bag/Item"])", R"(["Bag/Item", "Bag/Plain"])"),
       {"scenes/Test.json: Bag: BagInsideItems.BagItems: entry 1 (\"Bag/Plain\") has no Items"}},
      {"a bomb without its close-up",
       Break(bomb, R"(,
   "children": [{"name": "CloseUp", "active": false}])",
             ""),
       {"scenes/Test.json: Bomb: BombDiffuse: \"Bomb\" has 0 children; 1 is needed (the bomb "
        "close-up)"}},
      {"two hints",
       Break(bomb, R"(["Hints/0", "Hints/1", "Hints/2"])", R"(["Hints/0", "Hints/1"])"),
       {"scenes/Test.json: Bomb: BombDiffuse.Help: has 2 entries; 3 are needed (the blue, yellow "
        "and green hints)"}},
      {"hints without a group",
       Break(bomb, R"(["Hints/0", )", R"(["Loose", )"),
       {"scenes/Test.json: Bomb: BombDiffuse.Help: \"Loose\" is not under a hint group"}},
      {"three wire effects",
       Break(bomb, R"(, "Fx/3"])", "]"),
       {"scenes/Test.json: Bomb: BombDiffuse.Particles: has 3 entries; 4 are needed (one per "
        "wire, red last)"}},
      {"a bomb without its red wire",
       Break(bomb, R"(, "Wires/3"])", "]"),
       {"scenes/Test.json: Bomb: BombDiffuse.Buttons: has 3 entries; 4 are needed (one per wire, "
        "red last)"}},
      {"a wire that cannot animate",
       Break(bomb, R"({"name": "3", "components": [{"type": "Animator"}]})", R"({"name": "3"})"),
       {"scenes/Test.json: Bomb: BombDiffuse.Buttons: \"Wires/3\" has no Animator"}},
      {"three cut buttons",
       Break(bomb, R"(, "Cuts/3"])", "]"),
       {"scenes/Test.json: Bomb: BombDiffuse.UIButtons: has 3 entries; 4 are needed (one per "
        "wire, red last)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Breaches(c.scene), c.lines);
  }
}

// While playing, a breach is one warning line: the scene still loads and starts, and play goes
// on until the broken entry is reached.
TEST_F(ComponentValidationTest, APlayingLoadWarnsAndStillStartsTheScene) {
  WriteScene("Calm", R"({"objects": [{"name": "Calm"}]})");
  WriteScene("Bomb", Break(kBomb, R"(, "Wires/3"])", "]"));
  Start("Calm");
  Debug::Clear();
  engine_->Scenes().Request("Bomb");
  Frames(2);
  EXPECT_EQ(ActiveScene(), "Bomb");
  EXPECT_TRUE(Debug::Contains(
      "Warning: scenes/Bomb.json: Bomb: BombDiffuse.Buttons: has 3 entries; 4 are needed (one per "
      "wire, red last)"))
      << ::testing::PrintToString(Debug::Lines());
  Frame();
  EXPECT_TRUE(Find("Bomb/CloseUp").activeSelf()) << "the bomb's first frame ran";
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp::test
