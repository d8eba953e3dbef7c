// Anchor force sets: sums and maxima, shear direction, edge counts, set lists and ownership.
#include <gtest/gtest.h>

#include <cmath>

#include "core/FloatCompare.h"
#include "design/results/Schnittkraefte.h"
#include "persist/PersistObjectFile.h"
#include "persist/xPersBackendJsonJdo.h"

using namespace korvant;

namespace {

// Sets only one part of the shear in each direction; the other parts keep their initial values.
// The returned anchor belongs to the set and serves to fill further fields.
TSchnittkraft* AddAnchorForce(TSchnittkraefte& aSet, double aN, double aVy = 0, double aVz = 0, double aX = 0,
                              double aY = 0) {
  TSchnittkraft* s = aSet.Add();
  s->FN = aN;
  s->FVyiVy = aVy;
  s->FVziVz = aVz;
  s->Fx = aX;
  s->Fy = aY;
  return s;
}

}  // namespace

TEST(Schnittkraefte, TensionAndCompressionSums) {
  TSchnittkraefte set;
  AddAnchorForce(set, 10, 0, 0, 0, 0);
  AddAnchorForce(set, -4, 0, 0, 100, 0);
  AddAnchorForce(set, 6, 0, 0, 0, 200);
  set.SetBetonkraft(-20);
  // Only tension counts: 10 + 6 = 16, and the -4 is not subtracted. Nsdh() is the largest single
  // tension, 10.
  EXPECT_DOUBLE_EQ(set.Nsdg(), 16);
  EXPECT_DOUBLE_EQ(set.Nsdh(), 10);
  EXPECT_EQ(set.CountZugkraft(), 2);
  // The compressed anchor and the concrete force add up: -4 - 20 = -24.
  EXPECT_DOUBLE_EQ(set.GesamtDruckKraft(), -24);
  // Centroid of 10 at (0, 0) and 6 at (0, 200): y = 6 * 200 / 16 = 75.
  EXPECT_DOUBLE_EQ(set.GetZugschwerpunkt().x, 0);
  EXPECT_DOUBLE_EQ(set.GetZugschwerpunkt().y, 75);

  TSchnittkraefte compressed;
  AddAnchorForce(compressed, -3);
  AddAnchorForce(compressed, -1);
  EXPECT_DOUBLE_EQ(compressed.Nsdg(), 0);
  // The maximum does not fall below 0; the least compressed anchor would otherwise give -1.
  EXPECT_DOUBLE_EQ(compressed.Nsdh(), 0);
  EXPECT_EQ(compressed.GetZugschwerpunkt(), TPoint2D(0, 0));  // no tension: no division by zero
}

TEST(Schnittkraefte, ShearDirectionAndSums) {
  struct Case { double vy, vz, alpha; };
  // The angle is in degrees, counted from +y towards +z and kept from 0 to below 360, so (0, -3)
  // gives 270 and not -90. No shear at all gives 0.
  for (const Case c : {Case{0, -3, 270}, Case{-1, 0, 180}, Case{1, -1, 315}, Case{0, 2, 90}, Case{0, 0, 0},
                       Case{1, 1, 45}}) {
    TSchnittkraft s;
    // The y shear is split over two parts, so the angle is right only if GetAlpha() adds them:
    // -0.5 - 0.5 = -1 gives 180.
    s.FVyiMx = c.vy / 2;
    s.FVyiEx = c.vy / 2;
    s.FVziVz = c.vz;
    EXPECT_DOUBLE_EQ(s.GetAlpha(), c.alpha) << c.vy << " " << c.vz;
  }

  TSchnittkraefte set;
  AddAnchorForce(set, 0, 2, 0);
  AddAnchorForce(set, 0, -2, 0);
  // Opposite forces of 2 and -2 cancel in the vector sum, while the sum of the amounts is 4 and
  // the largest single shear 2. The alternating flag tells that a sum of 0 does not mean unloaded
  // anchors.
  EXPECT_TRUE(set.GetIsShearAlternating());
  EXPECT_DOUBLE_EQ(set.VSdg(), 0);
  EXPECT_DOUBLE_EQ(set.VSdg_Abs(), 4);
  EXPECT_DOUBLE_EQ(set.Vsdh(), 2);
  EXPECT_EQ(set.CountQuerkraft(), 2);
  EXPECT_TRUE(set.HasShearHorizontal());
  EXPECT_FALSE(set.HasShearVertikal());

  TSchnittkraefte one;
  AddAnchorForce(one, 4, 3, 0)->FVziMx = 0;
  EXPECT_FALSE(one.GetIsShearAlternating());
  // Tension 4 and shear 3 combine to sqrt(16 + 9) = 5; with a single anchor the sum equals the
  // maximum.
  EXPECT_DOUBLE_EQ(one.Fsdh(), 5);
  EXPECT_DOUBLE_EQ(one.Fsdg(), 5);
  EXPECT_DOUBLE_EQ(one.GetMaxShearLenght(), 3);
}

TEST(Schnittkraefte, EdgeCountsAndExtents) {
  // A square from 0 to 1000 in both directions.
  const TConcreteRect concrete{0, 1000, 1000, 0};
  TSchnittkraefte set;
  TSchnittkraft* s = AddAnchorForce(set, 1, 0, 0, 100, 500);
  double cmax = -1;
  // The edges are 100, 900, 500 and 500 away, so only the left one is nearer than 150. cmax
  // receives the largest distance among the edges counted, not the smallest.
  EXPECT_EQ(s->GetAnzahlRaender(150, concrete, cmax), 1);
  EXPECT_DOUBLE_EQ(cmax, 100);
  AddAnchorForce(set, 1, 0, 0, 900, 880);
  EXPECT_EQ(set.GetAnzahlRaender(150, concrete, cmax), 3);  // top 120, left 100, right 100
  EXPECT_DOUBLE_EQ(cmax, 120);
  EXPECT_EQ(set.GetAnzahlRaender(100, concrete), 0);  // exactly the distance does not count

  const TConcreteRect empty = TSchnittkraefte().GetExtents();
  // Without anchors the limits are inverted, with left above right. A caller must check for this
  // before using the width, which would be minus infinity.
  EXPECT_EQ(empty.Left, kInfinity);
  EXPECT_EQ(empty.Bottom, kInfinity);
  EXPECT_EQ(empty.Right, -kInfinity);
  EXPECT_EQ(empty.Top, -kInfinity);
}

TEST(Schnittkraefte, IndicesListsAndOwnership) {
  TSchnittkraftList list;
  TSchnittkraefte* edge = list.Add();
  edge->FSKType.FSKNachweisType = TSKNachweisType::skEdge;
  TSchnittkraefte* group = list.Add();
  TSchnittkraefte* lastEdge = list.Add();
  lastEdge->FSKType.FSKNachweisType = TSKNachweisType::skEdge;
  // The default is the set that is not of the edge kind, although an edge set stands before it. Of
  // the two edge sets the later one is returned.
  EXPECT_EQ(list.GetDefaultSchnittkraft(), group);
  EXPECT_EQ(list.GetBetonkantenSchnittkraefte(), lastEdge);

  TSchnittkraft* a = AddAnchorForce(*group, 1, 0, 1);
  a->FDuebelIndex = 1;
  a->FVollTragfaehig = true;
  AddAnchorForce(*group, 1)->FDuebelIndex = 2;
  EXPECT_EQ(group->GetDuebelIndicesAsString(), "1, 2");
  EXPECT_EQ(group->GetDuebelVolltragendIndicesAsString(), "1");
  EXPECT_TRUE(list.ContainsSchnittkraft(a));
  // The shear of 1 in z on the first anchor of the group is enough for the whole list; no anchor
  // has shear in y.
  EXPECT_TRUE(list.HasShearVertikal());
  EXPECT_FALSE(list.HasShearHorizontal());

  {
    TSchnittkraefte subset(false);  // refers to the group's anchors; freeing it leaves them alone
    subset.Add(a);
    EXPECT_EQ(&subset[0], a);
  }
  EXPECT_EQ((*group)[0].FDuebelIndex, 1);  // still alive (the sanitizer build would see a double free)

  TSchnittkraftList copy;
  copy.Assign(list);
  ASSERT_EQ(copy.Count(), 3);
  EXPECT_FALSE(copy.ContainsSchnittkraft(a));  // identity, not equal values
  // The copied sets bring their anchors and their type along, in the same order.
  EXPECT_EQ(copy[1].GetDuebelIndicesAsString(), "1, 2");
  EXPECT_EQ(copy[2].FSKType.FSKNachweisType, TSKNachweisType::skEdge);
}

TEST(Schnittkraefte, JsonKeepsTheSetFieldsBesideTheAnchors) {
  TSchnittkraefte set;
  AddAnchorForce(set, 2.5, 0, 0, 10, 20)->FDuebelIndex = 3;
  set.FSKType.FEdgeIndex = 2;
  set.FSchwerpunktDruck = {1, 2};
  set.FHasSchwerpunktDruck = true;
  set.FInPointsDruck = {{0, 0}, {5, 0}};
  set.FSigmaB = 1.5;
  // The concrete force goes through its setter and is read by BetonKraft(), but JSON names it
  // FBetonKraft like a field.
  set.SetBetonkraft(-7);
  const std::string json = Object_SaveToJsonString(set, cProjectInstanceOptions, {pscUncompressed, psoCompact});
  TSchnittkraefte loaded;
  std::string error;
  ASSERT_TRUE(Object_LoadFromJsonString(TPersist_Json_Jdo(), json, loaded, cProjectInstanceOptions, &error)) << error;
  EXPECT_EQ(Object_SaveToJsonString(loaded, cProjectInstanceOptions, {pscUncompressed, psoCompact}), json);
  // Checked before the index access below, which needs the anchor to be there.
  ASSERT_EQ(loaded.Count(), 1) << json;
  EXPECT_EQ(loaded[0].FDuebelIndex, 3);
  EXPECT_DOUBLE_EQ(loaded.BetonKraft(), -7);
  EXPECT_EQ(loaded.FInPointsDruck.size(), 2u);
  EXPECT_NE(json.find("\"FBetonKraft\":-7"), std::string::npos) << json;
}
