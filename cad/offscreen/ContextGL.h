/*
 * Lets drawing code written against IGLFacade run on a live GL context. Construction needs a
 * resolver tied to that context; afterwards the object depends only on its private pointer table
 * and on the context being current when it is called. Most methods forward directly. Extension
 * methods become harmless no-ops where the context lacks them, so code asks IsExtensionSupported
 * once and chooses its drawing path. The projection and tessellation methods use GLU and leave the
 * GL state alone.
 */
#pragma once
// The GL facade on a real OpenGL 1.x context: every function is resolved once, through the
// lookup of the context it draws into (OSMesaGetProcAddress for off-screen pictures, the Qt
// context's getProcAddress for the view), so several contexts can live in one program.

#include <functional>
#include <memory>
#include <string>

#include "cad/GLFacade.h"

namespace korvant {

// Answers the address of a GL function by name, nullptr when the context has none.
using TGLProcResolver = std::function<void*(const char* aName)>;

// Owns the pointer table but neither the context nor any GL object made through it. The unique_ptr
// makes the class movable in principle, but the declared destructor suppresses the implicit move,
// so objects can be neither copied nor moved; pass them by reference or pointer.
class ContextGL final : public IGLFacade {
 public:
  // Throws std::runtime_error naming the first function the context does not have.
  explicit ContextGL(const TGLProcResolver& aResolver);
  ~ContextGL() override;

  void Begin(GLenum mode) override;
  void End() override;
  void Vertex3f(GLfloat x, GLfloat y, GLfloat z) override;
  void Vertex3d(GLdouble x, GLdouble y, GLdouble z) override;
  void Normal3f(GLfloat x, GLfloat y, GLfloat z) override;
  void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) override;
  void TexCoord2f(GLfloat s, GLfloat t) override;
  void LineWidth(GLfloat width) override;
  void PointSize(GLfloat size) override;
  void LineStipple(GLint factor, std::uint16_t pattern) override;
  void PolygonMode(GLenum face, GLenum mode) override;
  void PolygonOffset(GLfloat factor, GLfloat units) override;
  void MatrixMode(GLenum mode) override;
  void PushMatrix() override;
  void PopMatrix() override;
  void LoadIdentity() override;
  void LoadMatrixf(const GLfloat* m) override;
  void MultMatrixf(const GLfloat* m) override;
  void MultMatrixd(const GLdouble* m) override;
  void Translatef(GLfloat x, GLfloat y, GLfloat z) override;
  void Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) override;
  void Scalef(GLfloat x, GLfloat y, GLfloat z) override;
  void Ortho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) override;
  void Frustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) override;
  void Viewport(GLint x, GLint y, GLsizei w, GLsizei h) override;
  // The caller owns the lists and has to give them back with DeleteLists, using the same first
  // name and range.
  GLuint GenLists(GLsizei range) override;
  void DeleteLists(GLuint list, GLsizei range) override;
  void NewList(GLuint list, GLenum mode) override;
  void EndList() override;
  void CallList(GLuint list) override;
  void Enable(GLenum cap) override;
  void Disable(GLenum cap) override;
  void PushAttrib(GLbitfield mask) override;
  void PopAttrib() override;
  void BlendFunc(GLenum sfactor, GLenum dfactor) override;
  // While writing is off, Clear leaves the depth buffer unchanged as well, so turn it on again
  // before clearing.
  void DepthMask(bool flag) override;
  void DepthFunc(GLenum func) override;
  // Affects colour clears too, not only drawing.
  void ColorMask(bool red, bool green, bool blue, bool alpha) override;
  void ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) override;
  void Clear(GLbitfield mask) override;
  void Finish() override;
  void Materialfv(GLenum face, GLenum pname, const GLfloat* params) override;
  void Materialf(GLenum face, GLenum pname, GLfloat param) override;
  void Lightfv(GLenum light, GLenum pname, const GLfloat* params) override;
  void Lightf(GLenum light, GLenum pname, GLfloat param) override;
  void StencilFunc(GLenum func, GLint ref, GLuint mask) override;
  void StencilOp(GLenum fail, GLenum zfail, GLenum zpass) override;
  void StencilMask(GLuint mask) override;
  void ClearStencil(GLint s) override;
  void Scissor(GLint x, GLint y, GLsizei width, GLsizei height) override;
  // Writes n names to textures, which must have room for them; the caller deletes them later.
  void GenTextures(GLsizei n, GLuint* textures) override;
  void DeleteTextures(GLsizei n, const GLuint* textures) override;
  void BindTexture(GLenum target, GLuint texture) override;
  void TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                  GLenum type, const void* pixels) override;
  void CopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width,
                      GLsizei height) override;
  void TexGeni(GLenum coord, GLenum pname, GLint param) override;
  void TexGenfv(GLenum coord, GLenum pname, const GLfloat* params) override;
  // Call order for picking: SelectBuffer, RenderMode to selection, InitNames, then PushName before
  // the first LoadName, because LoadName needs an entry on the stack to replace.
  void SelectBuffer(GLsizei size, GLuint* buffer) override;
  GLint RenderMode(GLenum mode) override;
  void InitNames() override;
  void PushName(GLuint name) override;
  void PopName() override;
  void LoadName(GLuint name) override;
  void FrontFace(GLenum mode) override;
  void ColorMaterial(GLenum face, GLenum mode) override;
  void TexEnvi(GLenum target, GLenum pname, GLint param) override;
  void TexParameteri(GLenum target, GLenum pname, GLint param) override;
  // Client array state is separate from Enable and Disable, and is not saved by PushAttrib.
  void EnableClientState(GLenum array) override;
  void DisableClientState(GLenum array) override;
  void VertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
  void NormalPointer(GLenum type, GLsizei stride, const void* pointer) override;
  void ColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
  void TexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
  void DrawArrays(GLenum mode, GLint first, GLsizei count) override;
  void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) override;
  // The extension functions below do nothing when the context lacks them; IsExtensionSupported
  // answers false for their extension then.
  void LockArraysEXT(GLint first, GLsizei count) override;
  // Ends the lock; array data should not be changed between the two calls.
  void UnlockArraysEXT() override;
  void ActiveTexture(GLenum texture) override;
  void ClientActiveTexture(GLenum texture) override;
  void MultiTexCoord4fv(GLenum texture, const GLfloat* v) override;
  // Gives n names, all 0 when the context has no buffer objects.
  void GenBuffers(GLsizei n, GLuint* buffers) override;
  void DeleteBuffers(GLsizei n, const GLuint* buffers) override;
  void BindBuffer(GLenum target, GLuint buffer) override;
  void BufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) override;
  void GenQueries(GLsizei n, GLuint* ids) override;
  void DeleteQueries(GLsizei n, const GLuint* ids) override;
  void BeginQuery(GLenum target, GLuint id) override;
  void EndQuery(GLenum target) override;
  void GetQueryObjectuiv(GLuint id, GLenum pname, GLuint* params) override;
  // Not const, because the first successful call stores the extension list. aName must not be
  // null, as it is turned into a std::string.
  bool IsExtensionSupported(const char* aName) override;
  void GetIntegerv(GLenum pname, GLint* params) override;
  // Origin is GL's lower left corner, so the first row written is the bottom one of the rectangle.
  void ReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* data) override;
  // The system's GLU, loaded on first use (TGLULibrary); throws when it is missing.
  std::vector<TGLUTessPrimitive> TessPolygon(const TGLUTessRequest& aRequest) override;
  // The answer is false when the point cannot be projected, so check it before using winX, winY
  // and winZ.
  bool Project(GLdouble objX, GLdouble objY, GLdouble objZ, const GLdouble* model, const GLdouble* proj,
               const GLint* viewport, GLdouble* winX, GLdouble* winY, GLdouble* winZ) override;
  // The inverse of Project. winZ is a depth from 0 at the near plane to 1 at the far plane under
  // GL's default depth range.
  bool UnProject(GLdouble winX, GLdouble winY, GLdouble winZ, const GLdouble* model, const GLdouble* proj,
                 const GLint* viewport, GLdouble* objX, GLdouble* objY, GLdouble* objZ) override;

 private:
  // Only declared here, which keeps the pointer types out of every file that includes this header.
  struct TTable;
  // Set in the constructor and never replaced, so it is non-null for the object's whole life.
  std::unique_ptr<TTable> F;
};

}  // namespace korvant
