// The OBJ reader on arbitrary text: load into a free form (without a material library, so no file
// is opened), then count, extract, draw and write the meshes as a mesh stream.

#include <cstddef>
#include <cstdint>
#include <string>

#include "cad/testing/RecordingGL.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/mesh/FreeForm.h"
#include "cad/entities/mesh/MeshFileFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvant;
  TCAD_EntityList list(nullptr, TEntityListType::eltStandard);
  TFreeForm_ form(true, UnitZ3D, ZeroPoint3D, 0.0, 0, 0, 0, &list);
  TUniMemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    form.LoadFromStream("fuzz.obj", stream);
  } catch (const std::exception&) {
    return 0;
  }
  (void)form.MeshObjects().TriangleCount();
  TAffineVectorList tex, normals;
  (void)form.MeshObjects().ExtractTriangles(&tex, &normals);
  RecordingGL gl;
  gl.SetRecording(false);
  TRenderContextInfo rci(gl);
  form.BuildList(rci, {});
  TUniMemoryStream out;
  TCADGLSMVectorFile(&form).SaveToStream(out);
  TUniMemoryStream back(out.AsString());
  form.LoadFromStream("back.glsm", back);
  return 0;
}
