// Mesh drawing on the recording facade: vertex colours, material runs and grouping, buffer objects
// and display lists, ignored materials, light maps.
#include <gtest/gtest.h>

#include "MeshTestSupport.h"
#include "cad/entities/mesh/MeshObjects.h"

namespace korvant {
namespace {

std::vector<std::vector<double>> CallArgs(const RecordingGL& aGL, const std::string& aName) {
  std::vector<std::vector<double>> result;
  for (const TGLCall& c : aGL.Calls())
    if (c.Name == aName) result.push_back(c.Args);
  return result;
}

// A face-group mesh: one triangle group per material name given.
TMeshObject& GroupMesh(TMeshObjectList& aList, std::initializer_list<const char*> aMaterials) {
  TMeshObject& mesh = TMeshObject::CreateOwned(aList);
  mesh.Mode = TMeshObjectMode::momFaceGroups;
  mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh.Normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  mesh.TexCoords = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  int n = 0;
  for (const char* material : aMaterials) {
    auto group = std::make_unique<TCADFGVertexIndexList>();
    group->MaterialName = material;
    for (int i = 0; i < 3; ++i) group->Add(i);
    group->LightMapIndex = n++;  // tells the groups apart in the recording
    mesh.FaceGroups().Add(std::move(group));
  }
  return mesh;
}

struct MeshRender : ::testing::Test {
  RecordingGL GL;
  TRenderContextInfo rci{GL};
  TGLMaterialLibrary Library;
  TMeshObjectList List;
};

TEST_F(MeshRender, VertexColoursSwitchColourMaterialOnWithGreyFaces) {
  TMeshObject& mesh = TMeshObject::CreateOwned(List);
  mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh.Colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  List.BuildList(rci);
  EXPECT_EQ(rci.GLStates.CachedState(gl::COLOR_MATERIAL), 1);
  EXPECT_EQ(CallArgs(GL, "ColorMaterial"), (std::vector<std::vector<double>>{{gl::FRONT_AND_BACK, gl::AMBIENT_AND_DIFFUSE}}));
  const auto colours = CallArgs(GL, "Materialfv");
  EXPECT_NE(std::find(colours.begin(), colours.end(), std::vector<double>{gl::FRONT_AND_BACK, gl::AMBIENT, 0.2f, 0.2f, 0.2f, 1}),
            colours.end());
  EXPECT_NE(std::find(colours.begin(), colours.end(), std::vector<double>{gl::FRONT_AND_BACK, gl::DIFFUSE, 0.8f, 0.8f, 0.8f, 1}),
            colours.end());
  // Immediate mode: colour before vertex, three of each.
  EXPECT_EQ(GL.Count("Color4f"), 3u);
  EXPECT_EQ(GL.Count("Vertex3f"), 3u);

  mesh.Visible = false;
  GL.ClearCalls();
  List.BuildList(rci);
  EXPECT_EQ(GL.Count("Vertex3f"), 0u);
}

TEST_F(MeshRender, EqualMaterialsShareABracketWhenGroupedByMaterial) {
  // The blending function is sent on every apply, so it counts the brackets.
  Library.Add("m1").BlendingMode = TBlendingMode::bmTransparency;
  TMeshObject& mesh = GroupMesh(List, {"m1", "", "m1"});
  mesh.PrepareMaterialLibraryCache(&Library);
  rci.materialLibrary = &Library;
  List.BuildList(rci);
  EXPECT_EQ(GL.Count("BlendFunc"), 2u);  // runs A and C
  EXPECT_EQ(GL.Count("DrawElements"), 3u);

  GL.ClearCalls();
  mesh.RenderingOptions.Include(TMeshObjectRenderingOption::moroGroupByMaterial);
  List.BuildList(rci);
  EXPECT_EQ(GL.Count("BlendFunc"), 1u);
  EXPECT_EQ(GL.Count("DrawElements"), 3u);
  // A second frame draws every group again (a new round).
  GL.ClearCalls();
  List.BuildList(rci);
  EXPECT_EQ(GL.Count("DrawElements"), 3u);
}

TEST_F(MeshRender, BufferObjectsOnlyOutsideDisplayLists) {
  GL.ScriptExtensions({gl::ARB_vertex_buffer_object});
  TMeshObject& direct = GroupMesh(List, {""});
  direct.BuildList(rci);
  EXPECT_EQ(GL.Count("GenBuffers"), 4u);  // vertices, normals, texture coordinates, indices
  EXPECT_EQ(CallArgs(GL, "DrawElements").front(), (std::vector<double>{gl::TRIANGLES, 3, gl::UNSIGNED_INT, 0}));
  EXPECT_TRUE(direct.UseVBO());
  // Unchanged data is not uploaded again.
  GL.ClearCalls();
  direct.BuildList(rci);
  EXPECT_EQ(GL.Count("BufferData"), 0u);

  TMeshObjectList other;
  TMeshObject& listed = GroupMesh(other, {""});
  GL.ClearCalls();
  rci.GLStates.InsideList = true;
  listed.BuildList(rci);
  rci.GLStates.InsideList = false;
  listed.BuildList(rci);
  EXPECT_FALSE(listed.UseVBO());
  EXPECT_EQ(GL.Count("GenBuffers"), 0u);
  // Without buffers the indices come from memory.
  EXPECT_EQ(CallArgs(GL, "DrawElements").back(), (std::vector<double>{gl::TRIANGLES, 3, gl::UNSIGNED_INT, 0, 1, 2}));
}

TEST_F(MeshRender, IgnoredMaterialsSendNoNormalColourOrTextureArrays) {
  TMeshObject& mesh = GroupMesh(List, {""});
  mesh.Colors = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
  rci.ignoreMaterials = true;
  List.BuildList(rci);
  EXPECT_EQ(GL.Count("VertexPointer"), 1u);
  EXPECT_EQ(GL.Count("NormalPointer"), 0u);
  EXPECT_EQ(GL.Count("ColorPointer"), 0u);
  EXPECT_EQ(GL.Count("TexCoordPointer"), 0u);
  rci.ignoreMaterials = false;
  GL.ClearCalls();
  List.BuildList(rci);
  EXPECT_EQ(GL.Count("NormalPointer"), 1u);
  EXPECT_EQ(GL.Count("ColorPointer"), 1u);
  EXPECT_EQ(GL.Count("TexCoordPointer"), 1u);
}

TEST_F(MeshRender, LightMapsBindOnUnitOneAndOutOfRangeIndicesDrawWithout) {
  GL.ScriptExtensions({gl::ARB_multitexture});
  TGLMaterialLibrary lightMaps;
  lightMaps.Add("lm").Texture = {true, 77, nullptr};
  rci.lightmapLibrary = &lightMaps;
  GroupMesh(List, {"", ""});  // light-map indices 0 and 1; the library has only 0
  List.BuildList(rci);
  EXPECT_EQ(CallArgs(GL, "BindTexture"), (std::vector<std::vector<double>>{{gl::TEXTURE_2D, 77}}));
  EXPECT_EQ(GL.Count("DrawElements"), 2u);
  // The unit is switched off again at the end.
  EXPECT_EQ(CallArgs(GL, "Disable").back(), (std::vector<double>{gl::TEXTURE_2D}));
}

}  // namespace
}  // namespace korvant
