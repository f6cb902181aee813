/*
 * Implements stateless interpolation, angle and rotation helpers. The interpolation functions pass
 * their factor through Clamp01, the angle functions wrap differences with Repeat, and LookRotation
 * relies on Normalize returning exactly zero for a vector too short to have a direction.
 * SmoothDamp carries motion between calls through the caller's velocity variable.
 */
#include "platform/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace cp {

// NaN fails both comparisons and is returned unchanged.
float MathUtil::Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

float MathUtil::Clamp01(float t) { return Clamp(t, 0.0f, 1.0f); }

float MathUtil::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

Vec2 MathUtil::Lerp(Vec2 a, Vec2 b, float t) {
  t = Clamp01(t);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vec3 MathUtil::Lerp(Vec3 a, Vec3 b, float t) {
  t = Clamp01(t);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

float MathUtil::InverseLerp(float a, float b, float value) {
  // Avoids dividing by zero. A reversed range works too: a = 10, b = 0, value = 2.5 gives 0.75.
  if (a == b) return 0;
  return Clamp01((value - a) / (b - a));
}

float MathUtil::Repeat(float t, float length) {
  // Using floor wraps negative input upwards: -340 with length 360 gives -340 + 360 = 20. The
  // clamp catches rounding just outside the range. The length must be positive.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float MathUtil::DeltaAngle(float a, float b) {
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float MathUtil::LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  // The result is not wrapped: halfway from 350 to 10 is 360.
  return a + delta * Clamp01(t);
}

float MathUtil::MoveTowards(float current, float target, float maxDelta) {
  // Landing exactly on the target avoids stepping back and forth across it: from 2 to 10 by 3 goes
  // 5, 8, 10.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MathUtil::MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
  const Vec3 to = target - current;
  const float sqrDistance = to.SqrMagnitude();
  // The sign is tested because squaring loses it; a negative step moves away from the target. Zero
  // distance must return early, before the division below.
  if (sqrDistance == 0 ||
      (maxDistanceDelta >= 0 && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
    return target;
  const float distance = std::sqrt(sqrDistance);
  return {current.x + to.x / distance * maxDistanceDelta,
          current.y + to.y / distance * maxDistanceDelta,
          current.z + to.z / distance * maxDistanceDelta};
}

float MathUtil::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                           float deltaTime) {
  // The lower bound keeps the division below finite when the smoothing time is zero.
  const float st = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / st;
  const float x = omega * deltaTime;
  // Approximates exp(-x) without calling it. A smoothing time of 0.5 and a step of 0.25 give omega
  // = 4 and x = 1, so e is 0.3683 against 0.3679. From 0 to 10 at rest, the output is then about
  // 2.63.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  float newVelocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  // Overshooting the target lands on it. The velocity is then 0; at Δt = 0 the division would
  // be 0/0, so it is only computed for a real step.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    if (deltaTime > 0) newVelocity = (output - target) / deltaTime;
  }
  velocity = newVelocity;
  return output;
}

Vec3 MathUtil::Normalize(Vec3 v) {
  const float m = v.Magnitude();
  return m > 1e-20f ? v / m : Vec3{};
}

Quat MathUtil::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 z = Normalize(forward);
  // A zero forward has no direction to look in.
  if (z.SqrMagnitude() == 0) return {};
  Vec3 x = Normalize(Vec3::Cross(up, z));
  // Looking straight along `up`: any right axis will do; take one perpendicular to forward.
  if (x.SqrMagnitude() == 0)
    x = Normalize(Vec3::Cross(std::fabs(z.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 0, 1}, z));
  // Already of length 1, because z and x are perpendicular unit vectors.
  const Vec3 y = Vec3::Cross(z, x);
  // Rotation matrix with columns x, y, z, turned into a quaternion.
  const float m00 = x.x, m01 = y.x, m02 = z.x;
  const float m10 = x.y, m11 = y.y, m12 = z.y;
  const float m20 = x.z, m21 = y.z, m22 = z.z;
  // The trace equals 4w² - 1. Each branch divides by four times a component that is well away from
  // zero: w when the trace is positive, otherwise the largest of x, y and z. A half turn about y
  // has trace -1 and takes the m11 branch, with s = 4 and y = 1.
  const float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q;
}

Quat MathUtil::Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and −q are the same rotation; go through the nearer one.
  if (dot < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  float wa = 1 - t, wb = t;
  // Nearly equal rotations keep the linear weights, because sin(angle) nears zero and rounding
  // could push dot above 1, where acos gives NaN.
  if (dot < 0.9995f) {
    const float angle = std::acos(dot);
    const float s = std::sin(angle);
    wa = std::sin((1 - t) * angle) / s;
    wb = std::sin(t * angle) / s;
  }
  Quat q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  // Linear weights shorten the result slightly, so it is brought back to unit length.
  const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return n > 0 ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : Quat{};
}

}  // namespace cp
