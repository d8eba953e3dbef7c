#pragma once
// Report lines as a text table, one line per row: symbol | sign | formula | result | line type |
// clause, "-" for an empty text, so that a test compares a proof's report with a table typed by
// hand.

#include <string>

#include "core/EnumNames.h"
#include "design/proofs/CustomCalcNachweise.h"

namespace korvant::report_table {

inline std::string Cell(const std::string& aText) { return aText.empty() ? "-" : aText; }

inline std::string Render(const TProofReportResult& aLines) {
  std::string out;
  for (int i = 0; i < aLines.Count(); ++i) {
    const TProofReportLine& l = aLines[i];
    out += Cell(l.FZeichen) + " | " + Cell(l.FVergleichsOperator) + " | " + Cell(l.FFormel) + " | " +
           Cell(l.FErgebnis) + " | " + std::string(EnumToName(l.FZeilenTyp)) + " | " + Cell(l.FZeilenZusatz) + "\n";
  }
  return out;
}

// Builds the record's report and renders it.
inline std::string Report(TCustomNachweis& aProof) {
  aProof.UpdateReport(TReportFormat::rfDefault);
  return Render(*aProof.ReportResult());
}

// A hand-typed table: leading newline of a raw string literal dropped.
inline std::string Table(const char* aText) {
  std::string s(aText);
  if (!s.empty() && s.front() == '\n') s.erase(0, 1);
  return s;
}

}  // namespace korvant::report_table
