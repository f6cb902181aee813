#include "platform/core/RotationUtil.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/math/MathUtil.h"

namespace cp {

namespace {
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Vec3 RotationUtil::EulerAngles(Quat q) {
  // The rotation matrix of y·x·z: m12 = −sin x, m10 = cos x sin z, m11 = cos x cos z,
  // m02 = sin y cos x, m22 = cos y cos x.
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  const float sinX = std::clamp(-m12, -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y = 0, z = 0;
  if (std::fabs(sinX) < 0.9999f) {
    y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  } else {
    // Looking straight up or down: z and y turn about the same axis; put it all in y.
    y = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
  }
  return {Wrap360(x * MathUtil::kRad2Deg), Wrap360(y * MathUtil::kRad2Deg),
          Wrap360(z * MathUtil::kRad2Deg)};
}

void RotationUtil::LookAt(Transform& t, Vec3 target) {
  const Vec3 forward = target - t.position();
  if (forward.SqrMagnitude() < 1e-20f) return;  // no direction to look in
  t.SetRotation(MathUtil::LookRotation(forward));
}

void RotationUtil::Rotate(Transform& t, Vec3 axis, float degrees, bool local) {
  const Quat turn = Quat::AngleAxis(degrees, axis);
  if (local)
    t.localRotation = t.localRotation * turn;
  else
    t.SetRotation(turn * t.rotation());
}

}  // namespace cp
