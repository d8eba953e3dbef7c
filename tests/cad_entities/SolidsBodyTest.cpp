// Spheres, arrows, lights, quadric circles and discs on the recording facade: extents, snaps,
// quiet setters, node counts and ring radii of the curved arrow, the light source a light entity
// keeps in step and registers, and the outlines, bodies and holes of circles and discs.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "DraftingTestSupport.h"
#include "cad/entities/solids/CADArrows.h"
#include "cad/entities/solids/CADLight.h"
#include "cad/entities/solids/CADQuadricCircle.h"

namespace korvant {
namespace {

using entitytest::DraftingFixture;
using entitytest::ExpectPoint;

class SolidsBody : public DraftingFixture {
 protected:
  bool AnyNaN() const {
    for (const TGLCall& c : GL.Calls())
      for (double v : c.Args)
        if (!std::isfinite(v)) return true;
    return false;
  }
  // The vertices of every triangle fan, in order.
  std::vector<std::vector<TPoint3D>> Fans() const { return Strips(gl::TRIANGLE_FAN); }
  static double AngleOf(const TAffineVector& v) {
    double a = std::atan2(v[1], v[0]) * 180.0 / std::numbers::pi;
    return a < 0 ? a + 360.0 : a;
  }
};

TEST_F(SolidsBody, SphereExtentsSnapAndQuietRadius) {
  TSphere_& sphere = *AddSphere(Doc.Tree, 0, UnitZ3D, {10, 0, 0}, 2.0);
  EXPECT_EQ(sphere.Segments(), 32);
  sphere.RebuildExtents();
  ExpectPoint(sphere.MinExtent(), {8, -2, -2});
  ExpectPoint(sphere.MaxExtent(), {12, 2, 2});
  int data = 0;
  sphere.OnDataChange = [&data](const void*) { ++data; };
  sphere.SetRadius(2.0 + 1e-13);
  EXPECT_EQ(data, 0);
  EXPECT_EQ(sphere.Radius(), 2.0);
  sphere.SetRadius(2.5);
  EXPECT_EQ(data, 1);
  Doc.Globals().OSMode = OsModeNode;
  TFangResult result;
  sphere.ClosestVertex(Screen({10.1, 0, 0}), Context(), result);
  EXPECT_EQ(result.Entity, &sphere);
  ExpectPoint(result.closest_vertex, {10, 0, 0});
}

TEST_F(SolidsBody, ArrowExtentsAndATipOutsideTheRectangle) {
  // Builder order: segments, shaft radius, head radius, head length, shaft length.
  TArrow_& arrow = *AddArrow(Doc.Tree, 1, 1.0, 0, UnitZ3D, 16, 0.0333, 0.0667, 0.1667, 0.45, {});
  arrow.RebuildExtents();
  ExpectPoint(arrow.MinExtent(), {-0.0667, -0.0667, 0});
  ExpectPoint(arrow.MaxExtent(), {0.0667, 0.0667, 0.6167});
  // Turned 90° about X at 1000 px per unit: the arrow runs down the screen from y = 100 (foot) to
  // y = 716.7 (tip), x within 100 ± 66.7.
  Doc.Scale = 1000.0;
  TFangContextInfo context = Context();
  context.OCS = TMatrixUtils::RotateMatrix(std::numbers::pi / 2.0, UnitX3D);
  EXPECT_TRUE(arrow.IsInsideRect3D(context, {0, 0}, {300, 800}));
  EXPECT_FALSE(arrow.IsInsideRect3D(context, {0, 0}, {300, 700}));  // cuts the cone's tip
  EXPECT_TRUE(arrow.IsTouchRect3D(context, {0, 0}, {300, 700}));
  // Extrusion (1, 0, 0): the move is a world move.
  TArrow_& side = *AddArrow(Doc.Tree, 1, 1.0, 0, UnitX3D, 8, 1, 2, 3, 4, TPoint3D{5, 6, 7}.FromWcsToOcs(UnitX3D));
  side.Move_({1, 2, 3});
  ExpectPoint(side.P1().FromOcsToWcs(UnitX3D), {6, 8, 10});
}

TEST_F(SolidsBody, CurvedArrowNodes) {
  struct Case {
    double start, end;
    int segments;
    std::size_t nodes;
    double first, last;
  };
  // Sweep 270° of 32 per turn: 24 nodes; 300 → 30 wraps to a sweep of 90°: 8 nodes.
  for (const Case& c : {Case{-60, 210, 32, 24, 300, 210}, Case{300, 30, 32, 8, 300, 30}}) {
    TRoundArrow_& arrow = *AddRoundArrow(Doc.Tree, 1, 1.0, 0, UnitZ3D, c.segments, c.start, c.end, 10, 1, 1, 1, {});
    ASSERT_EQ(arrow.Nodes().size(), c.nodes);
    EXPECT_NEAR(AngleOf(arrow.Nodes().front()), c.first, 1e-4);
    EXPECT_NEAR(AngleOf(arrow.Nodes().back()), c.last, 1e-4);
  }
  // Through 0°: the sixth of eight nodes lies at 300 + 5 · 90/7 − 360 = 4.29°.
  TRoundArrow_& wrap = static_cast<TRoundArrow_&>(*Doc.Tree.GetItem(1));
  EXPECT_NEAR(AngleOf(wrap.Nodes()[5]), 4.2857, 1e-3);
  // NewItem: zero segments, no nodes after the first notification, nothing drawn.
  TRoundArrow_& empty = static_cast<TRoundArrow_&>(*Doc.Tree.NewItem(24));
  empty.NotifyChange(nullptr);
  EXPECT_TRUE(empty.Nodes().empty());
  Draw(empty);
  EXPECT_TRUE(GL.Calls().empty());
}

TEST_F(SolidsBody, CurvedArrowRingsAreSquaredByTheTubeFactor) {
  // Tube factor 2, head 3: rings of radius 2 · 2 = 4 and 3 · 2 = 6; the extents use m = 3.
  TRoundArrow_& arrow = *AddRoundArrow(Doc.Tree, 1, 1.0, 0, UnitZ3D, 32, 0, 90, 20, 2, 3, 5, {});
  Draw(arrow);
  const auto fans = Fans();
  ASSERT_EQ(fans.size(), 5u);  // start cap, end cap, head base twice, cone
  const auto radius = [](const std::vector<TPoint3D>& fan) { return (fan[1] - fan[0]).VectorLength(); };
  EXPECT_NEAR(radius(fans[0]), 4.0, 1e-5);
  EXPECT_NEAR(radius(fans[2]), 6.0, 1e-5);
  // The cone's apex: the last node (0, 20) plus 5 along the end tangent (−1, 0).
  ExpectPoint(fans[4][0], {-5, 20, 0}, 1e-5);
  arrow.RebuildExtents();
  ExpectPoint(arrow.MaxExtent(), {23, 23, 3});
  TRoundArrow_& wide = *AddRoundArrow(Doc.Tree, 1, 1.0, 0, UnitZ3D, 32, 10, 50, 72, 1, 5, 5, {});
  wide.RebuildExtents();
  ExpectPoint(wide.MinExtent(), {-77, -77, -5});
  ExpectPoint(wide.MaxExtent(), {77, 77, 5});
}

TEST_F(SolidsBody, CurvedArrowTubeIsOneRunOfTrianglesOnTheTube) {
  // 16 segments per turn over 90°: 4 nodes on the circle of radius 20, 3 bands between them, each
  // drawn from outside and from inside: 2 · 3 · 16 quads of two triangles (6 corners) in one run
  // besides the five fans. Tube factor 2, shaft 2: every ring point lies 2 · 2 = 4 from the centre
  // circle (the rings stand across the circle's tangent: radial and z directions).
  TRoundArrow_& arrow = *AddRoundArrow(Doc.Tree, 1, 1.0, 0, UnitZ3D, 16, 0, 90, 20, 2, 3, 5, {});
  ASSERT_EQ(arrow.Nodes().size(), 4u);
  Draw(arrow);
  EXPECT_EQ(CountOf("Begin"), 6);
  EXPECT_EQ(Fans().size(), 5u);
  const auto runs = Strips(gl::TRIANGLES);
  ASSERT_EQ(runs.size(), 1u);
  const std::vector<TPoint3D>& v = runs[0];
  ASSERT_EQ(v.size(), 2u * 3u * 16u * 6u);
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double radial = std::hypot(v[i].x, v[i].y) - 20.0;
    EXPECT_NEAR(std::hypot(radial, v[i].z), 4.0, 1e-4) << i;
  }
  // Each quad as its strip draws it: a b c, then c b d.
  for (std::size_t q = 0; q < v.size(); q += 6) {
    ExpectPoint(v[q + 3], v[q + 2], 0.0);
    ExpectPoint(v[q + 4], v[q + 1], 0.0);
  }
}

TEST_F(SolidsBody, CurvedArrowEdgeCasesLeaveNoNaN) {
  struct Case {
    const char* name;
    int segments;
    double start, end, tube;
    bool drawn;
  };
  const Case cases[] = {
      {"one node", 4, 0, 90, 1, false},    // 90/360 · 4 = 1 node
      {"tube 0", 16, 0, 180, 0, true},     // λ = ∞: texture offsets 0
      {"no sweep", 16, 30, 30, 1, false},  // λ = 0 and no nodes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRoundArrow_& arrow = *AddRoundArrow(Doc.Tree, 1, 1.0, 0, UnitZ3D, c.segments, c.start, c.end, 5, c.tube, 1, 1, {});
    for (const TAffineVector& n : arrow.Nodes()) EXPECT_TRUE(std::isfinite(n[0]) && std::isfinite(n[1]));
    Draw(arrow);
    EXPECT_EQ(!GL.Calls().empty(), c.drawn);
    EXPECT_FALSE(AnyNaN());
  }
}

TEST_F(SolidsBody, LightKeepsItsSourceInStepAndRegistered) {
  TLight_* light = AddLight(Doc.Tree, 1, 1.0, 0, {1, 2, 3}, true, 0.5f, 0.25f, 180.0f, 2.0f, 5.0f, clRed, clWhite,
                            clBlack, TLightStyle::lsSpot, {0, 0, -1});
  const TGLLightSource& source = light->LightSource();
  EXPECT_EQ(source.LightStyle, TLightStyle::lsSpot);
  EXPECT_EQ(source.SpotCutOff, 180.0f);
  EXPECT_EQ(source.ConstAttenuation, 5.0f);
  EXPECT_EQ(source.Specular, (TVectorf{1.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(source.Position, (TVectorf{1.0f, 2.0f, 3.0f, 1.0f}));
  ASSERT_EQ(Doc.Buffer.RegisteredLights().size(), 1u);
  EXPECT_EQ(Doc.Buffer.RegisteredLights()[0], &source);

  int data = 0;
  light->OnDataChange = [&data](const void*) { ++data; };
  light->SetSpotCutOff(180.0f);
  light->SetP1({1 + 1e-11, 2, 3});
  EXPECT_EQ(data, 0);
  light->SetSpotCutOff(45.0f);
  light->SetP1({4, 5, 6});
  EXPECT_EQ(data, 2);
  EXPECT_EQ(source.SpotCutOff, 45.0f);
  EXPECT_EQ(source.Position, (TVectorf{4.0f, 5.0f, 6.0f, 1.0f}));
  light->Move_({1, 1, 1});
  ExpectPoint(light->P1(), {4, 5, 6}, 0.0);

  // Lights alone: no extents, nothing to pick.
  TPoint3D emax, emin;
  EXPECT_FALSE(Doc.Tree.max_min_extents(emax, emin));
  EXPECT_FALSE(light->IsTouchRect3D(Context(), {0, 0}, {400, 400}));
  Doc.Tree.RemoveEntity(light, true);
  EXPECT_TRUE(Doc.Buffer.RegisteredLights().empty());
  // A second light stays in the tree: the document tears it down with itself.
  AddLight(Doc.Tree, 1, 1.0, 0, {}, true, 0, 0, 180, 0, 1, clBlack, clWhite, clBlack, TLightStyle::lsOmni, {});
  EXPECT_EQ(Doc.Buffer.RegisteredLights().size(), 1u);
}

TEST_F(SolidsBody, QuadricCircleOutlineSettingsAndExtents) {
  TLWCircle_& circle = *AddLWCircle(Doc.Tree, UnitZ3D, {}, 10.0);
  EXPECT_EQ(circle.VirtualPoints().size(), 33u);
  EXPECT_EQ(circle.DWFlag(), 0);
  EXPECT_EQ(circle.LineTypeOutlines().size(), 1u);
  Doc.Globals().Fillmode = 1;
  EXPECT_EQ(circle.GetPolygonMode(), gl::LINE);
  Draw(circle);
  EXPECT_EQ(Strips(gl::LINE_STRIP).size(), 1u);
  circle.SetSegments(2);
  EXPECT_EQ(circle.Segments(), 3);
  circle.SetLoops(-5);
  EXPECT_EQ(circle.Loops(), 1);
  circle.SetSegments(32);
  struct Case {
    double thickness;
    double zmin, zmax;
    std::size_t strips;  // wire drawing: outline, raised outlines, verticals
  };
  // 1e-13 is drawn flat but still widens the extents (exact test); 1e-9 is a body.
  for (const Case& c : {Case{5, 0, 5, 35}, Case{-5, -5, 0, 35}, Case{1e-13, 0, 1e-13, 1}, Case{1e-9, 0, 1e-9, 35}}) {
    circle.SetThickness(c.thickness);
    circle.RebuildExtents();
    EXPECT_NEAR(circle.MinExtent().z, c.zmin, 1e-15) << c.thickness;
    EXPECT_NEAR(circle.MaxExtent().z, c.zmax, 1e-15) << c.thickness;
    EXPECT_NEAR(circle.MaxExtent().x, 10.0, 1e-12);
    Draw(circle);
    EXPECT_EQ(Strips(gl::LINE_STRIP).size(), c.strips) << c.thickness;
  }
  circle.SetThickness(0.0);
  circle.SetAngle(90.0);
  ExpectPoint(TransformPointAffine(circle.VirtualPoints()[0], circle.OCS_WCS()), {0, 10, 0});
}

TEST_F(SolidsBody, QuadricCircleSnapsCentreAndQuadrants) {
  TLWCircle_& circle = *AddLWCircle(Doc.Tree, UnitZ3D, {2, 0, 0}, 3.0);
  Doc.Globals().OSMode = OsModeCenter | OsModeQuadrant;
  TFangResult result;
  circle.ClosestVertex(Screen({2, 3.1, 0}), Context(), result);
  EXPECT_EQ(result.Entity, &circle);
  ExpectPoint(result.closest_vertex, {2, 3, 0});
  EXPECT_EQ(result.OsModeFlag, OsModeQuadrant);
}

TEST_F(SolidsBody, DiscRingHoleAndTheInnerRadiusThatWaits) {
  TDisc_& disc = *AddDisc(Doc.Tree, UnitZ3D, {}, 10.0, 4.0);
  EXPECT_EQ(disc.VirtualPoints().size(), 33u);
  ASSERT_EQ(disc.InnerPoints.size(), 33u);
  EXPECT_EQ(disc.LineTypeOutlines().size(), 2u);
  disc.SetDWFlag(1);
  Draw(disc);
  // A flat ring from 4 to 10, drawn twice: once facing +Z, once −Z.
  double rmin = 1e9, rmax = 0;
  for (const auto& strip : Strips(gl::QUAD_STRIP))
    for (const TPoint3D& p : strip) {
      rmin = std::min(rmin, std::hypot(p.x, p.y));
      rmax = std::max(rmax, std::hypot(p.x, p.y));
    }
  EXPECT_NEAR(rmin, 4.0, 1e-9);
  EXPECT_NEAR(rmax, 10.0, 1e-9);
  bool up = false, down = false;
  for (const auto& n : Args("Normal3f")) {
    up = up || n[2] > 0.99;
    down = down || n[2] < -0.99;
  }
  EXPECT_TRUE(up && down);
  // The hole waits for the next notification.
  disc.InnerRadius = 6.0;
  EXPECT_NEAR(disc.InnerPoints[0].x, 4.0, 1e-12);
  disc.SetRadius(11.0);
  EXPECT_NEAR(disc.InnerPoints[0].x, 6.0, 1e-12);
  TDisc_& full = *AddDisc(Doc.Tree, UnitZ3D, {}, 10.0, 0.0);
  for (const TPoint3D& p : full.InnerPoints) ExpectPoint(p, {0, 0, 0});
  TFangResult result;
  EXPECT_FALSE(disc.IsIntersection(Screen({}), 0, Context(), result));
}

}  // namespace
}  // namespace korvant
