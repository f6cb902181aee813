// Particle effects as data: emission, lifetimes, time scale, and the operations scene data calls.
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "support/RenderFixture.h"

namespace cp {
namespace {

class ParticleSystemTest : public test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // Sparks plays at once and Burst waits for Play; with a rate of 0, its 12 particles come from
    // the burst alone. Its lifetime of 2 outlasts the 0.25 of emission.
    WriteScene("Fx", R"({"objects": [
      {"name": "Sparks", "position": [0, 1, 0],
       "components": [{"type": "ParticleSystem", "rate": 32, "lifetime": 0.5, "speed": 4,
                       "gravity": 9.8, "duration": 1, "maxParticles": 100}]},
      {"name": "Burst", "components": [{"type": "ParticleSystem", "playOnAwake": false, "rate": 0,
                                        "burst": 12, "loop": false, "duration": 0.25, "lifetime": 2}]},
      {"name": "Button", "components": [{"type": "Button",
        "onClick": [{"target": "Burst", "call": "ParticleSystem.Play"}]}]}]})");
    Start("Fx");
  }
  ParticleSystem& Fx(const std::string& path) { return Get<ParticleSystem>(path); }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAfterTheirLifetime) {
  ParticleSystem& sparks = Fx("Sparks");
  EXPECT_TRUE(sparks.isPlaying());
  Run(0.25);  // 16 frames of 1/64 s: 32 per second makes 8
  EXPECT_EQ(sparks.particleCount(), 8);
  for (const ParticleSystem::Particle& p : sparks.particles()) EXPECT_GE(p.position.y, 1.0f);
  // The count of eight is exact because the shortest lifetime, 0.4 s, is longer than the 0.25 s
  // run: none has died, and the front particle is the first one emitted.
  const ParticleSystem::Particle& oldest = sparks.particles().front();
  EXPECT_GT(oldest.position.y, 1.5f) << "they fly up out of the emitter";
  EXPECT_LT(sparks.ColorAt(oldest).a, 1.0f) << "and fade as they age";
  Run(2);
  // The emission goes on (looping); lifetimes of 0.4..0.6 s keep about 16..20 alive.
  EXPECT_GE(sparks.particleCount(), 12);
  // At 32 a second, lifetimes of 0.4 s and 0.6 s alone would keep 12.8 and 19.2 particles alive,
  // hence the bounds.
  EXPECT_LE(sparks.particleCount(), 20);
  sparks.Stop();
  EXPECT_FALSE(sparks.isPlaying());
  Run(0.7);
  EXPECT_EQ(sparks.particleCount(), 0) << "without emission every particle has died";
}

TEST_F(ParticleSystemTest, StandsStillWhilePausedUnlessUnscaled) {
  ParticleSystem& sparks = Fx("Sparks");
  Run(0.25);
  // A copy, not a reference, so the later frames cannot change what is compared.
  const auto before = sparks.particles();
  Time::SetTimeScale(0);
  Run(1);
  ASSERT_EQ(sparks.particleCount(), static_cast<int>(before.size()));
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(sparks.particles()[i].position, before[i].position);
  sparks.useUnscaledTime = true;
  Run(1);
  // The extra second of emission takes the count from 8 to the looping level of at least 12.
  EXPECT_NE(sparks.particleCount(), static_cast<int>(before.size()));
  // The scale is set through a static call, so it is put back for whatever runs next.
  Time::SetTimeScale(1);
}

TEST_F(ParticleSystemTest, ABurstPlayedFromSceneDataComesOutTheSameEveryRun) {
  ParticleSystem& burst = Fx("Burst");
  EXPECT_FALSE(burst.isPlaying());
  EXPECT_EQ(burst.particleCount(), 0);
  Get<Button>("Button").Click();
  // The burst comes out inside Play itself: the count is 12 before another frame has run.
  EXPECT_EQ(burst.particleCount(), 12);
  Run(0.5);
  // Copied because the restart below replaces the engine that owns the particles.
  const auto first = burst.particles();
  EXPECT_FALSE(burst.isPlaying()) << "a single cycle without loop ends";

  // A fresh engine gives the same effect: each system has its own seeded sequence.
  Start("Fx");
  Get<Button>("Button").Click();
  Run(0.5);
  // Looked up afresh, since burst refers to a component of the engine before the restart.
  const auto& second = Fx("Burst").particles();
  ASSERT_EQ(second.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(second[i].position, first[i].position);
  Fx("Burst").Clear();
  EXPECT_EQ(Fx("Burst").particleCount(), 0);
}

}  // namespace
}  // namespace cp
