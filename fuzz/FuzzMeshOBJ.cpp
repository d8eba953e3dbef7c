// The OBJ reader on arbitrary text: load into a free form with a material library, then count,
// extract, draw and write the meshes as a mesh stream. The model lies in a folder that does not
// exist, so no file it names is opened, while its material names still make its groups.

#include <cstddef>
#include <cstdint>
#include <string>

#include "cad/GLMaterials.h"
#include "cad/testing/RecordingGL.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/mesh/FreeForm.h"
#include "cad/entities/mesh/MeshFileFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvant;
  TCAD_EntityList list(nullptr, TEntityListType::eltStandard);
  TGLMaterialLibrary materials;
  TFreeForm_ form(true, UnitZ3D, ZeroPoint3D, 0.0, 0, 0, 0, &list);
  form.SetMaterialInfo({&materials, nullptr});
  TUniMemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    form.LoadFromStream("/nonexistent-korvant-fuzz-model/fuzz.obj", stream);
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
