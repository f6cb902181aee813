#pragma once
// A 4×4 matrix for placing things in the world and projecting them onto the screen. Column-major
// (m[column * 4 + row]), the layout OpenGL ES reads, so the renderer uploads it as it is.
#include "platform/math/Math.h"

namespace cp {

struct Matrix4x4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int column) { return m[column * 4 + row]; }
  float at(int row, int column) const { return m[column * 4 + row]; }

  /// The identity.
  static Matrix4x4 Identity() { return {}; }
  /// Translation, then rotation, then scale applied to a point (the transform of an object).
  static Matrix4x4 TRS(Vec3 position, Quat rotation, Vec3 scale);
  /// A perspective projection for a camera looking along +z (x right, y up), to GL clip space.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  /// An orthographic projection showing `halfHeight` world units above and below the centre.
  static Matrix4x4 Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);
  /// The inverse of an invertible matrix (the identity when it is singular).
  Matrix4x4 Inverse() const;
  /// Maps a point, with the perspective divide.
  Vec3 MultiplyPoint(Vec3 p) const;
  /// Maps a point without the divide; `w` receives the homogeneous coordinate.
  Vec3 MultiplyPoint(Vec3 p, float& w) const;
  /// Maps a direction (no translation).
  Vec3 MultiplyVector(Vec3 v) const;
  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
};

}  // namespace cp
