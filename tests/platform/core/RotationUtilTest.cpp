#include "platform/core/RotationUtil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace cp {
namespace {

using ::testing::FloatNear;

// Two rotations are the same when their quaternions agree up to sign.
float Alignment(Quat a, Quat b) { return std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w); }

TEST(RotationUtilTest, EulerAnglesReadBackWhatQuatEulerBuilt) {
  const Vec3 cases[] = {{0, 0, 0},       {10, 20, 30},   {350, 10, 0}, {80, 270, 45},
                        {300, 135, 200}, {0, 359.5f, 0}, {90, 30, 0},  {270, 0, 0}};
  for (const Vec3& e : cases) {
    const Quat q = Quat::Euler(e);
    const Vec3 back = RotationUtil::EulerAngles(q);
    for (float a : {back.x, back.y, back.z}) {
      EXPECT_GE(a, 0);
      EXPECT_LT(a, 360);
    }
    EXPECT_THAT(Alignment(Quat::Euler(back), q), FloatNear(1, 1e-5f))
        << e.x << " " << e.y << " " << e.z;
  }
  const Vec3 plain = RotationUtil::EulerAngles(Quat::Euler({10, 20, 30}));
  EXPECT_THAT(plain.x, FloatNear(10, 1e-3f));
  EXPECT_THAT(plain.y, FloatNear(20, 1e-3f));
  EXPECT_THAT(plain.z, FloatNear(30, 1e-3f));
}

TEST(RotationUtilTest, LookAtAndRotate) {
  Engine engine;
  Transform& t = engine.CreateObject("Eye").transform();
  t.SetPosition({0, 0, -5});
  RotationUtil::LookAt(t, {5, 0, -5});
  const Vec3 forward = t.rotation().Rotate({0, 0, 1});
  EXPECT_THAT(forward.x, FloatNear(1, 1e-5f));
  RotationUtil::LookAt(t, {0, 0, -5});  // its own position: no direction, no change
  EXPECT_THAT(t.rotation().Rotate({0, 0, 1}).x, FloatNear(1, 1e-5f));
  // Now facing +x: a turn about its own forward axis rolls it in place; a turn about the world
  // up axis swings the forward axis round.
  RotationUtil::Rotate(t, {0, 0, 1}, 90, true);
  EXPECT_THAT(t.rotation().Rotate({0, 0, 1}).x, FloatNear(1, 1e-5f));
  RotationUtil::Rotate(t, {0, 1, 0}, 90, false);
  EXPECT_THAT(t.rotation().Rotate({0, 0, 1}).z, FloatNear(-1, 1e-5f));
}

}  // namespace
}  // namespace cp
