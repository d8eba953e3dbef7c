// The mesh object model: triangle counts and extraction in every mode, triangle access through
// face groups, normals, extra coordinate sets, extents, sorting by material and copies.
#include <gtest/gtest.h>

#include "MeshTestSupport.h"
#include "cad/entities/mesh/MeshObjects.h"
#include "core/KorvantAssert.h"

namespace korvant {
namespace {

TAffineVectorList Points(int aCount) {
  TAffineVectorList list;
  for (int i = 0; i < aCount; ++i) list.Add({static_cast<float>(i), static_cast<float>(i * i), 0.0f});
  return list;
}

TCADFGVertexIndexList& IndexGroup(TMeshObject& aMesh, TFaceGroupMeshMode aMode, std::vector<int> aIndices) {
  auto group = std::make_unique<TCADFGVertexIndexList>();
  group->Mode = aMode;
  for (int i : aIndices) group->Add(i);
  auto& ref = *group;
  aMesh.FaceGroups().Add(std::move(group));
  return ref;
}

TEST(MeshObject, TriangleModesCountAndExtract) {
  TMeshObject mesh;
  mesh.Vertices = Points(7);
  mesh.Normals = Points(7);
  mesh.TexCoords = Points(7);
  // 7 vertices: 2 whole triangles, but 7 is no multiple of 3, so nothing is extracted; the texture
  // coordinates and normals are still copied.
  EXPECT_EQ(mesh.TriangleCount(), 2);
  TAffineVectorList tex, normals;
  EXPECT_TRUE(mesh.ExtractTriangles(&tex, &normals).empty());
  EXPECT_EQ(tex.Count(), 7);
  EXPECT_EQ(normals.Count(), 7);

  mesh.Mode = TMeshObjectMode::momTriangleStrip;
  mesh.Vertices = Points(2);
  EXPECT_EQ(mesh.TriangleCount(), 0);
  mesh.Vertices = Points(4);
  // Strip 0 1 2 3: (0,1,2), then the odd triangle reversed (3,2,1).
  const TAffineVectorList strip = mesh.ExtractTriangles();
  ASSERT_EQ(strip.Count(), 6);
  EXPECT_EQ(strip[3][0], 3.0f);
  EXPECT_EQ(strip[5][0], 1.0f);
}

TEST(MeshObject, FaceGroupCountsConversionAndTriangleAccess) {
  TMeshObject mesh;
  mesh.Mode = TMeshObjectMode::momFaceGroups;
  mesh.Vertices = Points(8);
  auto& fan = IndexGroup(mesh, TFaceGroupMeshMode::fgmmTriangleFan, {0, 1, 2, 3, 4});
  EXPECT_EQ(fan.TriangleCount(), 3);
  auto& quads = IndexGroup(mesh, TFaceGroupMeshMode::fgmmQuads, {0, 1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(quads.TriangleCount(), 4);
  EXPECT_EQ(mesh.TriangleCount(), 7);
  // Triangle 3 of the quads (the mesh's triangle 6): q = 1, odd, so entries 4, 6, 7; the vertex
  // at index i is (i, i², 0).
  TAffineVector a{}, b{}, c{};
  mesh.GetTriangleData(6, mesh.Vertices, a, b, c);
  EXPECT_EQ(a[0], 4.0f);
  EXPECT_EQ(b[0], 6.0f);
  EXPECT_EQ(c[0], 7.0f);
  // Writing goes to the same positions; a triangle beyond all groups touches nothing.
  mesh.SetTriangleData(6, mesh.Vertices, TAffineVector{9, 9, 9}, TAffineVector{9, 9, 9}, TAffineVector{9, 9, 9});
  EXPECT_EQ(mesh.Vertices[6][1], 9.0f);
  const TAffineVectorList before = mesh.Vertices;
  mesh.SetTriangleData(7, mesh.Vertices, TAffineVector{}, TAffineVector{}, TAffineVector{});
  EXPECT_EQ(mesh.Vertices, before);

  fan.ConvertToList();
  EXPECT_EQ(fan.Mode, TFaceGroupMeshMode::fgmmTriangles);
  EXPECT_EQ(fan.VertexIndices, (TMeshIndexList{0, 1, 2, 0, 2, 3, 0, 3, 4}));
}

TEST(MeshObject, IndexedExtractionKeepsParallelListsWithZeroVectors) {
  struct TCase {
    TFaceGroupMeshMode Mode;
    int Indices;
    int Expected;
  };
  // Empty source: (count div 3)·3, (count-2)·3, (count-2)·3, (count div 4)·6 zero vectors.
  for (const TCase c : {TCase{TFaceGroupMeshMode::fgmmTriangleFan, 5, 9}, TCase{TFaceGroupMeshMode::fgmmTriangles, 7, 6},
                        TCase{TFaceGroupMeshMode::fgmmTriangleStrip, 4, 6}, TCase{TFaceGroupMeshMode::fgmmQuads, 9, 12},
                        TCase{TFaceGroupMeshMode::fgmmTriangleFan, 2, 0}}) {
    TMeshIndexList indices;
    for (int i = 0; i < c.Indices; ++i) indices.Add(i);
    TAffineVectorList out;
    TCADFGVertexIndexList::AddIndexedToList({}, &out, indices, c.Mode);
    EXPECT_EQ(out.Count(), c.Expected) << static_cast<int>(c.Mode);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](const TAffineVector& v) { return v == NullAffineVector; }));
  }
}

TEST(MeshObject, BuildNormalsSumsTheFacesAroundAVertex) {
  TBaseMeshObject mesh;
  // Two triangles folded along the edge (0,0,0)-(1,0,0): one in z = 0, one in y = 0.
  mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  mesh.BuildNormals({0, 1, 2, 1, 0, 3}, TMeshObjectMode::momTriangles);
  // Faces: +z and +y (hand: (1,0,0)x(0,1,0) = z; (-1,0,0)x(-1,0,1) = (0,1,0)); shared vertices get
  // (0, 1, 1)/√2.
  const float h = 1.0f / std::sqrt(2.0f);
  EXPECT_NEAR(mesh.Normals[0][1], h, 1e-6);
  EXPECT_NEAR(mesh.Normals[0][2], h, 1e-6);
  EXPECT_NEAR(mesh.Normals[2][2], 1.0f, 1e-6);

  TMeshIndexList normalIndices;
  mesh.Normals = {{5, 5, 5}};
  mesh.BuildNormals({0, 1, 2}, TMeshObjectMode::momTriangles, &normalIndices);
  EXPECT_EQ(normalIndices, (TMeshIndexList{1, 2, 3}));
  EXPECT_EQ(mesh.Normals[0][0], 5.0f);  // the existing normal stays
}

TEST(MeshObject, ExtraSetsExtentsAndPointInObject) {
  TMeshObject mesh;
  mesh.GetTexCoordsEx(2);
  EXPECT_EQ(mesh.TexCoordsExCount(), 3);
  EXPECT_THROW(mesh.SetTangentsTexCoordIndex(-1), EAssertionFailed);
  mesh.Vertices = {{0, 0, 0}, {2, 3, 4}, {-1, 1, 1}};
  TAffineVector lo{}, hi{};
  mesh.GetExtents(lo, hi);
  EXPECT_EQ(lo, (TAffineVector{-1, 0, 0}));
  EXPECT_EQ(hi, (TAffineVector{2, 3, 4}));
  EXPECT_TRUE(mesh.PointInObject({2, 3, 4}));
  EXPECT_FALSE(mesh.PointInObject({2, 3, 4.001f}));
}

TEST(MeshObject, SortByMaterialPutsBlendedGroupsLast) {
  meshtest::TFreeFormFixture f;
  f.Doc.FMaterials.Add("glass").BlendingMode = TBlendingMode::bmTransparency;
  f.Doc.FMaterials.Add("a");
  TMeshObject& mesh = TMeshObject::CreateOwned(f.Form->MeshObjects());
  for (const char* name : {"glass", "", "a", "glass"}) IndexGroup(mesh, TFaceGroupMeshMode::fgmmTriangles, {}).MaterialName = name;
  mesh.FaceGroups()[0].LightMapIndex = 3;
  mesh.FaceGroups().SortByMaterial();
  std::vector<std::pair<std::string, int>> order;
  for (int i = 0; i < 4; ++i) order.emplace_back(mesh.FaceGroups()[i].MaterialName, mesh.FaceGroups()[i].LightMapIndex);
  EXPECT_EQ(order, (std::vector<std::pair<std::string, int>>{{"", -1}, {"a", -1}, {"glass", -1}, {"glass", 3}}));
  EXPECT_EQ(mesh.FaceGroups()[1].MaterialCache, f.Doc.FMaterials.LibMaterialByName("a"));
}

TEST(MeshObject, ListOwnershipAndAssign) {
  TMeshObjectList list;
  EXPECT_TRUE(list.UseVBO());
  TMeshObject& a = TMeshObject::CreateOwned(list);
  a.Name = "A";
  a.Vertices = Points(3);
  a.Mode = TMeshObjectMode::momFaceGroups;
  auto& group = IndexGroup(a, TFaceGroupMeshMode::fgmmTriangles, {0, 1, 2});
  group.MaterialName = "m";
  EXPECT_EQ(group.OwnerMesh(), &a);
  EXPECT_EQ(a.Owner(), &list);
  EXPECT_EQ(list.FindMeshByName("A"), &a);
  EXPECT_EQ(list.FindMeshByName("a"), nullptr);

  TMeshObject copy;
  copy.Assign(a);
  EXPECT_EQ(copy.Vertices, a.Vertices);
  ASSERT_EQ(copy.FaceGroups().Count(), 1);
  EXPECT_EQ(copy.FaceGroups()[0].MaterialName, "m");
  EXPECT_EQ(copy.FaceGroups()[0].OwnerMesh(), &copy);
  EXPECT_EQ(copy.TriangleCount(), 1);
}

}  // namespace
}  // namespace korvant
