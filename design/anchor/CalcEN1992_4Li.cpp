/*
 * Proves concrete edge failure by running one shared frame with four pairs of record type and
 * resistance function: static, fire, seismic and fatigue. The frame takes the shear anchors of
 * each edge-type force set, has GroupByEdgeDistance turn them into rows, splits the rows into
 * groups along the edge and computes each group with c1 and, on a narrow member, with c'1 as well.
 * What it keeps goes to the run's edge list and proof list, both of which must be set before a
 * step starts.
 */
#include "design/anchor/CalcEN1992_4Li.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/FloatCompare.h"
#include "core/KorvantAssert.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/proofs/NachweisClassesEdge.h"

namespace korvant {

namespace {

// Edge distances closer than this stand in one row.
constexpr double cLiRowTolerance = 0.1;

bool LiAtDistance(const TSchnittkraft& aAnchor, double aDistance) {
  return std::fabs(aAnchor.FAbstandRand - aDistance) <= cLiRowTolerance;
}

// The second test matters for merged distances: with 80 and 80.05 counted as one row at 80, the
// anchor at 80.05 would otherwise drop out of it.
bool LiUpToDistance(const TSchnittkraft& aAnchor, double aDistance) {
  return aAnchor.FAbstandRand <= aDistance || LiAtDistance(aAnchor, aDistance);
}

// A row of copies of the anchors that pass aFilter; its parallel shear keeps only the side the
// row's sum points to, and no anchor pulls away from the edge. Nothing when no anchor passes.
template <class F>
void LiAddRow(const TSchnittkraefte& aGroup, TSchnittkraftList& aRows, F aFilter) {
  auto row = std::make_unique<TSchnittkraefte>();
  row->FSKType.Assign(aGroup.FSKType);
  double sumPar = 0;
  for (const auto& item : aGroup.FItems) {
    if (!aFilter(*item)) continue;
    // Copies, because the clipping below changes the shear per row, and an anchor near the edge
    // can stand in several rows whose sums differ.
    row->Add()->Assign(*item);
    sumPar += item->FVparRand;
  }
  if (row->Count() == 0) return;
  // Needs the finished sum, hence the second loop. Shears of 5 and -2 add up to 3, so the positive
  // side stays; a sum of exactly 0 also counts as positive.
  for (const auto& item : row->FItems) TCustomCalcBetonEC::ClipEdgeShear(*item, sumPar >= 0);
  aRows.FItems.push_back(std::move(row));
}

// The frame of the four edge slots: per group along each edge the smaller of the c1 and (narrow
// member) c'1 variants into the edge list, and the largest of those into the proof list.
template <class TRecord, class FCompute>
void LiEdgeGroups(TCalcEN1992_4_LI_Mech& aCalc, TSchnittkraftList& aForces, FCompute aCompute) {
  KORVANT_ASSERT(aCalc.FCurNachweisList != nullptr && aCalc.FCurrentBetonkantenList != nullptr,
                 "Edge proof: the run has no proof lists");
  // Holds bare pointers to records that move into the edge list, so it is built with false and
  // must not delete them.
  TNachweisList decisive(false);
  for (const auto& set : aForces.FItems) {
    if (set->FSKType.FSKNachweisType != TSKNachweisType::skEdge) continue;
    const std::string vollTragende = set->GetDuebelVolltragendIndicesAsString();
    const auto shear = TCustomCalc::GetShearAnchors(*set);
    if (shear->Count() == 0) continue;
    TSchnittkraftList rows;
    aCalc.GroupByEdgeDistance(*shear, rows);
    TSchnittkraftList groups;
    for (const auto& row : rows.FItems) TCustomCalcBetonEC::GroupAnchorsAlongEdge(*row, groups);
    for (const auto& group : groups.FItems) {
      auto record = std::make_unique<TRecord>();
      aCalc.CalcEdgeRowGeometry(*group, *record);
      if (!record->FNachweisGefuehrt) continue;
      record->FEdgeIndex = set->FSKType.FEdgeIndex;
      record->FVollTragendeDuebel = vollTragende;
      TNachweisList variants;
      if (record->FIsSchmalesBauteil) {
        auto narrow = std::make_unique<TRecord>();
        // Copied before the record's own flag is cleared below, so this variant keeps the
        // narrow-member mark and the shared geometry.
        narrow->Assign(*record);
        aCompute(*group, *narrow, narrow->Fc1_);
        if (narrow->FNachweisGefuehrt) variants.Add(std::move(narrow));
      }
      record->FIsSchmalesBauteil = false;
      aCompute(*group, *record, record->Fc1);
      if (record->FNachweisGefuehrt) variants.Add(std::move(record));
      if (variants.Count() == 0) continue;
      variants.Sort(TNachweisComparer());
      // Ascending order puts the smaller utilisation first: of 80 % and 65 % the group keeps 65 %.
      // The clone is needed because variants ends with this pass.
      auto kept = variants[0]->Clone();
      decisive.Add(kept.get());
      aCalc.FCurrentBetonkantenList->Add(std::move(kept));
    }
  }
  if (decisive.Count() == 0) return;
  decisive.Sort(TNachweisComparer());
  aCalc.FCurNachweisList->Add(decisive[decisive.Count() - 1]->Clone());
}

}  // namespace

// Anchors at 80, 80, 180 and 180 without an annular gap give two rows: the pair at 80, then all
// four. With a gap the first row holds only the fully load-bearing anchors at 80, the plain row at
// 80 is left out because it has fewer than three anchors, and the row of four follows.
void TCalcEN1992_4_LI_Mech::GroupByEdgeDistance(const TSchnittkraefte& aGroup, TSchnittkraftList& aRows) const {
  std::vector<double> distances;
  for (const auto& item : aGroup.FItems) {
    const double c = item->FAbstandRand;
    if (std::none_of(distances.begin(), distances.end(), [c](double d) { return std::fabs(d - c) <= cLiRowTolerance; }))
      distances.push_back(c);
  }
  if (distances.empty()) return;
  std::sort(distances.begin(), distances.end());
  const double d0 = distances.front();
  const bool gap = FCalcParameter != nullptr && FCalcParameter->FGeometry.FAnchorGroup.FRingspalt;
  const bool randnahOnly = aGroup.FSKType.FForRandnahOnly;

  // With an annular gap only the fully load-bearing front anchors take the first load.
  if (gap)
    LiAddRow(aGroup, aRows, [d0](const TSchnittkraft& a) { return LiAtDistance(a, d0) && a.FVollTragfaehig; });
  for (const double d : distances) {
    if (std::fabs(d - d0) <= cLiRowTolerance && gap && !randnahOnly) {
      const auto front = std::count_if(aGroup.FItems.begin(), aGroup.FItems.end(),
                                       [d0](const auto& a) { return LiAtDistance(*a, d0); });
      if (front < 3) continue;
    } else if (randnahOnly) {
      // A set marked FForRandnahOnly gets no row from this loop: with a gap only the front row
      // above remains, without one aRows stays unchanged.
      continue;
    }
    LiAddRow(aGroup, aRows, [d](const TSchnittkraft& a) { return LiUpToDistance(a, d); });
  }
}

void TCalcEN1992_4_LI_Mech::CalcEdgeFailure(TSchnittkraftList& aForces) {
  LiEdgeGroups<TNachweisBetonkantenbruchEN1992_4_Mech>(
      *this, aForces, [this](const TSchnittkraefte& aGroup, auto& aNachweis, double aC) {
        aNachweis.FPsiecv = CalcPsiEcV(aGroup, aNachweis, aC);
        CalcEdgeStatic(aGroup, aNachweis, aC);
      });
}

void TCalcEN1992_4_LI_Mech::CalcEdgeFailureFire(TSchnittkraftList& aForces) {
  LiEdgeGroups<TNachweisBetonkantenbruchFireEN1992_4_Mech>(
      *this, aForces,
      [this](const TSchnittkraefte& aGroup, auto& aNachweis, double aC) { CalcEdgeFire(aGroup, aNachweis, aC); });
}

void TCalcEN1992_4_LI_Mech::CalcEdgeFailureSeismic(TSchnittkraftList& aForces) {
  LiEdgeGroups<TNachweisBetonkantenbruchSeismicEN1992_4_Mech>(
      *this, aForces, [this](const TSchnittkraefte& aGroup, auto& aNachweis, double aC) {
        CalcEdgeSeismic(aGroup, aNachweis, aC, "Fehler: Nachweis Betonkantenbruch Seismic Widerstand = 0");
      });
}

void TCalcEN1992_4_LI_Mech::CalcEdgeFailureFatigue(TSchnittkraftList& aForces) {
  LiEdgeGroups<TNachweisBetonkantenbruchDynamicEN1992_4_Mech>(
      *this, aForces,
      [this](const TSchnittkraefte& aGroup, auto& aNachweis, double aC) { CalcEdgeFatigue(aGroup, aNachweis, aC); });
}

}  // namespace korvant
