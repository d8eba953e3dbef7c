#pragma once
// Writes the lines of one proof report. Every EN 1992-4 line carries the sign "=", so the
// writer supplies it; values go through ValueStr, that is through the display unit of their
// quantity and the process number settings.

#include <cmath>
#include <string>

#include "design/proofs/CustomCalcNachweise.h"

namespace korvant {

class TProofReportWriter {
 public:
  explicit TProofReportWriter(TProofReportResult& aLines) : FLines(aLines) {}

  // A value in the display unit of aUnit (the unit it is held in), with extra decimals.
  static std::string Value(double aValue, TFormatUnit aUnit, int aExtraDecimals = 0) {
    return TCustomNachweis::ValueStr("%v", {aValue}, {aUnit}, {aExtraDecimals});
  }
  // A plain number with two decimals (utilisations shown as fractions, factors).
  static std::string Number(double aValue, int aExtraDecimals = 0) {
    return Value(aValue, TFormatUnit::fu_None, aExtraDecimals);
  }
  // The utilisation in percent as a fraction; "∞" for an impossible (negative) or infinite one.
  static std::string EtaOrInfinity(double aEta) {
    return aEta < 0 || std::isinf(aEta) ? std::string("∞") : Number(aEta / 100);
  }

  void Line(const std::string& aSymbol, const std::string& aFormula, const std::string& aResult, TLineType aType,
            const std::string& aClause = {}) {
    FLines.AddLine(aSymbol, "=", aFormula, aResult, aType, aClause);
  }
  // The heading line: the utilisation symbol and its defining quotient.
  void Heading(const std::string& aSymbol, const std::string& aFormula) {
    Line(aSymbol, aFormula, {}, TLineType::ltAuslastung);
  }
  // A design action, shown as a result.
  void Action(const std::string& aSymbol, double aValue, TFormatUnit aUnit) {
    Line(aSymbol, {}, Value(aValue, aUnit), TLineType::ltBemessungswert);
  }
  // A formula of the standard with its clause.
  void Formula(const std::string& aSymbol, const std::string& aFormula, const std::string& aClause) {
    Line(aSymbol, aFormula, {}, TLineType::ltEN1992_4, aClause);
  }
  // A value shown in the formula field (approval, input and intermediate values).
  void Given(const std::string& aSymbol, const std::string& aText, TLineType aType, const std::string& aClause = {}) {
    Line(aSymbol, aText, {}, aType, aClause);
  }
  // A value shown as a result.
  void Result(const std::string& aSymbol, const std::string& aText, TLineType aType = TLineType::ltGeneral) {
    Line(aSymbol, {}, aText, aType);
  }
  // The closing utilisation line.
  void Final(const std::string& aSymbol, double aEta) { Result(aSymbol, Number(aEta / 100), TLineType::ltFinalResult); }
  void FinalOrInfinity(const std::string& aSymbol, double aEta) {
    Result(aSymbol, EtaOrInfinity(aEta), TLineType::ltFinalResult);
  }
  // A line of six empty texts that separates blocks.
  void Empty() { FLines.AddLine({}, {}, {}, {}, TLineType::ltGeneral, {}); }
  TProofReportResult& Lines() { return FLines; }

 private:
  TProofReportResult& FLines;
};

// Short names for the report sources: `using namespace report_lines;` (a directive, so that
// several sources of one unity batch may say it).
namespace report_lines {
using W = TProofReportWriter;
using enum TLineType;
}  // namespace report_lines

}  // namespace korvant
