#pragma once
// A run of small quads, each given as the four corners of a triangle strip (a b c d: the triangles
// a b c and c b d), drawn as exactly those triangles between one Begin and End. A strip of its own
// per quad draws the same triangles, but a renderer sets each primitive up on its own: a tube of
// a few thousand quads costs a software renderer far more as strips than as one run of triangles.
// Every corner carries its texture coordinate; the normal holds for the quads sent after it. Only
// normals, texture coordinates and vertices may go to the facade while a run is open, so a run
// never spans a matrix or state change.

#include "cad/GLFacade.h"

namespace korvant {

// A corner: texture coordinate and position. TCoordinate is GLfloat (sent as Vertex3f) or
// GLdouble (sent as Vertex3d), as the drawing code holds its points.
template <class TCoordinate>
struct TGLQuadCorner {
  GLfloat S;
  GLfloat T;
  TCoordinate X;
  TCoordinate Y;
  TCoordinate Z;
};

class TGLQuadRun {
 public:
  explicit TGLQuadRun(IGLFacade& aGL) : FGL(aGL) { FGL.Begin(gl::TRIANGLES); }
  ~TGLQuadRun() { FGL.End(); }
  TGLQuadRun(const TGLQuadRun&) = delete;
  TGLQuadRun& operator=(const TGLQuadRun&) = delete;

  void Normal(GLfloat x, GLfloat y, GLfloat z) { FGL.Normal3f(x, y, z); }
  // The strip a b c d as its two triangles a b c and c b d, in the order the strip draws them.
  template <class TCoordinate>
  void Quad(const TGLQuadCorner<TCoordinate>& a, const TGLQuadCorner<TCoordinate>& b,
            const TGLQuadCorner<TCoordinate>& c, const TGLQuadCorner<TCoordinate>& d) {
    Corner(a);
    Corner(b);
    Corner(c);
    Corner(c);
    Corner(b);
    Corner(d);
  }

 private:
  void Corner(const TGLQuadCorner<GLfloat>& p) {
    FGL.TexCoord2f(p.S, p.T);
    FGL.Vertex3f(p.X, p.Y, p.Z);
  }
  void Corner(const TGLQuadCorner<GLdouble>& p) {
    FGL.TexCoord2f(p.S, p.T);
    FGL.Vertex3d(p.X, p.Y, p.Z);
  }

  IGLFacade& FGL;
};

}  // namespace korvant
