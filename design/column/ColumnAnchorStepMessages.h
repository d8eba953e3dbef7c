#pragma once
// The texts that say why an anchor step of a column load case gives no result: which proof or
// step, which load case, and what failed.

#include <string>

#include "design/proofs/CustomCalcNachweise.h"

namespace korvant {

// A proof of the decisive anchor result without a finite utilisation or resistance.
std::string AnchorProofFailureText(const TCustomNachweis& aProof, const std::string& aLoadCase);
// The calculation error of the anchor design of a load case, with what went wrong.
std::string AnchorStepErrorText(const std::string& aLoadCase, const std::string& aDetail);

}  // namespace korvant
