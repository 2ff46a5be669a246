// Tests of Matrix4x4: column-major layout, TRS order, products, the general inverse, and
// where the GL-style projections send the frustum's edges.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"

using engine::Mathf;
using engine::Matrix4x4;
using engine::Quat;
using engine::Vec3;

namespace {

// Checks matrices mostly by what they do to points, comparing the result with the same transform
// worked out through Quat and Vec3 or with known corners of the view volume. Element access is
// tested first, because the matrix overload of ExpectNear reads both operands through (row, col).
// Exact == is kept for stored or trivially computed values; products, inverses and projections get
// a tolerance.
void ExpectNear(Vec3 got, Vec3 want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

void ExpectNear(const Matrix4x4& got, const Matrix4x4& want, float tol = 1e-4f) {
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) EXPECT_NEAR(got(row, col), want(row, col), tol) << row << "," << col;
}

}  // namespace

TEST(Matrix4x4, StorageIsColumnMajor) {
  Matrix4x4 m;
  // Row 1 of column 3 is stored at 3 * 4 + 1 = 13.
  m(1, 3) = 7;
  EXPECT_EQ(m.m[13], 7.0f);
  const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
  EXPECT_EQ(t.m[12], 1.0f);
  EXPECT_EQ(t.m[13], 2.0f);
  EXPECT_EQ(t.m[14], 3.0f);
  EXPECT_EQ(t.GetPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(t.GetColumn(3), (std::array<float, 4>{1, 2, 3, 1}));
  EXPECT_EQ(t.GetRow(0), (std::array<float, 4>{1, 0, 0, 1}));
  m.SetColumn(2, {4, 5, 6, 8});
  EXPECT_EQ(m(0, 2), 4.0f);
  EXPECT_EQ(m(3, 2), 8.0f);
  EXPECT_EQ(m.Transpose()(2, 3), 8.0f);
  EXPECT_EQ(m.Transpose().Transpose(), m);
}

TEST(Matrix4x4, TrsScalesThenRotatesThenMoves) {
  const Vec3 t{10, -2, 5};
  const Quat r = Quat::Euler(30, -60, 15);
  const Vec3 s{2, 0.5f, 3};
  const Matrix4x4 m = Matrix4x4::TRS(t, r, s);
  for (const Vec3& p : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0.3f, -4, 2}}) {
    // The expected point is built without a matrix: scale, rotate, then add t. The origin in the
    // list isolates the translation, and MultiplyVector below must leave t out.
    ExpectNear(m.MultiplyPoint3x4(p), t + r * Vec3::Scale(s, p));
    ExpectNear(m.MultiplyPoint(p), t + r * Vec3::Scale(s, p));
    ExpectNear(m.MultiplyVector(p), r * Vec3::Scale(s, p));
  }
  ExpectNear(Matrix4x4::TRS(t, r, s), Matrix4x4::Translate(t) * Matrix4x4::Rotate(r) * Matrix4x4::Scale(s));
}

TEST(Matrix4x4, ProductComposesRightOperandFirst) {
  const Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quat::Euler(0, 90, 0), {1, 1, 1});
  const Matrix4x4 b = Matrix4x4::TRS({0, 0, 5}, Quat::Euler(45, 0, 0), {2, 2, 2});
  const Vec3 p{0.5f, -1, 2};
  // Both matrices rotate and move, so swapping the operands would give another point.
  ExpectNear((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)));
  EXPECT_EQ(Matrix4x4::Identity() * a, a);
}

TEST(Matrix4x4, InverseOfAffineAndProjectiveMatrices) {
  const Matrix4x4 trs = Matrix4x4::TRS({3, -1, 8}, Quat::Euler(10, 200, -35), {2, 3, 0.5f});
  ExpectNear(trs * trs.Inverse(), Matrix4x4::Identity());
  ExpectNear(trs.Inverse() * trs, Matrix4x4::Identity());
  // A projection's bottom row is not 0 0 0 1, so an inverse that assumes an affine matrix would
  // fail here.
  const Matrix4x4 proj = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 100);
  ExpectNear(proj * proj.Inverse(), Matrix4x4::Identity());
  // A rotation has determinant 1, which leaves the product of the scales, 3.
  EXPECT_NEAR(trs.Determinant(), 2 * 3 * 0.5f, 1e-4f);
}

TEST(Matrix4x4, SingularMatrixHasNoInverse) {
  // Flattening y loses information that cannot be restored. The inverse reports this as the zero
  // matrix, so callers can test for it.
  const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
  EXPECT_EQ(flat.Determinant(), 0.0f);
  EXPECT_EQ(flat.Inverse(), Matrix4x4::Zero());
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumOntoGlClipSpace) {
  const float fov = 60;
  const float aspect = 2;
  const float zNear = 0.5f;
  const float zFar = 50;
  const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
  const float tanHalf = std::tan(fov * 0.5f * Mathf::kDeg2Rad);
  // The camera looks along -z, so near and far are positive distances to points with negative z.
  ExpectNear(p.MultiplyPoint({0, 0, -zNear}), {0, 0, -1});
  ExpectNear(p.MultiplyPoint({0, 0, -zFar}), {0, 0, 1}, 1e-3f);
  // The top and right edges of the frustum at depth 10 land on the edges of clip space.
  const float d = 10;
  EXPECT_NEAR(p.MultiplyPoint({0, d * tanHalf, -d}).y, 1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({d * tanHalf * aspect, 0, -d}).x, 1.0f, 1e-5f);
  // Points in front of the camera have positive clip w (-z).
  EXPECT_EQ(p(3, 2), -1.0f);
  EXPECT_EQ(p(3, 3), 0.0f);
}

TEST(Matrix4x4, OrthoMapsTheBoxOntoMinusOneToOne) {
  // The box centre is ((-4 + 6) / 2, (-1 + 3) / 2, -(1 + 11) / 2) = (1, 1, -6), which must land on
  // the origin.
  const Matrix4x4 o = Matrix4x4::Ortho(-4, 6, -1, 3, 1, 11);
  ExpectNear(o.MultiplyPoint({-4, -1, -1}), {-1, -1, -1});
  ExpectNear(o.MultiplyPoint({6, 3, -11}), {1, 1, 1});
  ExpectNear(o.MultiplyPoint({1, 1, -6}), {0, 0, 0});
}
