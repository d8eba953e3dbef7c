/*
 * Fills the column-shoe proof records and picks the governing ones from a list of them. A default
 * constructor sets the display name; the values then come from an anchor-design record through
 * CopyResult or, for the bond and punching proofs, from the position in a presetting constructor.
 * The selection functions at the end compare FUtilisation alone, so it has to be filled before
 * they are asked. The pointers they return belong to the list, so they must not be used after the
 * list has dropped its items.
 */
#include "design/proofs/ColumnNachweise.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "core/FloatCompare.h"
#include "core/KorvantAssert.h"
#include "design/model/ConcreteClassValues.h"
#include "persist/TranslationProvider.h"
#include "persist/TypeRegistry.h"

namespace korvant {

namespace {

// The display name of a proof: one translated text, or two joined by a blank.
std::string ColumnProofDisplayName(const char* aKey, const char* aSecondKey = nullptr) {
  // Translated once, when the proof is constructed. A proof that outlives a language change keeps
  // its old name.
  std::string text = GetResText(aKey);
  if (aSecondKey) text += " " + GetResText(aSecondKey);
  return text;
}

// Looks up the name under which the dynamic type is registered. The assertion comes before type is
// dereferenced and puts the C++ type name in its message, so a new proof class without a
// registration can be identified at once.
std::string ColumnProofRegisteredName(const std::type_info& aType) {
  const TTypeInfo* type = TypeRegistry::FindCppType(aType);
  KORVANT_ASSERT(type && type->AsClass(), std::string("Column proof class not registered: ") + aType.name());
  return type->Name();
}

// These short factories fix the unit where a bare number becomes a record. The caller must know
// the unit of its number: 12.5 through ProofKN is a thousand times the force of 12.5 through
// ProofN.
TForceRecord ProofKN(double aValue) { return TForceRecord(aValue, TForceUnit::fu_kN); }
TForceRecord ProofN(double aValue) { return TForceRecord(aValue, TForceUnit::fu_N); }
TSurfaceRecord ProofMm2(double aValue) { return TSurfaceRecord(aValue, TSurfaceUnit::su_mm2); }
// The projected areas of the anchor design's concrete proofs are in cm².
TSurfaceRecord ProofCm2(double aValue) { return TSurfaceRecord(aValue, TSurfaceUnit::su_cm2); }
TStressRecord ProofNmm2(double aValue) { return TStressRecord(aValue, TStressUnit::su_N_mm2); }
double ProofInKN(const TForceRecord& aValue) { return aValue.GetValueIn(TForceUnit::fu_kN); }
double ProofInNmm2(const TStressRecord& aValue) { return aValue.GetValueIn(TStressUnit::su_N_mm2); }

// A value of a formula text: the display unit's number, shortest form, no unit.
template <class R>
std::string ProofFormulaValue(const R& aValue) {
  return aValue.AsString(false, true, false);
}

// eta_2 of EN 1992-1-1 8.4.2(2) for a bar diameter in mm.
double ProofBondEta2(double aDiameter) { return aDiameter > 32.0 ? (132.0 - aDiameter) / 100.0 : 1.0; }

// The bond strength f_bd = 2.25 eta1 eta2 f_ctd of the base concrete.
double ProofBaseBondStrength(const TAnchorParameterPosition& aPosition, double aEta1, double aEta2) {
  const double fck = ProofInNmm2(aPosition.FBase.FConcrete.fck_cyl());
  return 2.25 * aEta1 * aEta2 * TConcreteClassValues::fctdBond(fck, 1.5);
}

// The factor for the shape of the bar end: a closed stirrup needs 0.7 of the straight anchorage
// length, an opened one the full length. An unlisted type gives 0.0, which is no usable factor but
// marks that no shape was stated.
double ProofStirrupAlpha1(TStirrupType aType) {
  switch (aType) {
    case TStirrupType::opened:
      return 1.0;
    case TStirrupType::closed:
      return 0.7;
    default:
      return 0.0;
  }
}

// The selection of the later of equals, starting from 0: the element whose value is >= the
// running one.
template <class List, class Value>
auto ProofLaterOfEqualsFromZero(const List& aList, Value aValue) -> decltype(aList.front().get()) {
  // Stays null for an empty list, and also when no value reaches 0, since the search starts from 0
  // and not from the first element. With 40, 75, 75 the third element is returned; with 0, 0 the
  // second.
  decltype(aList.front().get()) result = nullptr;
  double best = 0.0;
  for (const auto& item : aList) {
    const double v = aValue(*item);
    if (v >= best) {
      best = v;
      result = item.get();
    }
  }
  return result;
}

}  // namespace

// ---- bases ----

std::string TCustomNachweisColumnShoe::ClassName() const { return ColumnProofRegisteredName(typeid(*this)); }
// typeid on the dereferenced this gives the most derived class, so a subclass gets its own
// registered name without overriding the method.
std::string TCustomNachweisColumnReinforcement::ClassName() const { return ColumnProofRegisteredName(typeid(*this)); }

// ---- display names ----

TNachweisBolzen::TNachweisBolzen() { FProofName = ColumnProofDisplayName("TResColumn.ProofBendingDesignJoint"); }
// The default constructors in this group set nothing but the name. The presetting constructors
// further down delegate to them, so a changed key takes effect for both.
TNachweisReinforcement::TNachweisReinforcement() {
  FProofName = ColumnProofDisplayName("TResColumn.ProofBendingDesignColumn");
}
TNachweisConcrete::TNachweisConcrete() { FProofName = ColumnProofDisplayName("TResColumn.ProofBendingDesignConcrete"); }
TNachweisConcreteJoint::TNachweisConcreteJoint() {
  FProofName = ColumnProofDisplayName("TResColumn.ProofBendingDesignConcreteJoint");
}
TNachweisQuerkraftUebertragung::TNachweisQuerkraftUebertragung() {
  FProofName = ColumnProofDisplayName("TResColumn.ProofShearTransfer");
}
// Shares its key with TNachweisQuerkraftUebertragung. The two proofs cannot be told apart by
// FProofName, only by class.
TNachweisStahlbetonquerkraftbemessung::TNachweisStahlbetonquerkraftbemessung() {
  FProofName = ColumnProofDisplayName("TResColumn.ProofShearTransfer");
}
TNachweisQmH::TNachweisQmH() { FProofName = ColumnProofDisplayName("TResAnchor.FailureAnchorSteelWithLeverArm"); }
TNachweisBetonausbruchZug::TNachweisBetonausbruchZug() {
  FProofName = ColumnProofDisplayName("TResAnchor.FailureConcreteCone", "TResAnchor.TensionLoad");
}
TNachweisBetonausbruchDruck::TNachweisBetonausbruchDruck() {
  FProofName = ColumnProofDisplayName("TResAnchor.FailureConcreteCone", "TResColumn.Compression");
}
TNachweisHerausziehen::TNachweisHerausziehen() { FProofName = ColumnProofDisplayName("TResAnchor.FailureAnchorPullOut"); }
TNachweisBetonSpalten::TNachweisBetonSpalten() {
  FProofName = ColumnProofDisplayName("TResAnchor.FailureConcreteSplitting");
}
TNachweisLokalerBetonausbruch::TNachweisLokalerBetonausbruch() {
  FProofName = ColumnProofDisplayName("TResAnchor.FailureConcreteBlowOut");
}
TNachweisPryoutGruppe::TNachweisPryoutGruppe() { FProofName = ColumnProofDisplayName("TResAnchor.FailureConcretePryOut"); }
TNachweisBetonkantenbruch::TNachweisBetonkantenbruch() {
  FProofName = ColumnProofDisplayName("TResAnchor.FailureConcreteEdge");
}
TNachweisBetonInteraktion::TNachweisBetonInteraktion() {
  FProofName = ColumnProofDisplayName("TResAnchor.FailureCombinedOther");
}
TNachweisZugStahlbruch::TNachweisZugStahlbruch() {
  FProofName = ColumnProofDisplayName("TResAnchor.FailureAnchorSteel", "TResAnchor.TensionLoad");
}
TNachweisDruckStahlbruch::TNachweisDruckStahlbruch() {
  FProofName = ColumnProofDisplayName("TResAnchor.FailureAnchorSteel", "TResColumn.Compression");
}
TNachweisVerbundversagen::TNachweisVerbundversagen() {
  FProofName = ColumnProofDisplayName("TResColumn.BoundFailureSupplementaryReinforcement");
}
TNachweisBetonDurchstanzen::TNachweisBetonDurchstanzen() {
  FProofName = ColumnProofDisplayName("TResColumn.FailurePunching");
}

// ---- bolts ----

TNachweisBolzenItem* TNachweisBolzen::GetDecisiveBolzenItem() const {
  // Starts from the first item instead of from 0, so a list with items does not return null even
  // if a utilisation is negative. Among equal values the later bolt wins.
  TNachweisBolzenItem* result = nullptr;
  for (const auto& item : FList)
    if (!result || item->FUtilisation >= result->FUtilisation) result = item.get();
  return result;
}

TForceRecord TNachweisBolzen::GetMaxForce() const {
  // Compares magnitudes but returns the force with its sign: 90 kN and -120 kN give -120 kN. An
  // empty list gives 0 kN.
  TForceRecord result = ProofKN(0.0);
  for (const auto& item : FList)
    if (std::fabs(ProofInKN(item->FNedh)) >= std::fabs(ProofInKN(result))) result = item->FNedh;
  return result;
}

TForceRecord TNachweisBolzen::GetMaxTensionForce() const {
  // Positive forces are tension. An unloaded bolt qualifies too, so 80, -120 and 0 kN give 80 kN,
  // and a list holding compression alone falls back to 0 kN.
  const TNachweisBolzenItem* result = nullptr;
  for (const auto& item : FList)
    if (ProofInKN(item->FNedh) >= 0.0 && (!result || ProofInKN(item->FNedh) >= ProofInKN(result->FNedh))) result = item.get();
  return result ? result->FNedh : ProofKN(0.0);
}

TForceRecord TNachweisBolzen::GetMaxCompressForce() const {
  // The mirror image of the tension search: the most negative force wins, so 80, -120 and 0 kN
  // give -120 kN. The sign is kept, and callers that want a magnitude must take it themselves.
  const TNachweisBolzenItem* result = nullptr;
  for (const auto& item : FList)
    if (ProofInKN(item->FNedh) <= 0.0 && (!result || ProofInKN(item->FNedh) <= ProofInKN(result->FNedh))) result = item.get();
  return result ? result->FNedh : ProofKN(0.0);
}

// ---- shear ----

TNachweisQmHItem* TNachweisQmH::GetDecisiveCase() const {
  // Can be null, as the shared search requires a utilisation of at least 0.
  return ProofLaterOfEqualsFromZero(FList, [](const TNachweisQmHItem& i) { return i.FUtilisation; });
}

// ---- copies of the anchor proof records ----

void TNachweisBetonausbruchZug::CopyResult(const TNachweisBetonausbruchEN1992_4_mech& aSource) {
  // The source record holds bare numbers, forces in kN and areas in cm². Each gets its unit here,
  // so a change of unit in the anchor design has to be followed in this copy.
  FNRkc0 = ProofKN(aSource.FNrkc0);
  FAcN = ProofCm2(aSource.FAcn);
  FAcN0 = ProofCm2(aSource.FAcn0);
  FPsisN = aSource.FPsisn;
  FPsireN = aSource.FPsiren;
  FPsiecN = aSource.FPsiecn;
  FPsiMN = aSource.FPsiMN;
  FGammaMc = aSource.FGammaMc;
  FNEdg = ProofKN(aSource.FNsdg);
  FNRkc = ProofKN(aSource.FNrkc);
  FNRdc = ProofKN(aSource.FCapacity);
  // Built from the records just set, so it must come after them. The factors are printed with one
  // decimal while the fields keep full precision: 0.94 appears as 0.9, and multiplying out the
  // printed text need not give FNRkc exactly.
  FFormel = Format("%s * (%s / %s) * %.1f * %.1f * %.1f * %.1f",
                   {ProofFormulaValue(FNRkc0), ProofFormulaValue(FAcN), ProofFormulaValue(FAcN0), FPsisN, FPsireN, FPsiecN, FPsiMN});
  FUtilisation = aSource.FEta;
}

// Pull-out is proved for a single anchor, so the acting force is FNsdh and not the group force
// FNsdg that the cone and splitting copies take. No formula text is written here.
void TNachweisHerausziehen::CopyResult(const TNachweisHerausziehenEN1992_4& aSource) {
  FNRkp = ProofKN(aSource.FNrkp);
  FGammaMp = aSource.FGammaMp;
  FNRdp = ProofKN(aSource.FCapacity);
  FNEdh = ProofKN(aSource.FNsdh);
  FUtilisation = aSource.FEta;
}

void TNachweisBetonSpalten::CopyResult(const TNachweisSpaltenEN1992_4_Mech& aSource) {
  FNRksp0 = ProofKN(aSource.FNrk0);
  FAcN = ProofCm2(aSource.FAcn);
  FAcN0 = ProofCm2(aSource.FAcn0);
  FPsisN = aSource.FPsisn;
  FPsireN = aSource.FPsiren;
  FPsiecN = aSource.FPsiecn;
  // Splitting has the member thickness factor where the cone proof has FPsiMN. It is also the last
  // factor of the formula text, so the two texts look alike but end in different quantities.
  FPsihsp = aSource.FPsihsp;
  FNRksp = ProofKN(aSource.FNrksp);
  FGammaMsp = aSource.FGammaMsp;
  FNEdg = ProofKN(aSource.FNsdg);
  FNRdsp = ProofKN(aSource.FCapacity);
  FFormel = Format("%s * (%s / %s) * %.1f * %.1f * %.1f * %.1f", {ProofFormulaValue(FNRksp0), ProofFormulaValue(FAcN),
                                                                    ProofFormulaValue(FAcN0), FPsisN, FPsireN, FPsiecN,
                                                                    FPsihsp});
  FUtilisation = aSource.FEta;
}

// Same pattern as the cone copy, with three factors instead of four; the format string and the
// argument list must be changed together.
void TNachweisLokalerBetonausbruch::CopyResult(const TNachweisBetonausbruchZugLokalEN1992_4_Mech& aSource) {
  FNRkcb = ProofKN(aSource.FNRkcb);
  FNRkcb0 = ProofKN(aSource.FNRkcb0);
  FAcNb = ProofCm2(aSource.FAcNb);
  FAcNb0 = ProofCm2(aSource.FAcNb0);
  FPsisNb = aSource.FpsisNb;
  FPsigNb = aSource.FpsigNb;
  FPsiecNb = aSource.FpsiecNb;
  FGammaMc = aSource.FGammaMc;
  FNEdg = ProofKN(aSource.FNSdg);
  FNRdcb = ProofKN(aSource.FCapacity);
  Fformel = Format("%s * (%s / %s) * %.1f * %.1f * %.1f",
                   {ProofFormulaValue(FNRkcb0), ProofFormulaValue(FAcNb), ProofFormulaValue(FAcNb0), FPsisNb, FPsigNb, FPsiecNb});
  FUtilisation = aSource.FEta;
}

void TNachweisPryoutGruppe::CopyResult(const TCustomNachweisPryoutGruppeEN1992_4& aSource) {
  FVrkcp = ProofKN(aSource.FVrkcp);
  FGammaMcp = aSource.FGammaMcp;
  FVedg = ProofKN(aSource.FVsdg);
  // Pry-out resistance is derived from a concrete cone resistance. The source may have no cone
  // record, in which case 0 kN is shown instead of reading through a null pointer.
  FNRkc = ProofKN(aSource.Betonausbruch() ? aSource.Betonausbruch()->FNrkc : 0.0);
  Fk = aSource.Fk;
  FVrdcp = ProofKN(aSource.FCapacity);
  FUtilisation = aSource.FEta;
}

void TNachweisBetonkantenbruchItem::CopyResult(const TCustomNachweisBetonkantenbruch& aSource) {
  FVrkc0 = ProofKN(aSource.FVrkc0);
  FGammaMc = aSource.FGammaMc;
  FVrkc = ProofKN(aSource.FVrkc);
  FAcv = ProofCm2(aSource.FAcv);
  FAcv0 = ProofCm2(aSource.FAcv0);
  FPsisv = aSource.FPsisv;
  FPsihv = aSource.FPsihv;
  FPsiecv = aSource.FPsiecv;
  FPsiav = aSource.FPsiav;
  FPsirev = aSource.FPsirev;
  FVedg = ProofKN(aSource.FVsd);
  FMassgebendeDuebel = aSource.FMassgebendeDuebel;
  FVollTragendeDuebel = aSource.FVollTragendeDuebel;
  // Keeps the link to the edge the values belong to, since one proof holds an item per edge
  // record.
  FEdgeIndex = aSource.FEdgeIndex;
  FAngriffswinkel = aSource.FalphaV;
  FVRdc = ProofKN(aSource.FCapacity);
  FFormel = Format("%s * (%s / %s) * %.1f * %.1f * %.1f * %.1f * %.1f",
                   {ProofFormulaValue(FVrkc0), ProofFormulaValue(FAcv), ProofFormulaValue(FAcv0), FPsisv, FPsihv, FPsiecv, FPsiav,
                    FPsirev});
  FUtilisation = aSource.FEta;
}

void TNachweisBetonkantenbruch::CopyResult(const TNachweisList& aSourceList) {
  // Appends one item per edge record in source order and leaves what FList already holds. That
  // order matters later, because GetDecisiveCase takes the later of two equally utilised edges.
  for (const TCustomNachweis* record : aSourceList.Items()) {
    const auto* edge = dynamic_cast<const TCustomNachweisBetonkantenbruch*>(record);
    // The source list may mix proof kinds; records other than edge failures are passed over.
    if (!edge) continue;
    FList.Add(std::make_unique<TNachweisBetonkantenbruchItem>())->CopyResult(*edge);
  }
}

TNachweisBetonkantenbruchItem* TNachweisBetonkantenbruch::GetDecisiveCase() const {
  return ProofLaterOfEqualsFromZero(FList, [](const TNachweisBetonkantenbruchItem& i) { return i.FUtilisation; });
}

// Besides returning the maximum it stores it in FUtilisation. CopyResult fills just the items, and
// the list queries below read the field of the proof itself, so this has to run after the copy and
// before those queries. Edges at 60 and 85 store 85; no edges store 0.
double TNachweisBetonkantenbruch::GetUtilisation() {
  double result = 0.0;
  for (std::size_t i = 0; i < FList.size(); ++i)
    if (i == 0 || FList[i]->FUtilisation > result) result = FList[i]->FUtilisation;
  FUtilisation = result;
  return result;
}

// ---- presets from the position ----

// The base stirrups as supplementary reinforcement; the anchorage of the stirrup bars in the
// column side decides eta1.
TNachweisVerbundversagen::TNachweisVerbundversagen(const TAnchorParameterPosition& aPosition)
    : TNachweisVerbundversagen() {
  // The delegated constructor has already set the name. From here on lengths are in mm and
  // stresses in N/mm², so products of area and stress come out in N.
  const TBaseReinforcement& base = aPosition.FBase.FReinforcement;
  const double phire = InMm(base.FStirrupDiameter);
  Fphire = Millimetres(phire);
  FAsre = ProofMm2(std::numbers::pi / 4.0 * phire * phire);
  Ffykre = ProofNmm2(500.0);
  FGammaMsre = 1.15;
  // Repeats the 500 and 1.15 stored in Ffykre and FGammaMsre, so all three lines must be changed
  // together. A 10 mm bar has 78.5 mm², which gives 78.5 * 500 / 1.15, about 34.1 kN.
  FNRdah0_max = ProofN(std::numbers::pi / 4.0 * phire * phire * 500.0 / 1.15);
  FStirrupType = base.FStirrupType;
  Falpha1 = ProofStirrupAlpha1(base.FStirrupType);
  Falpha2 = 1.0;
  // Only good bond counts as good; without a stated condition the poor bond's factor keeps
  // f_bd from vanishing.
  FEta1 = aPosition.FFixture.FReinforcement.FStirrupBond == TBondConditionType::good ? 1.0 : 0.7;
  // 1.0 up to a diameter of 32 mm, above that falling linearly: 40 mm gives (132 - 40) / 100 =
  // 0.92.
  FEta2 = ProofBondEta2(phire);
  const double fck = ProofInNmm2(aPosition.FBase.FConcrete.fck_cyl());
  Ffck = ProofNmm2(fck);
  FFfctd = ProofNmm2(TConcreteClassValues::fctdBond(fck, 1.5));
  // Needs FEta1, FEta2 and FFfctd from the lines above. Poor bond lowers the result to 70 percent
  // of the good-bond value.
  Ffbd = ProofNmm2(2.25 * FEta1 * FEta2 * ProofInNmm2(FFfctd));
}

TNachweisBetonDurchstanzen::TNachweisBetonDurchstanzen(const TAnchorParameterPosition& aPosition,
                                                       const TDuebel_EN1992_4Mechanical& aAnchor)
    : TNachweisBetonDurchstanzen() {
  // The resistance is the sum of two parts, bond along the anchor shaft and a concrete cone
  // beneath the head, both worked out in N. The bond condition is the one of the base stirrups,
  // while the bond proof above uses that of the fixture.
  const TBaseReinforcement& base = aPosition.FBase.FReinforcement;
  const double phi = aAnchor.DurchmesserAsFloat();
  const double eta1 = base.FStirrupBond == TBondConditionType::good ? 1.0 : 0.7;
  const double fbd = ProofBaseBondStrength(aPosition, eta1, ProofBondEta2(phi));
  const double lv = aAnchor.hef;
  // The shaft's surface, circumference times embedded length, times the bond strength: mm * mm *
  // N/mm² gives N.
  const double flvrd = std::numbers::pi * phi * lv * fbd;
  const double fckCube = aPosition.FBase.FConcrete.fck_cube().GetValueIn(TStressUnit::su_N_mm2);
  // The height left under the head once both covers are taken off. A base of 500 mm with covers of
  // 30 mm and hef 200 gives 240 mm; with a cube strength of 25 the cone then carries 17/3 * 5 *
  // 240^1.5, about 105 kN. A negative height must not reach the power 1.5, whose result would be
  // NaN.
  const double hu = InMm(aPosition.FBase.TotalThickness()) - InMm(base.FCoverTop) - InMm(base.FCoverBottom) - lv;
  // A head below the bottom reinforcement leaves no cone to punch through.
  const double fcrd = hu >= 0.0 ? 17.0 / 3.0 * std::sqrt(fckCube) * std::pow(hu, 1.5) : 0.0;
  double frd = fcrd + flvrd;
  // If one part cannot be computed the other stands alone, and if neither can, the total is 0.
  // Without this a single NaN would spread into the sum.
  if (std::isnan(fcrd) || std::isnan(flvrd)) frd = std::isnan(fcrd) ? (std::isnan(flvrd) ? 0.0 : flvrd) : fcrd;
  Fphi = Millimetres(phi);
  Ffbd = ProofNmm2(fbd);
  Flv = Millimetres(lv);
  FFlvrd = ProofN(flvrd);
  Ffck_cube = ProofNmm2(fckCube);
  Fhu = Millimetres(hu);
  FFcrd = ProofN(fcrd);
  FFRd = ProofN(frd);
  // The position and the anchor bring no acting force, so it starts at 0. This constructor also
  // leaves FUtilisation alone.
  FFEdg = ProofN(0.0);
}

// ---- the list ----

double TNachweisListColumnShoe::Utilisation() const {
  // The first proof is taken whatever its value, so a list of negative values would return the
  // largest of them and not 0. An empty list gives 0.
  double result = 0.0;
  for (std::size_t i = 0; i < size(); ++i)
    if (i == 0 || (*this)[i]->FUtilisation > result) result = (*this)[i]->FUtilisation;
  return result;
}

// Finds the mildest excess and not the worst: 95, 130 and 110 give 110. The limit itself is no
// excess, so exactly 100 is ignored, and 0 means that no proof exceeds it.
double TNachweisListColumnShoe::GetWarningProofUtilisation() const {
  const TCustomNachweisColumnShoe* result = nullptr;
  for (const auto& item : *this)
    if (item->FUtilisation > 100.0 && (!result || item->FUtilisation <= result->FUtilisation)) result = item.get();
  return result ? result->FUtilisation : 0.0;
}

// Looks for the mildest excess as well, but only strictly between 100 and 1000, and takes the
// earlier of equal values. With 130 and 1500 it names the proof at 130; with 1500 alone the name
// is empty.
std::string TNachweisListColumnShoe::GetWarningProofName() const {
  const TCustomNachweisColumnShoe* result = nullptr;
  for (const auto& item : *this) {
    const double u = item->FUtilisation;
    if (u > 100.0 && u < 1000.0 && (!result || u < result->FUtilisation)) result = item.get();
  }
  return result ? result->FProofName : std::string();
}

namespace {

// True if the proof is of one of the listed kinds or derived from one, as dynamic_cast accepts
// subclasses. Listing a base class therefore covers its whole family.
template <class... Kinds>
bool ColumnProofIsAny(const TCustomNachweisColumnShoe& aProof) {
  return (... || (dynamic_cast<const Kinds*>(&aProof) != nullptr));
}

// A proof with a utilisation of zero counts as not active, so its mere presence in the list does
// not make the answer true.
template <class... Kinds>
bool ListHasActiveProofOf(const TNachweisListColumnShoe& aList) {
  for (const auto& item : aList)
    if (!IsZero(item->FUtilisation) && ColumnProofIsAny<Kinds...>(*item)) return true;
  return false;
}

// Takes the later of equal values and returns null if no proof of the kinds is present. Proofs at
// 0 still qualify, so a result does not mean that the proof is active.
template <class... Kinds>
TCustomNachweisColumnShoe* DecisiveProofOf(const TNachweisListColumnShoe& aList) {
  TCustomNachweisColumnShoe* result = nullptr;
  double best = 0.0;
  for (const auto& item : aList) {
    // The comparison is negated on purpose of its effect: a NaN utilisation fails >= and is
    // skipped, where a plain < test would let it become the best value.
    if (!ColumnProofIsAny<Kinds...>(*item) || !(item->FUtilisation >= best)) continue;
    best = item->FUtilisation;
    result = item.get();
  }
  return result;
}

}  // namespace

bool TNachweisListColumnShoe::HasCombinedProof() const { return ListHasActiveProofOf<TNachweisBetonInteraktion>(*this); }

// Covers steel, pry-out and edge failure of the anchors. The shear transfer proofs are not among
// the kinds, so a list with those alone answers false.
bool TNachweisListColumnShoe::HasShearProof() const {
  return ListHasActiveProofOf<TNachweisQmH, TNachweisPryoutGruppe, TNachweisBetonkantenbruch>(*this);
}

// Steel failure under compression counts here too, so true does not prove that an anchor is in
// tension.
bool TNachweisListColumnShoe::HasTensionProof() const {
  return ListHasActiveProofOf<TNachweisHerausziehen, TNachweisBetonausbruchZug, TNachweisBetonSpalten,
                              TNachweisLokalerBetonausbruch, TNachweisBetonDurchstanzen, TNachweisZugStahlbruch,
                              TNachweisDruckStahlbruch>(*this);
}

// Every concrete bending proof counts, the joint's as well as the column's: the joint concrete
// (the grout, or the column where it is weaker) often governs the final state, and an overview
// that left it out would print a passing number over a failed proof.
TCustomNachweisColumnShoe* TNachweisListColumnShoe::GetDecisiveConcreteProof_Concrete() const {
  return DecisiveProofOf<TNachweisQuerkraftUebertragung, TCustomNachweisConcrete, TNachweisBetonausbruchZug,
                         TNachweisHerausziehen, TNachweisBetonSpalten, TNachweisLokalerBetonausbruch,
                         TNachweisPryoutGruppe, TNachweisBetonkantenbruch, TNachweisBetonDurchstanzen>(*this);
}

TCustomNachweisColumnShoe* TNachweisListColumnShoe::GetDecisiveConcreteProof_N(bool aConsideration) const {
  // The flag decides whether cone failure competes. With the cone at 90 and splitting at 60, true
  // returns the cone proof and false the splitting proof.
  if (aConsideration)
    return DecisiveProofOf<TNachweisBetonausbruchZug, TNachweisBetonSpalten, TNachweisLokalerBetonausbruch>(*this);
  return DecisiveProofOf<TNachweisBetonSpalten, TNachweisLokalerBetonausbruch>(*this);
}

// Compares the utilisations stored on the two proofs, not those of their single bolts or cases.
// For the governing bolt, ask GetDecisiveBolzenItem on the result.
TCustomNachweisColumnShoe* TNachweisListColumnShoe::GetDecisiveConcreteProof_Steel() const {
  return DecisiveProofOf<TNachweisBolzen, TNachweisQmH>(*this);
}

// The concrete kinds of HasShearProof without the steel failure, which
// GetDecisiveConcreteProof_Steel covers. Null if the list holds neither.
TCustomNachweisColumnShoe* TNachweisListColumnShoe::GetDecisiveConcreteProof_V() const {
  return DecisiveProofOf<TNachweisPryoutGruppe, TNachweisBetonkantenbruch>(*this);
}

}  // namespace korvant
