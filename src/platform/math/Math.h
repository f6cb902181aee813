/*
 * Provides plain value types whose operators return new values and check nothing. Quat builds on
 * Vec3: AngleAxis makes unit rotations, Euler multiplies three of them together, and Rotate and
 * Inverse rely on that unit length.
 */
#pragma once
// Small value types for positions, rotations and colours. Single precision throughout: game
// outcomes (hit counts, fades) depend on float arithmetic.
#include <cmath>

namespace cp {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  // Exact comparison with no tolerance.
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  // Multiplies component by component, as for scales; Dot and Cross are the vector products.
  friend Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  Vec3& operator+=(Vec3 b) { return *this = *this + b; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order matters: x cross y gives z, and swapping the arguments flips the sign.
  static Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  /// Approximate equality: squared distance below 1e-10.
  static bool Approximately(Vec3 a, Vec3 b) { return (a - b).SqrMagnitude() < 1e-10f; }
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  // In a * b the rotation b acts first, then a.
  friend Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  // Compares components, so q and -q are unequal although they stand for the same rotation.
  friend bool operator==(Quat a, Quat b) = default;
  // The conjugate, which is the inverse only at length 1.
  Quat Inverse() const { return {-x, -y, -z, w}; }
  /// Rotates `v` by this (unit) quaternion.
  Vec3 Rotate(Vec3 v) const {
    // A shorter form of q * v * inverse(q) that needs just two cross products.
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
  }
  // The axis may have any length except zero, which would divide by zero. 90 degrees about +y
  // gives y = w = 0.707 and turns +z to +x.
  static Quat AngleAxis(float degrees, Vec3 axis) {
    float half = degrees * 0.5f * 3.14159265358979f / 180.0f;
    float s = std::sin(half);
    Vec3 n = axis / axis.Magnitude();
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
  }
  /// Euler angles in degrees, applied about z, then x, then y.
  static Quat Euler(Vec3 degrees) {
    // The rightmost factor acts first, so the product is written in reverse order.
    return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) *
           AngleAxis(degrees.z, {0, 0, 1});
  }
};

/// A colour with channels 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color a, Color b) = default;
};

}  // namespace cp
