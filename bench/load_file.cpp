// Loads one file through the program's own loader, for measuring a load's peak memory and time
// from outside (`/usr/bin/time -v korvant_load_file project big.kvl`), and writes the large
// project the project benchmarks build at any size:
//   korvant_load_file project <file.kvl>           the project loader (refusal and its reason)
//   korvant_load_file mesh <file.obj|file.glsm>    the mesh loader into a free form with a
//                                                  material library, then one draw of it
//   korvant_load_file make-project <file.kvl> <positions>
// It prints what loaded or why it was refused; exit status 0 for loaded, 1 for refused.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "bench/BenchProject.h"
#include "cad/GLMaterials.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/mesh/FreeForm.h"
#include "cad/entities/mesh/MeshObjects.h"
#include "cad/testing/RecordingGL.h"
#include "design/model/AnchorParameterProject.h"

using namespace korvant;

namespace {

int MakeProject(const std::string& aFile, int aPositions) {
  TColumnParameterProject project;
  FillBenchProject(project, aPositions);
  project.SaveToFile(aFile);
  std::printf("saved %d positions\n", aPositions);
  return 0;
}

int LoadProject(const std::string& aFile) {
  TColumnParameterProject project;
  project.Init();
  std::string error, warning;
  try {
    if (!project.LoadFromFile(aFile, &error, &warning)) {
      std::printf("refused: %.400s\n", error.c_str());
      return 1;
    }
  } catch (const std::exception& e) {  // damaged content raises
    std::printf("refused (raised): %.400s\n", e.what());
    return 1;
  }
  std::printf("loaded %d positions, current index %d\n", project.FPositions.Count(), project.FCurrentPositionIndex);
  return 0;
}

int LoadMesh(const std::string& aFile) {
  RecordingGL gl;
  gl.SetRecording(false);
  gl.ScriptExtensions({gl::ARB_vertex_buffer_object, gl::ARB_multitexture});
  TGLMaterialLibrary library;
  TCAD_EntityList list(nullptr, TEntityListType::eltStandard);
  TFreeForm_ form(true, UnitZ3D, ZeroPoint3D, 0.0, 0, 0, 0, &list);
  form.SetMaterialInfo({&library, nullptr});
  try {
    form.LoadFromFile(aFile);
  } catch (const std::exception& e) {
    std::printf("refused: %.400s (%d materials in the library)\n", e.what(), library.Count());
    return 1;
  }
  std::printf("loaded %d triangles, %d materials\n", form.MeshObjects().TriangleCount(), library.Count());
  TRenderContextInfo rci(gl);
  try {
    form.BuildList(rci, {});
  } catch (const std::exception& e) {
    std::printf("loaded, but drawing throws: %.400s\n", e.what());
    return 2;
  }
  std::printf("drawn\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[1] : "";
  if (mode == "project") return LoadProject(argv[2]);
  if (mode == "mesh") return LoadMesh(argv[2]);
  if (mode == "make-project" && argc > 3) return MakeProject(argv[2], std::atoi(argv[3]));
  std::fprintf(stderr, "usage: korvant_load_file project|mesh <file> | make-project <file> <positions>\n");
  return 3;
}
