// Report lines of the steel failure proofs: tension, shear without and with lever arm, each
// static, fire, seismic and fatigue.
#include "design/proofs/NachweisClassesSteel.h"
#include "design/proofs/ProofReportWriter.h"

namespace korvant {

namespace {

using namespace report_lines;
constexpr TFormatUnit kSteelForce = TFormatUnit::ffu_kN;
constexpr TFormatUnit kSteelLength = TFormatUnit::flu_mm;
// Moments are shown in kNm but the lever arm in mm, so a check by hand has to convert one of them.
constexpr TFormatUnit kSteelMoment = TFormatUnit::fmu_kNm;

// γ_Ms with its clause when it was computed from the steel strengths, else as the approval's.
void SteelGammaMsLine(W& w, double aGammaMs, bool aIsCalced) {
  // Only the cited source depends on aIsCalced, the number is printed in the same way.
  if (aIsCalced) w.Given("γ_Ms", W::Number(aGammaMs), ltEN1992_4, "4.4.2.1");
  else w.Given("γ_Ms", W::Number(aGammaMs), ltApproval);
}

// The characteristic shear resistance from V^0_Rk,s: the embedment reduction, the approval
// value, and k_7 with or without the grout-layer reduction. aPrefix is "Δ" for fatigue.
// aReduction and aGroutFactor are the texts of the constants 0.8 and 0.01 of the formulas.
void SteelShearResistanceLines(W& w, const std::string& aPrefix, bool aEinschraubtiefe, bool aDuktilitaet,
                               bool aUnterfuetterung, double aVrks0, double aK7, double aTGrout, double aVrks,
                               const std::string& aReduction, const std::string& aGroutFactor) {
  // The prefix goes in front of both symbols, so fatigue gets ΔV^0_Rk,s and ΔV_Rk,s from the same
  // code.
  const std::string v0 = aPrefix + "V^0_Rk,s";
  const std::string vrks = aPrefix + "V_Rk,s";
  // This line adds only the text of the reduction. The number below is aVrks0 as passed in,
  // nothing is multiplied here.
  if (aEinschraubtiefe) w.Given(v0, aReduction + " * " + v0, ltEN1992_4, "7.2.2.3.1 (1)");
  w.Given(v0, W::Value(aVrks0, kSteelForce), ltApproval);
  // The ductility case is tested first and wins: if the grout flag is set as well, neither the
  // grout reduction nor t_grout is shown.
  if (aDuktilitaet) {
    w.Formula(vrks, "k_7 * " + v0, "7.2.2.3.1 (7.35)");
  } else if (aUnterfuetterung) {
    // A grout layer of 20 mm gives 1 - 0.01 * 20 = 0.8, so 80 % of k_7 * V^0_Rk,s remains. This is
    // the only branch that reads aTGrout.
    w.Given(vrks, "(1 - " + aGroutFactor + " * t_grout) * k_7 * " + v0, ltEN1992_4, "7.2.2.3.1 (7.36)");
    w.Given("t_grout", W::Value(aTGrout, kSteelLength), ltApproval);
  } else {
    w.Formula(vrks, "k_7 * " + v0, "7.2.2.3.1 (7.35)");
  }
  w.Given("k_7", W::Number(aK7), ltApproval);
  w.Given(vrks, W::Value(aVrks, kSteelForce), ltApproval);
}

}  // namespace

// Like the other reports here it prints an evaluated record, and FReportResult has to be set when
// the base call returns because it is dereferenced next.
void TNachweisStahlversagenEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  w.Heading("β_N,s", "N^h_Ed / N_Rd,s");
  w.Action("N^h_Ed", FNsdh, kSteelForce);
  w.Formula("N_Rd,s", "N_Rk,s / γ_Ms", "7.2.1.3");
  SteelGammaMsLine(w, FGammaMs, FIsCalcedGammaMs);
  w.Given("N_Rk,s", W::Value(FNrks, kSteelForce), ltApproval);
  w.Result("N_Rd,s", W::Value(FCapacity, kSteelForce));
  w.Final("β_N,s", FEta);
}

// FNrks and FGammaMs are printed under the fire symbols, so the record must hold the fire values
// in them.
void TNachweisStahlVersagenFireEN1992_4::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  w.Heading("β_N,s", "N^h_Ed / N_Rd,s");
  w.Action("N^h_Ed", FNsdh, kSteelForce);
  w.Formula("N_Rd,s", "N_Rk,s,fi / γ_Ms,fi", "7.2.1.2");
  w.Given("N_Rk,s,fi", W::Value(FNrks, kSteelForce), ltEN1992_4, "D.4.2.1");
  w.Given("γ_Ms,fi", W::Number(FGammaMs), ltEN1992_4, "D.2 (2)");
  w.Result("N_Rd,s", W::Value(FCapacity, kSteelForce));
  w.Final("β_N,s", FEta);
}

// Follows the resistance through up to three stages: the basic seismic value, the displacement
// reduction for C2 and the cap from the concrete resistance. Each stage prints its own
// intermediate result, and the capacity comes last.
void TNachweisStahlversagenSeismicEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  w.Heading("β_N,s", "N^h_Ed / N_Rd,s,eq");
  w.Action("N^h_Ed", FNsdh, kSteelForce);
  w.Formula("N_Rd,s,eq", "N_Rk,s,eq / γ_Ms", "7.2.1.3");
  w.Formula("N_Rk,s,eq", "α_gap * α_eq * N^0_Rk,s,eq", "C.5 (C.8)");
  w.Given("α_gap", W::Number(FAlphaGap), ltGeneral);
  w.Given("α_eq", W::Number(FAlphaSeis), ltGeneral);
  w.Given("N^0_Rk,s,eq", W::Value(FNRks0Seis, kSteelForce), ltGeneral);
  w.Given("N_Rk,s,eq", W::Value(FNrkseq, kSteelForce), ltGeneral);
  SteelGammaMsLine(w, FGammaMs, FIsCalcedGammaMs);
  // Divided from FNrkseq because FCapacity is the value at the end of all stages and may already
  // be reduced or capped.
  w.Result("N_Rd,s,eq", W::Value(FNrkseq / FGammaMs, kSteelForce));
  if (FIsC2) {
    // A required 3 mm against 5 mm from the approval gives the factor 0.6. Equal or larger
    // required values keep the factor at 1.
    if (FDeltaNReq < FDeltaNSeis) {
      w.Formula("N_Rd,s,eq,red", "δ_N,req / δ_N,eq * N_Rd,s,eq", "C.6 (C.11a)");
      w.Given("δ_N,req", W::Value(FDeltaNReq, kSteelLength, 2), ltInput);
      w.Given("δ_N,eq", W::Value(FDeltaNSeis, kSteelLength, 2), ltApproval);
    } else {
      w.Formula("N_Rd,s,eq,red", "1 * N_Rd,s,eq", "C.6 (C.11a)");
    }
    // The reduction is stored at the characteristic level, so the partial factor still has to be
    // applied.
    w.Result("N_Rd,s,eq,red", W::Value(FNRkseqred / FGammaMs, kSteelForce));
  }
  // Limits the steel resistance to 70 % of the concrete resistance. In a group each anchor gets
  // the part that matches its share of the tension: with 100 kN, γ_inst = 1, 10 kN on the anchor
  // and 40 kN on the group the cap is 0.7 * 100 * 10 / 40 = 17.5 kN, for a single tension anchor
  // it is 70 kN.
  if (FDeckelungBetontragfaehigkeit) {
    const bool group = FAnzahlZugkraefte > 1;
    if (FAnzahlZugkraefte == 1)
      w.Formula("N_Rk,s,eq", "min(N_Rk,s,eq; 0.7 * N_Rk,con,eq / γ_inst)", "C.5 (C.1)");
    else if (group)
      w.Formula("N_Rk,s,eq", "min(N_Rk,s,eq; 0.7 * N_Rk,con,eq * N^h_Ed / (N^g_Ed * γ_inst ))", "C.5 (C.2)");
    w.Given("N_Rk,con,eq", W::Value(FRkconcSeis, kSteelForce), ltGeneral);
    // The group load enters only the formula for several tension anchors.
    if (group) w.Given("N^g_Ed", W::Value(FNsdg, kSteelForce), ltGeneral);
    w.Given("γ_inst", W::Number(FGammaInst), ltApproval);
    // The symbol appears a second time on purpose: FNrkseq above is the value before the cap,
    // FNrks the one after it.
    w.Result("N_Rk,s,eq", W::Value(FNrks, kSteelForce));
  }
  w.Result("N_Rd,s,eq", W::Value(FCapacity, kSteelForce));
  w.Final("β_N,s", FEta);
}

// FConsiderPsiFn selects the form with ψ_F,N and the action of the single anchor. The resistance
// lines after the branch are common, and DeltaNRks() supplies the value before ψ_F,N is applied.
void TNachweisStahlversagenDynamicEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  if (FConsiderPsiFn) {
    w.Heading("β_N,s", "γ_MF,fat * ΔN^h_Ek / ΔN_Rd,s");
    w.Given("γ_F,fat", W::Number(FGammaFfat), ltEN1992_4, "4.4.2.3");
    w.Action("ΔN^h_Ek", FDeltaNek, kSteelForce);
    w.Formula("ΔN_Rd,s", "ψ_F,N * ΔN_Rk,s / γ_Ms,N,fat", "8.3.1");
    w.Given("ψ_F,N", W::Number(FpsiFn), ltApproval);
  } else {
    w.Heading("β_N,s", "γ_MF,fat * ΔN_Ek / ΔN_Rd,s");
    w.Given("γ_MF,fat", W::Number(FGammaFfat), ltEN1992_4, "4.4.2.3");
    w.Action("ΔN_Ek", FDeltaNek, kSteelForce);
    w.Formula("ΔN_Rd,s", "ΔN_Rk,s / γ_Ms,N,fat", "8.3.1");
  }
  w.Given("ΔN_Rk,s", W::Value(DeltaNRks(), kSteelForce), ltApproval);
  w.Given("γ_Ms,N,fat", W::Number(FGammaMs), ltApproval);
  w.Result("ΔN_Rd,s", W::Value(FCapacity, kSteelForce));
  w.Final("β_N,s", FEta);
}

// The characteristic resistance is delegated to SteelShearResistanceLines, which the seismic and
// fatigue reports use as well, so a change there shows in all three tables.
void TNachweisStahlVersagenVEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  w.Heading("β_V,s", "V^h_Ed / V_Rd,s");
  w.Action("V^h_Ed", FVsdh, kSteelForce);
  w.Formula("V_Rd,s", "V_Rk,s / γ_Ms", "7.2.2.1");
  SteelShearResistanceLines(w, "", FAbminderungEinschraubtiefe, FAbminderungDuktilitaet, FAbminderungUnterfuetterung,
                            FVrks0, Fk7, Ft_grout, FVrks, W::Number(0.8), W::Number(0.01));
  w.Given("γ_Ms", W::Number(FGammaMs), ltApproval);
  w.Result("V_Rd,s", W::Value(FCapacity, kSteelForce));
  w.Final("β_V,s", FEta);
}

// Takes V_Rk,s,fi as a finished value, so none of the reductions for embedment, ductility or grout
// appear.
void TNachweisStahlversagenVFireEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  w.Heading("β_V,s", "V^h_Ed / V_Rd,s");
  w.Action("V^h_Ed", FVsdh, kSteelForce);
  w.Formula("V_Rd,s", "V_Rk,s,fi / γ_Ms,fi", "7.2.2.1");
  w.Given("V_Rk,s,fi", W::Value(FVrks, kSteelForce), ltApproval);
  w.Given("γ_Ms,fi", W::Number(FGammaMs), ltEN1992_4, "D.2 (2)");
  w.Result("V_Rd,s", W::Value(FCapacity, kSteelForce));
  w.Final("β_V,s", FEta);
}

// Derives the static V_Rk,s first and then scales it by α_gap and α_eq.
void TNachweisStahlversagenVSeismicEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  w.Heading("β_V,s", "V^h_Ed / V_Rd,s,eq");
  w.Action("V^h_Ed", FVsdh, kSteelForce);
  w.Formula("V_Rd,s,eq", "V_Rk,s,eq / γ_Ms", "C.5 (C.7)");
  w.Given("γ_Ms", W::Number(FGammaMs), ltGeneral);
  w.Formula("V_Rk,s,eq", "α_gap * α_eq * V_Rk,s", "C.5 (C.8)");
  w.Given("α_gap", W::Number(FAlphaGap), ltGeneral);
  w.Given("α_eq", W::Number(FAlphaSeis), ltGeneral);
  // This table writes the reduction factor in its short form, with the process separator.
  SteelShearResistanceLines(w, "", FAbminderungEinschraubtiefe, FAbminderungDuktilitaet, FAbminderungUnterfuetterung,
                            FVrks0, Fk7, Ft_grout, FVrks, FormatShortest(0.8), "0.01");
  w.Given("V_Rk,s,eq", W::Value(FVRkseq, kSteelForce), ltGeneral);
  // Unlike in the tension report, the displacement factor acts on the characteristic resistance,
  // before the division by γ_Ms. With 2 mm required and 4 mm from the approval half of V_Rk,s,eq
  // remains.
  if (FIsC2) {
    if (FDeltaVReq < FDeltaVSeis) {
      w.Formula("V_Rk,s,eq,red", "δ_V,Req / δ_V,eq * V_Rk,s,eq", "C.6 (C.11a)");
      w.Given("δ_V,Req", W::Value(FDeltaVReq, kSteelLength, 2), ltInput);
      w.Given("δ_V,eq", W::Value(FDeltaVSeis, kSteelLength, 2), ltApproval);
    } else {
      w.Formula("V_Rk,s,eq,red", "1 * V_Rk,s,eq", "C.6 (C.11a)");
    }
    w.Given("V_Rk,s,eq,red", W::Value(FVrkseqred, kSteelForce), ltGeneral);
  }
  SteelGammaMsLine(w, FGammaMs, FIsCalcedGammaMs);
  // Shown as a given value and not as a result, the table then closes with the utilisation.
  w.Given("V_Rd,s,eq", W::Value(FCapacity, kSteelForce), ltGeneral);
  w.Final("β_V,s", FEta);
}

// The two heads differ in ψ_F,V and in the symbol of the action, both print FDeltaVek.
void TNachweisStahlVersagenVDynamicEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  if (FConsiderPsiFV) {
    w.Heading("β_V,s", "γ_MF,fat * ΔV^h_Ek / ΔV_Rd,s");
    w.Given("γ_F,fat", W::Number(FGammaFfat), ltEN1992_4, "4.4.2.3");
    w.Action("ΔV^h_Ek", FDeltaVek, kSteelForce);
    w.Formula("ΔV_Rd,s", "ψ_F,V * ΔV_Rk,s / γ_Ms,V,fat", "8.3.1");
    w.Given("ψ_F,V", W::Number(FpsiFV), ltApproval);
  } else {
    w.Heading("β_V,s", "γ_MF,fat * ΔV_Ek / ΔV_Rd,s");
    w.Given("γ_F,fat", W::Number(FGammaFfat), ltEN1992_4, "4.4.2.3");
    w.Action("ΔV_Ek", FDeltaVek, kSteelForce);
    w.Formula("ΔV_Rd,s", "ΔV_Rk,s / γ_Ms,V,fat", "8.3.1");
  }
  // ΔV^0_Rk,s shows the approval's basic value, ΔV_Rk,s the resistance derived from it.
  SteelShearResistanceLines(w, "Δ", FAbminderungEinschraubtiefe, FAbminderungDuktilitaet, FAbminderungUnterfuetterung,
                            FVrks0, Fk7, Ft_grout, DeltaVRks(), W::Number(0.8), W::Number(0.01));
  w.Given("γ_Ms,V,fat", W::Number(FGammaMs), ltApproval);
  w.Result("ΔV_Rd,s", W::Value(FCapacity, kSteelForce));
  w.Final("β_V,s", FEta);
}

// Shear with lever arm is a bending proof: tension first lowers the moment resistance, and the
// remaining moment divided by the lever arm gives the shear resistance. With M^0_Rk,s = 0.1 kNm, a
// tension ratio of 0.2, α_M = 2 and l_a = 40 mm this is 0.08 kNm and 2 * 0.08 / 0.04 = 4 kN.
void TNachweisStahlversagenVHEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  w.Heading("β_VH,s", "V^h_Ed / V_Rd,s,M");
  w.Action("V^h_Ed", FVsdh, kSteelForce);
  w.Formula("V_Rd,s,M", "V_Rk,s,M / γ_Ms", "7.2.2.1");
  w.Given("γ_Ms", W::Number(FGammaMs), ltApproval);
  w.Formula("V_Rk,s,M", "α_M * M_Rk,s / l_a", "7.2.2.3.2 (7.37)");
  w.Given("α_M", W::Number(FAlphaM), ltInput);
  w.Formula("M_Rk,s", "M^0_Rk,s * (1 - |N_Ed| / N_Rd,s)", "7.2.2.3.2 (7.38)");
  w.Given("M^0_Rk,s", W::Value(FMrks0, kSteelMoment), ltApproval);
  w.Given("N_Ed", W::Value(FNsd, kSteelForce), ltGeneral);
  w.Given("N_Rd,s", W::Value(FNrds, kSteelForce), ltEN1992_4, "7.2.2.1");
  // The ratio is stored in the record and printed on its own because it is the term that reduces
  // the moment.
  w.Given("|N_Ed| / N_Rd,s", W::Number(FBetaN_s), ltGeneral);
  w.Given("M_Rk,s", W::Value(FMrks, kSteelMoment), ltGeneral);
  w.Given("l_a", W::Value(Fe, kSteelLength), ltInput);
  w.Given("V_Rk,s,M", W::Value(FVrksh, kSteelForce), ltGeneral);
  w.Result("V_Rd,s,M", W::Value(FCapacity, kSteelForce));
  // When the tension uses up N_Rd,s, the term 1 - 1 leaves no moment resistance and the shear
  // resistance becomes 0. The utilisation then has no finite value, which is why the plain Final
  // is not used.
  w.FinalOrInfinity("β_VH,s", FEta);
}

// Same chain as the report above with fire values, but the tension ratio has no line of its own.
void TNachweisStahlversagenVHFireEN1992_4::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  w.Heading("β_VH,s", "V^h_Ed / V_Rd,s,fi");
  w.Action("V^h_Ed", FVsdh, kSteelForce);
  w.Formula("V_Rd,s,fi", "V_Rk,s,fi / γ_Ms,fi", "7.2.2.1");
  w.Formula("V_Rk,s,fi", "α_M * M_Rk,s,fi / l_a", "7.2.2.3.2 (7.37)");
  w.Given("α_M", W::Number(FAlphaM), ltApproval);
  w.Formula("M_Rk,s,fi", "M^0_Rk,s,fi * (1 - |N_Ed| / N_Rd,s,fi)", "7.2.2.3.2 (7.38)");
  w.Given("M^0_Rk,s,fi", W::Value(FMrks0, kSteelMoment), ltApproval);
  // Puts the reduction into one line, for example 0.1 * (1 - 0.2) = 0.08. The last number is the
  // stored FMrks, not a product formed here, so the three fields must belong to the same
  // evaluation.
  w.Given("M_Rk,s,fi",
          TCustomNachweis::ValueStr("%v * (1 - %v) = %v", {FMrks0, FBetaN_s, FMrks},
                                    {kSteelMoment, TFormatUnit::fu_None, kSteelMoment}),
          ltGeneral);
  w.Given("l_a", W::Value(Fe, kSteelLength), ltApproval);
  w.Given("V_Rk,s,fi", W::Value(FVrksh, kSteelForce), ltApproval);
  w.Given("γ_Ms,fi", W::Number(FGammaMs), ltApproval);
  w.Result("V_Rd,s", W::Value(FCapacity, kSteelForce));
  // A tension ratio of 1 makes the capacity 0 here too, so the utilisation can be infinite.
  w.FinalOrInfinity("β_VH,s", FEta);
}

}  // namespace korvant
