// Report lines of the splitting proofs (normal, the special cases W-FAZ and W-VIZ, seismic,
// fatigue W-VIZ) and of the splitting reinforcement.
#include <string>

#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "design/proofs/NachweisClassesSplitting.h"
#include "design/proofs/ProofReportWriter.h"

namespace korvant {

namespace {

using namespace report_lines;
constexpr TFormatUnit kSplitForce = TFormatUnit::ffu_kN;
constexpr TFormatUnit kSplitLength = TFormatUnit::flu_mm;
// Unit entry for plain numbers in the value lists of SplitText.
constexpr TFormatUnit kSplitNone = TFormatUnit::fu_None;

// Values and units are matched by index, one pair for each %v in the order of the text.
std::string SplitText(const std::string& aFormat, const std::vector<double>& aValues,
                      const std::vector<TFormatUnit>& aUnits) {
  return TCustomNachweis::ValueStr(aFormat, aValues, aUnits);
}

// The search resumes behind the inserted text. That is what lets "*" become " * " without finding
// its own output again: in "a*b" the match is at 1 and the next search starts at 4. aFrom must not
// be empty, as an empty text matches at every position and the loop would not end.
void SplitReplaceAll(std::string& aText, const std::string& aFrom, const std::string& aTo) {
  for (std::size_t pos = aText.find(aFrom); pos != std::string::npos; pos = aText.find(aFrom, pos + aTo.size()))
    aText.replace(pos, aFrom.size(), aTo);
}

// Replaces every occurrence of the ASCII name aFrom in any case.
void SplitReplaceName(std::string& aText, const std::string& aFrom, const std::string& aTo) {
  // The search runs on a lower-case copy while the replacement goes into the original, so the rest
  // of the text keeps its case. This needs a copy of the same length as aText.
  const std::string from = LowerCaseAscii(aFrom);
  std::string lower = LowerCaseAscii(aText);
  for (std::size_t pos = lower.find(from); pos != std::string::npos; pos = lower.find(from, pos + aTo.size())) {
    // Both strings get the same replacement. If only one were changed, the positions found in the
    // copy would no longer fit the text after the first match.
    aText.replace(pos, aFrom.size(), aTo);
    lower.replace(pos, aFrom.size(), aTo);
  }
}

// Which form of the splitting table a record writes.
struct TSplittingReportForm {
  // The UpdateReport methods fill this struct by position. Changing the order of the fields can
  // swap Nrksp0 and Nrkp without a compiler error, as both are double.
  double Nrksp0 = 0;                  // N^0_Rk,sp as the proof used it
  bool ShowNrksp0Derivation = false;  // min(N_Rk,p, N^0_Rk,c) with its inputs, else the approval value
  // Read only when ShowNrksp0Derivation is set.
  double Nrkp = 0;                    // N_Rk,p of that derivation
  // The normal record, whose c_cr,sp may come from a catalogue formula (rows 18' to 23');
  // nullptr where row 18 is always written.
  const TNachweisSpaltenEN1992_4_Mech* Formulas = nullptr;
  // At most one of Seismic and Fatigue is meant to be set, and Seismic is tested first. With both
  // null the static table is written. The pointers refer to the record being reported and own
  // nothing.
  const TCustomNachweisSpaltenSeismicEN1992_4* Seismic = nullptr;
  const TCustomNachweisSpaltenDynamicEN1992_4* Fatigue = nullptr;
};

// Writes c_cr,sp either as one value or as the catalogue formula, followed by the quantities it
// may use and then the value.
void SplittingCcrLines(W& w, const TCustomNachweisSpalten& r, const TNachweisSpaltenEN1992_4_Mech* aFormulas) {
  // A catalogue text that is just a number, such as "120", has nothing to explain, so only the
  // value is shown. A text such as "1.5*hef" does not parse as a number and takes the longer form.
  if (!aFormulas || TryStrToFloat(aFormulas->Fccr_sp_Formel)) {
    w.Given("c_cr,sp", W::Value(r.Fccr_sp, kSplitLength), ltGeneral);
    return;
  }
  const auto& f = *aFormulas;
  w.Given("c_cr,sp", TNachweisSpaltenEN1992_4_Mech::FormulaDisplay(f.Fccr_sp_Formel), ltApproval);
  // A_sp and h_sp are optional. An empty formula text drops both the formula and its value, so no
  // unexplained number is left in the table.
  if (!f.FA_sp_Formel.empty()) {
    w.Given("A_sp", TNachweisSpaltenEN1992_4_Mech::FormulaDisplay(f.FA_sp_Formel), ltApproval);
    w.Given("", W::Value(f.FAsp, TFormatUnit::fsu_mm2), ltGeneral);
  }
  if (!f.Fh_sp_Formel.empty()) {
    w.Given("h_sp", TNachweisSpaltenEN1992_4_Mech::FormulaDisplay(f.Fh_sp_Formel), ltApproval);
    w.Given("", W::Value(f.Fhsp, kSplitLength), ltGeneral);
  }
  w.Given("c_cr,sp", W::Value(r.Fccr_sp, kSplitLength), ltGeneral);
}

// Writes one table for all splitting proofs. The variants differ at the head, in the origin of
// N^0_Rk,sp and at the end, while the geometry and ψ factors between are common. The values are
// those of the evaluated record, apart from the unreduced seismic resistance, which is divided
// here.
void SplittingLines(W& w, const TCustomNachweisSpalten& r, const TSplittingReportForm& aForm) {
  const auto* seismic = aForm.Seismic;
  const auto* fatigue = aForm.Fatigue;
  w.Lines().AddLine({}, {}, r.FMassgebendeDuebel, {}, ltMassgebendeDuebel, {});
  // Shared by the three heads below, so that the product is the same in each variant.
  const std::string rk = "N^0_Rk,sp * A_c,N / A^0_c,N * ψ_s,N * ψ_re,N * ψ_ec,N * ψ_h,sp";
  if (seismic) {
    w.Heading("β_N,sp", "N^g_Ed / N_Rd,sp,eq");
    w.Action("N^g_Ed", r.FNsdg, kSplitForce);
    w.Formula("N_Rd,sp,eq", "N_Rk,sp,eq / γ_Msp", "C.5 (C.7)");
    w.Formula("N_Rk,sp,eq", "α_gap * α_eq * N_Rk,sp", "C.5 (C.8)");
    w.Formula("N_Rk,sp", rk, "7.2.1.7 (7.23)");
    w.Given("α_gap", W::Number(seismic->FAlphaGap), ltGeneral);
    w.Given("α_eq", W::Number(seismic->FAlphaSeis), ltGeneral);
  } else if (fatigue) {
    w.Heading("β_N,sp", "γ_F,fat * ΔN^g_Ek / ΔN_Rd,sp");
    w.Given("γ_F,fat", W::Number(fatigue->FGammaFfat), ltEN1992_4, "4.4.2.3");
    w.Action("ΔN^g_Ek", fatigue->FDeltaNEk, kSplitForce);
    w.Formula("ΔN_Rd,sp", "ΔN_Rk,sp / γ_Mc,fat", "8.3.1");
    w.Given("ΔN_Rk,sp", SplitText("%v * N_Rk,sp", {fatigue->FFactorNrksp}, {kSplitNone}), ltApproval);
    w.Formula("N_Rk,sp", rk, "7.2.1.7 (7.23)");
  } else {
    w.Heading("β_N,sp", "N^g_Ed / N_Rd,sp");
    w.Action("N^g_Ed", r.FNsdg, kSplitForce);
    w.Formula("N_Rd,sp", "N_Rk,sp / γ_Msp", "7.2.1.2");
    w.Formula("N_Rk,sp", rk, "7.2.1.7 (7.23)");
  }
  // The smaller of the two resistances governs: 16 kN for pull-out and 25 kN for the cone give 16
  // kN. The minimum is not formed here, Nrksp0 has to be the value the proof used.
  if (aForm.ShowNrksp0Derivation) {
    w.Formula("N^0_Rk,sp", "Min(N_Rk,p , N^0_Rk,c)", "7.2.1.7 (2d)");
    w.Given("N_Rk,p", W::Value(aForm.Nrkp, kSplitForce), ltEN1992_4, "7.2.1.5 (7.11)");
    w.Given("N^0_Rk,c", SplitText("k_1 * f_c^%v * h_ef^%v", {0.5, 1.5}, {kSplitNone, kSplitNone}), ltEN1992_4,
            "7.2.1.4 (7.2)");
    w.Given("k_1", W::Number(r.Fk1), ltEN1992_4, "7.2.1.4 (2)");
    w.Given("h_ef", W::Value(r.Fhef, kSplitLength), ltApproval);
    w.Given("f_c", W::Value(r.Ffck, TFormatUnit::fsu_N_mm2), ltGeneral);
    w.Given("N^0_Rk,c", W::Value(r.FNrkc0, kSplitForce), ltGeneral);
    w.Given("N^0_Rk,sp", W::Value(aForm.Nrksp0, kSplitForce), ltEN1992_4, "7.2.1.7 (2d)");
  } else {
    w.Given("N^0_Rk,sp", W::Value(aForm.Nrksp0, kSplitForce), ltApproval);
  }
  w.Given("A_c,N", W::Value(r.FAcn, TFormatUnit::fsu_cm2), ltEN1992_4, "7.2.1.7 (2c)");
  w.Given("A^0_c,N", SplitText("s_cr,sp² = (%v)² = %v", {r.Fscr_sp, r.FAcn0}, {kSplitLength, TFormatUnit::fsu_cm2}),
          ltEN1992_4, "7.2.1.7 (2c)");
  w.Given("ψ_s,N", SplitText("%v + %v * c / c_cr,sp ≤ %v", {0.7, 0.3, 1}, {kSplitNone, kSplitNone, kSplitNone}),
          ltEN1992_4, "7.2.1.7 (2c)");
  w.Given("c", W::Value(r.FCmin, kSplitLength), ltGeneral);
  SplittingCcrLines(w, r, aForm.Formulas);
  w.Given("ψ_s,N", W::Number(r.FPsisn, 2), ltGeneral);
  w.Given("ψ_re,N", SplitText("%v + h_ef / %v ≤ %v", {0.5, 200, 1}, {kSplitNone, kSplitLength, kSplitNone}),
          ltEN1992_4, "7.2.1.7 (2c)");
  w.Given("", W::Number(r.FPsiren, 2), ltGeneral);
  // The factor is split by axis: both partial factors are derived first, then their product is
  // shown. An eccentricity of 30 mm with s_cr,sp = 300 mm gives 1 / (1 + 60 / 300) = 0.83.
  w.Given("ψ_ec,N", "ψ_ec,N,y * ψ_ec,N,z", ltGeneral);
  w.Given("ψ_ec,N,y", "1 / (1 + 2 * e_N,y / s_cr,sp)", ltEN1992_4, "7.2.1.7 (2c)");
  // The x fields of the record belong to the y axis of the report and the y fields to its z axis,
  // for the eccentricities and for the partial factors alike.
  w.Given("e_N,y", W::Value(r.FeNx, kSplitLength), ltGeneral);
  w.Given("ψ_ec,N,y", W::Number(r.FPsiecnx, 2), ltGeneral);
  w.Given("ψ_ec,N,z", "1 / (1 + 2 * e_N,z / s_cr,sp)", ltEN1992_4, "7.2.1.7 (2c)");
  w.Given("e_N,z", W::Value(r.FeNy, kSplitLength), ltGeneral);
  w.Given("ψ_ec,N,z", W::Number(r.FPsiecny, 2), ltGeneral);
  w.Given("ψ_ec,N", W::Number(r.FPsiecn, 2), ltGeneral);
  // The seismic table closes the max term with round brackets, the others with braces.
  const std::string open = seismic ? "(" : "{";
  const std::string close = seismic ? ")" : "}";
  const std::string afterMax = seismic ? "; 2)" : " ; 2)";
  // With h = 200, h_min = 100, h_ef = 60 and c_1 = 60 mm the first term is 2^(2/3) = 1.59 and the
  // second (150 / 100)^(2/3) = 1.31, so 1.31 governs. The factor never exceeds 2.
  w.Given("ψ_h,sp",
          SplitText("min((h / h_min)^2/3 ; max" + open + "1 ; ((h_ef + %v * c_1) / h_min)^2/3 " + close + afterMax,
                    {1.5}, {kSplitNone}),
          ltEN1992_4, "7.2.1.7 (7.24)");
  // The formula with its numbers is too long for one line. This line opens the min bracket and the
  // next one closes it, so the two must stay together.
  w.Given("", SplitText("min(%v / %v)^2/3 ;", {r.Fh, r.Fhmin}, {kSplitLength, kSplitLength}), ltGeneral);
  w.Lines().AddLine({}, {},
                    SplitText("max" + open + "1 ; ((%v + %v * %v) / %v)^2/3 " + close + afterMax,
                              {r.Fhef, 1.5, r.FCmin, r.Fhmin}, {kSplitLength, kSplitNone, kSplitLength, kSplitLength}),
                    {}, ltGeneral, {});
  w.Given("ψ_h,sp", W::Number(r.FPsihsp, 2), ltGeneral);
  w.Given("N_Rk,sp", W::Value(r.FNrksp, kSplitForce), ltGeneral);
  if (seismic) {
    w.Given("N_Rk,sp,eq", W::Value(seismic->FNrkspeq, kSplitForce), ltGeneral);
    w.Given("γ_Msp", W::Number(r.FGammaMsp), ltApproval);
    // FCapacity cannot be used here, because under C2 it is the reduced resistance printed further
    // down.
    w.Given("N_Rd,sp,eq", W::Value(seismic->FNrkspeq / r.FGammaMsp, kSplitForce), ltGeneral);
    if (seismic->FIsC2) {
      // A required displacement of 2 mm against 4 mm halves the resistance. If the required one is
      // equal or larger, the factor stays 1 and the displacements are not listed.
      if (seismic->FDeltaNReq < seismic->FDeltaNSeis) {
        w.Formula("N_Rd,sp,eq,red", "δ_N,Req / δ_N,eq * N_Rd,sp,eq", "C.6 (C.11a)");
        w.Given("δ_N,Req", W::Value(seismic->FDeltaNReq, kSplitLength, 2), ltInput);
        w.Given("δ_N,eq", W::Value(seismic->FDeltaNSeis, kSplitLength, 2), ltApproval);
      } else {
        w.Formula("N_Rd,sp,eq,red", "1 * N_Rd,sp,eq", "C.6 (C.11a)");
      }
      w.Result("N_Rd,sp,eq,red", W::Value(r.FCapacity, kSplitForce));
    }
  } else if (fatigue) {
    w.Given("ΔN_Rk,sp", W::Value(fatigue->FDeltaNrksp, kSplitForce), ltGeneral);
    // The same field as γ_Msp in the other variants, here holding the fatigue factor.
    w.Given("γ_Mc,fat", W::Number(r.FGammaMsp), ltApproval);
    w.Result("ΔN_Rd,sp", W::Value(r.FCapacity, kSplitForce));
  } else {
    w.Given("γ_Msp", W::Number(r.FGammaMsp), ltEN1992_4, "4.4.2.1");
    w.Result("N_Rd,sp", W::Value(r.FCapacity, kSplitForce));
  }
  w.Final("β_N,sp", r.FEta);
}

}  // namespace

// Turns a catalogue formula into display text in three steps whose order matters: operators,
// decimal separators, symbols. With a comma as separator, "1.5*hef" becomes "1.5 * hef", then "1,5
// * hef" and finally "1,5 * h_ef".
std::string TNachweisSpaltenEN1992_4_Mech::FormulaDisplay(const std::string& aFormel) {
  std::string text = aFormel;
  for (const char* op : {"*", "-", "+", "/"}) SplitReplaceAll(text, op, std::string(" ") + op + " ");
  // The numbers of the catalogue text take the process separator before the symbols go in, so
  // that the comma of "N^0_Rk,sp" stays a comma.
  const std::string separator(1, FormatSettings().DecimalSeparator);
  // Both signs are mapped, so the catalogue text may use either one as its decimal sign.
  SplitReplaceAll(text, ".", separator);
  SplitReplaceAll(text, ",", separator);
  SplitReplaceName(text, "NRksp_0", "N^0_Rk,sp");
  SplitReplaceName(text, "hef", "h_ef");
  SplitReplaceName(text, "hsp", "h_sp");
  SplitReplaceName(text, "Asp", "A_sp");
  return text;
}

// The only caller that passes itself as Formulas, which makes the catalogue lines for c_cr,sp
// possible.
void TNachweisSpaltenEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  SplittingLines(w, *this, {FNrk0, FIsCalcedNrksp0, FNrkp, this, nullptr, nullptr});
}

void TNachweisSpaltenSonderfallW_FAZ_EN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  // The N^0_Rk,sp of this special case always comes from the assessment.
  SplittingLines(w, *this, {FNrk0, false, FNrkp, nullptr, nullptr, nullptr});
}

void TNachweisSpaltenSonderfallW_VIZ_EN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  SplittingLines(w, *this, {FNrk0, FIsCalcedNrksp0, FNrkp, nullptr, nullptr, nullptr});
}

// Passing this as Seismic selects the seismic head and end of the table. The fatigue record below
// does the same with the last field.
void TNachweisSpaltenSeismicEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  SplittingLines(w, *this, {FNrksp0, FIsCalcedNrksp0, FNrkp, nullptr, this, nullptr});
}

void TNachweisSpaltenDynamicSonderfallW_VIZ_EN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  SplittingLines(w, *this, {FNrksp0, FIsCalcedNrksp0, FNrkp, nullptr, nullptr, this});
}

// Has no utilisation, since the outcome is the required steel area. For k_4 = 0.5, 50 kN, γ_Ms,re
// = 1.15 and 500 N/mm² the formula gives 0.5 * 50000 * 1.15 / 500 = 57.5 mm².
void TNachweisSpaltZugbewehrungEN1992_4::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  w.Formula("A_s,re", "k_4 * N^h_Ed,re * γ_Ms,re / f_sy", "7.2.1.7 (7.22)");
  w.Action("N^h_Ed,re", FNsdg, kSplitForce);
  w.Given("k_4", W::Number(Fk4), ltEN1992_4, "7.2.1.7 (2)");
  w.Given("γ_Ms,re", W::Number(FGammaMsre), ltEN1992_4, "4.2.2.1");
  w.Given("f_sy", W::Value(Ffsy, TFormatUnit::fsu_N_mm2), ltInput);
  w.Result("A_s,re", W::Value(FA_s, TFormatUnit::fsu_mm2), ltFinalResult);
}

}  // namespace korvant
