// The column shoe's reinforcement chapter (shoe table, overlap length with its minimum, the
// closing lines) and the wind chapter (map beside the input, coefficients, absolute actions),
// each on hand-set values.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "ProofChapterTestSupport.h"
#include "core/FormatSettings.h"
#include "design/proofs/ColumnNachweiseReinforcement.h"
#include "design/results/ColumnCalcWindLoads.h"
#include "tests/catalog/CatalogTestSupport.h"

namespace korvant {
namespace {

class ShoeReinforcementChapter : public ProofChapter {
 public:
  void SetUp() override {
    // Shoe 3 of the sample catalogue (front bars Ø16) with a stirrup area of 2.5 cm² at 1/2.
    Catalogue = std::make_unique<TPatchedCatalogue>("UPDATE ColumnShoe SET StirrupPos1_2 = 2.5 WHERE id = 3;");
    Open(Catalogue->Path());
    Position().FProduct.FColumnShoeId = 3;
    TReinforcementResult& r = Report->Reinforcement;
    r.Alpha5Column = 0.7;
    r.Alpha6Column = 1.5;
    r.phiColumn = TLengthRecord(16, TLengthUnit::lu_mm);
    r.SigmasdColumn = TStressRecord(435, TStressUnit::su_N_mm2);
    r.fbdColumn = TStressRecord(2.7, TStressUnit::su_N_mm2);
    r.l0_tempColumn = TLengthRecord(676.67, TLengthUnit::lu_mm);
    r.lbrqdminColumn = TLengthRecord(644.44, TLengthUnit::lu_mm);
    r.l0minColumn = TLengthRecord(290, TLengthUnit::lu_mm);
    r.l0Column = TLengthRecord(676.67, TLengthUnit::lu_mm);
    Report->Chapter = [](TProofChapterReport& aReport) { aReport.ShoeReinforcement(); };
  }
  std::unique_ptr<TPatchedCatalogue> Catalogue;
};

TEST_F(ShoeReinforcementChapter, ShoeTableOverlapLengthAndClosingLines) {
  const std::string dump = Build();
  EXPECT_TRUE(SavePdfPages(Pdf, "shoe-reinforcement"));
  const std::vector<std::string> texts = PlainTexts();
  auto has = [&](const std::string& aText) { return std::find(texts.begin(), texts.end(), aText) != texts.end(); };
  EXPECT_TRUE(has("KORVANT CS 24"));
  EXPECT_TRUE(has("Pos. 1/2 [cm²]"));
  EXPECT_TRUE(has("2.50"));
  EXPECT_TRUE(has("KORVANT CS 24:"));
  EXPECT_TRUE(has("2 x Ø16"));
  // The shoe's overlap length is 50 · 16 = 800 mm, longer than the required 676.67 mm.
  EXPECT_TRUE(has("800"));
  EXPECT_TRUE(has("Overlap length req.          = 677 mm"));
  EXPECT_TRUE(has("Overlap length sel.        = 800 mm"));
  // Lengths in mm have no decimals.
  EXPECT_NE(dump.find("richtext 0.70 * 1.50 * (16 mm / 4) *"), std::string::npos) << dump;
  EXPECT_NE(dump.find("richtext 677 mm"), std::string::npos);
  EXPECT_NE(dump.find("richtext 290 mm"), std::string::npos);
  EXPECT_NE(dump.find("(435 N/mm² / 2.7 N/mm²)"), std::string::npos) << dump;
  // The three sketches stand in their row.
  const std::vector<const TReportTableGrid*> grids = Grids();
  ASSERT_EQ(grids.size(), 2u);
  for (int width : CellPictureWidths(*grids[0])) EXPECT_GT(width, 0);
}

TEST_F(ShoeReinforcementChapter, MinimumFactorFollowsTheBarStress) {
  // Tension (σ_sd > 0) takes 0.3 of the basic anchorage length, compression or none 0.6.
  const std::pair<double, const char*> cases[] = {{435, "0.3 * 1.50 * 644 mm"},
                                                  {0.001, "0.3 * 1.50 * 644 mm"},
                                                  {0, "0.6 * 1.50 * 644 mm"},
                                                  {-200, "0.6 * 1.50 * 644 mm"}};
  for (const auto& [sigma, row] : cases) {
    SCOPED_TRACE(sigma);
    Report->Reinforcement.SigmasdColumn = TStressRecord(sigma, TStressUnit::su_N_mm2);
    const std::string dump = Build();
    EXPECT_NE(dump.find(row), std::string::npos) << dump;
    EXPECT_NE(dump.find("15 * 16 mm"), std::string::npos);
    EXPECT_NE(dump.find("200 mm"), std::string::npos);
  }
  TFormatSettings settings = FormatSettings();
  settings.DecimalSeparator = ',';
  TFormatSettingsScope german(settings);
  Build();
  const std::vector<std::string> texts = PlainTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "2,50"), texts.end());
}

TEST_F(ShoeReinforcementChapter, ReadsTheColumnLapOfTheResultItem) {
  // One column lap of the shoe's Ø16 bar: l_b,rqd 500 mm, α_5 0.7, α_6 1.5, so the formula
  // gives 500 · 0.7 · 1.5 = 525 mm; the lap found is 600 mm, below the shoe's own 800 mm.
  auto* lap = Item->ColumnResultListS1[0]->ColumnReinforcement.New<TNachweisOverlapJointColumn>();
  auto item = std::make_unique<TNachweisOverlapJointItem>();
  item->FAlpha5_AnchorBar = 0.7;
  item->FAlpha6_AnchorBar = 1.5;
  item->Fphi_AnchorBar = TLengthRecord(16, TLengthUnit::lu_mm);
  item->FSigma_sd_AnchorBar = TStressRecord(-100, TStressUnit::su_N_mm2);
  item->Ffbd_AnchorBar = TStressRecord(2.7, TStressUnit::su_N_mm2);
  item->Fl_brqd_AnchorBar = TLengthRecord(500, TLengthUnit::lu_mm);
  item->Fl0min_AnchorBar = TLengthRecord(450, TLengthUnit::lu_mm);
  item->FL0_AnchorBar = TLengthRecord(600, TLengthUnit::lu_mm);
  lap->FList.Add(std::move(item));
  Report->ReinforcementFromItem = true;
  const std::string dump = Build();
  EXPECT_NE(dump.find("richtext 0.70 * 1.50 * (16 mm / 4) *"), std::string::npos) << dump;
  EXPECT_NE(dump.find("richtext (-100 N/mm² / 2.7 N/mm²)"), std::string::npos);
  EXPECT_NE(dump.find("richtext 525 mm"), std::string::npos);
  // Compression in the bar: 0.6 of l_b,rqd.
  EXPECT_NE(dump.find("richtext 0.6 * 1.50 * 500 mm"), std::string::npos);
  const std::vector<std::string> texts = PlainTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Overlap length req.          = 600 mm"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Overlap length sel.        = 800 mm"), texts.end());
}

TEST_F(ShoeReinforcementChapter, WithoutAShoeNothingIsWritten) {
  Position().FProduct.FColumnShoeId = 999;
  const std::string dump = Build();
  EXPECT_EQ(dump.find("Supplementary reinforcement of the column shoes"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("l0,min"), std::string::npos);
}

class WindChapter : public ProofChapter {
 public:
  void SetUp() override {
    ProofChapter::SetUp();
    Position().FLoad.FWind.FZone = TWindZoneType::WZ2;
    Position().FLoad.FWind.FReductionFactor = 0.8;
    Report->Chapter = [](TProofChapterReport& aReport) { aReport.Wind(); };
  }
  TWindLoadsColumnRect& Rect() {
    auto wind = std::make_unique<TWindLoadsColumnRect>(Position());
    wind->FQb = 0.39;
    wind->LambdaX = 21.456;
    wind->LambdaY = 14.4;
    wind->PsiLambdaX = 0.7512;
    wind->PsiLambdaY = 0.7;
    wind->Cf0X = 2.1;
    wind->Cf0Y = 2.35;
    wind->Myk = -12.5;
    wind->Vyk = -3.25;
    wind->Mxk = 8.75;
    wind->Vxk = -2.0;
    auto* raw = wind.get();
    Item->Windloads = std::move(wind);
    return *raw;
  }
  TWindLoadsColumnCirc& Circ() {
    auto wind = std::make_unique<TWindLoadsColumnCirc>(Position());
    wind->FQb = 0.39;
    wind->Lambda = 30;
    wind->PsiLambdaR = 0.78;
    wind->Cf = 0.9;
    wind->Reynold = 123456.789;
    wind->k = 0.2;
    wind->Mk = -15.125;
    wind->Vk = -4.5;
    auto* raw = wind.get();
    Item->Windloads = std::move(wind);
    return *raw;
  }
};

TEST_F(WindChapter, RectangularColumn) {
  Rect();
  const std::string dump = Build();
  EXPECT_TRUE(SavePdfPages(Pdf, "wind-rectangle"));
  for (const char* text : {"Calculation of wind loads in the mounting state", "Input data", "(NA.A) bzw.",
                           "(NA.B.5)", "Wind zone", "WZ 2", "qb = 0.39 kN/m²", "0.80 * q (NA.B.5)",
                           "λy (Tab.7.16)", "= 14.40", "ψλy (Bild 7.36)", "= 0.70", "cf0 (Bild 7.23)", "= 2.35",
                           "λx (Tab.7.16)", "= 21.46", "= 0.75", "= 2.10",
                           // Negative actions print as their size.
                           "Myk", "= 12.5 kNm", "Vyk", "= 3.25 kN", "Mxk", "= 8.75 kNm", "Vxk", "= 2 kN"})
    EXPECT_NE(dump.find(text), std::string::npos) << text << "\n" << dump;
  EXPECT_EQ(dump.find("-12.5"), std::string::npos);
  // The subscript "st" ends before the parenthesis only through the inserted blank.
  EXPECT_NE(dump.find("Aref = by * lst )"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Aref = bx * lst )"), std::string::npos);
}

TEST_F(WindChapter, CircularColumn) {
  Circ();
  Position().FLoad.FWind.FZone = TWindZoneType::None;
  const std::string dump = Build();
  EXPECT_TRUE(SavePdfPages(Pdf, "wind-circle"));
  for (const char* text : {"???", "λ (Tab.7.16)", "= 30.00", "ψλ (Bild 7.36)", "= 0.78", "cf0,m (Bild 7.28)",
                           "= 0.90", "Rem (7.18)", "= 123456.79", "Roughness k (7.13)", "= 0.20", "Mk", "= 15.13 kNm",
                           "Vk", "= 4.5 kN"})
    EXPECT_NE(dump.find(text), std::string::npos) << text << "\n" << dump;
  EXPECT_NE(dump.find("Aref = by * lst)"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("Myk"), std::string::npos);
}

TEST_F(WindChapter, MapKeepsItsAspectRatioBesideTheText) {
  QTemporaryDir folder;
  WriteTestPicture(folder.filePath("WindZonesDE.jpg"), 1000, 1200);
  Report->SetCommonFolder(folder.path().toStdString());
  Rect();
  const std::string dump = Build();
  // 85 mm wide: 1200 / 1000 · 85 mm = 102 mm high, at the band's right edge.
  EXPECT_NE(dump.find(" 85000 102000 image"), std::string::npos) << dump;
  const TLayoutItem* map = nullptr;
  const TLayoutItem* input = nullptr;
  for (const TLayoutItem& item : Report->DataModule().LastLayout().Page(0)) {
    if (item.KindName() == "image" && item.Height == 102000) map = &item;
    if (item.Text == "Input data") input = &item;
  }
  ASSERT_NE(map, nullptr);
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(map->X + map->Width, 15000 + 185000);
  EXPECT_EQ(map->Y, input->Y);
}

TEST_F(WindChapter, WithoutValuesOnlyTheHeading) {
  // No wind object: the heading, nothing read.
  std::string dump = Build();
  EXPECT_NE(dump.find("Calculation of wind loads in the mounting state"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("Input data"), std::string::npos);
  // No result item at all.
  Rect();
  Dm->Result().ResultList.clear();
  dump = Build();
  EXPECT_NE(dump.find("Calculation of wind loads in the mounting state"), std::string::npos);
  EXPECT_EQ(dump.find("Wind zone"), std::string::npos);
}

}  // namespace
}  // namespace korvant
