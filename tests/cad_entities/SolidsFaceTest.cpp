// Faces, solids, the two meshes and the plane on the recording facade: normals and fill rules,
// quiet setters, snap groups, the caps of a negative thickness, edges only a thick solid has,
// grids and faces as drawn, their XML, and the plane's texture coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "DraftingTestSupport.h"
#include "cad/GLSceneBuffer.h"
#include "cad/entities/solids/CAD3DFace.h"
#include "cad/entities/solids/CADMeshes.h"
#include "cad/entities/solids/CADPlane.h"

namespace korvant {
namespace {

using entitytest::DraftingFixture;
using entitytest::ExpectPoint;

class SolidsFace : public DraftingFixture {
 protected:
  T3DFace_& Face(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c, const TPoint3D& d) {
    return *Add3DFace(Doc.Tree, 1, 1.0, UnitZ3D, 0, a, b, c, d, 0);
  }
  TSolid_& Solid(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c, const TPoint3D& d, double t) {
    return *AddSolid(Doc.Tree, 1, 1.0, 0, a, b, c, d, UnitZ3D, t);
  }
  // The normal given with each tessellated fill (from the recorded request).
  std::vector<TPoint3D> FillNormals() const {
    std::vector<TPoint3D> result;
    for (const auto& a : Args("TessPolygon")) result.push_back({a[2], a[3], a[4]});
    return result;
  }
  bool AnyNaN() const {
    for (const TGLCall& c : GL.Calls())
      for (double v : c.Args)
        if (!std::isfinite(v)) return true;
    return false;
  }
};

TEST_F(SolidsFace, NormalAndFillFollowCornersFlagsAndFillMode) {
  struct Case {
    const char* name;
    TPoint3D p2, p3, p4;
    std::int16_t fillmode;
    std::int32_t dwflag;
    int loops;
    std::vector<TPoint3D> fills;  // the normal of each fill, front then back
  };
  const TPoint3D O{0, 0, 0};
  const Case cases[] = {
      // P2 = P1: (P3 − P1) × (P4 − P1) = (0, 2, 0) × (2, 0, 0) = (0, 0, −4): the triangle P1, P3, P4.
      {"P2 on P1", O, {0, 2, 0}, {2, 0, 0}, 1, 3, 0, {{0, 0, -1}, {0, 0, 1}}},
      // P1→P2 and P1→P4 point the same way: (0, 0, 1).
      {"same way", {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, 1, 3, 0, {{0, 0, 1}, {0, 0, -1}}},
      // Opposite ways: the cross product vanishes, so does the normal.
      {"opposite", {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, 1, 1, 0, {{0, 0, 0}}},
      // Fill mode 0: a loop, and no back even with both bits.
      {"fill mode 0", {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, 0, 3, 1, {}},
      // Bit 2 alone: the outline and a filled back facing away.
      {"back only", {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, 1, 2, 1, {{0, 0, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Doc.Globals().Fillmode = c.fillmode;
    T3DFace_& face = Face(O, c.p2, c.p3, c.p4);
    face.SetDWFlag(c.dwflag);
    Draw(face);
    EXPECT_EQ(static_cast<int>(Strips(gl::LINE_LOOP).size()), c.loops);
    const std::vector<TPoint3D> fills = FillNormals();
    ASSERT_EQ(fills.size(), c.fills.size());
    for (std::size_t i = 0; i < fills.size(); ++i) ExpectPoint(fills[i], c.fills[i]);
    EXPECT_FALSE(AnyNaN());
  }
}

TEST_F(SolidsFace, CornersWithinAToleranceChangeNothing) {
  T3DFace_& face = Face({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
  int data = 0;
  face.OnDataChange = [&data](const void*) { ++data; };
  face.SetP1({1e-11, -1e-11, 0});
  face.SetFlag70(0);
  EXPECT_EQ(data, 0);
  ExpectPoint(face.P1(), {0, 0, 0}, 0.0);
  face.SetP1({1e-9, 0, 0});
  face.SetFlag70(5);
  EXPECT_EQ(data, 2);
  face.Move_({1, 2, 3});
  ExpectPoint(face.P3(), {2, 3, 3});
}

TEST_F(SolidsFace, SnapGroupsFollowTheModeBits) {
  T3DFace_& face = Face({0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 0, 0});  // P4 on P1
  const TFangContextInfo context = Context();
  struct Case {
    std::int16_t mode;
    TPoint3D near;
    bool snapped;
    TPoint3D expected;
  };
  const Case cases[] = {
      {0, {4, 4, 0}, false, {}},          // listed, no candidate
      {1, {3.9, 3.9, 0}, true, {4, 4, 0}},  // the corner
      // Near P1 only the midpoints of P1–P2, P2–P3, P3–P4 are offered: (2, 0) is the closest.
      {2, {0.1, 0, 0}, true, {2, 0, 0}},
  };
  for (const Case& c : cases) {
    Doc.Globals().OSMode = c.mode;
    TFangResult result;
    face.ClosestVertex(Screen(c.near), context, result);
    ASSERT_EQ(result.EntityList.size(), 1u) << c.mode;
    EXPECT_EQ(result.Entity != nullptr, c.snapped) << c.mode;
    if (c.snapped) ExpectPoint(result.closest_vertex, c.expected);
  }
  // Perpendicular feet from the last point onto the edge lines: from (2, -3) onto P1–P2 is (2, 0).
  Doc.Globals().OSMode = OsModePerpendicular;
  TPoint3D last{2, -3, 0};
  TFangContextInfo withLast = context;
  withLast.P = &last;
  TFangResult result;
  face.ClosestVertex(Screen({2, 0.1, 0}), withLast, result);
  ExpectPoint(result.closest_vertex, {2, 0, 0});
  EXPECT_EQ(result.OsModeFlag, OsModePerpendicular);
}

TEST_F(SolidsFace, ANegativeThicknessTurnsBothCapsOutwards) {
  // Counter-clockwise square, t = −2: the cap at z = 0 faces +Z, the one at z = −2 faces −Z.
  TSolid_& solid = Solid({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, -2.0);
  Draw(solid);
  int caps = 0;
  bool inside = false;
  TPoint3D normal;
  std::vector<TPoint3D> vertices;
  for (const TGLCall& c : GL.Calls()) {
    if (c.Name == "Begin") {
      inside = static_cast<GLenum>(c.Args[0]) == gl::TRIANGLE_STRIP;
      vertices.clear();
    } else if (inside && c.Name == "Normal3f") {
      normal = {c.Args[0], c.Args[1], c.Args[2]};
    } else if (inside && c.Name == "Vertex3d") {
      vertices.push_back({c.Args[0], c.Args[1], c.Args[2]});
    } else if (inside && c.Name == "End" && vertices.size() == 4 && vertices[0].z == vertices[3].z &&
               vertices[0].z == vertices[1].z) {
      ++caps;
      ExpectPoint(normal, {0, 0, vertices[0].z == 0.0 ? 1.0 : -1.0});
    }
  }
  EXPECT_EQ(caps, 2);
  solid.RebuildExtents();
  ExpectPoint(solid.MinExtent(), {0, 0, -2});
  ExpectPoint(solid.MaxExtent(), {1, 1, 0});
}

TEST_F(SolidsFace, OnlyAThickSolidHasVerticalEdges) {
  // The view turned by 90° about X: the base collapses to screen y = 100, the top (z = 2) lies at
  // y = 120, and the vertical edges run along x = 100 between them.
  TFangContextInfo context = Context();
  context.OCS = TMatrixUtils::RotateMatrix(std::numbers::pi / 2.0, UnitX3D);
  const TPoint R1{98, 108}, R2{102, 112};
  TSolid_& thick = Solid({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, 2.0);
  TSolid_& flat = Solid({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, 0.0);
  EXPECT_TRUE(thick.IsTouchRect3D(context, R1, R2));
  EXPECT_FALSE(flat.IsTouchRect3D(context, R1, R2));
}

TEST_F(SolidsFace, FaceGeometrySurvivesTheXml) {
  T3DFace_& face = Face({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {-1, -2, -3});
  face.SetFlag70(9);
  pugi::xml_document xml;
  face.SaveToXML(xml, "face");
  T3DFace_ back(1, 1.0, UnitZ3D, true, {}, {}, {}, {}, 0, 0, 0, 0, &Doc.Tree, 13, "");
  EXPECT_TRUE(back.LoadFromXML(xml.first_child()));
  ExpectPoint(back.P2(), {4, 5, 6}, 0.0);
  ExpectPoint(back.P4(), {-1, -2, -3}, 0.0);
  EXPECT_EQ(back.Flag70(), 9);
  // A flag outside a byte reads 0.
  for (pugi::xml_node child : xml.first_child().children())
    if (std::string(child.attribute("name").value()) == "FFlag70") child.attribute("value").set_value("300");
  back.LoadFromXML(xml.first_child());
  EXPECT_EQ(back.Flag70(), 0);
}

// ---- meshes ----

TVertexList GridVertices(int aCount, double aColumns) {
  TVertexList list;
  for (int k = 0; k < aCount; ++k) list.AddPoint({std::fmod(k, aColumns), std::floor(k / aColumns), 0.0}, 0.0);
  return list;
}

TEST_F(SolidsFace, PolygonMeshGridsAsDrawn) {
  struct Case {
    const char* name;
    int points;
    std::uint8_t f70, f71, f72, f73, f74, f75;
    std::int32_t dwflag;
    std::vector<std::size_t> lineStrips;  // sizes, rows first
    int triangleStrips;
  };
  const Case cases[] = {
      {"3 x 4 wire net", 12, 0, 3, 4, 0, 0, 0, 0, {4, 4, 4, 3, 3, 3, 3}, 0},
      {"smoothed grid 5 x 5", 25, 0, 3, 4, 5, 5, 6, 0, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, 0},
      {"one row shaded", 4, 0, 1, 4, 0, 0, 0, 1, {}, 0},
      {"one row closed in M", 4, MeshFlagClosedM, 1, 4, 0, 0, 0, 1, {}, 1},
      {"2 x 2 shaded", 4, 0, 2, 2, 0, 0, 0, 1, {}, 1},
  };
  Doc.Globals().Fillmode = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPolygon_mesh_& mesh = *AddPolygon_mesh(Doc.Tree, 1, 1.0, 0, UnitZ3D, {}, GridVertices(c.points, 4), c.f70, c.f71,
                                            c.f72, c.f73, c.f74, c.f75);
    EXPECT_EQ(mesh.DWFlag(), 0);
    mesh.SetDWFlag(c.dwflag);
    Draw(mesh);
    std::vector<std::size_t> sizes;
    for (const auto& s : Strips(gl::LINE_STRIP)) sizes.push_back(s.size());
    EXPECT_EQ(sizes, c.lineStrips);
    EXPECT_EQ(static_cast<int>(Strips(gl::TRIANGLE_STRIP).size()), c.triangleStrips);
  }
}

TEST_F(SolidsFace, PolygonMeshNormalFallsBackWhenAnEdgeVanishes) {
  // VP0 = VP2: (VP2 − VP0) × (VP1 − VP0) = 0, so (VP3 − VP2) × (VP1 − VP0) = (1,1,0) × (1,0,0) = (0,0,−1).
  TVertexList v;
  for (const TPoint3D& p : {TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0}, TPoint3D{0, 0, 0}, TPoint3D{1, 1, 0}})
    v.AddPoint(p, 0.0);
  Doc.Globals().Fillmode = 1;
  TPolygon_mesh_& mesh = *AddPolygon_mesh(Doc.Tree, 1, 1.0, 0, UnitZ3D, {}, v, 0, 2, 2, 0, 0, 0);
  mesh.SetDWFlag(1);
  Draw(mesh);
  const auto normals = Args("Normal3f");
  ASSERT_FALSE(normals.empty());
  ExpectPoint({normals[0][0], normals[0][1], normals[0][2]}, {0, 0, -1});
}

TEST_F(SolidsFace, PolygonMeshFlagsSurviveTheXml) {
  TPolygon_mesh_& mesh = *AddPolygon_mesh(Doc.Tree, 1, 1.0, 0, UnitZ3D, {}, GridVertices(6, 3), 32, 2, 3, 4, 5, 6);
  pugi::xml_document xml;
  mesh.SaveToXML(xml, "mesh");
  TPolygon_mesh_ back(1, 1.0, true, UnitZ3D, {}, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, &Doc.Tree, 16, "");
  back.LoadFromXML(xml.first_child());
  EXPECT_EQ(back.Flag70(), 32);
  EXPECT_EQ((std::array<int, 5>{back.Flag71, back.Flag72, back.Flag73, back.Flag74, back.Flag75}),
            (std::array<int, 5>{2, 3, 4, 5, 6}));
  EXPECT_EQ(back.VirtualPoints().size(), 6u);
}

// Four points of a unit square and face records after them.
TVertexList PolyfaceVertices(std::initializer_list<std::array<int, 4>> aFaces) {
  TVertexList list;
  for (const TPoint3D& p : {TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0}, TPoint3D{1, 1, 0}, TPoint3D{0, 1, 0}})
    list.AddPoint(p, 0.0);
  for (const auto& f : aFaces) {
    TDWVertex& v = list.NewItem();
    v.SetFlag71(f[0]);
    v.SetFlag72(f[1]);
    v.SetFlag73(f[2]);
    v.SetFlag74(f[3]);
  }
  return list;
}

TEST_F(SolidsFace, PolyfaceFacesAreTrianglesOfTheirFirstThreeIndices) {
  // (1,2,3,0) and (1,3,4,0): two triangles; (1,-2,3,4): point 2 (DXF's hidden-edge mark), the
  // fourth index unused; (0,2,3,0): skipped.
  TPolyface_mesh_& mesh = *AddPolyFace_mesh(
      Doc.Tree, 1, 1.0, 0, UnitZ3D, PolyfaceVertices({{1, 2, 3, 0}, {1, 3, 4, 0}, {1, -2, 3, 4}, {0, 2, 3, 0}}), 0.0,
      0.0, 0, 4, 4);
  Draw(mesh);
  const auto triangles = Strips(gl::TRIANGLES);
  ASSERT_EQ(triangles.size(), 3u);
  ExpectPoint(triangles[1][2], {0, 1, 0});
  ExpectPoint(triangles[2][1], {1, 0, 0});
  EXPECT_FALSE(AnyNaN());
  // One point in the rectangle is enough: (1, 1) lies at (110, 90).
  EXPECT_TRUE(mesh.IsInsideRect3D(Context(), {105, 85}, {115, 95}));
  EXPECT_FALSE(mesh.IsInsideRect3D(Context(), {150, 150}, {160, 160}));
  mesh.Move_({0, 0, 5});
  Draw(mesh);
  EXPECT_EQ(Strips(gl::TRIANGLES)[0][0].z, 5.0);
}

TEST_F(SolidsFace, PolyfaceCountsBeyondTheListAreRefused) {
  EXPECT_THROW(AddPolyFace_mesh(Doc.Tree, 1, 1.0, 0, UnitZ3D, PolyfaceVertices({{1, 2, 3, 0}}), 0.0, 0.0, 0, 4, 2),
               std::out_of_range);
  TPolyface_mesh_& mesh =
      *AddPolyFace_mesh(Doc.Tree, 1, 1.0, 0, UnitZ3D, PolyfaceVertices({{1, 2, 3, 0}, {1, 3, 4, 0}}), 0.0, 0.0, 0, 4, 2);
  pugi::xml_document xml;
  mesh.SaveToXML(xml, "mesh");
  TPolyface_mesh_ back(1, 1.0, true, UnitZ3D, nullptr, 0.0, 0.0, 0, 0, 0, 0, 0, 0, &Doc.Tree, 15, "");
  EXPECT_TRUE(back.LoadFromXML(xml.first_child()));
  EXPECT_EQ(back.PointCount(), 4);
  ASSERT_EQ(back.FaceCount(), 2);
  EXPECT_EQ(back.FaceList()[1].nf, (std::array<std::int32_t, 4>{1, 3, 4, 0}));
  struct Case {
    const char* points;
    const char* faces;
  };
  for (const Case& c : {Case{"4", "3"}, Case{"-1", "2"}, Case{"2147483647", "2147483647"}}) {
    for (pugi::xml_node child : xml.first_child().children()) {
      const std::string name = child.attribute("name").value();
      if (name == "FPointCount") child.attribute("value").set_value(c.points);
      if (name == "FFaceCount") child.attribute("value").set_value(c.faces);
    }
    EXPECT_FALSE(back.LoadFromXML(xml.first_child())) << c.points;
    EXPECT_NE(back.LoadProblem().find(std::string(c.points) + " points and " + c.faces + " faces"), std::string::npos)
        << back.LoadProblem();
    EXPECT_EQ(back.FaceCount(), 0);
  }
}

// ---- plane ----

TEST_F(SolidsFace, PlaneTextureCoordinates) {
  TPlane_& plane = *AddPlane(Doc.Tree, 1, 1.0, 0, UnitZ3D, 0.0, 0.0, {});
  plane.SetXScope(2.0f);
  EXPECT_EQ(plane.XScope(), 1.0f);
  plane.SetXScope(0.25f);
  EXPECT_EQ(plane.XScope(), 0.25f);
  plane.SetXScope(0.1f);
  plane.SetWidth(4.0f);
  plane.SetHeight(2.0f);
  plane.SetXTiles(4);
  Draw(plane);
  // One quad: S 0 at the left edge, 4 × 0.1 at the right.
  const auto s = Args("TexCoord2f");
  ASSERT_EQ(s.size(), 4u);
  EXPECT_NEAR(s[0][0], 0.4, 1e-6);
  EXPECT_NEAR(s[1][0], 0.0, 1e-6);

  plane.SetStyle({TPlaneStyle::psTileTexture});
  plane.SetXTiles(3);
  plane.SetYTiles(2);
  plane.SetXScope(1.0f);
  plane.SetYScope(1.0f);
  for (float offset : {0.0f, 0.5f}) {
    plane.SetYOffset(offset);
    Draw(plane);
    const auto strips = Strips(gl::TRIANGLE_STRIP);
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[0].size(), 8u);
    const auto t = Args("TexCoord2f");
    ASSERT_EQ(t.size(), 16u);
    // Strip r: (s, t1) then (s, t0) per column; S 0 … 3, T 0–1 then 1–2 whatever the offset.
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(t[static_cast<std::size_t>(2 * c)][0], c, 1e-6);
    EXPECT_NEAR(t[0][1], 1.0, 1e-6);
    EXPECT_NEAR(t[1][1], 0.0, 1e-6);
    EXPECT_NEAR(t[8][1], 2.0, 1e-6);
    EXPECT_NEAR(t[9][1], 1.0, 1e-6);
  }
  // The single quad shows the offset: T from 0.5 to 2.5.
  plane.SetStyle({TPlaneStyle::psSingleQuad, TPlaneStyle::psTileTexture});
  Draw(plane);
  const auto q = Args("TexCoord2f");
  EXPECT_NEAR(q[0][1], 2.5, 1e-6);
  EXPECT_NEAR(q[2][1], 0.5, 1e-6);
}

TEST_F(SolidsFace, PlaneDepthMaskZeroTilesAndScreenRect) {
  TPlane_& plane = *AddPlane(Doc.Tree, 1, 1.0, 0, UnitZ3D, 0.0, 0.0, {});
  plane.NoZWrite = true;
  plane.SetStyle({});
  plane.SetXTiles(0);
  plane.SetWidth(2.0f);
  Draw(plane);
  const auto masks = Args("DepthMask");
  ASSERT_EQ(masks.size(), 2u);
  EXPECT_EQ(masks[0][0], 0.0);
  EXPECT_EQ(masks[1][0], 1.0);
  EXPECT_FALSE(AnyNaN());
  EXPECT_EQ(Strips(gl::TRIANGLE_STRIP).size(), 1u);
  ASSERT_EQ(rci.buffer, nullptr);
  EXPECT_EQ(plane.ScreenRect(rci), TRect{});
}

TEST_F(SolidsFace, PlaneScreenRectInTheFramesBuffer) {
  // One world unit per pixel on a 64 × 64 viewport centred on (32, 32): the 10 × 6 plane about
  // (32, 32) spans x 27 … 37 and, counted from the top row, y 64 − 35 … 64 − 29.
  TGLCamera& camera = Doc.Camera;
  camera.CameraStyle = TGLCameraStyle::csOrthogonal;
  camera.FocalLength = 1.0f;
  camera.DepthOfView = 2000.0f;
  camera.SceneScale = 100.0f / 64.0f;
  camera.Position = {32.0f, 32.0f, 1000.0f, 1.0f};
  camera.Direction = {0.0f, 0.0f, -1.0f, 0.0f};
  Doc.Buffer.SetViewport(64, 64);
  TPlane_& plane = *AddPlane(Doc.Tree, 1, 1.0, 0, UnitZ3D, 0.0, 0.0, {32, 32, 0});
  plane.SetWidth(10.0f);
  plane.SetHeight(6.0f);
  Doc.Buffer.Render(rci, [&plane](TRenderContextInfo& r) { EXPECT_EQ(plane.ScreenRect(r), (TRect{27, 29, 37, 35})); });
  // Facing +X the object axes are (0, 1, 0), (0, 0, 1), (1, 0, 0): (x, y, z) lies at (z, x, y), so
  // P1 (32, 0, 32) puts the centre at (32, 32, 0) and the corners at (32, 32 ± 5, ± 3): seen edge
  // on, x 32 and y 27 … 37 (turned once, as drawn, not twice).
  TPlane_& upright = *AddPlane(Doc.Tree, 1, 1.0, 0, UnitX3D, 0.0, 0.0, {32, 0, 32});
  upright.SetWidth(10.0f);
  upright.SetHeight(6.0f);
  Doc.Buffer.Render(rci, [&upright](TRenderContextInfo& r) { EXPECT_EQ(upright.ScreenRect(r), (TRect{32, 27, 32, 37})); });
}

}  // namespace
}  // namespace korvant
