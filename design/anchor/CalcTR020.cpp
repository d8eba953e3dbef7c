/*
 * Finds the steel, pull-out and concrete cone resistances of an anchor under fire. The public
 * overloads accept either the calculation's anchor or the catalogue's, reduce it to one small
 * steel record and an array of four approval values, and pass both to shared helpers, so the same
 * data gives the same result by either way. Each helper returns a non-zero approval value at once
 * and otherwise calculates one from the stress tables or from the cold resistance passed in.
 * Nothing is stored between calls.
 */
#include "design/anchor/CalcTR020.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "catalog/CustomDuebel.h"
#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "core/FloatCompare.h"

namespace korvant {

namespace {

// What the simplified method reads of an anchor, whichever object it comes from.
struct TTR020Steel {
  // Lengths are in mm and the section in mm², which the conversions to kN and kN·m below rely on.
  // A zero section or core diameter means it is not given.
  double d = 0;
  double CoreDiameter = 0;
  double StressedSection = 0;
  double Hef = 0;
  bool Stainless = false;
};

// Approval values for R30, R60, R90, R120 (moments in N·m).
using TTR020Values = std::array<double, 4>;

// The braces fill the record by position, so this order has to match the order of its fields, here
// and in the catalogue overload.
TTR020Steel TR020SteelOf(const TCalcAnchorEN_Concrete& a) {
  return {a.FDurchmesserAsFloat, a.FKerndurchmesser, a.FSpannungsquerschnitt, a.Fhef, a.ISEdelstahl()};
}

TTR020Steel TR020SteelOf(const TCustomDuebelEU& a) {
  return {a.DurchmesserAsFloat(), a.Kerndurchmesser, a.Spannungsquerschnitt, a.hef, a.IsEdelstahl()};
}

// Only R30 to R120 have approval fields.
std::optional<std::size_t> TR020ApprovalIndex(TFeuerwiderstandsklasseType aClass) {
  switch (aClass) {
    // The index serves both the approval arrays and the rows of the stress tables, so all of them
    // must keep the order R30, R60, R90, R120.
    case TFeuerwiderstandsklasseType::fwtR30: return 0;
    case TFeuerwiderstandsklasseType::fwtR60: return 1;
    case TFeuerwiderstandsklasseType::fwtR90: return 2;
    case TFeuerwiderstandsklasseType::fwtR120: return 3;
    default: return std::nullopt;
  }
}

// Zero covers two cases, an approval without a value and a class without a field. Callers treat
// both alike and calculate instead.
double TR020Approval(const TTR020Values& aValues, TFeuerwiderstandsklasseType aClass) {
  const auto index = TR020ApprovalIndex(aClass);
  return index ? aValues[*index] : 0.0;
}

// R120 counts as long exposure and still has an approval field, so the reduced factors reach it
// only when that field is zero.
bool TR020IsLongExposure(TFeuerwiderstandsklasseType aClass) {
  return aClass == TFeuerwiderstandsklasseType::fwtR120 || aClass == TFeuerwiderstandsklasseType::fwtR180 ||
         aClass == TFeuerwiderstandsklasseType::fwtR240;
}

// Takes the best value at hand: the given section, else the circle of the core diameter, else that
// of the nominal one. With only d = 12 mm known the result is π/4 · 144 = 113.1 mm².
double TR020StressedSection(const TTR020Steel& s) {
  if (!IsZero(s.StressedSection)) return s.StressedSection;
  if (!IsZero(s.CoreDiameter)) return std::numbers::pi / 4 * s.CoreDiameter * s.CoreDiameter;
  return std::numbers::pi / 4 * s.d * s.d;
}

double TR020NRksfi(const TTR020Steel& s, const TTR020Values& aApproval, TFeuerwiderstandsklasseType aClass) {
  const double approval = TR020Approval(aApproval, aClass);
  if (!IsZero(approval)) return approval;
  // N/mm² times mm² gives N, hence the division by 1000. Stainless steel with d = 12, hef = 70 and
  // 84.3 mm² at R60 has 25 N/mm², so 25 · 84.3 / 1000 = 2.1 kN.
  return TTR020::GetSigmark_s_fi(s.d, aClass, s.Hef, s.Stainless) * TR020StressedSection(s) / 1000;
}

double TR020VRksfi(const TTR020Steel& s, const TTR020Values& aApproval, TFeuerwiderstandsklasseType aClass) {
  const double approval = TR020Approval(aApproval, aClass);
  if (!IsZero(approval)) return approval;
  // The shear stress equals the tension stress, so without approval values the shear and tension
  // resistances of the steel are the same.
  return TTR020::GetTaurk_s_fi(s.d, aClass, s.Hef, s.Stainless) * TR020StressedSection(s) / 1000;
}

double TR020Mrks0fi(const TTR020Steel& s, const TTR020Values& aApprovalNm, TFeuerwiderstandsklasseType aClass) {
  const double approval = TR020Approval(aApprovalNm, aClass);
  if (!IsZero(approval)) return approval / 1000;  // N·m -> kN·m
  // A given section is turned into the diameter of the circle of equal area: 84.3 mm² gives 10.36
  // mm, W_el = 109 mm³ and, at 25 N/mm², a moment of about 0.0033 kN·m.
  const double ds = IsZero(s.StressedSection) ? s.CoreDiameter : std::sqrt(4 * s.StressedSection / std::numbers::pi);
  const double wel = std::numbers::pi * ds * ds * ds / 32;
  // 1.2 · W_el · σ is in N·mm; every moment of the fire proofs is in kN·m.
  return 1.2 * wel * TTR020::GetSigmark_s_fi(s.d, aClass, s.Hef, s.Stainless) / 1e6;
}

double TR020NRkpfi(const TTR020Values& aApproval, TFeuerwiderstandsklasseType aClass, double aNrkp) {
  const double approval = TR020Approval(aApproval, aClass);
  if (!IsZero(approval)) return approval;
  // A cold pull-out resistance of 20 kN leaves 5 kN up to R90 and 4 kN from R120 on.
  return (TR020IsLongExposure(aClass) ? 0.20 : 0.25) * aNrkp;
}

double TR020NRkcfi(const TTR020Values& aApproval, TFeuerwiderstandsklasseType aClass, double aNrkc0, double aHef) {
  const double approval = TR020Approval(aApproval, aClass);
  if (!IsZero(approval)) return approval;
  // The depth factor is capped at 1, so anchors deeper than 200 mm gain nothing more. With hef =
  // 120 mm and 30 kN cold the result is 0.6 · 30 = 18 kN up to R90 and 14.4 kN from R120 on.
  const double factor = std::min(1.0, aHef / 200) * aNrkc0;
  return TR020IsLongExposure(aClass) ? 0.8 * factor : factor;
}

// These adapters bring the differently named fields of the two fire records into one array. The
// order of the values must be that of TR020ApprovalIndex.
TTR020Values TR020Nrks(const TBrandbeanspruchung& f) { return {f.FNrksfi30, f.FNrksfi60, f.FNrksfi90, f.FNrksfi120}; }
TTR020Values TR020Nrkp(const TBrandbeanspruchung& f) { return {f.FNrkpfi30, f.FNrkpfi60, f.FNrkpfi90, f.FNrkpfi120}; }
TTR020Values TR020Nrkc(const TBrandbeanspruchung& f) { return {f.FNrkcfi30, f.FNrkcfi60, f.FNrkcfi90, f.FNrkcfi120}; }
TTR020Values TR020Vrks(const TBrandbeanspruchung& f) { return {f.FVrksfi30, f.FVrksfi60, f.FVrksfi90, f.FVrksfi120}; }
TTR020Values TR020Mrks(const TBrandbeanspruchung& f) {
  return {f.FMrks0fi30, f.FMrks0fi60, f.FMrks0fi90, f.FMrks0fi120};
}
TTR020Values TR020Nrks(const TBrandbeanspruchungEC& f) { return {f.Nrksfi30, f.Nrksfi60, f.Nrksfi90, f.Nrksfi120}; }
TTR020Values TR020Nrkp(const TBrandbeanspruchungEC& f) { return {f.Nrkpfi30, f.Nrkpfi60, f.Nrkpfi90, f.Nrkpfi120}; }
TTR020Values TR020Nrkc(const TBrandbeanspruchungEC& f) { return {f.Nrkcfi30, f.Nrkcfi60, f.Nrkcfi90, f.Nrkcfi120}; }
TTR020Values TR020Vrks(const TBrandbeanspruchungEC& f) { return {f.Vrksfi30, f.Vrksfi60, f.Vrksfi90, f.Vrksfi120}; }
TTR020Values TR020Mrks(const TBrandbeanspruchungEC& f) { return {f.Mrks0fi30, f.Mrks0fi60, f.Mrks0fi90, f.Mrks0fi120}; }

// σ_Rk,s,fi in N/mm² by class (R30..R120) and size group (A..D).
constexpr int cTR020SigmaCarbon[4][4] = {{10, 10, 15, 20}, {9, 9, 13, 15}, {7, 7, 10, 13}, {5, 5, 8, 10}};
// Rows and columns are laid out as in the carbon table. The two agree in group A and differ from B
// on, so the steel matters only for d of 8 mm and more.
constexpr int cTR020SigmaStainless[4][4] = {{10, 20, 25, 30}, {9, 16, 20, 25}, {7, 12, 16, 20}, {5, 10, 14, 16}};

// Size groups A..D as 0..3; the thresholds compare exactly.
int TR020SizeGroup(double d, double aHef) {
  // The order of the tests counts: a small diameter decides before the depth is looked at, and a
  // shallow anchor falls back to B however thick it is. For d = 12, hef = 35 gives B, 45 gives C
  // and 50 gives D.
  if (d < 8) return 0;
  if (d < 10 || aHef < 40) return 1;
  if (d >= 12 && aHef >= 50) return 3;
  return 2;
}

}  // namespace

double TTR020::GetNRksfi(const TCalcAnchorEN_Concrete& aAnchor, const TBrandbeanspruchung& aFire,
                         TFeuerwiderstandsklasseType aClass) {
  return TR020NRksfi(TR020SteelOf(aAnchor), TR020Nrks(aFire), aClass);
}
// The anchor goes unused here; it only selects the overload, as pull-out needs no steel data.
double TTR020::GetNRkpfi(const TCalcAnchorEN_Concrete&, const TBrandbeanspruchung& aFire,
                         TFeuerwiderstandsklasseType aClass, double aNrkp) {
  return TR020NRkpfi(TR020Nrkp(aFire), aClass, aNrkp);
}
// The depth comes from aHef and not from the anchor, so the caller decides which embedment depth
// counts.
double TTR020::GetNRkcfi(const TCalcAnchorEN_Concrete&, const TBrandbeanspruchung& aFire,
                         TFeuerwiderstandsklasseType aClass, double aNrkc0, double aHef) {
  return TR020NRkcfi(TR020Nrkc(aFire), aClass, aNrkc0, aHef);
}
double TTR020::GetVRksfi(const TCalcAnchorEN_Concrete& aAnchor, const TBrandbeanspruchung& aFire,
                         TFeuerwiderstandsklasseType aClass) {
  return TR020VRksfi(TR020SteelOf(aAnchor), TR020Vrks(aFire), aClass);
}
double TTR020::GetMrks0fi(const TCalcAnchorEN_Concrete& aAnchor, const TBrandbeanspruchung& aFire,
                          TFeuerwiderstandsklasseType aClass) {
  return TR020Mrks0fi(TR020SteelOf(aAnchor), TR020Mrks(aFire), aClass);
}

double TTR020::GetNRksfi(const TCustomDuebelEU& aAnchor, const TBrandbeanspruchungEC& aFire,
                         TFeuerwiderstandsklasseType aClass) {
  return TR020NRksfi(TR020SteelOf(aAnchor), TR020Nrks(aFire), aClass);
}
double TTR020::GetNRkpfi(const TCustomDuebelEU&, const TBrandbeanspruchungEC& aFire,
                         TFeuerwiderstandsklasseType aClass, double aNrkp) {
  return TR020NRkpfi(TR020Nrkp(aFire), aClass, aNrkp);
}
double TTR020::GetNRkcfi(const TCustomDuebelEU&, const TBrandbeanspruchungEC& aFire,
                         TFeuerwiderstandsklasseType aClass, double aNrkc0, double aHef) {
  return TR020NRkcfi(TR020Nrkc(aFire), aClass, aNrkc0, aHef);
}
double TTR020::GetVRksfi(const TCustomDuebelEU& aAnchor, const TBrandbeanspruchungEC& aFire,
                         TFeuerwiderstandsklasseType aClass) {
  return TR020VRksfi(TR020SteelOf(aAnchor), TR020Vrks(aFire), aClass);
}
double TTR020::GetMrks0fi(const TCustomDuebelEU& aAnchor, const TBrandbeanspruchungEC& aFire,
                          TFeuerwiderstandsklasseType aClass) {
  return TR020Mrks0fi(TR020SteelOf(aAnchor), TR020Mrks(aFire), aClass);
}

int TTR020::GetSigmark_s_fi(double aDurchmesser, TFeuerwiderstandsklasseType aClass, double aHef, bool aEdelstahl) {
  const auto row = TR020ApprovalIndex(aClass);
  // For R180 and R240 this zero carries through to the calculated steel tension, shear and bending
  // resistances.
  if (!row) return 0;
  const int group = TR020SizeGroup(aDurchmesser, aHef);
  return aEdelstahl ? cTR020SigmaStainless[*row][group] : cTR020SigmaCarbon[*row][group];
}

int TTR020::GetTaurk_s_fi(double aDurchmesser, TFeuerwiderstandsklasseType aClass, double aHef, bool aEdelstahl) {
  return GetSigmark_s_fi(aDurchmesser, aClass, aHef, aEdelstahl);
}

}  // namespace korvant
