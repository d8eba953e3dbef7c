// Report lines of the concrete cone proofs (static, cracked, fire, seismic, fatigue) and of the
// local blow-out proof.
#include <string>

#include "design/proofs/NachweisClassesConcrete.h"
#include "design/proofs/ProofReportWriter.h"

namespace korvant {

namespace {

using namespace report_lines;
// Writes the calculation tables of the tension-side concrete proofs: governing anchors, formula,
// inputs, intermediate factors, resistance and utilisation. The numbers come from members that the
// proof has already filled; the one quotient formed here is N_Rk,c,eq / γ_Mc in the seismic table.
// Static and fatigue share ConeStaticLines, while fire and seismic build their own tables from the
// same ψ helpers, and the blow-out table shares just the anchors line. Each UpdateReport runs the
// base version first and then writes through *FReportResult, which must point to a valid result by
// then.
constexpr TFormatUnit kConeForce = TFormatUnit::ffu_kN;
constexpr TFormatUnit kConeLength = TFormatUnit::flu_mm;
constexpr TFormatUnit kConeArea = TFormatUnit::fsu_cm2;
constexpr TFormatUnit kConeNone = TFormatUnit::fu_None;

// The two lists run in parallel: the unit at index i formats the value at index i, so a
// placeholder added to the format needs an entry in both.
std::string ConeText(const std::string& aFormat, const std::vector<double>& aValues,
                     const std::vector<TFormatUnit>& aUnits) {
  return TCustomNachweis::ValueStr(aFormat, aValues, aUnits);
}
// For formulas whose placeholders are all plain numbers; it builds a unit list of matching length,
// so callers can't get the two lists out of step.
std::string ConeFactors(const std::string& aFormat, const std::vector<double>& aValues) {
  return ConeText(aFormat, aValues, std::vector<TFormatUnit>(aValues.size(), kConeNone));
}

void ConeAnchorsLine(W& w, const std::string& aAnchors) {
  w.Lines().AddLine({}, {}, aAnchors, {}, ltMassgebendeDuebel, {});
}

// The reasons why ψ_M,N is 1, in the order a, b, c, joined by "; ".
std::string ConePsiMnReasons(TPsiMnConditions aConditions) {
  // An empty set gives an empty text, which is why ConePsiMnLines tests for that first. With a and
  // c set the result is "c < 1.5 * h_ef; z / h_ef ≥ 1.5".
  std::string text;
  auto add = [&](const std::string& reason) { text += (text.empty() ? "" : "; ") + reason; };
  if (aConditions.Contains(TPsiMnCondition::a)) add(Format("c < %.1f * h_ef", {1.5}));
  if (aConditions.Contains(TPsiMnCondition::b)) add(Format("C_Ed / N_Ed < %.1f", {0.8}));
  if (aConditions.Contains(TPsiMnCondition::c)) add(Format("z / h_ef ≥ %.1f", {1.5}));
  return text;
}

// Shows either the formula with its input z or, if a condition is set, the value with the reasons
// why the formula isn't applied. For z = 150 mm and h_ef = 200 mm the formula gives 2 - 150 / 300
// = 1.5; from z = 1.5 * h_ef on it stays at the lower limit 1, which agrees with reason c.
void ConePsiMnLines(W& w, double aPsiMN, double aZ, TPsiMnConditions aConditions) {
  if (aConditions.IsEmpty()) {
    w.Given("ψ_M,N", ConeFactors("2 - z / (%v * h_ef) ≥ %v", {1.5, 1}), ltEN1992_4, "7.2.1.4 (7.7)");
    w.Given("z", W::Value(aZ, kConeLength), ltGeneral);
    w.Given("ψ_M,N", W::Number(aPsiMN, 2), ltGeneral);
  } else {
    w.Given("ψ_M,N", W::Number(aPsiMN, 2) + " (" + ConePsiMnReasons(aConditions) + ")", ltEN1992_4,
            "7.2.1.4 (7.7)");
  }
}

// The 200 is passed as a length and the other two numbers as plain factors, because h_ef / 200
// must be free of units. For h_ef = 80 mm the formula gives 0.5 + 0.4 = 0.9; from 100 mm on the
// limit 1 applies.
void ConePsiReLines(W& w, double aPsiren) {
  w.Given("ψ_re,N", ConeText("%v + h_ef / %v ≤ %v", {0.5, 200, 1}, {kConeNone, kConeLength, kConeNone}), ltEN1992_4,
          "7.2.1.4 (7.5)");
  w.Given("", W::Number(aPsiren, 2), ltGeneral);
}

// ψ_ec,N from its two factors, with the characteristic spacing of a narrow member or not.
void ConeEccentricityLines(W& w, const TCustomNachweisBetonausbruch& r) {
  // Just the symbol changes for a narrow member; the eccentricities and factors come from the same
  // fields. With e = 30 mm and a spacing of 300 mm a factor is 1 / (1 + 60 / 300) = 0.83.
  const std::string scr = r.FSchmalesBauteil ? "s'_cr,N" : "s_cr,N";
  w.Given("ψ_ec,N", "ψ_ec,N,y * ψ_ec,N,z", ltGeneral);
  w.Given("ψ_ec,N,y", "1 / (1 + 2 * e_N,y / " + scr + ")", ltEN1992_4, "7.2.1.4 (7.6)");
  // The fields ending in x are printed under the index y and those ending in y under z. Keep
  // eccentricity and factor paired this way, or a line would show the factor of the other
  // direction.
  w.Given("e_N,y", W::Value(r.FeNx, kConeLength), ltGeneral);
  w.Given("ψ_ec,N,y", W::Number(r.FPsiecnx, 2), ltGeneral);
  w.Given("ψ_ec,N,z", "1 / (1 + 2 * e_N,z / " + scr + ")", ltEN1992_4, "7.2.1.4 (7.6)");
  w.Given("e_N,z", W::Value(r.FeNy, kConeLength), ltGeneral);
  w.Given("ψ_ec,N,z", W::Number(r.FPsiecny, 2), ltGeneral);
}

// With c = 75 mm and a characteristic edge distance of 150 mm this is 0.7 + 0.3 * 0.5 = 0.85; from
// the characteristic distance on it is capped at 1. The caller prints c and the value afterwards.
void ConePsiSLine(W& w, bool aNarrow) {
  w.Given("ψ_s,N",
          ConeFactors(aNarrow ? "%v + %v * c / c'_cr,N ≤ %v" : "%v + %v * c / c_cr,N ≤ %v", {0.7, 0.3, 1}),
          ltEN1992_4, "7.2.1.4 (7.4)");
}

// The fatigue form of the static table: the fatigue action and ΔN_Rk,c in place of the static
// ones.
struct TConeFatigueValues {
  // The struct is filled by position and its four members are doubles, so a changed order would
  // still compile and print values under the wrong symbols.
  double GammaFfat;
  double DeltaNek;
  double FactorNrkc;
  double DeltaNRkc;
};

// The static table; with aFatigue its fatigue form.
void ConeStaticLines(W& w, const TCustomNachweisBetonausbruch& r, double aPsiMN, double aZ,
                     TPsiMnConditions aConditions, const TConeFatigueValues* aFatigue) {
  // For a narrow member Fhef, Fscr_N and Fccr_N are printed as the reduced, primed values, and the
  // fields ending in _ETA as the unprimed ones from the approval.
  const bool narrow = r.FSchmalesBauteil;
  ConeAnchorsLine(w, r.FMassgebendeDuebel);
  // A null aFatigue selects the static form. The same test returns at the end of the table, so the
  // heading, the action and the closing resistance lines must be changed together.
  if (aFatigue) {
    w.Heading("β_N,c", "γ_F,fat * ΔN^g_Ek / ΔN_Rd,c");
    w.Given("γ_F,fat", W::Number(aFatigue->GammaFfat), ltEN1992_4, "4.4.2.3");
    w.Action("ΔN^g_Ek", aFatigue->DeltaNek, kConeForce);
    w.Formula("ΔN_Rd,c", "ΔN_Rk,c / γ_Mc,fat", "8.3.1");
    w.Given("ΔN_Rk,c", ConeFactors("%v * N_Rk,c", {aFatigue->FactorNrkc}), ltApproval);
  } else {
    w.Heading("β_N,c", "N^g_Ed / N_Rd,c");
    w.Action("N^g_Ed", r.FNsdg, kConeForce);
    w.Formula("N_Rd,c", "N_Rk,c / γ_Mc", "7.2.1.2");
  }
  w.Formula("N_Rk,c", "N^0_Rk,c * A_c,N / A^0_c,N * ψ_s,N * ψ_re,N * ψ_ec,N * ψ_M,N", "7.2.1.4 (7.1)");
  if (narrow) {
    // The exponents 0.5 and 1.5 fill the placeholders in order, first for the strength, then for
    // the depth. With k_1 = 8, a strength of 25 N/mm² and a depth of 100 mm the result is 8 * 5 *
    // 1000 = 40000 N, or 40 kN.
    w.Given("N^0_Rk,c", ConeFactors("k_1 * f'_ck^%v * h'_ef^%v", {0.5, 1.5}), ltEN1992_4, "7.2.1.4 (7.2)");
    w.Given("k_1", W::Number(r.Fk1), ltEN1992_4, "7.2.1.4");
    // Example with h_ef = 200 mm, c_cr,N = 300 mm, s_cr,N = 600 mm, c_max = 150 mm and s_max = 200
    // mm: the larger of 100 mm and 66.7 mm gives h'_ef = 100 mm. From this follow s'_cr,N = 100 /
    // 200 * 600 = 300 mm and c'_cr,N = 150 mm in the lines below.
    w.Formula("h'_ef", "Max(c_max / c_cr,N * h_ef ; s_max / s_cr,N * h_ef)", "7.2.1.4 (7.9)");
    w.Given("c_max", W::Value(r.FCmax, kConeLength), ltGeneral);
    w.Given("s_max", W::Value(r.FSmax, kConeLength), ltGeneral);
    w.Given("c_cr,N", W::Value(r.Fccr_N_ETA, kConeLength), ltApproval);
    w.Given("s_cr,N", W::Value(r.Fscr_N_ETA, kConeLength), ltApproval);
    w.Given("h'_ef", W::Value(r.Fhef, kConeLength), ltGeneral);
    w.Given("s'_cr,N", ConeText("h'_ef / h_ef * s_cr,N = %v", {r.Fscr_N}, {kConeLength}), ltEN1992_4,
            "7.2.1.4 (7.10)");
    w.Given("c'_cr,N", ConeText("%v * s'_cr,N = %v", {0.5, r.Fccr_N}, {kConeNone, kConeLength}), ltEN1992_4,
            "7.2.1.4 (7.10)");
  } else {
    w.Given("N^0_Rk,c", ConeFactors("k_1 * f_c^%v * h_ef^%v", {0.5, 1.5}), ltEN1992_4, "7.2.1.4 (7.2)");
    w.Given("k_1", W::Number(r.Fk1), ltEN1992_4, "7.2.1.4");
    w.Given("h_ef", W::Value(r.Fhef, kConeLength), ltApproval);
  }
  w.Given("N^0_Rk,c", W::Value(r.FNrkc0, kConeForce), ltGeneral);
  w.Given("A_c,N", W::Value(r.FAcn, kConeArea), ltEN1992_4, "7.2.1.4 (2)");
  // Lengths are shown in mm but areas in cm², so a spacing of 300 mm appears here as 900 cm².
  w.Given("A^0_c,N", ConeText(narrow ? "s'_cr,N² = %v" : "s_cr,N² = %v", {r.FAcn0}, {kConeArea}), ltEN1992_4,
          "7.2.1.4 (7.3)");
  ConePsiSLine(w, narrow);
  w.Given("c", W::Value(r.FCmin, kConeLength), ltGeneral);
  w.Given("ψ_s,N", W::Number(r.FPsisn, 2), ltGeneral);
  ConePsiReLines(w, r.FPsiren);
  ConeEccentricityLines(w, r);
  ConePsiMnLines(w, aPsiMN, aZ, aConditions);
  w.Given("N_Rk,c", W::Value(r.FNrkc, kConeForce), ltGeneral);
  // FGammaMc and FCapacity serve both forms: here they are printed as γ_Mc,fat and ΔN_Rd,c,
  // otherwise as γ_Mc and N_Rd,c.
  if (aFatigue) {
    w.Given("ΔN_Rk,c", W::Value(aFatigue->DeltaNRkc, kConeForce), ltGeneral);
    w.Given("γ_Mc,fat", W::Number(r.FGammaMc), ltApproval);
    w.Result("ΔN_Rd,c", W::Value(r.FCapacity, kConeForce));
  } else {
    w.Given("γ_Mc", W::Number(r.FGammaMc), ltEN1992_4, "4.4.2.1");
    w.Result("N_Rd,c", W::Value(r.FCapacity, kConeForce));
  }
  w.Final("β_N,c", r.FEta);
}

}  // namespace

// ψ_M,N, z and the conditions go in as arguments because this class and the fatigue class name
// these members differently (fz and Fz, for example), so the shared table can't read them through
// its reference.
void TCustomNachweisBetonausbruchEN1992_4::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  ConeStaticLines(w, *this, FPsiMN, fz, FPsiMNConditions, nullptr);
}

void TNachweisBetonausbruchDynamicEN1992_4_mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  // Lives on the stack and is handed over by address, which is enough because ConeStaticLines just
  // reads it during the call.
  const TConeFatigueValues fatigue{FGammaFfat, FDeltaNek, FFactorNrkc, FDeltaNRkc};
  ConeStaticLines(w, *this, FPsiMN, Fz, FPsiMnConditions, &fatigue);
}

// Differs from the static table in that the basic value N^0_Rk,c,fi is given as a number, without
// k_1 and the strength formula. FNrkc, FGammaMc and FCapacity are printed here with the index fi.
void TNachweisBetonausbruchFireEN1992_4_mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  const bool narrow = FSchmalesBauteil;
  ConeAnchorsLine(w, FMassgebendeDuebel);
  w.Heading("β_N,c", "N^g_Ed / N_Rd,c,fi");
  w.Action("N^g_Ed", FNsdg, kConeForce);
  w.Formula("N_Rd,c,fi", "N_Rk,c,fi / γ_Mc,fi", "7.2.1.2");
  w.Formula("N_Rk,c,fi", "N^0_Rk,c,fi * A_c,N / A^0_c,N * ψ_s,N * ψ_re,N * ψ_ec,N * ψ_M,N", "7.2.1.4 (7.1)");
  w.Given("N^0_Rk,c,fi", W::Value(FNrkc0fi, kConeForce), ltEN1992_4, "D.4.2.2");
  w.Given("A_c,N", W::Value(FAcn, kConeArea), ltEN1992_4, "7.2.1.4 (2)");
  // The narrow branch has to derive s'_cr,N through h'_ef before it can show A^0_c,N, whereas the
  // other branch puts the spacing and its square on one line. Both end with c, so that the value
  // of ψ_s,N can follow for either.
  if (narrow) {
    w.Formula("A^0_c,N", "s'_cr,N²", "7.2.1.4 (7.3)");
    w.Formula("s'_cr,N", "h'_ef / h_ef * s_cr,N", "7.2.1.4 (7.10)");
    w.Formula("h'_ef", "Max(c_max / c_cr,N * h_ef ; s_max / s_cr,N * h_ef)", "7.2.1.4 (7.9)");
    w.Given("c_max", W::Value(FCmax, kConeLength), ltGeneral);
    w.Given("s_max", W::Value(FSmax, kConeLength), ltGeneral);
    w.Given("s_cr,N", W::Value(Fscr_N_ETA, kConeLength), ltApproval);
    w.Given("c_cr,N", W::Value(Fccr_N_ETA, kConeLength), ltApproval);
    w.Given("h'_ef", W::Value(Fhef, kConeLength), ltGeneral);
    w.Given("s'_cr,N", W::Value(Fscr_N, kConeLength), ltGeneral);
    w.Given("A^0_c,N", W::Value(FAcn0, kConeArea), ltGeneral);
    ConePsiSLine(w, true);
    w.Given("c'_cr,N", ConeText("%v * s'_cr,N = %v", {0.5, Fccr_N}, {kConeNone, kConeLength}), ltEN1992_4,
            "7.2.1.4 (7.10)");
    w.Given("c", W::Value(FCmin, kConeLength), ltGeneral);
  } else {
    w.Given("A^0_c,N", ConeText("s_cr,N² = (%v)² = %v", {Fscr_N, FAcn0}, {kConeLength, kConeArea}), ltEN1992_4,
            "7.2.1.4 (7.3)");
    ConePsiSLine(w, false);
    w.Given("c", W::Value(FCmin, kConeLength), ltGeneral);
    w.Given("c_cr,N", W::Value(Fccr_N, kConeLength), ltGeneral);
  }
  w.Given("ψ_s,N", W::Number(FPsisn, 2), ltGeneral);
  ConePsiReLines(w, FPsiren);
  ConeEccentricityLines(w, *this);
  // Product of the two directional factors printed just before, for example 0.83 * 0.90 = 0.75.
  w.Given("ψ_ec,N", W::Number(FPsiecn, 2), ltGeneral);
  ConePsiMnLines(w, FPsiMN, Fz, FPsiMnConditions);
  w.Given("N_Rk,c,fi", W::Value(FNrkc, kConeForce), ltGeneral);
  w.Given("γ_Mc,fi", W::Number(FGammaMc), ltEN1992_4, "D.2 (2)");
  w.Result("N_Rd,c,fi", W::Value(FCapacity, kConeForce));
  w.Final("β_N,c", FEta);
}

// Goes from N_Rk,c through the seismic factors to the design value and, for C2, on to a
// displacement-related reduction. Example: N_Rk,c = 40 kN with α_gap = 0.5 and α_eq = 0.85 gives
// 17 kN, and divided by γ_Mc = 1.5 this is 11.33 kN.
void TCustomNachweisBetonausbruchSeismicEN1992_4::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  const bool narrow = FSchmalesBauteil;
  ConeAnchorsLine(w, FMassgebendeDuebel);
  w.Heading("β_N,c", "N^g_Ed / N_Rd,c,eq");
  w.Action("N^g_Ed", FNsdg, kConeForce);
  w.Formula("N_Rd,c,eq", "N_Rk,c,eq / γ_Mc", "C.5 (C.7)");
  w.Formula("N_Rk,c,eq", "α_gap * α_eq * N_Rk,c", "C.5 (C.8)");
  w.Given("α_gap", W::Number(FAlphaGap), ltGeneral);
  w.Given("α_eq", W::Number(FAlphaSeis), ltGeneral);
  w.Formula("N_Rk,c", "N^0_Rk,c * A_c,N / A^0_c,N * ψ_s,N * ψ_re,N * ψ_ec,N * ψ_M,N", "7.2.1.4 (7.1)");
  w.Given("N^0_Rk,c", ConeFactors(narrow ? "k_1 * f_ck^%v * h'_ef^%v" : "k_1 * f_ck^%v * h_ef^%v", {0.5, 1.5}),
          ltEN1992_4, "7.2.1.4 (7.2)");
  w.Given("k_1", W::Number(Fk1), ltEN1992_4, "7.2.1.4");
  w.Given("f_ck", W::Value(Ffck, TFormatUnit::fsu_N_mm2), ltBeton);
  if (narrow) w.Given("h'_ef", W::Value(Fhef, kConeLength), ltEN1992_4, "7.2.1.4 (7.9)");
  else w.Given("h_ef", W::Value(Fhef, kConeLength), ltApproval);
  w.Given("N^0_Rk,c", W::Value(FNrkc0, kConeForce), ltGeneral);
  w.Given("A_c,N", W::Value(FAcn, kConeArea), ltEN1992_4, "7.2.1.4 (2)");
  w.Given("A^0_c,N",
          ConeText(narrow ? "s'_cr,N² = (%v)² = %v" : "s_cr,N² = (%v)² = %v", {Fscr_N, FAcn0},
                   {kConeLength, kConeArea}),
          ltEN1992_4, "7.2.1.4 (7.3)");
  ConePsiSLine(w, narrow);
  w.Given("c", W::Value(FCmin, kConeLength), ltGeneral);
  w.Given("c_cr,N", W::Value(Fccr_N, kConeLength), ltGeneral);
  w.Given("ψ_s,N", W::Number(FPsisn, 2), ltGeneral);
  // Here 0.5 and 1.0 are fixed text and just the 200 is formatted as a length. The line is written
  // separately from ConePsiReLines, so a change there doesn't reach this table.
  w.Given("ψ_re,N", ConeText("0.5 + h_ef / %v ≤ 1.0", {200}, {kConeLength}), ltEN1992_4, "7.2.1.4 (7.5)");
  w.Given("", W::Number(FPsiren, 2), ltGeneral);
  ConeEccentricityLines(w, *this);
  w.Given("ψ_ec,N", W::Number(FPsiecn, 2), ltGeneral);
  ConePsiMnLines(w, FPsiMN, Fz, FPsiMnConditions);
  w.Given("N_Rk,c", W::Value(FNrkc, kConeForce), ltGeneral);
  w.Given("N_Rk,c,eq", W::Value(FNrkceq, kConeForce), ltGeneral);
  w.Given("γ_Mc", W::Number(FGammaMc), ltApproval);
  // Calculated here because FCapacity is printed as the reduced resistance for C2, and the table
  // needs the value before that reduction too.
  w.Given("N_Rd,c,eq", W::Value(FNrkceq / FGammaMc, kConeForce), ltGeneral);
  if (FIsC2) {
    // The resistance is scaled down just when the required displacement is smaller than the one at
    // the seismic resistance. With 3 mm against 5 mm the factor is 0.6, turning 11.33 kN into 6.8
    // kN. Equal or larger values take the other branch with factor 1, so the resistance is never
    // raised.
    if (FDeltaNReq < FDeltaNSeis) {
      w.Formula("N_Rd,c,eq,red", "δ_N,Req / δ_N,eq * N_Rd,c,eq", "C.6 (C.11a)");
      w.Given("δ_N,Req", W::Value(FDeltaNReq, kConeLength, 2), ltInput);
      w.Given("δ_N,eq", W::Value(FDeltaNSeis, kConeLength, 2), ltApproval);
    } else {
      w.Formula("N_Rd,c,eq,red", "1 * N_Rd,c,eq", "C.6 (C.11a)");
    }
    w.Given("N_Rd,c,eq,red", W::Value(FCapacity, kConeForce), ltGeneral);
  }
  w.Final("β_N,c", FEta);
}

// Has its own factor lines because the reference length is 4 * c_1 instead of a characteristic
// spacing, so the ψ helpers of the cone tables don't fit.
void TNachweisBetonausbruchZugLokalEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  ConeAnchorsLine(w, FMassgebendeDuebel);
  w.Heading("β_N,cb", "N^g_Ed / N_Rd,cb");
  w.Action("N^g_Ed", FNSdg, kConeForce);
  w.Formula("N_Rd,cb", "N_Rk,cb / γ_Mc", "7.2.1.2");
  w.Formula("N_Rk,cb", "N^0_Rk,cb * A_c,Nb / A^0_c,Nb * ψ_s,Nb * ψ_g,Nb * ψ_ec,Nb", "7.2.1.8 (7.25)");
  w.Given("N^0_Rk,cb", ConeFactors("k_5 * c_1 * A_h^%v * f_ck^%v", {0.5, 0.5}), ltEN1992_4, "7.2.1.8 (7.26)");
  w.Given("k_5", W::Number(Fk5), ltEN1992_4, "7.2.1.8");
  w.Given("c_1", W::Value(Fc1, kConeLength), ltGeneral);
  // The head area is shown in mm², unlike the projected areas below, which are shown in cm².
  w.Given("A_h", W::Value(FAh, TFormatUnit::fsu_mm2), ltGeneral);
  w.Given("f_ck", W::Value(Ffck, TFormatUnit::fsu_N_mm2), ltGeneral);
  w.Given("N^0_Rk,cb", W::Value(FNRkcb0, kConeForce), ltGeneral);
  w.Given("A_c,Nb", W::Value(FAcNb, kConeArea), ltEN1992_4, "7.2.1.8");
  // For c_1 = 100 mm this is 40000 mm², printed as 400 cm².
  w.Given("A^0_c,Nb", ConeText("4 * c_1² = %v", {FAcNb0}, {kConeArea}), ltEN1992_4, "7.2.1.8 (7.27)");
  w.Given("ψ_s,Nb", ConeFactors("%v + %v * c_2 / (2 * c_1) ≤ %v", {0.7, 0.3, 1}), ltEN1992_4, "7.2.1.8 (7.28)");
  w.Given("c_2", W::Value(Fc2, kConeLength), ltGeneral);
  w.Given("ψ_s,Nb", W::Number(FpsisNb), ltGeneral);
  // For n = 4, s_2 = 200 mm and c_1 = 100 mm this is 2 + (1 - 2) * 0.5 = 1.5. It falls to 1 at s_2
  // = 4 * c_1, and the lower limit holds it there for wider spacing.
  w.Given("ψ_g,Nb", ConeFactors("n^%v + (1 - n^%v) * s_2 / (4 * c_1) ≥ %v", {0.5, 0.5, 1}), ltEN1992_4,
          "7.2.1.8 (7.29)");
  w.Given("n", W::Number(Fn), ltGeneral);
  w.Given("s_2", W::Value(Fs2, kConeLength), ltGeneral);
  w.Given("ψ_g,Nb", W::Number(FpsigNb), ltGeneral);
  w.Given("ψ_ec,Nb", "ψ_ec,N,y * ψ_ec,N,z", ltGeneral);
  w.Given("ψ_ec,Nb,y", "1 / (1 + 2 * e_N,y / (4 * c_1))", ltEN1992_4, "7.2.1.8 (7.30)");
  // As in the cone tables, the x fields appear under the index y and the y fields under z. With e
  // = 20 mm and c_1 = 100 mm the factor is 1 / (1 + 40 / 400) = 0.91.
  w.Given("e_Nb,y", W::Value(FeNx, kConeLength), ltGeneral);
  w.Given("ψ_ec,Nb,y", W::Number(FPsiecnx, 2), ltGeneral);
  w.Given("ψ_ec,Nb,z", "1 / (1 + 2 * e_N,z / (4 * c_1))", ltEN1992_4, "7.2.1.8 (7.30)");
  w.Given("e_Nb,z", W::Value(FeNy, kConeLength), ltGeneral);
  w.Given("ψ_ec,Nb,z", W::Number(FPsiecny, 2), ltGeneral);
  w.Given("N_Rk,cb", W::Value(FNRkcb, kConeForce), ltGeneral);
  w.Given("γ_Mc", W::Number(FGammaMc), ltEN1992_4, "4.4.2.1");
  w.Result("N_Rd,cb", W::Value(FCapacity, kConeForce));
  w.Final("β_N,cb", FEta);
}

}  // namespace korvant
