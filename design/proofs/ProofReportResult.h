#pragma once
// The lines of a proof report: symbol, sign, formula, result, line type and clause, built on
// demand by each proof record and printed by the report.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/EnumNames.h"
#include "persist/PersistDeclare.h"

namespace korvant {

// The kind of a report line; the ordinals are stored, so the order is fixed.
#define KORVANT_TLINETYPE(X) \
  X(ltGeneral) X(ltApproval) X(ltInput) X(ltETAG001C) X(ltTR029) X(ltAuslastung) X(ltBeton) X(ltBemessungswert) X(ltTR020) X(ltTR045) X(ltDuebelnummer) X(ltMassgebendeDuebel) X(ltKante) X(ltFinalResult) X(ltCenTS2) X(ltEC5) X(ltETAG029B) X(ltETAG029C) X(ltETAG020) X(ltApprovalETAG001C) X(ltETAG001_6) X(ltSATS101) X(ltAS4100) X(ltApprovalSATS101) X(ltDIBt) X(ltTR054) X(ltEN1992_4) X(ltEN1992_1) X(ltD525) X(ltAS5216) X(ltApprovalAS5216) X(ltACI318_11) X(ltACI318_14) X(ltApprovalACI)
KORVANT_DEFINE_ENUM(TLineType, std::uint8_t, KORVANT_TLINETYPE);
KORVANT_PERSIST_ENUM(ProofReportResult, TLineType);

// One line of a proof report.
class TProofReportLine {
 public:
  std::string FZeichen;             // symbol at the left ("β_N,s"); may be empty
  std::string FVergleichsOperator;  // sign between symbol and text ("=")
  std::string FFormel;              // formula text or a formatted input value
  std::string FErgebnis;            // result text
  TLineType FZeilenTyp = TLineType::ltGeneral;
  std::string FZeilenZusatz;        // clause reference ("7.2.1.3"); empty when none
};
KORVANT_PERSIST_CLASS(ProofReportResult, TProofReportLine, void, FZeichen, FVergleichsOperator, FFormel,
                      FErgebnis, FZeilenTyp, FZeilenZusatz);

// The lines of one proof in the order they were added; owns them.
class TProofReportResult {
 public:
  // Appends a line of the six values (each stored unchanged) and returns its index.
  int AddLine(const std::string& aZeichen, const std::string& aVergleichsOperator, const std::string& aFormel,
              const std::string& aErgebnis, TLineType aZeilenTyp, const std::string& aZeilenZusatz);
  // Replaces the lines by copies of aSource's lines, in order.
  void Assign(const TProofReportResult& aSource);
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  const TProofReportLine& operator[](int aIndex) const;

  std::vector<std::unique_ptr<TProofReportLine>> FItems;
};
KORVANT_PERSIST_CLASS(ProofReportResult, TProofReportResult, void, FItems);

}  // namespace korvant
