#pragma once
// A GL facade without a context: records every call with its arguments and answers queries
// deterministically, so drawing code is tested and measured without OpenGL.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cad/GLFacade.h"

namespace korvant {

struct TGLCall {
  std::string Name;          // the GL function without its "gl" prefix, e.g. "Vertex3f"
  std::vector<double> Args;  // numbers in call order; arrays are expanded (4 for colours, 16 for matrices)
  bool operator==(const TGLCall&) const = default;
};

class RecordingGL final : public IGLFacade {
 public:
  const std::vector<TGLCall>& Calls() const { return FCalls; }
  void ClearCalls() { FCalls.clear(); }
  // How many calls of that name were recorded.
  std::size_t Count(const std::string& aName) const;
  // Recording costs time and memory; a benchmark may only need the answers.
  void SetRecording(bool aOn) { FRecording = aOn; }
  // Makes GenLists answer 0 (no name available), as a context that ran out of lists.
  void SetListAllocationFails(bool aFails) { FListAllocationFails = aFails; }
  // The hit records the next RenderMode leaving GL_SELECT copies into the select buffer, and the
  // hit count it answers.
  void ScriptSelection(std::vector<GLuint> aBuffer, GLint aHits);
  // What every following TessPolygon answers. Without a script it answers each outline as one
  // TRIANGLE_FAN (LINE_LOOP with BoundaryOnly): right for one convex outline, a stand-in otherwise.
  void ScriptTessellation(std::vector<TGLUTessPrimitive> aPrimitives);
  // TessPolygon raises std::runtime_error with the text (after recording the call) while set.
  void ScriptTessellationError(std::optional<std::string> aMessage) { FTessellationError = std::move(aMessage); }
  // The extensions IsExtensionSupported answers true for; none until scripted.
  void ScriptExtensions(std::vector<std::string> aNames) { FExtensions = std::move(aNames); }
  // What GetIntegerv answers for MAX_TEXTURE_SIZE (2048 unless scripted).
  void ScriptMaxTextureSize(GLint aSize) { FMaxTextureSize = aSize; }
  // The samples every occlusion query answers as passed (1 unless scripted).
  void ScriptQuerySamples(GLuint aSamples) { FQuerySamples = aSamples; }
  // The depth ReadPixels answers for DEPTH_COMPONENT (1, the cleared far plane, unless scripted).
  void ScriptDepth(GLfloat aDepth) { FDepth = aDepth; }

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
  void DepthMask(bool flag) override;
  void DepthFunc(GLenum func) override;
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
  void GenTextures(GLsizei n, GLuint* textures) override;
  void DeleteTextures(GLsizei n, const GLuint* textures) override;
  void BindTexture(GLenum target, GLuint texture) override;
  void TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                  GLenum type, const void* pixels) override;
  void CopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width,
                      GLsizei height) override;
  void TexGeni(GLenum coord, GLenum pname, GLint param) override;
  void TexGenfv(GLenum coord, GLenum pname, const GLfloat* params) override;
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
  void EnableClientState(GLenum array) override;
  void DisableClientState(GLenum array) override;
  // The pointer calls record size, type, stride and the pointer as a number (an offset into a
  // bound buffer, or an address).
  void VertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
  void NormalPointer(GLenum type, GLsizei stride, const void* pointer) override;
  void ColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
  void TexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
  void DrawArrays(GLenum mode, GLint first, GLsizei count) override;
  // Recorded as mode, count, type, then the indices themselves when they come from memory (no
  // element buffer bound) and are UNSIGNED_INT, else the offset.
  void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) override;
  void LockArraysEXT(GLint first, GLsizei count) override;
  void UnlockArraysEXT() override;
  void ActiveTexture(GLenum texture) override;
  void ClientActiveTexture(GLenum texture) override;
  void MultiTexCoord4fv(GLenum texture, const GLfloat* v) override;
  void GenBuffers(GLsizei n, GLuint* buffers) override;
  void DeleteBuffers(GLsizei n, const GLuint* buffers) override;
  void BindBuffer(GLenum target, GLuint buffer) override;
  // Recorded as target, size, usage.
  void BufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) override;
  void GenQueries(GLsizei n, GLuint* ids) override;
  void DeleteQueries(GLsizei n, const GLuint* ids) override;
  void BeginQuery(GLenum target, GLuint id) override;
  void EndQuery(GLenum target) override;
  void GetQueryObjectuiv(GLuint id, GLenum pname, GLuint* params) override;
  bool IsExtensionSupported(const char* aName) override;
  // VIEWPORT answers the last Viewport call (zeros before one), MAX_TEXTURE_SIZE the scripted size;
  // other queries throw
  // std::invalid_argument, as the recording knows no answer for them.
  void GetIntegerv(GLenum pname, GLint* params) override;
  void ReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* data) override;
  // Recorded as winding rule, boundary flag, normal, contour count, then per contour its point
  // count and points.
  std::vector<TGLUTessPrimitive> TessPolygon(const TGLUTessRequest& aRequest) override;
  // Recorded as the point, then the 16 + 16 matrix elements and the viewport; answered by our own
  // GLU math.
  bool Project(GLdouble objX, GLdouble objY, GLdouble objZ, const GLdouble* model, const GLdouble* proj,
               const GLint* viewport, GLdouble* winX, GLdouble* winY, GLdouble* winZ) override;
  bool UnProject(GLdouble winX, GLdouble winY, GLdouble winZ, const GLdouble* model, const GLdouble* proj,
                 const GLint* viewport, GLdouble* objX, GLdouble* objY, GLdouble* objZ) override;

 private:
  void RecordProjection(const char* aName, GLdouble x, GLdouble y, GLdouble z, const GLdouble* model,
                        const GLdouble* proj, const GLint* viewport);
  void Record(const char* aName, std::initializer_list<double> aArgs);
  void RecordArray(const char* aName, std::initializer_list<double> aHead, const GLfloat* aValues, int aCount);

  std::vector<TGLCall> FCalls;
  bool FRecording = true;
  bool FListAllocationFails = false;
  GLuint FNextList = 1;
  GLuint FNextTexture = 1;
  GLuint FNextBuffer = 1;
  GLuint FNextQuery = 1;
  GLint FMaxTextureSize = 2048;
  GLuint FQuerySamples = 1;
  GLfloat FDepth = 1.0f;
  GLuint FBoundElementBuffer = 0;
  std::vector<std::string> FExtensions;
  GLenum FRenderMode = gl::RENDER;
  std::array<GLint, 4> FViewport{};
  GLuint* FSelectBuffer = nullptr;
  GLsizei FSelectBufferSize = 0;
  std::vector<GLuint> FScriptedSelection;
  GLint FScriptedHits = 0;
  std::optional<std::vector<TGLUTessPrimitive>> FScriptedTessellation;
  std::optional<std::string> FTessellationError;
};

}  // namespace korvant
