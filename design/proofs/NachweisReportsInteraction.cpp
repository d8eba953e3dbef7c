// Report lines of the tension-shear interaction proofs and of the displacement proofs.
#include <string>

#include "core/FloatCompare.h"
#include "design/proofs/NachweisClassesInteraction.h"
#include "design/proofs/ProofReportWriter.h"

namespace korvant {

namespace {

using namespace report_lines;

// "0.85 ≤ 1" or "1.20 > 1": a utilisation in percent against the limit 1; a value equal to 100
// within the tolerance counts as met.
std::string InteractionBetaText(const std::string& aPrefix, double aBeta) {
  // The comparison works on percent, before the division by 100, so its tolerance applies to the
  // percent value. As the text is rounded to two decimals, a value slightly above the limit can
  // read "1.00 > 1".
  const char* sign = CompareValue(aBeta, 100.0) == 1 ? " > " : " ≤ ";
  return Format(aPrefix + "%.2f" + sign + "%g", {aBeta / 100, 1.0});
}

}  // namespace

void TCustomNachweisInteraktion::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  // The suffix is built once and used in the symbols of both utilisations and of the result. Every
  // failure kind other than concrete gets ",s".
  const std::string family = std::string(FFailureKind == TFailureKind::fkConcrete ? ",c" : ",s") +
                             (IsDynamic() ? ",fat" : "");
  const std::string betaN = "β_N" + family;
  const std::string betaV = "β_V" + family;
  w.Result(betaN, InteractionBetaText("", FBetaN));
  w.Result(betaV, InteractionBetaText("", FBetaV));
  // The linear form needs both concrete failure and the 120 percent flag: 0.60 and 0.48 give 1.08
  // / 1.2 = 0.90. Otherwise both terms carry the exponent FAlpha; the index 0 in the two
  // placeholders lets the single value fill both.
  const std::string formula = FFailureKind == TFailureKind::fkConcrete && FInteraktion120Prozent
                                  ? Format("(" + betaN + " + " + betaV + ") / %g", {1.2})
                                  : Format(betaN + "^%0:g + " + betaV + "^%0:g", {FAlpha});
  w.Line("β_NV" + family, formula, InteractionBetaText(" = ", FEta), ltFinalResult);
}

void TCustomNachweisVerschiebungenEN1992_4_Mech::UpdateReport(TReportFormat aReportFormat) {
  TCustomNachweis::UpdateReport(aReportFormat);
  W w(*FReportResult);
  // Any period type other than ptShort is reported as long-term, with ∞ in the symbols.
  const bool shortTerm = GetPeriodType() == TPeriodType::ptShort;
  const std::string period = shortTerm ? "0" : "∞";
  constexpr TFormatUnit force = TFormatUnit::ffu_kN;
  constexpr TFormatUnit length = TFormatUnit::flu_mm;
  w.Lines().AddLine({}, {}, std::to_string(FDuebelIndex), {}, ltDuebelnummer, {});
  // Scales the approval's displacement linearly with the load: 10 kN against N_0 = 20 kN and 0.4
  // mm gives 0.2 mm. Shear follows the same pattern below.
  w.Given("δ_N", "N_Ed / N_0 * δ_N" + period, ltApproval);
  w.Action("N_Ed", FN, force);
  w.Given("N_0", W::Value(FNRk, force), ltApproval);
  w.Given("δ_N" + period, W::Value(FDeltaN, length, 2), ltApproval);
  w.Result("δ_N", W::Value(FVerschiebungN, length, 2));
  w.Empty();
  w.Given("δ_V", "V_Ed / V_0 * δ_V" + period, ltApproval);
  w.Action(shortTerm ? "V" : "V_Ed", FV, force);
  w.Given("V_0", W::Value(FVRk, force), ltApproval);
  w.Given("δ_V" + period, W::Value(FDeltaV, length, 2), ltApproval);
  w.Result("δ_V", W::Value(FVerschiebungV, length, 2));
  w.Empty();
  // Joins the two directions as a right-angled sum, so 0.3 mm and 0.4 mm give 0.5 mm.
  w.Line("δ_NV", ValueStr("(δ_N^2 + δ_V^2)^%v = ", {0.5}, {TFormatUnit::fu_None}),
         W::Value(FVerschiebungNV, length, 2), ltGeneral);
}

}  // namespace korvant
