#pragma once
// Interpolation helpers in single precision, with the engine's conventions: interpolation factors
// are clamped to 0..1, angles are in degrees and interpolate the short way round, move-towards
// lands exactly on its target, and vectors compare equal within a squared distance of 1e-10
// (Vec3::Approximately).
#include "platform/math/Math.h"

namespace cp {

class MathUtil {
 public:
  static constexpr float kPi = 3.14159265358979f;
  static constexpr float kDeg2Rad = kPi / 180.0f;
  static constexpr float kRad2Deg = 180.0f / kPi;

  /// `value` limited to [min, max].
  static float Clamp(float value, float min, float max);
  /// `t` limited to [0, 1].
  static float Clamp01(float t);
  /// a + (b − a)·t with t clamped to [0, 1].
  static float Lerp(float a, float b, float t);
  /// The same per component, for points.
  static Vec2 Lerp(Vec2 a, Vec2 b, float t);
  /// The same per component, for points.
  static Vec3 Lerp(Vec3 a, Vec3 b, float t);
  /// The factor that puts `value` between a and b (clamped to [0, 1]; 0 when a == b).
  static float InverseLerp(float a, float b, float value);
  /// `t` wrapped into [0, length].
  static float Repeat(float t, float length);
  /// The signed difference from angle `a` to angle `b` in degrees, in [−180, 180].
  static float DeltaAngle(float a, float b);
  /// Degrees from `a` towards `b` the short way round (350 → 10 passes 360, not 180); t clamped.
  static float LerpAngle(float a, float b, float t);
  /// `current` moved towards `target` by at most `maxDelta`; exactly `target` once within reach.
  static float MoveTowards(float current, float target, float maxDelta);
  /// `current` moved in a straight line towards `target` by at most `maxDistanceDelta`;
  /// exactly `target` once within reach.
  static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);
  /// One step of critically damped smoothing from `current` to `target`, with no speed limit.
  /// `velocity` is read and updated; at deltaTime 0 the value stays where it is.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                          float deltaTime);
  /// A rotation whose forward (+z) axis points along `forward` and whose up (+y) axis is as close
  /// to `up` as possible; the identity for a zero `forward`.
  static Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
  /// Spherical interpolation between unit rotations the short way round; t clamped.
  static Quat Slerp(Quat a, Quat b, float t);
  /// `v` scaled to length 1 (zero stays zero).
  static Vec3 Normalize(Vec3 v);
};

}  // namespace cp
