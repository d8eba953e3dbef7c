/*
 * Builds the user-facing sentences for an anchor step that yields no result.
 * AnchorProofFailureText fills one sentence frame with a display name chosen from the proof's
 * dynamic class, the load case name as passed in, and a reason read from the proof's numbers.
 * AnchorStepErrorText instead puts the general column calculation error in front of a detail
 * supplied by the caller. Texts are looked up by key with a German fallback, and the proof itself
 * is only read.
 */
#include "design/column/ColumnAnchorStepMessages.h"

#include <cmath>

#include "core/CustomUnitsRecords.h"
#include "core/FormatText.h"
#include "design/column/ColumnCalcEN1992.h"
#include "design/proofs/NachweisClasses.h"
#include "persist/TranslationProvider.h"

namespace korvant {

namespace {

// aValue must already be in kN, since the number is wrapped in that unit without conversion.
std::string StepKnText(double aValue) {
  return TForceRecord(aValue, TForceUnit::fu_kN).AsString(true, true, false);
}

struct TProofNameText {
  const char* Key;
  const char* German;  // when the language has no text for the key
};

std::string ProofNameText(const TProofNameText& aName) { return GetResText(aName.Key, aName.German); }

// These constants hold keys and fallbacks, not finished texts, so the lookup runs on each call of
// ProofNameText and not once at program start.
const TProofNameText cSteelWithLeverArm{"TResAnchor.FailureAnchorSteelWithLeverArm", "Stahlversagen mit Hebelarm"};
const TProofNameText cSteel{"TResAnchor.FailureAnchorSteel", "Stahlversagen"};
const TProofNameText cTension{"TResAnchor.TensionLoad", "Zug"};
const TProofNameText cShear{"TResAnchor.ShearLoad", "Querlast"};
const TProofNameText cCombined{"TResAnchor.CombinedLoads", "Kombinierte Beanspruchung"};
const TProofNameText cPullOut{"TResAnchor.FailureAnchorPullOut", "Herausziehen"};
const TProofNameText cBlowOut{"TResAnchor.FailureConcreteBlowOut", "Lokaler Betonausbruch"};
const TProofNameText cPryOut{"TResAnchor.FailureConcretePryOut", "Betonausbruch auf der lastabgewandten Seite"};
const TProofNameText cEdge{"TResAnchor.FailureConcreteEdge", "Betonkantenbruch"};
const TProofNameText cInteraction{"TResAnchor.FailureCombinedOther", "Kombinierte Zug- und Querbeanspruchung"};

template <class T>
bool IsProofOf(const TCustomNachweis& aProof) {
  return dynamic_cast<const T*>(&aProof) != nullptr;
}

// The name under which the report shows the proof's failure mode.
std::string AnchorProofDisplayName(const TCustomNachweis& aProof) {
  // dynamic_cast also matches classes derived from the one asked for, so the first hit decides the
  // name. A class has to be tested before any class it derives from, otherwise the more general
  // name would win.
  if (IsProofOf<TCustomNachweisStahlVersagenVH>(aProof)) return ProofNameText(cSteelWithLeverArm);
  if (IsProofOf<TCustomNachweisStahlVersagenV>(aProof))
    return ProofNameText(cSteel) + " " + ProofNameText(cShear);
  if (IsProofOf<TCustomNachweisStahlVersagen>(aProof))
    return ProofNameText(cSteel) + " " + ProofNameText(cTension);
  if (IsProofOf<TCustomNachweisHerausziehen>(aProof)) return ProofNameText(cPullOut);
  if (IsProofOf<TCustomNachweisBetonausbruchLokal>(aProof)) return ProofNameText(cBlowOut);
  if (IsProofOf<TCustomNachweisPryout>(aProof)) return ProofNameText(cPryOut);
  if (IsProofOf<TCustomNachweisBetonkantenbruch>(aProof)) return ProofNameText(cEdge);
  if (IsProofOf<TCustomNachweisInteraktion>(aProof)) return ProofNameText(cInteraction);
  // No report name of its own: what it proves, and its symbol when it has one.
  const TProofNameText& kind = aProof.FNachweisType == TNachweisType::nwtTension ? cTension
                               : aProof.FNachweisType == TNachweisType::nwtShear ? cShear
                                                                                   : cCombined;
  const std::string symbol = aProof.ShortName();
  return symbol.empty() ? ProofNameText(kind) : ProofNameText(kind) + " (" + symbol + ")";
}

// Goes from the most specific cause to the most general one. The last text, zero resistance, is
// reached by elimination and not by a test, so the function may only be given a proof that really
// lacks a finite utilisation or resistance. A lever-arm proof whose FBetaN_s is below 1, infinite
// or NaN gets no special text and falls through to the general reasons.
std::string AnchorProofFailureReason(const TCustomNachweis& aProof) {
  // The tension uses up the steel of the bolt: nothing is left to bend it under the shear.
  if (const auto* leverArm = dynamic_cast<const TCustomNachweisStahlVersagenVH*>(&aProof);
      leverArm && std::isfinite(leverArm->FBetaN_s) && leverArm->FBetaN_s >= 1)
    return Format(GetResText("TResColumn.AnchorProofTensionUsesSteel",
                             "Die Zugkraft des Bolzens, %s, erreicht seinen Stahlwiderstand %s, sodass für die "
                             "Querkraft mit Hebelarm kein Biegewiderstand bleibt. Die Zugkraft der Bolzen verringern "
                             "oder einen tragfähigeren Stützenschuh wählen."),
                  {StepKnText(std::fabs(leverArm->FNsd)), StepKnText(leverArm->FNrds)});
  // NaN needs its own branch because it says nothing about the resistance, whereas the text below
  // names a cause.
  if (std::isnan(aProof.FEta))
    return GetResText("TResColumn.AnchorProofNoUtilisation", "Seine Ausnutzung lässt sich nicht berechnen.");
  return GetResText("TResColumn.AnchorProofZeroResistance", "Sein Bemessungswiderstand ist null.");
}

}  // namespace

std::string AnchorProofFailureText(const TCustomNachweis& aProof, const std::string& aLoadCase) {
  return Format(GetResText("TResColumn.AnchorProofNotMet",
                           "Der Nachweis „%s“ im Lastfall „%s“ kann nicht erbracht werden: %s"),
                {AnchorProofDisplayName(aProof), aLoadCase, AnchorProofFailureReason(aProof)});
}

std::string AnchorStepErrorText(const std::string& aLoadCase, const std::string& aDetail) {
  return ColumnCalculationErrorText() + " " +
         Format(GetResText("TResColumn.AnchorStepError", "Dübelbemessung im Lastfall „%s“: %s"), {aLoadCase, aDetail});
}

}  // namespace korvant
