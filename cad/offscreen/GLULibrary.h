#pragma once
// The system's GLU, loaded at run time with local symbols: libGLU pulls in a GL library of its own,
// whose gl* symbols must not stand in for those of the context we draw into. Only the parts that
// call no GL are used: the tessellator with our callbacks and the projection math.

#include <vector>

#include "cad/GLFacade.h"

namespace korvant {

class TGLULibrary {
 public:
  // Loaded once per process; throws std::runtime_error when libGLU is missing. A failed load is
  // tried again by the next call.
  static const TGLULibrary& Instance();

  std::vector<TGLUTessPrimitive> TessPolygon(const TGLUTessRequest& aRequest) const;
  bool Project(GLdouble objX, GLdouble objY, GLdouble objZ, const GLdouble* model, const GLdouble* proj,
               const GLint* viewport, GLdouble* winX, GLdouble* winY, GLdouble* winZ) const;
  bool UnProject(GLdouble winX, GLdouble winY, GLdouble winZ, const GLdouble* model, const GLdouble* proj,
                 const GLint* viewport, GLdouble* objX, GLdouble* objY, GLdouble* objZ) const;

  TGLULibrary(const TGLULibrary&) = delete;
  TGLULibrary& operator=(const TGLULibrary&) = delete;

 private:
  TGLULibrary();
  struct TEntries;
  void* FHandle = nullptr;
  const TEntries* F = nullptr;
};

}  // namespace korvant
