// The entity base: construction, setters and their events, the object coordinate system, extents,
// angles, snap bookkeeping, copies and the common XML fields.
#include <gtest/gtest.h>

#include <cmath>

#include "EntityTestSupport.h"
#include "cad/entities/CADPoint.h"
#include "cad/entities/CADXml.h"

namespace korvant {
namespace {

using entitytest::TestRegistry;
using entitytest::TFixtureDocument;
using entitytest::TTestSegment;

constexpr double EntityPi = 3.14159265358979323846;

// Only the document and one standard list are shared within a test. Segments are made on demand
// and owned by the list, so their references stay usable until the fixture goes away.
class EntityBase : public ::testing::Test {
 protected:
  EntityBase() : List(&Doc, TEntityListType::eltStandard) { Doc.Registry = &TestRegistry(); }
  // The default kind 2 is a line, which refuses an extrusion axis; tests that need an axis of
  // their own pass 26.
  TTestSegment& NewSegment(std::uint8_t aKind = 2) {
    return *static_cast<TTestSegment*>(List.AddEntity(std::make_unique<TTestSegment>(&List, aKind)));
  }
  TFixtureDocument Doc;
  TCAD_EntityList List;
};

// A line type scale of 0 is passed in and must be stored as 1. The rest follows the reference
// count of colour entries: colour 0 at construction takes none, yet a later change back to 0 does.
TEST_F(EntityBase, ConstructionReplacesScaleZeroAndTakesNoColourEntryForColourZero) {
  TPoint_ point(1, 0.0, true, UnitZ3D, 0.0, 0.0, ZeroPoint3D, 0, 0, 0, &List, 1, "");
  EXPECT_EQ(point.LineTypeScale(), 1.0);
  EXPECT_EQ(point.EntityGLColor(), nullptr);
  EXPECT_TRUE(point.EntityOptions().Contains(TEntityOption::eoExtentsDirty));
  EXPECT_TRUE(point.ObjectStyle().Contains(TGLObjectStyle::osDirectDraw));
  EXPECT_EQ(point.Stacks(), 1);
  point.SetColIndex(3);
  ASSERT_NE(point.EntityGLColor(), nullptr);
  EXPECT_EQ(point.EntityGLColor()->RefCount(), 1);
  // The raw pointer is read again after the entity has let go of it, which works because the
  // library keeps an entry even when its count drops to 0.
  TQJXCADColor* three = point.EntityGLColor();
  point.SetColIndex(0);  // gives 3 back and takes the entry for 0
  EXPECT_EQ(three->RefCount(), 0);
  ASSERT_NE(point.EntityGLColor(), nullptr);
  EXPECT_EQ(point.EntityGLColor()->RefCount(), 1);
}

// Two notifications are expected from four calls: the layer and the thickness each change once,
// while the repeated layer and the unchanged handle stay silent.
TEST_F(EntityBase, SettersFireOnlyOnChangeAndStacksStayPositive) {
  TTestSegment& e = NewSegment();
  int changes = 0, data = 0;
  List.OnChange = [&](const void*) { ++changes; };
  e.OnDataChange = [&](const void*) { ++data; };
  e.SetLayerID(5);
  e.SetLayerID(5);
  e.SetThickness(2.0);
  e.SetEntityhandle(e.Entityhandle());
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(data, 2);
  // Setting 4 first makes sure that the 1 read back comes from correcting the bad value and not
  // from the initial state.
  for (int value : {0, -3}) {
    e.SetStacks(4);
    e.SetStacks(value);
    EXPECT_EQ(e.Stacks(), 1) << value;
  }
  e.SetChoosed(true);
  EXPECT_EQ(e.DWFlag(), DWFlagChoosed);
  EXPECT_TRUE(e.Choosed());
  // Colour and line width reach the list only through StructureChanged, which a new entity has
  // already spent: no OnChange, one data change each.
  changes = data = 0;
  e.SetColIndex(4);
  e.SetLineWidth(3);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(data, 2);
}

// The incoming vector is compared before it is normalised. So (0,0,2) counts as a change and fires
// the event even though the stored axis ends as the same (0,0,1), while a difference of 1e-11 is
// dropped.
TEST_F(EntityBase, ExtrusionIsNormalisedAndIgnoredWithinTolerance) {
  TTestSegment& e = NewSegment(26);  // any kind but the line keeps its axis
  int changes = 0;
  List.OnChange = [&](const void*) { ++changes; };
  e.SetExtrusion({0.0, 0.0, 1.0 + 1e-11});
  EXPECT_EQ(changes, 0);
  e.SetExtrusion({0.0, 0.0, 2.0});  // differs from the stored axis; stored normalised
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(e.Extrusion().z, 1.0);
  EXPECT_EQ(e.OCS_WCS().val[0][0], 1.0);
  EXPECT_EQ(e.OCS_WCS().val[2][2], 1.0);
  e.SetExtrusion({0.0, 0.0, -2.0});
  EXPECT_EQ(e.Extrusion().z, -1.0);
  EXPECT_EQ(changes, 2);
}

struct TAxisCase {
  TPoint3D Axis;
  TPoint3D ExpectedX;  // the OCS x axis, first row of the matrix
};

// The arbitrary-axis rule crosses with world Y when both x and y of the axis are below 1/64
// (0.015625), and with world Z otherwise. Hence 0.01 takes the first branch and 0.02 the second.
TEST_F(EntityBase, ArbitraryAxisRulePicksTheHelperAxisByTheSmallComponents) {
  // (0,1,0) x (0.01,0.01,1) = (1, 0, -0.01); (0,0,1) x (0.02,0,1) = (0, 0.02, 0).
  const TAxisCase cases[] = {
      {{0.01, 0.01, 1.0}, TPoint3D(1.0, 0.0, -0.01).Normalize()},
      {{0.02, 0.0, 1.0}, {0.0, 1.0, 0.0}},
      {{0.0, 0.0, 1.0}, {1.0, 0.0, 0.0}},
  };
  for (const TAxisCase& c : cases) {
    TTestSegment& e = NewSegment(26);
    e.init_OCS_WCS_matrix(c.Axis);  // also the extrusion, from which OCS_WCS rebuilds it
    const Matrix& m = e.OCS_WCS();
    EXPECT_NEAR(m.val[0][0], c.ExpectedX.x, 1e-12);
    EXPECT_NEAR(m.val[0][1], c.ExpectedX.y, 1e-12);
    EXPECT_NEAR(m.val[0][2], c.ExpectedX.z, 1e-12);
    EXPECT_EQ(m.val[2][2], c.Axis.z);  // the axis enters unnormalised
  }
  TTestSegment& line = NewSegment(2);
  line.init_OCS_WCS_matrix({1.0, 0.0, 0.0});
  EXPECT_EQ(line.OCS_WCS().val[0][0], 1.0);  // a line keeps the identity
  EXPECT_EQ(line.Extrusion().z, 1.0);
}

TEST_F(EntityBase, ExtentsOfHiddenEntitiesAndUnknownLayersLeaveThePairUnchanged) {
  TTestSegment& e = NewSegment(26);
  e.P2 = {3.0, -4.0, 1.0};
  // Maximum starts at the lowest value and minimum at the highest, so the first point replaces
  // both. The pair is only ever widened, which lets one pair collect the extents of several
  // entities.
  TPoint3D eMax(CadMinInt, CadMinInt, CadMinInt), eMin(CadMaxInt, CadMaxInt, CadMaxInt);
  ASSERT_TRUE(e.Max_Min_Extents(eMax, eMin));
  EXPECT_EQ(eMax.x, 3.0);
  EXPECT_EQ(eMin.y, -4.0);
  const TPoint3D savedMax = eMax;
  // The end point moves out to x = 30, so if one of the refused calls below still wrote to the
  // pair, the maximum would no longer be 3.
  e.P2 = {30.0, 0.0, 0.0};
  e.SetLayerID(6);  // hidden layer
  EXPECT_FALSE(e.Max_Min_Extents(eMax, eMin));
  e.SetLayerID(99);  // no such layer
  EXPECT_FALSE(e.Max_Min_Extents(eMax, eMin));
  // Back on a visible layer, so the last refusal can only come from the entity's own visibility
  // flag.
  e.SetLayerID(0);
  e.SetVisibility(false);
  EXPECT_FALSE(e.Max_Min_Extents(eMax, eMin));
  EXPECT_EQ(eMax.x, savedMax.x);
}

// An expected value of -1 marks a case where only the range 0 to below 2 pi is checked: at 1e300 a
// double is too coarse for a meaningful exact angle. NaN has no place in the range and must throw.
TEST_F(EntityBase, NormalizeAngleIsHalfOpenAndBounded) {
  const std::pair<double, double> cases[] = {
      {-EntityPi / 2, 3 * EntityPi / 2}, {2 * EntityPi, 0.0}, {0.0, 0.0}, {7 * EntityPi, EntityPi}, {1e300, -1.0}};
  for (const auto& [in, expected] : cases) {
    const double out = TTestSegment::NormalizeAngle(in);
    EXPECT_GE(out, 0.0) << in;
    EXPECT_LT(out, 2 * EntityPi) << in;
    if (expected >= 0.0) {
      EXPECT_NEAR(out, expected, 1e-12) << in;
    }
  }
  EXPECT_THROW(TTestSegment::NormalizeAngle(std::nan("")), std::domain_error);
}

// Distances are compared squared: 9 + 16 = 25 only equals the current best and is refused, 9 + 9 =
// 18 wins and updates the result. In the last case the x difference is 4294967295; in 32 bits it
// would wrap to -1, whose square 1 would wrongly beat 18.
TEST_F(EntityBase, CheckClosestVertexTakesOnlyStrictlyCloserPoints) {
  TFangResult result;
  result.SquareDistance = 25.0;
  result.closest_vertex = {9, 9, 9};
  EXPECT_FALSE(TCAD_Entity::Check_closest_vertex({3, 4}, {0, 0}, result, 8, {1, 1, 1}));  // 25: equal
  EXPECT_EQ(result.closest_vertex.x, 9.0);
  EXPECT_TRUE(TCAD_Entity::Check_closest_vertex({3, 3}, {0, 0}, result, 8, {1, 1, 1}));
  EXPECT_EQ(result.SquareDistance, 18.0);
  EXPECT_EQ(result.OsModeFlag, 8);
  // Far-off pixels do not wrap.
  EXPECT_FALSE(TCAD_Entity::Check_closest_vertex({2147483647, 0}, {-2147483647 - 1, 0}, result, 1, {}));
}

TEST_F(EntityBase, PointInsideObjectUsesTheHullOfTheExtents) {
  TTestSegment& e = NewSegment(26);
  e.P2 = {2.0, 2.0, 0.0};
  TPoint3D eMax(CadMinInt, CadMinInt, CadMinInt), eMin(CadMaxInt, CadMaxInt, CadMaxInt);
  ASSERT_TRUE(e.Max_Min_Extents(eMax, eMin));
  TFangContextInfo context;
  // The mapping turns world units into pixels, 10 per unit with y pointing down, so (0,0) becomes
  // (100,100) and (2,2) becomes (120,80).
  context.map_fn = Doc.MapFn();
  // The box (0,0)-(2,2) is the screen square (100,80)-(120,100).
  EXPECT_TRUE(e.Is_Point_Inside_Object3D({110, 90}, context));
  EXPECT_TRUE(e.Is_Point_Inside_Object3D({120, 80}, context));  // on the edge
  EXPECT_FALSE(e.Is_Point_Inside_Object3D({121, 90}, context));
}

TEST_F(EntityBase, XmlRoundTripRestoresEveryCommonField) {
  TTestSegment& e = NewSegment(26);
  e.SetColIndex(12);
  e.SetLayerID(5);
  e.SetLineTypeID(1);
  // The sum is not exactly 0.3 in binary, so the exact comparison after loading fails if the text
  // form drops digits.
  e.SetLineTypeScale(0.1 + 0.2);
  e.SetVisibility(false);
  e.SetLineWidth(4);
  e.SetEntityhandle("A1");
  e.SetDWFlag(64);
  e.SetTag(-7);
  e.SetThickness(-2.5);
  // The material has to exist in the document under this name, because loading restores only the
  // name and must find the material again through it.
  Doc.FMaterials.Add("Steel");
  e.SetPrivateBrush("Steel");
  e.SetExtrusion({0.0, 1.0, 0.0});
  pugi::xml_document doc;
  ASSERT_TRUE(e.SaveToXML(doc, "seg"));
  const pugi::xml_node node = doc.child("entity");
  EXPECT_STREQ(node.attribute("kind").value(), "26");
  EXPECT_STREQ(node.attribute("name").value(), "seg");
  const char* order[] = {"FColIndex", "FLayerID",  "FLineTypID", "FLineTypScale", "FVisibility",
                         "FLineWidth", "FEntityHandle", "FDWFlag", "FTag", "FThickness",
                         "FPrivateBrush", "FExtrusion", "FMaxExtent", "FMinExtent"};
  int i = 0;
  // The order of the children is part of the format checked here, and the count afterwards catches
  // a field that is missing at the end.
  for (pugi::xml_node child : node.children()) EXPECT_STREQ(child.attribute("name").value(), order[i++]);
  EXPECT_EQ(i, 14);

  TTestSegment& back = NewSegment(26);
  int data = 0;
  // Connected before loading, so a load that went through the setters would be counted.
  back.OnDataChange = [&](const void*) { ++data; };
  ASSERT_TRUE(back.LoadFromXML(node));
  EXPECT_EQ(data, 0);  // no setter ran
  EXPECT_EQ(back.ColIndex(), 12);
  ASSERT_NE(back.EntityGLColor(), nullptr);  // draws like a built one
  EXPECT_EQ(back.LayerID(), 5);
  EXPECT_EQ(back.LineTypeID(), 1);
  EXPECT_EQ(back.LineTypeScale(), 0.1 + 0.2);
  EXPECT_FALSE(back.Visibility());
  EXPECT_EQ(back.LineWidth(), 4);
  EXPECT_EQ(back.Entityhandle(), "A1");
  EXPECT_EQ(back.DWFlag(), 64);
  EXPECT_EQ(back.Tag(), -7);
  EXPECT_EQ(back.Thickness(), -2.5);
  EXPECT_EQ(back.PrivateBrush(), "Steel");
  EXPECT_NE(back.MaterialInfo().LibMaterial, nullptr);
  EXPECT_EQ(back.Extrusion().y, 1.0);
  EXPECT_FALSE(back.LoadFromXML(doc.child("nothing")));
}

// 70000 does not fit the 16-bit colour index and reads as 0 instead of a truncated number. A scale
// of 0 becomes 1 as in the constructor, the unknown field is passed over, and kind="1" leaves the
// entity at 26.
TEST_F(EntityBase, XmlValuesTooBigForTheirFieldReadAsTheDefaultAndTheKindNeverChanges) {
  pugi::xml_document doc;
  doc.load_string(R"(<entity kind="1">
      <int name="FColIndex" value="70000"/><int name="FLineWidth" value="300"/>
      <float name="FLineTypScale" value="0"/><int name="FThickness" value="4"/>
      <str name="FUnknown" value="x"/></entity>)");
  TTestSegment& e = NewSegment(26);
  // Starting from 2 shows that an oversized value overwrites the field with its default instead of
  // leaving the old width in place.
  e.SetLineWidth(2);
  ASSERT_TRUE(e.LoadFromXML(doc.child("entity")));
  EXPECT_EQ(e.EntityKind(), 26);
  EXPECT_EQ(e.ColIndex(), 0);
  EXPECT_EQ(e.LineWidth(), 0);
  EXPECT_EQ(e.LineTypeScale(), 1.0);
  EXPECT_EQ(e.Thickness(), 0.0);  // an int on a float field reads the default
}

// The target must keep its identity: its handle is noted before the copy and compared afterwards.
// Width 1 and tag 0 are the values of a new entity, so the source's 6 and 3 were not carried over.
TEST_F(EntityBase, AssignCopiesTheCommonFieldsButNotHandleWidthOrTag) {
  TTestSegment& source = NewSegment(26);
  source.SetColIndex(5);
  source.SetLineWidth(6);
  source.SetTag(3);
  source.SetThickness(1.5);
  source.SetLayerID(5);
  TTestSegment& target = NewSegment(26);
  const std::string handle = target.Entityhandle();
  target.Assign(source);
  EXPECT_EQ(target.ColIndex(), 5);
  EXPECT_EQ(target.Thickness(), 1.5);
  EXPECT_EQ(target.LayerID(), 5);
  EXPECT_EQ(target.LineWidth(), 1);
  EXPECT_EQ(target.Tag(), 0);
  EXPECT_EQ(target.Entityhandle(), handle);
}

// A missing layer counts as hidden, just like layer 6, but an entity without a list has no layers
// to consult and counts as visible.
TEST_F(EntityBase, LayerVisibility) {
  TTestSegment& e = NewSegment();
  EXPECT_TRUE(e.IsLayerVisible());
  e.SetLayerID(6);
  EXPECT_FALSE(e.IsLayerVisible());
  e.SetLayerID(77);
  EXPECT_FALSE(e.IsLayerVisible());
  TTestSegment orphan(nullptr, 2);
  EXPECT_TRUE(orphan.IsLayerVisible());
}

}  // namespace
}  // namespace korvant
