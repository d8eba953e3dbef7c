/*
 * Reads translated texts for two uses: replacing built-in plausibility messages and naming a proof
 * record by its failure mode. The replaced messages stay as they are until the next call, so the
 * redirect has to be repeated after a language switch, whereas a proof name is looked up each time
 * it is asked for.
 */
#include "design/results/AnchorUtils.h"

#include "design/proofs/NachweisClasses.h"
#include "design/results/PlausibilityMessages.h"
#include "persist/TranslationProvider.h"

namespace korvant {

namespace {

std::string JoinedResTexts(const char* aFirstKey, const char* aSecondKey) {
  return GetResText(aFirstKey) + " " + GetResText(aSecondKey);
}

}  // namespace

void TAnchorUtils::SetPlausibilityResourceStrings() {
  for (const auto& [key, id] : PlausibilityTextKeys())
    TResStringUtils::ChangeResString(&PlausibilityResString(id), GetResText(key));
}

std::string TAnchorUtils::ProofName(const TCustomNachweis& aNachweis) {
  // The branches are tried from top to bottom and the first matching class supplies the name.
  if (aNachweis.IsClass<TCustomNachweisStahlVersagen>()) return GetResText("TResAnchor.SteelFailure");
  if (aNachweis.IsClass<TCustomNachweisBetonausbruch>()) return GetResText("TResAnchor.ConcreteConeFailure");
  if (aNachweis.IsClass<TCustomNachweisHerausziehen>()) return GetResText("TResAnchor.PullOutFailure");
  if (aNachweis.IsClass<TCustomNachweisSpalten>()) return GetResText("TResAnchor.ConcreteSplittingFailure");
  if (aNachweis.IsClass<TCustomNachweisStahlVersagenV>()) return GetResText("TResAnchor.SteelFailureWithoutLeverArm");
  if (aNachweis.IsClass<TCustomNachweisStahlVersagenVH>()) return GetResText("TResAnchor.SteelFailureWithLeverArm");
  if (aNachweis.IsClass<TCustomNachweisPryout>()) return GetResText("TResAnchor.ConcretePryOutFailure");
  if (aNachweis.IsClass<TCustomNachweisBetonkantenbruch>()) return GetResText("TResAnchor.ConcreteEdgeFailure");
  if (aNachweis.IsClass<TCustomNachweisInteraktion>()) {
    // Steel and concrete interaction give two texts joined by a blank; other kinds show the
    // interaction text alone.
    switch (aNachweis.FFailureKind) {
      case TFailureKind::fkSteel: return JoinedResTexts("TResAnchor.Interaction", "TResAnchor.SteelFailure");
      case TFailureKind::fkConcrete: return JoinedResTexts("TResAnchor.Interaction", "TResAnchor.ConcreteFailure");
      default: return GetResText("TResAnchor.Interaction");
    }
  }
  // A proof class without a branch above shows its untranslated class name.
  return aNachweis.ClassType().Name();
}

}  // namespace korvant
