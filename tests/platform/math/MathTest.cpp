// The interpolation helpers and animation curves, against the values the game depends on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "support/SceneFixture.h"

namespace cp::test {
namespace {

// Compares interpolation, damping, rotation and curve results with numbers worked out by hand,
// including the edges: factors outside 0 to 1, zero time steps, zero directions and curves without
// keys. The MathTest cases call the functions directly and need no engine. The CurveFieldTest
// cases register a small component with a curve field, load it from scene JSON and evaluate what
// was parsed, or check the load error.
TEST(MathTest, InterpolationClampsItsFactorAndAnglesGoTheShortWay) {
  struct Case {
    float a, b, t, lerp, lerpAngle;
  } cases[] = {
      {0, 10, 0.5f, 5, 5},       {0, 10, -1, 0, 0},       {0, 10, 2, 10, 10},
      {350, 10, 0.5f, 180, 360},  // 20° through 0°, not 340° through 180°
      {350, 10, 1, 10, 370},     {10, 350, 0.5f, 180, 0}, {0, 180, 0.5f, 90, 90},
  };
  // LerpAngle does not wrap its result into 0 to 360: 350 to 10 is a turn of +20, so t = 1 gives
  // 370, and 10 to 350 is a turn of -20, so t = 0.5 gives 0.
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(MathUtil::Lerp(c.a, c.b, c.t), c.lerp) << c.a << " " << c.b << " " << c.t;
    EXPECT_FLOAT_EQ(MathUtil::LerpAngle(c.a, c.b, c.t), c.lerpAngle)
        << c.a << " " << c.b << " " << c.t;
  }
}

TEST(MathTest, MoveTowardsLandsExactlyOnTheTargetOnceWithinReach) {
  EXPECT_EQ(MathUtil::MoveTowards(0.0f, 1.0f, 0.3f), 0.3f);
  EXPECT_EQ(MathUtil::MoveTowards(0.9f, 1.0f, 0.3f), 1.0f);
  EXPECT_EQ(MathUtil::MoveTowards(1.0f, -1.0f, 0.5f), 0.5f);
  const Vec3 target{0.1f, 0.7f, -3.3f};
  Vec3 p{10, -4, 2};
  int steps = 0;
  // The cap of 100 steps ends the loop with a failed check, not a hang, should the point circle
  // the target without hitting it exactly.
  while (!(p == target) && steps < 100) {
    p = MathUtil::MoveTowards(p, target, 1.5f);
    ++steps;
  }
  EXPECT_EQ(p, target);  // exactly, so that the engine's equality holds at once
  // Eight steps cover 12 units; the ninth has about 0.17 left and must land on the target, not
  // pass it.
  EXPECT_EQ(steps, 9);   // 12.17 units at 1.5 per step
  EXPECT_EQ(MathUtil::MoveTowards(p, target, 0), target);
  // A step of 0 never gets anywhere.
  EXPECT_EQ(MathUtil::MoveTowards(Vec3{1, 0, 0}, target, 0), (Vec3{1, 0, 0}));
}

TEST(MathTest, VectorsAreEqualWithinASquaredDistanceOf1e10) {
  const Vec3 a{1, 1, 1};
  // The squares lie on either side of the limit: 9e-6 squared is 8.1e-11, and 1.1e-5 squared is
  // 1.21e-10.
  EXPECT_TRUE(Vec3::Approximately(a, a + Vec3{0, 0, 9e-6f}));
  EXPECT_FALSE(Vec3::Approximately(a, a + Vec3{0, 0, 1.1e-5f}));
  EXPECT_FALSE(Vec3::Approximately(Vec3{0, 0, 0}, Vec3{0, 0, 1.1e-5f}));
  EXPECT_TRUE(Vec3::Approximately(Vec3{0, 0, 0}, Vec3{0, 0, 0.9e-5f}));
}

TEST(MathTest, SmoothDampMovesAFixedFractionWhenTheSmoothingTimeScalesWithTheStep) {
  // The slide camera passes smoothing time = Δt × speed and velocity 0 on every call: each frame
  // then moves the same fraction of the remaining distance, whatever Δt is.
  struct Case {
    float speed, fraction;
  } cases[] = {{14.5f, 0.0085f}, {12.5f, 0.0113f}};
  for (const Case& c : cases)
    for (float dt : {1.0f / 64, 1.0f / 64000}) {
      float velocity = 0;
      // Δt cancels out, as ω × Δt = 2 / speed. For speed 14.5 that is x = 0.1379, the decay factor
      // is 0.8713, and the step covers 1 - 1.1379 × 0.8713, about 0.0085 of the way.
      const float out = MathUtil::SmoothDamp(0, 100, velocity, dt * c.speed, dt);
      EXPECT_NEAR(out / 100, c.fraction, 0.00005f) << c.speed << " at " << dt;
    }
  // The formula itself, one step worked by hand: st = 0.5, ω = 4, x = 0.4.
  float v = 2;
  const float x = 0.4f;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // In numbers: tmp = 2.6 and e = 0.6703, so the value goes from 10 to about 9.765 and the
  // velocity from 2 to about -5.63.
  const float tmp = (2 + 4 * (10.0f - 4)) * 0.1f;
  EXPECT_FLOAT_EQ(MathUtil::SmoothDamp(10, 4, v, 0.5f, 0.1f), 4 + (6 + tmp) * e);
  EXPECT_FLOAT_EQ(v, (2 - 4 * tmp) * e);
}

TEST(MathTest, SmoothDampLandsOnATargetItWouldOvershootAndStandsStillAtNoTime) {
  float v = 1000;
  // Unclamped, this step would end near 2.66: ω = 20, tmp = 490 and the decay factor is 1/294.
  // Landing on the target must also clear the velocity, or the next call would carry on past it.
  EXPECT_EQ(MathUtil::SmoothDamp(0, 1, v, 0.1f, 0.5f), 1.0f);
  EXPECT_EQ(v, 0.0f);
  // At Δt = 0 the value stays; the velocity stays finite (no 0/0).
  v = 0;
  EXPECT_EQ(MathUtil::SmoothDamp(3, 3, v, 0.0f, 0.0f), 3.0f);
  EXPECT_TRUE(std::isfinite(v));
  v = 0;
  EXPECT_EQ(MathUtil::SmoothDamp(5, 3, v, 0.2f, 0.0f), 5.0f);
  EXPECT_TRUE(std::isfinite(v));
}

TEST(MathTest, LookRotationTurnsForwardOntoTheDirectionWithUpKept) {
  struct Case {
    Vec3 forward;
  } cases[] = {{{1, 0, 0}}, {{0, 0, -1}}, {{1, 1, 1}}, {{0, 1, 0}}, {{0, -5, 0.001f}}};
  for (const Case& c : cases) {
    const Quat q = MathUtil::LookRotation(c.forward);
    const Vec3 f = q.Rotate({0, 0, 1});
    const Vec3 n = MathUtil::Normalize(c.forward);
    EXPECT_NEAR(f.x, n.x, 1e-5f);
    EXPECT_NEAR(f.y, n.y, 1e-5f);
    EXPECT_NEAR(f.z, n.z, 1e-5f);
    // The right axis stays level unless looking straight up or down.
    if (std::fabs(n.y) < 0.99f) {
      EXPECT_NEAR(q.Rotate({1, 0, 0}).y, 0, 1e-5f);
    }
  }
  // A zero vector has no direction to normalise, so the default rotation is expected.
  EXPECT_EQ(MathUtil::LookRotation({0, 0, 0}), Quat{});
}

TEST(MathTest, SlerpGoesTheShortWayAndClamps) {
  const Quat a = Quat::Euler({0, 10, 0});
  const Quat b = Quat::Euler({0, 350, 0});
  // The two headings are 20° apart through 0°, so halfway faces +Z; the long way round would face
  // -Z.
  const Vec3 halfway = MathUtil::Slerp(a, b, 0.5f).Rotate({0, 0, 1});
  EXPECT_NEAR(halfway.x, 0, 1e-5f);
  EXPECT_NEAR(halfway.z, 1, 1e-5f);
  EXPECT_NEAR(MathUtil::Slerp(a, b, 2).Rotate({0, 0, 1}).x, b.Rotate({0, 0, 1}).x, 1e-5f);
}

TEST(MathTest, CurvesInterpolateAndWrap) {
  // Both tangents inside the segment are 10, equal to its slope, which makes the cubic a straight
  // line.
  AnimationCurve linear({{0, 0, 0, 10}, {1, 10, 10, 0}});
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  struct Case {
    float t, linear, ease;
  } cases[] = {{-1, 0, 0},      {0, 0, 0},  {0.25f, 2.5f, 0.15625f},
               {0.5f, 5, 0.5f}, {1, 10, 1}, {3, 10, 1}};
  // With flat tangents the eased value is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
  // Times before the first key or after the last hold the end values.
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(linear.Evaluate(c.t), c.linear) << c.t;
    EXPECT_FLOAT_EQ(ease.Evaluate(c.t), c.ease) << c.t;
  }
  linear.postWrapMode = WrapMode::Loop;
  // Time 1.25 loops to 0.25 and gives 2.5; in ping-pong it runs back to 0.75 and gives 7.5.
  EXPECT_FLOAT_EQ(linear.Evaluate(1.25f), 2.5f);
  linear.postWrapMode = WrapMode::PingPong;
  EXPECT_FLOAT_EQ(linear.Evaluate(1.25f), 7.5f);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(4), 0);
  EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 1, 3).Evaluate(0.5f), 3);
}

/// A component with a curve field, to read curves from scene data.
class CurveHolder : public Component {
 public:
  AnimationCurve curve;
  static void Describe(TypeBuilder<CurveHolder>& t) { t.Field("curve", &CurveHolder::curve); }
};

class CurveFieldTest : public SceneFixture {
 protected:
  // Registered in the constructor, before a test body can load a scene that names the type.
  CurveFieldTest() { engine_->Registry().Add<CurveHolder>("CurveHolder"); }
  static std::string Scene(const std::string& curve) {
    return R"({"objects": [{"name": "R", "components": [{"type": "CurveHolder", "curve": )" +
           curve + "}]}]}";
  }
};

TEST_F(CurveFieldTest, SceneDataGivesPiecewiseLinearOrExplicitCurves) {
  Start(Scene(R"({"keys": [[0, 0], [1, 2], [3, 0]], "postWrapMode": "loop"})"));
  // Bare [time, value] pairs are joined by straight lines: time 2 is halfway from 2 down to 0, and
  // 3.5 less the length of 3 is 0.5, halfway up to 2.
  const AnimationCurve& c = Get<CurveHolder>("R").curve;
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 1);
  EXPECT_FLOAT_EQ(c.Evaluate(2), 1);
  EXPECT_FLOAT_EQ(c.Evaluate(3.5f), 1);  // looped back to 0.5
  Start(Scene(
      R"([{"time": 0, "value": 0, "outTangent": 0}, {"time": 1, "value": 1, "inTangent": 0}])"));
  EXPECT_FLOAT_EQ(Get<CurveHolder>("R").curve.Evaluate(0.25f), 0.15625f);
}

TEST_F(CurveFieldTest, BadCurvesAreLoadErrors) {
  // In turn: times that run backwards, a value that is text, an unknown member, an unknown wrap
  // mode, and something that is no curve. Each must give exactly one error, and it must name the
  // type and the field.
  for (const char* bad : {R"([[1, 0], [0, 1]])", R"([[0, "a"]])", R"({"keys": [], "wrap": 1})",
                          R"({"keys": [], "postWrapMode": "bounce"})", "3"})
    EXPECT_THAT(LoadErrors(Scene(bad)),
                ::testing::ElementsAre(::testing::HasSubstr("CurveHolder.curve")))
        << bad;
}

}  // namespace
}  // namespace cp::test
