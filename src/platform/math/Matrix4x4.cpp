/*
 * Builds, combines, inverts and applies 4×4 transforms for column vectors. TRS places an object,
 * Perspective and Orthographic map camera space to clip space, and the product chains such steps
 * with the right-hand matrix acting first. New matrices start as the identity, so the projection
 * builders write only the cells that differ. MultiplyPoint includes translation and can divide by
 * w, while MultiplyVector uses only the upper 3×3 part.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

namespace cp {

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      // Row of a times column of b. The sum goes into a separate result, so the operands stay
      // intact even when both are the same matrix.
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, c);
      r.at(row, c) = s;
    }
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vec3 position, Quat q, Vec3 scale) {
  // Each column is where a unit axis lands after scaling and then rotating, which saves
  // multiplying three matrices.
  const Vec3 x = q.Rotate({1, 0, 0}) * scale.x;
  const Vec3 y = q.Rotate({0, 1, 0}) * scale.y;
  const Vec3 z = q.Rotate({0, 0, 1}) * scale.z;
  Matrix4x4 r;
  const Vec3 cols[4] = {x, y, z, position};
  for (int c = 0; c < 4; ++c) {
    r.at(0, c) = cols[c].x;
    r.at(1, c) = cols[c].y;
    r.at(2, c) = cols[c].z;
    // The last row stays 0, 0, 0, 1, so transformed points keep w = 1.
    r.at(3, c) = c == 3 ? 1.0f : 0.0f;
  }
  return r;
}

// Camera space has x right, y up and +z into the screen, the same handedness as GL's normalised
// device space, so the projections need no axis flip: depth grows with z.
Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float n, float f) {
  // The cotangent of half the vertical angle: 90 degrees gives 1, and a narrower view gives a
  // larger value, which magnifies. The angle must lie strictly between 0 and 180.
  const float t = 1.0f / std::tan(fovYDegrees * 0.5f * 3.14159265358979f / 180.0f);
  Matrix4x4 r;
  r.m[0] = t / aspect;
  r.m[5] = t;
  // Together with the divide by w, these two terms send the near plane to -1 and the far plane to
  // 1. With n = 1 and f = 3 they are 2 and -3: z = 1 gives -1 / 1, z = 3 gives 3 / 3, and z = 2
  // gives 0.5, so depth is not linear. The planes must differ.
  r.at(2, 2) = (f + n) / (f - n);
  r.at(2, 3) = -2.0f * f * n / (f - n);
  // Copies camera depth into w, so the later divide shrinks distant things. The identity's 1 in
  // the corner must be cleared, or w would be z + 1.
  r.at(3, 2) = 1.0f;
  r.at(3, 3) = 0.0f;
  return r;
}

Matrix4x4 Matrix4x4::Orthographic(float halfHeight, float aspect, float n, float f) {
  Matrix4x4 r;
  r.m[0] = 1.0f / (halfHeight * aspect);
  r.m[5] = 1.0f / halfHeight;
  // Depth is linear here and w stays 1: with n = 1 and f = 3 the terms are 1 and -2, so z = 1, 2,
  // 3 gives -1, 0, 1.
  r.at(2, 2) = 2.0f / (f - n);
  r.at(2, 3) = -(f + n) / (f - n);
  return r;
}

Vec3 Matrix4x4::MultiplyPoint(Vec3 p, float& w) const {
  // Under a perspective matrix w is the camera depth, so a negative value means the point is
  // behind the camera.
  w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vec3 Matrix4x4::MultiplyPoint(Vec3 p) const {
  float w = 1;
  Vec3 r = MultiplyPoint(p, w);
  // A point with w = 0 has no finite image and is returned undivided.
  return w != 0 ? r / w : r;
}

Vec3 Matrix4x4::MultiplyVector(Vec3 v) const {
  // Lengths change with the matrix's scale; the result is not normalised.
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

// Cofactor expansion; fine for the handful of inversions a frame needs.
Matrix4x4 Matrix4x4::Inverse() const {
  const float* a = m;
  float inv[16];
  // Each entry is a signed 3×3 determinant, already placed in transposed position, so only the
  // division by the determinant remains.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Reuses four cofactors to expand along the first column. A uniform scale of 2 has inv[0] = 4
  // and det = 8, which gives 0.5 on the diagonal.
  const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  // Returns the identity that r starts as. The zero test is exact, so a nearly singular matrix is
  // still inverted, with very large entries; the finite test catches NaN and overflow.
  if (det == 0 || !std::isfinite(det)) return r;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

}  // namespace cp
