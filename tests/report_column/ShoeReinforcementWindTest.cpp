// The column shoe's reinforcement chapter (shoe table, overlap length with its minimum, the
// closing lines) and the wind chapter (map beside the input, coefficients, absolute actions),
// each on hand-set values.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <cmath>
#include <optional>

#include "ProofChapterTestSupport.h"
#include "core/FormatSettings.h"
#include "design/proofs/ColumnNachweiseReinforcement.h"
#include "design/results/ColumnCalcWindLoads.h"
#include "report/column/SketchLabels.h"
#include "tests/catalog/CatalogTestSupport.h"

namespace korvant {
namespace {

class ShoeReinforcementChapter : public ProofChapter {
 public:
  void SetUp() override {
    // Shoe 3 of the sample catalogue (front bars Ø16) with a stirrup area of 2.5 cm² at 1/2.
    Prepare("");
  }
  // aChange: more of the shoe's columns changed, ", <column> = <value>" each.
  void Prepare(const std::string& aChange) {
    Catalogue = std::make_unique<TPatchedCatalogue>("UPDATE ColumnShoe SET StirrupPos1_2 = 2.5" + aChange +
                                                    " WHERE id = 3;");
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
  Build();
  EXPECT_TRUE(SavePdfPages(Pdf, "shoe-reinforcement"));
  const std::string all = AllLines();
  for (const char* line : {"Supplementary reinforcement of the column shoes:", "Selected column shoe : | KORVANT CS 24",
                           "Type | Pos. 1/2 [cm²] | Overlap length l_0 [mm]",
                           // The shoe's overlap length is 50 · 16 = 800 mm, longer than the required one.
                           "KORVANT CS 24 | 2.50 | 800", "Concrete strength | C30/37", "KORVANT CS 24: | 2 x Ø16",
                           "l_0 | = | α_5  * α_6  * (Ø/4) * (|σ_sd | / f_bd )",
                           // Lengths in mm have no decimals.
                           "= | 0.70 * 1.50 * (16 mm / 4) *", "(435 N/mm² / 2.7 N/mm²)", "= | 677 mm",
                           "l_0,min | ≥ | 0.3 * 1.50 * 644 mm", "≥ | 15 * 16 mm", "≥ | 200 mm", "= | 290 mm",
                           "l_0 | ≥ | l_0,min", "Overlap length req.          = 677 mm",
                           "Overlap length sel.        = 800 mm"})
    EXPECT_TRUE(HasLine(line)) << line << "\n" << all;
  // The three sketches stand in their row.
  const std::vector<const TReportTableGrid*> grids = Grids();
  ASSERT_EQ(grids.size(), 2u);
  for (int width : CellPictureWidths(*grids[0])) EXPECT_GT(width, 0);
}

// The build-time sketch of the shoe chapter's picture cell aCell (0 side view of the bars, 1 the
// stirrups, 2 the plan).
QImage ShoeSketch(int aCell) {
  return QImage(QString::fromStdString(BuildCommonFolder() + "/SupplementaryReinforcementColumn" +
                                       std::to_string(aCell + 1) + ".png"));
}

// The picture the report printed in the shoe chapter's picture cell aCell, and where it starts in
// its sketch: the report trims the white margin and the labels it writes stand left of and above
// the drawing, never right of or below it, so the printed picture ends where the sketch's drawing
// ends.
struct TPrintedSketch {
  QImage Picture;
  QPoint Origin;
};
TPrintedSketch PrintedSketch(const TReportTableGrid& aGrid, int aCell, const QImage& aSketch) {
  TPrintedSketch printed;
  const TReportTableCell& cell = aGrid.Rows(0).Cells(aCell);
  for (std::size_t i = 0; i < cell.ObjectCount() && printed.Picture.isNull(); ++i)
    if (const auto* image = dynamic_cast<const TReportImage*>(cell.Objects(i)))
      if (const QImage* picture = std::get_if<QImage>(&image->Picture))
        printed.Picture = picture->convertToFormat(QImage::Format_RGB32);
  const QImage plain = aSketch.convertToFormat(QImage::Format_RGB32);
  QPoint end(0, 0);
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x)
      if ((plain.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) end = QPoint(std::max(end.x(), x + 1), std::max(end.y(), y + 1));
  printed.Origin = end - QPoint(printed.Picture.width(), printed.Picture.height());
  return printed;
}

// The box of a one-line label of aLength font sizes at its place: it stands on its base line.
QRect LabelBox(const TSketchLabelPlace& aPlace, int aLength) {
  return QRect(static_cast<int>(aPlace.X), static_cast<int>(aPlace.Y) - aPlace.PixelSize, aLength * aPlace.PixelSize,
               aPlace.PixelSize + aPlace.PixelSize / 3);
}

int DarkPixelsIn(const QImage& aImage, const QRect& aBox) {
  int dark = 0;
  for (int y = std::max(0, aBox.top()); y <= std::min(aImage.height() - 1, aBox.bottom()); ++y)
    for (int x = std::max(0, aBox.left()); x <= std::min(aImage.width() - 1, aBox.right()); ++x)
      dark += qGray(aImage.pixel(x, y)) < 128 ? 1 : 0;
  return dark;
}

// The shoe plan names the bars with the chosen shoe's diameter: the sketch leaves the label's place
// blank and says where it is; the printed plan has the label there, different for another
// diameter, and is the sketch everywhere else below its caption.
TEST_F(ShoeReinforcementChapter, TheShoePlanNamesTheBarsWithTheirDiameter) {
  const QImage sketch = ShoeSketch(2);
  ASSERT_FALSE(sketch.isNull());
  const std::optional<TSketchLabelPlace> place = SketchLabelPlace(sketch, cShoeBarLabelKey);
  const std::optional<TSketchLabelPlace> caption = SketchLabelPlace(sketch, "TResColumn.SketchShoeBarsInPlan");
  ASSERT_TRUE(place.has_value());
  ASSERT_TRUE(caption.has_value());
  // The label's box: "2 x Ø16" is about four font sizes long.
  const QRect box = LabelBox(*place, 5);
  EXPECT_EQ(DarkPixelsIn(sketch, box), 0) << "the sketch leaves the label to the report";
  const auto printedPlan = [&]() {
    Build();
    return PrintedSketch(*Grids().at(0), 2, sketch);
  };
  const TPrintedSketch bars16 = printedPlan();
  EXPECT_TRUE(HasLine("KORVANT CS 24: | 2 x Ø16")) << AllLines();
  Prepare(", FrontBarDiameter = 25");
  const TPrintedSketch bars25 = printedPlan();
  EXPECT_TRUE(HasLine("KORVANT CS 24: | 2 x Ø25")) << AllLines();
  const QImage plain = sketch.convertToFormat(QImage::Format_RGB32);
  const int captionBottom = static_cast<int>(caption->Y) + caption->PixelSize / 3;
  for (const TPrintedSketch* printed : {&bars16, &bars25}) {
    ASSERT_FALSE(printed->Picture.isNull());
    ASSERT_GE(printed->Origin.x(), 0);
    ASSERT_GE(printed->Origin.y(), 0);
    // The label is written: at least the dark pixels of "2 x Ø" and two digits.
    int dark = 0, changedOutside = 0;
    for (int y = 0; y < printed->Picture.height(); ++y)
      for (int x = 0; x < printed->Picture.width(); ++x) {
        const QPoint at = QPoint(x, y) + printed->Origin;
        if (box.contains(at)) dark += qGray(printed->Picture.pixel(x, y)) < 128 ? 1 : 0;
        else if (at.y() > captionBottom) changedOutside += printed->Picture.pixel(x, y) != plain.pixel(at) ? 1 : 0;
      }
    EXPECT_GT(dark, 6 * place->PixelSize);
    EXPECT_EQ(changedOutside, 0);
  }
  EXPECT_TRUE(bars16.Picture.copy(box.translated(-bars16.Origin)) != bars25.Picture.copy(box.translated(-bars25.Origin)))
      << "the diameter is part of the label";
}

// The sketches' captions are written in the report's language: each sketch leaves its caption's
// place blank, and the German report writes the German caption there. Its ink ends where the
// German text in the labels' font ends (QFontMetrics of DejaVu Sans at the place's size), not
// where the English caption would.
TEST_F(ShoeReinforcementChapter, TheSketchCaptionsAreInTheReportsLanguage) {
  Report->Texts().SetLookup(LanguageLookup("de-DE"));
  Build();
  ASSERT_GT(Grids().size(), 0u);
  const TReportTableGrid& grid = *Grids().at(0);
  const struct {
    int Cell;
    const char* Key;
  } captions[] = {{0, "TResColumn.SketchColumnShoeBars"},
                  {1, "TResColumn.SketchStirrupsAtTheShoe"},
                  {2, "TResColumn.SketchShoeBarsInPlan"}};
  for (const auto& caption : captions) {
    SCOPED_TRACE(caption.Key);
    const QImage sketch = ShoeSketch(caption.Cell);
    ASSERT_FALSE(sketch.isNull());
    const std::optional<TSketchLabelPlace> place = SketchLabelPlace(sketch, caption.Key);
    ASSERT_TRUE(place.has_value()) << "the sketch keeps its caption's place";
    const QRect band(0, static_cast<int>(place->Y) - place->PixelSize, sketch.width(),
                     place->PixelSize + place->PixelSize / 3);
    EXPECT_EQ(DarkPixelsIn(sketch, band), 0) << "the sketch leaves its caption to the report";

    QFont font("DejaVu Sans");
    font.setPixelSize(place->PixelSize);
    const QFontMetricsF metrics(font);
    const double german = place->X + metrics.horizontalAdvance(QString::fromStdString(LanguageTexts("de-DE").at(caption.Key)));
    const double english = place->X + metrics.horizontalAdvance(QString::fromStdString(LanguageTexts("en-GB").at(caption.Key)));
    ASSERT_GT(std::abs(german - english), 20) << "the two captions tell apart by their length";

    const TPrintedSketch printed = PrintedSketch(grid, caption.Cell, sketch);
    ASSERT_FALSE(printed.Picture.isNull());
    int inkEnd = -1;
    const QRect printedBand = band.translated(-printed.Origin).intersected(printed.Picture.rect());
    for (int y = printedBand.top(); y <= printedBand.bottom(); ++y)
      for (int x = printedBand.left(); x <= printedBand.right(); ++x)
        if (qGray(printed.Picture.pixel(x, y)) < 128) inkEnd = std::max(inkEnd, x + printed.Origin.x() + 1);
    EXPECT_NEAR(inkEnd, german, 4) << "English would end at " << english;
  }
}

TEST_F(ShoeReinforcementChapter, MinimumFactorIsTheLapsInTensionAndCompression) {
  // The minimum lap is max(0.3 · α6 · l_b,rqd(f_yd), 15 Ø, 200 mm) whatever the bar's stress
  // (0.6 belongs to a compressed bar's anchorage, not to a lap); the calculation's l_0,min is made
  // with 0.3, so the row must show 0.3 for the printed minimum to add up.
  const std::pair<double, const char*> cases[] = {{435, "0.3 * 1.50 * 644 mm"},
                                                  {0.001, "0.3 * 1.50 * 644 mm"},
                                                  {0, "0.3 * 1.50 * 644 mm"},
                                                  {-200, "0.3 * 1.50 * 644 mm"}};
  for (const auto& [sigma, row] : cases) {
    SCOPED_TRACE(sigma);
    Report->Reinforcement.SigmasdColumn = TStressRecord(sigma, TStressUnit::su_N_mm2);
    Build();
    EXPECT_TRUE(HasLine(std::string("l_0,min | ≥ | ") + row)) << AllLines();
  }
  TFormatSettings settings = FormatSettings();
  settings.DecimalSeparator = ',';
  TFormatSettingsScope german(settings);
  Build();
  EXPECT_TRUE(HasLine("KORVANT CS 24 | 2,50 | 800")) << AllLines();
}

// The lap length is made with the bar's stress by its size, so the formula shows |σ_sd| and its
// terms multiply to the printed length. A Ø28 bar in compression at σ_sd = −32.6 N/mm², f_bd =
// 3.37 N/mm², α_5 = 1.00, α_6 = 1.50: l_0 = 1.00 · 1.50 · 28/4 · 32.6/3.37 = 101.57 mm, printed
// 102 mm; with the sign the printed terms would give −101.6 mm. In tension the same.
TEST_F(ShoeReinforcementChapter, LapFormulaTakesTheStressBySize) {
  for (const double sigma : {-32.6, 32.6}) {
    SCOPED_TRACE(sigma);
    TReinforcementResult& r = Report->Reinforcement;
    r.Alpha5Column = 1.0;
    r.Alpha6Column = 1.5;
    r.phiColumn = TLengthRecord(28, TLengthUnit::lu_mm);
    r.SigmasdColumn = TStressRecord(sigma, TStressUnit::su_N_mm2);
    r.fbdColumn = TStressRecord(3.37, TStressUnit::su_N_mm2);
    r.l0_tempColumn = TLengthRecord(1.0 * 1.5 * 28.0 / 4.0 * 32.6 / 3.37, TLengthUnit::lu_mm);
    Build();
    const std::string all = AllLines();
    for (const char* line : {"l_0 | = | α_5  * α_6  * (Ø/4) * (|σ_sd | / f_bd )", "= | 1.00 * 1.50 * (28 mm / 4) *",
                             "(32.6 N/mm² / 3.37 N/mm²)", "= | 102 mm"})
      EXPECT_TRUE(HasLine(line)) << line << "\n" << all;
    EXPECT_EQ(all.find("-32.6"), std::string::npos) << all;
  }
}

TEST_F(ShoeReinforcementChapter, ReadsTheColumnLapOfTheResultItem) {
  // One column lap of the shoe's Ø16 bar: l_b,rqd 500 mm, α_5 0.7, α_6 1.5, so the formula
  // gives 500 · 0.7 · 1.5 = 525 mm; the minimum takes the basic length at f_yd, 16/4 · 435 / 2.7
  // = 644.44 mm; the lap found is 600 mm, below the shoe's own 800 mm.
  auto* lap = Item->ColumnResultListS1[0]->ColumnReinforcement.New<TNachweisOverlapJointColumn>();
  auto item = std::make_unique<TNachweisOverlapJointItem>();
  item->FAlpha5_AnchorBar = 0.7;
  item->FAlpha6_AnchorBar = 1.5;
  item->Fphi_AnchorBar = TLengthRecord(16, TLengthUnit::lu_mm);
  item->FSigma_sd_AnchorBar = TStressRecord(-100, TStressUnit::su_N_mm2);
  item->Ffbd_AnchorBar = TStressRecord(2.7, TStressUnit::su_N_mm2);
  item->Fl_brqd_AnchorBar = TLengthRecord(500, TLengthUnit::lu_mm);
  item->Fl_brqd_AnchorBar_l0min = TLengthRecord(644.44, TLengthUnit::lu_mm);
  item->Fl0min_AnchorBar = TLengthRecord(450, TLengthUnit::lu_mm);
  item->FL0_AnchorBar = TLengthRecord(600, TLengthUnit::lu_mm);
  lap->FList.Add(std::move(item));
  Report->ReinforcementFromItem = true;
  Build();
  const std::string all = AllLines();
  // Compression in the bar: still 0.3 of l_b,rqd, and the stress by its size.
  for (const char* line : {"= | 0.70 * 1.50 * (16 mm / 4) *", "(100 N/mm² / 2.7 N/mm²)", "= | 525 mm",
                           "l_0,min | ≥ | 0.3 * 1.50 * 644 mm", "= | 450 mm", "= | 600 mm",
                           "Overlap length req.          = 600 mm", "Overlap length sel.        = 800 mm"})
    EXPECT_TRUE(HasLine(line)) << line << "\n" << all;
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
  Build();
  EXPECT_TRUE(SavePdfPages(Pdf, "wind-rectangle"));
  const std::string all = AllLines();
  for (const char* line : {"Calculation of wind loads in the mounting state, EN 1991-1-4/NA",
                           "Input data | (NA.A) or\r\n(NA.B.5)", "Wind zone | WZ 2", "Wind load | q_b  = 0.39 kN/m²",
                           "Reduction factor | 0.80 * q (NA.B.5)", "Coefficients",
                           // The subscript "st" ends before the parenthesis through the inserted blank.
                           "Wind in x direction (reference area A_ref = b_y * l_st )", "λ_y (Tab.7.16) | = 14.40",
                           "ψ_λy (Fig. 7.36) | = 0.70", "c_f0 (Fig. 7.23) | = 2.35",
                           "Wind in y direction (reference area A_ref = b_x * l_st )", "λ_x (Tab.7.16) | = 21.46",
                           "ψ_λx (Fig. 7.36) | = 0.75", "c_f0 (Fig. 7.23) | = 2.10",
                           // Negative actions print as their size.
                           "M_yk | = 12.5 kNm", "V_yk | = 3.25 kN", "M_xk | = 8.75 kNm", "V_xk | = 2 kN"})
    EXPECT_TRUE(HasLine(line)) << line << "\n" << all;
}

// A free-standing 450 × 350 mm column (b_x × b_y), 4 m long, in WZ2, inland, from the ground,
// reduction 0.8 (EN 1991-1-4 with the German annex). Each direction's heading is followed by the
// coefficients its own force is made with:
// - λ (Table 7.16, l < 15 m): 2 l / b of the face the wind strikes; in x that face is b_y wide,
//   λ_x = 2 · 4 / 0.35 = 22.857, λ_y = 2 · 4 / 0.45 = 17.778;
// - ψ_λ (Figure 7.36, φ = 1, for 10 < λ ≤ 70 read as 0.1177 ln λ + 0.4184): ψ_λx = 0.1177 ·
//   3.12926 + 0.4184 = 0.78671, ψ_λy = 0.1177 · 2.87795 + 0.4184 = 0.75714;
// - c_f0 (Figure 7.23, 0.7 < d/b ≤ 5 read as 2.146 − 0.7121 ln(d/b)): in x the depth is b_x,
//   d/b = 450/350 = 1.28571, c_f0 = 2.146 − 0.7121 · 0.251314 = 1.96704; in y d/b = 0.77778,
//   c_f0 = 2.146 + 0.178961 = 2.32496.
// The forces check that the x coefficients are the ones of V_xk: q_p = 1.5 · q_b up to 7 m,
// q_b = 0.5 · 1.25 · 25² / 1000 = 0.390625 kN/m², so V_xk = 1.5 · 0.390625 · 0.8 · 4 · 0.35 ·
// 1.96704 · 0.78671 = 1.0155 kN and V_yk = 1.5 · 0.390625 · 0.8 · 4 · 0.45 · 2.32496 · 0.75714
// = 1.4853 kN.
TEST_F(WindChapter, EachDirectionShowsItsOwnCoefficients) {
  TAnchorParameterFixture& column = Position().FFixture;
  column.FOutline.clear();
  for (const auto& [x, y] : {std::pair{-225.0, -175.0}, {225.0, -175.0}, {225.0, 175.0}, {-225.0, 175.0}})
    column.FOutline.New(x, y);
  column.FPlateThickness = TLengthRecord(4000, TLengthUnit::lu_mm);
  Position().FLoad.FWind.FCategory = TTerrainCategoryType::Inland;
  Position().FLoad.FWind.FHeightAboveGround = TLengthRecord_Large(0, TLengthUnit_Large::lu_m);
  auto wind = std::make_unique<TWindLoadsColumnRect>(Position());
  wind->CalcWindLoads();
  Item->Windloads = std::move(wind);
  Build();
  const std::vector<std::string> lines = Lines();
  const auto after = [&](const std::string& aHeading) {
    const auto at = std::find(lines.begin(), lines.end(), aHeading);
    if (lines.end() - at < 4) return std::vector<std::string>{};
    return std::vector<std::string>(at + 1, at + 4);
  };
  EXPECT_EQ(after("Wind in x direction (reference area A_ref = b_y * l_st )"),
            (std::vector<std::string>{"λ_x (Tab.7.16) | = 22.86", "ψ_λx (Fig. 7.36) | = 0.79",
                                      "c_f0 (Fig. 7.23) | = 1.97"}))
      << AllLines();
  EXPECT_EQ(after("Wind in y direction (reference area A_ref = b_x * l_st )"),
            (std::vector<std::string>{"λ_y (Tab.7.16) | = 17.78", "ψ_λy (Fig. 7.36) | = 0.76",
                                      "c_f0 (Fig. 7.23) | = 2.32"}))
      << AllLines();
  EXPECT_TRUE(HasLine("V_xk | = 1.02 kN")) << AllLines();
  EXPECT_TRUE(HasLine("V_yk | = 1.49 kN")) << AllLines();
}

TEST_F(WindChapter, CircularColumn) {
  Circ();
  Position().FLoad.FWind.FZone = TWindZoneType::None;
  Build();
  EXPECT_TRUE(SavePdfPages(Pdf, "wind-circle"));
  const std::string all = AllLines();
  for (const char* line : {"Wind zone | ???", "Wind in x direction (reference area A_ref = b_y * l_st)",
                           "λ (Tab.7.16) | = 30.00", "ψ_λ (Fig. 7.36) | = 0.78", "c_f0,m (Fig. 7.28) | = 0.90",
                           "R_em (7.18) | = 123456.79", "Roughness k (7.13) | = 0.20", "M_k | = 15.13 kNm",
                           "V_k | = 4.5 kN"})
    EXPECT_TRUE(HasLine(line)) << line << "\n" << all;
  EXPECT_EQ(all.find("M_yk"), std::string::npos);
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

TEST_F(WindChapter, WhatFollowsStartsBelowTheMap) {
  // A map taller than the chapter's text (1000 × 3000 px: 255 mm high at 85 mm wide) must not
  // run into the next chapter's heading.
  QTemporaryDir folder;
  WriteTestPicture(folder.filePath("WindZonesDE.jpg"), 1000, 3000);
  Report->SetCommonFolder(folder.path().toStdString());
  Report->Chapter = [](TProofChapterReport& aReport) {
    aReport.Wind();
    aReport.Heading("Next chapter");
  };
  Rect();
  const std::string dump = Build();
  const TReportLayout& layout = Report->DataModule().LastLayout();
  const TLayoutItem* map = nullptr;
  const TLayoutItem* next = nullptr;
  for (int page = 0; page < layout.PageCount(); ++page)
    for (const TLayoutItem& item : layout.Page(page)) {
      if (item.KindName() == "image" && item.ContentHeight == 255000) map = &item;
      if (item.Text == "Next chapter") next = &item;
    }
  ASSERT_NE(map, nullptr) << dump;
  ASSERT_NE(next, nullptr) << dump;
  // Below the map's end and its 5 mm gap, on its page or a later one.
  if (next->Page == map->Page) EXPECT_GE(next->Y, map->Y + map->Height + 5000) << dump;
  else EXPECT_GT(next->Page, map->Page) << dump;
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
