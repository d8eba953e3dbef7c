/*
 * Binds twelve functions of libGLU at run time and wraps them as a polygon tessellator and two
 * projection calls. The constructor opens the library and fills a table of function pointers,
 * which the const methods call through. TessPolygon hands GLU one TTessState as polygon data: the
 * callbacks add primitives and crossing points to it and keep the first error, and the primitives
 * are then moved out to the caller. Callbacks and properties are set before the polygon begins,
 * and a contour's vertices must go in between its begin and its end.
 */
#include "cad/offscreen/GLULibrary.h"

#include <dlfcn.h>

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>

namespace korvant {

namespace {
// GLU's tessellator names and the constants we set, with GLU's values.
constexpr GLenum GLU_TESS_BEGIN_DATA = 100106;
constexpr GLenum GLU_TESS_VERTEX_DATA = 100107;
constexpr GLenum GLU_TESS_END_DATA = 100108;
constexpr GLenum GLU_TESS_ERROR_DATA = 100109;
constexpr GLenum GLU_TESS_COMBINE_DATA = 100111;
constexpr GLenum GLU_TESS_WINDING_RULE = 100140;
constexpr GLenum GLU_TESS_BOUNDARY_ONLY = 100141;

struct GLUtesselator;
using TCallback = void (*)();
}  // namespace

// The signatures must match GLU's C declarations exactly: LoadEntry casts a bare address to the
// field's type, so a wrong parameter passes the compiler and goes wrong only at the call.
struct TGLULibrary::TEntries {
  GLint (*Project)(GLdouble, GLdouble, GLdouble, const GLdouble*, const GLdouble*, const GLint*, GLdouble*, GLdouble*,
                   GLdouble*) = nullptr;
  GLint (*UnProject)(GLdouble, GLdouble, GLdouble, const GLdouble*, const GLdouble*, const GLint*, GLdouble*,
                     GLdouble*, GLdouble*) = nullptr;
  GLUtesselator* (*NewTess)() = nullptr;
  void (*DeleteTess)(GLUtesselator*) = nullptr;
  void (*TessProperty)(GLUtesselator*, GLenum, GLdouble) = nullptr;
  void (*TessNormal)(GLUtesselator*, GLdouble, GLdouble, GLdouble) = nullptr;
  void (*TessCallback)(GLUtesselator*, GLenum, TCallback) = nullptr;
  void (*TessBeginPolygon)(GLUtesselator*, void*) = nullptr;
  void (*TessBeginContour)(GLUtesselator*) = nullptr;
  void (*TessVertex)(GLUtesselator*, GLdouble*, void*) = nullptr;
  void (*TessEndContour)(GLUtesselator*) = nullptr;
  void (*TessEndPolygon)(GLUtesselator*) = nullptr;
};

namespace {
// F is deduced from the field passed in, so the address takes that field's signature. A missing
// symbol throws before the field is written.
template <class F>
void LoadEntry(void* aHandle, const char* aName, F& aTarget) {
  void* address = dlsym(aHandle, aName);
  if (address == nullptr) throw std::runtime_error(std::string("libGLU has no function ") + aName + ".");
  aTarget = reinterpret_cast<F>(address);
}

// What the tessellator's callbacks collect for one polygon. Vertices live in a deque so the
// addresses handed to GLU stay valid while points are added.
struct TTessState {
  std::deque<TGLUTessVertex> Vertices;
  std::vector<TGLUTessPrimitive> Primitives;
  // Zero means no error; TessPolygon throws on anything else.
  GLenum Error = 0;
};

// Opens a new primitive; the vertices that follow go to the last one opened.
void TessBegin(GLenum aMode, void* aData) {
  static_cast<TTessState*>(aData)->Primitives.push_back({aMode, {}});
}
// aVertex is an address given to TessVertex or set by TessCombine, so it points into
// state->Vertices. The vertex is copied, which lets the result outlive that deque.
void TessVertexOut(void* aVertex, void* aData) {
  auto* state = static_cast<TTessState*>(aData);
  if (!state->Primitives.empty()) state->Primitives.back().Vertices.push_back(*static_cast<TGLUTessVertex*>(aVertex));
}
// Nothing to close, as the next begin starts a new primitive.
void TessEnd(void*) {}
// Stores the code instead of throwing, because GLU's C code is on the stack here. Later errors
// don't replace the first.
void TessError(GLenum aError, void* aData) {
  auto* state = static_cast<TTessState*>(aData);
  if (state->Error == 0) state->Error = aError;
}
// GLU calls this where edges cross or points coincide; without it such a polygon ends in an error.
// The neighbours and weights go unused, since a vertex carries only its position and source.
void TessCombine(GLdouble aCoords[3], void* /*aNeighbours*/[4], GLfloat /*aWeights*/[4], void** aOut, void* aData) {
  auto* state = static_cast<TTessState*>(aData);
  // The source -1 marks a point that is in none of the request's contours.
  state->Vertices.push_back({{aCoords[0], aCoords[1], aCoords[2]}, -1});
  *aOut = &state->Vertices.back();
}
}  // namespace

TGLULibrary::TGLULibrary() {
  // RTLD_NOW resolves the library's functions here, so an unusable libGLU fails at loading and not
  // in the middle of a polygon.
  for (const char* name : {"libGLU.so.1", "libGLU.so"}) {
    FHandle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (FHandle != nullptr) break;
  }
  if (FHandle == nullptr) throw std::runtime_error("Tessellation needs libGLU, which could not be loaded.");
  auto entries = std::make_unique<TEntries>();
  // A constructor that throws gets no destructor call, so the handle is closed here; the
  // unique_ptr frees the half-filled table.
  try {
    LoadEntry(FHandle, "gluProject", entries->Project);
    LoadEntry(FHandle, "gluUnProject", entries->UnProject);
    LoadEntry(FHandle, "gluNewTess", entries->NewTess);
    LoadEntry(FHandle, "gluDeleteTess", entries->DeleteTess);
    LoadEntry(FHandle, "gluTessProperty", entries->TessProperty);
    LoadEntry(FHandle, "gluTessNormal", entries->TessNormal);
    LoadEntry(FHandle, "gluTessCallback", entries->TessCallback);
    LoadEntry(FHandle, "gluTessBeginPolygon", entries->TessBeginPolygon);
    LoadEntry(FHandle, "gluTessBeginContour", entries->TessBeginContour);
    LoadEntry(FHandle, "gluTessVertex", entries->TessVertex);
    LoadEntry(FHandle, "gluTessEndContour", entries->TessEndContour);
    LoadEntry(FHandle, "gluTessEndPolygon", entries->TessEndPolygon);
  } catch (...) {
    dlclose(FHandle);
    throw;
  }
  // Kept for the life of the process, as the library itself.
  F = entries.release();
}

const TGLULibrary& TGLULibrary::Instance() {
  // The language lets one thread initialise a local static while others wait, so simultaneous
  // first calls load one library.
  static const TGLULibrary library;
  return library;
}

bool TGLULibrary::Project(GLdouble objX, GLdouble objY, GLdouble objZ, const GLdouble* model, const GLdouble* proj,
                          const GLint* viewport, GLdouble* winX, GLdouble* winY, GLdouble* winZ) const {
  return F->Project(objX, objY, objZ, model, proj, viewport, winX, winY, winZ) != 0;
}

// False when the combined matrix has no inverse; the outputs are then not to be used.
bool TGLULibrary::UnProject(GLdouble winX, GLdouble winY, GLdouble winZ, const GLdouble* model, const GLdouble* proj,
                            const GLint* viewport, GLdouble* objX, GLdouble* objY, GLdouble* objZ) const {
  return F->UnProject(winX, winY, winZ, model, proj, viewport, objX, objY, objZ) != 0;
}

std::vector<TGLUTessPrimitive> TGLULibrary::TessPolygon(const TGLUTessRequest& aRequest) const {
  // Deletes the tessellator on the throwing paths too.
  const auto deleter = [this](GLUtesselator* t) { F->DeleteTess(t); };
  std::unique_ptr<GLUtesselator, decltype(deleter)> tess(F->NewTess(), deleter);
  if (!tess) throw std::runtime_error("The tessellator could not be created.");
  TTessState state;
  // The _DATA variants pass the polygon data to each callback, so state needs no global and
  // parallel calls stay apart.
  F->TessCallback(tess.get(), GLU_TESS_BEGIN_DATA, reinterpret_cast<TCallback>(&TessBegin));
  F->TessCallback(tess.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<TCallback>(&TessVertexOut));
  F->TessCallback(tess.get(), GLU_TESS_END_DATA, reinterpret_cast<TCallback>(&TessEnd));
  F->TessCallback(tess.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<TCallback>(&TessError));
  F->TessCallback(tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<TCallback>(&TessCombine));
  F->TessProperty(tess.get(), GLU_TESS_WINDING_RULE, aRequest.WindingRule);
  F->TessProperty(tess.get(), GLU_TESS_BOUNDARY_ONLY, aRequest.BoundaryOnly ? 1.0 : 0.0);
  // A zero normal makes GLU work one out from the points.
  F->TessNormal(tess.get(), aRequest.Normal[0], aRequest.Normal[1], aRequest.Normal[2]);

  // GLU copies the coordinates but keeps the data pointers until the polygon ends.
  int source = 0;
  // Numbers run on across contours: with contours of 4 and 3 points, the second holds sources 4 to
  // 6.
  for (const TGLUContour& contour : aRequest.Contours)
    for (const TGLUPoint& p : contour) state.Vertices.push_back({p, source++});
  F->TessBeginPolygon(tess.get(), &state);
  // Follows the order in which the points were stored, so it runs on from contour to contour
  // without a reset.
  auto vertex = state.Vertices.begin();
  for (const TGLUContour& contour : aRequest.Contours) {
    F->TessBeginContour(tess.get());
    for (std::size_t i = 0; i < contour.size(); ++i, ++vertex) F->TessVertex(tess.get(), vertex->P.data(), &*vertex);
    F->TessEndContour(tess.get());
  }
  // GLU tessellates inside this call, so the error can be judged only after it. On an error the
  // primitives collected so far are dropped.
  F->TessEndPolygon(tess.get());
  if (state.Error != 0)
    throw std::runtime_error("The tessellator refused the polygon (GLU error " + std::to_string(state.Error) + ").");
  // A member of a local isn't moved by itself on return; without std::move the vertices would be
  // copied.
  return std::move(state.Primitives);
}

}  // namespace korvant
