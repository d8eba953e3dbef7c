#pragma once
// The one table of OpenGL 1.x calls the CAD draws through. Drawing code never calls gl* symbols:
// it gets this facade from its render context, so tests record the calls (RecordingGL) and the
// window and the off-screen pictures each draw through the functions of their own context.
// Later drawing code adds the calls it needs here, never beside it.

#include <array>
#include <cstdint>
#include <vector>

namespace korvant {

using GLenum = std::uint32_t;
using GLuint = std::uint32_t;
using GLint = std::int32_t;
using GLsizei = std::int32_t;
using GLfloat = float;
using GLdouble = double;
using GLbitfield = std::uint32_t;
using GLsizeiptr = std::intptr_t;

// The GL 1.x constants the CAD uses, with the values of the GL headers (the facade is ABI-neutral
// and the real backend passes them through).
namespace gl {
inline constexpr GLenum POINTS = 0x0000;
inline constexpr GLenum LINES = 0x0001;
inline constexpr GLenum LINE_LOOP = 0x0002;
inline constexpr GLenum LINE_STRIP = 0x0003;
inline constexpr GLenum TRIANGLES = 0x0004;
inline constexpr GLenum TRIANGLE_STRIP = 0x0005;
inline constexpr GLenum TRIANGLE_FAN = 0x0006;
inline constexpr GLenum QUADS = 0x0007;
inline constexpr GLenum QUAD_STRIP = 0x0008;
inline constexpr GLenum POLYGON = 0x0009;

inline constexpr GLenum FRONT = 0x0404;
inline constexpr GLenum BACK = 0x0405;
inline constexpr GLenum FRONT_AND_BACK = 0x0408;

inline constexpr GLenum DEPTH_TEST = 0x0B71;
inline constexpr GLenum LIGHTING = 0x0B50;
inline constexpr GLenum BLEND = 0x0BE2;
inline constexpr GLenum ALPHA_TEST = 0x0BC0;
inline constexpr GLenum CULL_FACE = 0x0B44;
inline constexpr GLenum TEXTURE_2D = 0x0DE1;
inline constexpr GLenum STENCIL_TEST = 0x0B90;
inline constexpr GLenum LINE_STIPPLE = 0x0B24;
inline constexpr GLenum POLYGON_OFFSET_FILL = 0x8037;
inline constexpr GLenum LIGHT0 = 0x4000;
inline constexpr int MAX_LIGHTS = 8;  // what every GL 1.x context offers
inline constexpr GLenum NORMALIZE = 0x0BA1;

inline constexpr GLenum MODELVIEW = 0x1700;
inline constexpr GLenum PROJECTION = 0x1701;
inline constexpr GLenum TEXTURE = 0x1702;

inline constexpr GLenum COMPILE = 0x1300;
inline constexpr GLenum COMPILE_AND_EXECUTE = 0x1301;

inline constexpr GLenum AMBIENT = 0x1200;
inline constexpr GLenum DIFFUSE = 0x1201;
inline constexpr GLenum SPECULAR = 0x1202;
inline constexpr GLenum POSITION = 0x1203;
inline constexpr GLenum SPOT_DIRECTION = 0x1204;
inline constexpr GLenum SPOT_EXPONENT = 0x1205;
inline constexpr GLenum SPOT_CUTOFF = 0x1206;
inline constexpr GLenum CONSTANT_ATTENUATION = 0x1207;
inline constexpr GLenum LINEAR_ATTENUATION = 0x1208;
inline constexpr GLenum QUADRATIC_ATTENUATION = 0x1209;
inline constexpr GLenum EMISSION = 0x1600;
inline constexpr GLenum SHININESS = 0x1601;

inline constexpr GLenum POINT = 0x1B00;
inline constexpr GLenum LINE = 0x1B01;
inline constexpr GLenum FILL = 0x1B02;

inline constexpr GLenum RENDER = 0x1C00;
inline constexpr GLenum SELECT = 0x1C02;

inline constexpr GLenum ONE = 1;
inline constexpr GLenum SRC_ALPHA = 0x0302;
inline constexpr GLenum ONE_MINUS_SRC_ALPHA = 0x0303;

inline constexpr GLenum S = 0x2000;
inline constexpr GLenum T = 0x2001;
inline constexpr GLenum TEXTURE_GEN_S = 0x0C60;
inline constexpr GLenum TEXTURE_GEN_T = 0x0C61;
inline constexpr GLenum TEXTURE_GEN_MODE = 0x2500;
inline constexpr GLenum EYE_LINEAR = 0x2400;
inline constexpr GLenum EYE_PLANE = 0x2502;

inline constexpr GLenum RGBA = 0x1908;
inline constexpr GLenum BGR = 0x80E0;  // the byte order of a device-independent bitmap
inline constexpr GLenum VIEWPORT = 0x0BA2;
inline constexpr GLenum SAMPLES = 0x80A9;  // samples per pixel of the bound frame buffer
inline constexpr GLenum UNSIGNED_BYTE = 0x1401;

// Vertex arrays, buffer objects, multitexturing and texture parameters of the meshes.
inline constexpr GLenum COLOR_MATERIAL = 0x0B57;
inline constexpr GLenum AMBIENT_AND_DIFFUSE = 0x1602;
inline constexpr GLenum CW = 0x0900;
inline constexpr GLenum CCW = 0x0901;
inline constexpr GLenum VERTEX_ARRAY = 0x8074;
inline constexpr GLenum NORMAL_ARRAY = 0x8075;
inline constexpr GLenum COLOR_ARRAY = 0x8076;
inline constexpr GLenum TEXTURE_COORD_ARRAY = 0x8078;
inline constexpr GLenum FLOAT = 0x1406;
inline constexpr GLenum UNSIGNED_INT = 0x1405;
inline constexpr GLenum ARRAY_BUFFER = 0x8892;
inline constexpr GLenum ELEMENT_ARRAY_BUFFER = 0x8893;
inline constexpr GLenum STATIC_DRAW = 0x88E4;
inline constexpr GLenum DYNAMIC_DRAW = 0x88E8;
inline constexpr GLenum TEXTURE0 = 0x84C0;
inline constexpr GLenum TEXTURE1 = 0x84C1;
inline constexpr GLenum TEXTURE_ENV = 0x2300;
inline constexpr GLenum TEXTURE_ENV_MODE = 0x2200;
inline constexpr GLenum MODULATE = 0x2100;
inline constexpr GLenum TEXTURE_MIN_FILTER = 0x2801;
inline constexpr GLenum TEXTURE_MAG_FILTER = 0x2800;
inline constexpr GLenum LINEAR = 0x2601;
inline constexpr GLenum TEXTURE_WRAP_S = 0x2802;
inline constexpr GLenum TEXTURE_WRAP_T = 0x2803;
inline constexpr GLenum REPEAT = 0x2901;
// Extension names the mesh drawing asks IsExtensionSupported for.
inline constexpr const char* ARB_vertex_buffer_object = "GL_ARB_vertex_buffer_object";
inline constexpr const char* ARB_multitexture = "GL_ARB_multitexture";
inline constexpr const char* EXT_compiled_vertex_array = "GL_EXT_compiled_vertex_array";

// Depth functions, read-back of depth, texture copies and occlusion queries (the lens flare).
inline constexpr GLenum LESS = 0x0201;
inline constexpr GLenum LEQUAL = 0x0203;
inline constexpr GLenum DEPTH_COMPONENT = 0x1902;
inline constexpr GLenum MAX_TEXTURE_SIZE = 0x0D33;
inline constexpr GLenum FOG = 0x0B60;
inline constexpr GLenum LINE_SMOOTH = 0x0B20;
inline constexpr GLenum REPLACE = 0x1E01;
inline constexpr GLenum CLAMP = 0x2900;
inline constexpr GLenum CLAMP_TO_EDGE = 0x812F;
inline constexpr GLenum SAMPLES_PASSED = 0x8914;
inline constexpr GLenum QUERY_RESULT = 0x8866;
inline constexpr const char* ARB_occlusion_query = "GL_ARB_occlusion_query";
inline constexpr const char* EXT_texture_edge_clamp = "GL_EXT_texture_edge_clamp";
inline constexpr const char* SGIS_texture_edge_clamp = "GL_SGIS_texture_edge_clamp";

// Stencil and scissor clipping (the paper-space viewport, the shadow plane).
inline constexpr GLenum SCISSOR_TEST = 0x0C11;
inline constexpr GLenum ZERO = 0;
inline constexpr GLenum NEVER = 0x0200;
inline constexpr GLenum EQUAL = 0x0202;
inline constexpr GLenum ALWAYS = 0x0207;
inline constexpr GLenum KEEP = 0x1E00;

inline constexpr GLbitfield COLOR_BUFFER_BIT = 0x00004000;
inline constexpr GLbitfield DEPTH_BUFFER_BIT = 0x00000100;
inline constexpr GLbitfield STENCIL_BUFFER_BIT = 0x00000400;
inline constexpr GLbitfield ENABLE_BIT = 0x00002000;
inline constexpr GLbitfield CURRENT_BIT = 0x00000001;
inline constexpr GLbitfield LINE_BIT = 0x00000004;
inline constexpr GLbitfield POLYGON_BIT = 0x00000008;
inline constexpr GLbitfield POINT_BIT = 0x00000002;
inline constexpr GLbitfield ALL_ATTRIB_BITS = 0x000FFFFF;

// GLU's tessellator winding rules, with GLU's values.
inline constexpr GLenum TESS_WINDING_ODD = 100130;
inline constexpr GLenum TESS_WINDING_NONZERO = 100131;
inline constexpr GLenum TESS_WINDING_POSITIVE = 100132;
inline constexpr GLenum TESS_WINDING_NEGATIVE = 100133;
inline constexpr GLenum TESS_WINDING_ABS_GEQ_TWO = 100134;
}  // namespace gl

// A point of the tessellator in and out.
using TGLUPoint = std::array<GLdouble, 3>;
// One closed outline; holes are outlines of their own, the winding rule decides what is inside.
using TGLUContour = std::vector<TGLUPoint>;

struct TGLUTessVertex {
  TGLUPoint P{};
  // Index of the input point (the contours' points counted one after the other), or -1 for a
  // point the tessellator made where edges cross.
  int Source = -1;
  bool operator==(const TGLUTessVertex&) const = default;
};

// One primitive as the tessellator hands it out: TRIANGLES, TRIANGLE_FAN or TRIANGLE_STRIP, or
// LINE_LOOP for each outline when only the boundary was asked for.
struct TGLUTessPrimitive {
  GLenum Mode = 0;
  std::vector<TGLUTessVertex> Vertices;
  bool operator==(const TGLUTessPrimitive&) const = default;
};

struct TGLUTessRequest {
  std::vector<TGLUContour> Contours;
  GLenum WindingRule = gl::TESS_WINDING_ODD;
  // The plane's normal; all zero lets the tessellator find it.
  TGLUPoint Normal{0.0, 0.0, 0.0};
  bool BoundaryOnly = false;
};

class IGLFacade {
 public:
  virtual ~IGLFacade() = default;

  // Immediate mode.
  virtual void Begin(GLenum mode) = 0;
  virtual void End() = 0;
  virtual void Vertex3f(GLfloat x, GLfloat y, GLfloat z) = 0;
  virtual void Vertex3d(GLdouble x, GLdouble y, GLdouble z) = 0;
  virtual void Normal3f(GLfloat x, GLfloat y, GLfloat z) = 0;
  virtual void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) = 0;
  virtual void TexCoord2f(GLfloat s, GLfloat t) = 0;
  virtual void LineWidth(GLfloat width) = 0;
  virtual void PointSize(GLfloat size) = 0;
  virtual void LineStipple(GLint factor, std::uint16_t pattern) = 0;
  virtual void PolygonMode(GLenum face, GLenum mode) = 0;
  virtual void PolygonOffset(GLfloat factor, GLfloat units) = 0;

  // Matrices.
  virtual void MatrixMode(GLenum mode) = 0;
  virtual void PushMatrix() = 0;
  virtual void PopMatrix() = 0;
  virtual void LoadIdentity() = 0;
  virtual void LoadMatrixf(const GLfloat* m) = 0;
  virtual void MultMatrixf(const GLfloat* m) = 0;
  virtual void MultMatrixd(const GLdouble* m) = 0;
  virtual void Translatef(GLfloat x, GLfloat y, GLfloat z) = 0;
  virtual void Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) = 0;
  virtual void Scalef(GLfloat x, GLfloat y, GLfloat z) = 0;
  virtual void Ortho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) = 0;
  virtual void Frustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) = 0;
  virtual void Viewport(GLint x, GLint y, GLsizei w, GLsizei h) = 0;

  // Display lists. GenLists answers 0 when no name could be allocated.
  virtual GLuint GenLists(GLsizei range) = 0;
  virtual void DeleteLists(GLuint list, GLsizei range) = 0;
  virtual void NewList(GLuint list, GLenum mode) = 0;
  virtual void EndList() = 0;
  virtual void CallList(GLuint list) = 0;

  // States and the attribute stack.
  virtual void Enable(GLenum cap) = 0;
  virtual void Disable(GLenum cap) = 0;
  virtual void PushAttrib(GLbitfield mask) = 0;
  virtual void PopAttrib() = 0;
  virtual void BlendFunc(GLenum sfactor, GLenum dfactor) = 0;
  virtual void DepthMask(bool flag) = 0;
  virtual void DepthFunc(GLenum func) = 0;
  virtual void ColorMask(bool red, bool green, bool blue, bool alpha) = 0;
  virtual void ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) = 0;
  virtual void Clear(GLbitfield mask) = 0;
  virtual void Finish() = 0;

  // Materials and lights. Materialfv takes one value for SHININESS, four for the colours.
  virtual void Materialfv(GLenum face, GLenum pname, const GLfloat* params) = 0;
  virtual void Materialf(GLenum face, GLenum pname, GLfloat param) = 0;
  // SPOT_DIRECTION takes three values, the other vector parameters four.
  virtual void Lightfv(GLenum light, GLenum pname, const GLfloat* params) = 0;
  virtual void Lightf(GLenum light, GLenum pname, GLfloat param) = 0;

  // Stencil.
  virtual void StencilFunc(GLenum func, GLint ref, GLuint mask) = 0;
  virtual void StencilOp(GLenum fail, GLenum zfail, GLenum zpass) = 0;
  // The stencil bits writes (and Clear) may change, and the value Clear(STENCIL_BUFFER_BIT) writes.
  virtual void StencilMask(GLuint mask) = 0;
  virtual void ClearStencil(GLint s) = 0;
  // The scissor box in window pixels (x, y from the bottom left), used while SCISSOR_TEST is on.
  virtual void Scissor(GLint x, GLint y, GLsizei width, GLsizei height) = 0;

  // Textures.
  virtual void GenTextures(GLsizei n, GLuint* textures) = 0;
  virtual void DeleteTextures(GLsizei n, const GLuint* textures) = 0;
  virtual void BindTexture(GLenum target, GLuint texture) = 0;
  virtual void TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                          GLenum format, GLenum type, const void* pixels) = 0;
  // Copies a region of the frame buffer (x, y from the bottom left) into the bound texture.
  virtual void CopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width,
                              GLsizei height) = 0;
  // Texture coordinates generated from planes (walls textured along their own axes).
  virtual void TexGeni(GLenum coord, GLenum pname, GLint param) = 0;
  virtual void TexGenfv(GLenum coord, GLenum pname, const GLfloat* params) = 0;

  // Picking: GL_SELECT mode and the name stack. RenderMode answers the hit count of the mode it
  // leaves.
  virtual void SelectBuffer(GLsizei size, GLuint* buffer) = 0;
  virtual GLint RenderMode(GLenum mode) = 0;
  virtual void InitNames() = 0;
  virtual void PushName(GLuint name) = 0;
  virtual void PopName() = 0;
  virtual void LoadName(GLuint name) = 0;

  // Read-back and queries. GetIntegerv is asked for VIEWPORT (four values), MAX_TEXTURE_SIZE and
  // SAMPLES;
  // ReadPixels reads colours (RGBA, BGR bytes) and depth (DEPTH_COMPONENT as FLOAT).
  virtual void GetIntegerv(GLenum pname, GLint* params) = 0;
  virtual void ReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* data) = 0;

  // Winding of front faces (CCW or CW) and the material colours that follow the current colour.
  virtual void FrontFace(GLenum mode) = 0;
  virtual void ColorMaterial(GLenum face, GLenum mode) = 0;
  virtual void TexEnvi(GLenum target, GLenum pname, GLint param) = 0;
  virtual void TexParameteri(GLenum target, GLenum pname, GLint param) = 0;

  // Vertex arrays. The pointers are read when drawing; with a buffer bound to ARRAY_BUFFER they are
  // byte offsets into it.
  virtual void EnableClientState(GLenum array) = 0;
  virtual void DisableClientState(GLenum array) = 0;
  virtual void VertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) = 0;
  virtual void NormalPointer(GLenum type, GLsizei stride, const void* pointer) = 0;
  virtual void ColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) = 0;
  virtual void TexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) = 0;
  virtual void DrawArrays(GLenum mode, GLint first, GLsizei count) = 0;
  // With a buffer bound to ELEMENT_ARRAY_BUFFER, indices is a byte offset into it.
  virtual void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) = 0;
  // Compiled vertex arrays (GL_EXT_compiled_vertex_array).
  virtual void LockArraysEXT(GLint first, GLsizei count) = 0;
  virtual void UnlockArraysEXT() = 0;

  // Multitexturing (GL 1.3, GL_ARB_multitexture): units are TEXTURE0 + i.
  virtual void ActiveTexture(GLenum texture) = 0;
  virtual void ClientActiveTexture(GLenum texture) = 0;
  virtual void MultiTexCoord4fv(GLenum texture, const GLfloat* v) = 0;

  // Buffer objects (GL 1.5, GL_ARB_vertex_buffer_object).
  virtual void GenBuffers(GLsizei n, GLuint* buffers) = 0;
  virtual void DeleteBuffers(GLsizei n, const GLuint* buffers) = 0;
  virtual void BindBuffer(GLenum target, GLuint buffer) = 0;
  virtual void BufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) = 0;

  // Occlusion queries (GL 1.5, GL_ARB_occlusion_query; target SAMPLES_PASSED). Without the
  // extension GenQueries answers zeros and the others do nothing.
  virtual void GenQueries(GLsizei n, GLuint* ids) = 0;
  virtual void DeleteQueries(GLsizei n, const GLuint* ids) = 0;
  virtual void BeginQuery(GLenum target, GLuint id) = 0;
  virtual void EndQuery(GLenum target) = 0;
  virtual void GetQueryObjectuiv(GLuint id, GLenum pname, GLuint* params) = 0;

  // Whether the context offers an extension by its name (e.g. "GL_ARB_vertex_buffer_object") and
  // the facade has the functions it brings.
  virtual bool IsExtensionSupported(const char* aName) = 0;

  // GLU, only where it calls no GL. The tessellator cuts polygons (with holes and crossings) into
  // triangles and hands them back: the caller draws them, so no GL call is hidden in it. Throws
  // std::runtime_error when the tessellator reports an error.
  virtual std::vector<TGLUTessPrimitive> TessPolygon(const TGLUTessRequest& aRequest) = 0;
  // gluProject and gluUnProject: matrices in GL order, viewport x, y, width, height; window y counts
  // up from the bottom, depth 0 is the near plane. False when the point has no image (w = 0, or a
  // singular matrix).
  virtual bool Project(GLdouble objX, GLdouble objY, GLdouble objZ, const GLdouble* model, const GLdouble* proj,
                       const GLint* viewport, GLdouble* winX, GLdouble* winY, GLdouble* winZ) = 0;
  virtual bool UnProject(GLdouble winX, GLdouble winY, GLdouble winZ, const GLdouble* model, const GLdouble* proj,
                         const GLint* viewport, GLdouble* objX, GLdouble* objY, GLdouble* objZ) = 0;
};

}  // namespace korvant
