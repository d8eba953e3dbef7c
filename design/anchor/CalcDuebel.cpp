/*
 * Selects a temperature range for given service temperatures, derives the largest fixture
 * thickness and carries an anchor through JSON. Lengths may be infinite, so both JSON directions
 * pass them through stored twin fields that hold a finite substitute.
 */
#include "design/anchor/CalcDuebel.h"

#include <stdexcept>

#include "persist/PersistObjectFile.h"
#include "persist/xPersBackendJsonJdo.h"

namespace korvant {

// Picks, among the ranges covering both temperatures, the one with the lowest short-term limit:
// for 40/60, ranges 24/40, 50/80 and 72/120 give 50/80. The result is null if none fits and
// otherwise stays owned by the list.
const TTemperatureRange* TTemperatureRangeList::GetByTemperature(TLangzeitTemperatur aLongTerm,
                                                                 TKurzzeitTemperatur aShortTerm) const {
  const double longTerm = aLongTerm.Value;
  const double shortTerm = aShortTerm.Value;
  const TTemperatureRange* best = nullptr;
  for (const auto& range : *this) {
    if (range->FLongTermTemperature < longTerm || range->FShortTermTemperature < shortTerm)
      continue;
    // Strictly smaller keeps the earlier range on a tie.
    if (best == nullptr || range->FShortTermTemperature < best->FShortTermTemperature) best = range.get();
  }
  return best;
}

// A nonzero fixed length wins over the derived one. Otherwise a length of 120 with 10 unusable and
// aHef 70 leaves 40; a larger aHef can make the result negative.
double TCustomCalcAnchor::GetTfixmax(double aHef) const {
  if (FLaenge_Befestigung != 0) return FLaenge_Befestigung;
  return FLaenge - FLaenge_Unbenutzbar - aHef;
}

namespace {
// JSON has no number for infinity, so −1 stands for it; loading reads every negative value as
// infinity.
double CalcAnchorStoredLength(double aLength) {
  return aLength == std::numeric_limits<double>::infinity() ? -1.0 : aLength;
}

double CalcAnchorLoadedLength(double aStored) {
  return aStored < 0 ? std::numeric_limits<double>::infinity() : aStored;
}
}  // namespace

std::string TCustomCalcAnchor::ToJson() const {
  FStoredLaenge = CalcAnchorStoredLength(FLaenge);
  FStoredLaenge_Befestigung = CalcAnchorStoredLength(FLaenge_Befestigung);
  return Object_SaveToJsonString(*this, cProjectInstanceOptions, {pscUncompressed, psoCompact});
}

void TCustomCalcAnchor::FromJson(std::string_view aValue) {
  // A key that is missing keeps the length the object has.
  FStoredLaenge = CalcAnchorStoredLength(FLaenge);
  FStoredLaenge_Befestigung = CalcAnchorStoredLength(FLaenge_Befestigung);
  std::string error;
  if (!Object_LoadFromJsonString(TPersist_Json_Jdo(), aValue, *this, cProjectInstanceOptions, &error))
    throw std::runtime_error("Calculation anchor: " + error);
  FLaenge = CalcAnchorLoadedLength(FStoredLaenge);
  FLaenge_Befestigung = CalcAnchorLoadedLength(FStoredLaenge_Befestigung);
}

bool TCalcAnchorEN::ISEdelstahl() const {
  switch (FMaterial) {
    case TMaterialType::matR:
    case TMaterialType::matHCR:
    case TMaterialType::matStainlessSteel_F593:
    case TMaterialType::matA2:
      return true;
    default:
      return false;
  }
}

}  // namespace korvant
