// The parts of the EN 1992-4 proofs that do not depend on the kind of anchor: k1, ψ factors,
// partial factors, steel failure in tension and shear, the grout-layer reduction test, the
// splitting reinforcement, the interaction proofs and the resulting displacement.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <typeinfo>

#include "core/FloatCompare.h"
#include "core/KorvantAssert.h"
#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcEN1992_4class.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/model/InvalidCast.h"
#include "design/proofs/NachweisClasses.h"

namespace korvant {

namespace {
// Actions at or below this are no action: no proof is made.
constexpr double cSharedActionTolerance = 1e-6;

// The test is one-sided: a negative value counts as no action too. The tolerance also keeps
// rounding residue from load distribution from producing a proof.
bool SharedIsAction(double aValue) { return CompareValue(aValue, 0.0, cSharedActionTolerance) > 0; }

// a > b beyond the default tolerance.
bool SharedGreater(double a, double b) { return CompareValue(a, b) > 0; }

// γ_Ms,V and γ_Ms,V,h of EN 1992-4 Table 4.1 when the approval gives none.
void SharedSteelShearGamma(double aApproval, double aFuk, double aFyk, TSteelGamma& aGamma) {
  // A factor from the approval wins before the strengths are looked at, so missing strengths do no
  // harm in that case. The second member of the result tells the record whether the factor was
  // computed.
  if (!IsZero(aApproval)) {
    aGamma = {aApproval, false};
    return;
  }
  // Without both strengths the factor cannot be computed: 0 makes the proof report it.
  if (IsZero(aFuk) || IsZero(aFyk)) {
    aGamma = {0, true};
    return;
  }
  // Both strengths are non-zero here, so both quotients are defined. f_uk = 1000 gives 1.5 by the
  // first test. f_uk = 500 with f_yk = 400 has a ratio of exactly 0.8, which is not brittle, and
  // gives 1.25. Soft steel can exceed 1.5: 500 / 300 gives 1.67.
  const bool brittle = SharedGreater(aFuk, 800) || SharedGreater(aFyk / aFuk, 0.8);
  aGamma = {brittle ? 1.5 : std::max(1.25, aFuk / aFyk), true};
}

// A concrete partial factor: the approval's, else γ_inst · γ_c.
void SharedConcreteGamma(double aGammaInst, double aApproval, TConcreteGamma& aGamma) {
  // GammaInst and GammaC are filled in both cases. With an approval value, GammaM is therefore not
  // necessarily their product, and IsCalced is what tells the two cases apart.
  aGamma.GammaInst = aGammaInst;
  aGamma.GammaC = 1.5;
  if (!IsZero(aApproval)) {
    aGamma.GammaM = aApproval;
    aGamma.IsCalced = false;
  } else {
    aGamma.GammaM = aGammaInst * 1.5;
    aGamma.IsCalced = true;
  }
}

// |p · v| equals |v| within 1e-4 · |v|: v lies along the unit vector p.
bool SharedIsAlong(const TPoint2D& p, double vx, double vy) {
  // The outer fabs accepts both senses of direction. The relative tolerance admits a deviation of
  // about 0.8°, since 1 - cos stays below 1e-4 up to there. A zero vector v passes, because both
  // sides of the comparison are then 0.
  const double length = std::hypot(vx, vy);
  return std::fabs(std::fabs(p.x * vx + p.y * vy) - length) <= 1e-4 * length;
}
}  // namespace

const TCalcParameterEN1992_4& TCustomCalcEN1992_4::EN1992Parameter() const {
  KORVANT_ASSERT(FCalcParameter != nullptr, "TCustomCalcEN1992_4: no calculation input");
  return CastSource<TCalcParameterEN1992_4>(*FCalcParameter, "TCalcParameterEN1992_4");
}

const TCustomCalcDuebelEN1992_4& TCustomCalcEN1992_4::EN1992Duebel() const {
  KORVANT_ASSERT(FDuebel != nullptr, "TCustomCalcEN1992_4: no calculation anchor");
  return *FDuebel;
}

// This only marks the run and stores the text; control goes back to the caller, which must itself
// keep from dividing by the zero resistance.
void TCustomCalcEN1992_4::ReportZeroResistance(const std::string& aMessage) {
  SetHasError(true);
  FDiagnostics.push_back(aMessage);
}

// ---- factors ----

double TCustomCalcEN1992_4::GetK1(bool aCracked) const {
  // A k value of 0 in the anchor means that none is given for this crack state, and the default
  // for the same state is used.
  const TCustomCalcDuebelEN1992_4& anchor = EN1992Duebel();
  const double k = aCracked ? anchor.Fkcr : anchor.Fkucr;
  if (!IsZero(k)) return k;
  return aCracked ? 7.7 : 11.0;
}

// The factor 1.4 needs four conditions at once: concrete not set to uncracked, hanger
// reinforcement at the edge, aC1 of at least 50, and enough embedment depth. With a cover of 30
// the depth must reach 75. If one condition fails, the result is 1.0.
double TCustomCalcEN1992_4::GetPsiReV(double aC1) const {
  const TCalcParameterEN1992_4& input = EN1992Parameter();
  if (input.FConcrete.FTyp == TBetonType::btUngerissen) return 1.0;
  if (input.FReinforcement.FEdgeReinforcement != TRandbewehrungType::rbtAufhaenge) return 1.0;
  if (CompareValue(aC1, 50) < 0) return 1.0;
  // The hanger reinforcement only acts when the anchor reaches well below the cover.
  return CompareValue(FEinschraubtiefe, 2.5 * input.FReinforcement.FBetondeckung) >= 0 ? 1.4 : 1.0;
}

// Fh, Fhmin, FCmin and Fhef must already be in the record, as they are read from there and not
// computed. With h = 200, h_min = 100, c_min = 60 and h_ef = 80, the thickness gives 2^(2/3) =
// 1.59 and the edge 1.7^(2/3) = 1.42, so 1.42 is returned. Only the edge term has a lower bound of
// 1: a member thinner than h_min gets a factor below 1.
double TCustomCalcEN1992_4::GetPsiHSp(const TCustomNachweisSpalten& aNachweis) const {
  const auto& beton = static_cast<const TCustomNachweisBeton&>(aNachweis);
  const double h = aNachweis.Fh;
  const double hmin = aNachweis.Fhmin;
  // Without a minimum thickness the member earns no increase.
  if (IsZero(hmin)) return 1.0;
  const double byThickness = std::pow(h / hmin, 2.0 / 3.0);
  const double byEdge = std::max(1.0, std::pow((1.5 * beton.FCmin + beton.Fhef) / hmin, 2.0 / 3.0));
  return std::min({byThickness, byEdge, 2.0});
}

// The angle is in radians. The factor grows from 1 at 0 over about 1.26 at 45° to 2 at 90°. The
// root's denominator cannot become 0, because sine and cosine never vanish together.
double TCustomCalcEN1992_4::GetPsiAlphaV(double aAlphaV) const {
  const double c = std::cos(aAlphaV);
  const double s = 0.5 * std::sin(aAlphaV);
  return std::max(1.0, std::sqrt(1 / (c * c + s * s)));
}

// A nominal diameter of 0 means not given; the anchor's general diameter then stands in.
double TCustomCalcEN1992_4::GetDnom() const {
  const TCustomCalcDuebelEN1992_4& anchor = EN1992Duebel();
  return IsZero(anchor.FNenndurchmesser) ? anchor.FDurchmesserAsFloat : anchor.FNenndurchmesser;
}

// ---- partial factors ----

void TCustomCalcEN1992_4::GetGammaMsN(TSteelGamma& aGamma) {
  const TCustomCalcDuebelEN1992_4& anchor = EN1992Duebel();
  if (!IsZero(anchor.FGammaMsN)) {
    aGamma = {anchor.FGammaMsN, false};
    return;
  }
  // Without both strengths the factor cannot be computed: 0 makes the proof report it.
  if (IsZero(anchor.Ffyf) || IsZero(anchor.Ffuf)) {
    aGamma = {0, true};
    return;
  }
  // The ratio f_uf / f_yf drives the factor, with 1.4 as its floor: 800 / 640 gives 1.2 · 1.25 =
  // 1.5, while 500 / 450 gives 1.33 and is raised to 1.4.
  aGamma = {std::max(1.4, 1.2 * anchor.Ffuf / anchor.Ffyf), true};
}

void TCustomCalcEN1992_4::GetGammaMsV(TSteelGamma& aGamma) {
  const TCustomCalcDuebelEN1992_4& anchor = EN1992Duebel();
  SharedSteelShearGamma(anchor.FGammaMsV, anchor.Ffuf, anchor.Ffyf, aGamma);
}

// The lever-arm form differs from GetGammaMsV only in the approval value it looks at first; the
// fallback from the strengths is identical.
void TCustomCalcEN1992_4::GetGammaMsVH(TSteelGamma& aGamma) {
  const TCustomCalcDuebelEN1992_4& anchor = EN1992Duebel();
  SharedSteelShearGamma(anchor.FGammaMsVH, anchor.Ffuf, anchor.Ffyf, aGamma);
}

// An approval value is taken as it stands, and only the computed product is compared with 3. The
// error flag is set without a diagnostic text, unlike in ReportZeroResistance.
void TCustomCalcEN1992_4::GetGammaMp(TConcreteGamma& aGamma) {
  SharedConcreteGamma(EN1992Duebel().FGammaInst_N, EN1992Duebel().FGammaMpN, aGamma);
  // γ_inst above 2 is outside what the standard admits; the proof is still computed.
  if (aGamma.IsCalced && SharedGreater(aGamma.GammaM, 3)) SetHasError(true);
}

void TCustomCalcEN1992_4::GetGammaMc(TConcreteGamma& aGamma) {
  SharedConcreteGamma(EN1992Duebel().FGammaInst_N, EN1992Duebel().FGammaMcN, aGamma);
  if (aGamma.IsCalced && SharedGreater(aGamma.GammaM, 3)) SetHasError(true);
}

void TCustomCalcEN1992_4::GetGammaMsp(TConcreteGamma& aGamma) {
  SharedConcreteGamma(EN1992Duebel().FGammaInst_N, EN1992Duebel().FGammaMspN, aGamma);
}

// The shear proofs take their own installation factor, FGammaInst_V, so a change to the tension
// factor does not reach them.
void TCustomCalcEN1992_4::GetGammaMcV(TConcreteGamma& aGamma) {
  SharedConcreteGamma(EN1992Duebel().FGammaInst_V, EN1992Duebel().FGammaMcV, aGamma);
}

void TCustomCalcEN1992_4::GetGammaMcp(TConcreteGamma& aGamma) {
  SharedConcreteGamma(EN1992Duebel().FGammaInst_V, EN1992Duebel().FGammaMcpV, aGamma);
  if (aGamma.IsCalced && SharedGreater(aGamma.GammaM, 3)) SetHasError(true);
}

// ---- splitting ----

bool TCustomCalcEN1992_4::IsSplittingOmitted(const TSchnittkraefte& aGroup, double aCcrSp) const {
  const TCalcParameterEN1992_4& input = EN1992Parameter();
  // Reinforcement limiting the crack width takes the splitting forces in cracked concrete.
  if (input.FReinforcement.FReinforcementSplitting && input.FConcrete.FTyp == TBetonType::btGerissen) return true;
  // A group needs more edge distance than a single anchor: for c_cr,sp = 150 the limit is 150 for
  // one anchor and 180 for several. The thickness test below uses c_cr,sp without this increase,
  // and both tests must hold before the proof may be dropped.
  const double limit = (aGroup.Count() == 1 ? 1.0 : 1.2) * aCcrSp;
  const TDblRect member = input.FGeometry.FMember.GetMemberRect(0);
  const TConcreteRect rect{member.Left, member.Top, member.Right, member.Bottom};
  return aGroup.GetAnzahlRaender(limit, rect) == 0 &&
         CompareValue(input.FGeometry.FMember.FThickness, aCcrSp) >= 0;
}

// Worked example: k_4 = 0.5, N = 20 kN, γ = 1.15 and f_sy = 500 give 0.5 · 20 · 1000 · 1.15 / 500
// = 23 mm². With the fire factor of 1.0 the same group needs 20 mm². The record is marked as made
// before the strength is checked, so a failed computation still shows up with its inputs.
void TCustomCalcEN1992_4::FillSplittingReinforcement(const TSchnittkraefte& aGroup, double aGammaMsre,
                                                     TNachweisSpaltZugbewehrungEN1992_4& aNachweis) {
  aNachweis.FNachweisGefuehrt = true;
  aNachweis.FNsdg = aGroup.Nsdg();
  aNachweis.Fk4 = EN1992Duebel().Fk4;
  aNachweis.FGammaMsre = aGammaMsre;
  aNachweis.Ffsy = EN1992Parameter().FReinforcement.FZugfestigkeit;
  // Without a yield strength no area follows: the record keeps 0 and the run reports it.
  if (CompareValue(aNachweis.Ffsy, 0.0) <= 0) {
    ReportZeroResistance("Fehler: Nachweis Spaltzugbewehrung f_sy = 0");
    return;
  }
  // A_s,re = k_4 · N^h_Ed,re / (f_sy / γ_Ms,re) (EN 1992-4 (7.22)): the bars work at their design
  // yield strength, so the partial factor enlarges the area (kN · 1000 / (N/mm²) = mm²).
  aNachweis.FA_s = aNachweis.Fk4 * aNachweis.FNsdg * 1000 * aNachweis.FGammaMsre / aNachweis.Ffsy;
}

void TCustomCalcEN1992_4::AddSplittingReinforcementProof(const TSchnittkraefte& aGroup) {
  // Tested before AddNew, so that a group without tension leaves no empty record in the proof
  // list.
  if (IsZero(aGroup.Nsdg())) return;
  FillSplittingReinforcement(aGroup, 1.15, *FCurNachweisList->AddNew<TNachweisSpaltZugbewehrungEN1992_4>());
}

void TCustomCalcEN1992_4::AddSplittingReinforcementProofFire(const TSchnittkraefte& aGroup) {
  if (IsZero(aGroup.Nsdg())) return;
  // The fire proof differs in its record class and in the partial factor 1.0; the area formula is
  // shared.
  FillSplittingReinforcement(aGroup, 1.0, *FCurNachweisList->AddNew<TNachweisSpaltZugbewehrungFireEN1992_4>());
}

// ---- steel failure ----

void TCustomCalcEN1992_4::CalcSteelTension(const TSchnittkraefte& aGroup, TCustomNachweisStahlversagenEN1992_4& aNachweis) {
  // The action is stored before the test, so the record shows it even when no proof is made.
  aNachweis.FNsdh = aGroup.Nsdh();
  if (!SharedIsAction(aNachweis.FNsdh)) return;
  aNachweis.FNachweisGefuehrt = true;
  aNachweis.FNrks = GetNRks();
  TSteelGamma gamma;
  GetGammaMsN(gamma);
  aNachweis.FGammaMs = gamma.Gamma;
  aNachweis.FIsCalcedGammaMs = gamma.IsCalced;
  // GetGammaMsN answers 0 when a strength is missing. Both zeros are caught here because each
  // would make one of the two divisions below fail.
  if (IsZero(aNachweis.FNrks) || IsZero(aNachweis.FGammaMs)) {
    ReportZeroResistance("Fehler: Nachweis Stahlversagen Zug Widerstand = 0");
    return;
  }
  // FEta is a percentage: N_Rk,s = 60 with γ = 1.5 gives a capacity of 40, and an action of 20
  // then uses 50 %.
  aNachweis.FCapacity = aNachweis.FNrks / aNachweis.FGammaMs;
  aNachweis.FEta = std::fabs(aNachweis.FNsdh) * 100 / aNachweis.FCapacity;
}

// The caller must have put the basic resistance into FVrks0; this method only reduces it. The
// reductions follow in a fixed order: embedment depth, then k_7, then the grout layer.
void TCustomCalcEN1992_4::CalcSteelShear(const TSchnittkraefte& aGroup, TCustomNachweisStahlversagenVEN1992_4& aNachweis) {
  aNachweis.FVsdh = aGroup.Vsdh();
  if (!SharedIsAction(aNachweis.FVsdh)) return;
  aNachweis.FNachweisGefuehrt = true;
  TSteelGamma gamma;
  GetGammaMsV(gamma);
  aNachweis.FGammaMs = gamma.Gamma;
  aNachweis.FIsCalcedGammaMs = gamma.IsCalced;
  if (IsZero(aNachweis.FVrks0) || IsZero(aNachweis.FGammaMs)) {
    ReportZeroResistance("Fehler: Nachweis Stahlversagen Quer Widerstand = 0");
    return;
  }
  const TCustomCalcDuebelEN1992_4& anchor = EN1992Duebel();
  const TCalcParameterEN1992_4& input = EN1992Parameter();
  // A diameter of 0 skips the depth reduction instead of dividing by it. With d = 12 and a depth
  // of 50 the ratio is 4.17, so the reduction applies if f_ck is below 20.
  const double d = anchor.FDurchmesserAsFloat;
  // Short anchors in weak concrete (EN 1992-4 7.2.2.3.1 (2)).
  if (!IsZero(d) && CompareValue(FEinschraubtiefe / d, 5) < 0 && input.FConcrete.FFck < 20) {
    aNachweis.FAbminderungEinschraubtiefe = true;
    // FVrks0 is overwritten in place, so running the method twice on one record would apply 0.8
    // twice.
    aNachweis.FVrks0 = 0.8 * aNachweis.FVrks0;
  }
  // Load sharing matters only between several anchors, hence k_7 = 1 for a single one.
  aNachweis.Fk7 = aGroup.Count() < 2 ? 1.0 : anchor.FFactorDuctility;
  const TCalcParameterAnchorGroup& group = input.FGeometry.FAnchorGroup;
  const double t = group.FMountingDistance;
  double factor = aNachweis.Fk7;
  if (group.FDuebelBiegung == TDuebelBiegungType::dbtUnterfuetterung && !SharedGreater(t, 0.5 * d)) {
    // A layer of at most d/2 costs nothing beyond k_7, so factor stays as it is and only the flag
    // is set. If neither branch applies, k_7 alone counts as well.
    aNachweis.FAbminderungDuktilitaet = true;
  } else if (IsGroutReductionCase(aGroup)) {
    aNachweis.FAbminderungUnterfuetterung = true;
    aNachweis.Ft_grout = t;
    // With t = 20 and k_7 = 0.8 the factor is 0.8 · 0.8 = 0.64. IsGroutReductionCase admits t up
    // to 40, so the layer term does not fall below 0.6.
    factor = (1 - 0.01 * t) * aNachweis.Fk7;
  }
  aNachweis.FVrks = factor * aNachweis.FVrks0;
  // A zero ductility factor can still bring a non-zero FVrks0 down to 0, which the earlier check
  // does not see.
  if (IsZero(aNachweis.FVrks)) {
    ReportZeroResistance("Fehler: Nachweis Stahlversagen Quer Widerstand = 0");
    return;
  }
  aNachweis.FCapacity = aNachweis.FVrks / aNachweis.FGammaMs;
  aNachweis.FEta = std::fabs(aNachweis.FVsdh) * 100 / aNachweis.FCapacity;
}

// Works by exclusion: first concrete, input options and layer thickness, then the loads, and last
// the anchor layout relative to the shear direction. The cheap tests come first, and the later
// geometry steps rely on the earlier ones having passed.
bool TCustomCalcEN1992_4::IsGroutReductionCase(const TSchnittkraefte& aGroup) const {
  const TCalcParameterEN1992_4& input = EN1992Parameter();
  const TCalcParameterAnchorGroup& group = input.FGeometry.FAnchorGroup;
  const double d = EN1992Duebel().FDurchmesserAsFloat;
  const double t = group.FMountingDistance;
  if (input.FConcrete.FTyp != TBetonType::btUngerissen || group.FCalcDuebelbiegung || group.FPoints.HasSlottedHole())
    return false;
  if (group.FDuebelBiegung != TDuebelBiegungType::dbtUnterfuetterung) return false;
  if (!(SharedGreater(t, 3) || SharedGreater(t, 0.5 * d))) return false;
  // Sustained tension is tested separately, so a group is excluded even if only its sustained part
  // is in tension.
  if (SharedGreater(aGroup.Nsdh(), 0) || SharedGreater(aGroup.Nsdh_sus(), 0)) return false;
  // The smaller of the two bounds counts: for d = 6 the layer may be 30 thick, from d = 8 upwards
  // it may be 40.
  if (SharedGreater(t, 40) || SharedGreater(t, 5 * d)) return false;
  // Every anchor carries the same shear in the same direction.
  if (!SameValue(aGroup.VSdg(), aGroup.Vsdh() * aGroup.Count(), 0.001)) return false;

  std::set<double> xs, ys;
  for (const auto& item : aGroup.FItems) {
    xs.insert(item->Fx);
    ys.insert(item->Fy);
  }
  // The sets are sorted, so their ends give the extent of the group. The empty test is needed
  // because an empty set has no last element to read.
  const double xExtent = xs.empty() ? 0 : *xs.rbegin() - *xs.begin();
  const double yExtent = ys.empty() ? 0 : *ys.rbegin() - *ys.begin();
  const bool shearY = aGroup.HasShearHorizontal();
  const bool shearZ = aGroup.HasShearVertikal();
  // The group must be longer than 10 d in each direction in which shear acts. For d = 12 an extent
  // of exactly 120 is not enough.
  if (shearY && !SharedGreater(xExtent, 10 * d)) return false;
  if (shearZ && !SharedGreater(yExtent, 10 * d)) return false;
  // With shear along one axis only, a single row is accepted at once: the extent along the shear
  // has just been checked, so the zero extent is the one across it.
  if (!(shearY && shearZ) && (IsZero(xExtent) || IsZero(yExtent))) return true;
  if (aGroup.Count() < 2) return false;

  const TSchnittkraft& first = aGroup[0];
  const TSchnittkraft& second = aGroup[1];
  const double length = std::hypot(second.Fx - first.Fx, second.Fy - first.Fy);
  // The unit vector from the first to the second anchor gives the direction of a possible slanted
  // row. Two anchors at the same place would divide by zero.
  const TPoint2D p = IsZero(length) ? TPoint2D() : TPoint2D((second.Fx - first.Fx) / length, (second.Fy - first.Fy) / length);
  // One anchor off the line means a two-dimensional field, and its extents have already passed.
  // With two anchors the loop does not run and the row test below decides.
  for (int i = 2; i < aGroup.Count(); ++i)
    if (!SharedIsAlong(p, aGroup[i].Fx - first.Fx, aGroup[i].Fy - first.Fy)) return true;
  // All anchors lie on one line here. The resulting shear must run along it and the load must be
  // applied on it. A load point exactly at the first anchor passes, as the zero vector counts as
  // aligned.
  const TCalcParameterPoint2D& load = input.FGeometry.FAnchorPlate.FLastangriffspunkt;
  return SharedIsAlong(p, aGroup.GetSum_Vy(), aGroup.GetSum_Vz()) &&
         SharedIsAlong(p, load.Fx - first.Fx, load.Fy - first.Fy);
}

// Each anchor gets its own proof in a temporary list, and just one of them reaches the proof list.
// aClass selects the record type, so callers for different design situations can share the
// computation.
void TCustomCalcEN1992_4::CalcSteelShearLeverArm(const TSchnittkraefte& aGroup, const TClassType& aClass) {
  TNachweisList local;
  const double d = EN1992Duebel().FDurchmesserAsFloat;
  for (const auto& item : aGroup.FItems) {
    auto* nachweis = dynamic_cast<TCustomNachweisStahlversagenVHEN1992_4*>(local.AddNew(aClass));
    KORVANT_ASSERT(nachweis != nullptr, "CalcSteelShearLeverArm: not a lever-arm record class");
    nachweis->FVsdh = item->V();
    if (!SharedIsAction(nachweis->FVsdh)) continue;
    nachweis->FNachweisGefuehrt = true;
    nachweis->FMrks0 = GetMRks0();
    nachweis->FNsd = item->FN;
    nachweis->FNRks = GetNRks();
    TSteelGamma gammaN;
    GetGammaMsN(gammaN);
    nachweis->FGammaMsN = gammaN.Gamma;
    nachweis->FIsCalcedGammaMsN = gammaN.IsCalced;
    if (IsZero(nachweis->FNRks) || IsZero(nachweis->FGammaMsN)) {
      ReportZeroResistance("Fehler: Nachweis Stahlversagen Quer mit Hebelarm N_Rk,s Widerstand = 0");
    } else {
      nachweis->FNrds = nachweis->FNRks / nachweis->FGammaMsN;
      // This is a ratio, not a percentage like FEta: 1 means that the tension alone exhausts the
      // steel.
      nachweis->FBetaN_s = std::fabs(nachweis->FNsd) / nachweis->FNrds;
    }
    TSteelGamma gammaV;
    GetGammaMsVH(gammaV);
    nachweis->FGammaMs = gammaV.Gamma;
    nachweis->FIsCalcedGammaMsVH = gammaV.IsCalced;
    nachweis->FAlphaM = EN1992Parameter().FGeometry.FAnchorGroup.FAlphaM;
    nachweis->Fe = GetLeverArm(d);
    if (CompareValue(nachweis->FBetaN_s, 1) < 0) {
      // Example: β = 0.25 and M0 = 0.2 leave M = 0.15; with α_M = 2 and e = 50 the shear
      // resistance is 2 · 0.15 / 0.05 = 6. The lever arm is divided by 1000 to bring it to the
      // length unit of the moment.
      nachweis->FMrks = (1 - nachweis->FBetaN_s) * nachweis->FMrks0;
      nachweis->FVrksh = nachweis->FAlphaM * nachweis->FMrks / (nachweis->Fe / 1000);
      if (IsZero(nachweis->FVrksh) || IsZero(nachweis->FGammaMs)) {
        ReportZeroResistance("Fehler: Nachweis Stahlversagen Quer mit Hebelarm Widerstand = 0");
      } else {
        nachweis->FCapacity = nachweis->FVrksh / nachweis->FGammaMs;
        nachweis->FEta = std::fabs(nachweis->FVsdh) * 100 / nachweis->FCapacity;
      }
    } else {
      // The tension uses up the steel: no bending capacity is left.
      nachweis->FMrks = 0;
      nachweis->FVrksh = 0;
      nachweis->FCapacity = 0;
      // An infinite utilisation makes this anchor the decisive one and exceeds every finite limit.
      nachweis->FEta = kInfinity;
    }
  }
  // Anchors without shear also have a record in the list, so it is empty only for a group without
  // anchors.
  if (local.Count() == 0) return;
  local.Sort(TNachweisComparer());
  // The last record after sorting is the decisive one. It is cloned because the temporary list
  // ends with this method.
  FCurNachweisList->Add(local[local.Count() - 1]->Clone());
}

// ---- interaction and displacement ----

namespace {
// Steps shared by the two interaction proofs; False when the record is finished.
bool SharedInteractionBetas(const TNachweisList& aList, TCustomNachweisInteraktion& aNachweis, TFailureKind aKind,
                            TCustomNachweis** aShear) {
  aNachweis.FNachweisGefuehrt = true;
  if (aList.NachweisNichtMoeglich()) {
    // The value -1 marks an interaction that cannot be evaluated because a proof in the list is
    // not possible; the record itself still counts as made.
    aNachweis.FEta = -1;
    return false;
  }
  // Both utilisations are read from proofs already in the list, so the tension and shear proofs of
  // this failure kind must have run before. A missing one counts as 0.
  TCustomNachweis* tension = aList.GetNachweisByFailureKind(TNachweisType::nwtTension, aKind);
  TCustomNachweis* shear = aList.GetNachweisByFailureKind(TNachweisType::nwtShear, aKind);
  aNachweis.FBetaN = tension ? tension->FEta : 0;
  aNachweis.FBetaV = shear ? shear->FEta : 0;
  aNachweis.FInteraktion120Prozent = false;
  *aShear = shear;
  // Interaction needs both actions. Returning True also guarantees that the shear proof exists,
  // since a missing one gives 0 here; CalcInteractionSteel relies on this when it uses the pointer
  // without a test.
  if (!SharedGreater(aNachweis.FBetaN, 0) || !SharedGreater(aNachweis.FBetaV, 0)) {
    aNachweis.FNachweisGefuehrt = false;
    return false;
  }
  return true;
}

// Percentages go in and come out, but the powers are taken of ratios: 60 and 60 with exponent 2
// give (0.36 + 0.36) · 100 = 72.
double SharedPowerSum(double aBetaN, double aBetaV, double aAlpha) {
  return (std::pow(aBetaN / 100, aAlpha) + std::pow(aBetaV / 100, aAlpha)) * 100;
}
}  // namespace

void TCustomCalcEN1992_4::CalcInteractionSteel(TCustomNachweisInteraktion& aNachweis) {
  TCustomNachweis* shear = nullptr;
  if (!SharedInteractionBetas(*FCurNachweisList, aNachweis, TFailureKind::fkSteel, &shear)) return;
  // Shear with lever arm already holds the tension in its resistance.
  if (shear->IsClass<TCustomNachweisStahlVersagenVH>()) {
    aNachweis.FNachweisGefuehrt = false;
    return;
  }
  // Seismic is tested before dynamic. The fatigue exponent exists only for mechanical anchors, and
  // the reference cast throws for another kind.
  if (aNachweis.IsSeismic()) aNachweis.FAlpha = 1.0;
  else if (aNachweis.IsDynamic()) aNachweis.FAlpha = dynamic_cast<const TCalcDuebelEN1992_4_Mech&>(EN1992Duebel()).Fatique().Falphas;
  else aNachweis.FAlpha = 2.0;
  aNachweis.FEta = SharedPowerSum(aNachweis.FBetaN, aNachweis.FBetaV, aNachweis.FAlpha);
}

void TCustomCalcEN1992_4::CalcInteractionConcrete(TCustomNachweisInteraktion& aNachweis) {
  TCustomNachweis* shear = nullptr;
  if (!SharedInteractionBetas(*FCurNachweisList, aNachweis, TFailureKind::fkConcrete, &shear)) return;
  if (aNachweis.IsSeismic()) {
    // With exponent 1 the power sum is a plain addition, so the percentages are added directly.
    aNachweis.FAlpha = 1.0;
    aNachweis.FEta = aNachweis.FBetaN + aNachweis.FBetaV;
  } else if (aNachweis.IsDynamic()) {
    aNachweis.FAlpha = dynamic_cast<const TCalcDuebelEN1992_4_Mech&>(EN1992Duebel()).Fatique().FAlphac;
    aNachweis.FEta = SharedPowerSum(aNachweis.FBetaN, aNachweis.FBetaV, aNachweis.FAlpha);
  } else {
    aNachweis.FAlpha = 1.5;
    // Meeting either criterion is enough, so the smaller value counts. For 60 and 60 the power
    // form gives 93 and the linear one 100, so 93 is kept. For 95 and 20 they give 101.5 and 95.8:
    // the linear form governs and the flag records it.
    const double exponent = SharedPowerSum(aNachweis.FBetaN, aNachweis.FBetaV, 1.5);
    const double linear = (aNachweis.FBetaN / 100 + aNachweis.FBetaV / 100) * 100 / 1.2;
    aNachweis.FInteraktion120Prozent = CompareValue(linear, exponent) < 0;
    aNachweis.FEta = std::min(exponent, linear);
  }
}

void TCustomCalcEN1992_4::CalcTotalDisplacement(TCustomNachweisVerschiebungenEN1992_4& aNachweis) {
  // Both components must be in the record beforehand; they act at right angles, so 3 and 4 give 5.
  aNachweis.FVerschiebungNV = std::hypot(aNachweis.FVerschiebungN, aNachweis.FVerschiebungV);
}

}  // namespace korvant
