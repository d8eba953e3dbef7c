// The GLSM mesh stream reader on arbitrary bytes: load into a free form, then count, extract,
// draw and write back what loaded.

#include <cstddef>
#include <cstdint>
#include <string>

#include "cad/testing/RecordingGL.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/mesh/FreeForm.h"
#include "cad/entities/mesh/MeshFileFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvant;
  // The facade outlives the buffer objects the drawing makes in it.
  RecordingGL gl;
  gl.SetRecording(false);
  gl.ScriptExtensions({gl::ARB_vertex_buffer_object, gl::ARB_multitexture});
  TCAD_EntityList list(nullptr, TEntityListType::eltStandard);
  TFreeForm_ form(true, UnitZ3D, ZeroPoint3D, 0.0, 0, 0, 0, &list);
  TUniMemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    form.LoadFromStream("fuzz.glsm", stream);
  } catch (const std::exception&) {
    return 0;
  }
  (void)form.MeshObjects().TriangleCount();
  TAffineVectorList tex, normals;
  (void)form.MeshObjects().ExtractTriangles(&tex, &normals);
  TRenderContextInfo rci(gl);
  form.BuildList(rci, {});
  TUniMemoryStream out;
  TCADGLSMVectorFile(&form).SaveToStream(out);
  return 0;
}
