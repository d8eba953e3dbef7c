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

// The texture-coordinate array calls of a recording, in order: which client unit is active, the
// pointers set and the array switched on and off (other arrays left out).
std::vector<std::string> TexCoordArrayCalls(const RecordingGL& aGL) {
  std::vector<std::string> out;
  for (const TGLCall& c : aGL.Calls()) {
    if (c.Name == "ClientActiveTexture") out.push_back("unit " + std::to_string(int(c.Args[0] - gl::TEXTURE0)));
    else if (c.Name == "TexCoordPointer") out.push_back("pointer " + std::to_string(int(c.Args[0])));
    else if ((c.Name == "EnableClientState" || c.Name == "DisableClientState") && c.Args[0] == gl::TEXTURE_COORD_ARRAY)
      out.push_back(c.Name == "EnableClientState" ? "on" : "off");
    else if (c.Name == "DrawElements") out.push_back("draw");
  }
  return out;
}

TEST_F(MeshRender, TexCoordsFollowTheMappingOfTheMaterialOnTwoUnits) {
  GL.ScriptExtensions({gl::ARB_multitexture});
  // m1 textures unit 0 alone; m2 lays a second texture over it and maps the coordinates to both.
  Library.Add("m1");
  Library.Add("m2").TexCoordUnits = TTexCoordMapper::DualUnits;
  TMeshObject& mesh = GroupMesh(List, {"m1", "m2"});
  mesh.PrepareMaterialLibraryCache(&Library);
  rci.materialLibrary = &Library;
  List.BuildList(rci);
  const std::vector<std::string> expected{
      // Declared for m1's group: unit 0 only, on the active client unit (the multitexturing
      // arrays then leave unit 0 active).
      "pointer 2", "on", "unit 0", "draw",
      // m2 changed the mapping: the coordinates are declared again, pointers and switches on
      // units 0 and 1.
      "unit 0", "pointer 2", "unit 1", "pointer 2", "unit 0", "unit 0", "on", "unit 1", "on", "unit 0", "draw",
      // Released on the units they were last declared for.
      "unit 0", "off", "unit 1", "off", "unit 0", "unit 0"};
  EXPECT_EQ(TexCoordArrayCalls(GL), expected);
  // m2's unapply gave the mapping back.
  EXPECT_EQ(rci.TexCoordMapper.BitWiseMapping(), TTexCoordMapper::MainUnit);

  // The same mapping all along: declared once, nothing declared again.
  GL.ClearCalls();
  Library.Items(0).TexCoordUnits = TTexCoordMapper::DualUnits;
  List.BuildList(rci);
  EXPECT_EQ(GL.Count("TexCoordPointer"), 2u);  // units 0 and 1, once
  // Picking never declares the coordinates again.
  GL.ClearCalls();
  Library.Items(0).TexCoordUnits = 0;
  rci.drawState = TDrawState::dsPicking;
  List.BuildList(rci);
  EXPECT_EQ(GL.Count("TexCoordPointer"), 1u);
}

TEST_F(MeshRender, ImmediateTexCoordsGoToEveryMappedUnit) {
  TMeshObject& mesh = TMeshObject::CreateOwned(List);
  mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh.TexCoords = {{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}};
  rci.TexCoordMapper.MapToDual();
  // Without multitexturing only unit 0 exists: plain coordinates.
  List.BuildList(rci);
  EXPECT_EQ(GL.Count("TexCoord2f"), 3u);
  EXPECT_EQ(GL.Count("MultiTexCoord4fv"), 0u);

  GL.ClearCalls();
  GL.ScriptExtensions({gl::ARB_multitexture});
  List.BuildList(rci);
  EXPECT_EQ(GL.Count("TexCoord2f"), 0u);
  const auto sent = CallArgs(GL, "MultiTexCoord4fv");
  ASSERT_EQ(sent.size(), 6u);
  // The third vertex (0.5, 1) on both units, s, t, 0, 1.
  EXPECT_EQ(sent[4], (std::vector<double>{gl::TEXTURE0, 0.5, 1, 0, 1}));
  EXPECT_EQ(sent[5], (std::vector<double>{gl::TEXTURE1, 0.5, 1, 0, 1}));
}

TEST_F(MeshRender, PrepareBuildListUploadsTheGroupsTexturesBeforeTheList) {
  auto image = std::make_shared<TGLTextureImage>();
  image->Width = 1;
  image->Height = 1;
  image->Pixels = {255, 0, 0, 255};
  TGLLibMaterial& m1 = Library.Add("m1");
  m1.Texture.Enabled = true;
  m1.Texture.Image = image;
  TMeshObject& mesh = GroupMesh(List, {"m1", "", "m1"});
  mesh.PrepareMaterialLibraryCache(&Library);
  // Without a material library there is nothing to prepare.
  List.PrepareBuildList(rci);
  EXPECT_EQ(GL.Count("TexImage2D"), 0u);

  rci.materialLibrary = &Library;
  List.PrepareBuildList(rci);
  EXPECT_EQ(GL.Count("GenTextures"), 1u);
  EXPECT_EQ(GL.Count("TexImage2D"), 1u);
  // The list compiled afterwards only binds the texture.
  GL.ClearCalls();
  rci.GLStates.InsideList = true;
  List.BuildList(rci);
  EXPECT_EQ(GL.Count("TexImage2D"), 0u);
  EXPECT_EQ(GL.Count("BindTexture"), 2u);  // runs A and C
}

}  // namespace
}  // namespace korvant
