/*
 * Turns loads measured in site tests into characteristic tension and shear resistances and writes
 * the report lines that explain them. A caller fills the public fields, runs Calc and then
 * UpdateReport, which prints the stored results without recomputing them. Each Calc checks the
 * divisors, finds the tension resistance and passes on to the shared CalcVRk for shear. The
 * reports choose their formula texts from the same inputs as Calc, so a field changed between the
 * two calls would make the formulas disagree with the printed results.
 */
#include "design/results/BaustellenTestResult.h"

#include <algorithm>
#include <stdexcept>

#include "core/FloatCompare.h"
#include "design/proofs/CustomCalcNachweise.h"

namespace korvant {

namespace {

bool IsEtag029(TWiderstandsermittlungType aType) { return aType == TWiderstandsermittlungType::ETAG029; }

struct TKsRow {
  int N;
  double Ks;
};

// Rows are keyed by the number of tests and step by five from 30 on, so a count such as 32 has no
// row. The factor falls as the count rises: few tests mean a larger deduction from the mean. Calc
// reads the rows 5 to 14.
const TKsRow cKsTable[] = {{2, 13.09},  {3, 5.311}, {4, 3.957}, {5, 3.4},    {6, 3.09},   {7, 2.89},   {8, 2.75},
                           {9, 2.65},   {10, 2.57}, {11, 2.5},  {12, 2.45},  {13, 2.4},   {14, 2.36},  {15, 2.33},
                           {16, 2.299}, {17, 2.272}, {18, 2.249}, {19, 2.227}, {20, 2.21}, {21, 2.19},  {22, 2.174},
                           {23, 2.159}, {24, 2.145}, {25, 2.13}, {26, 2.12},  {27, 2.109}, {28, 2.099}, {29, 2.089},
                           {30, 2.08},  {35, 2.041}, {40, 2.01}, {45, 1.986}, {50, 1.965}, {55, 1.948}};

}  // namespace

// ---- shared part ----

void TCustomBaustellenTestResult::Assign(const TCustomBaustellenTestResult* aSource) {
  // A null source or the object itself leaves all values unchanged.
  if (!aSource || aSource == this) return;
  FAnzahlTestwerte = aSource->FAnzahlTestwerte;
  FWiderstandsermittlungType = aSource->FWiderstandsermittlungType;
  Fbeta = aSource->Fbeta;
  FNRk_ETA = aSource->FNRk_ETA;
  FVRk_ETA = aSource->FVRk_ETA;
  FResult_NRk = aSource->FResult_NRk;
  FResult_VRk = aSource->FResult_VRk;
}

// Assign is virtual, so the copy also receives the subclass fields. A field added to a subclass
// must be added to its Assign too, or clones lose it. The clone has no report until its own
// UpdateReport runs.
std::unique_ptr<TCustomBaustellenTestResult> TCustomBaustellenTestResult::Clone() const {
  auto copy = NewOfSameClass();
  copy->Assign(this);
  return copy;
}

void TCustomBaustellenTestResult::UpdateReport() { Report().Clear(); }

std::string TCustomBaustellenTestResult::ValueStr(const std::string& aFormat, const std::vector<double>& aValues,
                                                  const std::vector<TFormatUnit>& aUnits,
                                                  const std::vector<int>& aDecimalPlaces) {
  return TCustomNachweis::ValueStr(aFormat, aValues, aUnits, aDecimalPlaces);
}

// The negated comparison also rejects NaN, which a test for "<= 0" would let through. V_Rk,ETA is
// not checked because it is only a numerator.
void TCustomBaustellenTestResult::CheckApprovalValues() const {
  // Both are divisors of the evaluation; a zero would turn the resistance into infinity or NaN.
  if (!(Fbeta > 0)) throw std::invalid_argument("Site test evaluation: the factor β must be greater than 0");
  if (!(FNRk_ETA > 0)) throw std::invalid_argument("Site test evaluation: N_Rk,ETA must be greater than 0");
}

// CalcVRk and the reports share this test, so the printed shear formula is the one that was
// applied.
bool TCustomBaustellenTestResult::ShearBelowTension() const { return CompareValue(FVRk_ETA, FNRk_ETA) < 0; }

// Needs FResult_NRk to be set and N_Rk,ETA to be checked beforehand. With N_Rk = 4, V_Rk,ETA = 3
// and N_Rk,ETA = 5 the shear resistance is 4 * 3 / 5 = 2.4; an edge resistance of 2 then lowers it
// to 2. When the limit is asked for, an edge resistance left at 0 gives a shear resistance of 0.
void TCustomBaustellenTestResult::CalcVRk(bool aLimitByEdge, double aVRkc_par, double aVRkc_perp) {
  FResult_VRk = ShearBelowTension() ? FResult_NRk * FVRk_ETA / FNRk_ETA : FResult_NRk;
  if (aLimitByEdge) FResult_VRk = std::min({FResult_VRk, aVRkc_par, aVRkc_perp});
}

// Until the first call the pointer is null, and so is what ReportResult returns.
TProofReportResult& TCustomBaustellenTestResult::Report() {
  if (!FReportResult) FReportResult = std::make_unique<TProofReportResult>();
  return *FReportResult;
}

// The shown text goes into the formula field and the result field stays empty, so formulas and
// values share one column.
void TCustomBaustellenTestResult::AddLine(const std::string& aSymbol, const std::string& aSign,
                                          const std::string& aShown, TLineType aLineType, const std::string& aClause) {
  Report().AddLine(aSymbol, aSign, aShown, std::string(), aLineType, aClause);
}

void TCustomBaustellenTestResult::AddForceLine(const std::string& aSymbol, double aValue, TLineType aLineType,
                                               const std::string& aSign) {
  AddLine(aSymbol, aSign, ValueStr("%v", {aValue}, {TFormatUnit::ffu_kN}), aLineType);
}

void TCustomBaustellenTestResult::AddNumberLine(const std::string& aSymbol, double aValue, TLineType aLineType) {
  AddLine(aSymbol, "=", ValueStr("%v", {aValue}, {TFormatUnit::fu_None}), aLineType);
}

void TCustomBaustellenTestResult::AddEmptyLine() { AddLine({}, {}, {}, TLineType::ltGeneral); }

// ---- pull-out tests ----

void TBaustellenTestResultAuszug::Assign(const TCustomBaustellenTestResult* aSource) {
  TCustomBaustellenTestResult::Assign(aSource);
  // The cast yields null for a null source or one of another subclass; then at most the shared
  // values have been copied.
  if (const auto* source = dynamic_cast<const TBaustellenTestResultAuszug*>(aSource); source && source != this) {
    FNRm = source->FNRm;
    FN1 = source->FN1;
    Fv = source->Fv;
    FVRkc_par = source->FVRkc_par;
    FVRkc_perp = source->FVRkc_perp;
  }
}

std::unique_ptr<TCustomBaustellenTestResult> TBaustellenTestResultAuszug::NewOfSameClass() const {
  return std::make_unique<TBaustellenTestResultAuszug>();
}

// Looks for an exact match and does not interpolate between rows.
double TBaustellenTestResultAuszug::GetKs() const {
  for (const auto& row : cKsTable)
    if (row.N == FAnzahlTestwerte) return row.Ks;
  return 0;
}

void TBaustellenTestResultAuszug::Calc() {
  CheckApprovalValues();
  const bool etag = IsEtag029(FWiderstandsermittlungType);
  // From 15 tests on the smallest value counts: N_1 = 6 and β = 0.8 give 0.5 * 6 = 3 by ETAG 029,
  // which leaves β out here, and 0.7 * 6 * 0.8 = 3.36 by DIBt. For 5 to 14 tests the mean is
  // reduced by the scatter: n = 10, v = 0.1, N_Rm = 8 and β = 1 give (1 - 2.57 * 0.1) * 8 = 5.944.
  // Both are capped by N_Rk,ETA. Below five tests FResult_NRk keeps its earlier value.
  if (FAnzahlTestwerte >= 15)
    FResult_NRk = std::min(FNRk_ETA, etag ? 0.5 * FN1 : 0.7 * FN1 * Fbeta);
  else if (FAnzahlTestwerte >= 5)
    FResult_NRk = std::min(FNRk_ETA, (1 - GetKs() * Fv) * FNRm * Fbeta);
  // The edge resistances limit shear under ETAG 029 only.
  CalcVRk(etag, FVRkc_par, FVRkc_perp);
}

void TBaustellenTestResultAuszug::UpdateReport() {
  // The base version empties the report, so it has to come before the first added line; a repeated
  // call then replaces the lines.
  TCustomBaustellenTestResult::UpdateReport();
  const bool etag = IsEtag029(FWiderstandsermittlungType);
  const TLineType lt = etag ? TLineType::ltETAG029B : TLineType::ltDIBt;
  const int n = FAnzahlTestwerte;
  if (n >= 15) {
    if (etag) AddLine("N_Rk1", "=", "0.5 * N_1 ≤ N_Rk,ETA", lt, "(B.3.1.a)");
    else AddLine("N_Rk1", "=", "0.7 * N_1 * β ≤ N_Rk,ETA", lt, "(2)");
    AddForceLine("N_1", FN1, TLineType::ltInput);
  }
  // With five tests k_s is used, but the report shows the method from six tests on.
  const bool method = n >= 6 && n <= 14;
  if (method) {
    AddLine("N_Rk1", "=", "N_Rm * (1 - k_s * v) * β ≤ N_Rk,ETA", lt, etag ? "(B.3.1)" : "(1)");
    AddForceLine("N_Rm", FNRm, TLineType::ltInput);
    AddNumberLine("k_s", GetKs(), lt);
    AddNumberLine("v", Fv, TLineType::ltInput);
  }
  // The ETAG formula for 15 or more tests does not contain β, so its line is left out there.
  if (method || !etag) AddNumberLine("β", Fbeta, TLineType::ltApproval);
  AddForceLine("N_Rk,ETA", FNRk_ETA, TLineType::ltApproval);
  AddForceLine("N_Rk1", FResult_NRk, lt);
  if (ShearBelowTension()) {
    if (etag) AddLine("V_Rk1", "=", "N_Rk1 * (V_Rk,ETA / N_Rk,ETA) ≤ V_Rk,c", lt);
    else AddLine("V_Rk1", "=", "N_Rk1 * (V_Rk,ETA / N_Rk,ETA)", lt, "(10)");
    AddForceLine("V_Rk,ETA", FVRk_ETA, TLineType::ltApproval);
  } else if (etag) {
    AddLine("V_Rk1", "=", "N_Rk1 ≤ V_Rk,c", lt);
  } else {
    AddLine("V_Rk1", "=", "N_Rk1", lt, "(9)");
  }
  AddForceLine("V_Rk1", FResult_VRk, lt);
}

// ---- proof-load tests ----

void TBaustellenTestResultAbnahme::Assign(const TCustomBaustellenTestResult* aSource) {
  TCustomBaustellenTestResult::Assign(aSource);
  if (const auto* source = dynamic_cast<const TBaustellenTestResultAbnahme*>(aSource); source && source != this) {
    FNu_m = source->FNu_m;
    FNpA = source->FNpA;
    Falpha_Probe = source->Falpha_Probe;
    FNEd = source->FNEd;
    FgammaM = source->FgammaM;
    FNpAmin = source->FNpAmin;
  }
}

std::unique_ptr<TCustomBaustellenTestResult> TBaustellenTestResultAbnahme::NewOfSameClass() const {
  return std::make_unique<TBaustellenTestResultAbnahme>();
}

void TBaustellenTestResultAbnahme::Calc() {
  CheckApprovalValues();
  // With α_Probe = 1.2, N_u,m = 10, N_Rk,ETA = 4 and β = 0.8, three tests give the smaller of 1.2
  // * 0.7 * 10 = 8.4 and 1.2 * 4 / 0.8 = 6, so N_pA = 6. A single test uses the factor 0.5 instead
  // of 0.7. For other counts FNpA is used as it stands.
  if (FAnzahlTestwerte == 1)
    FNpA = std::min(Falpha_Probe * 0.5 * FNu_m, Falpha_Probe * FNRk_ETA / Fbeta);
  else if (FAnzahlTestwerte >= 3)
    FNpA = std::min(Falpha_Probe * 0.7 * FNu_m, Falpha_Probe * FNRk_ETA / Fbeta);
  // This minimum is kept for the report and does not enter the resistances.
  FNpAmin = FNEd * FgammaM * 1 / Fbeta;
  // The cap matters when α_Probe exceeds 1: N_pA = 6 and β = 0.8 give 4.8, which is cut to
  // N_Rk,ETA = 4.
  FResult_NRk = std::min(FNpA * Fbeta, FNRk_ETA);
  // Without the edge limit the two zeros are not read.
  CalcVRk(false, 0, 0);
}

void TBaustellenTestResultAbnahme::UpdateReport() {
  TCustomBaustellenTestResult::UpdateReport();
  const TLineType lt = TLineType::ltDIBt;
  if (FAnzahlTestwerte == 1) {
    AddLine("N_pA", "=", "α_Probe * 0.5 * N_u,1 ≤ α_Probe * N_Rk,ETA / β", lt, "(5a)");
    AddNumberLine("α_Probe", Falpha_Probe, lt);
    AddForceLine("N_u,1", FNu_m, TLineType::ltInput);
  } else if (FAnzahlTestwerte >= 3) {
    AddLine("N_pA", "=", "α_Probe * 0.7 * N_u,m ≤ α_Probe * N_Rk,ETA / β", lt, "(6a)");
    AddNumberLine("α_Probe", Falpha_Probe, lt);
    AddForceLine("N_u,m", FNu_m, TLineType::ltInput);
  }
  AddForceLine("N_Rk,ETA", FNRk_ETA, TLineType::ltApproval);
  AddNumberLine("β", Fbeta, TLineType::ltApproval);
  AddForceLine("N_pA", FNpA, lt);
  AddEmptyLine();
  AddLine("N_pA", "≥", "N_Ed * γ_M * 1/β", lt, "(6b)");
  AddForceLine("N_Ed", FNEd, TLineType::ltInput);
  AddNumberLine("γ_M", FgammaM, TLineType::ltApproval);
  // The formatted proof load takes the place of the symbol, so the line sets two values side by
  // side: a load of 6 and a minimum of 5 read as 6 ≥ 5, in the display unit.
  AddForceLine(ValueStr("%v", {FNpA}, {TFormatUnit::ffu_kN}), FNpAmin, TLineType::ltApproval, "≥");
  AddEmptyLine();
  AddLine("N_Rk3", "=", "N_pA * β ≤ N_Rk,ETA", lt, "(7)");
  AddForceLine("N_Rk3", FResult_NRk, lt);
  if (ShearBelowTension()) {
    AddLine("V_Rk3", "=", "N_Rk3 * (V_Rk,ETA / N_Rk,ETA)", lt, "(10)");
    AddForceLine("V_Rk,ETA", FVRk_ETA, TLineType::ltApproval);
  } else {
    AddLine("V_Rk3", "=", "N_Rk3", lt, "(9)");
  }
  AddForceLine("V_Rk3", FResult_VRk, lt);
}

// ---- trial tests ----

void TBaustellenTestResultProbe::Assign(const TCustomBaustellenTestResult* aSource) {
  TCustomBaustellenTestResult::Assign(aSource);
  if (const auto* source = dynamic_cast<const TBaustellenTestResultProbe*>(aSource); source && source != this) {
    FNppTest = source->FNppTest;
    FNppmin = source->FNppmin;
    FNpp = source->FNpp;
    FVRkc_par = source->FVRkc_par;
    FVRkc_perp = source->FVRkc_perp;
    FNEd = source->FNEd;
    FgammaM = source->FgammaM;
  }
}

std::unique_ptr<TCustomBaustellenTestResult> TBaustellenTestResultProbe::NewOfSameClass() const {
  return std::make_unique<TBaustellenTestResultProbe>();
}

void TBaustellenTestResultProbe::Calc() {
  CheckApprovalValues();
  // Capping at N_Rk,ETA / β keeps N_pP * β from exceeding the approval value.
  FNpp = std::min(FNppTest, FNRk_ETA / Fbeta);
  if (IsEtag029(FWiderstandsermittlungType)) {
    // The factor 0.8 lowers the required test load, and its inverse 1.25 raises the resistance in
    // the next step.
    FNppmin = 0.8 * FNEd * FgammaM * 1 / Fbeta;
    // Works from the uncapped test load, yet agrees with the reported formula in N_p: once the
    // test load exceeds N_Rk,ETA / β, both forms end at N_Rk,ETA. A load of 4 with β = 0.8 and
    // N_Rk,ETA = 5 gives 1.25 * 4 * 0.8 = 4.
    FResult_NRk = std::min(1.25 * FNppTest * Fbeta, FNRk_ETA);
    CalcVRk(true, FVRkc_par, FVRkc_perp);
  } else {
    FNppmin = FNEd * FgammaM * 1 / Fbeta;
    // No second minimum is needed because FNpp is already capped. The same load of 4 gives 4 * 0.8
    // = 3.2 here, and a load of 10 is cut to 6.25 and gives 5.
    FResult_NRk = FNpp * Fbeta;
    CalcVRk(false, 0, 0);
  }
}

void TBaustellenTestResultProbe::UpdateReport() {
  TCustomBaustellenTestResult::UpdateReport();
  const bool etag = IsEtag029(FWiderstandsermittlungType);
  const TLineType lt = etag ? TLineType::ltETAG029B : TLineType::ltDIBt;
  if (etag) {
    AddLine("N_Rk2", "=", "1/0.8 * N_p * β ≤ N_Rk,ETA", lt, "(B.3.3)");
    AddLine("N_p ", "=", "Min(N_pP,test, N_Rk,ETA / β)", lt, "(B.3.2)");
  } else {
    AddLine("N_Rk2", "=", "N_pP * β ≤ N_Rk,ETA", lt, "(4)");
    AddLine("N_pP", "=", "Min(N_pP,test, N_Rk,ETA / β)", lt, "(3b)");
  }
  AddForceLine("N_pP,test", FNppTest, TLineType::ltInput);
  AddForceLine("N_Rk,ETA", FNRk_ETA, TLineType::ltApproval);
  AddNumberLine("β", Fbeta, TLineType::ltApproval);
  AddForceLine(etag ? "N_p" : "N_pP", FNpp, TLineType::ltInput);
  AddEmptyLine();
  if (etag) AddLine("N_p", "≥", "0.8 * N_Sd * γ_M * 1/β", lt, "(B.3.2)");
  else AddLine("N_pP", "≥", "N_Ed * γ_M * 1/β", lt, "(3a)");
  AddForceLine("N_Ed", FNEd, TLineType::ltInput);
  AddNumberLine("γ_M", FgammaM, TLineType::ltApproval);
  // Sets the applied test load against the minimum, not the capped N_pP printed above.
  AddForceLine(ValueStr("%v", {FNppTest}, {TFormatUnit::ffu_kN}), FNppmin, TLineType::ltApproval, "≥");
  AddEmptyLine();
  AddForceLine("N_Rk2", FResult_NRk, lt);
  // Under ETAG 029 the edge limit shows up only as V_Rk,c in the formula; the two edge resistances
  // get no lines of their own.
  if (ShearBelowTension()) {
    if (etag) AddLine("V_Rk2", "=", "N_Rk2 * (V_Rk,ETA / N_Rk,ETA) ≤ V_Rk,c", lt);
    else AddLine("V_Rk2", "=", "N_Rk2 * (V_Rk,ETA / N_Rk,ETA)", lt, "(10)");
    AddForceLine("V_Rk,ETA", FVRk_ETA, TLineType::ltApproval);
  } else if (etag) {
    AddLine("V_Rk2", "=", "N_Rk2 ≤ V_Rk,c", lt);
  } else {
    AddLine("V_Rk2", "=", "N_Rk2", lt, "(9)");
  }
  AddForceLine("V_Rk2", FResult_VRk, lt);
}

}  // namespace korvant
