// 4x4 float matrices for object transforms and camera projections. Storage is column-major,
// element (row, col) at m[col * 4 + row], so a matrix uploads to GL as it is.
#pragma once

#include <array>
#include <cassert>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

struct Matrix4x4 {
  /// Column-major elements; a value-initialised matrix is all zeros.
  float m[16] = {};

  static constexpr Matrix4x4 Zero() { return {}; }
  static constexpr Matrix4x4 Identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
  }

  constexpr float& operator()(int row, int col) {
    assert(row >= 0 && row < 4 && col >= 0 && col < 4 && "matrix index out of range");
    return m[col * 4 + row];
  }
  constexpr float operator()(int row, int col) const {
    assert(row >= 0 && row < 4 && col >= 0 && col < 4 && "matrix index out of range");
    return m[col * 4 + row];
  }

  /// Column col (0..3) as (row 0, row 1, row 2, row 3).
  constexpr std::array<float, 4> GetColumn(int col) const {
    return {(*this)(0, col), (*this)(1, col), (*this)(2, col), (*this)(3, col)};
  }
  constexpr void SetColumn(int col, std::array<float, 4> v) {
    for (int row = 0; row < 4; ++row) (*this)(row, col) = v[static_cast<std::size_t>(row)];
  }
  constexpr std::array<float, 4> GetRow(int row) const {
    return {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2), (*this)(row, 3)};
  }
  /// The translation part (column 3).
  constexpr Vec3 GetPosition() const { return {m[12], m[13], m[14]}; }
  /// The 16 floats in GL's order.
  constexpr const float* Data() const { return m; }

  /// Translation, rotation and scale: a point is scaled first, then rotated, then moved.
  static Matrix4x4 TRS(Vec3 t, Quat r, Vec3 s);
  static Matrix4x4 Translate(Vec3 t) { return TRS(t, Quat::Identity(), Vec3::One()); }
  static Matrix4x4 Rotate(Quat r) { return TRS(Vec3::Zero(), r, Vec3::One()); }
  static Matrix4x4 Scale(Vec3 s) { return TRS(Vec3::Zero(), Quat::Identity(), s); }

  /// GL-style projection for a view space that looks down -z: a point at view depth -zNear
  /// maps to clip z = -1 and one at -zFar to +1 after the divide. fovYDegrees is the full
  /// vertical field of view, aspect is width over height.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  /// GL-style orthographic projection of the box left..right, bottom..top, view depth
  /// -zNear..-zFar onto -1..1 on each axis.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  /// Transforms a point including the projective divide by w (skipped when w is 0).
  Vec3 MultiplyPoint(Vec3 p) const;
  /// Transforms a point by the upper 3x4 part only: right for affine transforms, and cheaper.
  constexpr Vec3 MultiplyPoint3x4(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  /// Transforms a direction: the upper 3x3 part, no translation.
  constexpr Vec3 MultiplyVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }

  float Determinant() const;
  /// The general inverse. A singular matrix (determinant 0) has none and gives Zero(), which
  /// callers can test for.
  Matrix4x4 Inverse() const;
  constexpr Matrix4x4 Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col) r(col, row) = (*this)(row, col);
    return r;
  }
};

/// Matrix product: (a * b).MultiplyPoint(p) == a.MultiplyPoint(b.MultiplyPoint(p)).
constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
      r(row, col) = sum;
    }
  return r;
}

constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i)
    if (a.m[i] != b.m[i]) return false;
  return true;
}
constexpr bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace engine
