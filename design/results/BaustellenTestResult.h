#pragma once
// Evaluations of tests on site (pull-out, proof-load and trial tests) that give the
// characteristic resistances of an anchor in the base material at hand, by the ETAG 029 rules
// or by those of the German approval authority, with their report lines. Forces in kN.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/EnumNames.h"
#include "core/UnitTables.h"
#include "design/proofs/ProofReportResult.h"
#include "persist/PersistDeclare.h"

namespace korvant {

#define KORVANT_TWIDERSTANDSERMITTLUNGTYPE(X) X(ETAG029) X(DIBt)
KORVANT_DEFINE_ENUM(TWiderstandsermittlungType, std::uint8_t, KORVANT_TWIDERSTANDSERMITTLUNGTYPE);
KORVANT_PERSIST_ENUM(BaustellenTest, TWiderstandsermittlungType);

class TCustomBaustellenTestResult {
 public:
  TCustomBaustellenTestResult() = default;
  virtual ~TCustomBaustellenTestResult() = default;
  TCustomBaustellenTestResult(const TCustomBaustellenTestResult&) = delete;
  TCustomBaustellenTestResult& operator=(const TCustomBaustellenTestResult&) = delete;

  // Copies the shared values, and a subclass its own when the source is of its class; never
  // the report lines.
  virtual void Assign(const TCustomBaustellenTestResult* aSource);
  // Computes Result_NRk and Result_VRk. Throws std::invalid_argument when β or N_Rk,ETA is not
  // positive: the evaluation divides by both.
  virtual void Calc() = 0;
  // Creates the report on first use, clears it and adds the lines of this evaluation.
  virtual void UpdateReport();
  // A new evaluation of this one's own class, filled by Assign.
  std::unique_ptr<TCustomBaustellenTestResult> Clone() const;

  const TProofReportResult* ReportResult() const { return FReportResult.get(); }

  // Each value, shown in the display unit of its format unit with suffix, fills the next "%v".
  static std::string ValueStr(const std::string& aFormat, const std::vector<double>& aValues,
                              const std::vector<TFormatUnit>& aUnits, const std::vector<int>& aDecimalPlaces = {});

  int FAnzahlTestwerte = 0;  // number of tests n
  TWiderstandsermittlungType FWiderstandsermittlungType = TWiderstandsermittlungType::ETAG029;
  double Fbeta = 0;  // influence of the site conditions
  double FNRk_ETA = 0;
  double FVRk_ETA = 0;
  double FResult_NRk = 0;
  double FResult_VRk = 0;

 protected:
  virtual std::unique_ptr<TCustomBaustellenTestResult> NewOfSameClass() const = 0;
  void CheckApprovalValues() const;
  // V_Rk from the N_Rk just computed; limited by the edge resistances when asked.
  void CalcVRk(bool aLimitByEdge, double aVRkc_par, double aVRkc_perp);
  bool ShearBelowTension() const;
  TProofReportResult& Report();
  void AddLine(const std::string& aSymbol, const std::string& aSign, const std::string& aShown, TLineType aLineType,
               const std::string& aClause = {});
  void AddForceLine(const std::string& aSymbol, double aValue, TLineType aLineType, const std::string& aSign = "=");
  void AddNumberLine(const std::string& aSymbol, double aValue, TLineType aLineType);
  void AddEmptyLine();

  std::unique_ptr<TProofReportResult> FReportResult;
};
KORVANT_PERSIST_CLASS(BaustellenTest, TCustomBaustellenTestResult, void, FAnzahlTestwerte, FWiderstandsermittlungType,
                      Fbeta, FNRk_ETA, FVRk_ETA, FResult_NRk, FResult_VRk);

// Pull-out tests.
class TBaustellenTestResultAuszug : public TCustomBaustellenTestResult {
 public:
  void Assign(const TCustomBaustellenTestResult* aSource) override;
  void Calc() override;
  void UpdateReport() override;
  // k_s for the number of tests; 0 for a number the table does not list.
  double GetKs() const;
  double ks() const { return GetKs(); }

  double FNRm = 0;  // mean failure load
  double FN1 = 0;   // smallest test value
  double Fv = 0;    // coefficient of variation
  double FVRkc_par = 0;
  double FVRkc_perp = 0;

 protected:
  std::unique_ptr<TCustomBaustellenTestResult> NewOfSameClass() const override;
};
KORVANT_PERSIST_CLASS(BaustellenTest, TBaustellenTestResultAuszug, TCustomBaustellenTestResult, FNRm, FN1, Fv,
                      FVRkc_par, FVRkc_perp);

// Proof-load tests.
class TBaustellenTestResultAbnahme : public TCustomBaustellenTestResult {
 public:
  void Assign(const TCustomBaustellenTestResult* aSource) override;
  void Calc() override;
  void UpdateReport() override;

  double FNu_m = 0;  // failure or test load N_u,1 resp. N_u,m
  double FNpA = 0;   // proof load
  double Falpha_Probe = 0;
  double FNEd = 0;
  double FgammaM = 0;
  double FNpAmin = 0;

 protected:
  std::unique_ptr<TCustomBaustellenTestResult> NewOfSameClass() const override;
};
KORVANT_PERSIST_CLASS(BaustellenTest, TBaustellenTestResultAbnahme, TCustomBaustellenTestResult, FNu_m, FNpA,
                      Falpha_Probe, FNEd, FgammaM, FNpAmin);

// Trial tests.
class TBaustellenTestResultProbe : public TCustomBaustellenTestResult {
 public:
  void Assign(const TCustomBaustellenTestResult* aSource) override;
  void Calc() override;
  void UpdateReport() override;

  double FNppTest = 0;  // test load N_pP,test
  double FNppmin = 0;   // minimum test load
  double FNpp = 0;      // N_pP
  double FVRkc_par = 0;
  double FVRkc_perp = 0;
  double FNEd = 0;
  double FgammaM = 0;

 protected:
  std::unique_ptr<TCustomBaustellenTestResult> NewOfSameClass() const override;
};
KORVANT_PERSIST_CLASS(BaustellenTest, TBaustellenTestResultProbe, TCustomBaustellenTestResult, FNppTest, FNppmin, FNpp,
                      FVRkc_par, FVRkc_perp, FNEd, FgammaM);

}  // namespace korvant
