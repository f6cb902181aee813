// Remote control of non-player characters: bools, layer weights and controllers of the model's
// animator, its pose and its walk target; lookAround works the player's animator instead. A
// model that has been destroyed is skipped with a log line, never a dangling reference.
#include "mission/ModelsAnimator.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include "mission/LevelScriptFixture.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/AICharacterControl.h"
#include "platform/ui/Button.h"

namespace cp::test {
namespace {

// The model's first controller, and the salon controller the scene swaps in.
constexpr const char* kNpcController = R"({"parameters": [{"name": "Talk", "type": "bool"},
    {"name": "Attack", "type": "bool"}, {"name": "Brush", "type": "bool"}],
  "layers": [{"name": "Base", "states": [{"name": "Idle"}]},
             {"name": "Wave", "weight": 0, "states": [{"name": "Idle"}]}]})";
// Has no Talk or Attack, only Brush, and its second layer starts at weight 0, so both the raised
// layer and the brushing seen after the salon call must come from that call.
constexpr const char* kSalonController = R"({"parameters": [{"name": "Brush", "type": "bool"}],
  "layers": [{"name": "Base", "states": [{"name": "Sit"}]},
             {"name": "Brushing", "weight": 0, "states": [{"name": "Brush"}]}]})";

// A button whose scene-wired click calls `call` on the remote control (with `arg` unless empty).
std::string Caller(const std::string& name, const std::string& call, const std::string& arg) {
  // The argument is pasted in as raw JSON, so a string has to bring its own quotes: R"("Chair")"
  // gives "arg": "Chair". An empty one leaves the key out altogether, as for NullAnimator.
  return R"({"name": ")" + name + R"(", "components": [{"type": "Image"}, {"type": "Button",
      "onClick": [{"target": "Remote", "call": "ModelsAnimator.)" +
         call + "\"" + (arg.empty() ? "" : R"(, "arg": )" + arg) + "}]}]}";
}

class ModelsAnimatorTest : public LevelPlayFixture {
 protected:
  // The controllers go to disk here, ahead of any Play, because the scene names them by path.
  void SetUp() override {
    LevelPlayFixture::SetUp();
    WriteAsset("test/animators/Npc.json", kNpcController);
    WriteAsset("test/animators/Salon.json", kSalonController);
  }
  void WriteAsset(const std::string& path, const char* text) {
    const std::filesystem::path file = dir_.Path() / path;
    // An ofstream does not create missing folders; without this the write would fail silently and
    // the controller would be absent.
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    std::ofstream(file) << text;
  }
  // The model stands at (21, 0, 1) in the world, being a child of the shop at x = 20. Chair
  // differs from it in position, rotation and scale, so each copied part of the pose shows up on
  // its own. The buttons under Calls go through scene wiring, while the tests call the other
  // operations directly.
  void PlayWithModel() {
    Play(R"({"name": "Shop", "position": [20, 0, 0], "children": [
        {"name": "Npc", "position": [1, 0, 1], "scale": [2, 2, 2], "components": [
          {"type": "Animator", "runtimeAnimatorController": "test/animators/Npc.json"},
          {"type": "NavMeshAgent"}, {"type": "AICharacterControl"}]}]},
      {"name": "Stylist", "components": [{"type": "Animator", "runtimeAnimatorController": "test/animators/Salon.json"}]},
      {"name": "Chair", "position": [-4, 0.5, 6], "rotation": [0, 90, 0], "scale": [0.5, 0.5, 0.5]},
      {"name": "Remote", "components": [{"type": "ModelsAnimator", "model": "Shop/Npc"}]},
      {"name": "Calls", "children": [)" +
         Caller("Salon", "ChangeAnimator", R"("test/animators/Salon.json")") + "," +
         Caller("Tina", "TinaAndAlan", R"("Stylist")") + "," + Caller("Null", "NullAnimator", "") +
         "," + Caller("Sit", "ModelPositionAndRotation1", R"("Chair")") + "]}");
  }
  ModelsAnimator& Remote() { return Get<ModelsAnimator>("Remote"); }
  Animator& Npc() { return Get<Animator>("Shop/Npc"); }
  // Dereferenced without a check: the player in the loaded level has to carry an Animator.
  Animator& PlayerAnimator() { return *Player().GetComponent<Animator>(); }
  // ASSERT_TRUE leaves only this helper; a failed click is reported, but the calling test runs on.
  void Click(const std::string& caller) { ASSERT_TRUE(Get<Button>("Calls/" + caller).Click()); }
};

TEST_F(ModelsAnimatorTest, BoolsLayersAndControllersOfTheModel) {
  PlayWithModel();
  Remote().Animationtrue("Talk");
  EXPECT_TRUE(Npc().GetBool("Talk"));
  Remote().Animationfalse("Talk");
  EXPECT_FALSE(Npc().GetBool("Talk"));
  // Layer 1 is Wave, which the controller starts at weight 0, so reading 1 proves the call reached
  // it.
  Remote().LayerWaitSetTrue(1);
  EXPECT_EQ(Npc().GetLayerWeight(1), 1);
  Remote().LayerWaitSetFalse(1);
  EXPECT_EQ(Npc().GetLayerWeight(1), 0);

  // Swapping the controller alone must not start the brushing; that is what sets it apart from the
  // salon pair below.
  Click("Salon");
  ASSERT_NE(Npc().runtimeAnimatorController(), nullptr);
  EXPECT_EQ(Npc().runtimeAnimatorController()->path, "test/animators/Salon.json");
  EXPECT_FALSE(Npc().GetBool("Brush"));
  // Clearing the controller also removes the one from the Salon click, so the checks after Tina
  // cannot pass on what that click left behind.
  Click("Null");
  EXPECT_EQ(Npc().runtimeAnimatorController(), nullptr);
  // The salon pair: the stylist's controller, its second layer on and brushing at once.
  Click("Tina");
  ASSERT_NE(Npc().runtimeAnimatorController(), nullptr);
  EXPECT_EQ(Npc().runtimeAnimatorController()->path, "test/animators/Salon.json");
  // Layer 1 now means Brushing, since the index is read against the new controller.
  EXPECT_EQ(Npc().GetLayerWeight(1), 1);
  EXPECT_TRUE(Npc().GetBool("Brush"));
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(ModelsAnimatorTest, LookAroundWorksThePlayersAnimatorForHalfASecond) {
  PlayWithModel();
  // Both animators are asked for Attack, and the model's controller declares it too, so a false
  // there means it was not touched rather than not known.
  Remote().lookAround("Attack");
  EXPECT_TRUE(PlayerAnimator().GetBool("Attack"));
  EXPECT_FALSE(Npc().GetBool("Attack")) << "not the model's animator";
  // A pause holds it: 0.5 s of scaled time, not of the clock.
  Time::SetTimeScale(0);
  // 64 frames are a full second, twice the half second that lookAround waits, yet nothing may run
  // out at time scale 0.
  Frames(64);
  Time::SetTimeScale(1);
  EXPECT_TRUE(PlayerAnimator().GetBool("Attack"));
  // 31 frames make 31/64 = 0.484 s, just short of the half second; the next one reaches 32/64 =
  // 0.5 s and clears the bool.
  Frames(31);
  EXPECT_TRUE(PlayerAnimator().GetBool("Attack"));
  Frame();
  EXPECT_FALSE(PlayerAnimator().GetBool("Attack"));
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(ModelsAnimatorTest, ThePoseOperationsMoveTheModelWithOrWithoutItsParent) {
  PlayWithModel();
  GameObject& chair = Find("Chair");
  Transform& npc = Find("Shop/Npc").transform();
  Remote().ModelPositionAndRotation(&chair);
  // The position is matched in world space: with the shop at x = 20 the model's local x has to
  // become -24 to stand at the chair's -4.
  EXPECT_EQ(npc.parent(), &Find("Shop").transform()) << "it stays in the shop";
  EXPECT_TRUE(Vec3::Approximately(npc.position(), chair.transform().position()));
  EXPECT_EQ(npc.localScale, (Vec3{2, 2, 2})) << "the scale is left alone";
  // The seated form leaves the shop for the top level and takes the chair's local scale too.
  Find("Shop").transform().SetPosition({30, 0, 0});
  // The shop's move has carried the model along from x = -4 to x = 6, so the position check below
  // passes only if the click places it again.
  Click("Sit");
  EXPECT_EQ(npc.parent(), nullptr);
  EXPECT_TRUE(Vec3::Approximately(npc.position(), chair.transform().position()));
  // A quarter turn about y takes forward (0, 0, 1) to (1, 0, 0). Comparing a turned vector avoids
  // comparing quaternions, where q and -q are the same rotation.
  EXPECT_TRUE(Vec3::Approximately(npc.rotation().Rotate({0, 0, 1}), {1, 0, 0}));
  EXPECT_EQ(npc.localScale, (Vec3{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(ModelsAnimatorTest, NewTargetSendsTheModelsAICharacterOn) {
  PlayWithModel();
  Transform& chair = Find("Chair").transform();
  Remote().NewTarget(&chair);
  EXPECT_EQ(Get<AICharacterControl>("Shop/Npc").target.Get(), &chair);
}

TEST_F(ModelsAnimatorTest, AModelThatIsGoneIsSkippedWithALogLine) {
  // Each name serves three times: as the trace, as the label given to the guard and as the word
  // expected in the log line, so it must match the method exactly. Operations that need no mark
  // ignore the second argument.
  const std::pair<const char*, std::function<void(ModelsAnimator&, GameObject&)>> ops[] = {
      {"Animationtrue", [](ModelsAnimator& m, GameObject&) { m.Animationtrue("Talk"); }},
      {"LayerWaitSetTrue", [](ModelsAnimator& m, GameObject&) { m.LayerWaitSetTrue(1); }},
      {"NullAnimator", [](ModelsAnimator& m, GameObject&) { m.NullAnimator(); }},
      {"ModelPositionAndRotation1",
       [](ModelsAnimator& m, GameObject& mark) { m.ModelPositionAndRotation1(&mark); }},
      {"NewTarget", [](ModelsAnimator& m, GameObject& mark) { m.NewTarget(&mark.transform()); }},
  };
  // Named items, not a structured binding: clang 14 cannot capture a binding in a lambda.
  for (const auto& row : ops) {
    const char* name = row.first;
    const auto& op = row.second;
    SCOPED_TRACE(name);
    // Every row destroys the model, so the scene is built afresh for each.
    PlayWithModel();
    Destroy(&Find("Shop/Npc"));
    Frame();
    // Cleared after the destruction, so that the single line counted below can only come from the
    // operation itself.
    Debug::Clear();
    Engine::Guard(&Remote(), name, [&] { op(Remote(), Find("Chair")); });
    EXPECT_EQ(Faults(), Lines{});
    // Fatal on purpose: the next check reads element 0, which an empty log does not have.
    ASSERT_EQ(Debug::Lines().size(), 1u);
    EXPECT_NE(Debug::Lines()[0].find(std::string("the model is gone; ") + name + " skipped"),
              std::string::npos)
        << Debug::Lines()[0];
  }
}

}  // namespace
}  // namespace cp::test
