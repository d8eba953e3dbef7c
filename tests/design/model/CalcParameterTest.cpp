// The calculation parameter model: lists, edges, distances and extents, and its JSON form.

#include <limits>

#include <gtest/gtest.h>

#include "core/FloatCompare.h"
#include "design/model/CalcParameter.h"

namespace korvant {
namespace {


// Exercises the calculation parameters from single anchor points up to the whole parameter set:
// spacings, layouts, slots, edges, distances, fixture thickness, the JSON text, deep copies and
// creation by class name. Three helpers supply the inputs: an anchor group from a list of points,
// a rectangular member with selectable real edges, and a filled parameter set shared by the JSON
// and copy tests. Edges refer to member points by index, so the order in which the points are
// added fixes each edge's direction and thereby its inner side. Distances with nothing to measure
// against come out as infinity, which keeps them harmless when a minimum is taken.
std::unique_ptr<TCalcParameterAnchorGroup> GroupOf(std::initializer_list<TPoint2D> aPoints,
                                                   TAnchorGroupLayout aLayout) {
  auto group = std::make_unique<TCalcParameterAnchorGroup>();
  group->FLayout = aLayout;
  for (const auto& p : aPoints) group->FPoints.NewPoint(p.x, p.y, false, 0);
  return group;
}

TEST(CalcAnchorGroup, SpacingsAndCentroid) {
  const auto emptyOwned = GroupOf({}, TAnchorGroupLayout::agl_Custom);
  const auto& empty = *emptyOwned;
  // The centroid of no points is set to (0, 0), where a plain average would divide by zero.
  EXPECT_EQ(empty.GetSchwerpunkt().x, 0);
  EXPECT_EQ(empty.GetSchwerpunkt().y, 0);
  EXPECT_EQ(empty.GetMinS(), kInfinity);

  const auto oneOwned = GroupOf({{10, 20}}, TAnchorGroupLayout::agl_Custom);
  const auto& one = *oneOwned;
  // A single anchor has no neighbour, so the spacing stays at infinity and does not become 0,
  // which would read as two anchors in the same place.
  EXPECT_EQ(one.GetMinS(one.FPoints[0].get()), kInfinity);
  EXPECT_EQ(one.GetMinS_horizontal(), kInfinity);

  // Four anchors at (±100, ±50): rows 200 apart in x, 100 apart in y; diagonal-free minimum 100.
  const auto fourOwned = GroupOf({{-100, -50}, {100, -50}, {100, 50}, {-100, 50}}, TAnchorGroupLayout::agl_4);
  const auto& four = *fourOwned;
  EXPECT_EQ(four.GetMinS_horizontal(), 200);
  EXPECT_EQ(four.GetMinS_vertikal(), 100);
  EXPECT_EQ(four.GetMinS(), 100);
  // The anchor at (-100, 50) has the same x as the first one, yet the result is 200 and not 0:
  // anchors in the same column must not count for the x spacing. The same holds for rows and the y
  // spacing.
  EXPECT_EQ(four.GetMinSx(four.FPoints[0].get()), 200);
  EXPECT_EQ(four.GetMinSy(four.FPoints[0].get()), 100);
  EXPECT_EQ(four.GetSchwerpunkt().x, 0);
  EXPECT_EQ(four.GetSchwerpunkt().y, 0);
}

TEST(CalcAnchorGroup, DefaultLayouts) {
  struct Case {
    std::vector<TPoint2D> Points;
    TAnchorGroupLayout Layout;
    bool Expected;
  };
  using L = TAnchorGroupLayout;
  // Under agl_4 and agl_2 the points do not decide: an empty group and three scattered points both
  // pass. Under agl_Custom the coordinates do. One anchor passes; two pass when they share their
  // x, as (0, 0) and (0, 80) do, while (10, 80) is off both axes; four must form an axis-parallel
  // rectangle, in whatever order they are listed, so moving one corner from y 0 to 10 fails. Three
  // corners of a rectangle are not enough.
  const Case cases[] = {
      {{}, L::agl_4, true},
      {{{0, 0}, {5, 5}, {7, 1}}, L::agl_2, true},
      {{{0, 0}, {100, 0}}, L::agl_6, false},
      {{{3, 3}}, L::agl_Custom, true},
      {{{0, 0}, {0, 80}}, L::agl_Custom, true},
      {{{0, 0}, {10, 80}}, L::agl_Custom, false},
      {{{0, 0}, {100, 0}, {100, 80}, {0, 80}}, L::agl_Custom, true},
      {{{100, 80}, {0, 0}, {0, 80}, {100, 0}}, L::agl_Custom, true},
      {{{0, 0}, {100, 10}, {100, 80}, {0, 80}}, L::agl_Custom, false},
      // Coincident or collinear anchors leave fewer than four hull corners: no rectangle.
      {{{0, 0}, {0, 0}, {100, 80}, {100, 80}}, L::agl_Custom, false},
      {{{0, 0}, {50, 0}, {100, 0}, {150, 0}}, L::agl_Custom, false},
      {{{0, 0}, {100, 0}, {100, 80}}, L::agl_Custom, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    TCalcParameterAnchorGroup group;
    group.FLayout = cases[i].Layout;
    for (const auto& p : cases[i].Points) group.FPoints.NewPoint(p.x, p.y, false, 0);
    EXPECT_EQ(group.HasDefaultLayout(), cases[i].Expected) << "case " << i;
  }
}

TEST(CalcAnchorPoint, SlotDirections) {
  struct Case {
    bool Slotted;
    double Angle;
    bool DirY, DirZ;
  };
  // Slots at 0° and 180° run along the first direction, those at 90° and 270° along the second,
  // and one at 45° along neither. A round hole has no direction whatever its angle. The value 360
  // + 1e-13 shows that a full turn counts as 0° and that rounding noise is tolerated, which
  // matters because hole angles may arrive unreduced.
  const Case cases[] = {{false, 0, false, false}, {true, 0, true, false},    {true, 180, true, false},
                        {true, 360 + 1e-13, true, false}, {true, 90, false, true}, {true, 270, false, true},
                        {true, 45, false, false}};
  for (const auto& c : cases) {
    TCalcParameterAnchorPoint2D p;
    p.FIsSlottedHole = c.Slotted;
    p.FHoleAngle = c.Angle;
    EXPECT_EQ(p.IsSlottedHoleDirY(), c.DirY) << c.Angle;
    EXPECT_EQ(p.IsSlottedHoleDirZ(), c.DirZ) << c.Angle;
  }
  TCalcParameterDuebelPoint2DList list;
  list.NewPoint(0, 0, false, 0);
  EXPECT_FALSE(list.HasSlottedHole());
  // One slotted hole among round ones is enough for the whole list to report a slot.
  list.NewPoint(1, 0, true, 90);
  EXPECT_TRUE(list.HasSlottedHole());
  TCalcParameterAnchorPoint2D anchor;
  // A plain point carries no slot data, so assigning it to an anchor point is refused and does not
  // leave those fields half filled.
  EXPECT_THROW(anchor.Assign(TCalcParameterPoint2D(1, 2)), EInvalidCast);
}

TEST(CalcPointList, ExtremaAndPointInside) {
  TCalcParameterPoint2DList list;
  // The variables start at 1 so that the zeros expected for an empty list must have been written
  // by the call.
  double minX = 1, minY = 1, maxX = 1, maxY = 1;
  list.GetExtrema(minX, minY, maxX, maxY);
  EXPECT_EQ(minX, 0);
  EXPECT_EQ(minY, 0);
  EXPECT_EQ(maxX, 0);
  EXPECT_EQ(maxY, 0);

  for (auto [x, y] : {std::pair{-10.0, -5.0}, {10, -5}, {10, 5}, {-10, 5}}) list.NewPoint(x, y);
  list.GetExtrema(minX, minY, maxX, maxY);
  EXPECT_EQ(minX, -10);
  EXPECT_EQ(maxY, 5);
  EXPECT_TRUE(list.PointInside(0, 0));
  EXPECT_TRUE(list.PointInside(-10, -5));  // the lower-left corner counts, as the half-open rule says
  EXPECT_FALSE(list.PointInside(11, 0));
  // The point lies on the top side, which the half-open rule leaves out, while the lower-left
  // corner is in.
  EXPECT_FALSE(list.PointInside(0, 5));

  TCalcParameterPoint2DPolyList set;
  // The set takes ownership of the new list, and Add hands back a pointer through which it can
  // still be filled.
  set.Add(std::make_unique<TCalcParameterPoint2DList>())->Assign(list);
  auto* second = set.Add(std::make_unique<TCalcParameterPoint2DList>());
  second->NewPoint(100, 100);
  second->NewPoint(120, 100);
  second->NewPoint(120, 130);
  // The extents span both polygons: the minimum x of -10 comes from the rectangle, the maxima of
  // 120 and 130 from the triangle.
  set.GetExtrema(minX, minY, maxX, maxY);
  EXPECT_EQ(minX, -10);
  EXPECT_EQ(maxX, 120);
  EXPECT_EQ(maxY, 130);
  // Being inside one of the polygons is enough. At x = 119 the triangle reaches from y = 100 up to
  // 128.5, so 101 is inside.
  EXPECT_TRUE(set.PointInside(119, 101));
  // This point lies within the combined extents but in neither polygon, so a mere bounding-box
  // test would fail here.
  EXPECT_FALSE(set.PointInside(50, 50));
}

TEST(CalcEdges, NeighboursAreCyclic) {
  TCalcEdgeList edges;
  // New returns the index of the added edge: 0 for the first, 2 for the third.
  EXPECT_EQ(edges.New(0, 1, false), 0);
  edges.New(1, 2, true);
  EXPECT_EQ(edges.New(2, 0, true), 2);
  edges[0]->FIsInfinite = false;
  // The left neighbour of edge 0 wraps round to edge 2, which is infinite; the right neighbour of
  // edge 2 wraps to edge 0, which is not.
  EXPECT_TRUE(edges.EdgeIsInfinitLeft(0));  // the last edge
  EXPECT_FALSE(edges.EdgeIsInfinitRight(2));  // edge 0
  EXPECT_EQ(edges.EdgeLeft(1), edges[0].get());
  EXPECT_EQ(edges.EdgeRight(1), edges[2].get());
  // A default edge runs from point 0 to point 1 and is infinite, so it limits nothing until it is
  // declared real.
  const TCalcEdge unset;
  EXPECT_EQ(unset.P1(), 0);
  EXPECT_EQ(unset.P2(), 1);
  EXPECT_TRUE(unset.IsInfinite());
}

// A 1000 × 800 member around the origin, counter-clockwise from the bottom-left corner, with
// the given edges real.
void FillMember(TCalcParameterMember& aMember, std::array<bool, 4> aReal) {
  for (auto [x, y] : {std::pair{-500.0, -400.0}, {500, -400}, {500, 400}, {-500, 400}}) aMember.FPoints.NewPoint(x, y);
  // The flag is inverted, since New expects "infinite" where the caller says "real". The modulo
  // closes the outline: edge 3 runs from point 3 back to point 0. This gives bottom, right, top
  // and left for edges 0 to 3, an order the tests below rely on.
  for (int i = 0; i < 4; ++i) aMember.FEdges.New(i, (i + 1) % 4, !aReal[i]);
}

TEST(CalcMember, RectangleInsideTheRealEdges) {
  TCalcParameterMember member;
  FillMember(member, {false, false, false, false});
  // With no real edge each side stays unbounded and the margin of 10 has no effect. Top is
  // +infinity and Bottom -infinity because y points upwards here, unlike in screen rectangles.
  const TDblRect open = member.GetMemberRect(10);
  EXPECT_EQ(open.Left, -kInfinity);
  EXPECT_EQ(open.Top, kInfinity);
  EXPECT_EQ(open.Right, kInfinity);
  EXPECT_EQ(open.Bottom, -kInfinity);

  // Edge 0 bottom (runs right): Bottom = -400 + 10; edge 1 right (runs up): Right = 500 - 10;
  // edge 2 top (runs left): Top = 400 - 10; edge 3 left (runs down): Left = -500 + 10.
  TCalcParameterMember closed;
  FillMember(closed, {true, true, true, true});
  const TDblRect rect = closed.GetMemberRect(10);
  EXPECT_EQ(rect.Left, -490);
  EXPECT_EQ(rect.Top, 390);
  EXPECT_EQ(rect.Right, 490);
  EXPECT_EQ(rect.Bottom, -390);
  // The getters return pointers to the member's own edges, so the comparison is by identity and
  // not by equal end points.
  EXPECT_EQ(closed.GetEdgeMaxX(), closed.FEdges[1].get());
  EXPECT_EQ(closed.GetEdgeMinY(), closed.FEdges[0].get());
  EXPECT_EQ(closed.GetEdgeMaxY(), closed.FEdges[2].get());
  EXPECT_EQ(closed.GetEdgeMinX(), closed.FEdges[3].get());
}

TEST(CalcGeometry, EdgeDistancesAndFixtureThickness) {
  TCalcParameterGeometry geometry;
  // Only the bottom and right edges are real; the top and left ones must drop out of each distance
  // below.
  FillMember(geometry.FMember, {true, true, false, false});
  geometry.FAnchorGroup.FPoints.NewPoint(-100, -50, false, 0);
  geometry.FAnchorGroup.FPoints.NewPoint(100, -50, true, 0);
  // Bottom edge y = -400: both anchors 350 away; right edge x = 500: 400 and 600.
  TCalcParameterAnchorPoint2D closest;
  EXPECT_EQ(geometry.GetMinC_Edge(*geometry.FMember.FEdges[0], &closest), 350);
  EXPECT_EQ(closest.Fx, -100);  // the first on ties
  EXPECT_EQ(geometry.GetMinC_Edge(*geometry.FMember.FEdges[2]), kInfinity);
  // The overall minimum is the smaller of 350 to the bottom edge and 400 to the right edge. The
  // vertical and horizontal variants each keep to one of the two.
  EXPECT_EQ(geometry.GetMinC(), 350);
  EXPECT_EQ(geometry.GetMinC_vertikal(), 350);
  EXPECT_EQ(geometry.GetMinC_horizontal(), 400);
  double maxC = 0;
  // Edges nearer than the limit are counted, and maxC receives the largest distance among them:
  // 350 and 400 are both below 500, so the count is 2 and maxC 400. With a limit of 380 only the
  // bottom edge is left.
  EXPECT_EQ(geometry.GetAnzahlRaender(500, maxC), 2);
  EXPECT_EQ(maxC, 400);
  EXPECT_EQ(geometry.GetAnzahlRaender(380), 1);

  // A 300 × 200 plate: the anchors lie 50 below the plate centre line, 50 from the left/right.
  EXPECT_EQ(geometry.GetMinsr(*geometry.FAnchorGroup.FPoints[0], 20), kInfinity);
  for (auto [x, y] : {std::pair{-150.0, -100.0}, {150, -100}, {150, 100}, {-150, 100}})
    geometry.FAnchorPlate.FPoints.NewPoint(x, y);
  // This distance is taken from the anchor centres: 150 - 100 = 50 to the sides and 100 - 50 = 50
  // to the bottom. The slot of the second anchor does not shorten it, in contrast to GetMinsr
  // below.
  EXPECT_EQ(geometry.GetMinSe(), 50);
  // Round hole: 50 to the bottom side. Slotted along x with df 20 and factor 2: slot ends at
  // x = 100 ± 10, so the end at 110 is 40 from the right side.
  EXPECT_EQ(geometry.GetMinsr(*geometry.FAnchorGroup.FPoints[0], 20), 50);
  // The slot end at 40 from the right side beats the 50 from the anchor to the bottom side, so the
  // smaller value is returned.
  EXPECT_EQ(geometry.GetMinsr(*geometry.FAnchorGroup.FPoints[1], 20), 40);

  struct Case {
    TDuebelBiegungType Mounting;
    bool Visible;
    double Tfix;
  };
  // The plate is 20 thick and stands off by 30. The first two mounting types add the stand-off, 20
  // + 30 = 50; the next two count the plate alone. An invisible plate gives 0 even for a type that
  // would add the stand-off.
  const Case cases[] = {{TDuebelBiegungType::dbtAbstandMitKlemmung, true, 50},
                        {TDuebelBiegungType::dbtUnterfuetterung, true, 50},
                        {TDuebelBiegungType::dbtOhneUnterfuetterung, true, 20},
                        {TDuebelBiegungType::dbtAbstandOhneBiegung, true, 20},
                        {TDuebelBiegungType::dbtAbstandMitKlemmung, false, 0}};
  for (const auto& c : cases) {
    geometry.FAnchorPlate.FThickness = 20;
    geometry.FAnchorPlate.FIsVisible = c.Visible;
    geometry.FAnchorGroup.FMountingDistance = 30;
    geometry.FAnchorGroup.FDuebelBiegung = c.Mounting;
    EXPECT_EQ(geometry.GetTfix(), c.Tfix) << EnumToName(c.Mounting);
  }
  // The last case left the plate invisible. It is made visible again so that the 0 below comes
  // from the missing outline alone.
  geometry.FAnchorPlate.FIsVisible = true;
  geometry.FAnchorPlate.FPoints.clear();
  EXPECT_EQ(geometry.GetTfix(), 0);
}

// A small parameter set whose JSON is written out by hand below.
void FillSample(TCustomCalcParameter& p) {
  auto& group = p.FGeometry.FAnchorGroup;
  group.FLayout = TAnchorGroupLayout::agl_2;
  group.FPoints.NewPoint(-100, 0, true, 90);
  group.FDuebelBiegung = TDuebelBiegungType::dbtUnterfuetterung;
  group.FMountingDistance = 30;
  auto& plate = p.FGeometry.FAnchorPlate;
  plate.FPoints.NewPoint(-150, -100);
  plate.FThickness = 20;
  plate.FLastangriffspunkt.Fx = 5;
  plate.Fdf = 14;
  auto& member = p.FGeometry.FMember;
  member.FPoints.NewPoint(0, 0);
  member.FEdges.New(0, 1, false);
  member.FEdges[0]->BreakPointsTop = {1.5};
  // The rows differ in length and the second is empty, so the JSON has to keep the nested arrays
  // exactly as they are, without padding or dropping a row.
  member.FEdges[0]->BreakMatrix = {{1, 0}, {}};
  member.FThickness = 400;
  p.FBemessungsmethode = TBemessungsmethodeType::Li;
  p.FUtilisationMax = 95;
}

TEST(CalcParameterJson, MatchesTheHandWrittenTextAndLoadsBackInPlace) {
  TCustomCalcParameter source;
  FillSample(source);
  // The text fixes the format: a class's own fields come before the inherited ones, as
  // FIsSlottedHole does before Fx, list items end with their "@Type", and the single point
  // FLastangriffspunkt has none. Enumerations are stored by name. Fields the sample leaves alone
  // appear with their defaults, such as FAlphaM 1, so changing a default or the order of declared
  // fields breaks this comparison.
  const std::string expected =
      R"({"FGeometry":{)"
      R"("FAnchorGroup":{"FLayout":"agl_2","FPoints":{"@Items":[{"FIsSlottedHole":true,"FHoleAngle":90,"Fx":-100,"Fy":0,)"
      R"("@Type":"CalcParameter.TCalcParameterAnchorPoint2D"}]},"FDuebelBiegung":"dbtUnterfuetterung",)"
      R"("FConstructiveMeasures":false,"FRingspalt":false,"FMountingDistance":30,"FAlphaM":1,"FMortarStrength":60,)"
      R"("FIsUserEinbindetiefe":false,"FHefNutzerdefiniert":0,"FFaktorAchslaengeLangloch":2,)"
      R"("FFaktorRandabstandRundloch":1.2,"FFaktorRandabstandLangloch":1.5,"FCalcDuebelbiegung":true},)"
      R"("FAnchorPlate":{"FPoints":{"@Items":[{"Fx":-150,"Fy":-100,"@Type":"CalcParameter.TCalcParameterPoint2D"}]},)"
      R"("FThickness":20,"FHeight":0,"FEccentricityUp":0,"FLastangriffspunkt":{"Fx":5,"Fy":0},"FIsVisible":true,"Fdf":14},)"
      R"("FMember":{"FPoints":{"@Items":[{"Fx":0,"Fy":0,"@Type":"CalcParameter.TCalcParameterPoint2D"}]},)"
      R"("FEdges":{"@Items":[{"FP1":0,"FP2":1,"FIsInfinite":false,"BreakPointsTop":[1.5],"BreakPointsBottom":[],)"
      R"("BreakMatrix":[[1,0],[]],"@Type":"CalcParameter.TCalcEdge"}]},"FThickness":400,"FBevelWidth":0}},)"
      R"("FBemessungsmethode":"Li","FConsiderDisplacement":true,"FUnitSystem":"usMetric",)"
      R"("FInstallationType":"maAuto","FUtilisationMax":95})";
  EXPECT_EQ(source.ToJson(), expected);

  TCustomCalcParameter loaded;
  loaded.FromJson(expected);
  // Writing the loaded object again must give the same text, which covers each stored field
  // without comparing them one by one.
  EXPECT_EQ(loaded.ToJson(), expected);

  // Loading fills in place: keys that are missing keep their values.
  TCustomCalcParameter partial;
  partial.FUtilisationMax = 80;
  partial.FGeometry.FAnchorPlate.Fdf = 18;
  // The merge also reaches into nested objects: FAnchorPlate is present with FThickness only, so
  // the thickness becomes 12 while Fdf keeps its 18.
  partial.FromJson(R"({"FConsiderDisplacement":false,"FGeometry":{"FAnchorPlate":{"FThickness":12}}})");
  EXPECT_FALSE(partial.FConsiderDisplacement);
  EXPECT_EQ(partial.FUtilisationMax, 80);
  EXPECT_EQ(partial.FGeometry.FAnchorPlate.Fdf, 18);
  EXPECT_EQ(partial.FGeometry.FAnchorPlate.FThickness, 12);
  // The top level must be an object; an array is refused with an exception.
  EXPECT_THROW(partial.FromJson("[1]"), std::runtime_error);
}

TEST(CalcParameterJson, AssignIsADeepCopy) {
  TCustomCalcParameter source;
  FillSample(source);
  TCustomCalcParameter copy;
  copy.Assign(source);
  EXPECT_EQ(copy.ToJson(), source.ToJson());
  // Equal text alone would also hold for shared points; the different addresses show that the copy
  // has its own.
  EXPECT_NE(copy.FGeometry.FAnchorGroup.FPoints[0].get(), source.FGeometry.FAnchorGroup.FPoints[0].get());
}

// It adds nothing to its base, so the dynamic type is the only thing that tells whether the right
// factory function ran.
class TSampleCalcParameter : public TCustomCalcParameter {};

TEST(CalcParameterClasses, CreatesByClassName) {
  EXPECT_NE(TCalcParameterClasses::Create("TCustomCalcParameter"), nullptr);
  // An unknown name throws and does not return null, so callers need no null check for it.
  EXPECT_THROW(TCalcParameterClasses::Create("TNoSuchParameter"), std::invalid_argument);
  // The name must be registered before Create can find it. The entry is stored in the class itself
  // and not in an object, so it outlives this test.
  TCalcParameterClasses::Register("TSampleCalcParameter", &CreateCalcParameterOf<TSampleCalcParameter>);
  const auto created = TCalcParameterClasses::Create("TSampleCalcParameter");
  // Create returns the base type, so the cast is needed to see which class was really built.
  EXPECT_NE(dynamic_cast<TSampleCalcParameter*>(created.get()), nullptr);
}

}  // namespace
}  // namespace korvant
