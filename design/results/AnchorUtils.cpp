#include "design/results/AnchorUtils.h"

#include "design/proofs/NachweisClasses.h"
#include "design/results/PlausibilityMessages.h"
#include "persist/TranslationProvider.h"

namespace korvant {

namespace {

struct TKeyedString {
  const char* Key;
  int Id;
};

// In the order the texts are redirected.
const TKeyedString cPlausibilityKeys[] = {
    {"TResAnchor.Message_Kerndurchmesser", 60283},
    {"TResAnchor.Message_CalcZug", 60284},
    {"TResAnchor.Message_CalcQuer", 60285},
    {"TResAnchor.Message_AbstandsmontageMontagearten", 60287},
    {"TResAnchor.Message_Sr", 60286},
    {"TResAnchor.Message_KlemmungGeeignet", 60258},
    {"TResAnchor.Message_KeineAbstandsmontage", 60259},
    {"TResAnchor.Message_CminSmin", 60264},
    {"TResAnchor.Message_CminSminDetail", 60268},
    {"TResAnchor.Message_ConcreteCondition", 60245},
    {"TResAnchor.Message_Cmin", 60269},
    {"TResAnchor.Message_Smin", 60241},
    {"TResAnchor.Message_Hmin", 60270},
    {"TResAnchor.Message_StrictEdgeConditionEN1992_4", 60267},
    {"TResAnchor.Message_HangerReinforcementRequiredEN1992_4", 60266},
    {"TResAnchor.Message_AbstandsmontageAmRand", 60248},
};

std::string JoinedResTexts(const char* aFirstKey, const char* aSecondKey) {
  return GetResText(aFirstKey) + " " + GetResText(aSecondKey);
}

}  // namespace

void TAnchorUtils::SetPlausibilityResourceStrings() {
  for (const auto& pair : cPlausibilityKeys)
    TResStringUtils::ChangeResString(&PlausibilityResString(pair.Id), GetResText(pair.Key));
}

std::string TAnchorUtils::ProofName(const TCustomNachweis& aNachweis) {
  if (aNachweis.IsClass<TCustomNachweisStahlVersagen>()) return GetResText("TResAnchor.SteelFailure");
  if (aNachweis.IsClass<TCustomNachweisBetonausbruch>()) return GetResText("TResAnchor.ConcreteConeFailure");
  if (aNachweis.IsClass<TCustomNachweisHerausziehen>()) return GetResText("TResAnchor.PullOutFailure");
  if (aNachweis.IsClass<TCustomNachweisSpalten>()) return GetResText("TResAnchor.ConcreteSplittingFailure");
  if (aNachweis.IsClass<TCustomNachweisStahlVersagenV>()) return GetResText("TResAnchor.SteelFailureWithoutLeverArm");
  if (aNachweis.IsClass<TCustomNachweisStahlVersagenVH>()) return GetResText("TResAnchor.SteelFailureWithLeverArm");
  if (aNachweis.IsClass<TCustomNachweisPryout>()) return GetResText("TResAnchor.ConcretePryOutFailure");
  if (aNachweis.IsClass<TCustomNachweisBetonkantenbruch>()) return GetResText("TResAnchor.ConcreteEdgeFailure");
  if (aNachweis.IsClass<TCustomNachweisInteraktion>()) {
    switch (aNachweis.FFailureKind) {
      case TFailureKind::fkSteel: return JoinedResTexts("TResAnchor.Interaction", "TResAnchor.SteelFailure");
      case TFailureKind::fkConcrete: return JoinedResTexts("TResAnchor.Interaction", "TResAnchor.ConcreteFailure");
      default: return GetResText("TResAnchor.Interaction");
    }
  }
  return aNachweis.ClassType().Name();
}

}  // namespace korvant
