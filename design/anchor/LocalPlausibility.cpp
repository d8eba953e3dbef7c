/*
 * Checks whether an anchor suits the chosen installation, plate, concrete and fire conditions and
 * adds a message to the plausibility list for each failed condition. The checks are layered: each
 * class first runs the checks of its base and then its own, before and after the calculation.
 * SetTarget stores the result, its list and its catalogue anchor for the later steps, so it has to
 * come first. Properties may come from the calculation anchor, the catalogue anchor or both, and a
 * source that is absent is not held against the anchor.
 */
#include "design/anchor/LocalPlausibility.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "catalog/CustomDuebel.h"
#include "core/FloatCompare.h"
#include "core/KorvantAssert.h"
#include "core/FormatText.h"
#include "design/anchor/CalcDuebel.h"
#include "design/results/CalcResult.h"
#include "design/model/InvalidCast.h"
#include "design/proofs/NachweisClassesEdge.h"
#include "design/results/PlausibilityMessages.h"
#include "design/results/Schnittkraefte.h"

namespace korvant {

namespace {

// Starting value of the minimum searches; a result that is still infinite means that nothing was
// found.
constexpr double cLocalInfinity = std::numeric_limits<double>::infinity();

// Our own text: the catalogue's formulas have no message of the approval's table.
constexpr const char* cFormulaErrorText = "Die Formel \"%s\" des Dübels %s kann nicht ausgewertet werden.";

// Groups both stand-off kinds for the installation check; the clamping and stand-off suitability
// checks tell them apart again.
bool LocalIsStandOffBending(TDuebelBiegungType aBending) {
  return aBending == TDuebelBiegungType::dbtAbstandOhneKlemmung || aBending == TDuebelBiegungType::dbtAbstandMitKlemmung;
}

// Edge distances and spacings of the splitting-area check lie on a 5 mm grid (ties to even).
double LocalRoundToFiveMm(double aValue) { return std::nearbyint(aValue / 5) * 5; }

// Holds three alternatives: each value would be enough alone with the other two unchanged,
// provided its search finished. Steps counts all three searches together.
struct TLocalSplittingSearch {
  double c = 0;
  double s = 0;
  double hef = 0;
  int Steps = 0;
};

// Varies c, then s, then hef from the edge's values until the area reaches aRequired; the three
// searches share one budget of 1000 steps.
TLocalSplittingSearch LocalSearchSplittingProposals(double c, double s, double hef, double h, double aArea, double aRequired) {
  TLocalSplittingSearch search{c, s, hef, 0};
  double area = aArea;
  // If this search uses up the budget, the next two do not run and s and hef keep their starting
  // values.
  while (area < aRequired && search.Steps < 1000) {
    search.c += 5;
    area = TCustomLocalPlausibilitiesEU::CalcAspEf(search.c, s, hef, h);
    ++search.Steps;
  }
  // Going back to the edge's own area makes the next value an alternative to the larger c, not an
  // addition to it.
  area = aArea;
  // The area stops growing once s reaches 3c, so a requirement beyond that consumes the rest of
  // the budget.
  while (area < aRequired && search.Steps < 1000) {
    search.s += 5;
    area = TCustomLocalPlausibilitiesEU::CalcAspEf(c, search.s, hef, h);
    ++search.Steps;
  }
  area = aArea;
  // The depth grows in steps of 1 mm, finer than the 5 mm grid of c and s.
  while (area < aRequired && search.Steps < 1000) {
    search.hef += 1;
    area = TCustomLocalPlausibilitiesEU::CalcAspEf(c, s, search.hef, h);
    ++search.Steps;
  }
  return search;
}

}  // namespace

// For values from CalcCminSmin this is c2, and Mins gives s1, because c1 is at least c2 and s2 at
// least s1 there.
double TMinValues::Minc() const { return std::min(c1, c2); }
double TMinValues::Mins() const { return std::min(s1, s2); }

// Writes directly to the given list, so it works without a target having been set.
void AddCatalogueFormulaError(TDuebelPlausibilityList& aList, const TCustomDuebel& aDuebel, const std::string& aFormula) {
  aList.AddError(Format(cFormulaErrorText, {aFormula, aDuebel.Bezeichnung}), TDuebelPlausibilityType::ptNone);
}

// Takes the smallest c1 of all edge proofs, while dnom and hef keep the values of the last proof.
// Without proofs c stays infinite, so a comparison with an upper limit fails.
TEdgeProofSituation GetEdgeProofSituation(const TLastfallResult& aLastfallResult) {
  TEdgeProofSituation situation;
  situation.c = cLocalInfinity;
  for (const TCustomNachweisBetonkantenbruch* proof : aLastfallResult.FBetonkantenNachweise.GetNachweiseBetonkantenbruch()) {
    situation.c = std::min(situation.c, proof->Fc1);
    situation.dnom = proof->Fdnom;
    situation.hef = proof->Fhef;
    situation.HasProofs = true;
  }
  return situation;
}

// ---------------------------------------------------------------------------------------------

TCustomLocalPlausibilities::TCustomLocalPlausibilities(const TCustomCalcParameter& aCalcParameter,
                                                       const TCustomCalcAnchor* aCalcAnchor)
    : FCalcAnchor(aCalcAnchor), FCalcParameter(&aCalcParameter) {}

// Nothing is copied or owned: the result must live as long as checks run on it. The checks allow
// for a catalogue anchor that is null.
void TCustomLocalPlausibilities::SetTarget(TDuebelResult& aResult) {
  FDuebelResult = &aResult;
  FList = &aResult.FPlausibilityList;
  FDuebel = aResult.FCustomDuebel;
}

// The target comes first because AddMessage asserts that a list is set.
void TCustomLocalPlausibilities::CheckBeforCalc(TDuebelResult& aResult) {
  SetTarget(aResult);
  CheckInstallationType();
  CheckStandOffMounting();
  CheckPlateEdgeDistance();
}

// Adds no check of its own but sets the target that the checks of the derived classes read.
void TCustomLocalPlausibilities::CheckAfterCalc(TDuebelResult& aResult) { SetTarget(aResult); }

// Redirects only the list; the result and the catalogue anchor of an earlier target stay as they
// are.
void TCustomLocalPlausibilities::CheckAfterCalcForces(TDuebelPlausibilityList& aList) {
  FList = &aList;
  DoCheckAfterCalcForces(aList);
}

void TCustomLocalPlausibilities::DoCheckAfterCalcForces(TDuebelPlausibilityList& aList) {
  // An item the force calculation already gave a text (with the reason) keeps it.
  for (const auto& item : aList.FItems) {
    if (!item->FText.empty()) continue;
    // Only the three force calculation types get a text here; other items without one remain
    // empty.
    switch (item->FType) {
      case TDuebelPlausibilityType::ptAnchorKerndurchmesser: item->FText = PlausibilityText(60283); break;
      case TDuebelPlausibilityType::ptCalcSchnittkraftZug: item->FText = PlausibilityText(60284); break;
      case TDuebelPlausibilityType::ptCalcSchnittkraftQuer: item->FText = PlausibilityText(60285); break;
      default: break;
    }
  }
}

// Looks up the text by its id and fills in aTexts. Without arguments the table text is used as it
// is and not passed through Format.
void TCustomLocalPlausibilities::AddMessage(TSeverityType aSeverity, TDuebelPlausibilityType aType, int aId,
                                            std::initializer_list<std::string> aTexts, const TValueArray& aValues) {
  KORVANT_ASSERT(FList != nullptr, "Local plausibility check run without a target result");
  std::vector<TFormatArg> args(aTexts.begin(), aTexts.end());
  const std::string text = args.empty() ? PlausibilityText(aId) : Format(PlausibilityText(aId), args);
  FList->AddItem(aSeverity, text, aValues, aType);
}

// Gives the user-defined embedment depth in mm, or 0 while no result is set.
double TCustomLocalPlausibilities::ResultHef() const {
  return FDuebelResult ? FDuebelResult->fHefNutzerdefiniert.GetValueIn(TLengthUnit::lu_mm) : 0;
}

// The calculation anchor takes precedence over the catalogue anchor. With neither, the empty set
// contains no kind, so a definite choice of installation is reported as unsuitable.
TMontageArten TCustomLocalPlausibilities::AnchorMontagearten() const {
  if (FCalcAnchor) return FCalcAnchor->Montagearten();
  if (FDuebel) return FDuebel->Montagearten;
  return {};
}

// An anchor that lists maAuto accepts both installations. When the user's choice is maAuto,
// neither branch applies and nothing is reported.
void TCustomLocalPlausibilities::CheckInstallationType() {
  const TMontageArten kinds = AnchorMontagearten();
  const TMontageArt chosen = FCalcParameter->FInstallationType;
  if (chosen == TMontageArt::maDurchsteck && !kinds.Contains(TMontageArt::maDurchsteck) &&
      !kinds.Contains(TMontageArt::maAuto))
    AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptAnchorMontageartDurchsteck, 60256);
  else if (chosen == TMontageArt::maVorsteck && !kinds.Contains(TMontageArt::maVorsteck) &&
           !kinds.Contains(TMontageArt::maAuto))
    AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptAnchorMontageartVorsteck, 60257);
}

// Stand-off mounting rules out push-through installation, and each source that is present must
// list maVorsteck itself. Here both sources are asked, not just the preferred one.
void TCustomLocalPlausibilities::CheckStandOffMounting() {
  if (!LocalIsStandOffBending(FCalcParameter->FGeometry.FAnchorGroup.AnchorBending())) return;
  const bool allowed = FCalcParameter->FInstallationType != TMontageArt::maDurchsteck &&
                       (!FCalcAnchor || FCalcAnchor->Montagearten().Contains(TMontageArt::maVorsteck)) &&
                       (!FDuebel || FDuebel->Montagearten.Contains(TMontageArt::maVorsteck));
  if (!allowed) AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptAnchorAbstandsmontageMontagearten, 60287);
}

void TCustomLocalPlausibilities::CheckPlateEdgeDistance() {
  const TCalcParameterGeometry& geometry = FCalcParameter->FGeometry;
  // Without a visible plate there is no plate edge to measure to.
  if (!geometry.FAnchorPlate.FIsVisible) return;
  const TMontageArt chosen = FCalcParameter->FInstallationType;
  double df = 0;
  // A diameter entered for the plate overrides the anchor's values. Without plate value,
  // calculation anchor and catalogue anchor df stays 0, and so does each required distance.
  if (geometry.FAnchorPlate.Fdf != 0) {
    df = geometry.FAnchorPlate.Fdf;
  } else if (FCalcAnchor) {
    df = FCalcAnchor->df();
  } else if (FDuebel) {
    // With maAuto both flags are true, so an anchor that allows both installations gets the
    // push-through diameter. If neither branch below fits, the larger of the two diameters is
    // used.
    const bool pushThrough = chosen == TMontageArt::maDurchsteck || chosen == TMontageArt::maAuto;
    const bool prePositioned = chosen == TMontageArt::maVorsteck || chosen == TMontageArt::maAuto;
    if (FDuebel->Montagearten.Contains(TMontageArt::maDurchsteck) && pushThrough)
      df = FDuebel->GetdfDurchsteck();
    else if (FDuebel->Montagearten.Contains(TMontageArt::maVorsteck) && prePositioned)
      df = FDuebel->GetdfVorsteck();
    else
      df = std::max(FDuebel->GetdfDurchsteck(), FDuebel->GetdfVorsteck());
  }
  const TCalcParameterAnchorGroup& group = geometry.FAnchorGroup;
  bool failed = false;
  double largestRequired = 0;
  // Each hole is judged with the factor of its own shape: df = 14 and a factor of 1.2 require 16.8
  // mm. All holes are checked before one message reports the largest requirement that was missed.
  for (const auto& point : group.FPoints) {
    const double actual = geometry.GetMinsr(*point, df);
    const double required =
        df * (point->IsSlottedHole() ? group.FFaktorRandabstandLangloch : group.FFaktorRandabstandRundloch);
    // The tolerant comparison lets a distance equal to the requirement pass.
    if (CompareValue(actual, required) == -1) {
      largestRequired = failed ? std::max(largestRequired, required) : required;
      failed = true;
    }
  }
  if (failed)
    AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptAnchorSr, 60286,
               {PlausibilityLengthText(largestRequired, 1)}, {TLengthRecord(largestRequired, TLengthUnit::lu_mm)});
}

// ---------------------------------------------------------------------------------------------

const TCalcAnchorEN* TCustomLocalPlausibilitiesEU::CalcAnchor() const {
  // Null stays null, which the checks read as "no calculation anchor given"; otherwise the base
  // reference is converted to the Eurocode anchor.
  return FCalcAnchor ? &CastSource<TCalcAnchorEN>(*FCalcAnchor, "TCalcAnchorEN") : nullptr;
}

const TCustomDuebelEU* TCustomLocalPlausibilitiesEU::GetDuebel() const {
  return FDuebel ? &CastSource<TCustomDuebelEU>(*FDuebel, "TCustomDuebelEU") : nullptr;
}

// The base call sets the target and must come first, since the checks below add messages.
void TCustomLocalPlausibilitiesEU::CheckBeforCalc(TDuebelResult& aResult) {
  TCustomLocalPlausibilities::CheckBeforCalc(aResult);
  CheckClampingSuitable();
  CheckStandOffSuitable();
}

// The base call stores the result that both checks read, so the order matters.
void TCustomLocalPlausibilitiesEU::CheckAfterCalc(TDuebelResult& aResult) {
  TCustomLocalPlausibilities::CheckAfterCalc(aResult);
  CheckStrictEdgeCondition();
  CheckCminSmin();
}

// Applies only to stand-off mounting with clamping. One source alone is enough to decide, but when
// both are present both must allow it.
void TCustomLocalPlausibilitiesEU::CheckClampingSuitable() {
  if (FCalcParameter->FGeometry.FAnchorGroup.AnchorBending() != TDuebelBiegungType::dbtAbstandMitKlemmung) return;
  const TCalcAnchorEN* anchor = CalcAnchor();
  const TCustomDuebelEU* duebel = GetDuebel();
  if ((!anchor || anchor->FFuerAbstandsmontageKlemmung) && (!duebel || duebel->IsKlemmung)) return;
  AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptAnchorKlemmungNichtGeeignet, 60258);
}

// The counterpart for stand-off mounting without clamping, with the same rule for absent sources.
void TCustomLocalPlausibilitiesEU::CheckStandOffSuitable() {
  if (FCalcParameter->FGeometry.FAnchorGroup.AnchorBending() != TDuebelBiegungType::dbtAbstandOhneKlemmung) return;
  const TCalcAnchorEN* anchor = CalcAnchor();
  const TCustomDuebelEU* duebel = GetDuebel();
  if ((!anchor || anchor->FFuerAbstandsmontage) && (!duebel || duebel->GeeignetFuerAbstandsMontage)) return;
  AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptAnchorAbstandsmontageNichtGeeignet, 60259);
}

// Runs only when a governing combination with a load case result exists. For hef = 80 and dnom =
// 10 the limit is max(800, 600) = 800 mm, and the warning appears for an edge at or below it
// unless the group has the default layout. Without edge proofs the infinite c prevents the
// warning.
void TCustomLocalPlausibilitiesEU::CheckStrictEdgeCondition() {
  const TLastKombination* combination = FDuebelResult ? FDuebelResult->LastKombinationMax() : nullptr;
  const TLastfallResult* loadCase = combination ? combination->LastfallResult() : nullptr;
  if (!loadCase) return;
  const TEdgeProofSituation edge = GetEdgeProofSituation(*loadCase);
  if (edge.c <= std::max(10 * edge.hef, 60 * edge.dnom) && !FCalcParameter->FGeometry.FAnchorGroup.HasDefaultLayout())
    AddMessage(TSeverityType::Warning, TDuebelPlausibilityType::ptStrictEdgeCondition, 60263);
}

// Builds two pairs: c1 with s1 for the smallest spacing, and c2 with s2 for the smallest edge
// distance. Minimum edge distances of 50 and 60, 80 at the smallest spacing, a minimum spacing of
// 50 and 100 at the smallest edge distance give the pairs 80 / 50 and 50 / 100. The maxima keep a
// missing or smaller paired value from falling below the basic minimum.
TMinValues TCustomLocalPlausibilitiesEU::CalcCminSmin(const TCalcAnchorEN& aAnchor) {
  TMinValues values;
  values.c2 = std::min(aAnchor.Fcmin_N, aAnchor.Fcmin_V);
  values.c1 = std::max(values.c2, aAnchor.Fcmin_smin);
  values.s1 = aAnchor.Fsmin;
  values.s2 = std::max(aAnchor.Fsmin, aAnchor.Fsmin_cmin);
  return values;
}

// Multiplies the width along the edge by the height around the depth hef. With c = 100, s = 200,
// hef = 80 and h = 200 this is (300 + 200) × (120 + 80) = 100000 mm². Spacing beyond 3c adds
// nothing.
double TCustomLocalPlausibilitiesEU::CalcAspEf(double c, double s, double hef, double h) {
  return (3 * c + std::min(3 * c, s)) * (std::min(1.5 * c, h - hef) + std::min(1.5 * c, hef));
}

// Computes the available splitting area at each finite edge and compares the smallest with the
// required area. If it is too small, the message proposes a larger c, s or hef.
void TCustomLocalPlausibilitiesEU::CheckCminSmin() {
  // The calculation anchor carries the catalogue's Apr_req unchanged (mm²), so both sources
  // give the required area in the same unit.
  double required = 0;
  const TCalcAnchorEN* anchor = CalcAnchor();
  const TCustomDuebelEU* duebel = GetDuebel();
  if (anchor && CompareValue(anchor->FAspmin, 0) == 1)
    required = anchor->FAspmin;
  else if (duebel && CompareValue(duebel->Apr_req, 0) == 1)
    required = duebel->Apr_req;
  // Neither source gives a positive area, so there is no requirement to check.
  if (IsZero(required)) return;

  const TCalcParameterGeometry& geometry = FCalcParameter->FGeometry;
  const double h = geometry.FMember.FThickness;
  const double hef = ResultHef();
  // The smallest area over all finite edges decides: the critical edge need not be the last.
  double smallestArea = cLocalInfinity;
  // Always belongs to the edge with the smallest area so far, so the proposals fit the edge that
  // decides.
  TLocalSplittingSearch search;
  for (const auto& edge : geometry.FMember.FEdges) {
    // An edge that continues without end does not limit the splitting area.
    if (edge->IsInfinite()) continue;
    TCalcParameterAnchorPoint2D nearest;
    // Also returns the anchor point nearest to this edge, from which the spacing is measured.
    double c = geometry.GetMinC_Edge(*edge, &nearest);
    if (!std::isfinite(c)) continue;
    c = LocalRoundToFiveMm(c);
    const auto& points = geometry.FMember.FPoints;
    // Selects the coordinate that neighbours must share with the nearest point to lie in the same
    // row: x for a vertical edge, y otherwise.
    const bool vertical = SameValue(points[static_cast<std::size_t>(edge->P1())]->Fx,
                                    points[static_cast<std::size_t>(edge->P2())]->Fx);
    double s = cLocalInfinity;
    for (const auto& other : geometry.FAnchorGroup.FPoints) {
      // The nearest point is held as a separate object, so it is recognised by its coordinates and
      // not by its address. Without this skip the spacing would be 0.
      const bool self = std::fabs(other->Fx - nearest.Fx) <= 1e-40 && std::fabs(other->Fy - nearest.Fy) <= 1e-40;
      if (self) continue;
      const bool onLine = vertical ? SameValue(other->Fx, nearest.Fx) : SameValue(other->Fy, nearest.Fy);
      if (onLine) s = std::min(s, std::hypot(other->Fx - nearest.Fx, other->Fy - nearest.Fy));
    }
    // A point without a neighbour in its row gets 3c, the cap in CalcAspEf, and so the full width
    // of 6c.
    s = std::isfinite(s) ? LocalRoundToFiveMm(s) : 3 * c;
    const double area = CalcAspEf(c, s, hef, h);
    if (area < smallestArea) {
      smallestArea = area;
      // Searching at once uses the rounded c and s of this edge, which are gone after the loop
      // step.
      if (area < required) search = LocalSearchSplittingProposals(c, s, hef, h, area, required);
    }
  }
  // If no finite edge gave a usable distance, the area is still infinite and there is nothing to
  // judge.
  if (!std::isfinite(smallestArea) || CompareValue(smallestArea, required) == 1) return;
  // A used-up budget means that the proposals may not reach the required area, so the message is
  // given without numbers.
  if (search.Steps > 999)
    AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptAnchorCminSmin, 60264);
  else
    AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptAnchorCminSminDetail, 60268,
               {PlausibilityLengthText(search.c), PlausibilityLengthText(search.s), PlausibilityLengthText(search.hef)});
}

// ---------------------------------------------------------------------------------------------

TCustomLocalPlausibilitiesBetonEC::TCustomLocalPlausibilitiesBetonEC(const TCustomCalcParameter& aCalcParameter,
                                                                     const TCustomCalcAnchor* aCalcAnchor)
    : TCustomLocalPlausibilitiesEU(aCalcParameter, aCalcAnchor) {
  // The concrete checks read the concrete input: another parameter class is a programming error.
  CastSource<TCalcParameterBetonEC>(aCalcParameter, "TCalcParameterBetonEC");
}

// Narrows the calculation anchor further to the concrete class, whose fire classes, drilling
// methods, concrete states and usage categories the checks below read.
const TCalcAnchorEN_Concrete* TCustomLocalPlausibilitiesBetonEC::CalcAnchor() const {
  return FCalcAnchor ? &CastSource<TCalcAnchorEN_Concrete>(*FCalcAnchor, "TCalcAnchorEN_Concrete") : nullptr;
}

// The unchecked cast relies on the constructor, which has already passed the same input through
// CastSource.
const TCalcParameterBetonEC& TCustomLocalPlausibilitiesBetonEC::CalcParameter() const {
  return static_cast<const TCalcParameterBetonEC&>(*FCalcParameter);
}

// The four fire calls differ in class, and only the one matching the input goes on, so at most one
// fire message results.
void TCustomLocalPlausibilitiesBetonEC::CheckBeforCalc(TDuebelResult& aResult) {
  TCustomLocalPlausibilitiesEU::CheckBeforCalc(aResult);
  CheckFireResistance(TFeuerwiderstandsklasseType::fwtR30);
  CheckFireResistance(TFeuerwiderstandsklasseType::fwtR60);
  CheckFireResistance(TFeuerwiderstandsklasseType::fwtR90);
  CheckFireResistance(TFeuerwiderstandsklasseType::fwtR120);
  CheckDrillingMethod();
  CheckConcreteCondition();
  CheckDrillHoleCondition();
}

// Returns unless fire is considered and aClass is the class chosen in the input. The local values
// start at R30, which is why that case only breaks.
void TCustomLocalPlausibilitiesBetonEC::CheckFireResistance(TFeuerwiderstandsklasseType aClass) {
  const TCalcParameterFire& fire = CalcParameter().FBelastung.FFire;
  if (!fire.FIsFire || fire.FFeuerwiderstandsklasse != aClass) return;
  TFeuerwiderstand member = TFeuerwiderstand::feuR30;
  TDuebelPlausibilityType code = TDuebelPlausibilityType::ptAnchorFireR30;
  switch (aClass) {
    case TFeuerwiderstandsklasseType::fwtR30: break;
    case TFeuerwiderstandsklasseType::fwtR60:
      member = TFeuerwiderstand::feuR60;
      code = TDuebelPlausibilityType::ptAnchorFireR60;
      break;
    case TFeuerwiderstandsklasseType::fwtR90:
      member = TFeuerwiderstand::feuR90;
      code = TDuebelPlausibilityType::ptAnchorFireR90;
      break;
    case TFeuerwiderstandsklasseType::fwtR120:
      member = TFeuerwiderstand::feuR120;
      code = TDuebelPlausibilityType::ptAnchorFireR120;
      break;
    default: return;  // R180 and R240 are not checked
  }
  const TCalcAnchorEN_Concrete* anchor = CalcAnchor();
  const TCustomDuebelEU* duebel = GetDuebel();
  // All classes share the text; only the code tells them apart.
  if ((anchor && !anchor->FFeuerklassen.Contains(member)) || (duebel && !duebel->Feuerwiderstaende.Contains(member)))
    AddMessage(TSeverityType::Error, code, 60261);
}

// Each source that is present must list the method, so one that lacks it is enough for the error.
void TCustomLocalPlausibilitiesBetonEC::CheckDrillingMethod() {
  const TBohrverfahrenType method = CalcParameter().FInst.FDrillingKind;
  const TCalcAnchorEN_Concrete* anchor = CalcAnchor();
  const TCustomDuebelEU* duebel = GetDuebel();
  if ((anchor && !anchor->FBohrverfahren.Contains(method)) || (duebel && !duebel->BohrverfahrenTypeSet.Contains(method)))
    AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptAnchorBohrverfahrenNichtGeeignet, 60260);
}

// Only cracked concrete places a demand on the anchor here; for the other states the check ends at
// once.
void TCustomLocalPlausibilitiesBetonEC::CheckConcreteCondition() {
  if (CalcParameter().FConcrete.FTyp != TBetonType::btGerissen) return;
  const TCalcAnchorEN_Concrete* anchor = CalcAnchor();
  const TCustomDuebelEU* duebel = GetDuebel();
  if ((anchor && !anchor->FBetonzustaende.Contains(TBetonType::btGerissen)) || (duebel && !duebel->IsBetonGerissen()))
    AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptConcreteCondition, 60245);
}

// A hole under water fails for every anchor. A water-filled hole must be allowed by the catalogue
// anchor as well as by the usage categories of the calculation anchor, while other holes depend on
// the categories alone.
void TCustomLocalPlausibilitiesBetonEC::CheckDrillHoleCondition() {
  const TBohrlochType hole = CalcParameter().FInst.FBohrlochType;
  const TCalcAnchorEN_Concrete* anchor = CalcAnchor();
  const bool failed = (anchor && !anchor->FNutzungskategorien.Contains(hole)) ||
                      (hole == TBohrlochType::bltWassergefuellt && FDuebel && !FDuebel->WassergefuelltesBohrloch) ||
                      hole == TBohrlochType::bltUnterWasser;
  if (failed) AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptDrillHoleCondition, 60262);
}

// Looks only at the combination with the highest utilisation and adds at most one warning, leaving
// after the first load case that exceeds the limit. Without a result, a combination or default
// forces there is nothing to test.
void TCustomLocalPlausibilitiesBetonEC::CheckHangerReinforcement(const std::string& aText) {
  if (!FDuebelResult || FDuebelResult->FLastkombinationen.Count() < 1) return;
  const TLastKombination* combination = FDuebelResult->FLastkombinationen.GetLastKombinationMaxEta();
  if (!combination) return;
  for (const auto& loadCase : combination->FLastfallResultList.FItems) {
    const TSchnittkraefte* forces = loadCase->FSchnittkraftList.GetDefaultSchnittkraft();
    if (!forces) continue;
    // The limit corresponds to a group tension of 60 × 1.4 = 84 kN: 90 kN gives 64.3 and warns, 80
    // kN gives 57.1 and does not.
    if (CompareValue(forces->Nsdg() / 1.4, 60) == 1) {
      FList->AddWarning(aText, TDuebelPlausibilityType::ptHangerReinforcementRequired);
      return;
    }
  }
}

}  // namespace korvant
