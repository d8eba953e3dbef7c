/*
 * Inverts and applies single-precision matrices for row vectors, with row r, column c at index 4r
 * + c. Determinant and inverse are both built from the same 3x3 minors. The remaining functions
 * carry a point through a matrix and grow bounds in place.
 */
#include "cad/GLVectorMath.h"

#include <cmath>
#include <stdexcept>

namespace korvant {

namespace {

float At(const TGLMatrixf& m, int r, int c) { return m[4 * r + c]; }

// The 3x3 determinant of m without row aRow and column aCol.
float Minor3(const TGLMatrixf& m, int aRow, int aCol) {
  int rows[3], cols[3];
  for (int i = 0, k = 0; i < 4; ++i)
    if (i != aRow) rows[k++] = i;
  for (int j = 0, k = 0; j < 4; ++j)
    if (j != aCol) cols[k++] = j;
  auto a = [&](int i, int j) { return At(m, rows[i], cols[j]); };
  return a(0, 0) * (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) - a(0, 1) * (a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0)) +
         a(0, 2) * (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0));
}

}  // namespace

float GLMatrixDeterminant(const TGLMatrixf& M) {
  return At(M, 0, 0) * Minor3(M, 0, 0) - At(M, 0, 1) * Minor3(M, 0, 1) + At(M, 0, 2) * Minor3(M, 0, 2) -
         At(M, 0, 3) * Minor3(M, 0, 3);
}

TGLMatrixf InvertGLMatrix(const TGLMatrixf& M) {
  const float det = GLMatrixDeterminant(M);
  // The negated test also catches a NaN determinant. Very small scales count as singular as well:
  // 1e-14 on all three axes gives 1e-42 and so the identity.
  if (!(std::fabs(det) >= 1e-40f)) return IdentityGLMatrixf;
  const float inv = 1.0f / det;
  TGLMatrixf result{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const float sign = ((i + j) % 2 == 0) ? 1.0f : -1.0f;
      // Row and column are swapped for the minor because the adjugate is the transpose of the
      // cofactor matrix.
      result[4 * i + j] = sign * Minor3(M, j, i) * inv;
    }
  return result;
}

TAffineVector AffineVectorTransformW(const TAffineVector& V, const TGLMatrixf& M) {
  float out[4];
  for (int c = 0; c < 4; ++c) out[c] = V[0] * At(M, 0, c) + V[1] * At(M, 1, c) + V[2] * At(M, 2, c) + At(M, 3, c);
  if (out[3] == 0.0f) throw std::domain_error("AffineVectorTransformW: the point maps to infinity (w = 0)");
  return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

// Acc needs a starting value from the caller; a NaN component in V compares false and leaves Acc
// alone.
void AffineVectorMax(TAffineVector& Acc, const TAffineVector& V) {
  for (int i = 0; i < 3; ++i)
    if (V[i] > Acc[i]) Acc[i] = V[i];
}

void AffineVectorMin(TAffineVector& Acc, const TAffineVector& V) {
  for (int i = 0; i < 3; ++i)
    if (V[i] < Acc[i]) Acc[i] = V[i];
}

}  // namespace korvant
