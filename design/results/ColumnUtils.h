#pragma once
// Display names of the decisive proofs of a column connection, as the result panel and the
// report show them.

#include <string>

namespace korvant {

class TCustomNachweisColumnReinforcement;

class TColumnUtils {
 public:
  TColumnUtils() = delete;

  // The display text of a column proof by its stored class name (compared exactly); a name
  // that is not listed is returned unchanged.
  static std::string ProofName(const std::string& aProof);
  // A reinforcement proof by its kind (descendants included): "OverlapJointColumn",
  // "AsvColumn", "AswColumn" as they stand; any other its class name.
  static std::string ProofName(const TCustomNachweisColumnReinforcement& aProof);
};

}  // namespace korvant
