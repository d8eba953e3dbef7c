/*
 * Splits the anchors of a load case into the subgroups that the proofs look at, by edge distance,
 * spacing, shear or tension, and derives their resultants, centroids, lever arm and spacing. Edge
 * rows hold copies of the force records, while the spacing, shear and tension groups refer to the
 * source's own records, so the source has to outlive them. Calc stores the parameters that
 * GetLeverArm reads and must run before it. The group functions work on their arguments alone.
 */
#include "design/anchor/CustomCalc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/CADConvexHull.h"
#include "core/FloatCompare.h"
#include "core/KorvantAssert.h"

namespace korvant {

namespace {
// Edge distances closer than this are one row.
constexpr double cRowTolerance = 0.1;
// Forces below this count as none.
constexpr double cForceTolerance = 1e-6;

// Shear counts by magnitude, tension by sign: an anchor in compression has a negative FN and is
// not a tension anchor.
bool CustomCalcHasShear(const TSchnittkraft& aAnchor) { return std::fabs(aAnchor.V()) > cForceTolerance; }
bool CustomCalcHasTension(const TSchnittkraft& aAnchor) { return aAnchor.FN > cForceTolerance; }

// The group made here takes pointers to existing records, so a change made through it shows in the
// source as well.
std::unique_ptr<TSchnittkraefte> CustomCalcNewReferenceGroup() { return std::make_unique<TSchnittkraefte>(false); }

// The centroid data a subgroup takes over from its source.
void CustomCalcTakeCentroids(const TSchnittkraefte& aSource, TSchnittkraefte& aTarget) {
  // These values describe the whole source group and are not recalculated for the subset.
  aTarget.FHasSchwerpunktDruck = aSource.FHasSchwerpunktDruck;
  aTarget.FSchwerpunktDruck = aSource.FSchwerpunktDruck;
  aTarget.SetBetonkraft(aSource);
  aTarget.FNulllinienPunkt1 = aSource.FNulllinienPunkt1;
  aTarget.FNulllinienPunkt2 = aSource.FNulllinienPunkt2;
  aTarget.FHasSchwerpunktZug = aSource.FHasSchwerpunktZug;
  aTarget.FSchwerpunktZug = aSource.FSchwerpunktZug;
}

// Compares addresses, not contents, so two anchors with equal forces and positions stay distinct.
bool CustomCalcContains(const TSchnittkraefte& aGroup, const TSchnittkraft* aAnchor) {
  for (const auto& item : aGroup.FItems)
    if (item.get() == aAnchor) return true;
  return false;
}

double CustomCalcDistance(const TSchnittkraft& a, const TSchnittkraft& b) { return std::hypot(a.Fx - b.Fx, a.Fy - b.Fy); }

// Mean position of the anchors that pass aFilter; (0, 0) when none does.
template <class F>
TPoint2D CustomCalcMeanPosition(const TSchnittkraefte& aGroup, F aFilter) {
  double sumX = 0, sumY = 0;
  int count = 0;
  for (const auto& item : aGroup.FItems) {
    if (!aFilter(*item)) continue;
    sumX += item->Fx;
    sumY += item->Fy;
    ++count;
  }
  // The mean is not weighted by force. A caller cannot tell the empty case from a true mean at the
  // origin.
  return count == 0 ? TPoint2D() : TPoint2D(sumX / count, sumY / count);
}
}  // namespace

void TCustomCalc::GroupByEdgeDistance(const TSchnittkraefte& aGroup, TSchnittkraftList& aRows) const {
  std::vector<double> distances;
  for (const auto& item : aGroup.FItems) {
    const double c = item->FAbstandRand;
    const bool known = std::any_of(distances.begin(), distances.end(),
                                   [c](double d) { return std::fabs(d - c) <= cRowTolerance; });
    // The first distance met stands for its row: 80, 80.05 and 150 leave 80 and 150.
    if (!known) distances.push_back(c);
  }
  if (distances.empty()) return;
  std::sort(distances.begin(), distances.end());
  const double c0 = distances.front();

  TSchnittkraefte* first = aRows.Add();
  first->FSKType.Assign(aGroup.FSKType);
  bool hasVerticalSlot = false;
  for (const auto& item : aGroup.FItems) {
    if (std::fabs(item->FAbstandRand - c0) > cRowTolerance) continue;
    first->Add()->Assign(*item);
    hasVerticalSlot = hasVerticalSlot || item->FIsSlottedHoleVertical;
  }
  // Without such a slot only the row nearest the edge is returned.
  if (!hasVerticalSlot) return;

  // A slot across the edge lets the nearest row slide back, so the wider bands carry as well.
  for (std::size_t i = 1; i < distances.size(); ++i) {
    // Each band also contains the rows in front of it. Distances 80, 150 and 220 give the groups
    // {80}, {80, 150} and {80, 150, 220}.
    const double v = distances[i];
    TSchnittkraefte* band = aRows.Add();
    band->FSKType.Assign(aGroup.FSKType);
    for (const auto& item : aGroup.FItems)
      if (item->FAbstandRand <= v || SameValue(item->FAbstandRand, v)) band->Add()->Assign(*item);
  }
}

bool TCustomCalc::Calc(TCustomCalcParameter& aParameter, TDuebelResult& /*aResult*/) {
  // Only the address is kept, so the parameters must stay alive as long as GetLeverArm may be
  // called.
  FCalcParameter = &aParameter;
  return !FHasError;
}

void TCustomCalc::GroupAnchorsBySpacing(const TSchnittkraefte& aSource, TSchnittkraftList& aGroups, double aLimit) {
  for (const auto& start : aSource.FItems) {
    // Skips anchors that an earlier group has collected, including groups already in aGroups on
    // entry, so none is placed twice.
    if (aGroups.ContainsSchnittkraft(start.get())) continue;
    auto group = CustomCalcNewReferenceGroup();
    group->Add(start.get());
    // Depth first: every anchor near one already in the group joins it.
    std::vector<const TSchnittkraft*> pending{start.get()};
    while (!pending.empty()) {
      const TSchnittkraft* from = pending.back();
      pending.pop_back();
      for (const auto& other : aSource.FItems) {
        // Also stops the search, since an anchor enters the pending list only when it joins the
        // group.
        if (CustomCalcContains(*group, other.get())) continue;
        const double s = CustomCalcDistance(*from, *other);
        // A spacing equal to the limit still connects. Nearness passes along the chain: with a
        // limit of 120, anchors at 0, 100 and 200 form one group although the outer two are 200
        // apart.
        if (s > aLimit && !SameValue(s, aLimit)) continue;
        group->Add(other.get());
        pending.push_back(other.get());
      }
    }
    CustomCalcTakeCentroids(aSource, *group);
    aGroups.FItems.push_back(std::move(group));
  }
}

// The result can be empty but is never null; the same holds for GetTensionAnchors.
std::unique_ptr<TSchnittkraefte> TCustomCalc::GetShearAnchors(const TSchnittkraefte& aGroup) {
  auto result = CustomCalcNewReferenceGroup();
  result->FSKType.Assign(aGroup.FSKType);
  for (const auto& item : aGroup.FItems)
    if (CustomCalcHasShear(*item)) result->Add(item.get());
  return result;
}

std::unique_ptr<TSchnittkraefte> TCustomCalc::GetTensionAnchors(const TSchnittkraefte& aGroup) {
  auto result = CustomCalcNewReferenceGroup();
  for (const auto& item : aGroup.FItems)
    if (CustomCalcHasTension(*item)) result->Add(item.get());
  CustomCalcTakeCentroids(aGroup, *result);
  return result;
}

double TCustomCalc::GetLeverArm(double d) const {
  KORVANT_ASSERT(FCalcParameter != nullptr, "TCustomCalc.GetLeverArm: the run has no parameters");
  const TCalcParameterAnchorGroup& group = FCalcParameter->FGeometry.FAnchorGroup;
  // Constructive measures hold the plate, so the shear acts at its underside.
  const double halfPlate = group.FConstructiveMeasures ? 0.0 : FCalcParameter->FGeometry.FAnchorPlate.FThickness / 2;
  switch (group.AnchorBending()) {
    case TDuebelBiegungType::dbtNone:
    case TDuebelBiegungType::dbtAbstandOhneBiegung:
      return 0;
    case TDuebelBiegungType::dbtUnterfuetterung:
    case TDuebelBiegungType::dbtAbstandOhneKlemmung:
    case TDuebelBiegungType::dbtBiegung:
      // With d = 12, a mounting distance of 20 and a plate of 10 mm the arm is 6 + 20 + 5 = 31 mm.
      // The dbtAbstandMitKlemmung case leaves out d / 2 and gives 25 mm.
      return d / 2 + group.FMountingDistance + halfPlate;
    case TDuebelBiegungType::dbtAbstandMitKlemmung:
      return group.FMountingDistance + halfPlate;
    case TDuebelBiegungType::dbtOhneUnterfuetterung:
      return halfPlate;
  }
  // Reached only by a value outside the listed cases; an infinite arm cannot be mistaken for "no
  // bending".
  return kInfinity;
}

TShearResultant TCustomCalc::GetShearResultant(const TSchnittkraefte& aGroup) {
  TShearResultant result;
  double momentX = 0, momentY = 0;
  for (const auto& item : aGroup.FItems) {
    result.SumVy += item->Vy();
    result.SumVz += item->Vz();
    momentX += item->Vz() * item->Fx;
    momentY += item->Vy() * item->Fy;
  }
  // Each coordinate comes from the shear across it: Vz of 10 at x = 0 and 30 at x = 100 act at x =
  // 3000 / 40 = 75. When the components cancel, there is no such line of action and the coordinate
  // keeps its initial value.
  if (!IsZero(result.SumVz)) result.Point.x = momentX / result.SumVz;
  if (!IsZero(result.SumVy)) result.Point.y = momentY / result.SumVy;
  return result;
}

TPoint2D TCustomCalc::GetShearCentroid(const TSchnittkraefte& aGroup) {
  return CustomCalcMeanPosition(aGroup, CustomCalcHasShear);
}

TPoint2D TCustomCalc::GetTensionResultant(const TSchnittkraefte& aGroup) {
  const double nsdg = aGroup.Nsdg();
  // Avoids dividing by a vanishing force and returns the default point for a group without
  // tension.
  if (std::fabs(nsdg) <= 1e-8) return {};
  double momentX = 0, momentY = 0;
  for (const auto& item : aGroup.FItems) {
    if (!CustomCalcHasTension(*item)) continue;
    momentX += item->FN * item->Fx;
    momentY += item->FN * item->Fy;
  }
  // This is the force-weighted centre only while Nsdg() equals the sum of the tension forces added
  // above.
  return {momentX / nsdg, momentY / nsdg};
}

TPoint2D TCustomCalc::GetTensionCentroid(const TSchnittkraefte& aGroup) {
  return CustomCalcMeanPosition(aGroup, CustomCalcHasTension);
}

double TCustomCalc::GetMaxHullSpacing(const TSchnittkraefte& aGroup, double aLimit) {
  TPointList2D points;
  for (const auto& item : aGroup.FItems) points.emplace_back(item->Fx, item->Fy);
  if (points.empty()) return 0;
  // Collinear points stay on the hull, so three anchors in a row give their spacing, not twice it.
  const TPointList2D hull = ConvexHull2D(points, true);
  double result = 0;
  for (std::size_t i = 0; i < hull.size(); ++i) {
    const TPoint2D& a = hull[i];
    const TPoint2D& b = hull[(i + 1) % hull.size()];
    const double side = std::hypot(b.x - a.x, b.y - a.y);
    // Sides at or above the limit are ignored. A rectangle of 100 by 250 gives 250 for a limit of
    // 300, but 100 for a limit of 250; if no side is shorter, the result is 0.
    if (side < aLimit && !SameValue(side, aLimit)) result = std::max(result, side);
  }
  return result;
}

void TCustomCalc::RedistributeEdgeShear(const TSchnittkraefte& aSource, TSchnittkraefte& aRow, bool aSeveralRows) {
  for (const auto& b : aRow.FItems) {
    // With a single row, each of its anchors also takes the share of the source anchors at the
    // same position along the edge. The row should hold copies, or the source would change while
    // it is being read.
    if (!aSeveralRows)
      for (const auto& a : aSource.FItems)
        if (SameValue(a->FAbstandP1, b->FAbstandP1) && a->FDuebelIndex != b->FDuebelIndex) b->FVsenkRand += a->FVsenkRand;
    // Clamped only after the sum, so a negative share first offsets a positive one: 10 and −4
    // leave 6, while 4 and −6 end at 0.
    if (b->FVsenkRand < 0 && !IsZero(b->FVsenkRand)) b->FVsenkRand = 0;
  }
}

}  // namespace korvant
