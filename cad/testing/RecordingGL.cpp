/*
 * Stands in for a GL context by logging the calls made to it, names and arguments as doubles,
 * while recording is on. Calls that must answer draw on state held here: counters hand out object
 * names, the last viewport is given back, and selection and tessellation return what was scripted
 * beforehand. Switching recording off silences only the log; counters, viewport, bindings and
 * render mode still move on, so later answers don't depend on it. Projection is really computed,
 * through GLUMath.
 */
#include "cad/testing/RecordingGL.h"

#include "cad/GLUMath.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace korvant {

// Names are logged without the gl prefix and compared whole: "BindBuffer" finds the calls,
// "glBindBuffer" gives 0.
std::size_t RecordingGL::Count(const std::string& aName) const {
  return static_cast<std::size_t>(
      std::count_if(FCalls.begin(), FCalls.end(), [&](const TGLCall& c) { return c.Name == aName; }));
}

// Takes effect when RenderMode leaves SELECT. aHits is returned as given and not checked against
// the records in aBuffer, so the two must be made to agree by the caller.
void RecordingGL::ScriptSelection(std::vector<GLuint> aBuffer, GLint aHits) {
  FScriptedSelection = std::move(aBuffer);
  FScriptedHits = aHits;
}

// The answer to later TessPolygon calls until another is set; it isn't used up by a call. An empty
// list is an answer too and yields no primitives.
void RecordingGL::ScriptTessellation(std::vector<TGLUTessPrimitive> aPrimitives) {
  FScriptedTessellation = std::move(aPrimitives);
}

// Floats widen to double unrounded: 0.1f is logged as 0.10000000149…, so compare with the float
// and not with 0.1.
void RecordingGL::Record(const char* aName, std::initializer_list<double> aArgs) {
  if (FRecording) FCalls.push_back({aName, std::vector<double>(aArgs)});
}

// Logs aHead first and then aCount values copied from aValues, so changing the array later leaves
// the log alone. With recording off the array isn't read.
void RecordingGL::RecordArray(const char* aName, std::initializer_list<double> aHead, const GLfloat* aValues,
                              int aCount) {
  if (!FRecording) return;
  TGLCall call{aName, std::vector<double>(aHead)};
  for (int i = 0; i < aCount; ++i) call.Args.push_back(aValues[i]);
  FCalls.push_back(std::move(call));
}

// The explicit double(...) here and below is needed because a braced list refuses an integer
// variable as a double.
void RecordingGL::Begin(GLenum mode) { Record("Begin", {double(mode)}); }
void RecordingGL::End() { Record("End", {}); }
void RecordingGL::Vertex3f(GLfloat x, GLfloat y, GLfloat z) { Record("Vertex3f", {x, y, z}); }
void RecordingGL::Vertex3d(GLdouble x, GLdouble y, GLdouble z) { Record("Vertex3d", {x, y, z}); }
void RecordingGL::Normal3f(GLfloat x, GLfloat y, GLfloat z) { Record("Normal3f", {x, y, z}); }
void RecordingGL::Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { Record("Color4f", {r, g, b, a}); }
void RecordingGL::TexCoord2f(GLfloat s, GLfloat t) { Record("TexCoord2f", {s, t}); }
void RecordingGL::LineWidth(GLfloat width) { Record("LineWidth", {width}); }
void RecordingGL::PointSize(GLfloat size) { Record("PointSize", {size}); }
// Factor 1 with pattern 0x00FF is logged as 1, 255.
void RecordingGL::LineStipple(GLint factor, std::uint16_t pattern) {
  Record("LineStipple", {double(factor), double(pattern)});
}
void RecordingGL::PolygonMode(GLenum face, GLenum mode) { Record("PolygonMode", {double(face), double(mode)}); }
void RecordingGL::PolygonOffset(GLfloat factor, GLfloat units) { Record("PolygonOffset", {factor, units}); }
void RecordingGL::MatrixMode(GLenum mode) { Record("MatrixMode", {double(mode)}); }
void RecordingGL::PushMatrix() { Record("PushMatrix", {}); }
void RecordingGL::PopMatrix() { Record("PopMatrix", {}); }
void RecordingGL::LoadIdentity() { Record("LoadIdentity", {}); }
void RecordingGL::LoadMatrixf(const GLfloat* m) { RecordArray("LoadMatrixf", {}, m, 16); }
void RecordingGL::MultMatrixf(const GLfloat* m) { RecordArray("MultMatrixf", {}, m, 16); }
// Fills the call by hand because RecordArray takes floats, and going through them would lose
// digits of the matrix.
void RecordingGL::MultMatrixd(const GLdouble* m) {
  if (!FRecording) return;
  TGLCall call{"MultMatrixd", {}};
  for (int i = 0; i < 16; ++i) call.Args.push_back(m[i]);
  FCalls.push_back(std::move(call));
}
void RecordingGL::FrontFace(GLenum mode) { Record("FrontFace", {double(mode)}); }
void RecordingGL::ColorMaterial(GLenum face, GLenum mode) { Record("ColorMaterial", {double(face), double(mode)}); }
void RecordingGL::TexEnvi(GLenum target, GLenum pname, GLint param) {
  Record("TexEnvi", {double(target), double(pname), double(param)});
}
void RecordingGL::TexParameteri(GLenum target, GLenum pname, GLint param) {
  Record("TexParameteri", {double(target), double(pname), double(param)});
}
void RecordingGL::EnableClientState(GLenum array) { Record("EnableClientState", {double(array)}); }
void RecordingGL::DisableClientState(GLenum array) { Record("DisableClientState", {double(array)}); }
namespace {
// A double holds whole numbers exactly up to 2^53. With a buffer bound GL reads the pointer as a
// byte offset, so an offset of 12 is logged as 12.
double PointerNumber(const void* p) { return static_cast<double>(reinterpret_cast<std::uintptr_t>(p)); }
}  // namespace
// Logs where the array lies, not what is in it: the vertices aren't read, and a later change to
// them doesn't show.
void RecordingGL::VertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
  Record("VertexPointer", {double(size), double(type), double(stride), PointerNumber(pointer)});
}
void RecordingGL::NormalPointer(GLenum type, GLsizei stride, const void* pointer) {
  Record("NormalPointer", {double(type), double(stride), PointerNumber(pointer)});
}
void RecordingGL::ColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
  Record("ColorPointer", {double(size), double(type), double(stride), PointerNumber(pointer)});
}
void RecordingGL::TexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
  Record("TexCoordPointer", {double(size), double(type), double(stride), PointerNumber(pointer)});
}
void RecordingGL::DrawArrays(GLenum mode, GLint first, GLsizei count) {
  Record("DrawArrays", {double(mode), double(first), double(count)});
}
// Logs the index values themselves where they can be read, otherwise only the pointer as a number.
// Indices 0, 2, 1 in client memory give mode, 3, type, 0, 2, 1; with an element buffer bound and
// offset 24 they give mode, 3, type, 24.
void RecordingGL::DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  if (!FRecording) return;
  TGLCall call{"DrawElements", {double(mode), double(count), double(type)}};
  // With an element buffer bound, indices is an offset and reading through it would crash. Types
  // other than UNSIGNED_INT would be misread as GLuint.
  if (FBoundElementBuffer == 0 && type == gl::UNSIGNED_INT && indices != nullptr) {
    const auto* values = static_cast<const GLuint*>(indices);
    for (GLsizei i = 0; i < count; ++i) call.Args.push_back(values[i]);
  } else {
    call.Args.push_back(PointerNumber(indices));
  }
  FCalls.push_back(std::move(call));
}
void RecordingGL::LockArraysEXT(GLint first, GLsizei count) { Record("LockArraysEXT", {double(first), double(count)}); }
void RecordingGL::UnlockArraysEXT() { Record("UnlockArraysEXT", {}); }
void RecordingGL::ActiveTexture(GLenum texture) { Record("ActiveTexture", {double(texture)}); }
void RecordingGL::ClientActiveTexture(GLenum texture) { Record("ClientActiveTexture", {double(texture)}); }
void RecordingGL::MultiTexCoord4fv(GLenum texture, const GLfloat* v) {
  RecordArray("MultiTexCoord4fv", {double(texture)}, v, 4);
}
// Names are handed out with recording off too, as callers need them: n = 2 with the counter at 5
// gives 5 and 6. The log holds only the count.
void RecordingGL::GenBuffers(GLsizei n, GLuint* buffers) {
  for (GLsizei i = 0; i < n; ++i) buffers[i] = FNextBuffer++;
  Record("GenBuffers", {double(n)});
}
// Logs the names after the count, so a deletion can be matched to the names handed out. They
// aren't reused, as the counter only rises.
void RecordingGL::DeleteBuffers(GLsizei n, const GLuint* buffers) {
  if (!FRecording) return;
  TGLCall call{"DeleteBuffers", {double(n)}};
  for (GLsizei i = 0; i < n; ++i) call.Args.push_back(buffers[i]);
  FCalls.push_back(std::move(call));
}
void RecordingGL::BindBuffer(GLenum target, GLuint buffer) {
  // Kept for DrawElements, which must know whether its pointer is an address or an offset; hence
  // it is tracked with recording off too.
  if (target == gl::ELEMENT_ARRAY_BUFFER) FBoundElementBuffer = buffer;
  Record("BindBuffer", {double(target), double(buffer)});
}
// The contents are neither read nor kept; only target, size and usage reach the log.
void RecordingGL::BufferData(GLenum target, GLsizeiptr size, const void*, GLenum usage) {
  Record("BufferData", {double(target), double(size), double(usage)});
}
// Looks for the whole name in the preset list and leaves no entry in the log.
bool RecordingGL::IsExtensionSupported(const char* aName) {
  return std::find(FExtensions.begin(), FExtensions.end(), aName) != FExtensions.end();
}
void RecordingGL::Translatef(GLfloat x, GLfloat y, GLfloat z) { Record("Translatef", {x, y, z}); }
void RecordingGL::Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) { Record("Rotatef", {angle, x, y, z}); }
void RecordingGL::Scalef(GLfloat x, GLfloat y, GLfloat z) { Record("Scalef", {x, y, z}); }
void RecordingGL::Ortho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
  Record("Ortho", {l, r, b, t, n, f});
}
void RecordingGL::Frustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
  Record("Frustum", {l, r, b, t, n, f});
}
void RecordingGL::Viewport(GLint x, GLint y, GLsizei w, GLsizei h) {
  Record("Viewport", {double(x), double(y), double(w), double(h)});
  // GetIntegerv answers VIEWPORT from this.
  FViewport = {x, y, w, h};
}

// Returns the first of a run of consecutive names: range 3 with the counter at 10 gives 10 and
// moves the counter to 13. Zero is GL's answer for failure, given for a range below 1 or when
// failure is preset; the call is logged even then.
GLuint RecordingGL::GenLists(GLsizei range) {
  Record("GenLists", {double(range)});
  if (FListAllocationFails || range <= 0) return 0;
  const GLuint first = FNextList;
  FNextList += static_cast<GLuint>(range);
  return first;
}
void RecordingGL::DeleteLists(GLuint list, GLsizei range) { Record("DeleteLists", {double(list), double(range)}); }
void RecordingGL::NewList(GLuint list, GLenum mode) { Record("NewList", {double(list), double(mode)}); }
void RecordingGL::EndList() { Record("EndList", {}); }
void RecordingGL::CallList(GLuint list) { Record("CallList", {double(list)}); }
void RecordingGL::Enable(GLenum cap) { Record("Enable", {double(cap)}); }
void RecordingGL::Disable(GLenum cap) { Record("Disable", {double(cap)}); }
void RecordingGL::PushAttrib(GLbitfield mask) { Record("PushAttrib", {double(mask)}); }
void RecordingGL::PopAttrib() { Record("PopAttrib", {}); }
void RecordingGL::BlendFunc(GLenum sfactor, GLenum dfactor) { Record("BlendFunc", {double(sfactor), double(dfactor)}); }
// Flags are logged as 1 for true and 0 for false.
void RecordingGL::DepthMask(bool flag) { Record("DepthMask", {flag ? 1.0 : 0.0}); }
void RecordingGL::DepthFunc(GLenum func) { Record("DepthFunc", {double(func)}); }
void RecordingGL::ColorMask(bool red, bool green, bool blue, bool alpha) {
  Record("ColorMask", {red ? 1.0 : 0.0, green ? 1.0 : 0.0, blue ? 1.0 : 0.0, alpha ? 1.0 : 0.0});
}
void RecordingGL::ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { Record("ClearColor", {r, g, b, a}); }
void RecordingGL::Clear(GLbitfield mask) { Record("Clear", {double(mask)}); }
void RecordingGL::Finish() { Record("Finish", {}); }
void RecordingGL::Materialfv(GLenum face, GLenum pname, const GLfloat* params) {
  // SHININESS is one value, the colours four: read no more than GL would.
  RecordArray("Materialfv", {double(face), double(pname)}, params, pname == gl::SHININESS ? 1 : 4);
}
void RecordingGL::Materialf(GLenum face, GLenum pname, GLfloat param) {
  Record("Materialf", {double(face), double(pname), param});
}
// A spot direction has three components. For another pname four floats are read, so params must
// hold that many.
void RecordingGL::Lightfv(GLenum light, GLenum pname, const GLfloat* params) {
  RecordArray("Lightfv", {double(light), double(pname)}, params, pname == gl::SPOT_DIRECTION ? 3 : 4);
}
void RecordingGL::Lightf(GLenum light, GLenum pname, GLfloat param) {
  Record("Lightf", {double(light), double(pname), param});
}
void RecordingGL::StencilFunc(GLenum func, GLint ref, GLuint mask) {
  Record("StencilFunc", {double(func), double(ref), double(mask)});
}
void RecordingGL::StencilOp(GLenum fail, GLenum zfail, GLenum zpass) {
  Record("StencilOp", {double(fail), double(zfail), double(zpass)});
}
void RecordingGL::StencilMask(GLuint mask) { Record("StencilMask", {double(mask)}); }
void RecordingGL::ClearStencil(GLint s) { Record("ClearStencil", {double(s)}); }
void RecordingGL::Scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  Record("Scissor", {double(x), double(y), double(width), double(height)});
}
void RecordingGL::CopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width,
                                 GLsizei height) {
  Record("CopyTexImage2D",
         {double(target), double(level), double(internalFormat), double(x), double(y), double(width), double(height)});
}
// Queries count on their own, apart from buffers, textures and lists, so one number can name an
// object of each kind.
void RecordingGL::GenQueries(GLsizei n, GLuint* ids) {
  Record("GenQueries", {double(n)});
  for (GLsizei i = 0; i < n; ++i) ids[i] = FNextQuery++;
}
void RecordingGL::DeleteQueries(GLsizei n, const GLuint* ids) {
  if (!FRecording) return;
  TGLCall call{"DeleteQueries", {double(n)}};
  for (GLsizei i = 0; i < n; ++i) call.Args.push_back(ids[i]);
  FCalls.push_back(std::move(call));
}
void RecordingGL::BeginQuery(GLenum target, GLuint id) { Record("BeginQuery", {double(target), double(id)}); }
void RecordingGL::EndQuery(GLenum target) { Record("EndQuery", {double(target)}); }
// Gives the same preset number whatever the id and pname, and regardless of what was drawn between
// BeginQuery and EndQuery.
void RecordingGL::GetQueryObjectuiv(GLuint id, GLenum pname, GLuint* params) {
  Record("GetQueryObjectuiv", {double(id), double(pname)});
  *params = FQuerySamples;
}
void RecordingGL::GenTextures(GLsizei n, GLuint* textures) {
  Record("GenTextures", {double(n)});
  for (GLsizei i = 0; i < n; ++i) textures[i] = FNextTexture++;
}
void RecordingGL::DeleteTextures(GLsizei n, const GLuint* textures) {
  if (!FRecording) return;
  TGLCall call{"DeleteTextures", {double(n)}};
  for (GLsizei i = 0; i < n; ++i) call.Args.push_back(textures[i]);
  FCalls.push_back(std::move(call));
}
void RecordingGL::BindTexture(GLenum target, GLuint texture) { Record("BindTexture", {double(target), double(texture)}); }
// The pixel pointer is left out of the log and not read, so null and real data look the same
// there.
void RecordingGL::TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                             GLenum format, GLenum type, const void*) {
  Record("TexImage2D", {double(target), double(level), double(internalFormat), double(width), double(height),
                        double(format), double(type)});
}
void RecordingGL::TexGeni(GLenum coord, GLenum pname, GLint param) {
  Record("TexGeni", {double(coord), double(pname), double(param)});
}
void RecordingGL::TexGenfv(GLenum coord, GLenum pname, const GLfloat* params) {
  RecordArray("TexGenfv", {double(coord), double(pname)}, params, 4);
}
// Keeps the caller's pointer, not a copy: the buffer must stay alive until RenderMode leaves
// SELECT, which is when it is written.
void RecordingGL::SelectBuffer(GLsizei size, GLuint* buffer) {
  Record("SelectBuffer", {double(size)});
  FSelectBuffer = buffer;
  FSelectBufferSize = size;
}
// The answer depends on the mode being left, not on the new one. Entering SELECT from another mode
// returns 0; the next call, say with RENDER, fills the select buffer and returns the scripted
// hits.
GLint RecordingGL::RenderMode(GLenum mode) {
  Record("RenderMode", {double(mode)});
  // Saved before the new mode overwrites it, since the test below needs the old one.
  const GLenum left = FRenderMode;
  FRenderMode = mode;
  if (left != gl::SELECT) return 0;
  // Like GL: a buffer too small for the records answers -1.
  if (FSelectBuffer == nullptr || FScriptedSelection.size() > static_cast<std::size_t>(FSelectBufferSize)) return -1;
  // The size check above keeps this copy inside the buffer: 8 scripted values for a buffer of 4
  // write nothing. The script stays, so a second selection pass gets the same records.
  std::copy(FScriptedSelection.begin(), FScriptedSelection.end(), FSelectBuffer);
  return FScriptedHits;
}
void RecordingGL::InitNames() { Record("InitNames", {}); }
void RecordingGL::PushName(GLuint name) { Record("PushName", {double(name)}); }
void RecordingGL::PopName() { Record("PopName", {}); }
void RecordingGL::LoadName(GLuint name) { Record("LoadName", {double(name)}); }
// A query it can't answer throws, so a caller doesn't go on with an unset value; the call is in
// the log by then.
void RecordingGL::GetIntegerv(GLenum pname, GLint* params) {
  Record("GetIntegerv", {double(pname)});
  if (pname == gl::MAX_TEXTURE_SIZE) {
    *params = FMaxTextureSize;
    return;
  }
  if (pname != gl::VIEWPORT)
    throw std::invalid_argument("The recording facade answers GetIntegerv only for VIEWPORT and MAX_TEXTURE_SIZE.");
  // Writes four values, x, y, width and height, so params needs room for four.
  std::copy(FViewport.begin(), FViewport.end(), params);
}
void RecordingGL::ReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* data) {
  Record("ReadPixels", {double(x), double(y), double(w), double(h), double(format), double(type)});
  // No framebuffer: the read-back is black and transparent, the same every time.
  if (data != nullptr && w > 0 && h > 0 && format == gl::RGBA && type == gl::UNSIGNED_BYTE)
    std::memset(data, 0, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // Each pixel gets the same preset depth: a 2 × 3 read writes six floats. Other pairs of format
  // and type leave data untouched.
  if (data != nullptr && w > 0 && h > 0 && format == gl::DEPTH_COMPONENT && type == gl::FLOAT)
    std::fill_n(static_cast<GLfloat*>(data), static_cast<std::size_t>(w) * static_cast<std::size_t>(h), FDepth);
}


// Logs the winding rule, the boundary flag, the normal's three components and the number of
// contours, then for each contour its size and its points. A single triangle gives 6 + 1 + 9 = 16
// numbers. The log is written first, so a request that then throws is still in it.
std::vector<TGLUTessPrimitive> RecordingGL::TessPolygon(const TGLUTessRequest& aRequest) {
  if (FRecording) {
    TGLCall call{"TessPolygon",
                 {double(aRequest.WindingRule), aRequest.BoundaryOnly ? 1.0 : 0.0, aRequest.Normal[0],
                  aRequest.Normal[1], aRequest.Normal[2], double(aRequest.Contours.size())}};
    for (const TGLUContour& contour : aRequest.Contours) {
      call.Args.push_back(double(contour.size()));
      for (const TGLUPoint& p : contour) call.Args.insert(call.Args.end(), p.begin(), p.end());
    }
    FCalls.push_back(std::move(call));
  }
  // A preset error comes before a scripted answer, and both before the plain result built below.
  if (FTessellationError) throw std::runtime_error(*FTessellationError);
  if (FScriptedTessellation) return *FScriptedTessellation;
  std::vector<TGLUTessPrimitive> out;
  int source = 0;
  for (const TGLUContour& contour : aRequest.Contours) {
    // No real tessellation: a contour becomes one fan, or one loop for a boundary, with its points
    // in the order given. The winding rule has no effect, and a hole comes out as a fan of its
    // own.
    TGLUTessPrimitive primitive{aRequest.BoundaryOnly ? gl::LINE_LOOP : gl::TRIANGLE_FAN, {}};
    // Sources run on across contours as in TGLULibrary::TessPolygon, and a contour left out below
    // still uses up its numbers: after one of 2 points, a triangle has sources 2, 3 and 4.
    for (const TGLUPoint& p : contour) primitive.Vertices.push_back({p, source++});
    // Fewer than three points fill no area, so such a contour is dropped unless boundaries are
    // asked for.
    if (aRequest.BoundaryOnly || contour.size() >= 3) out.push_back(std::move(primitive));
  }
  return out;
}

// Logs 39 numbers: the point, both matrices of 16 in their memory order, and the viewport. The
// arrays are read only while recording.
void RecordingGL::RecordProjection(const char* aName, GLdouble x, GLdouble y, GLdouble z, const GLdouble* model,
                                   const GLdouble* proj, const GLint* viewport) {
  if (!FRecording) return;
  TGLCall call{aName, {x, y, z}};
  call.Args.insert(call.Args.end(), model, model + 16);
  call.Args.insert(call.Args.end(), proj, proj + 16);
  for (int i = 0; i < 4; ++i) call.Args.push_back(viewport[i]);
  FCalls.push_back(std::move(call));
}

// Logs only the inputs; the window coordinates and the result come from GLUProject, so callers get
// real values with no GLU library loaded.
bool RecordingGL::Project(GLdouble objX, GLdouble objY, GLdouble objZ, const GLdouble* model, const GLdouble* proj,
                          const GLint* viewport, GLdouble* winX, GLdouble* winY, GLdouble* winZ) {
  RecordProjection("Project", objX, objY, objZ, model, proj, viewport);
  return GLUProject(objX, objY, objZ, model, proj, viewport, winX, winY, winZ);
}

// The way back from window to object coordinates, with the same log layout under its own name.
bool RecordingGL::UnProject(GLdouble winX, GLdouble winY, GLdouble winZ, const GLdouble* model, const GLdouble* proj,
                            const GLint* viewport, GLdouble* objX, GLdouble* objY, GLdouble* objZ) {
  RecordProjection("UnProject", winX, winY, winZ, model, proj, viewport);
  return GLUUnProject(winX, winY, winZ, model, proj, viewport, objX, objY, objZ);
}

}  // namespace korvant
