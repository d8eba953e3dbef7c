// The anchorage proofs of a load case in the column report: the summary table with its rows,
// values and status, and the detail blocks with every cell, on hand-built proof records. The
// body is read back as text: one line per heading, block title and table row, cells between
// "|", bold as *text*, scripts of rich texts as _{..} and ^{..}.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <limits>
#include <regex>

#include "ReportColumnTestSupport.h"
#include "core/FormatSettings.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/ColumnParameterReport.h"
#include "design/proofs/ColumnNachweise.h"
#include "design/proofs/ColumnNachweiseReinforcement.h"
#include "design/results/ColumnCalcResult.h"
#include "report/RtfReader.h"
#include "report/column/ColumnReport.h"
#include "tests/core/DisplayUnitScope.h"

namespace korvant {
namespace {

constexpr double cInfinity = std::numeric_limits<double>::infinity();
constexpr double cNaN = std::numeric_limits<double>::quiet_NaN();

TForceRecord KN(double aValue) { return TForceRecord(aValue, TForceUnit::fu_kN); }
TSurfaceRecord Cm2(double aValue) { return TSurfaceRecord(aValue, TSurfaceUnit::su_cm2); }
TLengthRecord Mm(double aValue) { return TLengthRecord(aValue, TLengthUnit::lu_mm); }
TStressRecord NMm2(double aValue) { return TStressRecord(aValue, TStressUnit::su_N_mm2); }
TMomentRecord KNm(double aValue) { return TMomentRecord(aValue, TMomentUnit::mu_kNm); }

// ---- reading the body back

std::string Styled(const std::string& aText, TFontStyles aStyle) {
  return aStyle.Contains(TFontStyle::fsBold) ? "*" + aText + "*" : aText;
}

// The runs of a rich text, scripts marked.
std::string RichRuns(const TReportRichText& aText) {
  if (aText.RichText.rfind("{\\rtf", 0) != 0) return aText.RichText;
  QTextDocument document;
  ReadRtf(aText.RichText, document);
  std::string runs;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const std::string text = it.fragment().text().toStdString();
      switch (it.fragment().charFormat().verticalAlignment()) {
        case QTextCharFormat::AlignSubScript: runs += "_{" + text + "}"; break;
        case QTextCharFormat::AlignSuperScript: runs += "^{" + text + "}"; break;
        default: runs += text;
      }
    }
  return Styled(runs, aText.Font.Style);
}

std::string ComponentText(const TReportComponent& aComponent) {
  std::string text;
  switch (aComponent.Kind()) {
    case TReportComponentKind::Label: {
      const auto& label = static_cast<const TReportLabel&>(aComponent);
      text = Styled(label.Caption, label.Font.Style);
      break;
    }
    case TReportComponentKind::Memo: {
      const auto& memo = static_cast<const TReportMemo&>(aComponent);
      text = memo.Lines;
      for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.replace(at, 2, "⏎");
      text = Styled(text, memo.Font.Style);
      break;
    }
    case TReportComponentKind::RichText:
      text = RichRuns(static_cast<const TReportRichText&>(aComponent));
      break;
    case TReportComponentKind::Region: {
      const auto& region = static_cast<const TReportRegion&>(aComponent);
      for (std::size_t i = 0; i < region.ObjectCount(); ++i) text += ComponentText(*region.Objects(i));
      break;
    }
    default:
      break;
  }
  return text;
}

// The body as lines: "[new page]", "# heading", "*block title*", "|cell|cell|".
std::vector<std::string> BodyLines(const TReportBand& aBand) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < aBand.ObjectCount(); ++i) {
    const TReportComponent& c = *aBand.Objects(i);
    if (c.Kind() == TReportComponentKind::PageBreak) {
      lines.push_back("[new page]");
    } else if (c.Kind() == TReportComponentKind::Region) {
      // A heading: its label without the bold marks.
      std::string text = ComponentText(c);
      lines.push_back("# " + text.substr(1, text.size() - 2));
    } else if (c.Kind() == TReportComponentKind::TableGrid) {
      const auto& grid = static_cast<const TReportTableGrid&>(c);
      for (std::size_t r = 0; r < grid.RowCount(); ++r) {
        std::string line = "|";
        for (std::size_t k = 0; k < grid.Rows(r).CellCount(); ++k) {
          const TReportTableCell& cell = grid.Rows(r).Cells(k);
          for (std::size_t o = 0; o < cell.ObjectCount(); ++o) line += ComponentText(*cell.Objects(o));
          line += "|";
        }
        lines.push_back(line);
      }
    } else {
      lines.push_back(ComponentText(c));
    }
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& aLines) {
  std::string text;
  for (const std::string& line : aLines) text += line + "\n";
  return text;
}

// ---- the report: only the anchorage steps of one load case

class TAnchorProofsReport : public TColumnReport {
 public:
  using TColumnReport::TColumnReport;
  const TCustomColumnCalcResult* Result = nullptr;
  bool Mounting = true;
  bool Summary = true;
  bool Details = true;

 protected:
  void CreateContent() override {
    if (Summary) Mounting ? AddAnchorProofSummaryMounting(*Result) : AddAnchorProofSummaryFinal(*Result);
    if (Details) Mounting ? AddAnchorProofDetailsMounting(*Result) : AddAnchorProofDetailsFinal(*Result);
  }
};

// Every anchorage proof with values that read easily; all carry load and hold.
void AddAllAnchorProofs(TCustomColumnCalcResult& aResult) {
  TNachweisListColumnShoe& list = aResult.ColumnShoeProofs;
  auto* pullOut = list.New<TNachweisHerausziehen>();
  pullOut->FUtilisation = 40;
  pullOut->FNEdh = KN(40);
  pullOut->FNRkp = KN(150);
  pullOut->FGammaMp = 1.5;
  pullOut->FNRdp = KN(100);
  auto cone = [](TNachweisBetonausbruchZug& p, double aAction) {
    p.FUtilisation = aAction / 57.24 * 100;
    p.FNEdg = KN(aAction);
    p.FNRkc = KN(85.86);
    p.FNRkc0 = KN(120);
    p.FAcN = Cm2(3600);  // 600 × 600 mm
    p.FAcN0 = Cm2(2025);
    p.FPsisN = 0.9;
    p.FPsireN = 1;
    p.FPsiecN = 0.875;
    p.FPsiMN = 1;
    p.FGammaMc = 1.5;
    p.FNRdc = KN(57.24);
  };
  cone(*list.New<TNachweisBetonausbruchZug>(), 50);
  cone(*list.New<TNachweisBetonausbruchDruck>(), 20);
  auto* splitting = list.New<TNachweisBetonSpalten>();
  splitting->FUtilisation = 75;
  splitting->FNEdg = KN(30);
  splitting->FNRksp = KN(60);
  splitting->FNRksp0 = KN(80.5);
  splitting->FAcN = Cm2(1600);
  splitting->FAcN0 = Cm2(2500);
  splitting->FPsisN = 0.8;
  splitting->FPsireN = 1;
  splitting->FPsiecN = 1;
  splitting->FPsihsp = 1.2;
  splitting->FGammaMsp = 1.5;
  splitting->FNRdsp = KN(40);
  auto* blowOut = list.New<TNachweisLokalerBetonausbruch>();
  blowOut->FUtilisation = 25;
  blowOut->FNEdg = KN(10);
  blowOut->FNRkcb = KN(60);
  blowOut->FNRkcb0 = KN(70);
  blowOut->FAcNb = Cm2(300);
  blowOut->FAcNb0 = Cm2(350);
  blowOut->FPsisNb = 0.7;
  blowOut->FPsigNb = 1.05;
  blowOut->FPsiecNb = 1;
  blowOut->FGammaMc = 1.5;
  blowOut->FNRdcb = KN(40);
  auto* punching = list.New<TNachweisBetonDurchstanzen>();
  punching->FUtilisation = 56.25;
  punching->FFEdg = KN(45);
  punching->FFlvrd = KN(60);
  punching->FFcrd = KN(80);
  punching->FFRd = KN(80);
  punching->Flv = Mm(150);
  punching->Fphi = Mm(12);
  punching->Ffbd = NMm2(2.69);
  punching->Ffck_cube = NMm2(37);
  punching->Fhu = Mm(200);
  auto* steel = list.New<TNachweisZugStahlbruch>();
  steel->FUtilisation = 10;
  steel->FProofName = "Steel failure tension";
  steel->FNEdreh = KN(5);
  steel->FNRdre = KN(50);

  auto* leverArm = list.New<TNachweisQmH>();
  leverArm->FUtilisation = 66.67;
  auto leverCase = [&](double aUtilisation, double aShear) {
    auto item = std::make_unique<TNachweisQmHItem>();
    item->FUtilisation = aUtilisation;
    item->FVedh = KN(aShear);
    item->FNedh = KN(5);
    item->FVRksM = KN(15);
    item->FMrks = KNm(0.35);
    item->FMrks0 = KNm(0.4);
    item->FNrds = KN(30);
    item->Fla = Mm(45);
    item->FAlphaM = 2;
    item->FGammaMsV = 1.25;
    item->FVRdsM = KN(12);
    leverArm->FList.Add(std::move(item));
  };
  leverCase(50, 6);
  leverCase(66.67, 8);  // decisive
  leverCase(-1, 99);
  auto* pryOut = list.New<TNachweisPryoutGruppe>();
  pryOut->FUtilisation = 60;
  pryOut->FVedg = KN(12);
  pryOut->FVrkcp = KN(30);
  pryOut->FNRkc = KN(15);
  pryOut->Fk = 2;
  pryOut->FGammaMcp = 1.5;
  pryOut->FVrdcp = KN(20);
  auto* edge = list.New<TNachweisBetonkantenbruch>();
  edge->FUtilisation = 60;
  auto edgeCase = [&](double aUtilisation, double aShear, double aResistance) {
    auto item = std::make_unique<TNachweisBetonkantenbruchItem>();
    item->FUtilisation = aUtilisation;
    item->FVedg = KN(aShear);
    item->FVrkc = KN(32.5);
    item->FVrkc0 = KN(40);
    item->FAcv = Cm2(450);
    item->FAcv0 = Cm2(500);
    item->FPsisv = 0.95;
    item->FPsihv = 1;
    item->FPsiav = 1.1;
    item->FPsirev = 1;
    item->FGammaMc = 1.5;
    item->FVRdc = KN(aResistance);
    edge->FList.Add(std::move(item));
  };
  edgeCase(60, 12, 20);
  edgeCase(60, 13, 21.67);  // the later of equals is decisive
  edgeCase(10, 2, 20);
  auto* interaction = list.New<TNachweisBetonInteraktion>();
  interaction->FUtilisationN = 70.5;
  interaction->FUtilisationV = 40;
  interaction->FUtilisation = 95.5;
}

class AnchorProofs : public ::testing::Test {
 public:
  void SetUp() override {
    RequireGuiApplication();
    Dm = std::make_unique<Tdm>(std::vector<std::string>{}, KORVANT_SAMPLE_DB);
    Report = std::make_unique<TAnchorProofsReport>(*Dm);
    Report->Texts().SetLookup(LanguageLookup("en-GB"));
    FixReportFooter(*Report);
    Report->Result = &Result;
    Result.ColumnShoeProofs.clear();
    Result.ColumnReinforcement.clear();
  }
  // The body of a build, as lines.
  std::vector<std::string> Body() {
    Report->Print();
    return BodyLines(Report->DataModule().Report().Detail());
  }
  template <class T>
  T& Proof() {
    return *Result.ColumnShoeProofs.GetProof<T>();
  }

  std::unique_ptr<Tdm> Dm;
  std::unique_ptr<TAnchorProofsReport> Report;
  TColumnCalcResultS1 Result;
};

// ---- the summary table

TEST_F(AnchorProofs, SummaryRowsValuesAndStatus) {
  AddAllAnchorProofs(Result);
  Report->Details = false;
  Proof<TNachweisHerausziehen>().FUtilisation = 150;  // no hint: plain "Not OK"
  Proof<TNachweisBetonausbruchZug>().FUtilisation = 87.3456;
  Proof<TNachweisBetonausbruchDruck>().FUtilisation = 100.01;  // a hint: the note on a second line
  Proof<TNachweisBetonSpalten>().FUtilisation = 100;           // exactly 100 holds
  Proof<TNachweisLokalerBetonausbruch>().FUtilisation = 0;     // no row
  Proof<TNachweisBetonDurchstanzen>().FUtilisation = -5;       // no row
  Proof<TNachweisZugStahlbruch>().FUtilisation = cInfinity;
  Proof<TNachweisPryoutGruppe>().FUtilisation = 120;
  // No case of the lever-arm proof has a utilisation of 0 or more: utilisation and status only.
  for (auto& item : Proof<TNachweisQmH>().FList) item->FUtilisation = -1;
  // 20 × 31.4159 mm² = 628.32 mm² = 6.28 cm²
  Result.ColumnReinforcement.New<TNachweisSpaltZugBewehrung>()->FAsre_tot =
      TSurfaceRecord(628.32, TSurfaceUnit::su_mm2);

  EXPECT_EQ(Joined(Body()),
            "[new page]\n"
            "# Proofs of the anchorage to EN 1992-4\n"
            "|*Proof*|*Action [kN]*|*Resistance [kN]*|*Utilisation*|*Status*|\n"
            "|*tension*|||||\n"
            "|*Pull-out failure*|40|100|150.00 %|Not OK|\n"
            "|*Concrete cone failure tension*|50|57.24|87.35 %|OK|\n"
            "|*Concrete cone failure compression*|20|57.24|100.01 %|Not OK⏎(Supplementary reinforcement)|\n"
            "|*Splitting failure*|30|40|100.00 %|OK|\n"
            "|*Splitting reinforcement*|||A_{s} = 6.28 cm²|OK|\n"
            "|*Steel failure tension*|5|50|∞ %|Not OK|\n"
            "|*Shear*|||||\n"
            "|*Steel failure with lever arm*|||66.67 %|OK|\n"
            "|*Concrete edge failure*|13|21.67|60.00 %|OK|\n"
            "|*Pry-out failure*|12|20|120.00 %|Not OK⏎(Supplementary reinforcement)|\n"
            "|*Combined loads*|||||\n"
            "|*Combined tension and shear*|||95.50 %|OK|\n");
  EXPECT_FALSE(Report->CalculationIncomplete());
}

TEST_F(AnchorProofs, SummaryFrame) {
  AddAllAnchorProofs(Result);
  Report->Details = false;
  Report->Print();
  const TReportBand& band = Report->DataModule().Report().Detail();
  const TReportTableGrid* grid = nullptr;
  for (std::size_t i = 0; i < band.ObjectCount() && grid == nullptr; ++i)
    grid = dynamic_cast<const TReportTableGrid*>(band.Objects(i));
  ASSERT_NE(grid, nullptr);
  EXPECT_FALSE(grid->ParentWidth);
  // 185000 wide: 65000 for the proof names, 30000 for each of the four value columns.
  EXPECT_EQ(grid->ResolvedColumnWidths(grid->Width), (std::vector<TReportUnits>{65000, 30000, 30000, 30000, 30000}));
  EXPECT_EQ(grid->CellAttributes().Padding, 600);
  // Border weights in points: 0.5 mm under the heading row, 0.1 mm elsewhere.
  EXPECT_NEAR(grid->Rows(0).CellAttributes.BorderWeight, 500 / kMicronsPerPoint, 1e-9);
  const TReportTableRow& group = grid->Rows(1);
  EXPECT_NEAR(group.CellAttributes.BorderWeight, 100 / kMicronsPerPoint, 1e-9);
  EXPECT_EQ(group.CellAttributes.Borders, (TReportCellBorders{true, true, false, false}));
  const TReportTableRow& proof = grid->Rows(2);
  EXPECT_NEAR(proof.CellAttributes.BorderWeight, 100 / kMicronsPerPoint, 1e-9);
  EXPECT_EQ(proof.CellAttributes.Borders, (TReportCellBorders{}));
  EXPECT_EQ(grid->BottomOffset, 5000);
}

TEST_F(AnchorProofs, SummaryGroupsFollowTheListQueries) {
  struct TCase {
    const char* name;
    std::function<void(TCustomColumnCalcResult&)> fill;
    bool mounting;
    std::string body;
  };
  const std::string head =
      "# Proofs of the anchorage to EN 1992-4\n"
      "|*Proof*|*Action [kN]*|*Resistance [kN]*|*Utilisation*|*Status*|\n";
  const TCase cases[] = {
      {"mounting with a shear proof only",
       [](TCustomColumnCalcResult& r) {
         auto* p = r.ColumnShoeProofs.New<TNachweisPryoutGruppe>();
         p->FUtilisation = 50;
         p->FVedg = KN(10);
         p->FVrdcp = KN(20);
       },
       true, "[new page]\n" + head + "|*Shear*|||||\n|*Pry-out failure*|10|20|50.00 %|OK|\n"},
      {"final with the splitting reinforcement only",
       [](TCustomColumnCalcResult& r) {
         r.ColumnReinforcement.New<TNachweisSpaltZugBewehrung>()->FAsre_tot = Cm2(2.5);
       },
       false, head + "|*tension*|||||\n|*Splitting reinforcement*|||A_{s} = 2.50 cm²|OK|\n"},
      {"final: shear and combined proofs have no group",
       [](TCustomColumnCalcResult& r) {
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
         p->FNEdreh = KN(-5);
         p->FNRdre = KN(40);
         r.ColumnShoeProofs.New<TNachweisBetonausbruchZug>()->FUtilisation = 0;
       },
       false, head + "|*tension*|||||\n|*Steel failure compression*|-5|40|12.50 %|OK|\n"},
      {"nothing carries load", [](TCustomColumnCalcResult& r) { r.ColumnShoeProofs.New<TNachweisHerausziehen>(); },
       true, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.fill(Result);
    Report->Mounting = c.mounting;
    Report->Details = false;
    EXPECT_EQ(Joined(Body()), c.body);
  }
}

// ---- the detail blocks

TEST_F(AnchorProofs, DetailBlocksOfTheMountingState) {
  AddAllAnchorProofs(Result);
  Report->Summary = false;
  const std::vector<std::string> body = Body();
  EXPECT_EQ(Joined(body),
            "# tension\n"
            "*Pull-out failure*\n"
            "|N^{h}_{Ed} = 40 kN|N_{Rk,p} = 150 kN|γ_{Mp} = 1.50|\n"
            "|N_{Rdp} = 100 kN|||\n"
            "*Concrete cone failure tension*\n"
            "|N^{g}_{Ed} = 50 kN|N_{Rk,c} = 85.86 kN|N^{0}_{Rk,c} = 120 kN|\n"
            "|A_{c,N} = 360000 mm²|A^{0}_{c,N} = 202500 mm²|ψ_{s,N} = 0.90|\n"
            "|ψ_{re,N} = 1.00|ψ_{ec,N} = 0.88|ψ_{M,N} = 1.00|\n"
            "|γ_{Mc} = 1.50|N_{Rdc} = 57.24 kN||\n"
            "*Concrete cone failure compression*\n"
            "|N^{g}_{Ed} = 20 kN|N_{Rk,c} = 85.86 kN|N^{0}_{Rk,c} = 120 kN|\n"
            "|A_{c,N} = 360000 mm²|A^{0}_{c,N} = 202500 mm²|ψ_{s,N} = 0.90|\n"
            "|ψ_{re,N} = 1.00|ψ_{ec,N} = 0.88|ψ_{M,N} = 1.00|\n"
            "|γ_{Mc} = 1.50|N_{Rdc} = 57.24 kN||\n"
            "*Splitting failure*\n"
            "|N^{g}_{Ed} = 30 kN|N_{Rk,sp} = 60 kN|N^{0}_{Rk,sp} = 80.5 kN|\n"
            "|A_{c,N} = 160000 mm²|A^{0}_{c,N} = 250000 mm²|ψ_{s,N} = 0.80|\n"
            "|ψ_{re,N} = 1.00|ψ_{ec,N} = 1.00|ψ_{h,sp} = 1.20|\n"
            "|γ_{Msp} = 1.50|N_{Rd,sp} = 40 kN||\n"
            "*Blow-out failure*\n"
            "|N^{g}_{Ed} = 10 kN|N_{Rk,cb} = 60 kN|N^{0}_{Rk,cb} = 70 kN|\n"
            "|A_{c,Nb} = 30000 mm²|A^{0}_{c,Nb} = 35000 mm²|ψ_{s,Nb} = 0.70|\n"
            "|ψ_{g,Nb} = 1.05|ψ_{ec,Nb} = 1.00||\n"
            "|γ_{Mc} = 1.50|N_{Rdcb} = 40 kN||\n"
            "*Punching*\n"
            "|F^{h}_{Ed} = 45 kN|F_{lv,Rd} = 60 kN|F_{c,rd} = 80 kN|\n"
            "|l_{v} = 150 mm|Ø = 12 mm|f_{bd} = 2.69 N/mm²|\n"
            "|f_{ck,cube} = 37 N/mm²|h_{u} = 200 mm||\n"
            "# Shear\n"
            "*Steel failure with lever arm*\n"
            "|V^{h}_{Ed} = 8 kN|N^{h}_{Ed} = 5 kN|V_{Rk,s} = 15 kN|\n"
            "|M_{Rks} = 0.35 kNm|M^{0}_{Rks} = 0.4 kNm|N_{Rds} = 30 kN|\n"
            "|l_{a} = 45 mm|α_{M} = 2.00||\n"
            "|γ_{Ms} = 1.25|V_{Rd,s} = 12 kN||\n"
            "*Pry-out failure*\n"
            "|V^{g}_{Ed} = 12 kN|V_{Rk,cp} = 30 kN|N_{Rk,c} = 15 kN|\n"
            "|k_{8} = 2.00|γ_{Mc} = 1.50|V_{Rd,cp} = 20 kN|\n"
            "*Concrete edge failure*\n"
            "|V^{g}_{Ed} = 13 kN|V_{Rkc} = 32.5 kN|V^{0}_{Rk,c} = 40 kN|\n"
            "|A_{cv} = 45000 mm²|A^{0}_{cv} = 50000 mm²|Ψ_{s,V} = 0.95|\n"
            "|Ψ_{h,V} = 1.00|Ψ_{α,V} = 1.10|Ψ_{re,V} = 1.00|\n"
            "|γ_{Mc} = 1.50|V_{Rd,c} = 21.67 kN||\n"
            "# Combined loads\n"
            "*Combined tension and shear*\n"
            "|β^{N} = 70.50 %|β^{V} = 40.00 %|β^{NV} = 95.50 %|\n");

  // The diameter of the punching block is a plain label, every other cell a rich text.
  const TReportBand& band = Report->DataModule().Report().Detail();
  int labels = 0;
  for (std::size_t i = 0; i < band.ObjectCount(); ++i) {
    const auto* grid = dynamic_cast<const TReportTableGrid*>(band.Objects(i));
    if (grid == nullptr) continue;
    EXPECT_EQ(grid->CellAttributes().Padding, 1000);
    EXPECT_EQ(grid->BottomOffset, 5000);
    for (std::size_t r = 0; r < grid->RowCount(); ++r) {
      EXPECT_EQ(grid->Rows(r).CellAttributes.Borders, (TReportCellBorders{true, true, false, false}));
      for (std::size_t k = 0; k < grid->Rows(r).CellCount(); ++k) {
        const TReportTableCell& cell = grid->Rows(r).Cells(k);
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
  EXPECT_EQ(labels, 1);
}

TEST_F(AnchorProofs, DetailBlocksThatAreLeftOut) {
  AddAllAnchorProofs(Result);
  Report->Summary = false;
  // The final state shows the tension group only.
  Report->Mounting = false;
  {
    const std::vector<std::string> body = Body();
    EXPECT_EQ(body.front(), "# tension");
    EXPECT_EQ(std::count(body.begin(), body.end(), "# Shear"), 0);
    EXPECT_EQ(std::count(body.begin(), body.end(), "# Combined loads"), 0);
    EXPECT_EQ(std::count(body.begin(), body.end(), "*Pry-out failure*"), 0);
  }
  // A utilisation of 0 or below writes no block; the heading stays while its list query holds
  // (here through the steel proof, which has no block of its own). A decisive case missing
  // leaves its block out, so does a missing decisive edge case.
  Report->Mounting = true;
  for (auto* p : std::initializer_list<TCustomNachweisColumnShoe*>{
           &Proof<TNachweisHerausziehen>(), &Proof<TNachweisBetonausbruchZug>(), &Proof<TNachweisBetonSpalten>(),
           &Proof<TNachweisLokalerBetonausbruch>(), &Proof<TNachweisBetonDurchstanzen>()})
    p->FUtilisation = 0;
  Proof<TNachweisBetonausbruchDruck>().FUtilisation = -1;
  for (auto& item : Proof<TNachweisQmH>().FList) item->FUtilisation = -1;
  Proof<TNachweisBetonkantenbruch>().FList.clear();
  Proof<TNachweisBetonInteraktion>().FUtilisation = 0;
  EXPECT_EQ(Joined(Body()),
            "# tension\n"
            "# Shear\n"
            "*Pry-out failure*\n"
            "|V^{g}_{Ed} = 12 kN|V_{Rk,cp} = 30 kN|N_{Rk,c} = 15 kN|\n"
            "|k_{8} = 2.00|γ_{Mc} = 1.50|V_{Rd,cp} = 20 kN|\n");
}

TEST_F(AnchorProofs, AreasInTheDisplayUnit) {
  // A cone area of 600 × 600 mm is 3600 cm² or 360000 mm², never a hundredth or a hundredfold.
  auto* cone = Result.ColumnShoeProofs.New<TNachweisBetonausbruchZug>();
  cone->FUtilisation = 50;
  cone->FAcN = TSurfaceRecord(360000, TSurfaceUnit::su_mm2);
  cone->FAcN0 = Cm2(3600);
  Report->Summary = false;
  EXPECT_EQ(Body().at(3), "|A_{c,N} = 360000 mm²|A^{0}_{c,N} = 360000 mm²|ψ_{s,N} = 0.00|");
  const TDisplayUnitScope<TSurfaceUnit> cm2(TSurfaceUnit::su_cm2);
  EXPECT_EQ(Body().at(3), "|A_{c,N} = 3600 cm²|A^{0}_{c,N} = 3600 cm²|ψ_{s,N} = 0.00|");
}

TEST_F(AnchorProofs, NumbersThatCannotBeShownAndGermanSeparators) {
  AddAllAnchorProofs(Result);
  Proof<TNachweisBetonausbruchZug>().FUtilisation = 87.3456;
  {
    TFormatSettings settings = FormatSettings();
    settings.DecimalSeparator = ',';
    TFormatSettingsScope german(settings);
    const std::string text = Joined(Body());
    EXPECT_NE(text.find("|*Concrete cone failure tension*|50|57,24|87,35 %|OK|"), std::string::npos) << text;
    EXPECT_NE(text.find("|γ_{Mc} = 1,50|N_{Rdc} = 57,24 kN||"), std::string::npos) << text;
    EXPECT_FALSE(Report->CalculationIncomplete());
  }
  // A value or a utilisation that is no number prints "—" and marks the report; the proof is
  // shown and does not hold.
  Proof<TNachweisBetonausbruchZug>().FNRdc = KN(cNaN);
  Proof<TNachweisHerausziehen>().FUtilisation = cNaN;
  const std::string text = Joined(Body());
  EXPECT_NE(text.find("|*Concrete cone failure tension*|50|—|87.35 %|OK|"), std::string::npos) << text;
  EXPECT_NE(text.find("|γ_{Mc} = 1.50|N_{Rdc} = — kN||"), std::string::npos) << text;
  EXPECT_NE(text.find("|*Pull-out failure*|40|100|— %|Not OK|"), std::string::npos) << text;
  EXPECT_NE(text.find("*Pull-out failure*\n|N^{h}_{Ed} = 40 kN"), std::string::npos) << text;
  EXPECT_EQ(text.find("nan"), std::string::npos);
  EXPECT_TRUE(Report->CalculationIncomplete());
}

// ---- the whole report, printed

TEST(AnchorProofsPrinted, SummaryAndBlocksInTheColumnReport) {
  RequireGuiApplication();
  Tdm dm(std::vector<std::string>{}, KORVANT_SAMPLE_DB);
  TColumnCalcResultItem* item = dm.Result().ResultList.New();
  TColumnCalcResultS1* mounting = item->ColumnResultListS1.New();
  mounting->Loads.FName = "1.35 * G_k";
  AddAllAnchorProofs(*mounting);
  mounting->ColumnShoeProofs.GetProof<TNachweisBetonausbruchDruck>()->FUtilisation = 104.5;
  mounting->ColumnReinforcement.New<TNachweisSpaltZugBewehrung>()->FAsre_tot = Cm2(6.28);
  TColumnCalcResultS2* finalCase = item->ColumnResultListS2.New();
  finalCase->Loads.FName = "1.35 * G_k + 1.50 * Q_xk";
  AddAllAnchorProofs(*finalCase);
  finalCase->ColumnShoeProofs.GetProof<TNachweisBetonDurchstanzen>()->FFRd = KN(cNaN);
  TColumnParameterReport& settings = dm.Report();
  settings.FShowMountingType = TShowLoadCaseType::All;
  settings.FShowFinalType = TShowLoadCaseType::All;
  settings.FShowFire = false;

  TColumnReport report(dm);
  report.Texts().SetLookup(LanguageLookup("en-GB"));
  report.LoadResStrings();
  FixReportFooter(report);
  const QByteArray pdf = report.Print();
  EXPECT_TRUE(SavePdfPages(pdf, "anchor-proofs"));
  const std::string text = RunPdfTool("pdftotext", {"-layout", "{pdf}", "-"}, pdf);
  EXPECT_NE(text.find("Proofs of the anchorage to EN 1992-4"), std::string::npos) << text;
  EXPECT_NE(text.find("104.50 %"), std::string::npos) << text;
  // The note wraps inside the status column.
  EXPECT_TRUE(std::regex_search(text, std::regex("104\\.50 % +Not OK\n"))) << text;
  EXPECT_NE(text.find("(Supplementary"), std::string::npos) << text;
  EXPECT_NE(text.find("Combined tension and shear"), std::string::npos) << text;
  // The NaN of the final state's punching resistance reaches page 1.
  EXPECT_NE(PdfPageText(pdf, 1).find("This report does not prove the"), std::string::npos);
  EXPECT_FALSE(std::regex_search(text, std::regex(R"(\b(nan|NaN|inf)\b)"))) << text;
}

}  // namespace
}  // namespace korvant
