/*
 * Tests the anchor's edge distances, spacings, member thickness, embedment depth, fixture
 * thickness, temperature, fire, fatigue and seismic data against approval limits and reports each
 * violation through the result's message list. CheckBeforCalc and CheckAfterCalc drive the work,
 * and both run the base class stage first. Several checks take their limits from the calculation
 * anchor and fall back on the catalogue anchor. An infinite limit means that nothing can be
 * required, so callers test with isfinite before they compare. Thickness limits come from a chain
 * of catalogue formulas in which an unknown depth is tolerated as long as no later formula needs
 * it.
 */
#include "design/anchor/LocalPlausibilityEN1992_4.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "catalog/CalcFormula.h"
#include "catalog/DuebelBaseClasses.h"
#include "catalog/DuebelDBLists.h"
#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "core/FloatCompare.h"
#include "core/FormatText.h"
#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/results/CalcResult.h"
#include "design/model/InvalidCast.h"
#include "design/proofs/NachweisClassesSteel.h"
#include "design/results/PlausibilityMessages.h"

namespace korvant {

namespace {

// Marks a limit that does not exist. It must never reach a comparison as a minimum, since every
// real distance would then fail, so callers filter it with isfinite.
constexpr double cEN1992Infinity = std::numeric_limits<double>::infinity();
// "Less" and "greater" of these checks.
constexpr double cEN1992Tolerance = 1e-5;

// Our own text: reduced minimums that leave nothing to interpolate are an error of the data.
constexpr const char* cReducedDataText =
    "Die reduzierte Mindestbauteildicke hmin,red = %s des Dübels %s ist nicht kleiner als hmin = %s.";

// Differences within the tolerance count as equal, so a layout exactly on a limit passes despite
// rounding: 99.999995 against 100 is not less, 99.9 is.
bool EN1992LessThan(double a, double b) { return CompareValue(a, b, cEN1992Tolerance) < 0; }
bool EN1992GreaterThan(double a, double b) { return CompareValue(a, b, cEN1992Tolerance) > 0; }

// Gives nullptr for a null pointer as well as for an anchor of another class, so callers need a
// single test before they read mechanical data.
const TDuebel_EN1992_4Mechanical* EN1992AsMechanical(const TCustomDuebel* aDuebel) {
  return dynamic_cast<const TDuebel_EN1992_4Mechanical*>(aDuebel);
}

// A formula's value; nullopt for an empty text (the approval gives none) and for a text that
// fails, which is reported when a list is given.
template <class F>
std::optional<double> EvaluateCatalogueFormula(const std::string& aFormula, F aEvaluate,
                                               TDuebelPlausibilityList* aMessages, const TCustomDuebel* aNamedBy) {
  // An empty formula is a valid state of the data and leaves no message; callers that must tell it
  // from a failed one look at the formula text again, as CheckSeismicHef does.
  if (aFormula.empty()) return std::nullopt;
  try {
    return aEvaluate(aFormula);
  } catch (const std::exception&) {
    // Without a list, or without a catalogue anchor to name, the failure stays silent and shows
    // only as nullopt.
    if (aMessages && aNamedBy) AddCatalogueFormulaError(*aMessages, *aNamedBy, aFormula);
    return std::nullopt;
  }
}

// A formula one of whose inputs is unknown (its own formula is empty): its value when it does
// without that input; nullopt otherwise. A formula that fails even with the input at 0 is
// faulty in itself and is reported.
template <class F>
std::optional<double> EN1992EvaluateWithUnknown(const std::string& aFormula, F aEvaluate,
                                                TDuebelPlausibilityList* aMessages, const TCustomDuebel* aNamedBy) {
  // NaN stands for the unknown input. This relies on the evaluator throwing when the formula uses
  // it; a NaN that came back as a result would be handed on as a value.
  try {
    return aEvaluate(aFormula, std::numeric_limits<double>::quiet_NaN());
  } catch (const std::exception&) {
  }
  // The first failure does not tell whether the formula is broken or merely needs the unknown
  // input. A second run with 0 decides that; its value is dropped because it would rest on an
  // invented depth.
  try {
    aEvaluate(aFormula, 0.0);
  } catch (const std::exception&) {
    if (aMessages && aNamedBy) AddCatalogueFormulaError(*aMessages, *aNamedBy, aFormula);
  }
  // Reached with or without a message: a sound formula that needs the unknown input is not an
  // error, but it has no value either.
  return std::nullopt;
}

// h_min from its three formulas: h_nom → h0 → h_min. An empty formula leaves its depth
// unknown, which matters only to a formula that uses it; 0 when h_min stays undetermined.
double EN1992EvaluateHmin(const std::string& aMind, const std::string& aH0Formula, std::optional<double> aHnom,
                          double aHef, double aTfix, double aD0, double aMindred, TDuebelPlausibilityList* aMessages,
                          const TCustomDuebel* aNamedBy) {
  // A result of 0 works as "no requirement" in the thickness checks, because no real member is
  // thinner than that.
  if (aMind.empty()) return 0;
  std::optional<double> h0;
  // Three cases: with h_nom known, h0 is evaluated normally; with h_nom unknown, h0 is still tried
  // in case its formula does without it; with no h0 formula, h0 stays unknown and nothing is
  // reported.
  if (!aH0Formula.empty() && aHnom) {
    h0 = EvaluateCatalogueFormula(
        aH0Formula, [&](const std::string& f) { return TCalcFormula::h0(f, aHef, *aHnom, aTfix); }, aMessages, aNamedBy);
  } else if (!aH0Formula.empty()) {
    h0 = EN1992EvaluateWithUnknown(
        aH0Formula, [&](const std::string& f, double hnom) { return TCalcFormula::h0(f, aHef, hnom, aTfix); },
        aMessages, aNamedBy);
  }
  // An h0 formula that failed above also ends in the second branch, so h_min is still found when
  // its own formula does not refer to h0.
  std::optional<double> hmin;
  if (h0) {
    hmin = EvaluateCatalogueFormula(
        aMind, [&](const std::string& f) { return TCalcFormula::hmin(f, aHef, *h0, aD0); }, aMessages, aNamedBy);
  } else {
    hmin = EN1992EvaluateWithUnknown(
        aMind, [&](const std::string& f, double h0Value) { return TCalcFormula::hmin(f, aHef, h0Value, aD0); },
        aMessages, aNamedBy);
  }
  if (!hmin) return 0;
  // The reduced thickness caps the result: 200 from the formula with a reduced 150 gives 150,
  // while 120 stays 120. A reduced thickness of 0 means there is none and must not be used as a
  // cap, since the minimum would then become 0.
  return aMindred != 0 ? std::min(*hmin, aMindred) : *hmin;
}

std::string EN1992LengthText(double aValueMm) { return PlausibilityLengthText(aValueMm); }

TMessageValue EN1992LengthValue(double aValueMm) { return TLengthRecord(aValueMm, TLengthUnit::lu_mm); }

}  // namespace

// Both objects are checked for their class here, once. The typed accessors below use static_cast
// and depend on this, so a constructor path without these checks would make them undefined for a
// wrong object.
TEN1992_4LocalPlausibilities::TEN1992_4LocalPlausibilities(const TCustomCalcParameter& aCalcParameter,
                                                           const TCustomCalcAnchor* aCalcAnchor)
    : TCustomLocalPlausibilitiesBetonEC(aCalcParameter, aCalcAnchor) {
  CastSource<TCalcParameterEN1992_4>(aCalcParameter, "TCalcParameterEN1992_4");
  if (aCalcAnchor) CastSource<TCustomCalcDuebelEN1992_4>(*aCalcAnchor, "TCustomCalcDuebelEN1992_4");
}

const TCustomCalcDuebelEN1992_4* TEN1992_4LocalPlausibilities::CalcAnchor() const {
  return static_cast<const TCustomCalcDuebelEN1992_4*>(FCalcAnchor);
}

const TCalcParameterEN1992_4& TEN1992_4LocalPlausibilities::CalcParameter() const {
  return static_cast<const TCalcParameterEN1992_4&>(*FCalcParameter);
}

// The catalogue anchor is not known at construction but is set with the result, so its class is
// checked on each call instead.
const TCustomDuebelEN1992_4* TEN1992_4LocalPlausibilities::Duebel() const {
  return FDuebel ? &CastSource<TCustomDuebelEN1992_4>(*FDuebel, "TCustomDuebelEN1992_4") : nullptr;
}

// Computes the two pairs (c1, s1) and (c2, s2) that CheckCminSminLine joins by a line. A member
// thinner than the regular h_min gets values interpolated towards the reduced set; otherwise the
// regular values hold.
TMinValues TEN1992_4LocalPlausibilities::CalcCminSmin(const TCustomDuebel* aDuebel, double aThickness, double aTfix,
                                                      TDuebelPlausibilityList* aMessages) {
  const auto* anchor = dynamic_cast<const TCustomDuebelEN1992_4*>(aDuebel);
  // Covers a null anchor too. The infinite values make the callers skip their checks instead of
  // requiring a distance.
  if (!anchor) return {cEN1992Infinity, cEN1992Infinity, cEN1992Infinity, cEN1992Infinity};
  TMinValues values;
  const TDuebel_EN1992_4Mechanical* mechanical = EN1992AsMechanical(aDuebel);
  // The reduced set counts only when complete. One missing value of 0 would otherwise pull a
  // minimum towards 0 for thin members.
  if (mechanical && mechanical->cminred > 0 && mechanical->cminRandred > 0 && mechanical->sminred > 0 &&
      mechanical->sminRandred > 0 && mechanical->mindred > 0) {
    // The anchor's real h_min, as the thickness check requires it (drill-hole depth and drill
    // diameter included), but without the cap by the reduced thickness that would leave
    // nothing to interpolate; 0 when the formulas give none.
    const double hmin =
        EN1992EvaluateHmin(mechanical->mind, mechanical->Bohrlochtiefe, mechanical->hnom, mechanical->hef, aTfix,
                           mechanical->Bohrernenndurchmesser, 0, aMessages, aDuebel);
    // A thickness at or above h_min, or an undetermined h_min of 0, falls through to the regular
    // values below.
    if (hmin > aThickness) {
      double f = 1;
      if (hmin > mechanical->mindred) {
        // f runs from 0 at h_min to 1 at the reduced thickness. With h_min = 200, reduced 150 and
        // a member of 170, f = 1 − 20/50 = 0.6, so cmin = 100 and cminred = 140 give c1 = 124. A
        // member of 140 would give 1.2; the cap keeps it at the reduced values, and the thickness
        // itself is left to CheckHmin.
        f = std::min(1.0, 1 - (aThickness - mechanical->mindred) / (hmin - mechanical->mindred));
      } else if (aMessages) {
        // Nothing to interpolate: the reduced values hold, and the data are reported.
        aMessages->AddError(Format(cReducedDataText, {EN1992LengthText(mechanical->mindred), mechanical->Bezeichnung,
                                                      EN1992LengthText(hmin)}),
                            TDuebelPlausibilityType::ptNone);
      }
      values.c1 = mechanical->cmin + f * (mechanical->cminred - mechanical->cmin);
      values.c2 = mechanical->cminRand + f * (mechanical->cminRandred - mechanical->cminRand);
      values.s1 = mechanical->smin + f * (mechanical->sminred - mechanical->smin);
      values.s2 = mechanical->sminRand + f * (mechanical->sminRandred - mechanical->sminRand);
      return values;
    }
  }
  values.c1 = anchor->cmin;
  values.s1 = anchor->smin;
  // The edge pair is used only when both of its values are given. Otherwise both points coincide,
  // and the line check works with the constant cmin.
  const bool edgeValues = anchor->cminRand > 0 && anchor->sminRand > 0;
  values.c2 = edgeValues ? anchor->cminRand : anchor->cmin;
  values.s2 = edgeValues ? anchor->sminRand : anchor->smin;
  return values;
}

// Here h_nom is itself a formula of the depth, so it follows aHef; the catalogue overload below
// reads a stored h_nom. An anchor that is not mechanical gives infinity, which CheckHmin takes as
// no requirement.
double TEN1992_4LocalPlausibilities::Get_hmin(const TCustomCalcAnchor* aAnchor, double aHef, double aTfix,
                                              TDuebelPlausibilityList* aMessages, const TCustomDuebel* aNamedBy) {
  const auto* anchor = dynamic_cast<const TCalcDuebelEN1992_4_Mech*>(aAnchor);
  if (!anchor) return cEN1992Infinity;
  const std::optional<double> hnom = EvaluateCatalogueFormula(
      anchor->Fhnom, [&](const std::string& f) { return TCalcFormula::hnom(f, aHef); }, aMessages, aNamedBy);
  return EN1992EvaluateHmin(anchor->Fmind, anchor->Fh0, hnom, aHef, aTfix, anchor->FBohrernenndurchmesser, anchor->Fmindred,
                      aMessages, aNamedBy);
}

// Unlike CalcCminSmin, this evaluates at the caller's depth, not the catalogue hef, and applies
// the cap by the reduced thickness.
double TEN1992_4LocalPlausibilities::Get_hmin(const TCustomDuebel* aDuebel, double aHef, double aTfix,
                                              TDuebelPlausibilityList* aMessages) {
  const TDuebel_EN1992_4Mechanical* mechanical = EN1992AsMechanical(aDuebel);
  if (!mechanical) return cEN1992Infinity;
  return EN1992EvaluateHmin(mechanical->mind, mechanical->Bohrlochtiefe, mechanical->hnom, aHef, aTfix,
                      mechanical->Bohrernenndurchmesser, mechanical->mindred, aMessages, aDuebel);
}

// The base call has to stay first: it targets the result, and the checks after it write to that
// result's list and read its catalogue anchor.
void TEN1992_4LocalPlausibilities::CheckBeforCalc(TDuebelResult& aResult) {
  TCustomLocalPlausibilitiesBetonEC::CheckBeforCalc(aResult);
  CheckCminSminLine();
  CheckCmin();
  CheckSmin();
  CheckTemperature();
  CheckSeismicC1();
  CheckSeismicC2();
  CheckSeismicOptionB();
  CheckSeismicDrilling();
  CheckWaterFilledHole();
  CheckFatigueTfixMin();
  CheckHminBeforCalc();
}

// These checks need the finished calculation: they read the resulting embedment depth or the
// proofs of the governing load case. The base call again comes first to target the result.
void TEN1992_4LocalPlausibilities::CheckAfterCalc(TDuebelResult& aResult) {
  TCustomLocalPlausibilitiesBetonEC::CheckAfterCalc(aResult);
  CheckHangerReinforcement(PlausibilityText(60266));
  CheckHefMin();
  CheckHefMax();
  CheckTfixMax();
  CheckStandOffEdgeDistance();
  CheckSeismicHef();
  CheckHminAfterCalc();
}

// The catalogue branch passes FList, so faulty catalogue formulas are reported while the minimums
// are determined.
TMinValues TEN1992_4LocalPlausibilities::MinValues() const {
  if (CalcAnchor()) return TCustomLocalPlausibilitiesEU::CalcCminSmin(*CalcAnchor());
  return CalcCminSmin(FDuebel, FCalcParameter->FGeometry.FMember.FThickness, FCalcParameter->FGeometry.GetTfix(),
                      FList);
}

// The approved depth of the anchor itself, without any user setting. CheckHefMin uses it as the
// lower limit, and CheckHminBeforCalc as the depth when the user gave none. With 0 the lower limit
// can't fail.
double TEN1992_4LocalPlausibilities::AnchorHef() const {
  if (CalcAnchor()) return CalcAnchor()->Fhef;
  if (const auto* mechanical = EN1992AsMechanical(FDuebel)) return mechanical->hef;
  return 0;
}

// Tests edge distance and spacing together, because a small spacing may demand a larger edge
// distance; CheckCmin and CheckSmin test each minimum alone.
void TEN1992_4LocalPlausibilities::CheckCminSminLine() {
  const TMinValues values = MinValues();
  // Without finite minimums there is no line to check against.
  if (!std::isfinite(values.c1) || !std::isfinite(values.c2) || !std::isfinite(values.s1) || !std::isfinite(values.s2))
    return;
  // Equal spacings would divide by zero, so the line becomes the constant c1. Otherwise, with (c1,
  // s1) = (50, 100) and (c2, s2) = (80, 40), m = −0.5 and b = 100, and a spacing of 60 requires an
  // edge distance of 70.
  const double m = SameValue(values.s1, values.s2) ? 0 : (values.c1 - values.c2) / (values.s1 - values.s2);
  const double b = values.c1 - m * values.s1;
  const TCalcParameterGeometry& geometry = FCalcParameter->FGeometry;
  for (const auto& anchor : geometry.FAnchorGroup.FPoints) {
    const double s = geometry.FAnchorGroup.GetMinS(anchor.get());
    // An anchor without a finite spacing has no point on the line, and infinity times a slope of 0
    // would be NaN.
    if (!std::isfinite(s)) continue;
    for (const auto& edge : geometry.FMember.FEdges) {
      if (EN1992LessThan(geometry.GetMinC(*anchor, *edge), m * s + b)) {
        AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptAnchorCminSmin, 60264);
        // One message covers the whole group, however many anchor and edge pairs fail.
        return;
      }
    }
  }
}

// Starts from the approval's minimum and only ever raises it: fire and fatigue may both apply, and
// the largest value wins.
void TEN1992_4LocalPlausibilities::CheckCmin() {
  double required = MinValues().Minc();
  if (!std::isfinite(required)) return;  // no anchor: nothing to require
  const TCalcParameterBelastung& loads = CalcParameter().FBelastung;
  const auto* calcMech = dynamic_cast<const TCalcDuebelEN1992_4_Mech*>(FCalcAnchor);
  const TDuebel_EN1992_4Mechanical* mechanical = EN1992AsMechanical(FDuebel);
  if (loads.FFire.FIsFire) {
    if (calcMech)
      required = std::max(required, static_cast<double>(calcMech->Brandbeanspruchung().Fcminfi));
    else if (mechanical && mechanical->Brandbeanspruchung)
      required = std::max(required, static_cast<double>(mechanical->Brandbeanspruchung->cminfi));
    // Applies even when the anchor carries no fire data. A minimum of 100 raised to 160 by the
    // fire data thus becomes 300, while 350 stays.
    if (loads.FFire.FFeuerart == TFeuerArtType::fatMehrseitig) required = std::max(required, 300.0);
  }
  if (loads.FFatique.FIsFatique) {
    if (calcMech)
      required = std::max(required, calcMech->Fatique().Fcmin);
    else if (mechanical && mechanical->Fatique)
      required = std::max(required, mechanical->Fatique->cmin);
  }
  const double existing = FCalcParameter->FGeometry.GetMinC();
  if (EN1992LessThan(existing, required))
    AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptAnchorCmin, 60269,
               {EN1992LengthText(existing), EN1992LengthText(required)}, {EN1992LengthValue(existing), EN1992LengthValue(required)});
}

// Follows the same scheme as CheckCmin, but fire from several sides adds no fixed minimum here.
void TEN1992_4LocalPlausibilities::CheckSmin() {
  double required = MinValues().Mins();
  if (!std::isfinite(required)) return;
  const TCalcParameterBelastung& loads = CalcParameter().FBelastung;
  const auto* calcMech = dynamic_cast<const TCalcDuebelEN1992_4_Mech*>(FCalcAnchor);
  const TDuebel_EN1992_4Mechanical* mechanical = EN1992AsMechanical(FDuebel);
  if (loads.FFire.FIsFire) {
    if (calcMech)
      required = std::max(required, calcMech->Brandbeanspruchung().Fsminfi);
    else if (mechanical && mechanical->Brandbeanspruchung)
      required = std::max(required, mechanical->Brandbeanspruchung->sminfi);
  }
  if (loads.FFatique.FIsFatique) {
    if (calcMech)
      required = std::max(required, calcMech->Fatique().Fsmin);
    else if (mechanical && mechanical->Fatique)
      required = std::max(required, mechanical->Fatique->smin);
  }
  const double existing = FCalcParameter->FGeometry.FAnchorGroup.GetMinS();
  // A group without a finite spacing has nothing to compare and passes.
  if (std::isfinite(existing) && EN1992LessThan(existing, required))
    AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptAnchorSmin, 60241,
               {EN1992LengthText(existing), EN1992LengthText(required)}, {EN1992LengthValue(existing), EN1992LengthValue(required)});
}

// Both anchors are tested independently, so the message can be raised once for each. The two
// lookups take the temperatures in opposite order; the wrapper types keep them apart.
void TEN1992_4LocalPlausibilities::CheckTemperature() {
  const double shortTime = CalcParameter().FShortTimeTemperature;
  const double longTime = CalcParameter().FLongTimeTemperature;
  if (CalcAnchor() && CalcAnchor()->Temperaturbereiche().GetByTemperature(TLangzeitTemperatur(longTime), TKurzzeitTemperatur(shortTime)) == nullptr)
    AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptAnchorTemperature, 60244);
  const TDuebel_EN1992_4Mechanical* mechanical = EN1992AsMechanical(FDuebel);
  if (mechanical && mechanical->Temperaturbereiche().GetTemperaturbereich(TKurzzeitTemperatur(shortTime), TLangzeitTemperatur(longTime)) == nullptr)
    AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptAnchorTemperature, 60244);
}

namespace {
// Needs both the general seismic flag and the category. A null anchor counts as unsuitable, so
// callers must test for null first if a missing anchor is to pass.
bool EN1992CatalogueSeismicSuitable(const TCustomDuebel* aDuebel, TErdbebenLeistungskategorieType aCategory) {
  const auto* anchor = dynamic_cast<const TCustomDuebelEU*>(aDuebel);
  return anchor && anchor->GeeignetFuerSeismic && anchor->GetIsGeeignetFuerSeismicKategorie(aCategory);
}
}  // namespace

// Acts only for a seismic design in category C1; CheckSeismicC2 is its counterpart. With neither
// anchor present there is nothing to refuse, and the check passes.
void TEN1992_4LocalPlausibilities::CheckSeismicC1() {
  const TCalcParameterSeismic& seismic = CalcParameter().FBelastung.FSeismic;
  if (!seismic.FIsSeismic || seismic.FLeistungskategorie != TErdbebenLeistungskategorieType::elktC1) return;
  const bool suitable = CalcAnchor()
                            ? CalcAnchor()->FErdbebenkategorien.Contains(TErdbebenLeistungskategorieType::elktC1)
                            : (!FDuebel || EN1992CatalogueSeismicSuitable(FDuebel, TErdbebenLeistungskategorieType::elktC1));
  if (!suitable) AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptAnchorSeismicC1, 60271);
}

// Same logic as CheckSeismicC1 with category C2, but with its own message type, so the two can be
// told apart in the list.
void TEN1992_4LocalPlausibilities::CheckSeismicC2() {
  const TCalcParameterSeismic& seismic = CalcParameter().FBelastung.FSeismic;
  if (!seismic.FIsSeismic || seismic.FLeistungskategorie != TErdbebenLeistungskategorieType::elktC2) return;
  const bool suitable = CalcAnchor()
                            ? CalcAnchor()->FErdbebenkategorien.Contains(TErdbebenLeistungskategorieType::elktC2)
                            : (!FDuebel || EN1992CatalogueSeismicSuitable(FDuebel, TErdbebenLeistungskategorieType::elktC2));
  if (!suitable) AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptAnchorSeismicC2, 60240);
}

// Load determination elatB demands an anchor suitable for C2 whatever category is selected, unless
// FLastanteilKleiner20Prozent is set. Each anchor present is tested separately and can raise the
// message.
void TEN1992_4LocalPlausibilities::CheckSeismicOptionB() {
  const TCalcParameterSeismic& seismic = CalcParameter().FBelastung.FSeismic;
  if (!seismic.FIsSeismic || seismic.FLastanteilKleiner20Prozent ||
      seismic.FLastermittlungsart != TErdbebenLastermittlungsArtType::elatB)
    return;
  if (CalcAnchor() && !CalcAnchor()->FErdbebenkategorien.Contains(TErdbebenLeistungskategorieType::elktC2))
    AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptSeismicDesignOptionB, 60247);
  if (FDuebel && !EN1992CatalogueSeismicSuitable(FDuebel, TErdbebenLeistungskategorieType::elktC2))
    AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptSeismicDesignOptionB, 60247);
}

void TEN1992_4LocalPlausibilities::CheckSeismicDrilling() {
  if (!CalcParameter().FBelastung.FSeismic.FIsSeismic) return;
  const TDuebel_EN1992_4Mechanical* mechanical = EN1992AsMechanical(FDuebel);
  if (!mechanical || !mechanical->Seismic) return;
  const TBohrverfahrenTypeSet& methods = mechanical->Seismic->Bohrverfahren;
  // An empty set means the approval names no restriction, so every drilling method passes.
  if (!methods.IsEmpty() && !methods.Contains(CalcParameter().FInst.FDrillingKind))
    FList->AddError(PlausibilityText(cResSeismicBohrverfahren));
}

void TEN1992_4LocalPlausibilities::CheckWaterFilledHole() {
  const TCalcParameterInstallationsbedingung& inst = CalcParameter().FInst;
  if (inst.FBohrlochType != TBohrlochType::bltWassergefuellt || !FDuebel) return;
  const auto& combinations = FDuebel->Bohrverfahren_Reinigungstyp;
  // With a single combination, or none, the check does not apply.
  if (!combinations || combinations->Count() <= 1) return;
  const TBohrverfahren_Reinigungstyp* entry =
      combinations->GetItemByBohrverfahrenReinigungstyp(inst.FDrillingKind, inst.FReinigungsType);
  // A factor of 0 for the water-filled hole marks the chosen drilling and cleaning combination as
  // not permitted there. A combination that is not listed raises nothing here.
  if (entry && IsZero(entry->Gamma_instNWaterfilled)) FList->AddError(PlausibilityText(cResWassergefuelltesBohrloch));
}

// Compares the thickness of the anchor plate itself, not GetTfix() as CheckTfixMax does. Without
// fatigue data the minimum stays 0 and the check passes.
void TEN1992_4LocalPlausibilities::CheckFatigueTfixMin() {
  if (!CalcParameter().FBelastung.FFatique.FIsFatique) return;
  double tfixMin = 0;
  if (const auto* calcMech = dynamic_cast<const TCalcDuebelEN1992_4_Mech*>(FCalcAnchor))
    tfixMin = calcMech->Fatique().Ftfix_min;
  else if (const TDuebel_EN1992_4Mechanical* mechanical = EN1992AsMechanical(FDuebel); mechanical && mechanical->Fatique)
    tfixMin = mechanical->Fatique->tfix_min;
  if (EN1992LessThan(FCalcParameter->FGeometry.FAnchorPlate.FThickness, tfixMin)) {
    const std::string text = EN1992LengthText(tfixMin);
    AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptFatiquetfixmin, 60250, {text}, {text});
  }
}

// Shared by both stages, because h_min depends on the embedment depth, which may differ before and
// after the calculation. Formula errors go to the list even when the thickness is sufficient.
void TEN1992_4LocalPlausibilities::CheckHmin(double aHef) {
  const double tfix = FCalcParameter->FGeometry.GetTfix();
  const double hmin = FCalcAnchor ? Get_hmin(FCalcAnchor, aHef, tfix, FList, FDuebel)
                                  : Get_hmin(FDuebel, aHef, tfix, FList);
  // Without an anchor there is no thickness to require.
  if (!std::isfinite(hmin)) return;
  const double h = FCalcParameter->FGeometry.FMember.FThickness;
  if (EN1992LessThan(h, hmin))
    AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptAnchorHmin, 60270, {EN1992LengthText(h), EN1992LengthText(hmin)},
               {EN1992LengthValue(h), EN1992LengthValue(hmin)});
}

void TEN1992_4LocalPlausibilities::CheckHminBeforCalc() {
  const TCalcParameterAnchorGroup& group = FCalcParameter->FGeometry.FAnchorGroup;
  // Before the calculation there is no resulting depth yet, so the user's depth is used if set,
  // else the anchor's own.
  CheckHmin(group.FIsUserEinbindetiefe ? group.FHefNutzerdefiniert : AnchorHef());
}

void TEN1992_4LocalPlausibilities::CheckHminAfterCalc() { CheckHmin(ResultHef()); }

void TEN1992_4LocalPlausibilities::CheckHefMin() {
  if (!FCalcAnchor && !FDuebel) return;
  const double hef = ResultHef();
  const double hefMin = AnchorHef();
  if (EN1992LessThan(hef, hefMin))
    AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptHefKleinerZulassung, 60243,
               {EN1992LengthText(hef), EN1992LengthText(hefMin)}, {EN1992LengthValue(hef), EN1992LengthValue(hefMin)});
}

// The larger of the two depths is the limit, because hefmax may be unset: hef = 80 with hefmax = 0
// gives 80, which together with CheckHefMin allows just that depth.
void TEN1992_4LocalPlausibilities::CheckHefMax() {
  double hefMax = 0;
  if (CalcAnchor())
    hefMax = std::max(CalcAnchor()->Fhef, CalcAnchor()->FHefmax);
  else if (Duebel())
    hefMax = std::max(Duebel()->hef, Duebel()->hefmax);
  else
    return;
  const double hef = ResultHef();
  if (EN1992GreaterThan(hef, hefMax))
    AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptHefGroesserZulassung, 60242,
               {EN1992LengthText(hef), EN1992LengthText(hefMax)}, {EN1992LengthValue(hef), EN1992LengthValue(hefMax)});
}

void TEN1992_4LocalPlausibilities::CheckTfixMax() {
  const double hef = ResultHef();
  // Stays infinite when no article can be found, and the check is then skipped. The limit is asked
  // for at the resulting depth.
  double tfixMax = cEN1992Infinity;
  if (FCalcAnchor) {
    tfixMax = FCalcAnchor->GetTfixmax(hef);
  } else if (FDuebel && FDuebel->DuebelArtikel && FDuebel->DuebelArtikel->Count() > 0) {
    const TDuebelArtikel* article = FDuebel->DuebelArtikel->GetByID(FDuebelResult->FSelectedAnchorArticleID);
    if (article) tfixMax = article->GetTfixmax(hef);
  }
  if (!std::isfinite(tfixMax)) return;
  const double tfix = FCalcParameter->FGeometry.GetTfix();
  if (EN1992GreaterThan(tfix, tfixMax))
    AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptArticle_tfixmax, 60246,
               {EN1992LengthText(tfix), EN1992LengthText(tfixMax)}, {EN1992LengthValue(tfix), EN1992LengthValue(tfixMax)});
}

void TEN1992_4LocalPlausibilities::CheckStandOffEdgeDistance() {
  const TLastKombination* combination = FDuebelResult ? FDuebelResult->LastKombinationMax() : nullptr;
  const TLastfallResult* loadCase = combination ? combination->LastfallResult() : nullptr;
  if (!loadCase) return;
  // Steel failure under shear with lever arm is computed only for stand-off mounting.
  const auto& proofs = loadCase->FNachweise.Items();
  // Only proofs actually carried out count; one that is merely listed does not show stand-off
  // mounting.
  const bool standOff = std::any_of(proofs.begin(), proofs.end(), [](const TCustomNachweis* proof) {
    return proof->FNachweisGefuehrt && dynamic_cast<const TCustomNachweisStahlVersagenVH*>(proof) != nullptr;
  });
  if (!standOff) return;
  const TEdgeProofSituation edge = GetEdgeProofSituation(*loadCase);
  // With d_nom = 12 and hef = 70 the limit is max(720, 700) = 720; with 10 and 80 it is max(600,
  // 800) = 800. Without edge proofs the limit is 0 and the edge distance infinite, so no message
  // follows.
  const double limit = std::max(60 * edge.dnom, 10 * edge.hef);
  // Compared without tolerance, and a distance equal to the limit is already reported, unlike in
  // the minimum checks above.
  if (edge.c <= limit)
    AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptAbstandsmontageAmRand, 60248, {EN1992LengthText(limit)});
}

// Uses the same limit as CheckStandOffEdgeDistance but gives only a warning, and only for groups
// that depart from the default layout. Missing edge proofs again mean an infinite distance and no
// warning.
void TEN1992_4LocalPlausibilities::CheckStrictEdgeCondition() {
  const TLastKombination* combination = FDuebelResult ? FDuebelResult->LastKombinationMax() : nullptr;
  const TLastfallResult* loadCase = combination ? combination->LastfallResult() : nullptr;
  if (!loadCase) return;
  const TEdgeProofSituation edge = GetEdgeProofSituation(*loadCase);
  if (edge.c <= std::max(60 * edge.dnom, 10 * edge.hef) && !FCalcParameter->FGeometry.FAnchorGroup.HasDefaultLayout())
    AddMessage(TSeverityType::Warning, TDuebelPlausibilityType::ptStrictEdgeCondition, 60267);
}

// Decides by the seismic resistance formula whether the resulting depth is usable. Any category
// other than C1 is treated as C2.
void TEN1992_4LocalPlausibilities::CheckSeismicHef() {
  const TCalcParameterSeismic& seismic = CalcParameter().FBelastung.FSeismic;
  if (!seismic.FIsSeismic) return;
  const TDuebel_EN1992_4Mechanical* mechanical = EN1992AsMechanical(FDuebel);
  if (!mechanical || !mechanical->Seismic) return;
  const bool c1 = seismic.FLeistungskategorie == TErdbebenLeistungskategorieType::elktC1;
  const TSeismicEN1992_4Mechanical& data = *mechanical->Seismic;
  const double shortTime = CalcParameter().FShortTimeTemperature;
  bool valid = false;
  // Up to 80 the basic formula applies, above that and up to 120 the one for the higher range, so
  // 100 in category C1 selects NRkp0Seis_C1_72_120. Above 120 no formula exists and the message is
  // raised.
  if (shortTime <= 120) {
    const std::string& formula = shortTime <= 80 ? (c1 ? data.NRkp0Seis_C1 : data.NRkp0Seis_C2)
                                                 : (c1 ? data.NRkp0Seis_C1_72_120 : data.NRkp0Seis_C2_72_120);
    const double hef = ResultHef();
    const std::optional<double> value = EvaluateCatalogueFormula(
        formula, [&](const std::string& f) { return TCalcFormula::NRkp0_seis(f, hef); }, FList, FDuebel);
    // A formula that failed is reported already; an empty one gives no resistance.
    if (!value && !formula.empty()) return;
    // A value of −1 or less counts as no resistance, whereas 0 is accepted. An empty formula
    // leaves valid false and so raises the message.
    valid = value && *value > -1;
  }
  if (!valid) AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptSeismichefmin, 60249);
}

}  // namespace korvant
