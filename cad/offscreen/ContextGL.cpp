/*
 * Carries GL calls to function pointers held in a table that belongs to the object, so objects
 * made for different contexts never mix their addresses. The constructor fills the table: core
 * functions must be found or it throws, while extension functions may stay null. The forwarders
 * follow that split, calling core pointers unchecked and testing optional ones first.
 * IsExtensionSupported combines the context's own extension list with what the table really holds.
 * Tessellation and projection bypass the table and go to the shared TGLULibrary instance. The
 * matching context must be current whenever a GL forwarder runs.
 */
#include "cad/offscreen/ContextGL.h"

#include <stdexcept>
#include <string>

#include "cad/offscreen/GLULibrary.h"

namespace korvant {

// The GL entry points; GL's boolean is an unsigned char, its other types match the facade's.
struct ContextGL::TTable {
  // The fields from here to GetString are required: the constructor has filled them or thrown, so
  // the forwarders call them without a null check. A field added here without its own Resolve line
  // would stay null and crash on its first call.
  void (*Begin)(GLenum) = nullptr;
  void (*End)() = nullptr;
  void (*Vertex3f)(GLfloat, GLfloat, GLfloat) = nullptr;
  void (*Vertex3d)(GLdouble, GLdouble, GLdouble) = nullptr;
  void (*Normal3f)(GLfloat, GLfloat, GLfloat) = nullptr;
  void (*Color4f)(GLfloat, GLfloat, GLfloat, GLfloat) = nullptr;
  void (*TexCoord2f)(GLfloat, GLfloat) = nullptr;
  void (*LineWidth)(GLfloat) = nullptr;
  void (*PointSize)(GLfloat) = nullptr;
  void (*LineStipple)(GLint, std::uint16_t) = nullptr;
  void (*PolygonMode)(GLenum, GLenum) = nullptr;
  void (*PolygonOffset)(GLfloat, GLfloat) = nullptr;
  void (*MatrixMode)(GLenum) = nullptr;
  void (*PushMatrix)() = nullptr;
  void (*PopMatrix)() = nullptr;
  void (*LoadIdentity)() = nullptr;
  void (*LoadMatrixf)(const GLfloat*) = nullptr;
  void (*MultMatrixf)(const GLfloat*) = nullptr;
  void (*Translatef)(GLfloat, GLfloat, GLfloat) = nullptr;
  void (*Rotatef)(GLfloat, GLfloat, GLfloat, GLfloat) = nullptr;
  void (*Scalef)(GLfloat, GLfloat, GLfloat) = nullptr;
  void (*Ortho)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) = nullptr;
  void (*Frustum)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) = nullptr;
  void (*Viewport)(GLint, GLint, GLsizei, GLsizei) = nullptr;
  GLuint (*GenLists)(GLsizei) = nullptr;
  void (*DeleteLists)(GLuint, GLsizei) = nullptr;
  void (*NewList)(GLuint, GLenum) = nullptr;
  void (*EndList)() = nullptr;
  void (*CallList)(GLuint) = nullptr;
  void (*Enable)(GLenum) = nullptr;
  void (*Disable)(GLenum) = nullptr;
  void (*PushAttrib)(GLbitfield) = nullptr;
  void (*PopAttrib)() = nullptr;
  void (*BlendFunc)(GLenum, GLenum) = nullptr;
  // Takes GL's one-byte boolean, so the forwarder converts the facade's bool to 0 or 1 before the
  // call.
  void (*DepthMask)(unsigned char) = nullptr;
  void (*ClearColor)(GLfloat, GLfloat, GLfloat, GLfloat) = nullptr;
  void (*Clear)(GLbitfield) = nullptr;
  void (*Finish)() = nullptr;
  void (*Materialfv)(GLenum, GLenum, const GLfloat*) = nullptr;
  void (*Materialf)(GLenum, GLenum, GLfloat) = nullptr;
  void (*Lightfv)(GLenum, GLenum, const GLfloat*) = nullptr;
  void (*Lightf)(GLenum, GLenum, GLfloat) = nullptr;
  void (*StencilFunc)(GLenum, GLint, GLuint) = nullptr;
  void (*StencilOp)(GLenum, GLenum, GLenum) = nullptr;
  void (*StencilMask)(GLuint) = nullptr;
  void (*ClearStencil)(GLint) = nullptr;
  void (*Scissor)(GLint, GLint, GLsizei, GLsizei) = nullptr;
  void (*GenTextures)(GLsizei, GLuint*) = nullptr;
  void (*DeleteTextures)(GLsizei, const GLuint*) = nullptr;
  void (*BindTexture)(GLenum, GLuint) = nullptr;
  // glTexImage2D has a border argument (always 0 here) that the facade leaves out.
  void (*TexImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) = nullptr;
  void (*TexGeni)(GLenum, GLenum, GLint) = nullptr;
  void (*TexGenfv)(GLenum, GLenum, const GLfloat*) = nullptr;
  void (*SelectBuffer)(GLsizei, GLuint*) = nullptr;
  GLint (*RenderMode)(GLenum) = nullptr;
  void (*InitNames)() = nullptr;
  void (*PushName)(GLuint) = nullptr;
  void (*PopName)() = nullptr;
  void (*LoadName)(GLuint) = nullptr;
  void (*GetIntegerv)(GLenum, GLint*) = nullptr;
  void (*ReadPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*) = nullptr;
  void (*MultMatrixd)(const GLdouble*) = nullptr;
  void (*FrontFace)(GLenum) = nullptr;
  void (*ColorMaterial)(GLenum, GLenum) = nullptr;
  void (*TexEnvi)(GLenum, GLenum, GLint) = nullptr;
  void (*DepthFunc)(GLenum) = nullptr;
  void (*ColorMask)(unsigned char, unsigned char, unsigned char, unsigned char) = nullptr;
  // Here too the last argument is a border width that the facade does not expose.
  void (*CopyTexImage2D)(GLenum, GLint, GLenum, GLint, GLint, GLsizei, GLsizei, GLint) = nullptr;
  void (*TexParameteri)(GLenum, GLenum, GLint) = nullptr;
  void (*EnableClientState)(GLenum) = nullptr;
  void (*DisableClientState)(GLenum) = nullptr;
  void (*VertexPointer)(GLint, GLenum, GLsizei, const void*) = nullptr;
  void (*NormalPointer)(GLenum, GLsizei, const void*) = nullptr;
  void (*ColorPointer)(GLint, GLenum, GLsizei, const void*) = nullptr;
  void (*TexCoordPointer)(GLint, GLenum, GLsizei, const void*) = nullptr;
  void (*DrawArrays)(GLenum, GLint, GLsizei) = nullptr;
  void (*DrawElements)(GLenum, GLsizei, GLenum, const void*) = nullptr;
  // Serves IsExtensionSupported alone; ContextGL has no forwarder for it.
  const unsigned char* (*GetString)(GLenum) = nullptr;
  // Optional: extensions and later versions.
  void (*LockArraysEXT)(GLint, GLsizei) = nullptr;
  // Belongs with LockArraysEXT: the extension is reported as supported only when both pointers are
  // set.
  void (*UnlockArraysEXT)() = nullptr;
  // Each optional pointer is looked up and tested on its own, so one function of a group can be
  // present while another is null. Callers learn whether a group is complete from
  // IsExtensionSupported, not from the forwarders.
  void (*ActiveTexture)(GLenum) = nullptr;
  void (*ClientActiveTexture)(GLenum) = nullptr;
  void (*MultiTexCoord4fv)(GLenum, const GLfloat*) = nullptr;
  void (*GenBuffers)(GLsizei, GLuint*) = nullptr;
  void (*DeleteBuffers)(GLsizei, const GLuint*) = nullptr;
  void (*BindBuffer)(GLenum, GLuint) = nullptr;
  void (*BufferData)(GLenum, GLsizeiptr, const void*, GLenum) = nullptr;
  void (*GenQueries)(GLsizei, GLuint*) = nullptr;
  void (*DeleteQueries)(GLsizei, const GLuint*) = nullptr;
  void (*BeginQuery)(GLenum, GLuint) = nullptr;
  void (*EndQuery)(GLenum) = nullptr;
  void (*GetQueryObjectuiv)(GLuint, GLenum, GLuint*) = nullptr;
  // A copy of the context's extension names, separated by spaces; empty until the first successful
  // read.
  std::string Extensions;
  // Tells a list that was read and is empty from one not read yet. A failed read leaves it false,
  // so the next question asks GL again.
  bool ExtensionsRead = false;
};

namespace {
// F is deduced from the table field, so the field's declaration alone decides how the address is
// called. The cast accepts any signature: a field whose parameters differ from the GL prototype
// compiles and then passes wrong arguments at run time.
template <class F>
void Resolve(const TGLProcResolver& aResolver, const char* aName, F& aTarget) {
  void* address = aResolver(aName);
  // Stops at the first missing function, so the message names one function even when several are
  // absent.
  if (address == nullptr) throw std::runtime_error(std::string("The GL context has no function ") + aName + ".");
  aTarget = reinterpret_cast<F>(address);
}
// The core name first, then the extension's; nullptr stays when the context has neither.
template <class F>
void ResolveOptional(const TGLProcResolver& aResolver, std::initializer_list<const char*> aNames, F& aTarget) {
  // The order of the names is the order of preference, and the loop ends at the first hit. With
  // glBindBuffer missing and glBindBufferARB present, the second pass stores the ARB address; the
  // two take the same arguments, so one field fits both.
  for (const char* name : aNames) {
    if (void* address = aResolver(name)) {
      aTarget = reinterpret_cast<F>(address);
      return;
    }
  }
}
// The value of GL_EXTENSIONS, for which glGetString answers one string with all the names.
constexpr GLenum GLExtensionsName = 0x1F03;
}  // namespace

// The resolver is used only during construction and is not kept. When a lookup throws, the
// unique_ptr already holding the table frees it, and no object comes into being. Each name string
// must belong to the field beside it, since nothing checks the pairing.
ContextGL::ContextGL(const TGLProcResolver& aResolver) : F(std::make_unique<TTable>()) {
  Resolve(aResolver, "glBegin", F->Begin);
  Resolve(aResolver, "glEnd", F->End);
  Resolve(aResolver, "glVertex3f", F->Vertex3f);
  Resolve(aResolver, "glVertex3d", F->Vertex3d);
  Resolve(aResolver, "glNormal3f", F->Normal3f);
  Resolve(aResolver, "glColor4f", F->Color4f);
  Resolve(aResolver, "glTexCoord2f", F->TexCoord2f);
  Resolve(aResolver, "glLineWidth", F->LineWidth);
  Resolve(aResolver, "glPointSize", F->PointSize);
  Resolve(aResolver, "glLineStipple", F->LineStipple);
  Resolve(aResolver, "glPolygonMode", F->PolygonMode);
  Resolve(aResolver, "glPolygonOffset", F->PolygonOffset);
  Resolve(aResolver, "glMatrixMode", F->MatrixMode);
  Resolve(aResolver, "glPushMatrix", F->PushMatrix);
  Resolve(aResolver, "glPopMatrix", F->PopMatrix);
  Resolve(aResolver, "glLoadIdentity", F->LoadIdentity);
  Resolve(aResolver, "glLoadMatrixf", F->LoadMatrixf);
  Resolve(aResolver, "glMultMatrixf", F->MultMatrixf);
  Resolve(aResolver, "glTranslatef", F->Translatef);
  Resolve(aResolver, "glRotatef", F->Rotatef);
  Resolve(aResolver, "glScalef", F->Scalef);
  Resolve(aResolver, "glOrtho", F->Ortho);
  Resolve(aResolver, "glFrustum", F->Frustum);
  Resolve(aResolver, "glViewport", F->Viewport);
  Resolve(aResolver, "glGenLists", F->GenLists);
  Resolve(aResolver, "glDeleteLists", F->DeleteLists);
  Resolve(aResolver, "glNewList", F->NewList);
  Resolve(aResolver, "glEndList", F->EndList);
  Resolve(aResolver, "glCallList", F->CallList);
  Resolve(aResolver, "glEnable", F->Enable);
  Resolve(aResolver, "glDisable", F->Disable);
  Resolve(aResolver, "glPushAttrib", F->PushAttrib);
  Resolve(aResolver, "glPopAttrib", F->PopAttrib);
  Resolve(aResolver, "glBlendFunc", F->BlendFunc);
  Resolve(aResolver, "glDepthMask", F->DepthMask);
  Resolve(aResolver, "glClearColor", F->ClearColor);
  Resolve(aResolver, "glClear", F->Clear);
  Resolve(aResolver, "glFinish", F->Finish);
  Resolve(aResolver, "glMaterialfv", F->Materialfv);
  Resolve(aResolver, "glMaterialf", F->Materialf);
  Resolve(aResolver, "glLightfv", F->Lightfv);
  Resolve(aResolver, "glLightf", F->Lightf);
  Resolve(aResolver, "glStencilFunc", F->StencilFunc);
  Resolve(aResolver, "glStencilOp", F->StencilOp);
  Resolve(aResolver, "glStencilMask", F->StencilMask);
  Resolve(aResolver, "glClearStencil", F->ClearStencil);
  Resolve(aResolver, "glScissor", F->Scissor);
  Resolve(aResolver, "glGenTextures", F->GenTextures);
  Resolve(aResolver, "glDeleteTextures", F->DeleteTextures);
  Resolve(aResolver, "glBindTexture", F->BindTexture);
  Resolve(aResolver, "glTexImage2D", F->TexImage2D);
  Resolve(aResolver, "glTexGeni", F->TexGeni);
  Resolve(aResolver, "glTexGenfv", F->TexGenfv);
  Resolve(aResolver, "glSelectBuffer", F->SelectBuffer);
  Resolve(aResolver, "glRenderMode", F->RenderMode);
  Resolve(aResolver, "glInitNames", F->InitNames);
  Resolve(aResolver, "glPushName", F->PushName);
  Resolve(aResolver, "glPopName", F->PopName);
  Resolve(aResolver, "glLoadName", F->LoadName);
  Resolve(aResolver, "glGetIntegerv", F->GetIntegerv);
  Resolve(aResolver, "glReadPixels", F->ReadPixels);
  Resolve(aResolver, "glDepthFunc", F->DepthFunc);
  Resolve(aResolver, "glColorMask", F->ColorMask);
  Resolve(aResolver, "glCopyTexImage2D", F->CopyTexImage2D);
  Resolve(aResolver, "glMultMatrixd", F->MultMatrixd);
  Resolve(aResolver, "glFrontFace", F->FrontFace);
  Resolve(aResolver, "glColorMaterial", F->ColorMaterial);
  Resolve(aResolver, "glTexEnvi", F->TexEnvi);
  Resolve(aResolver, "glTexParameteri", F->TexParameteri);
  Resolve(aResolver, "glEnableClientState", F->EnableClientState);
  Resolve(aResolver, "glDisableClientState", F->DisableClientState);
  Resolve(aResolver, "glVertexPointer", F->VertexPointer);
  Resolve(aResolver, "glNormalPointer", F->NormalPointer);
  Resolve(aResolver, "glColorPointer", F->ColorPointer);
  Resolve(aResolver, "glTexCoordPointer", F->TexCoordPointer);
  Resolve(aResolver, "glDrawArrays", F->DrawArrays);
  Resolve(aResolver, "glDrawElements", F->DrawElements);
  Resolve(aResolver, "glGetString", F->GetString);
  // Missing functions are accepted from here on. This extension has no core counterpart, so there
  // is just one name to try.
  ResolveOptional(aResolver, {"glLockArraysEXT"}, F->LockArraysEXT);
  ResolveOptional(aResolver, {"glUnlockArraysEXT"}, F->UnlockArraysEXT);
  // Later contexts offer the plain name and older ones may have only the ARB name; callers of the
  // forwarder see no difference.
  ResolveOptional(aResolver, {"glActiveTexture", "glActiveTextureARB"}, F->ActiveTexture);
  ResolveOptional(aResolver, {"glClientActiveTexture", "glClientActiveTextureARB"}, F->ClientActiveTexture);
  ResolveOptional(aResolver, {"glMultiTexCoord4fv", "glMultiTexCoord4fvARB"}, F->MultiTexCoord4fv);
  ResolveOptional(aResolver, {"glGenBuffers", "glGenBuffersARB"}, F->GenBuffers);
  ResolveOptional(aResolver, {"glDeleteBuffers", "glDeleteBuffersARB"}, F->DeleteBuffers);
  ResolveOptional(aResolver, {"glBindBuffer", "glBindBufferARB"}, F->BindBuffer);
  ResolveOptional(aResolver, {"glBufferData", "glBufferDataARB"}, F->BufferData);
  ResolveOptional(aResolver, {"glGenQueries", "glGenQueriesARB"}, F->GenQueries);
  ResolveOptional(aResolver, {"glDeleteQueries", "glDeleteQueriesARB"}, F->DeleteQueries);
  ResolveOptional(aResolver, {"glBeginQuery", "glBeginQueryARB"}, F->BeginQuery);
  ResolveOptional(aResolver, {"glEndQuery", "glEndQueryARB"}, F->EndQuery);
  ResolveOptional(aResolver, {"glGetQueryObjectuiv", "glGetQueryObjectuivARB"}, F->GetQueryObjectuiv);
}

// Defined here because destroying the unique_ptr needs the complete TTable, which the header only
// declares. It makes no GL call, so lists, textures, buffers and queries must be deleted through
// the forwarders while the context still exists.
ContextGL::~ContextGL() = default;

// Like the other core forwarders, this adds no checks and reads no GL error: wrong enums or a
// missing End are left to the context to record. Between Begin and End, GL accepts little more
// than vertex data calls.
void ContextGL::Begin(GLenum mode) { F->Begin(mode); }
void ContextGL::End() { F->End(); }
void ContextGL::Vertex3f(GLfloat x, GLfloat y, GLfloat z) { F->Vertex3f(x, y, z); }
void ContextGL::Vertex3d(GLdouble x, GLdouble y, GLdouble z) { F->Vertex3d(x, y, z); }
void ContextGL::Normal3f(GLfloat x, GLfloat y, GLfloat z) { F->Normal3f(x, y, z); }
void ContextGL::Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { F->Color4f(r, g, b, a); }
void ContextGL::TexCoord2f(GLfloat s, GLfloat t) { F->TexCoord2f(s, t); }
void ContextGL::LineWidth(GLfloat width) { F->LineWidth(width); }
void ContextGL::PointSize(GLfloat size) { F->PointSize(size); }
void ContextGL::LineStipple(GLint factor, std::uint16_t pattern) { F->LineStipple(factor, pattern); }
void ContextGL::PolygonMode(GLenum face, GLenum mode) { F->PolygonMode(face, mode); }
void ContextGL::PolygonOffset(GLfloat factor, GLfloat units) { F->PolygonOffset(factor, units); }
void ContextGL::MatrixMode(GLenum mode) { F->MatrixMode(mode); }
void ContextGL::PushMatrix() { F->PushMatrix(); }
void ContextGL::PopMatrix() { F->PopMatrix(); }
void ContextGL::LoadIdentity() { F->LoadIdentity(); }
// The 16 values are in GL's column order, so a translation sits in elements 12, 13 and 14. A
// matrix stored by rows has to be transposed before it comes here.
void ContextGL::LoadMatrixf(const GLfloat* m) { F->LoadMatrixf(m); }
void ContextGL::MultMatrixf(const GLfloat* m) { F->MultMatrixf(m); }
void ContextGL::Translatef(GLfloat x, GLfloat y, GLfloat z) { F->Translatef(x, y, z); }
void ContextGL::Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) { F->Rotatef(angle, x, y, z); }
void ContextGL::Scalef(GLfloat x, GLfloat y, GLfloat z) { F->Scalef(x, y, z); }
void ContextGL::Ortho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) { F->Ortho(l, r, b, t, n, f); }
void ContextGL::Frustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) { F->Frustum(l, r, b, t, n, f); }
void ContextGL::Viewport(GLint x, GLint y, GLsizei w, GLsizei h) { F->Viewport(x, y, w, h); }
// Answers the first name of a contiguous range, or 0 when GL could not reserve one. For a range of
// 3 and the answer 5, the lists are 5, 6 and 7, and DeleteLists(5, 3) frees them together.
GLuint ContextGL::GenLists(GLsizei range) { return F->GenLists(range); }
void ContextGL::DeleteLists(GLuint list, GLsizei range) { F->DeleteLists(list, range); }
// Until EndList, most forwarded calls are recorded into the list instead of only being drawn.
// Queries such as GetIntegerv and ReadPixels still run at once, and lists cannot be nested while
// being compiled.
void ContextGL::NewList(GLuint list, GLenum mode) { F->NewList(list, mode); }
void ContextGL::EndList() { F->EndList(); }
void ContextGL::CallList(GLuint list) { F->CallList(list); }
void ContextGL::Enable(GLenum cap) { F->Enable(cap); }
void ContextGL::Disable(GLenum cap) { F->Disable(cap); }
// Must be matched by PopAttrib. GL's attribute stack has a limited depth, and an unmatched push
// leaves the saved state on it for good.
void ContextGL::PushAttrib(GLbitfield mask) { F->PushAttrib(mask); }
void ContextGL::PopAttrib() { F->PopAttrib(); }
void ContextGL::BlendFunc(GLenum sfactor, GLenum dfactor) { F->BlendFunc(sfactor, dfactor); }
void ContextGL::DepthMask(bool flag) { F->DepthMask(static_cast<unsigned char>(flag ? 1 : 0)); }
void ContextGL::ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { F->ClearColor(r, g, b, a); }
void ContextGL::Clear(GLbitfield mask) { F->Clear(mask); }
void ContextGL::Finish() { F->Finish(); }
void ContextGL::Materialfv(GLenum face, GLenum pname, const GLfloat* params) { F->Materialfv(face, pname, params); }
void ContextGL::Materialf(GLenum face, GLenum pname, GLfloat param) { F->Materialf(face, pname, param); }
void ContextGL::Lightfv(GLenum light, GLenum pname, const GLfloat* params) { F->Lightfv(light, pname, params); }
void ContextGL::Lightf(GLenum light, GLenum pname, GLfloat param) { F->Lightf(light, pname, param); }
void ContextGL::StencilFunc(GLenum func, GLint ref, GLuint mask) { F->StencilFunc(func, ref, mask); }
void ContextGL::StencilOp(GLenum fail, GLenum zfail, GLenum zpass) { F->StencilOp(fail, zfail, zpass); }
void ContextGL::StencilMask(GLuint mask) { F->StencilMask(mask); }
void ContextGL::ClearStencil(GLint s) { F->ClearStencil(s); }
void ContextGL::Scissor(GLint x, GLint y, GLsizei width, GLsizei height) { F->Scissor(x, y, width, height); }
void ContextGL::GenTextures(GLsizei n, GLuint* textures) { F->GenTextures(n, textures); }
void ContextGL::DeleteTextures(GLsizei n, const GLuint* textures) { F->DeleteTextures(n, textures); }
void ContextGL::BindTexture(GLenum target, GLuint texture) { F->BindTexture(target, texture); }
// The 0 between height and format is the border width. The pixel data is read during the call, so
// the caller may free it afterwards. A null pointer allocates the texture with undefined contents.
void ContextGL::TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLenum format, GLenum type, const void* pixels) { F->TexImage2D(target, level, internalFormat, width, height, 0, format, type, pixels); }
void ContextGL::TexGeni(GLenum coord, GLenum pname, GLint param) { F->TexGeni(coord, pname, param); }
void ContextGL::TexGenfv(GLenum coord, GLenum pname, const GLfloat* params) { F->TexGenfv(coord, pname, params); }
// GL keeps this pointer and writes hits to it later, so the buffer must outlive selection mode. It
// has to be set before RenderMode switches to selection.
void ContextGL::SelectBuffer(GLsizei size, GLuint* buffer) { F->SelectBuffer(size, buffer); }
// The answer belongs to the mode being left: leaving selection gives the number of hit records, or
// a negative number when the buffer was too small. Leaving normal rendering gives 0.
GLint ContextGL::RenderMode(GLenum mode) { return F->RenderMode(mode); }
void ContextGL::InitNames() { F->InitNames(); }
void ContextGL::PushName(GLuint name) { F->PushName(name); }
void ContextGL::PopName() { F->PopName(); }
void ContextGL::LoadName(GLuint name) { F->LoadName(name); }
// GL writes as many values as pname has, so the array must be large enough; the viewport, for
// instance, needs four.
void ContextGL::GetIntegerv(GLenum pname, GLint* params) { F->GetIntegerv(pname, params); }
// No pixel store state is set here, so rows follow the context's pack alignment. Under GL's
// default of 4, a row of 3 pixels in byte RGB takes 12 bytes rather than 9, and data must have
// room for the padding.
void ContextGL::ReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* data) { F->ReadPixels(x, y, w, h, format, type, data); }

void ContextGL::MultMatrixd(const GLdouble* m) { F->MultMatrixd(m); }
void ContextGL::FrontFace(GLenum mode) { F->FrontFace(mode); }
void ContextGL::ColorMaterial(GLenum face, GLenum mode) { F->ColorMaterial(face, mode); }
void ContextGL::TexEnvi(GLenum target, GLenum pname, GLint param) { F->TexEnvi(target, pname, param); }
void ContextGL::DepthFunc(GLenum func) { F->DepthFunc(func); }
// Each bool converts implicitly to an unsigned char of 0 or 1, the same values DepthMask passes by
// an explicit cast.
void ContextGL::ColorMask(bool red, bool green, bool blue, bool alpha) { F->ColorMask(red, green, blue, alpha); }
void ContextGL::CopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width,
                               GLsizei height) {
  // Copies from the current read buffer inside the context, so the drawing has to be finished
  // before this call and not yet cleared. The closing 0 is the border width.
  F->CopyTexImage2D(target, level, internalFormat, x, y, width, height, 0);
}
// Without query support the ids are set to 0, a name GL never hands out, so the caller does not go
// on with uninitialised values.
void ContextGL::GenQueries(GLsizei n, GLuint* ids) {
  if (F->GenQueries) {
    F->GenQueries(n, ids);
  } else {
    for (GLsizei i = 0; i < n; ++i) ids[i] = 0;
  }
}
// The zeros that GenQueries gives without support may be passed here: the call then does nothing,
// and GL itself ignores zero names too.
void ContextGL::DeleteQueries(GLsizei n, const GLuint* ids) { if (F->DeleteQueries) F->DeleteQueries(n, ids); }
void ContextGL::BeginQuery(GLenum target, GLuint id) { if (F->BeginQuery) F->BeginQuery(target, id); }
void ContextGL::EndQuery(GLenum target) { if (F->EndQuery) F->EndQuery(target); }
// Without support the answer is 0 whatever pname asks for. That is also the result of a real query
// in which no sample passed, so a caller has to ask IsExtensionSupported to tell hidden from
// unknown.
void ContextGL::GetQueryObjectuiv(GLuint id, GLenum pname, GLuint* params) {
  if (F->GetQueryObjectuiv) {
    F->GetQueryObjectuiv(id, pname, params);
  } else {
    *params = 0;
  }
}
void ContextGL::TexParameteri(GLenum target, GLenum pname, GLint param) { F->TexParameteri(target, pname, param); }
void ContextGL::EnableClientState(GLenum array) { F->EnableClientState(array); }
void ContextGL::DisableClientState(GLenum array) { F->DisableClientState(array); }
// GL stores the pointer and reads the vertices only when drawing, so client memory must stay valid
// and in place until then. With a buffer bound to the array target, the pointer is an offset into
// that buffer instead.
void ContextGL::VertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) { F->VertexPointer(size, type, stride, pointer); }
void ContextGL::NormalPointer(GLenum type, GLsizei stride, const void* pointer) { F->NormalPointer(type, stride, pointer); }
void ContextGL::ColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) { F->ColorPointer(size, type, stride, pointer); }
void ContextGL::TexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) { F->TexCoordPointer(size, type, stride, pointer); }
void ContextGL::DrawArrays(GLenum mode, GLint first, GLsizei count) { F->DrawArrays(mode, first, count); }
// Likewise, indices is an address in client memory or, with an element buffer bound, an offset
// into that buffer.
void ContextGL::DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) { F->DrawElements(mode, count, type, indices); }
// Locking only lets the driver reuse transformed vertices, so drawing gives the same picture when
// this call is skipped.
void ContextGL::LockArraysEXT(GLint first, GLsizei count) { if (F->LockArraysEXT) F->LockArraysEXT(first, count); }
void ContextGL::UnlockArraysEXT() { if (F->UnlockArraysEXT) F->UnlockArraysEXT(); }
// Without multitexturing this does nothing and the single texture unit stays selected. Texture
// calls meant for a second unit would then change the first, so callers must check support before
// using another unit.
void ContextGL::ActiveTexture(GLenum texture) { if (F->ActiveTexture) F->ActiveTexture(texture); }
void ContextGL::ClientActiveTexture(GLenum texture) { if (F->ClientActiveTexture) F->ClientActiveTexture(texture); }
void ContextGL::MultiTexCoord4fv(GLenum texture, const GLfloat* v) { if (F->MultiTexCoord4fv) F->MultiTexCoord4fv(texture, v); }
// Falls back to zeros as GenQueries does. Name 0 means no buffer, so binding it selects client
// memory.
void ContextGL::GenBuffers(GLsizei n, GLuint* buffers) {
  if (F->GenBuffers) {
    F->GenBuffers(n, buffers);
  } else {
    for (GLsizei i = 0; i < n; ++i) buffers[i] = 0;
  }
}
void ContextGL::DeleteBuffers(GLsizei n, const GLuint* buffers) { if (F->DeleteBuffers) F->DeleteBuffers(n, buffers); }
// When this is skipped, the array pointer calls keep taking addresses in client memory. Passing
// buffer offsets is therefore valid only after IsExtensionSupported has confirmed buffer support.
void ContextGL::BindBuffer(GLenum target, GLuint buffer) { if (F->BindBuffer) F->BindBuffer(target, buffer); }
void ContextGL::BufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) { if (F->BufferData) F->BufferData(target, size, data, usage); }

// Answers true only if the context lists the extension and, for the four extensions whose
// functions are in the table, every one of those functions was found. A context that has the
// functions but does not list the name gets false.
bool ContextGL::IsExtensionSupported(const char* aName) {
  if (!F->ExtensionsRead) {
    // Asked on first use rather than in the constructor, as GL gives null here while no context is
    // current. Such a call answers false and is not remembered; after one success the list is
    // never read again.
    const unsigned char* text = F->GetString(GLExtensionsName);
    if (text != nullptr) F->Extensions = reinterpret_cast<const char*>(text);
    F->ExtensionsRead = text != nullptr;
  }
  const std::string name(aName);
  bool listed = false;
  // Compares whole names, since a plain substring search would also find a name that merely begins
  // another. For the list "AB ABC", start 0 and end 2 give AB; then start 3 and end 6 give ABC,
  // and start 7 ends the loop.
  for (std::size_t start = 0; start < F->Extensions.size();) {
    std::size_t end = F->Extensions.find(' ', start);
    // The last name has no space after it and runs to the end of the string.
    if (end == std::string::npos) end = F->Extensions.size();
    if (F->Extensions.compare(start, end - start, name) == 0) listed = true;
    start = end + 1;
  }
  if (!listed) return false;
  // A listed name is not enough here: a context that lists buffer objects but lacks BufferData
  // would drop the uploads silently, so all four pointers have to be set.
  if (name == gl::ARB_vertex_buffer_object)
    return F->GenBuffers && F->DeleteBuffers && F->BindBuffer && F->BufferData;
  if (name == gl::ARB_multitexture) return F->ActiveTexture && F->ClientActiveTexture && F->MultiTexCoord4fv;
  if (name == gl::EXT_compiled_vertex_array) return F->LockArraysEXT && F->UnlockArraysEXT;
  if (name == gl::ARB_occlusion_query)
    return F->GenQueries && F->DeleteQueries && F->BeginQuery && F->EndQuery && F->GetQueryObjectuiv;
  // No other extension has functions in the table, so for those the context's list decides alone.
  return true;
}

// Needs no GL context: the request holds the input, and the result comes back as primitives for
// the caller to draw.
std::vector<TGLUTessPrimitive> ContextGL::TessPolygon(const TGLUTessRequest& aRequest) {
  return TGLULibrary::Instance().TessPolygon(aRequest);
}
// Works from the matrices and viewport passed in, not from the context's current ones, so a caller
// wanting the current view has to fetch those first.
bool ContextGL::Project(GLdouble objX, GLdouble objY, GLdouble objZ, const GLdouble* model, const GLdouble* proj,
                        const GLint* viewport, GLdouble* winX, GLdouble* winY, GLdouble* winZ) {
  return TGLULibrary::Instance().Project(objX, objY, objZ, model, proj, viewport, winX, winY, winZ);
}
bool ContextGL::UnProject(GLdouble winX, GLdouble winY, GLdouble winZ, const GLdouble* model, const GLdouble* proj,
                          const GLint* viewport, GLdouble* objX, GLdouble* objY, GLdouble* objZ) {
  return TGLULibrary::Instance().UnProject(winX, winY, winZ, model, proj, viewport, objX, objY, objZ);
}

}  // namespace korvant
