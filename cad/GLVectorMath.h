#pragma once
// Single- and double-precision vectors and 4x4 matrices of the GL scene layer, in the memory order
// glMultMatrix takes (our row-vector Matrix copied row by row), and the scene layer's own
// single-precision helpers.

#include <array>

namespace korvant {

using TGLMatrixf = std::array<float, 16>;
using TGLMatrixd = std::array<double, 16>;
using TAffineVector = std::array<float, 3>;
using TAffineDblVector = std::array<double, 3>;
using TVectorf = std::array<float, 4>;

inline constexpr TGLMatrixf IdentityGLMatrixf{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The determinant in single precision; the scene layer's inversion tests it against this.
float GLMatrixDeterminant(const TGLMatrixf& M);
// The inverse in single precision (adjugate times 1 / det); the identity when |det| < 1e-40 held
// as a float, so a singular matrix never yields infinities.
TGLMatrixf InvertGLMatrix(const TGLMatrixf& M);

// [x y z 1] * M divided by its w; throws std::domain_error when w is 0.
TAffineVector AffineVectorTransformW(const TAffineVector& V, const TGLMatrixf& M);
// Widen a running maximum or minimum component by component.
void AffineVectorMax(TAffineVector& Acc, const TAffineVector& V);
void AffineVectorMin(TAffineVector& Acc, const TAffineVector& V);

}  // namespace korvant
