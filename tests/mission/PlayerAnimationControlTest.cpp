// The bat's hit zone is on only during a swing: the attack animation's events switch it.
#include "mission/PlayerAnimationControl.h"

#include <filesystem>
#include <fstream>

#include "mission/LevelScriptFixture.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"

namespace cp::test {
namespace {

class PlayerAnimationControlTest : public LevelScriptFixture {};

// Frames last 1/64 s, so the events at 0.125 s and 0.375 s fall on frames 8 and 24 of a swing that
// is 32 frames long.
TEST_F(PlayerAnimationControlTest, TheSwingsEventsSwitchTheBatsHitZone) {
  const std::filesystem::path file = dir_.Path() / "test/animators/Swing.json";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << R"({"parameters": [{"name": "Attack", "type": "bool"}],
    "layers": [{"name": "Base", "defaultState": "Idle", "states": [
      {"name": "Idle", "transitions": [{"to": "Swing", "conditions": [{"parameter": "Attack", "is": true}]}]},
      {"name": "Swing", "duration": 0.5, "events": [{"time": 0.125, "function": "AttackBegin"},
                                                    {"time": 0.375, "function": "AttackEnd"}],
       "transitions": [{"to": "Idle", "conditions": []}]}]}]})";
  // The bat's collider starts disabled, so that the first true can only come from AttackBegin.
  Load(R"({"name": "Hero", "components": [
      {"type": "Animator", "runtimeAnimatorController": "test/animators/Swing.json"},
      {"type": "PlayerAnimationControl", "BaseBall": "Hero/Bat"}],
    "children": [{"name": "Bat", "components": [{"type": "BoxCollider", "isTrigger": true, "enabled": false}]}]})");
  BoxCollider& zone = Get<BoxCollider>("Hero/Bat");
  // A frame spent in Idle shows that neither loading nor standing still switches the zone on.
  Frame();
  EXPECT_FALSE(zone.enabled());
  Get<Animator>("Hero").SetBool("Attack", true);
  Frames(4);  // 1/16 s into the swing
  EXPECT_FALSE(zone.enabled());
  // Twelve frames in all, or 0.1875 s, lie between the two events.
  Frames(8);
  EXPECT_TRUE(zone.enabled()) << "on from 0.125 s";
  Frames(16);
  // 28 frames, or 0.4375 s, are past the second event but short of the swing's end. Attack is
  // still set, so running much longer would lead back through Idle into another swing and switch
  // the zone on again.
  EXPECT_FALSE(zone.enabled()) << "off from 0.375 s";
  // Called directly (scene data may also wire them to buttons), the same two switches.
  Get<PlayerAnimationControl>("Hero").AttackBegin();
  EXPECT_TRUE(zone.enabled());
  Get<PlayerAnimationControl>("Hero").AttackEnd();
  EXPECT_FALSE(zone.enabled());
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp::test
