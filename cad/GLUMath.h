#pragma once
// The projection math of GLU in our own code: the recording facade answers with it, the scene
// buffer converts between world and screen with it, and picking narrows the projection with it.
// The GL-backed facade calls the real GLU for the same answers.

#include "cad/GLFacade.h"
#include "cad/GLVectorMath.h"

namespace korvant {

// gluProject: obj through model, then proj, then the viewport (x, y, width, height); window y up
// from the bottom, depth 0 at the near plane. False when the clip w is 0.
bool GLUProject(GLdouble objX, GLdouble objY, GLdouble objZ, const GLdouble* model, const GLdouble* proj,
                const GLint* viewport, GLdouble* winX, GLdouble* winY, GLdouble* winZ);
// gluUnProject: the reverse through the inverse of proj · model. False when that is singular or the
// result has w = 0.
bool GLUUnProject(GLdouble winX, GLdouble winY, GLdouble winZ, const GLdouble* model, const GLdouble* proj,
                  const GLint* viewport, GLdouble* objX, GLdouble* objY, GLdouble* objZ);

// The product a · b of two GL-order matrices (b applied first), and the inverse by Gauss-Jordan
// with partial pivoting; false for a singular matrix.
TGLMatrixd MultiplyGLMatrices(const TGLMatrixd& a, const TGLMatrixd& b);
bool InvertGLMatrixd(const TGLMatrixd& aIn, TGLMatrixd& aOut);
TGLMatrixd WidenGLMatrix(const TGLMatrixf& m);

// gluPickMatrix: the matrix that maps the w × h pixel box centred on window point (x, y) onto the
// whole viewport, so only what draws into that box lands in the selection buffer. Throws
// std::invalid_argument for a box or viewport without area (GLU would silently pick everything).
TGLMatrixf PickMatrix(GLdouble x, GLdouble y, GLdouble w, GLdouble h, const std::array<GLint, 4>& aViewport);
// Multiplies the current matrix (the projection, loaded beforehand) by PickMatrix through the facade.
void MultPickMatrix(IGLFacade& gl, GLdouble x, GLdouble y, GLdouble w, GLdouble h,
                    const std::array<GLint, 4>& aViewport);

}  // namespace korvant
