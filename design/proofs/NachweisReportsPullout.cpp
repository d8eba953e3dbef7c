// Report lines of the pull-out proofs: static (also cracked), fire and seismic.
#include "design/proofs/NachweisClassesConcrete.h"
#include "design/proofs/ProofReportWriter.h"

namespace korvant {

namespace {

using namespace report_lines;
// Forces are shown in kN and displacements in mm throughout the pull-out tables.
constexpr TFormatUnit kPulloutForce = TFormatUnit::ffu_kN;
constexpr TFormatUnit kPulloutLength = TFormatUnit::flu_mm;

}  // namespace

// Prints stored results only, so the proof must be calculated before. FReportResult is
// dereferenced after the base call and has to be set by then.
void TNachweisHerausziehenEN1992_4::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  w.Heading("β_N,p", "N^h_Ed / N_Rd,p");
  w.Action("N^h_Ed", FNsdh, kPulloutForce);
  w.Formula("N_Rd,p", "N_Rk,p / γ_Mp", "7.2.1.3");
  // The number is the same in both branches. Only the cited source changes, depending on whether
  // the factor was computed or taken from the approval.
  if (FIsCalcedGammaMp) w.Given("γ_Mp", W::Number(FGammaMp), ltEN1992_4, "4.4.2.1");
  else w.Given("γ_Mp", W::Number(FGammaMp), ltApproval);
  w.Given("N_Rk,p", W::Value(FNrkp, kPulloutForce), ltApproval);
  w.Result("N_Rd,p", W::Value(FCapacity, kPulloutForce));
  w.Final("β_N,p", FEta);
}

// FNrkp and FGammaMp appear here under the fire symbols, so this record must hold the fire values
// in the fields the static table uses for the normal ones.
void TNachweisHerausziehenFireEN1992_4::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  w.Heading("β_N,p", "N^h_Ed / N_Rd,p");
  w.Action("N^h_Ed", FNsdh, kPulloutForce);
  w.Formula("N_Rd,p", "N_Rk,p,fi / γ_Mp,fi", "7.2.1.2");
  w.Given("N_Rk,p,fi", W::Value(FNrkp, kPulloutForce), ltApproval);
  w.Given("γ_Mp,fi", W::Number(FGammaMp), ltEN1992_4, "D.2 (2)");
  w.Result("N_Rd,p", W::Value(FCapacity, kPulloutForce));
  w.Final("β_N,p", FEta);
}

// Builds the resistance in two stages, first from the basic value with α_gap and α_seis, then with
// the displacement reduction if C2 applies.
void TNachweisHerausziehenSeismicEN1992_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  w.Heading("β_N,p", "N^h_Ed / N_Rd,p,eq");
  w.Action("N^h_Ed", FNsdh, kPulloutForce);
  w.Formula("N_Rd,p,eq", "N_Rk,p,eq / γ_Mp", "C.5 (C.7)");
  w.Formula("N_Rk,p,eq", "α_gap * α_seis * N^0_Rk,p,eq", "C.5 (C.8)");
  w.Given("α_gap", W::Number(FAlphaGap), ltGeneral);
  w.Given("α_seis", W::Number(FAlphaSeis), ltGeneral);
  w.Given("N^0_Rk,p,eq", W::Value(FNRkp0Seis, kPulloutForce), ltApproval);
  w.Given("N_Rk,p,eq", W::Value(FNrkpeq, kPulloutForce), ltGeneral);
  w.Given("γ_Mp", W::Number(FGammaMp), ltApproval);
  // Outside C2 the capacity is the unreduced resistance. Under C2 it already contains the
  // reduction: with FCapacity = 12 kN, a required 3 mm and 5 mm from the approval, the line before
  // the reduction shows 12 * 5 / 3 = 20 kN, and 20 * 3 / 5 leads back to 12.
  if (!FIsC2) {
    w.Result("N_Rd,p,eq", W::Value(FCapacity, kPulloutForce));
  } else if (FDeltaNReq < FDeltaNSeis) {
    // The resistance before the displacement reduction, computed back from the reduced one.
    w.Given("N_Rd,p,eq", W::Value(FCapacity * FDeltaNSeis / FDeltaNReq, kPulloutForce), ltGeneral);
    w.Formula("N_Rd,p,eq,red", "δ_N,Req / δ_N,eq * N_Rd,p", "C.6 (C.11a)");
    w.Given("δ_N,Req", W::Value(FDeltaNReq, kPulloutLength, 2), ltInput);
    w.Given("δ_N,eq", W::Value(FDeltaNSeis, kPulloutLength, 2), ltApproval);
    w.Result("N_Rd,p,eq,red", W::Value(FCapacity, kPulloutForce));
  } else {
    // With a factor of 1 the resistance before and after the reduction is equal, so FCapacity is
    // printed under both symbols.
    w.Given("N_Rd,p,eq", W::Value(FCapacity, kPulloutForce), ltGeneral);
    w.Formula("N_Rd,p,eq,red", "1 * N_Rd,p,eq", "C.6 (C.11a)");
    w.Result("N_Rd,p,eq,red", W::Value(FCapacity, kPulloutForce));
  }
  w.Final("β_N,p", FEta);
}

}  // namespace korvant
