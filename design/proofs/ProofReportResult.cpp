/*
 * Stores report lines in the order they are added and hands them out by index. Each line is a
 * separate heap object, so a reference to one stays valid while further lines are appended, until
 * the list is cleared or reassigned.
 */
#include "design/proofs/ProofReportResult.h"

#include "core/KorvantAssert.h"

namespace korvant {

int TProofReportResult::AddLine(const std::string& aZeichen, const std::string& aVergleichsOperator,
                                const std::string& aFormel, const std::string& aErgebnis, TLineType aZeilenTyp,
                                const std::string& aZeilenZusatz) {
  auto line = std::make_unique<TProofReportLine>();
  line->FZeichen = aZeichen;
  line->FVergleichsOperator = aVergleichsOperator;
  line->FFormel = aFormel;
  line->FErgebnis = aErgebnis;
  line->FZeilenTyp = aZeilenTyp;
  line->FZeilenZusatz = aZeilenZusatz;
  FItems.push_back(std::move(line));
  return Count() - 1;
}

void TProofReportResult::Assign(const TProofReportResult& aSource) {
  // Without this exit, clearing the target would also destroy the lines that are about to be
  // copied.
  if (&aSource == this) return;
  FItems.clear();
  for (const auto& line : aSource.FItems) FItems.push_back(std::make_unique<TProofReportLine>(*line));
}

const TProofReportLine& TProofReportResult::operator[](int aIndex) const {
  KORVANT_ASSERT(aIndex >= 0 && aIndex < Count(), "Report line index out of range");
  return *FItems[static_cast<std::size_t>(aIndex)];
}

}  // namespace korvant
