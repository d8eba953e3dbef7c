/*
 * Maps points between object and window space with double matrices that hold row r, column c at
 * index 4c + r. Projecting runs the point through model and proj and divides by w; the way back
 * inverts the product of the two and sends the window point through that. The pick matrix is
 * computed in double and narrowed to float for the facade.
 */
#include "cad/GLUMath.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace korvant {

namespace {
std::array<double, 4> ApplyGLUMatrix(const GLdouble* m, const std::array<double, 4>& v) {
  std::array<double, 4> out{};
  for (int r = 0; r < 4; ++r) out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
  return out;
}

TGLMatrixd GLUMatrixFromPointer(const GLdouble* m) {
  TGLMatrixd a{};
  for (int i = 0; i < 16; ++i) a[i] = m[i];
  return a;
}
}  // namespace

TGLMatrixd MultiplyGLMatrices(const TGLMatrixd& a, const TGLMatrixd& b) {
  TGLMatrixd m{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[4 * k + r] * b[4 * c + k];
      m[4 * c + r] = s;
    }
  return m;
}

// Row-reduces [A | I] until the left half is I, which leaves the inverse on the right. aOut is
// written only at the end, so a false return leaves it as it was, and aIn and aOut may be the same
// matrix.
bool InvertGLMatrixd(const TGLMatrixd& aIn, TGLMatrixd& aOut) {
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = aIn[4 * c + r];
      a[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::abs(a[r][col]) > std::abs(a[pivot][col])) pivot = r;
    // Only an exact zero counts as singular; a nearly singular matrix still gets an inverse, with
    // very large entries.
    if (a[pivot][col] == 0.0) return false;
    std::swap(a[pivot], a[col]);
    const double p = a[col][col];
    for (double& v : a[col]) v /= p;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      // Copied first, because the loop below overwrites a[r][col] while the later columns still
      // need it.
      const double f = a[r][col];
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) aOut[4 * c + r] = a[r][c + 4];
  return true;
}

TGLMatrixd WidenGLMatrix(const TGLMatrixf& m) {
  TGLMatrixd d{};
  for (int i = 0; i < 16; ++i) d[i] = m[i];
  return d;
}

bool GLUProject(GLdouble objX, GLdouble objY, GLdouble objZ, const GLdouble* model, const GLdouble* proj,
                const GLint* viewport, GLdouble* winX, GLdouble* winY, GLdouble* winZ) {
  const auto clip = ApplyGLUMatrix(proj, ApplyGLUMatrix(model, {objX, objY, objZ, 1.0}));
  // Returns before any output is written, so the caller's values stay unchanged.
  if (clip[3] == 0.0) return false;
  // With a viewport of x 0 and width 800, a normalised x of 0.5 lands on window x 1.5 * 800 / 2 =
  // 600.
  const double x = clip[0] / clip[3], y = clip[1] / clip[3], z = clip[2] / clip[3];
  *winX = viewport[0] + (1 + x) * viewport[2] / 2;
  *winY = viewport[1] + (1 + y) * viewport[3] / 2;
  *winZ = (1 + z) / 2;
  return true;
}

bool GLUUnProject(GLdouble winX, GLdouble winY, GLdouble winZ, const GLdouble* model, const GLdouble* proj,
                  const GLint* viewport, GLdouble* objX, GLdouble* objY, GLdouble* objZ) {
  TGLMatrixd inverse{};
  const TGLMatrixd product = MultiplyGLMatrices(GLUMatrixFromPointer(proj), GLUMatrixFromPointer(model));
  if (!InvertGLMatrixd(product, inverse)) return false;
  if (viewport[2] == 0 || viewport[3] == 0) return false;
  const auto obj = ApplyGLUMatrix(inverse.data(), {(winX - viewport[0]) * 2 / viewport[2] - 1,
                                          (winY - viewport[1]) * 2 / viewport[3] - 1, 2 * winZ - 1, 1.0});
  if (obj[3] == 0.0) return false;
  *objX = obj[0] / obj[3];
  *objY = obj[1] / obj[3];
  *objZ = obj[2] / obj[3];
  return true;
}

TGLMatrixf PickMatrix(GLdouble x, GLdouble y, GLdouble w, GLdouble h, const std::array<GLint, 4>& vp) {
  // Written as !(w > 0) so that NaN is refused too; w <= 0 would let it through.
  if (!(w > 0) || !(h > 0) || vp[2] <= 0 || vp[3] <= 0)
    throw std::invalid_argument("A pick box and its viewport need a positive width and height.");
  // Translate the box centre to the viewport centre, then scale the box up to the viewport.
  TGLMatrixf m{};
  m[0] = static_cast<float>(vp[2] / w);
  m[5] = static_cast<float>(vp[3] / h);
  m[10] = 1.0f;
  // For a viewport 800 wide from 0 and a box 10 wide at x = 200, the scale is 80 and this offset
  // 40: the centre, normalised -0.5, goes to 0 and the edge at 205 to 1.
  m[12] = static_cast<float>((vp[2] - 2 * (x - vp[0])) / w);
  m[13] = static_cast<float>((vp[3] - 2 * (y - vp[1])) / h);
  m[15] = 1.0f;
  return m;
}

void MultPickMatrix(IGLFacade& gl, GLdouble x, GLdouble y, GLdouble w, GLdouble h, const std::array<GLint, 4>& vp) {
  const TGLMatrixf m = PickMatrix(x, y, w, h, vp);
  gl.MultMatrixf(m.data());
}

}  // namespace korvant
