// Heavy and light-weight polylines: derived points, drawing cases, picks and snaps, moving,
// copying and their XML fields.
#include <gtest/gtest.h>

#include <cmath>

#include "DraftingTestSupport.h"
#include "cad/entities/CADXml.h"
#include "cad/entities/drafting/CADLWPolyline.h"
#include "cad/entities/drafting/CADLine.h"
#include "cad/entities/drafting/CADNodes.h"
#include "cad/entities/drafting/CADPolyline.h"

namespace korvant {
namespace {

using entitytest::DraftingFixture;
using entitytest::ExpectPoint;

// Builds heavy and light-weight polylines and checks the points derived from their vertices,
// called virtual points here, along with what is drawn, picked, moved, saved and copied from them.
// Bulges become arc points according to the segment setting, and the tests compare the number of
// points with the recorded GL calls. Document globals such as Fillmode, SPLFrame and OSMode steer
// drawing and snapping, so tests that depend on a particular value set it before the call.
class DraftingPolyline : public DraftingFixture {
 protected:
  // The bulge list may be shorter than the point list, as with {1.0} for two points. The elevation
  // starts at 0, so a later Flag38 shows just what a test added.
  TLWPolyline_& LW(const TPointList& aPoints, const TBulgeList& aBulges = {}, std::int16_t aFlag70 = 0,
                   double aThickness = 0.0) {
    return *AddLWPolyLine(Doc.Tree, 1.0, 0, UnitZ3D, aThickness, aPoints, aBulges, 0.0, 0.0, aFlag70);
  }
};

TEST_F(DraftingPolyline, AnEmptyPolylineHasNothingAndIsInsideEveryRectangle) {
  TPolyline_& empty = *AddPolyLine(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, TPointList{}, 8);
  EXPECT_TRUE(empty.VirtualPoints().empty());
  // No vertex lies outside the rectangle, so the inside test holds for an empty polyline, while
  // the touch test needs something to hit and fails.
  EXPECT_TRUE(empty.IsInsideRect3D(Context(), {0, 0}, {1, 1}));
  EXPECT_FALSE(empty.IsTouchRect3D(Context(), {0, 0}, {400, 400}));
  Draw(empty);
  EXPECT_EQ(CountOf("Begin"), 0);
  TPoint3D eMax(CadMinInt, CadMinInt, CadMinInt), eMin(CadMaxInt, CadMaxInt, CadMaxInt);
  empty.Max_Min_Extents(eMax, eMin);
  // The starting value is still there: an empty polyline must not pull the extents of a drawing
  // towards the origin.
  EXPECT_EQ(eMax.x, CadMinInt);
}

TEST_F(DraftingPolyline, TwoVerticesArePickedAndSnappedAtEndsAndMiddle) {
  TPolyline_& p = *AddPolyLine(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, TPointList{{0, 0, 0}, {4, 0, 0}}, 8);
  // The rectangle surrounds the middle at screen (120, 100) but neither end, at 100 and 140, so
  // the segment itself has to be hit.
  EXPECT_TRUE(p.IsTouchRect3D(Context(), {115, 95}, {125, 105}));
  Doc.Globals().OSMode = OsModeEndpoint | OsModeMidpoint;
  // Each search point lies one pixel from its target, and every other candidate is at least 19
  // pixels away.
  const std::pair<TPoint, TPoint3D> cases[] = {{{101, 100}, {0, 0, 0}}, {{139, 100}, {4, 0, 0}}, {{121, 100}, {2, 0, 0}}};
  for (const auto& [search, expected] : cases) {
    TFangResult result;
    p.ClosestVertex(search, Context(), result);
    EXPECT_EQ(result.Entity, &p);
    ExpectPoint(result.closest_vertex, expected);
  }
  EXPECT_EQ(p.SortOrder(), 62);
}

TEST_F(DraftingPolyline, SplineFrameAndPathOfAFittedPolyline) {
  TVertexList vertices;
  for (int i = 0; i < 4; ++i) vertices.AddPoint({static_cast<double>(i), 0, 0}, 0.0);
  // Marks the first and last of the four vertices as frame points, leaving two ordinary ones
  // between them.
  vertices.Items(0).SetFlag70(VertexFlagSplineFrame);
  vertices.Items(3).SetFlag70(VertexFlagSplineFrame);
  TPolyline_& open = *AddPolyLine(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, vertices, 0, 0, PolylineFlagSplineFit);
  EXPECT_EQ(open.SplineFramePoints().size(), 2u);
  EXPECT_EQ(open.VirtualPoints().size(), 4u);  // the frame ends belong to the open path too
  TPolyline_& closed =
      *AddPolyLine(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, vertices, 0, 0, PolylineFlagSplineFit | PolylineFlagClosed);
  EXPECT_EQ(closed.SplineFramePoints().size(), 2u);
  // When closed, the path leaves out the two frame vertices, so only the two ordinary ones remain.
  EXPECT_EQ(closed.VirtualPoints().size(), 2u);
  // Without bit 8 only the frame draws, and only with SPLFrame 1.
  Doc.Globals().SPLFrame = 1;
  Draw(closed);
  const auto strips = Strips(gl::LINE_STRIP);
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_EQ(strips[0].size(), 3u);  // closed: the first point again
  Doc.Globals().SPLFrame = 0;
  Draw(closed);
  // The path must not appear in place of the frame: with SPLFrame 0 not one primitive is begun.
  EXPECT_EQ(CountOf("Begin"), 0);
}

TEST_F(DraftingPolyline, BulgesBecomeArcPointsPerSegments) {
  // Bulge 1: a half circle, 32 per turn: the first vertex and 16 points for the arc.
  TLWPolyline_& half = LW({{0, 0, 0}, {2, 0, 0}}, {1.0});
  EXPECT_EQ(half.VirtualPoints().size(), 1u + 16u);
  // The last arc point must land on the second vertex, or the next segment would start beside it.
  ExpectPoint(half.VirtualPoints().back(), {2, 0, 0});
  // The angle is 4 · atan(0.001), about 0.004 radians. At 32 points per turn that is far less than
  // one point, so the lower limit of 4 decides.
  TLWPolyline_& tiny = LW({{0, 0, 0}, {2, 0, 0}}, {0.001});
  EXPECT_EQ(tiny.VirtualPoints().size(), 1u + 4u);  // at least 4 per arc
  EXPECT_TRUE(half.hasBulges());
  EXPECT_FALSE(half.hasWidths());
  // Segments held in 1..255.
  half.SetSegments(0);
  EXPECT_EQ(half.Segments(), 1);
  // The limit has to be applied before the value is narrowed to a byte, where 70000 would become
  // 112.
  half.SetSegments(70000);
  EXPECT_EQ(half.Segments(), 255);
  EXPECT_EQ(half.SortOrder(), 63);
}

TEST_F(DraftingPolyline, AClosedLWWhoseLastPointRepeatsTheFirstGetsNoExtraNodeOrWall) {
  const TPointList square = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}};
  TLWPolyline_& prism = LW(square, {}, PolylineFlagClosed, 1.0);
  prism.SetDWFlag(DWFlagTopCap | DWFlagBottomCap | DWFlagWalls);
  // Caps and walls need the fill mode on; with 0 a polyline is drawn as lines.
  Doc.Globals().Fillmode = 1;
  const std::size_t n = prism.VirtualPoints().size();
  Draw(prism);
  // Four walls, two sides each; caps tessellated twice each, every time from n nodes.
  EXPECT_EQ(Strips(gl::TRIANGLE_STRIP).size(), 8u);
  // Argument 6 of the recorded call is the number of nodes. A needless closing node would make it
  // n + 1.
  const auto tess = Args("TessPolygon");
  ASSERT_EQ(tess.size(), 4u);
  for (const auto& t : tess) EXPECT_EQ(t[6], static_cast<double>(n));
  // The same outline without the repeated point gets the closing node and wall.
  TLWPolyline_& open4 = LW({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {}, PolylineFlagClosed, 1.0);
  // Four points give three walls along the path and a fourth back to the start, two sides each, so
  // eight strips as before.
  open4.SetDWFlag(DWFlagWalls);
  Draw(open4);
  EXPECT_EQ(Strips(gl::TRIANGLE_STRIP).size(), 8u);
}

TEST_F(DraftingPolyline, FlatShapesAndOutlines) {
  TLWPolyline_& filled = LW({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, {}, PolylineFlagClosed);
  filled.SetDWFlag(DWFlagTopCap);
  Draw(filled);
  EXPECT_EQ(CountOf("TessPolygon"), 2);  // both faces
  Doc.Globals().Fillmode = 0;           // drawn as lines: no face switch holds
  Draw(filled);
  EXPECT_EQ(CountOf("TessPolygon"), 0);
  ASSERT_EQ(Strips(gl::LINE_STRIP).size(), 1u);
  EXPECT_EQ(Strips(gl::LINE_STRIP)[0].size(), 4u);  // closed with the first point again
}

TEST_F(DraftingPolyline, ARefusedFillIsSkippedAndReported) {
  std::vector<std::string> messages;
  // The hook is shared by the whole program, so its old value is kept and put back below. The
  // replacement refers to the local message list and must not outlive this test.
  const auto saved = DraftingMessageHook();
  DraftingMessageHook() = [&messages](const std::string& m) { messages.push_back(m); };
  TLWPolyline_& filled = LW({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, {}, PolylineFlagClosed);
  filled.SetDWFlag(DWFlagTopCap);
  GL.ScriptTessellationError("out of memory");
  // The scripted error may not leave the drawing as an exception; one bad fill would otherwise
  // stop the entities after it.
  EXPECT_NO_THROW(Draw(filled));
  GL.ScriptTessellationError(std::nullopt);
  DraftingMessageHook() = saved;
  EXPECT_EQ(CountOf("TessPolygon"), 2);
  EXPECT_EQ(Strips(gl::TRIANGLE_FAN).size(), 0u);
  // One message for each refused face, front and back, matching the two attempts counted above.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("out of memory"), std::string::npos);
  // A refused fill must still reach its PopMatrix, or later entities would be drawn with a
  // leftover matrix.
  EXPECT_EQ(CountOf("PopMatrix"), CountOf("PushMatrix"));
}

TEST_F(DraftingPolyline, MovingRaisesTheElevationAndTheMatrixFollows) {
  TLWPolyline_& p = LW({{0, 0, 0}, {2, 0, 0}});
  p.Move_({1, 0, 5});
  // The move is split: z goes into the elevation, 0 + 5, while x and y go into the vertices, so
  // (2, 0, 0) becomes (3, 0, 0) with z still 0.
  EXPECT_EQ(p.Flag38(), 5.0);
  ExpectPoint(p.VertexList().Items(1).P(), {3, 0, 0});
  TPoint3D eMax(CadMinInt, CadMinInt, CadMinInt), eMin(CadMaxInt, CadMaxInt, CadMaxInt);
  ASSERT_TRUE(p.Max_Min_Extents(eMax, eMin));
  // The vertices have z = 0, so the 5 can come only from the elevation in the matrix.
  EXPECT_EQ(eMax.z, 5.0);
  // The heavy polyline moves its vertices.
  TPolyline_& heavy = *AddPolyLine(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, TPointList{{0, 0, 0}, {1, 0, 0}}, 8);
  heavy.Move_({0, 0, 2});
  ExpectPoint(heavy.VirtualPoints()[1], {1, 0, 2});
}

TEST_F(DraftingPolyline, XmlKeepsTheFieldsAndClampsSegments) {
  TLWPolyline_& lw = LW({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, {0.5, 0.0, -0.25}, PolylineFlagClosed);
  lw.SetFlag38(1.5);
  lw.SetFlag43(0.2);
  lw.SetSegments(64);
  TPolyline_& heavy = *AddPolyLine(Doc.Tree, 1.0, 0, UnitZ3D, 0.0, TPointList{{0, 0, 0}, {1, 1, 1}}, 8);
  heavy.SetStartWidth(0.3);
  heavy.SetEndWidth(0.7);
  pugi::xml_document doc;
  ASSERT_TRUE(Doc.Tree.SaveToXML(doc, "Tree"));
  TCAD_EntityList back(&Doc, TEntityListType::eltStandard);
  ASSERT_TRUE(back.LoadFromXML(doc.first_child()));
  auto* lwBack = dynamic_cast<TLWPolyline_*>(back.GetItem(0));
  auto* heavyBack = dynamic_cast<TPolyline_*>(back.GetItem(1));
  ASSERT_NE(lwBack, nullptr);
  ASSERT_NE(heavyBack, nullptr);
  // These comparisons are exact, so the saved text has to carry enough digits to give back the
  // same double, also for 0.2 and 0.7.
  EXPECT_EQ(lwBack->Flag38(), 1.5);
  EXPECT_EQ(lwBack->Flag43(), 0.2);
  EXPECT_EQ(lwBack->Segments(), 64);
  EXPECT_EQ(lwBack->Flag70(), PolylineFlagClosed);
  ASSERT_EQ(lwBack->VertexList().Count(), 3);
  EXPECT_EQ(lwBack->VertexList().Items(2).Bulge(), -0.25);
  EXPECT_EQ(lwBack->VirtualPoints().size(), lw.VirtualPoints().size());  // rebuilt after loading
  EXPECT_EQ(heavyBack->StartWidth(), 0.3);
  EXPECT_EQ(heavyBack->EndWidth(), 0.7);
  ExpectPoint(heavyBack->VirtualPoints()[1], {1, 1, 1});
  // Segments 0 and 300 in a file are clamped.
  for (const auto& [text, expected] : {std::pair<const char*, int>{"0", 1}, {"300", 255}, {"70000", 255}}) {
    // Finds the first entity, which is the light-weight polyline because it was added first, and
    // then its segments field. The document is changed in place, so each round overwrites the
    // value of the one before.
    pugi::xml_node segments = doc.first_child().find_child([](pugi::xml_node n) {
      return std::string_view(n.name()) == "entity";
    }).find_child_by_attribute("name", "FSegments");
    segments.attribute("value").set_value(text);
    TCAD_EntityList again(&Doc, TEntityListType::eltStandard);
    again.LoadFromXML(doc.first_child());
    EXPECT_EQ(dynamic_cast<TLWPolyline_*>(again.GetItem(0))->Segments(), expected) << text;
  }
}

TEST_F(DraftingPolyline, AVertexListOverTheLimitIsRefusedAndNothingHalfReadStays) {
  pugi::xml_document doc;
  pugi::xml_node list = doc.append_child(cadxml::EntityList);
  pugi::xml_node entity = list.append_child(cadxml::Entity);
  entity.append_attribute("kind") = 12;
  pugi::xml_node vertices = entity.append_child(cadxml::CadList);
  vertices.append_attribute("name") = "VertexList";
  // The loop includes the limit itself, so the list holds exactly one vertex too many.
  for (std::size_t i = 0; i <= CADXmlMaxListItems; ++i) vertices.append_child(cadxml::DWVertex);
  TCAD_EntityList target(&Doc, TEntityListType::eltStandard);
  // Puts an entity in the target beforehand: the count of 0 at the end shows that a failed load
  // leaves neither old nor half-read entities.
  AddLine(target, 1.0, 0, UnitZ3D, 0.0, {}, {1, 0, 0});
  try {
    target.LoadFromXML(list);
    FAIL();
  } catch (const ECADXmlError& e) {
    EXPECT_NE(std::string(e.what()).find("vertex list of more than 1000000"), std::string::npos) << e.what();
  }
  EXPECT_EQ(target.Count(), 0);
}

TEST_F(DraftingPolyline, AssignCopiesSegmentsAndFlags) {
  TLWPolyline_& source = LW({{0, 0, 0}, {2, 0, 0}}, {1.0}, PolylineFlagClosed);
  source.SetSegments(12);
  source.SetFlag38(3.0);
  auto* copy = dynamic_cast<TLWPolyline_*>(Doc.Tree.CopyItem(source));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Segments(), 12);
  EXPECT_EQ(copy->Flag38(), 3.0);
  // The number of points depends on the copied bulge and segments: 12 per turn gives the half
  // circle 6 points, where 32 would give 16.
  EXPECT_EQ(copy->VirtualPoints().size(), source.VirtualPoints().size());
}

}  // namespace
}  // namespace korvant
