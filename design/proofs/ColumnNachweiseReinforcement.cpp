/*
 * Presets the base-stirrup and splitting records from a position and picks the governing values
 * out of lap and stirrup items. Lengths are compared in millimetres, so records held in different
 * units rank correctly. The stirrup constructor adds no items, and the queries rescan the item
 * lists on each call without caching, so the items and their lengths must be written before a
 * query means anything. Item pointers returned by the queries still belong to their list and must
 * not outlive it.
 */
#include "design/proofs/ColumnNachweiseReinforcement.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "core/FloatCompare.h"
#include "design/model/ConcreteClassValues.h"

namespace korvant {

namespace {

double LapLengthMm(const TLengthRecord& aValue) { return aValue.GetValueIn(TLengthUnit::lu_mm); }

// The larger of two lengths, the first on a tie.
const TLengthRecord& LapLonger(const TLengthRecord& aFirst, const TLengthRecord& aSecond) {
  return LapLengthMm(aSecond) > LapLengthMm(aFirst) ? aSecond : aFirst;
}

// The largest of a length per item over the items; 0 mm without items.
template <class Length>
TLengthRecord LapLongestOverItems(const TObjectList<TNachweisOverlapJointItem>& aList, Length aLength) {
  TLengthRecord result = Millimetres(0.0);
  for (std::size_t i = 0; i < aList.size(); ++i) {
    const TLengthRecord value = aLength(*aList[i]);
    // The first item replaces the 0 mm start whatever its length, so with items present the result
    // is one of their own records.
    if (i == 0 || LapLengthMm(value) > LapLengthMm(result)) result = value;
  }
  return result;
}

// The number of distinct values, equal within the relative tolerance of SameValue.
int SplittingDistinctCount(const std::vector<double>& aValues) {
  std::vector<double> distinct;
  for (const double v : aValues) {
    bool known = false;
    for (const double d : distinct) known = known || SameValue(v, d);
    // Values are compared with the kept ones only: 0, 200, 0, 200 keeps 0 and 200 and gives 2.
    if (!known) distinct.push_back(v);
  }
  return static_cast<int>(distinct.size());
}

}  // namespace

// ---- laps ----

TLengthRecord TNachweisOverlapJointItem::l0() const { return LapLonger(FL0_Reinforcement, FL0_AnchorBar); }

TLengthRecord TCustomNachweisOverlapJoint::l0() const {
  return LapLongestOverItems(FList, [](const TNachweisOverlapJointItem& i) { return i.l0(); });
}

TLengthRecord TCustomNachweisOverlapJoint::lbrqd() const {
  // Takes the longer of bar and anchor bar within each item first, then the longest over the
  // items.
  return LapLongestOverItems(FList, [](const TNachweisOverlapJointItem& i) {
    return LapLonger(i.Fl_brqd_Reinforcement, i.Fl_brqd_AnchorBar);
  });
}

TNachweisOverlapJointItem* TCustomNachweisOverlapJoint::GetCriticalOverlapJointItem() const {
  TNachweisOverlapJointItem* result = nullptr;
  double best = 0.0;
  for (const auto& item : FList) {
    // The >= against a start of 0 lets an item of zero lap length qualify; laps of 300, 500 and
    // 500 give the third item.
    if (LapLengthMm(item->l0()) >= best) {
      best = LapLengthMm(item->l0());
      result = item.get();
    }
  }
  return result;
}

TNachweisOverlapJointItem* TCustomNachweisOverlapJoint::GetDecisiveReinforcement() const {
  TNachweisOverlapJointItem* result = nullptr;
  double best = 0.0;
  for (const auto& item : FList) {
    // The strict comparison keeps the first of equals: laps of 300, 500 and 500 give the second
    // item, and zero laps alone give nullptr.
    if (LapLengthMm(item->l0()) > best) {
      best = LapLengthMm(item->l0());
      result = item.get();
    }
  }
  return result;
}

// ---- base stirrups ----

TNachweisBaseStirrup::TNachweisBaseStirrup(const TAnchorParameterPosition& aPosition) {
  const TBaseReinforcement& base = aPosition.FBase.FReinforcement;
  const double phire = LapLengthMm(base.FStirrupDiameter);
  Fphire = Millimetres(phire);
  FStirrupType = base.FStirrupType;
  // Any type other than opened or closed gets 0.0.
  FAlpha1 = base.FStirrupType == TStirrupType::opened ? 1.0 : (base.FStirrupType == TStirrupType::closed ? 0.7 : 0.0);
  FAlpha2 = FAlpha3 = FAlpha4 = 1.0;
  // Both branches meet at 1.0 for 32 mm; a 40 mm bar gives (132 - 40) / 100 = 0.92. The factor
  // scales fbd, which is a divisor further down.
  const double eta2 = phire > 32.0 ? (132.0 - phire) / 100.0 : 1.0;
  const double fck = aPosition.FBase.FConcrete.fck_cyl().GetValueIn(TStressUnit::su_N_mm2);
  const double fbd = 2.25 * 1.0 * eta2 * TConcreteClassValues::fctdBond(fck, 1.5);
  Ffbd = TStressRecord(fbd, TStressUnit::su_N_mm2);
  // sigma_sd at the full design yield of B500: 500 / 1.15.
  Flbrqd_min = Millimetres(phire / 4.0 * (434.78260869565217 / fbd));
  // Stays infinite when no hole lies apart from the first one, and FminDistance then carries that
  // infinity.
  double distance = std::numeric_limits<double>::infinity();
  const auto& holes = aPosition.FFixture.FHoles;
  for (std::size_t i = 1; i < holes.size(); ++i) {
    const TPoint2D first = holes[0]->AsPoint2D(), other = holes[i]->AsPoint2D();
    // A hole at the same point as the first would force the minimum to 0.
    if (other == first) continue;
    distance = std::min(distance, std::hypot(other.x - first.x, other.y - first.y));
  }
  FminDistance = Millimetres(distance);
  Flbd_erf = Millimetres(0.0);
  Fl1_min = Millimetres(4.0 * phire);
  Fcnom = base.FCoverTop;
  Fain = Millimetres(75.0);
  Faout = Millimetres(100.0);
  FCountre = 2 * base.FStirrupCount;
}

TNachweisBaseStirrupItem* TNachweisBaseStirrup::GetDecisivelbdCase() const {
  TNachweisBaseStirrupItem* result = nullptr;
  double best = 0.0;
  for (const auto& item : FList) {
    // Items whose required length is still 0 qualify too, so a non-empty list of them yields its
    // last item.
    if (LapLengthMm(item->Flbd_erf) >= best) {
      best = LapLengthMm(item->Flbd_erf);
      result = item.get();
    }
  }
  return result;
}

// ---- splitting reinforcement ----

// Two bars along each distinct row and column of holes.
TNachweisSpaltZugBewehrung::TNachweisSpaltZugBewehrung(const TAnchorParameterPosition& aPosition) {
  FAsre_tot = TSurfaceRecord(0.0, TSurfaceUnit::su_mm2);
  FNEd_tot = TForceRecord(0.0, TForceUnit::fu_kN);
  FGammaMsre = 1.15;
  Ffykre = TStressRecord(500.0, TStressUnit::su_N_mm2);
  Fk4 = 0.5;
  std::vector<double> xs, ys;
  for (const auto& hole : aPosition.FFixture.FHoles) {
    xs.push_back(hole->x());
    ys.push_back(hole->y());
  }
  // Four holes in a 2 x 2 grid have two distinct x and two distinct y, giving 2 * (2 + 2) = 8
  // bars; without holes the number is 0.
  FAnzahl = 2 * (SplittingDistinctCount(xs) + SplittingDistinctCount(ys));
}

bool TNachweisListColumnReinforcement::HasTensionProof() const {
  // The cast also accepts descendants of the splitting record, unlike the exact type match of
  // GetProof.
  for (const auto& item : *this)
    if (dynamic_cast<const TNachweisSpaltZugBewehrung*>(item.get())) return true;
  return false;
}

}  // namespace korvant
