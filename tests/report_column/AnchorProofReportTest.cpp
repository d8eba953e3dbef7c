// The anchorage proofs of a load case in the column report: the summary table with its rows,
// values and status, and the detail blocks with every cell, on hand-built proof records, read
// back as the component tree's text lines (rich text with its "_" and "^" markers).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <regex>

#include "ChapterFrame.h"
#include "ReportColumnTestSupport.h"
#include "ReportTreeText.h"
#include "core/FormatSettings.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/ColumnParameterReport.h"
#include "design/proofs/ColumnNachweise.h"
#include "design/proofs/ColumnNachweiseReinforcement.h"
#include "design/results/ColumnCalcResult.h"
#include "report/column/ColumnReport.h"
#include "tests/core/DisplayUnitScope.h"

namespace korvant {
namespace {

// Checks how the anchorage proofs of a column base appear in the report. AddAllAnchorProofs fills
// a calculation result with fixed records, and a test then changes single values. The fixture's
// frame calls back into a lambda that writes the summary chapter, the detail chapter or both, as
// Parts says at the time of printing. Body() prints and returns the component tree as text lines,
// and other checks read the same tree for widths, borders and fonts. The last test takes the
// records through the complete column report to a PDF and searches its extracted text.
constexpr double cInfinity = std::numeric_limits<double>::infinity();
constexpr double cNaN = std::numeric_limits<double>::quiet_NaN();

// These helpers tie a number to its unit, so that the records can be written in handy units while
// the report converts to the display unit: AreaCm2(3600) prints as 360000 mm².
TForceRecord ForceKN(double aValue) { return TForceRecord(aValue, TForceUnit::fu_kN); }
TSurfaceRecord AreaCm2(double aValue) { return TSurfaceRecord(aValue, TSurfaceUnit::su_cm2); }
TLengthRecord LengthMm(double aValue) { return TLengthRecord(aValue, TLengthUnit::lu_mm); }
TStressRecord StressNMm2(double aValue) { return TStressRecord(aValue, TStressUnit::su_N_mm2); }
TMomentRecord MomentKNm(double aValue) { return TMomentRecord(aValue, TMomentUnit::mu_kNm); }

// Ends every line with a line feed. A report without lines therefore gives an empty string, which
// the cases with nothing to show compare against.
std::string Joined(const std::vector<std::string>& aLines) {
  std::string text;
  for (const std::string& line : aLines) text += line + "\n";
  return text;
}

// ---- the report: only the anchorage steps of one load case

// What the frame writes: the summary and the detail blocks of one load case.
struct TAnchorProofsBody {
  // Points to the fixture's Result and does not own it. The lambda in SetUp dereferences it, so it
  // must be set before printing.
  const TCustomColumnCalcResult* Result = nullptr;
  // True for the mounting state, false for the final state. Both chapters receive it, and in the
  // final state they leave out the shear and combined groups.
  bool Mounting = true;
  bool Summary = true;
  bool Details = true;
};

// Every anchorage proof with values that read easily; all carry load and hold.
void AddAllAnchorProofs(TCustomColumnCalcResult& aResult) {
  // The report prints the stored figures and does not work out utilisations from them, so each
  // record is made consistent by hand. Pull-out: 150 / 1.5 = 100 kN, and 40 / 100 = 40 %. A test
  // may later change the utilisation alone.
  TNachweisListColumnShoe& list = aResult.ColumnShoeProofs;
  auto* pullOut = list.New<TNachweisHerausziehen>();
  pullOut->FUtilisation = 40;
  pullOut->FNEdh = ForceKN(40);
  pullOut->FNRkp = ForceKN(150);
  pullOut->FGammaMp = 1.5;
  pullOut->FNRdp = ForceKN(100);
  // Serves the tension and the compression cone alike, as the compression type binds to a
  // reference to the tension type. The resistance is 85.86 / 1.5 = 57.24 kN; actions of 50 and 20
  // kN give about 87.35 % and 34.94 %.
  auto cone = [](TNachweisBetonausbruchZug& p, double aAction) {
    p.FUtilisation = aAction / 57.24 * 100;
    p.FNEdg = ForceKN(aAction);
    p.FNRkc = ForceKN(85.86);
    p.FNRkc0 = ForceKN(120);
    p.FAcN = AreaCm2(3600);  // 600 × 600 mm
    p.FAcN0 = AreaCm2(2025);
    p.FPsisN = 0.9;
    p.FPsireN = 1;
    // Has three decimals on purpose: factors print with two, so 0.88 is expected.
    p.FPsiecN = 0.875;
    p.FPsiMN = 1;
    p.FGammaMc = 1.5;
    p.FNRdc = ForceKN(57.24);
  };
  cone(*list.New<TNachweisBetonausbruchZug>(), 50);
  cone(*list.New<TNachweisBetonausbruchDruck>(), 20);
  // 60 / 1.5 = 40 kN, and 30 / 40 = 75 %. The 80.5 kN below shows that forces keep a decimal they
  // need, while whole values print without one.
  auto* splitting = list.New<TNachweisBetonSpalten>();
  splitting->FUtilisation = 75;
  splitting->FNEdg = ForceKN(30);
  splitting->FNRksp = ForceKN(60);
  splitting->FNRksp0 = ForceKN(80.5);
  splitting->FAcN = AreaCm2(1600);
  splitting->FAcN0 = AreaCm2(2500);
  splitting->FPsisN = 0.8;
  splitting->FPsireN = 1;
  splitting->FPsiecN = 1;
  splitting->FPsihsp = 1.2;
  splitting->FGammaMsp = 1.5;
  splitting->FNRdsp = ForceKN(40);
  // 60 / 1.5 = 40 kN, and 10 / 40 = 25 %.
  auto* blowOut = list.New<TNachweisLokalerBetonausbruch>();
  blowOut->FUtilisation = 25;
  blowOut->FNEdg = ForceKN(10);
  blowOut->FNRkcb = ForceKN(60);
  blowOut->FNRkcb0 = ForceKN(70);
  blowOut->FAcNb = AreaCm2(300);
  blowOut->FAcNb0 = AreaCm2(350);
  blowOut->FPsisNb = 0.7;
  blowOut->FPsigNb = 1.05;
  blowOut->FPsiecNb = 1;
  blowOut->FGammaMc = 1.5;
  blowOut->FNRdcb = ForceKN(40);
  // 45 / 80 = 56.25 %, measured against the larger of the two resistances of 60 and 80 kN.
  auto* punching = list.New<TNachweisBetonDurchstanzen>();
  punching->FUtilisation = 56.25;
  punching->FFEdg = ForceKN(45);
  punching->FFlvrd = ForceKN(60);
  punching->FFcrd = ForceKN(80);
  punching->FFRd = ForceKN(80);
  punching->Flv = LengthMm(150);
  punching->Fphi = LengthMm(12);
  punching->Ffbd = StressNMm2(2.69);
  punching->Ffck_cube = StressNMm2(37);
  punching->Fhu = LengthMm(200);
  auto* steel = list.New<TNachweisZugStahlbruch>();
  steel->FUtilisation = 10;
  // The summary takes the row title of a steel proof from this field, so the text set here appears
  // in the table.
  steel->FProofName = "Steel failure tension";
  steel->FNEdreh = ForceKN(5);
  steel->FNRdre = ForceKN(50);

  // This proof holds a list of cases. Its own utilisation feeds the summary, while the figures of
  // the detail block come from the decisive case in the list.
  auto* leverArm = list.New<TNachweisQmH>();
  leverArm->FUtilisation = 66.67;
  // Only utilisation and shear differ between the cases, so the printed shear tells which one was
  // chosen. The resistance is 15 / 1.25 = 12 kN; 6 / 12 is 50 % and 8 / 12 is 66.67 %.
  auto leverCase = [&](double aUtilisation, double aShear) {
    auto item = std::make_unique<TNachweisQmHItem>();
    item->FUtilisation = aUtilisation;
    item->FVedh = ForceKN(aShear);
    item->FNedh = ForceKN(5);
    item->FVRksM = ForceKN(15);
    item->FMrks = MomentKNm(0.35);
    item->FMrks0 = MomentKNm(0.4);
    item->FNrds = ForceKN(30);
    item->Fla = LengthMm(45);
    item->FAlphaM = 2;
    item->FGammaMsV = 1.25;
    item->FVRdsM = ForceKN(12);
    leverArm->FList.Add(std::move(item));
  };
  leverCase(50, 6);
  leverCase(66.67, 8);  // decisive
  // A negative utilisation takes the case out of the choice; were it picked, 99 kN would show up
  // in the block.
  leverCase(-1, 99);
  // The factor 2 times 15 kN gives the 30 kN, 30 / 1.5 = 20 kN, and 12 / 20 = 60 %.
  auto* pryOut = list.New<TNachweisPryoutGruppe>();
  pryOut->FUtilisation = 60;
  pryOut->FVedg = ForceKN(12);
  pryOut->FVrkcp = ForceKN(30);
  pryOut->FNRkc = ForceKN(15);
  pryOut->Fk = 2;
  pryOut->FGammaMcp = 1.5;
  pryOut->FVrdcp = ForceKN(20);
  auto* edge = list.New<TNachweisBetonkantenbruch>();
  edge->FUtilisation = 60;
  // Shear and resistance vary together with the case, so that both printed values identify the
  // chosen one. For the second case 32.5 / 1.5 = 21.67 kN, and 13 / 21.67 is 60 % when rounded.
  auto edgeCase = [&](double aUtilisation, double aShear, double aResistance) {
    auto item = std::make_unique<TNachweisBetonkantenbruchItem>();
    item->FUtilisation = aUtilisation;
    item->FVedg = ForceKN(aShear);
    item->FVrkc = ForceKN(32.5);
    item->FVrkc0 = ForceKN(40);
    item->FAcv = AreaCm2(450);
    item->FAcv0 = AreaCm2(500);
    item->FPsisv = 0.95;
    item->FPsihv = 1;
    item->FPsiav = 1.1;
    item->FPsirev = 1;
    item->FGammaMc = 1.5;
    item->FVRdc = ForceKN(aResistance);
    edge->FList.Add(std::move(item));
  };
  edgeCase(60, 12, 20);
  edgeCase(60, 13, 21.67);  // the later of equals is decisive
  edgeCase(10, 2, 20);
  // Carries utilisations only and no forces, so its summary row leaves the action and resistance
  // columns empty.
  auto* interaction = list.New<TNachweisBetonInteraktion>();
  interaction->FUtilisationN = 70.5;
  interaction->FUtilisationV = 40;
  interaction->FUtilisation = 95.5;
}

class AnchorProofs : public ::testing::Test {
 public:
  // Tests with several cases call this again for each case, so it has to bring the frame, Parts
  // and Result all back to their starting state.
  void SetUp() override {
    RequireGuiApplication();
    // A data module is the position context while it lives and hands the previous one back when
    // it goes: a repeated set-up lets the old one go first, so that no dead context remains.
    Report.reset();
    Dm.reset();
    Dm = std::make_unique<Tdm>(std::vector<std::string>{}, KORVANT_SAMPLE_DB);
    Report = std::make_unique<TChapterFrame>(*Dm);
    Report->Logo = false;
    // The expected lines are English, so the texts are tied to en-GB whatever the machine's
    // language.
    Report->Texts().SetLookup(LanguageLookup("en-GB"));
    FixReportFooter(*Report);
    // Assigning a new value also puts Mounting, Summary and Details back to true.
    Parts = TAnchorProofsBody{&Result};
    // Parts is read when the frame prints and not here, so a test can change it after SetUp.
    Report->Body = [this](TChapterFrame& r) {
      if (Parts.Summary) r.Write<TAnchorProofSummaryChapter>(*Parts.Result, Parts.Mounting);
      if (Parts.Details) r.Write<TAnchorProofDetailsChapter>(*Parts.Result, Parts.Mounting);
    };
    // Result is a plain member that outlives the rebuilt frame; without clearing, the proofs of
    // the previous case would stay in the lists.
    Result.ColumnShoeProofs.clear();
    Result.ColumnReinforcement.clear();
  }
  // The body of a build, as lines.
  std::vector<std::string> Body() {
    // Each call prints again and the tree then holds only the new build, so a test can change a
    // record or a display unit and compare a second time.
    Report->Print();
    return TreeLines(Report->DataModule().Report().Detail());
  }
  template <class T>
  T& Proof() {
    // Dereferences what GetProof finds, so the test must have added a proof of this type first.
    return *Result.ColumnShoeProofs.GetProof<T>();
  }

  // The declaration order matters: members are destroyed in reverse, so the frame goes before the
  // data module it was built on.
  std::unique_ptr<Tdm> Dm;
  std::unique_ptr<TChapterFrame> Report;
  TAnchorProofsBody Parts;
  TColumnCalcResultS1 Result;
};

// ---- the summary table

TEST_F(AnchorProofs, SummaryRowsValuesAndStatus) {
  AddAllAnchorProofs(Result);
  Parts.Details = false;
  // The stored utilisation alone decides the last two columns: 40 against 100 kN still reads
  // 150.00 % and "Not OK".
  Proof<TNachweisHerausziehen>().FUtilisation = 150;  // no hint: plain "Not OK"
  Proof<TNachweisBetonausbruchZug>().FUtilisation = 87.3456;
  Proof<TNachweisBetonausbruchDruck>().FUtilisation = 100.01;  // a hint: the note on a second line
  Proof<TNachweisBetonSpalten>().FUtilisation = 100;           // exactly 100 holds
  Proof<TNachweisLokalerBetonausbruch>().FUtilisation = 0;     // no row
  Proof<TNachweisBetonDurchstanzen>().FUtilisation = -5;       // no row
  // Infinity is printed as a sign of its own and does not hold.
  Proof<TNachweisZugStahlbruch>().FUtilisation = cInfinity;
  Proof<TNachweisPryoutGruppe>().FUtilisation = 120;
  // No case of the lever-arm proof has a utilisation of 0 or more: utilisation and status only.
  for (auto& item : Proof<TNachweisQmH>().FList) item->FUtilisation = -1;
  // 20 × 31.4159 mm² = 628.32 mm² = 6.28 cm²
  Result.ColumnReinforcement.New<TNachweisSpaltZugBewehrung>()->FAsre_tot =
      TSurfaceRecord(628.32, TSurfaceUnit::su_mm2);

  // The rows come in the table's own order and not in that of the list: the edge proof was added
  // after the pry-out proof but stands before it. Its row carries 13 and 21.67 kN from the
  // decisive case.
  EXPECT_EQ(Joined(Body()),
            "Proofs of the anchorage to EN 1992-4\n"
            "Proof | Action [kN] | Resistance [kN] | Utilisation | Status\n"
            "tension |  |  |  | \n"
            "Pull-out failure | 40 | 100 | 150.00 % | Not OK\n"
            "Concrete cone failure tension | 50 | 57.24 | 87.35 % | OK\n"
            "Concrete cone failure compression | 20 | 57.24 | 100.01 % | Not OK\r\n(Supplementary reinforcement)\n"
            "Splitting failure | 30 | 40 | 100.00 % | OK\n"
            "Splitting reinforcement |  |  | A_s = 6.28 cm² | OK\n"
            "Steel failure tension | 5 | 50 | ∞ % | Not OK\n"
            "Shear |  |  |  | \n"
            "Steel failure with lever arm |  |  | 66.67 % | OK\n"
            "Concrete edge failure | 13 | 21.67 | 60.00 % | OK\n"
            "Pry-out failure | 12 | 20 | 120.00 % | Not OK\r\n(Supplementary reinforcement)\n"
            "Combined loads |  |  |  | \n"
            "Combined tension and shear |  |  | 95.50 % | OK\n");
  // An infinite utilisation does not mark the report as incomplete; a NaN does.
  EXPECT_FALSE(Report->CalculationIncomplete());
}

TEST_F(AnchorProofs, SummaryFrame) {
  AddAllAnchorProofs(Result);
  Parts.Details = false;
  Report->Print();
  const TReportBand& band = Report->DataModule().Report().Detail();
  const TReportTableGrid* grid = nullptr;
  // The band also holds the title above the table, so the first grid has to be searched for.
  for (std::size_t i = 0; i < band.ObjectCount() && grid == nullptr; ++i)
    grid = dynamic_cast<const TReportTableGrid*>(band.Objects(i));
  ASSERT_NE(grid, nullptr);
  EXPECT_FALSE(grid->ParentWidth);
  // 185000 wide: 65000 for the proof names, 30000 for each of the four value columns.
  EXPECT_EQ(grid->ResolvedColumnWidths(grid->Width), (std::vector<TReportUnits>{65000, 30000, 30000, 30000, 30000}));
  EXPECT_EQ(grid->CellAttributes().Padding, 600);
  // Border weights in points: 0.5 mm under the heading row, 0.1 mm elsewhere.
  EXPECT_NEAR(grid->Rows(0).CellAttributes.BorderWeight, 500 / kMicronsPerPoint, 1e-9);
  // Row 0 holds the headings, row 1 the title of the tension group and row 2 its first proof,
  // pull-out.
  const TReportTableRow& group = grid->Rows(1);
  EXPECT_NEAR(group.CellAttributes.BorderWeight, 100 / kMicronsPerPoint, 1e-9);
  EXPECT_EQ(group.CellAttributes.Borders, (TReportCellBorders{true, true, false, false}));
  const TReportTableRow& proof = grid->Rows(2);
  EXPECT_NEAR(proof.CellAttributes.BorderWeight, 100 / kMicronsPerPoint, 1e-9);
  EXPECT_EQ(proof.CellAttributes.Borders, (TReportCellBorders{}));
  EXPECT_EQ(grid->BottomOffset, 5000);
  // Headings, group titles and proof names bold; values and status regular.
  const TFontStyles bold{TFontStyle::fsBold};
  // The static casts are unchecked and rely on the component type in each cell: memos for headings
  // and proof names, labels for group titles and values. If the table changes a type, the casts
  // must follow.
  EXPECT_EQ(static_cast<const TReportMemo*>(grid->Rows(0).Cells(4).Objects(0))->Font.Style, bold);
  EXPECT_EQ(static_cast<const TReportLabel*>(group.Cells(0).Objects(0))->Font.Style, bold);
  EXPECT_EQ(static_cast<const TReportMemo*>(proof.Cells(0).Objects(0))->Font.Style, bold);
  for (int c = 1; c < 5; ++c)
    EXPECT_EQ(static_cast<const TReportLabel*>(proof.Cells(c).Objects(0))->Font.Style, TFontStyles{}) << c;
}

TEST_F(AnchorProofs, SummaryGroupsFollowTheListQueries) {
  // `fill` adds proofs to an empty result, and `body` is the whole expected text, empty when not
  // even the title may appear.
  struct TCase {
    const char* name;
    std::function<void(TCustomColumnCalcResult&)> fill;
    bool mounting;
    std::string body;
  };
  const std::string head =
      "Proofs of the anchorage to EN 1992-4\n"
      "Proof | Action [kN] | Resistance [kN] | Utilisation | Status\n";
  // A group appears when its list query finds something, and without any group neither title nor
  // headings are written. The splitting reinforcement sits in a separate list and is enough to
  // bring up the tension group by itself.
  const TCase cases[] = {
      {"mounting with a shear proof only",
       [](TCustomColumnCalcResult& r) {
         auto* p = r.ColumnShoeProofs.New<TNachweisPryoutGruppe>();
         p->FUtilisation = 50;
         p->FVedg = ForceKN(10);
         p->FVrdcp = ForceKN(20);
       },
       true, head + "Shear |  |  |  | \nPry-out failure | 10 | 20 | 50.00 % | OK\n"},
      {"final with the splitting reinforcement only",
       [](TCustomColumnCalcResult& r) {
         r.ColumnReinforcement.New<TNachweisSpaltZugBewehrung>()->FAsre_tot = AreaCm2(2.5);
       },
       false, head + "tension |  |  |  | \nSplitting reinforcement |  |  | A_s = 2.50 cm² | OK\n"},
      {"final: shear and combined proofs have no group",
       [](TCustomColumnCalcResult& r) {
         // Both proofs carry load, yet the final state shows neither, so the table disappears
         // altogether.
         r.ColumnShoeProofs.New<TNachweisPryoutGruppe>()->FUtilisation = 50;
         r.ColumnShoeProofs.New<TNachweisBetonInteraktion>()->FUtilisation = 50;
       },
       false, ""},
      // The steel proof in compression keeps the tension group although the cone has no row.
      {"a group row without proof rows",
       [](TCustomColumnCalcResult& r) {
         auto* p = r.ColumnShoeProofs.New<TNachweisDruckStahlbruch>();
         p->FUtilisation = 12.5;
         p->FProofName = "Steel failure compression";
         p->FNEdreh = ForceKN(-5);
         p->FNRdre = ForceKN(40);
         r.ColumnShoeProofs.New<TNachweisBetonausbruchZug>()->FUtilisation = 0;
       },
       false, head + "tension |  |  |  | \nSteel failure compression | -5 | 40 | 12.50 % | OK\n"},
      {"nothing carries load", [](TCustomColumnCalcResult& r) { r.ColumnShoeProofs.New<TNachweisHerausziehen>(); },
       true, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the result and resets Parts, so it must come before the fill and before the two
    // flags are set.
    SetUp();
    c.fill(Result);
    Parts.Mounting = c.mounting;
    Parts.Details = false;
    EXPECT_EQ(Joined(Body()), c.body);
    // The mounting state's table starts a page.
    const TReportBand& band = Report->DataModule().Report().Detail();
    // A page break gives no text line and is therefore checked on the tree that Body() has just
    // built. The count comes first because an empty band has no object 0.
    EXPECT_EQ(band.ObjectCount() > 0 && band.Objects(0)->Kind() == TReportComponentKind::PageBreak,
              c.mounting && !c.body.empty());
  }
}

// ---- the detail blocks

TEST_F(AnchorProofs, DetailBlocksOfTheMountingState) {
  AddAllAnchorProofs(Result);
  Parts.Summary = false;
  const std::vector<std::string> body = Body();
  // Cells fill rows of three, and the last row is padded with empty cells. The lists contribute
  // their decisive cases, 8 kN for the lever arm and 13 kN for the edge. The steel tension proof
  // adds nothing between "Punching" and "Shear", and here pry-out stands before the edge proof,
  // unlike in the summary.
  EXPECT_EQ(Joined(body),
            "tension\n"
            "Pull-out failure\n"
            "N^h_Ed = 40 kN | N_Rk,p = 150 kN | γ_Mp = 1.50\n"
            "N_Rdp = 100 kN |  | \n"
            "Concrete cone failure tension\n"
            "N^g_Ed = 50 kN | N_Rk,c = 85.86 kN | N^0_Rk,c = 120 kN\n"
            "A_c,N = 360000 mm² | A^0_c,N = 202500 mm² | ψ_s,N = 0.90\n"
            "ψ_re,N = 1.00 | ψ_ec,N = 0.88 | ψ_M,N = 1.00\n"
            "γ_Mc = 1.50 | N_Rdc = 57.24 kN | \n"
            "Concrete cone failure compression\n"
            "N^g_Ed = 20 kN | N_Rk,c = 85.86 kN | N^0_Rk,c = 120 kN\n"
            "A_c,N = 360000 mm² | A^0_c,N = 202500 mm² | ψ_s,N = 0.90\n"
            "ψ_re,N = 1.00 | ψ_ec,N = 0.88 | ψ_M,N = 1.00\n"
            "γ_Mc = 1.50 | N_Rdc = 57.24 kN | \n"
            "Splitting failure\n"
            "N^g_Ed = 30 kN | N_Rk,sp = 60 kN | N^0_Rk,sp = 80.5 kN\n"
            "A_c,N = 160000 mm² | A^0_c,N = 250000 mm² | ψ_s,N = 0.80\n"
            "ψ_re,N = 1.00 | ψ_ec,N = 1.00 | ψ_h,sp = 1.20\n"
            "γ_Msp = 1.50 | N_Rd,sp = 40 kN | \n"
            "Blow-out failure\n"
            "N^g_Ed = 10 kN | N_Rk,cb = 60 kN | N^0_Rk,cb = 70 kN\n"
            "A_c,Nb = 30000 mm² | A^0_c,Nb = 35000 mm² | ψ_s,Nb = 0.70\n"
            "ψ_g,Nb = 1.05 | ψ_ec,Nb = 1.00 | \n"
            "γ_Mc = 1.50 | N_Rdcb = 40 kN | \n"
            "Punching\n"
            "F^h_Ed = 45 kN | F_lv,Rd = 60 kN | F_c,rd = 80 kN\n"
            "l_v = 150 mm | Ø = 12 mm | f_bd = 2.69 N/mm²\n"
            "f_ck,cube = 37 N/mm² | h_u = 200 mm | \n"
            "Shear\n"
            "Steel failure with lever arm\n"
            "V^h_Ed = 8 kN | N^h_Ed = 5 kN | V_Rk,s = 15 kN\n"
            "M_Rks = 0.35 kNm | M^0_Rks = 0.4 kNm | N_Rds = 30 kN\n"
            "l_a = 45 mm | α_M = 2.00 | \n"
            "γ_Ms = 1.25 | V_Rd,s = 12 kN | \n"
            "Pry-out failure\n"
            "V^g_Ed = 12 kN | V_Rk,cp = 30 kN | N_Rk,c = 15 kN\n"
            "k_8 = 2.00 | γ_Mc = 1.50 | V_Rd,cp = 20 kN\n"
            "Concrete edge failure\n"
            "V^g_Ed = 13 kN | V_Rkc = 32.5 kN | V^0_Rk,c = 40 kN\n"
            "A_cv = 45000 mm² | A^0_cv = 50000 mm² | Ψ_s,V = 0.95\n"
            "Ψ_h,V = 1.00 | Ψ_α,V = 1.10 | Ψ_re,V = 1.00\n"
            "γ_Mc = 1.50 | V_Rd,c = 21.67 kN | \n"
            "Combined loads\n"
            "Combined tension and shear\n"
            "β^N = 70.50 % | β^V = 40.00 % | β^NV = 95.50 %\n");

  // Titles bold in 9 points; the diameter of the punching block is a plain label, every other
  // cell a rich text.
  const TReportBand& band = Report->DataModule().Report().Detail();
  int labels = 0;
  // Titles and grids alternate in the band, so each object is tried as both and anything else is
  // passed over.
  for (std::size_t i = 0; i < band.ObjectCount(); ++i) {
    if (const auto* title = dynamic_cast<const TReportMemo*>(band.Objects(i))) {
      EXPECT_EQ(title->Font.Style, TFontStyles{TFontStyle::fsBold});
      EXPECT_EQ(title->Font.Size, 9);
    }
    const auto* grid = dynamic_cast<const TReportTableGrid*>(band.Objects(i));
    if (grid == nullptr) continue;
    EXPECT_EQ(grid->CellAttributes().Padding, 1000);
    EXPECT_EQ(grid->BottomOffset, 5000);
    for (std::size_t r = 0; r < grid->RowCount(); ++r) {
      EXPECT_EQ(grid->Rows(r).CellAttributes.Borders, (TReportCellBorders{true, true, false, false}));
      for (std::size_t k = 0; k < grid->Rows(r).CellCount(); ++k) {
        const TReportTableCell& cell = grid->Rows(r).Cells(k);
        // Padding cells at the end of a block hold no component.
        if (cell.ObjectCount() == 0) continue;
        if (cell.Objects(0)->Kind() == TReportComponentKind::Label) {
          ++labels;
          EXPECT_EQ(static_cast<const TReportLabel*>(cell.Objects(0))->Caption, "Ø = 12 mm");
        } else {
          EXPECT_EQ(cell.Objects(0)->Kind(), TReportComponentKind::RichText);
        }
      }
    }
  }
  // Makes sure that the caption check in the loop really ran, and ran for one cell only.
  EXPECT_EQ(labels, 1);
}

TEST_F(AnchorProofs, DetailBlocksThatAreLeftOut) {
  AddAllAnchorProofs(Result);
  Parts.Summary = false;
  // The final state shows the tension group only.
  Parts.Mounting = false;
  {
    // The lines are compared whole, so counting "Shear" finds the group heading and no longer line
    // that contains the word.
    const std::vector<std::string> body = Body();
    EXPECT_EQ(body.front(), "tension");
    EXPECT_EQ(std::count(body.begin(), body.end(), "Shear"), 0);
    EXPECT_EQ(std::count(body.begin(), body.end(), "Combined loads"), 0);
    EXPECT_EQ(std::count(body.begin(), body.end(), "Pry-out failure"), 0);
  }
  // A utilisation of 0 or below writes no block; the heading stays while its list query holds
  // (here through the steel proof, which has no block of its own). A decisive case missing
  // leaves its block out, so does a missing decisive edge case.
  Parts.Mounting = true;
  // The list uses pointers to the common base class, as these proofs share the utilisation field
  // but not their type.
  for (auto* p : std::initializer_list<TCustomNachweisColumnShoe*>{
           &Proof<TNachweisHerausziehen>(), &Proof<TNachweisBetonausbruchZug>(), &Proof<TNachweisBetonSpalten>(),
           &Proof<TNachweisLokalerBetonausbruch>(), &Proof<TNachweisBetonDurchstanzen>()})
    p->FUtilisation = 0;
  Proof<TNachweisBetonausbruchDruck>().FUtilisation = -1;
  // The proof's own utilisation stays at 66.67, which keeps its summary row; the detail block
  // needs a decisive case and goes.
  for (auto& item : Proof<TNachweisQmH>().FList) item->FUtilisation = -1;
  Proof<TNachweisBetonkantenbruch>().FList.clear();
  // This is the only proof of its group, so the heading "Combined loads" goes with it.
  Proof<TNachweisBetonInteraktion>().FUtilisation = 0;
  // "Shear" still has a block, because the pry-out proof keeps its 60 %.
  EXPECT_EQ(Joined(Body()),
            "tension\n"
            "Shear\n"
            "Pry-out failure\n"
            "V^g_Ed = 12 kN | V_Rk,cp = 30 kN | N_Rk,c = 15 kN\n"
            "k_8 = 2.00 | γ_Mc = 1.50 | V_Rd,cp = 20 kN\n");
}

TEST_F(AnchorProofs, AreasInTheDisplayUnit) {
  // A cone area of 600 × 600 mm is 3600 cm² or 360000 mm², never a hundredth or a hundredfold.
  auto* cone = Result.ColumnShoeProofs.New<TNachweisBetonausbruchZug>();
  cone->FUtilisation = 50;
  // The same area is entered once in mm² and once in cm², so both cells must read alike in either
  // display unit.
  cone->FAcN = TSurfaceRecord(360000, TSurfaceUnit::su_mm2);
  cone->FAcN0 = AreaCm2(3600);
  Parts.Summary = false;
  EXPECT_EQ(Body().at(3), "A_c,N = 360000 mm² | A^0_c,N = 360000 mm² | ψ_s,N = 0.00");
  const TDisplayUnitScope<TSurfaceUnit> cm2(TSurfaceUnit::su_cm2);
  EXPECT_EQ(Body().at(3), "A_c,N = 3600 cm² | A^0_c,N = 3600 cm² | ψ_s,N = 0.00");
}

TEST_F(AnchorProofs, NumbersThatCannotBeShownAndGermanSeparators) {
  AddAllAnchorProofs(Result);
  Proof<TNachweisBetonausbruchZug>().FUtilisation = 87.3456;
  {
    // Copies the current settings and changes the decimal separator alone. The scope ends with the
    // inner block, so the second half of the test prints with a point again.
    TFormatSettings settings = FormatSettings();
    settings.DecimalSeparator = ',';
    TFormatSettingsScope german(settings);
    const std::string text = Joined(Body());
    EXPECT_NE(text.find("Concrete cone failure tension | 50 | 57,24 | 87,35 % | OK"), std::string::npos) << text;
    EXPECT_NE(text.find("γ_Mc = 1,50 | N_Rdc = 57,24 kN | "), std::string::npos) << text;
    EXPECT_FALSE(Report->CalculationIncomplete());
  }
  // A value or a utilisation that is no number prints "—" and marks the report; the proof is
  // shown and does not hold.
  Proof<TNachweisBetonausbruchZug>().FNRdc = ForceKN(cNaN);
  // Comparisons with NaN are false, so a plain test for a utilisation above 0 would drop this
  // proof without a word; the checks below want both its row and its block.
  Proof<TNachweisHerausziehen>().FUtilisation = cNaN;
  const std::string text = Joined(Body());
  // The missing resistance does not touch the status, which follows the utilisation of 87.35 %.
  EXPECT_NE(text.find("Concrete cone failure tension | 50 | — | 87.35 % | OK"), std::string::npos) << text;
  // The dash replaces the number together with its unit.
  EXPECT_NE(text.find("γ_Mc = 1.50 | N_Rdc = — | "), std::string::npos) << text;
  EXPECT_NE(text.find("Pull-out failure | 40 | 100 | — % | Not OK"), std::string::npos) << text;
  EXPECT_NE(text.find("Pull-out failure\nN^h_Ed = 40 kN"), std::string::npos) << text;
  EXPECT_EQ(text.find("nan"), std::string::npos);
  EXPECT_TRUE(Report->CalculationIncomplete());
}

// ---- the whole report, printed

TEST(AnchorProofsPrinted, SummaryAndBlocksInTheColumnReport) {
  RequireGuiApplication();
  Tdm dm(std::vector<std::string>{}, KORVANT_SAMPLE_DB);
  // One result item holds both states: the S1 list takes the mounting case and the S2 list the
  // final case.
  TColumnCalcResultItem* item = dm.Result().ResultList.New();
  TColumnCalcResultS1* mounting = item->ColumnResultListS1.New();
  mounting->Loads.FName = "1.35 * G_k";
  AddAllAnchorProofs(*mounting);
  // Raised in the mounting case only, where the final case keeps its 34.94 %, so a "104.50 %" in
  // the text can come from one table alone.
  mounting->ColumnShoeProofs.GetProof<TNachweisBetonausbruchDruck>()->FUtilisation = 104.5;
  mounting->ColumnReinforcement.New<TNachweisSpaltZugBewehrung>()->FAsre_tot = AreaCm2(6.28);
  TColumnCalcResultS2* finalCase = item->ColumnResultListS2.New();
  finalCase->Loads.FName = "1.35 * G_k + 1.50 * Q_xk";
  AddAllAnchorProofs(*finalCase);
  finalCase->ColumnShoeProofs.GetProof<TNachweisBetonDurchstanzen>()->FFRd = ForceKN(cNaN);
  TColumnParameterReport& settings = dm.Report();
  // Both load cases have to be shown, or one of the two sets of proofs would never reach the PDF.
  settings.FShowMountingType = TShowLoadCaseType::All;
  settings.FShowFinalType = TShowLoadCaseType::All;
  settings.FShowFire = false;

  TColumnReport report(dm);
  report.Texts().SetLookup(LanguageLookup("en-GB"));
  report.LoadResStrings();
  FixReportFooter(report);
  const QByteArray pdf = report.Print();
  EXPECT_TRUE(SavePdfPages(pdf, "anchor-proofs"));
  // RunPdfTool puts the path of its temporary file in place of "{pdf}", and "-" sends the text to
  // standard output. -layout keeps the columns of a table row on one line, which the search for
  // percentage and status depends on.
  const std::string text = RunPdfTool("pdftotext", {"-layout", "{pdf}", "-"}, pdf);
  EXPECT_NE(text.find("Proofs of the anchorage to EN 1992-4"), std::string::npos) << text;
  EXPECT_NE(text.find("104.50 %"), std::string::npos) << text;
  // The note wraps inside the status column.
  EXPECT_TRUE(std::regex_search(text, std::regex("104\\.50 % +Not OK\n"))) << text;
  // Only the first word of the note is searched for, since the rest may stand on a further line.
  EXPECT_NE(text.find("(Supplementary"), std::string::npos) << text;
  EXPECT_NE(text.find("Combined tension and shear"), std::string::npos) << text;
  // The NaN of the final state's punching resistance reaches page 1.
  EXPECT_NE(PdfPageText(pdf, 1).find("This report does not prove the"), std::string::npos);
  // The word boundaries are needed: "reinforcement" contains "inf".
  EXPECT_FALSE(std::regex_search(text, std::regex(R"(\b(nan|NaN|inf)\b)"))) << text;
}

}  // namespace
}  // namespace korvant
