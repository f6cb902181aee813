// Footsteps follow the distance walked over the ground, and the step sounds come in shuffled
// turns: every variant once per round, never the same one twice in a row.
#include "platform/audio/FootstepSounds.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "support/EngineFixture.h"

namespace cp {
namespace {

class FootstepSoundsTest : public test::EngineFixture {
 protected:
  FootstepSoundsTest() : EngineFixture(std::make_unique<Engine>()) {}

  void SetUp() override {
    Start(R"({"objects": [{"name": "Walker", "components": [
      {"type": "AudioSource"}, {"type": "FootstepSounds", "source": "Walker"}]}]})");
    for (const char* name : {"step_a", "step_b", "step_c", "step_d"}) {
      auto clip = std::make_shared<AudioClip>();
      clip->path = name;
      Steps().clips.push_back({clip});
    }
    Frame();
    Audio().Clear();
  }
  FootstepSounds& Steps() { return Get<FootstepSounds>("Walker"); }
  SilentAudioBackend& Audio() { return static_cast<SilentAudioBackend&>(engine_->Audio()); }
  /// Moves the walker by `step` each frame for `frames` frames.
  void Walk(Vec3 step, int frames) {
    Transform& t = Find("Walker").transform();
    for (int i = 0; i < frames; ++i) {
      const Vec3 p = t.position();
      t.SetPosition({p.x + step.x, p.y + step.y, p.z + step.z});
      Frame();
    }
  }
  std::vector<std::string> Played() {
    std::vector<std::string> clips;
    for (const auto& e : Audio().Events())
      if (e.what == "oneshot") clips.push_back(e.clip);
    return clips;
  }
};

TEST_F(FootstepSoundsTest, AStepSoundsForEveryStrideWalkedOverTheGround) {
  // strideLength 0.75 m, maxSpeed 6 m/s; the walker moves `step` per frame of 1/64 s for
  // `frames` frames.
  const struct {
    const char* what;
    Vec3 step;
    int frames;
    size_t steps;
  } cases[] = {
      {"standing still", {0, 0, 0}, 64, 0},
      {"walking 6.25 m along x", {0.0625f, 0, 0}, 100, 8},
      {"walking 6.25 m diagonally", {0.0375f, 0, 0.05f}, 100, 8},
      {"short of one stride", {0.01f, 0, 0}, 70, 0},
      {"climbing straight up", {0, 0.05f, 0}, 120, 0},
      {"placed 5 m away each frame", {5, 0, 0}, 10, 0},
      {"running 10 m at 5 m/s", {0.078125f, 0, 0}, 128, 13},
      {"riding at 8 m/s", {0.125f, 0, 0}, 128, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Find("Walker").transform().SetPosition({0, 0, 0});
    Steps().SetEnabled(false);  // starts afresh where it stands
    Steps().SetEnabled(true);
    Frame();
    Audio().Clear();
    Walk(c.step, c.frames);
    EXPECT_EQ(Played().size(), c.steps);
  }
}

TEST_F(FootstepSoundsTest, EveryVariantPlaysOncePerRoundAndNoneTwiceInARow) {
  Walk({0.0625f, 0, 0}, 12 * 40 + 6);  // 30.375 m at 4 m/s: 40 steps, ten rounds of four
  const std::vector<std::string> played = Played();
  ASSERT_EQ(played.size(), 40u);
  for (size_t round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::map<std::string, int> seen;
    for (size_t i = 0; i < 4; ++i) ++seen[played[round * 4 + i]];
    EXPECT_EQ(seen.size(), 4u) << "each of the four variants once";
  }
  for (size_t i = 1; i < played.size(); ++i)
    EXPECT_NE(played[i], played[i - 1]) << "steps " << i - 1 << " and " << i;
}

// Switched off (the player sits in a car, a cutscene takes over) and on again, the walk counts
// afresh: the part stride walked before is not carried into the next walk.
TEST_F(FootstepSoundsTest, SwitchingOffEndsTheStrideUnderWay) {
  Walk({0.0625f, 0, 0}, 11);  // 0.6875 m: no step yet
  Steps().SetEnabled(false);
  Frame();
  Steps().SetEnabled(true);
  Frame();
  Walk({0.0625f, 0, 0}, 2);  // 0.125 m more would finish the old stride
  EXPECT_TRUE(Played().empty());
  Walk({0.0625f, 0, 0}, 10);  // 0.75 m from where it was switched on
  EXPECT_EQ(Played().size(), 1u);
}

}  // namespace
}  // namespace cp
