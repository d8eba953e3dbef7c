#pragma once
// Shared by the mesh tests: a fixture with a document, an entity list and a free form in it, a
// temporary model folder with files written into it, and small mesh builders.

#include <filesystem>
#include <fstream>
#include <string>

#include "EntityTestSupport.h"
#include "cad/testing/RecordingGL.h"
#include "cad/entities/mesh/FreeForm.h"
#include "cad/entities/mesh/MeshFileFormats.h"
#include "cad/entities/mesh/OBJFile.h"
#include "tests/persist/TempFolder.h"

#include <cstdlib>

#include <png.h>

namespace korvant::meshtest {

inline void WriteFile(const std::filesystem::path& aPath, const std::string& aBytes) {
  std::filesystem::create_directories(aPath.parent_path());
  std::ofstream out(aPath, std::ios::binary);
  out << aBytes;
}

// The free form lives in a list of a fixture document with a material library.
struct TFreeFormFixture {
  entitytest::TFixtureDocument Doc;
  TCAD_EntityList List{&Doc, TEntityListType::eltStandard};
  TTempFolder Folder{"korvant-mesh"};
  TFreeForm_* Form = nullptr;

  TFreeFormFixture() {
    Doc.Registry = &entitytest::TestRegistry();
    Form = static_cast<TFreeForm_*>(List.AddEntity(
        std::make_unique<TFreeForm_>(true, UnitZ3D, ZeroPoint3D, 0.0, 0, 0, 0, &List)));
    Form->SetMaterialInfo({&Doc.FMaterials, nullptr});
  }
  std::string Path(const std::string& aName) const { return (Folder.Root / aName).string(); }
  std::string Write(const std::string& aName, const std::string& aBytes) const {
    WriteFile(Folder.Root / aName, aBytes);
    return Path(aName);
  }
  // Loads the text as an OBJ file of that name in the folder.
  void LoadObj(const std::string& aText, const std::string& aName = "model.obj") { Form->LoadFromFile(Write(aName, aText)); }
  TMeshObject& Mesh(int i = 0) const { return Form->MeshObjects().GetMeshObject(i); }
};

// The cube of side 2·aHalf around the origin: 8 vertices, 6 quads, with normals, material "red".
inline std::string CubeObj(int aHalf = 1) {
  static constexpr int Signs[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                      {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
  std::string vertices;
  for (const auto& c : Signs)
    vertices += "v " + std::to_string(c[0] * aHalf) + " " + std::to_string(c[1] * aHalf) + " " +
                std::to_string(c[2] * aHalf) + "\n";
  return "mtllib cube.mtl\n" + vertices +
         "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 1 0 0\n"
         "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
         "g cube\nusemtl red\n"
         "f 1/1/1 4/4/1 3/3/1 2/2/1\nf 5/1/2 6/2/2 7/3/2 8/4/2\nf 1/1/3 2/2/3 6/3/3 5/4/3\n"
         "f 4/1/4 8/2/4 7/3/4 3/4/4\nf 1/1/5 5/2/5 8/3/5 4/4/5\nf 2/1/6 3/2/6 7/3/6 6/4/6\n";
}

// The corners of every triangle, for comparing two meshes' geometry.
inline std::vector<std::array<float, 3>> Triangles(const TMeshObjectList& aList) {
  const TAffineVectorList t = aList.ExtractTriangles();
  return {t.begin(), t.end()};
}

// Writes an RGBA frame (bottom row first, as GL reads it back) as a PNG into the folder named by
// KORVANT_TEST_PICTURES, so that a developer can look at it; nothing without the variable.
inline void WritePicturePNG(const std::string& aName, int aWidth, int aHeight, const std::vector<std::uint8_t>& aFrame) {
  const char* folder = std::getenv("KORVANT_TEST_PICTURES");
  if (folder == nullptr || *folder == 0) return;
  std::filesystem::create_directories(folder);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(aWidth);
  image.height = static_cast<png_uint_32>(aHeight);
  image.format = PNG_FORMAT_RGBA;
  // A negative stride: the rows are stored bottom first.
  png_image_write_to_file(&image, (std::filesystem::path(folder) / (aName + ".png")).c_str(), 0, aFrame.data(), -aWidth * 4,
                          nullptr);
}

}  // namespace korvant::meshtest
