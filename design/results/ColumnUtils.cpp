/*
 * Finds the name under which a column proof is shown. Stored class names go through a table of
 * resource keys, while proof objects are told apart by their dynamic type and give fixed names.
 * The two overloads share no data, and both fall back to the class name.
 */
#include "design/results/ColumnUtils.h"

#include "design/proofs/ColumnNachweiseReinforcement.h"
#include "persist/TranslationProvider.h"

namespace korvant {

namespace {

struct TColumnProofName {
  const char* ClassName;
  const char* Key;
  const char* SecondKey;  // nullptr: one key
};

// The search takes the first match, so a class name should stand here once. Two class names may
// share a key; the second key then tells them apart, as with tension and compression for the
// concrete cone.
const TColumnProofName cColumnProofNames[] = {
    {"TNachweisQuerkraftUebertragung", "TResColumn.ProofShearTransfer", nullptr},
    {"TNachweisBolzen", "TResColumn.ProofDecisiveBolt", nullptr},
    {"TNachweisQmH", "TResAnchor.FailureAnchorSteelWithLeverArm", nullptr},
    {"TNachweisBetonausbruchZug", "TResAnchor.FailureConcreteCone", "TResAnchor.TensionLoad"},
    {"TNachweisBetonausbruchDruck", "TResAnchor.FailureConcreteCone", "TResColumn.Compression"},
    {"TNachweisHerausziehen", "TResAnchor.FailureAnchorPullOut", nullptr},
    {"TNachweisBetonSpalten", "TResAnchor.FailureConcreteSplitting", nullptr},
    {"TNachweisPryoutGruppe", "TResAnchor.FailureConcretePryOut", nullptr},
    {"TNachweisBetonkantenbruch", "TResAnchor.FailureConcreteEdge", nullptr},
    {"TNachweisBetonInteraktion", "TResAnchor.FailureCombinedOther", nullptr},
    {"TNachweisZugStahlbruch", "TResAnchor.FailureReinforcementSteel", "TResAnchor.TensionLoad"},
    {"TNachweisDruckStahlbruch", "TResAnchor.FailureReinforcementSteel", "TResColumn.Compression"},
    {"TNachweisVerbundversagen", "TResColumn.BoundFailureSupplementaryReinforcement", nullptr},
    {"TNachweisStahlbetonquerkraftbemessung", "TResColumn.ProofShearTransfer", nullptr},
    {"TNachweisBetonDurchstanzen", "TResColumn.FailurePunching", nullptr},
    {"TNachweisBaseStirrup", "TResColumn.HangerReinforcement", nullptr},
};

}  // namespace

std::string TColumnUtils::ProofName(const std::string& aProof) {
  for (const auto& entry : cColumnProofNames) {
    if (aProof != entry.ClassName) continue;
    std::string text = GetResText(entry.Key);
    // "TNachweisBetonausbruchZug" yields the cone failure text, a space and the tension load text.
    if (entry.SecondKey) text += " " + GetResText(entry.SecondKey);
    return text;
  }
  return aProof;
}

std::string TColumnUtils::ProofName(const TCustomNachweisColumnReinforcement& aProof) {
  // The casts run in this order and the first that fits decides, which matters for any class that
  // descends from another one tested here.
  if (dynamic_cast<const TNachweisOverlapJointColumn*>(&aProof)) return "OverlapJointColumn";
  if (dynamic_cast<const TNachweisAsvColumn*>(&aProof)) return "AsvColumn";
  if (dynamic_cast<const TNachweisAswColumn*>(&aProof)) return "AswColumn";
  return aProof.ClassName();
}

}  // namespace korvant
