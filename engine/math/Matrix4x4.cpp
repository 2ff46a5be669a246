// Matrix4x4 construction from transforms and projections, the projective point transform and
// the general inverse.
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

// Builds the matrix that scales a point, then rotates it, then moves it. The products below form a
// pure rotation only when r has unit length; any other length distorts the axes.
Matrix4x4 Matrix4x4::TRS(Vec3 t, Quat r, Vec3 s) {
  const float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
  const float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
  const float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
  Matrix4x4 out;
  // Each column is a rotated, scaled basis axis.
  out.m[0] = (1.0f - 2.0f * (yy + zz)) * s.x;
  // A quarter turn about z has z = w = 0.7071, so zz = wz = 0.5: the first column becomes (0, s.x,
  // 0), turning +x into +y.
  out.m[1] = 2.0f * (xy + wz) * s.x;
  out.m[2] = 2.0f * (xz - wy) * s.x;
  out.m[4] = 2.0f * (xy - wz) * s.y;
  out.m[5] = (1.0f - 2.0f * (xx + zz)) * s.y;
  out.m[6] = 2.0f * (yz + wx) * s.y;
  out.m[8] = 2.0f * (xz + wy) * s.z;
  out.m[9] = 2.0f * (yz - wx) * s.z;
  out.m[10] = (1.0f - 2.0f * (xx + yy)) * s.z;
  // Translation sits in the last column, untouched by s and r because it applies last.
  out.m[12] = t.x;
  out.m[13] = t.y;
  out.m[14] = t.z;
  out.m[15] = 1.0f;
  return out;
}

// Looks down -z and maps depth to -1..1 after the divide by w. With zNear 1 and zFar 3 the depth
// terms are -2 and -3: z = -1 gives -1 / 1 = -1, z = -3 gives 3 / 3 = 1. A zero aspect or equal
// planes divide by zero.
Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
  const float f = 1.0f / std::tan(fovYDegrees * Mathf::kDeg2Rad * 0.5f);
  Matrix4x4 out;
  out(0, 0) = f / aspect;
  out(1, 1) = f;
  out(2, 2) = (zFar + zNear) / (zNear - zFar);
  out(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
  // Makes w equal -z, which shrinks distant points. This relies on (3, 3), not assigned here,
  // being zero.
  out(3, 2) = -1.0f;
  return out;
}

// Maps the box linearly to -1..1 on each axis, with z = -zNear going to -1. For left 0 and right
// 800, x scales by 0.0025 and shifts by -1. Each pair of bounds must differ.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 out;
  out(0, 0) = 2.0f / (right - left);
  out(1, 1) = 2.0f / (top - bottom);
  out(2, 2) = -2.0f / (zFar - zNear);
  out(0, 3) = -(right + left) / (right - left);
  out(1, 3) = -(top + bottom) / (top - bottom);
  out(2, 3) = -(zFar + zNear) / (zFar - zNear);
  out(3, 3) = 1.0f;
  return out;
}

Vec3 Matrix4x4::MultiplyPoint(Vec3 p) const {
  const Vec3 v = MultiplyPoint3x4(p);
  const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  // Under a perspective matrix w is zero for points in the eye's own plane, so these come back
  // undivided.
  if (w == 0.0f) return v;
  return v / w;
}

namespace {

// Cofactor expansion of the inverse (adjugate, unscaled). Works on either storage order,
// since the inverse of the transpose is the transpose of the inverse.
void Adjugate(const float* a, float* inv) {
  // Later lines still read all of a, so inv must not overlap it.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  // Holds the cofactor of a[1], not a[4]: the transpose is built into the indices.
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  // When a[3], a[7] and a[11] are zero, as for a TRS matrix, inv[3], inv[7] and inv[11] vanish
  // too, so the inverse stays affine.
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];
}

}  // namespace

float Matrix4x4::Determinant() const {
  float inv[16];
  Adjugate(m, inv);
  // Expands along the first four elements and their cofactors. Scale (2, 3, 4) gives 2 * 12 = 24.
  return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

Matrix4x4 Matrix4x4::Inverse() const {
  Matrix4x4 out;
  Adjugate(m, out.m);
  const float det = m[0] * out.m[0] + m[1] * out.m[4] + m[2] * out.m[8] + m[3] * out.m[12];
  // An exact test: a zero scale axis yields the zero matrix, while a nearly singular matrix still
  // inverts, to very large values.
  if (det == 0.0f) return Zero();
  const float invDet = 1.0f / det;
  for (float& v : out.m) v *= invDet;
  return out;
}

}  // namespace engine
