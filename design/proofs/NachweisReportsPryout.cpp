// Report lines of the pry-out proofs of one anchor and of the anchor group, static, fire,
// seismic and fatigue. The cone values come from the cone record the pry-out record owns.
#include <string>

#include "design/proofs/NachweisClassesPryout.h"
#include "design/proofs/ProofReportWriter.h"

namespace korvant {

namespace {

using namespace report_lines;
constexpr TFormatUnit kPryForce = TFormatUnit::ffu_kN;
constexpr TFormatUnit kPryLength = TFormatUnit::flu_mm;
// Marks plain numbers, such as exponents and the limit 1, in the unit list handed to PryText.
constexpr TFormatUnit kPryNone = TFormatUnit::fu_None;

// PryoutLines handles Static as the remaining case after fire, seismic and fatigue. A new
// enumerator would therefore get the static lines until each of its branches knows it.
enum class TPryoutVariant { Static, Fire, Seismic, Fatigue };

// What one pry-out report needs beyond the common pry-out fields.
struct TPryoutReportInput {
  // The fields below are filled in two steps: PryoutAnchorInput or PryoutGroupInput sets the
  // common ones, then the calling UpdateReport adds those of its variant. A field that is not set
  // keeps its default and would be printed as 0 if a branch read it.
  TPryoutVariant Variant = TPryoutVariant::Static;
  // Decides which of the following fields are read: DuebelNummer only when false,
  // MassgebendeDuebel and eV only when true.
  bool Group = false;
  int DuebelNummer = 0;           // single anchor
  std::string MassgebendeDuebel;  // group
  double VEd = 0;                 // V_Ed of the anchor or V^g_Ed of the group
  double eV = 0;                  // group
  // Every variant prints this value, so each UpdateReport has to set it. Static and seismic take
  // it from the cone record, fire and fatigue from the pry-out record itself.
  double PsiMN = 0;
  double Nrkc0fi = 0;  // fire
  // seismic
  double AlphaGap = 0, AlphaSeis = 0, DeltaVReq = 0, DeltaVSeis = 0, Vrkcpeq = 0;
  // Gates the displacement reduction. While it is false, DeltaVReq and DeltaVSeis are not read.
  bool IsC2 = false;
  // fatigue
  double GammaFfat = 0, DeltaVek = 0, FactorVrkcp = 0, DeltaVrkcp = 0;
};

// Each %v takes the next entry of aValues with the unit at the same index of aUnits, so both lists
// need one entry per placeholder, in the order of the text.
std::string PryText(const std::string& aFormat, const std::vector<double>& aValues,
                    const std::vector<TFormatUnit>& aUnits) {
  return TCustomNachweis::ValueStr(aFormat, aValues, aUnits);
}

// Adds the displacement reduction below the unreduced V_Rd,cp,eq, which PryoutLines must have
// written before because the formulas here refer to it. Without C2 it writes nothing.
void PryoutSeismicReduction(W& w, const TCustomNachweisPryout& r, const TPryoutReportInput& in) {
  if (!in.IsC2) return;
  // The factor is capped at 1. A permitted displacement of 3 mm against 5 mm in the approval gives
  // the ratio form, 3 / 5 = 0.6, while 5 mm or more against 5 mm leaves the resistance as it is,
  // so no displacements are listed.
  if (in.DeltaVReq >= in.DeltaVSeis) {
    w.Formula("V_Rd,cp,eq,red", "1 * V_Rd,cp,eq", "C.6 (C.11a)");
  } else {
    w.Formula("V_Rd,cp,eq,red", "δ_V,Req / δ_V,eq * V_Rd,cp,eq", "C.6 (C.11a)");
    w.Given("δ_V,Req", W::Value(in.DeltaVReq, kPryLength, 2), ltInput);
    w.Given("δ_V,eq", W::Value(in.DeltaVSeis, kPryLength, 2), ltApproval);
  }
  // The reduced value is read from the record and not multiplied here. A group shows it as a
  // result, a single anchor as a given value.
  const std::string capacity = W::Value(r.FCapacity, kPryForce);
  if (in.Group) w.Result("V_Rd,cp,eq,red", capacity);
  else w.Given("V_Rd,cp,eq,red", capacity, ltGeneral);
}

// Writes the whole table from top to bottom: anchor, utilisation formula, action, formulas from
// V_Rd back to N_Rk,c, the cone factors, and then the numbers forward again to the capacity and
// the utilisation. Apart from one division in the seismic branch nothing is calculated, so the
// records must be evaluated before. The order of the calls is the order of the printed lines.
void PryoutLines(W& w, const TCustomNachweisPryout& r, const TCustomNachweisBetonausbruch& cone,
                 const TPryoutReportInput& in) {
  // A narrow member changes symbols and clauses only: h_ef, s_cr,N and c_cr,N get a prime. The
  // numbers come from the same cone fields either way, so those fields must already hold the
  // values that fit the flag.
  const bool narrow = cone.FSchmalesBauteil;
  const bool fire = in.Variant == TPryoutVariant::Fire;
  const bool seismic = in.Variant == TPryoutVariant::Seismic;
  const bool fatigue = in.Variant == TPryoutVariant::Fatigue;
  const bool group = in.Group;
  // Suffix for the symbols all variants share, so N_Rk,c becomes N_Rk,c,fi under fire and stays as
  // it is otherwise.
  const std::string fi = fire ? ",fi" : "";

  if (group) w.Lines().AddLine({}, {}, in.MassgebendeDuebel, {}, ltMassgebendeDuebel, {});
  else w.Lines().AddLine({}, {}, std::to_string(in.DuebelNummer), {}, ltDuebelnummer, {});

  const std::string vEd = group ? "V^g_Ed" : "V_Ed";
  if (fatigue) w.Heading("β_V,cp", std::string("γ_F,fat * ") + (group ? "ΔV^g_Ek" : "ΔV^h_Ek") + " / ΔV_Rd,cp");
  else if (fire) w.Heading("β_V,cp", vEd + " / V_Rd,cp,fi");
  else if (seismic && group) w.Heading("β_V,cp", "V^g_Ed / V^g_Rd,cp,eq");
  else w.Heading("β_V,cp", vEd + " / V_Rd,cp");

  // Fatigue is proved with the load range and its partial factor, so DeltaVek replaces VEd here,
  // although VEd is filled for this variant too.
  if (fatigue) {
    w.Given("γ_F,fat", W::Number(in.GammaFfat), ltEN1992_4, "4.4.2.3");
    w.Action(group ? "ΔV^g_Ek" : "ΔV^h_Ek", in.DeltaVek, kPryForce);
  } else {
    w.Action(vEd, in.VEd, kPryForce);
  }

  if (fire) {
    w.Formula("V_Rd,cp,fi", "V_Rk,cp,fi / γ_Mcp,fi", "7.2.2.1");
  } else if (seismic) {
    w.Formula("V_Rd,cp,eq", "V_Rk,cp,eq / γ_Mcp", "C.5 (C.7)");
    w.Formula("V_Rk,cp,eq", "α_gap * α_eq * V_Rk,cp", "C.5 (C.8)");
    w.Given("α_gap", W::Number(in.AlphaGap), ltGeneral);
    w.Given("α_eq", W::Number(in.AlphaSeis), ltGeneral);
  } else if (fatigue) {
    w.Formula("ΔV_Rd,cp", "ΔV_Rk,cp / γ_Mc,fat", "8.3.1");
    w.Given("ΔV_Rk,cp", PryText("%v * V_Rk,cp", {in.FactorVrkcp}, {kPryNone}), ltApproval);
  } else {
    w.Formula("V_Rd,cp", "V_Rk,cp / γ_Mc", "7.2.2.1");
  }

  if (fire) w.Formula("V_Rk,cp,fi", "k_8 * N_Rk,c,fi", "D.4.3.2 (D.8)");
  else w.Formula("V_Rk,cp", "k_8 * N_Rk,c", "7.2.2.4 (7.39a)");
  w.Given("k_8", W::Number(r.Fk), ltApproval);

  // A single anchor has no eccentricity factor in this formula, and neither has the seismic table.
  // The leading " * " belongs to the text so that the empty case leaves no stray operator.
  const std::string eccentricity = !group || seismic ? "" : fire ? " * ψ_ec,N" : " * ψ_ec,V";
  w.Formula("N_Rk,c" + fi,
            "N^0_Rk,c" + fi + " * A_c,N / A^0_c,N * ψ_s,N * ψ_re,N" + eccentricity + " * ψ_M,N", "7.2.1.4 (7.1)");
  const std::string fc = fire ? "f_ck" : "f'_c";
  // With the exponents filled in, the text reads like k_1 * f'_c^0.5 * h_ef^1.5.
  w.Given("N^0_Rk,c",
          PryText("k_1 * " + fc + (narrow ? "^%v * h'_ef^%v" : "^%v * h_ef^%v"), {0.5, 1.5}, {kPryNone, kPryNone}),
          ltEN1992_4, "7.2.1.4 (7.2)");
  w.Given("k_1", W::Number(cone.Fk1), ltApproval);
  if (fire) w.Given("f_ck", W::Value(cone.Ffck, TFormatUnit::fsu_N_mm2), ltBeton);
  // The group and fire tables cite the clause in their own form.
  if (narrow) w.Given("h'_ef", W::Value(cone.Fhef, kPryLength), ltEN1992_4, group || fire ? "7.2.14 (8)" : "7.2.1.4 (8)");
  else w.Given("h_ef", W::Value(cone.Fhef, kPryLength), ltApproval);
  // Fire lists this value as well, because its own N^0_Rk,c,fi on the next line is a separate
  // number from the cone record.
  w.Given("N^0_Rk,c", W::Value(cone.FNrkc0, kPryForce), ltGeneral);
  if (fire) w.Given("N^0_Rk,c,fi", W::Value(in.Nrkc0fi, kPryForce), ltEN1992_4, "D.4.2.2 (D.2)");
  w.Given("A_c,N", W::Value(cone.FAcn, TFormatUnit::fsu_cm2), ltEN1992_4, "7.2.1.4 (3)");
  // Side length and area are two stored values in different units. A spacing of 300 mm belongs to
  // an area of 900 cm², and the area is not squared here.
  w.Given("A^0_c,N",
          PryText(narrow ? "s'_cr,N² = (%v)² = %v" : "s_cr,N² = (%v)² = %v", {cone.Fscr_N, cone.FAcn0},
                  {kPryLength, TFormatUnit::fsu_cm2}),
          ltEN1992_4, "7.2.1.4 (7.3)");
  // For c = 100 mm and c_cr,N = 150 mm the formula gives 0.7 + 0.3 * 100 / 150 = 0.9. From c =
  // c_cr,N on, the limit 1 applies.
  w.Given("ψ_s,N",
          PryText(narrow ? "%v + %v * c / c'_cr,N ≤ %v" : "%v + %v * c / c_cr,N ≤ %v", {0.7, 0.3, 1},
                  {kPryNone, kPryNone, kPryNone}),
          ltEN1992_4, "7.2.1.4 (7.4)");
  w.Given("c", W::Value(cone.FCmin, kPryLength), ltGeneral);
  // One value for all branches below, which differ only in the symbol and in the source or clause
  // they cite.
  const std::string ccr = W::Value(cone.Fccr_N, kPryLength);
  if (fire) {
    if (narrow) w.Given("c'_cr,N", ccr, ltEN1992_4, "7.2.1.4 (7.10)");
    else w.Given("c_cr,N", ccr, ltGeneral);
  } else if (group) {
    if (narrow) w.Given("c'_cr,N", ccr, ltEN1992_4, "7.2.1.4 (7.4)");
    else w.Given("c_cr,N", ccr, ltApproval);
  } else {
    w.Given(narrow ? "c'_cr,N" : "c_cr,N", ccr, ltGeneral);
  }
  if (group && !fire) w.Given("ψ_s,N", W::Number(cone.FPsisn, 2), ltEN1992_4, "7.2.1.4 (7.4)");
  else w.Given("ψ_s,N", W::Number(cone.FPsisn, 2), ltGeneral);
  w.Given("ψ_re,N", PryText("%v + h_ef / %v ≤ %v", {0.5, 200, 1}, {kPryNone, kPryLength, kPryNone}), ltEN1992_4,
          "7.2.1.4 (7.5)");
  // The empty symbol places the number below the formula of ψ_re,N without repeating its name. An
  // h_ef of 80 mm gives 0.5 + 80 / 200 = 0.9, and 100 mm reaches the limit 1.
  w.Given("", W::Number(cone.FPsiren, 2), ltGeneral);
  if (group) {
    // The fire table names the eccentricity of the tension resultant, the others that of the shear.
    const std::string e = fire ? "e_N" : "e_V";
    const std::string psi = fire ? "ψ_ec,N" : "ψ_ec,V";
    w.Given(psi, "1 / (1 + 2 * " + e + (narrow ? " / s'_cr,N)" : " / s_cr,N)"), ltEN1992_4, "7.2.1.4 (7.6)");
    // The record's x component is reported as y and its y component as z. The components come from
    // the cone record, the resulting eccentricity below from the group record.
    w.Given(e + ",y", W::Value(cone.FeNx, kPryLength), ltGeneral);
    w.Given(e + ",z", W::Value(cone.FeNy, kPryLength), ltGeneral);
    w.Given(e, W::Value(in.eV, kPryLength), ltGeneral);
    w.Given(psi, W::Number(cone.FPsiecn, 2), ltGeneral);
  }
  w.Given("ψ_M,N", W::Number(in.PsiMN, 2), ltEN1992_4, "7.2.1.4 (7.7)");
  w.Given("N_Rk,c" + fi, W::Value(cone.FNrkc, kPryForce), ltGeneral);
  w.Given("V_Rk,cp" + fi, W::Value(r.FVrkcp, kPryForce), ltGeneral);
  if (fire) {
    // FGammaMcp serves all variants under different symbols, so the record must hold the factor of
    // its own variant.
    w.Given("γ_Mcp,fi", W::Number(r.FGammaMcp), ltApproval);
    w.Result("V_Rd,cp,fi", W::Value(r.FCapacity, kPryForce));
  } else if (seismic) {
    w.Given("V_Rk,cp,eq", W::Value(in.Vrkcpeq, kPryForce), ltGeneral);
    w.Given("γ_Mcp", W::Number(r.FGammaMcp), ltApproval);
    // Divided here because under C2 FCapacity is printed as the reduced resistance, while this
    // line has to show the one before the reduction.
    w.Result("V_Rd,cp,eq", W::Value(in.Vrkcpeq / r.FGammaMcp, kPryForce));
    PryoutSeismicReduction(w, r, in);
  } else if (fatigue) {
    w.Given("ΔV_Rk,cp", W::Value(in.DeltaVrkcp, kPryForce), ltGeneral);
    w.Given("γ_Mc,fat", W::Number(r.FGammaMcp), ltApproval);
    w.Result("ΔV_Rd,cp", W::Value(r.FCapacity, kPryForce));
  } else {
    w.Given("γ_Mc", W::Number(r.FGammaMcp), ltEN1992_4, "4.4.2.1");
    w.Result("V_Rd,cp", W::Value(r.FCapacity, kPryForce));
  }
  w.Final("β_V,cp", r.FEta);
}

// Fills what all single-anchor variants share and leaves Group false. ψ_M,N is left to the caller
// because its source depends on the variant.
TPryoutReportInput PryoutAnchorInput(const TCustomNachweisPryoutDuebel& r, TPryoutVariant aVariant) {
  TPryoutReportInput in;
  in.Variant = aVariant;
  in.DuebelNummer = r.FDuebelNummer;
  in.VEd = r.FVsdh;
  return in;
}

TPryoutReportInput PryoutGroupInput(const TCustomNachweisPryoutGruppe& r, TPryoutVariant aVariant) {
  TPryoutReportInput in;
  in.Variant = aVariant;
  in.Group = true;
  in.MassgebendeDuebel = r.FMassgebendeDuebel;
  in.VEd = r.FVsdg;
  in.eV = r.FeV;
  return in;
}

// A template because it reads the same field names from the single-anchor and the group record.
// Betonausbruch() is dereferenced, so the cone record must exist.
template <class TSeismic>
void PryoutSeismicInput(TPryoutReportInput& in, const TSeismic& r) {
  in.AlphaGap = r.FAlphaGap;
  in.AlphaSeis = r.FAlphaSeis;
  in.DeltaVReq = r.FDeltaVReq;
  in.DeltaVSeis = r.FDeltaVSeis;
  in.IsC2 = r.FIsC2;
  in.Vrkcpeq = r.FVrkcpeq;
  in.PsiMN = r.Betonausbruch()->FPsiMN;
}

// Here ψ_M,N comes from the fatigue record itself, not from its cone record as in
// PryoutSeismicInput.
template <class TFatigue>
void PryoutFatigueInput(TPryoutReportInput& in, const TFatigue& r) {
  in.PsiMN = r.FPsiMn;
  in.GammaFfat = r.FGammaFfat;
  in.DeltaVek = r.FDeltaVek;
  in.FactorVrkcp = r.FFactorVrkcp;
  in.DeltaVrkcp = r.FDeltaVrkcp;
}

}  // namespace

// All UpdateReport methods here follow one pattern: base call, writer on FReportResult, input,
// lines. FReportResult must be set once the base call returns, and Betonausbruch() must not be
// null, since both are dereferenced.
void TNachweisPryoutDuebelEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  auto in = PryoutAnchorInput(*this, TPryoutVariant::Static);
  in.PsiMN = Betonausbruch()->FPsiMN;
  PryoutLines(w, *this, *Betonausbruch(), in);
}

void TNachweisPryoutGruppeEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  auto in = PryoutGroupInput(*this, TPryoutVariant::Static);
  in.PsiMN = Betonausbruch()->FPsiMN;
  PryoutLines(w, *this, *Betonausbruch(), in);
}

// Fire needs two values the static report does not: its own ψ_M,N and the fire value of N^0_Rk,c.
void TNachweisPryoutDuebelFireEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  auto in = PryoutAnchorInput(*this, TPryoutVariant::Fire);
  in.PsiMN = FPsiMn;
  in.Nrkc0fi = Betonausbruch()->FNrkc0fi;
  PryoutLines(w, *this, *Betonausbruch(), in);
}

void TNachweisPryoutGruppeFireEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  auto in = PryoutGroupInput(*this, TPryoutVariant::Fire);
  in.PsiMN = FPsiMn;
  in.Nrkc0fi = Betonausbruch()->FNrkc0fi;
  PryoutLines(w, *this, *Betonausbruch(), in);
}

void TNachweisPryoutDuebelSeismicEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  auto in = PryoutAnchorInput(*this, TPryoutVariant::Seismic);
  PryoutSeismicInput(in, *this);
  PryoutLines(w, *this, *Betonausbruch(), in);
}

void TNachweisPryoutGruppeSeismicEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  auto in = PryoutGroupInput(*this, TPryoutVariant::Seismic);
  PryoutSeismicInput(in, *this);
  PryoutLines(w, *this, *Betonausbruch(), in);
}

void TNachweisPryoutDuebelDynamicEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  auto in = PryoutAnchorInput(*this, TPryoutVariant::Fatigue);
  PryoutFatigueInput(in, *this);
  PryoutLines(w, *this, *Betonausbruch(), in);
}

void TNachweisPryoutGruppeDynamicEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  auto in = PryoutGroupInput(*this, TPryoutVariant::Fatigue);
  PryoutFatigueInput(in, *this);
  PryoutLines(w, *this, *Betonausbruch(), in);
}

}  // namespace korvant
