// Site test evaluations: resistances by both rules (worked by hand below) and their report lines.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "design/results/BaustellenTestResult.h"

using namespace korvant;

namespace {

// Checks how site test evaluations turn measured loads into the resistances N_Rk and V_Rk, and
// which rows they report. A test fills the input fields, Calc writes FResult_NRk and FResult_VRk,
// and UpdateReport builds the rows that ReportResult returns. UpdateReport has to run before the
// symbols are read here, because the report pointer is dereferenced without a check. The rule type
// and the number of tests select the formula, and the approval values limit the result.
std::string SiteTestReportSymbols(const TCustomBaustellenTestResult& aTest) {
  std::string result;
  const TProofReportResult& report = *aTest.ReportResult();
  // The suffix follows the symbol directly, so a row reads N_Rk1(B.3.1.a). A row without a symbol
  // leaves two bars in a row, which keeps its place visible in the comparison.
  for (int i = 0; i < report.Count(); ++i) result += report[i].FZeichen + (report[i].FZeilenZusatz.empty() ? "" : report[i].FZeilenZusatz) + "|";
  return result;
}

std::unique_ptr<TBaustellenTestResultAuszug> PullOut(TWiderstandsermittlungType aRule, int aN) {
  auto result = std::make_unique<TBaustellenTestResultAuszug>();
  TBaustellenTestResultAuszug& test = *result;
  test.FWiderstandsermittlungType = aRule;
  test.FAnzahlTestwerte = aN;
  test.Fbeta = 0.9;
  test.FNRk_ETA = 20;
  test.FVRk_ETA = 12;
  test.FN1 = 30;
  test.FNRm = 40;
  test.Fv = 0.1;
  // Far above the shear resistances that arise here, so the edge does not limit V_Rk until a test
  // lowers one of the two values.
  test.FVRkc_par = 100;
  test.FVRkc_perp = 100;
  return result;
}

}  // namespace

// With 20 tests N_1 decides, with 10 or 5 the mean value reduced by k_s and v. V_Rk follows N_Rk
// in the ratio of the approval values, for example 18.9 · 12 / 20 = 11.34.
TEST(BaustellenTest, PullOutResistancesByBothRules) {
  struct Case { TWiderstandsermittlungType rule; int n; double nrk; };
  const Case cases[] = {
      {TWiderstandsermittlungType::ETAG029, 20, 15},     // min(20, 0.5 * 30)
      {TWiderstandsermittlungType::DIBt, 20, 18.9},      // min(20, 0.7 * 30 * 0.9)
      {TWiderstandsermittlungType::ETAG029, 10, 20},     // min(20, (1 - 2.57 * 0.1) * 40 * 0.9 = 26.748)
      {TWiderstandsermittlungType::DIBt, 5, 20},         // k_s 3.4: (1 - 0.34) * 40 * 0.9 = 23.76
      {TWiderstandsermittlungType::ETAG029, 4, 0},       // too few tests: unchanged
  };
  for (const auto& c : cases) {
    auto testPtr = PullOut(c.rule, c.n);
  auto& test = *testPtr;
    test.Calc();
    EXPECT_NEAR(test.FResult_NRk, c.nrk, 1e-12) << c.n;
    EXPECT_NEAR(test.FResult_VRk, c.nrk * 12 / 20, 1e-12) << c.n;  // V_Rk,ETA below N_Rk,ETA
  }
  auto fewerPtr = PullOut(TWiderstandsermittlungType::ETAG029, 10);
  auto& fewer = *fewerPtr;
  // With the mean of 40 the cases above end at the approval limit of 20; this smaller mean lets
  // the formula itself show.
  fewer.FNRm = 25;  // (1 - 0.257) * 25 * 0.9 = 16.7175 < 20
  fewer.Calc();
  EXPECT_NEAR(fewer.FResult_NRk, 16.7175, 1e-12);

  auto edgePtr = PullOut(TWiderstandsermittlungType::ETAG029, 20);
  auto& edge = *edgePtr;
  // Without the edge V_Rk would be 15 · 12 / 20 = 9.
  edge.FVRkc_perp = 8;  // the edge limits V_Rk only by ETAG 029
  edge.Calc();
  EXPECT_DOUBLE_EQ(edge.FResult_VRk, 8);
  auto strongPtr = PullOut(TWiderstandsermittlungType::DIBt, 20);
  auto& strong = *strongPtr;
  strong.FVRk_ETA = 25;  // shear not below tension: V_Rk = N_Rk
  strong.FVRkc_perp = 8;
  strong.Calc();
  EXPECT_DOUBLE_EQ(strong.FResult_VRk, strong.FResult_NRk);

  EXPECT_DOUBLE_EQ(PullOut(TWiderstandsermittlungType::ETAG029, 2)->ks(), 13.09);
  EXPECT_DOUBLE_EQ(PullOut(TWiderstandsermittlungType::ETAG029, 55)->ks(), 1.948);
  // k_s is known for tabulated counts only. A count between two entries, such as 31, gives 0 and
  // not an interpolated value, as does a single test.
  EXPECT_DOUBLE_EQ(PullOut(TWiderstandsermittlungType::ETAG029, 31)->ks(), 0);
  EXPECT_DOUBLE_EQ(PullOut(TWiderstandsermittlungType::ETAG029, 1)->ks(), 0);
}

// One proof object is calculated with 2, 3 and 1 tests in turn, so each Calc must replace the
// earlier results. The factor on the mean load is 0.7 for three tests and 0.5 for one.
TEST(BaustellenTest, ProofLoadAndTrialTests) {
  TBaustellenTestResultAbnahme proof;
  proof.FNRk_ETA = 12;
  proof.FVRk_ETA = 12;
  proof.Fbeta = 0.8;
  proof.Falpha_Probe = 1.1;
  proof.FNu_m = 20;
  proof.FNEd = 5;
  proof.FgammaM = 1.5;
  proof.FNpA = 7;
  proof.FAnzahlTestwerte = 2;  // N_pA keeps its value
  proof.Calc();
  EXPECT_DOUBLE_EQ(proof.FNpA, 7);
  EXPECT_NEAR(proof.FResult_NRk, 5.6, 1e-12);  // 7 * 0.8
  proof.UpdateReport();
  // With two tests N_pA is given and not derived, so neither the (6a) nor the (5a) row may appear.
  EXPECT_EQ(SiteTestReportSymbols(proof).find("(6a)"), std::string::npos);
  EXPECT_EQ(SiteTestReportSymbols(proof).find("(5a)"), std::string::npos);
  proof.FAnzahlTestwerte = 3;  // min(1.1 * 0.7 * 20 = 15.4, 1.1 * 12 / 0.8 = 16.5)
  proof.Calc();
  EXPECT_NEAR(proof.FNpA, 15.4, 1e-12);
  EXPECT_NEAR(proof.FNpAmin, 9.375, 1e-12);  // 5 * 1.5 / 0.8
  EXPECT_DOUBLE_EQ(proof.FResult_NRk, 12);   // min(15.4 * 0.8, 12)
  EXPECT_DOUBLE_EQ(proof.FResult_VRk, 12);
  proof.FAnzahlTestwerte = 1;  // min(1.1 * 0.5 * 20 = 11, 16.5)
  proof.Calc();
  EXPECT_NEAR(proof.FNpA, 11, 1e-12);

  TBaustellenTestResultProbe trial;
  trial.FNppTest = 10;
  trial.FNRk_ETA = 20;
  trial.FVRk_ETA = 10;
  trial.Fbeta = 0.8;
  trial.FNEd = 5;
  trial.FgammaM = 1.5;
  trial.FVRkc_par = 4;
  trial.FVRkc_perp = 6;
  trial.Calc();  // ETAG 029: N_p = min(10, 25); N_Rk = min(1.25 * 10 * 0.8, 20)
  EXPECT_DOUBLE_EQ(trial.FNpp, 10);
  EXPECT_NEAR(trial.FNppmin, 7.5, 1e-12);
  EXPECT_NEAR(trial.FResult_NRk, 10, 1e-12);
  EXPECT_DOUBLE_EQ(trial.FResult_VRk, 4);  // 10 * 10 / 20 = 5, limited by V_Rk,c,par
  trial.FWiderstandsermittlungType = TWiderstandsermittlungType::DIBt;
  // Recalculating the same object also shows that the ETAG 029 results, 10 and 7.5, are
  // overwritten.
  trial.Calc();
  EXPECT_NEAR(trial.FResult_NRk, 8, 1e-12);  // N_pP * β
  EXPECT_NEAR(trial.FNppmin, 9.375, 1e-12);
  EXPECT_NEAR(trial.FResult_VRk, 4, 1e-12);  // 8 * 10 / 20, no edge limit
}

TEST(BaustellenTest, ZeroDivisorsAreRefused) {
  auto noBetaPtr = PullOut(TWiderstandsermittlungType::ETAG029, 20);
  auto& noBeta = *noBetaPtr;
  noBeta.Fbeta = 0;
  // Refused although the formula for 20 tests, min(20, 0.5 · 30), does not contain β.
  EXPECT_THROW(noBeta.Calc(), std::invalid_argument);
  // β is 1 here, so the zero divisor is the approval resistance left unset, by which V_Rk is
  // scaled. The result must still be 0 after the exception.
  TBaustellenTestResultProbe noApproval;
  noApproval.Fbeta = 1;
  EXPECT_THROW(noApproval.Calc(), std::invalid_argument);
  EXPECT_DOUBLE_EQ(noApproval.FResult_NRk, 0);
}

TEST(BaustellenTest, ReportLinesAndCopies) {
  auto etagPtr = PullOut(TWiderstandsermittlungType::ETAG029, 20);
  auto& etag = *etagPtr;
  etag.Calc();
  etag.UpdateReport();
  EXPECT_EQ(SiteTestReportSymbols(etag), "N_Rk1(B.3.1.a)|N_1|N_Rk,ETA|N_Rk1|V_Rk1|V_Rk,ETA|V_Rk1|");
  EXPECT_EQ((*etag.ReportResult())[0].FFormel, "0.5 * N_1 ≤ N_Rk,ETA");
  EXPECT_EQ((*etag.ReportResult())[0].FZeilenTyp, TLineType::ltETAG029B);
  EXPECT_EQ((*etag.ReportResult())[1].FZeilenTyp, TLineType::ltInput);

  auto dibtPtr = PullOut(TWiderstandsermittlungType::DIBt, 8);
  auto& dibt = *dibtPtr;
  // Above the tension value of 20, so V_Rk equals N_Rk and the report has no V_Rk,ETA row.
  dibt.FVRk_ETA = 30;
  dibt.Calc();
  dibt.UpdateReport();
  EXPECT_EQ(SiteTestReportSymbols(dibt), "N_Rk1(1)|N_Rm|k_s|v|β|N_Rk,ETA|N_Rk1|V_Rk1(9)|V_Rk1|");
  dibt.UpdateReport();  // rebuilt, not appended
  EXPECT_EQ(dibt.ReportResult()->Count(), 9);
  auto fivePtr = PullOut(TWiderstandsermittlungType::ETAG029, 5);
  auto& five = *fivePtr;
  // Works without a preceding Calc. For five tests under ETAG 029 the rows for N_1 and k_s are
  // absent and the approval value remains.
  five.UpdateReport();
  EXPECT_EQ(SiteTestReportSymbols(five), "N_Rk,ETA|N_Rk1|V_Rk1|V_Rk,ETA|V_Rk1|");

  TBaustellenTestResultProbe trial;
  trial.FNRk_ETA = 20;
  trial.FVRk_ETA = 20;
  trial.Fbeta = 1;
  trial.FWiderstandsermittlungType = TWiderstandsermittlungType::DIBt;
  trial.UpdateReport();
  // The symbol of row 10 is taken from the report itself, so the comparison checks its position
  // and not its text.
  EXPECT_EQ(SiteTestReportSymbols(trial), "N_Rk2(4)|N_pP(3b)|N_pP,test|N_Rk,ETA|β|N_pP||N_pP(3a)|N_Ed|γ_M|" +
                                      (*trial.ReportResult())[10].FZeichen + "||N_Rk2|V_Rk2(9)|V_Rk2|");

  const auto copy = dibt.Clone();
  EXPECT_EQ(copy->ReportResult(), nullptr);  // the lines are not shared
  // Clone returns a base pointer; the cast proves that the copy kept its actual class and with it
  // the fields of that class.
  const auto* typed = dynamic_cast<const TBaustellenTestResultAuszug*>(copy.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_DOUBLE_EQ(typed->FNRm, 40);
  EXPECT_DOUBLE_EQ(typed->FResult_NRk, dibt.FResult_NRk);
  TBaustellenTestResultAbnahme other;
  other.Assign(&dibt);  // another class: only the shared values
  EXPECT_DOUBLE_EQ(other.FNRk_ETA, 20);
  // A null source leaves the values as they are.
  other.Assign(nullptr);
  EXPECT_DOUBLE_EQ(other.FNRk_ETA, 20);
}
