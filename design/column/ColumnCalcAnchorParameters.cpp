/*
 * Translates a column position into the parameter objects of the anchor calculation and classifies
 * the foundation anchor by its family name. The fillers are layered: InitCalcParameterFromPosition
 * writes the geometry of bolts, plate and member, the forces and EN 1992-4 variants call it first
 * and add their own fields, and InitCalcParameterEN1992_4 adds the temperature and sustained load
 * settings on top. The lookups of bar diameter, head reduction and product page share the kind
 * number from GetAnchorFamilyKind as a table index, so the map of kinds and those tables must keep
 * the same order.
 */
#include "design/column/ColumnCalcAnchorParameters.h"

#include <array>
#include <map>

#include "catalog/ColumnDbProvider.h"
#include "catalog/CustomDuebel.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "persist/TranslationProvider.h"

namespace korvant {

namespace {

constexpr double cSteelModulus = 210000.0;         // N/mm²
constexpr double cMinLevellingGroutFck = 30.0;      // N/mm²
constexpr int cLanguageGerman = 1031;
constexpr int cLanguagePolish = 1045;

double StressNmm2(const TStressRecord& aValue) { return aValue.GetValueIn(TStressUnit::su_N_mm2); }

// A column levelled on grout weaker than C30/37 cannot count on the grout: its bolts are
// designed as stand-off mounted without clamping.
TDuebelBiegungType AnchorBendingOf(const TAnchorParameterFixture& aFixture) {
  // The comparison is strict: levelling grout of exactly 30 N/mm² keeps its mounting type, while
  // 25 N/mm² turns it into dbtAbstandOhneKlemmung. Other mounting types pass through whatever the
  // mortar strength is.
  if (aFixture.MountingType() == TDuebelBiegungType::dbtUnterfuetterung &&
      StressNmm2(aFixture.FMortar.fck_cyl()) < cMinLevellingGroutFck)
    return TDuebelBiegungType::dbtAbstandOhneKlemmung;
  return aFixture.MountingType();
}

void FillAnchorGroup(TCalcParameterAnchorGroup& aGroup, const TAnchorParameterPosition& aPosition) {
  const TAnchorParameterFixture& fixture = aPosition.FFixture;
  aGroup.Points().clear();
  for (const auto& hole : fixture.FHoles) aGroup.Points().NewPoint(hole->x(), hole->y(), hole->IsSlotted(), hole->Angle());
  aGroup.FLayout = TAnchorGroupLayout::agl_Custom;
  // The group gets the type after the grout rule, which can differ from the mounting type stored
  // in the position.
  aGroup.FDuebelBiegung = AnchorBendingOf(fixture);
  aGroup.FMountingDistance = InMm(fixture.FMountingDistance);
  aGroup.FAlphaM = fixture.FRestraintFactor;
  aGroup.FMortarStrength = StressNmm2(fixture.FMortar.fck_cyl());
  aGroup.FCalcDuebelbiegung =
      fixture.IsStandOff() || (fixture.MountingType() == TDuebelBiegungType::dbtUnterfuetterung &&
                               aPosition.FBase.FConcreteState != TBetonType::btUngerissen);
  aGroup.FConstructiveMeasures = false;
  aGroup.FRingspalt = false;
  aGroup.FIsUserEinbindetiefe = false;
  aGroup.FHefNutzerdefiniert = 0;
  aGroup.FFaktorAchslaengeLangloch = 2.0;
  aGroup.FFaktorRandabstandRundloch = 1.2;
  aGroup.FFaktorRandabstandLangloch = 1.5;
}

void FillAnchorPlate(TCalcParameterAnchorPlate& aPlate, const TAnchorParameterPosition& aPosition,
                     const TDbColumnShoe* aShoe) {
  const TAnchorParameterFixture& fixture = aPosition.FFixture;
  aPlate.FPoints.clear();
  for (const auto& point : fixture.FOutline) aPlate.FPoints.NewPoint(point->x(), point->y());
  // Fewer than three points enclose no area, so such an outline is passed on but the plate is
  // marked as not visible.
  aPlate.FIsVisible = fixture.FOutline.size() > 2;
  // The bolts pass through the shoe's base plate; the fixture's plate thickness is the column
  // length and would make the lever arm of the shear a column high.
  aPlate.FThickness = aShoe ? aShoe->Thickness() : 0.0;
  aPlate.FHeight = 0;
  aPlate.FEccentricityUp = 0;
  aPlate.Fdf = 0;
  aPlate.FLastangriffspunkt.Assign(aPosition.FLoad.FCenter);
}

// The member is the base column when one stands on the foundation (all its sides are real
// edges), else the foundation with the edges the position marks as real.
void FillMember(TCalcParameterMember& aMember, const TAnchorParameterPosition& aPosition) {
  const TAnchorParameterBase& base = aPosition.FBase;
  aMember.FPoints.clear();
  aMember.FEdges.clear();
  if (base.FColumn.FUse) {
    for (const auto& point : base.FColumn.FOutline) aMember.FPoints.NewPoint(point->x(), point->y());
  } else {
    for (const auto& point : base.FOutline) aMember.FPoints.NewPoint(point->x(), point->y());
  }
  // Each outline point starts one edge and the last edge closes the polygon: four points give 0-1,
  // 1-2, 2-3 and 3-0. The last argument is true for a side that is not a real edge, hence the
  // negation of GetIsEdge and the constant false for a base column. An empty outline skips the
  // loop, so the modulo never sees zero.
  const int n = static_cast<int>(aMember.FPoints.size());
  for (int i = 0; i < n; ++i)
    aMember.FEdges.New(i, (i + 1) % n, base.FColumn.FUse ? false : !aPosition.GetIsEdge(i));
  aMember.FThickness = InMm(base.TotalThickness());
  aMember.FBevelWidth = 0;
}

}  // namespace

// The lists of holes, plate points, member points and edges are each cleared before they are
// filled, so the same parameter object can be filled again without doubling its geometry. The
// plate and bolts come from the fixture in both cases, while the member switches between
// foundation and base column.
void InitCalcParameterFromPosition(TCustomCalcParameter& aParameter, const TAnchorParameterPosition& aPosition,
                                   const TDbColumnShoe* aShoe) {
  aParameter.FBemessungsmethode = TBemessungsmethodeType::Default;
  aParameter.FConsiderDisplacement = false;
  aParameter.FUnitSystem = TUnitSystem::usMetric;
  aParameter.FInstallationType = TMontageArt::maAuto;
  aParameter.FUtilisationMax = 100.0;
  FillAnchorGroup(aParameter.FGeometry.FAnchorGroup, aPosition);
  FillAnchorPlate(aParameter.FGeometry.FAnchorPlate, aPosition, aShoe);
  FillMember(aParameter.FGeometry.FMember, aPosition);
}

// The common part runs first, then the elastic moduli and the profile are set. The profile is
// hidden and its outlines are emptied, so nothing from an earlier use of the object stays behind.
void InitCalcParameterForcesFromPosition(TCalcParameterForces& aParameter, const TAnchorParameterPosition& aPosition,
                                         const TDbColumnShoe* aShoe) {
  InitCalcParameterFromPosition(aParameter, aPosition, aShoe);
  aParameter.FEs = cSteelModulus;
  aParameter.FEcm = StressNmm2(aPosition.FBase.FConcrete.Ecm());
  aParameter.FAbweichungQuerkraftUnguenstigsteDuebel = false;
  // Whether bolts may take compression follows the fixture's stand-off state alone; the grout rule
  // of AnchorBendingOf has no influence here.
  aParameter.FDuebelCanDruck = aPosition.FFixture.IsStandOff();
  aParameter.FProfile.FIsVisible = false;
  aParameter.FProfile.FAngle = 0;
  aParameter.FProfile.FOutlineList.clear();
}

void InitCalcParameterEN1992_4FromPosition(TCalcParameterEN1992_4& aParameter,
                                           const TAnchorParameterPosition& aPosition, const TDbColumnShoe* aShoe) {
  InitCalcParameterFromPosition(aParameter, aPosition, aShoe);
  auto& loading = aParameter.FBelastung;
  // Only the type of the final-state loads decides whether the loading counts as design values.
  loading.FBemessungslasten = aPosition.FLoad.FValuesFinal.ValuesType() == TLoadsType::design;
  // Assigning a new object drops any seismic settings the parameter object held before.
  loading.FSeismic = TCalcParameterSeismic{};
  // Fire is switched off, yet class and kind still get defined values, so the result does not
  // depend on what the object held before.
  loading.FFire.FIsFire = false;
  loading.FFire.FFeuerwiderstandsklasse = TFeuerwiderstandsklasseType::fwtR30;
  loading.FFire.FFeuerart = TFeuerArtType::fatEinseitig;

  auto& installation = aParameter.FInst;
  installation.FBohrlochType = TBohrlochType::bltTrocken;
  installation.FDrillingKind = TBohrverfahrenType::bvtHammerbohren;
  installation.FInstallDirection = TAnchorInstallDirection::aid_Down;

  const TAnchorParameterBase& base = aPosition.FBase;
  auto& reinforcement = aParameter.FReinforcement;
  reinforcement.FAreaReinforcement = base.FReinforcement.FArea;
  reinforcement.FEdgeReinforcement = base.FReinforcement.FEdge;
  // Supplementary reinforcement is passed as none here; the base stirrups have their own proofs in
  // TColumnCalcReinforcement.
  reinforcement.FSuppReinforcement = TZusatzbewehrungType::zbt_None;
  reinforcement.FReinforcementSplitting = false;
  reinforcement.FZugfestigkeit = 500;
  reinforcement.FBetondeckung = InMm(base.FReinforcement.FCoverSide);

  auto& concrete = aParameter.FConcrete;
  concrete.FTyp = base.FConcreteState;
  concrete.FFestigkeitsklasse = base.FConcrete.Strength();
  concrete.FWuerfelZylinderGroesse = TWuerfelZylinderType::wzt150_150_150;
  concrete.FEs = cSteelModulus;
  concrete.FEcm = StressNmm2(base.FConcrete.Ecm());
  concrete.FFck = StressNmm2(base.FConcrete.fck_cyl());
  concrete.FFck_cube = StressNmm2(base.FConcrete.fck_cube());
}

// The last layer must come after the general EN 1992-4 filler. With FCalcAlphaSus false, the fixed
// factor 1.0 is supplied instead of a calculated one.
void InitCalcParameterEN1992_4(TCalcParameterEN1992_4& aParameter, const TAnchorParameterPosition& aPosition,
                               const TDbColumnShoe* aShoe) {
  InitCalcParameterEN1992_4FromPosition(aParameter, aPosition, aShoe);
  aParameter.FShortTimeTemperature = 0;
  aParameter.FLongTimeTemperature = 0;
  aParameter.FWithSustainedLoads = false;
  aParameter.FCalcAlphaSus = false;
  aParameter.FAlphaSus = 1.0;
}

// ---- anchor families ----

namespace {

// Gives null both for a missing anchor and for one without family, so callers need a single check.
// It returns the address of the name and not a copy, so the result may be used only while the
// family exists.
const std::string* FamilyName(const TCustomDuebel* aAnchor) {
  if (!aAnchor || !aAnchor->Familie()) return nullptr;
  return &aAnchor->Familie()->Name();
}

// Thread diameters of the tables and, per kind 1..7, the bar diameter (mm).
constexpr std::array<int, 9> cThreads = {16, 20, 24, 30, 36, 39, 42, 48, 56};
// The row is the family kind and the column the position of the thread in cThreads; 0 means that
// the combination has no bar. For example, TRM/A2 (kind 4) with thread 24 reads row 4, column 2
// and gives 16 mm.
constexpr std::array<std::array<double, 9>, 8> cBarDiameters = {{
    {},                                          // kind 0
    {16, 20, 25, 32, 40, 40, 0, 0, 0},           // TRM/A1
    {16, 20, 25, 32, 40, 40, 0, 0, 0},           // TRM/A1-R
    {16, 20, 24, 30, 36, 39, 42, 48, 56},        // TRM/A1-SR: the thread itself
    {10, 12, 16, 25, 28, 0, 32, 40, 40},         // TRM/A2
    {0, 0, 12, 20, 25, 0, 28, 32, 32},           // TRM/A3
    {10, 12, 16, 25, 28, 0, 32, 40, 40},         // TRM/B2
    {0, 10, 12, 16, 20, 0, 25, 25, 28},          // TRM/B4
}};
// Rows start at kind 2, so the row index is the kind minus 2. TRM/A1-SR (kind 3) with thread 30
// reads row 1, column 3 and gives 24 mm.
constexpr std::array<std::array<double, 9>, 2> cHeadReductions = {{
    {10, 12, 13, 15, 18, 18, 0, 0, 0},   // TRM/A1-R
    {13, 16, 20, 24, 29, 0, 34, 39, 45}, // TRM/A1-SR
}};

// Only the anchors of the European assessments carry a thread diameter.
double ThreadDiameter(const TCustomDuebel& aAnchor) {
  // An anchor of another class gives 0, which matches no entry of cThreads and so ends as index -1
  // in ThreadIndex.
  const auto* eu = dynamic_cast<const TCustomDuebelEU*>(&aAnchor);
  return eu ? eu->DurchmesserAsFloat() : 0.0;
}

// Looks for an exact match and never for the nearest size. The table holds whole numbers, which a
// double represents exactly, so the equality test is reliable for them; a diameter between two
// entries gives -1.
int ThreadIndex(const TCustomDuebel& aAnchor) {
  const double d = ThreadDiameter(aAnchor);
  for (std::size_t i = 0; i < cThreads.size(); ++i)
    if (d == cThreads[i]) return static_cast<int>(i);
  return -1;
}


// Defaults of the product pages; the suite's web site is configured here.
const char* const cWebRoot = "https://www.korvant.example";
const char* const cPolishAnchorPagesStart = "https://www.korvant.example/pl/produkty/";
// Indexed by the kind number, so the order must follow the map in GetAnchorFamilyKind.
const std::array<const char*, 8> cFamilyPageNames = {"",         "trm-a1", "trm-a1-r", "trm-a1-sr",
                                                     "trm-a2",   "trm-a3", "trm-b2",   "trm-b4"};

}  // namespace

// Compares the whole name, case included, so "TRM/A1" does not also catch "TRM/A1-R". The map is
// built once, on the first call. Its numbers are array indices elsewhere in this file; a new kind
// needs a row in cBarDiameters and an entry in cFamilyPageNames.
int GetAnchorFamilyKind(const TCustomDuebel* aAnchor) {
  static const std::map<std::string, int> kinds = {{"TRM/A1", 1}, {"TRM/A1-R", 2}, {"TRM/A1-SR", 3}, {"TRM/A2", 4},
                                                   {"TRM/A3", 5}, {"TRM/B2", 6},   {"TRM/B4", 7}};
  const std::string* name = FamilyName(aAnchor);
  if (!name) return 0;
  const auto it = kinds.find(*name);
  return it == kinds.end() ? 0 : it->second;
}

bool IsConnectingBoltFamily(const TCustomDuebel* aAnchor) {
  const int kind = GetAnchorFamilyKind(aAnchor);
  return kind == 6 || kind == 7;
}

// The digits are tried in ascending order, not in the order of the name: "TRM/B2" gives 2, and a
// name containing both 4 and 1 gives 1 wherever they stand. It works on any family name, also on
// one that has no kind.
int GetAnchorFamilyNumber(const TCustomDuebel* aAnchor) {
  const std::string* name = FamilyName(aAnchor);
  if (!name) return 0;
  for (char digit : {'1', '2', '3', '4'})
    if (name->find(digit) != std::string::npos) return digit - '0';
  return 0;
}

// A kind other than 0 implies that the anchor exists, which is why it can be dereferenced after
// the first test. Kind 3 returns the thread directly and so also answers for a diameter missing
// from cThreads. TRM/A3 with thread 24 gives 12 mm, with thread 16 it gives 0.
double GetAnchorBarDiameter(const TCustomDuebel* aAnchor) {
  const int kind = GetAnchorFamilyKind(aAnchor);
  if (kind == 0) return 0;
  if (kind == 3) return ThreadDiameter(*aAnchor);
  const int index = ThreadIndex(*aAnchor);
  return index < 0 ? 0 : cBarDiameters[static_cast<std::size_t>(kind)][static_cast<std::size_t>(index)];
}

// The null tests must stay in front of the IsVerbund access. A bonded family that has a kind is
// not reported here, because it has anchor bars.
bool IsBondedAnchorWithoutBars(const TCustomDuebel* aAnchor) {
  return aAnchor && aAnchor->Familie() && aAnchor->Familie()->IsVerbund && GetAnchorFamilyKind(aAnchor) == 0;
}

// Only kinds 2 and 3 have a table row; the early return also keeps a null anchor, whose kind is 0,
// away from the dereference below.
double GetAnchorHeadReduction(const TCustomDuebel* aAnchor) {
  const int kind = GetAnchorFamilyKind(aAnchor);
  if (kind != 2 && kind != 3) return 0;
  const int index = ThreadIndex(*aAnchor);
  return index < 0 ? 0 : cHeadReductions[static_cast<std::size_t>(kind - 2)][static_cast<std::size_t>(index)];
}

void GetAnchorFamilyWebPage(const TCustomDuebel* aAnchor, std::string& aAddress) {
  const int kind = GetAnchorFamilyKind(aAnchor);
  const int language = ResProvider().GetLanguage();
  // This branch has to stay ahead of the test for kind 0, because Polish replaces the address for
  // an unknown family too. The other languages leave it untouched in that case.
  if (language == cLanguagePolish) {
    aAddress = std::string(cPolishAnchorPagesStart) + cFamilyPageNames[static_cast<std::size_t>(kind)];
    return;
  }
  if (kind == 0) return;
  // Any language other than German and Polish gets the English section.
  const std::string section = language == cLanguageGerman ? "/de/produkte/" : "/en/products/";
  aAddress = cWebRoot + section + cFamilyPageNames[static_cast<std::size_t>(kind)];
}

// The anchor is ignored and the address depends on the language alone, so aAddress is overwritten
// in every case.
void GetConnectingBoltWebPage(const TCustomDuebel*, std::string& aAddress) {
  const int language = ResProvider().GetLanguage();
  if (language == cLanguageGerman) aAddress = std::string(cWebRoot) + "/de/produkte/verbindungsbolzen";
  else if (language == cLanguagePolish) aAddress = std::string(cWebRoot) + "/pl/produkty/sruby-laczace";
  else aAddress = std::string(cWebRoot) + "/en/products/connecting-bolts";
}

}  // namespace korvant
