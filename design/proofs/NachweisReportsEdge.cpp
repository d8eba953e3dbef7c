// Report lines of the concrete edge proofs: static, fire, seismic and fatigue.
#include <numbers>
#include <string>

#include "design/proofs/NachweisClassesEdge.h"
#include "design/proofs/ProofReportWriter.h"

namespace korvant {

namespace {

using namespace report_lines;
// Writes the calculation table of the concrete edge proof under shear, with one routine,
// EdgeLines, for the static, fire, seismic and fatigue variants. Each UpdateReport runs the base
// version, then passes its own object twice: as the common edge fields and, except for static, as
// a typed pointer to the variant's extra fields. EdgeLines picks symbols, clauses and additional
// lines from the variant and from whether the member is narrow. The values come from members
// filled beforehand; the quotient V_Rk,c,eq / γ_Mc and the angle in degrees are worked out while
// writing.
constexpr TFormatUnit kEdgeForce = TFormatUnit::ffu_kN;
constexpr TFormatUnit kEdgeLength = TFormatUnit::flu_mm;

enum class TEdgeVariant { Static, Fire, Seismic, Fatigue };

// Plain numbers with two decimals each, in the process number format.
std::string EdgeFactors(const std::string& aFormat, const std::vector<double>& aValues) {
  return TCustomNachweis::ValueStr(aFormat, aValues, std::vector<TFormatUnit>(aValues.size(), TFormatUnit::fu_None));
}

// What the variants add to the common edge fields.
struct TEdgeReportInput {
  // Variant decides which pointer EdgeLines follows, and it does so without a null test. A variant
  // other than Static therefore needs its matching pointer set; the other two may stay null.
  TEdgeVariant Variant = TEdgeVariant::Static;
  const TCustomNachweisBetonkantenbruchFire* Fire = nullptr;
  const TCustomNachweisBetonkantenbruchSeismicEN1992_4* Seismic = nullptr;
  const TNachweisBetonkantenbruchDynamicEN1992_4_Mech* Fatigue = nullptr;
};

// Ends the seismic table in place of the common result line. Without C2 it stops after the
// unreduced value. With C2 a required displacement of 2 mm against 5 mm gives the factor 0.4,
// while an equal or larger one gives 1.
void EdgeSeismicResistance(W& w, const TCustomNachweisBetonkantenbruchSeismicEN1992_4& s) {
  w.Given("V_Rd,c,eq", W::Value(s.FVrkceq / s.FGammaMc, kEdgeForce), ltGeneral);
  if (!s.FIsC2) return;
  if (s.FDeltaVReq >= s.FDeltaVSeis) {
    w.Formula("V_Rd,c,eq,red", "1 * V_Rd,c,eq", "C.6 (C.11a)");
  } else {
    w.Formula("V_Rd,c,eq,red", "δ_V,Req / δ_V,eq * V_Rd,c,eq", "C.6 (C.11a)");
    w.Given("δ_V,Req", W::Value(s.FDeltaVReq, kEdgeLength, 2), ltInput);
    w.Given("δ_V,eq", W::Value(s.FDeltaVSeis, kEdgeLength, 2), ltApproval);
  }
  w.Given("V_Rd,c,eq,red", W::Value(s.FCapacity, kEdgeForce), ltGeneral);
}

void EdgeLines(W& w, const TCustomNachweisBetonkantenbruch& r, const TEdgeReportInput& in) {
  const bool narrow = r.FIsSchmalesBauteil;
  const bool fire = in.Variant == TEdgeVariant::Fire;
  const bool seismic = in.Variant == TEdgeVariant::Seismic;
  const bool fatigue = in.Variant == TEdgeVariant::Fatigue;
  // Goes into the formulas below as text, so one set of format strings covers normal and narrow
  // members. The matching number is chosen separately at the c_1 line.
  const std::string c1 = narrow ? "c'_1" : "c_1";

  // Heading and action.
  if (fatigue) {
    w.Heading("β_V,c", "γ_F,fat * ΔV^g_Ek / ΔV_Rd,c");
    w.Given("γ_F,fat", W::Number(in.Fatigue->FGammaFfat), ltEN1992_4, "4.4.2.3");
    w.Action("ΔV^g_Ek", in.Fatigue->FDeltaVek, kEdgeForce);
  } else {
    w.Heading("β_V,c", fire ? "V^g_Ed / V_Rd,c" : seismic ? "V_Ed / V_Rd,c,eq" : "V_Ed / V_Rd,c");
    w.Action("V_Ed", r.FVsd, kEdgeForce);
  }

  // The design resistance, reduced by 0.8 where the two-anchor interaction factor applies.
  const std::string rd = fire ? "V_Rd,c,fi" : seismic ? "V_Rd,c,eq" : fatigue ? "ΔV_Rd,c" : "V_Rd,c";
  const std::string rkQuotient = fire      ? "V_Rk,c,fi / γ_Mc,fi"
                                 : seismic ? "V_Rk,c,eq / γ_Mc,V"
                                 : fatigue ? "ΔV_Rk,c / γ_Mc,fat"
                                           : "V_Rk,c / γ_Mc,V";
  const std::string rdClause = fatigue ? "8.3.1" : "7.2.2.1";
  if (r.FConsiderFactorInteraction) {
    const std::string reductionClause = fire || seismic ? " + 7.2.2.5 (6)" : " + 7.2.2.5 (8)";
    // The quotient text becomes part of the format string, so it must not contain a percent sign.
    // For V_Rk,c = 50 kN and γ_Mc,V = 1.5 the line stands for 0.8 * 33.3 = 26.7 kN.
    w.Given(rd, TCustomNachweis::ValueStr("%v * " + rkQuotient, {0.8}), ltEN1992_4, rdClause + reductionClause);
  } else {
    w.Formula(rd, rkQuotient, rdClause);
  }

  if (seismic) {
    w.Formula("V_Rk,c,eq", "α_gap * α_eq * V_Rk,c", "C.5 (C.8)");
    w.Given("α_gap", W::Number(in.Seismic->FAlphaGap), ltGeneral);
    w.Given("α_eq", W::Number(in.Seismic->FAlphaSeis), ltGeneral);
  }
  if (fatigue) w.Given("ΔV_Rk,c", EdgeFactors("%v * V_Rk,c", {in.Fatigue->FFactorVRkc}), ltApproval);
  if (fire) {
    w.Formula("V_Rk,c,fi", "V^0_Rk,c,fi * A_c,V / A^0_c,V * ψ_s,V * ψ_h,V * ψ_α,V * ψ_ec,V * ψ_re,V", "7.2.2.5 (7.40)");
    // The fire resistance class R120 and above takes the smaller share of V^0_Rk,c.
    const bool r120 = in.Fire->FfwtR120;
    // A basic value of 40 kN leaves 8 kN with the share 0.2 and 10 kN with 0.25. The clause is
    // chosen by the same flag, so keep the two choices together.
    w.Given("V^0_Rk,c,fi", EdgeFactors("%v * V^0_Rk,c", {r120 ? 0.2 : 0.25}), ltEN1992_4,
            r120 ? "D.4.3.3 (D.11)" : "D.4.3.3 (D.10)");
  } else {
    w.Formula("V_Rk,c", "V^0_Rk,c * A_c,V / A^0_c,V * ψ_s,V * ψ_h,V * ψ_ec,V * ψ_α,V * ψ_re,V", "7.2.2.5 (7.40)");
  }

  // V^0_Rk,c and its inputs.
  std::string v0;
  // The three branches give the same formula and differ in how the exponents are written. Fire,
  // seismic with normal width, and narrow static or fatigue pass them through the number format;
  // narrow seismic and normal static or fatigue use fixed text.
  if (fire || (!narrow && seismic)) v0 = EdgeFactors("k_9 * d_nom^α * h_ef^β * f_ck^%v * " + c1 + "^%v", {0.5, 1.5});
  else if (narrow && !seismic) v0 = EdgeFactors("k_9 * d_nom^α * h_ef^β * f_ck^%v * c'_1^%v", {0.5, 1.5});
  else v0 = "k_9 * d_nom^α * h_ef^β * f_ck^0.5 * " + c1 + "^1.5";
  w.Given("V^0_Rk,c", v0, ltEN1992_4, "7.2.2.5 (7.41)");
  w.Given("k_9", W::Number(r.Fk1), ltEN1992_4, "7.2.2.5 (5)");
  w.Given("d_nom", W::Value(r.Fdnom, kEdgeLength), ltApproval);
  auto hefLine = [&] { w.Given("h_ef", W::Value(r.Fhef, kEdgeLength), ltApproval); };
  // In the fire report of a narrow member h_ef follows c'_1.
  const bool hefAfterC1 = fire && narrow;
  // This condition and the one after the c_1 line exclude each other, so h_ef is printed exactly
  // once.
  if (!hefAfterC1) hefLine();
  const std::string alpha = seismic && narrow
                                ? TCustomNachweis::ValueStr("0.1 * (l_f / c'_1)^0.5 = %v", {r.Falpha}, {TFormatUnit::fu_None})
                                : EdgeFactors("%v * (l_f / " + c1 + ")^%v = %v", {0.1, 0.5, r.Falpha});
  w.Given("α", alpha, ltEN1992_4, "7.2.2.5 (7.42)");
  w.Given("l_f", fire ? W::Value(r.Fhef, kEdgeLength) : TCustomNachweis::ValueStr("%v mm", {r.Fhef}), ltApproval);
  // A narrow member shows Fc1_ under the primed symbol, other members Fc1. Both choices hang on
  // the same flag, so symbol and value agree.
  w.Given(c1, W::Value(narrow ? r.Fc1_ : r.Fc1, kEdgeLength), ltGeneral);
  if (hefAfterC1) hefLine();
  w.Given("β", EdgeFactors("%v * (d_nom / " + c1 + ")^%v = %v", {0.1, 0.2, r.Fbeta}), ltEN1992_4, "7.2.2.5 (7.43)");
  w.Given("f_ck", W::Value(r.Ffck, TFormatUnit::fsu_N_mm2), ltBeton);
  w.Given("V^0_Rk,c", W::Value(r.FVrkc0, kEdgeForce), ltGeneral);
  if (fire) w.Given("V^0_Rk,c,fi", W::Value(in.Fire->FVrkc0fi, kEdgeForce), ltGeneral);

  // Areas and factors.
  w.Given("A_c,V", W::Value(r.FAcv, TFormatUnit::fsu_cm2), ltEN1992_4, "7.2.2.5 (6)");
  // For c_1 = 100 mm this is 4.5 * 10000 mm², printed as 450 cm².
  w.Given("A^0_c,V",
          TCustomNachweis::ValueStr("%v * " + c1 + "² = %v", {4.5, r.FAcv0}, {TFormatUnit::fu_None, TFormatUnit::fsu_cm2}),
          ltEN1992_4, "7.2.2.5 (7.44)");
  w.Given("ψ_s,V", EdgeFactors("%v + %v * c_2 / (%v * " + c1 + ") ≤ %v", {0.7, 0.3, 1.5, 1}), ltEN1992_4,
          "7.2.2.5 (7.45)");
  if (fire) w.Given("c_2", W::Value(r.Fc2, kEdgeLength), ltGeneral);
  // The symbol is repeated where an input line stands between formula and value. For ψ_s,V that is
  // the fire table with its c_2 line, for ψ_h,V below it is the other variants with their h line,
  // hence the opposite conditions.
  w.Given(fire ? "ψ_s,V" : "", W::Number(r.FPsisv, 2), ltGeneral);
  w.Given("ψ_h,V", EdgeFactors("(%v * " + c1 + " / h)^%v ≥ %v", {1.5, 0.5, 1}), ltEN1992_4, "7.2.2.5 (7.46)");
  if (!fire) w.Given("h", W::Value(r.Fh, kEdgeLength), ltGeneral);
  w.Given(fire ? "" : "ψ_h,V", W::Number(r.FPsihv, 2), ltGeneral);
  // The factor runs from 1 for α_V = 0° to 2 for 90°, where the cosine vanishes and 1 / (1 / 2)² =
  // 4 remains under the root.
  w.Given("ψ_α,V", EdgeFactors("(1 / [(cosα_V)² + (sinα_V / %v)²])^%v ≥ %v", {2, 0.5, 1}), ltEN1992_4,
          "7.2.2.5 (7.48)");
  // FalphaV is held in radians and converted just for display, so π / 2 is shown as 90°.
  w.Given("α_V", EdgeFactors("%v°", {r.FalphaV * 180 / std::numbers::pi}), ltEN1992_4, "7.2.2.5 (10)");
  w.Given("ψ_α,V", W::Number(r.FPsiav, 2), ltGeneral);
  w.Given("ψ_ec,V", EdgeFactors("1 / (1 + 2 * e_V / (3 * " + c1 + ")) ≤ %v", {1}), ltEN1992_4, "7.2.2.5 (7.47)");
  w.Given("e_V", W::Value(r.FeV, kEdgeLength), ltGeneral);
  w.Given("ψ_ec,V", W::Number(r.FPsiecv, 2), ltGeneral);
  w.Given("ψ_re,V", W::Number(r.FPsirev, 2), ltEN1992_4, fire ? "7.2.2.5 (11)" : "7.2.2.5 (10)");

  // Resistances and result.
  w.Given(fire ? "V_Rk,c,fi" : "V_Rk,c", W::Value(r.FVrkc, kEdgeForce), ltGeneral);
  if (seismic) w.Given("V_Rk,c,eq", W::Value(in.Seismic->FVrkceq, kEdgeForce), ltGeneral);
  if (fatigue) w.Given("ΔV_Rk,c", W::Value(in.Fatigue->FDeltaVRkc, kEdgeForce), ltGeneral);
  // One member holds the partial factor of whichever variant is running; just its symbol changes.
  w.Given(fire ? "γ_Mc,fi" : fatigue ? "γ_Mc,fat" : "γ_Mc,V", W::Number(r.FGammaMc), ltApproval);
  if (seismic) EdgeSeismicResistance(w, *in.Seismic);
  else w.Result(rd, W::Value(r.FCapacity, kEdgeForce));
  w.Final("β_V,c", r.FEta);
}

}  // namespace

void TNachweisBetonkantenbruchEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  EdgeLines(w, *this, {});
}

void TNachweisBetonkantenbruchFireEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  // The braces fill the struct in the order variant, fire, seismic, fatigue. The pointer has to
  // stand in the place that belongs to the variant, here and in the two methods below.
  EdgeLines(w, *this, {TEdgeVariant::Fire, this, nullptr, nullptr});
}

void TNachweisBetonkantenbruchSeismicEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  EdgeLines(w, *this, {TEdgeVariant::Seismic, nullptr, this, nullptr});
}

void TNachweisBetonkantenbruchDynamicEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  EdgeLines(w, *this, {TEdgeVariant::Fatigue, nullptr, nullptr, this});
}

}  // namespace korvant
