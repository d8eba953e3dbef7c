// The chapters of the column report that document the input and close the report: parts list,
// system data, the anchorage of bonded anchors below the joint, the fire design and the
// installation. Catalogue items and the reinforcement summary are built by hand; the report's
// component tree and the PDF text are read back.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <regex>
#include <stdexcept>

#include "ChapterFrame.h"
#include "ReportColumnTestSupport.h"
#include "catalog/ColumnDbProvider.h"
#include "catalog/CustomDuebel.h"
#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "core/FormatSettings.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/model/ColumnParameterReport.h"
#include "design/model/LengthValues.h"
#include "design/results/ColumnCalcResult.h"
#include "report/column/ColumnReport.h"

namespace korvant {
namespace {

// A PNG of one colour, as the catalogue stores its pictures.
std::vector<std::uint8_t> PngBytes(int aSize) {
  QImage image(aSize, aSize, QImage::Format_RGB32);
  image.fill(Qt::darkBlue);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {bytes.begin(), bytes.end()};
}

// A bonded-anchor family with one anchor, one article (l = 500 mm, 30 mm below the washer), a
// connecting bolt (60 mm) with an assembly picture and an approval document of the group.
struct TCatalogueAnchor {
  TFamilie Family;
  TGruppe Group;
  TDokumentNummer Approval;
  TZubehoerArtikel Bolt;
  TBild BoltPicture;
  TDuebelArtikel Article;
  TDuebel_EN1992_4Mechanical Anchor;

  TCatalogueAnchor() {
    Family.SetName("Bonded bar");
    Family.Krafteinleitung = TKrafteinleitungType::Verbundanker;
    Group.SetName("Bonded bar B500");
    Group.SetFamilie(&Family);
    Approval.Name = "ETA-99/0001";
    Group.Dokumente->Add(&Approval);
    Bolt.Name = "Bolt M24";
    Bolt.ArtikelNummer = "KV-B-24";
    Bolt.ZubehoerTyp = TZubehoerartikelType::zatSchraube;
    Bolt.Groesse = 60;
    BoltPicture.BildTyp = TBildType::btMontage;
    BoltPicture.SetImage(std::make_unique<TCatalogImage>(PngBytes(8)));
    Bolt.AddBild(&BoltPicture);
    Article.Name = "Bar M24x500";
    Article.ArtikelNummer = "KV-VA-24-500";
    Article.l = 500;
    Article.HoeheUScheibe = 30;
    Article.AddZubehoerArtikel(&Bolt);
    Anchor.Bezeichnung = "KORVANT VA M24";
    Anchor.Durchmesser = "M24";
    Anchor.DuebelArtikel = std::make_shared<TDuebelartikelList>();
    Anchor.DuebelArtikel->Add(&Article);
    Anchor.SetGruppe(&Group);
  }
  ~TCatalogueAnchor() { Anchor.SetGruppe(nullptr); }
};

class ReportChapters : public ::testing::Test {
 public:
  void SetUp() override {
    RequireGuiApplication();
    Dm = std::make_unique<Tdm>(std::vector<std::string>{}, KORVANT_SAMPLE_DB);
    Report = std::make_unique<TChapterFrame>(*Dm);
    Report->Texts().SetLookup(LanguageLookup("en-GB"));
    Report->LoadResStrings();
    Report->SetCommonFolder(KORVANT_BUILD_COMMON);
    FixReportFooter(*Report);
    ASSERT_FALSE(Dm->ColumnDbProvider().ColumnShoes().IsEmpty());
    Report->Inputs.Shoe = Dm->ColumnDbProvider().ColumnShoes()[0];
    Report->Inputs.OverlapLength = Millimetres(Report->Inputs.Shoe->OverlapLength());
    Report->Inputs.Anchor = &Catalogue.Anchor;
    Report->Inputs.AnchorLength = Millimetres(500);
    Report->Inputs.Position = Dm->CurrentPosition();
    Position().FCount = 1;
    Position().FDesignStandard = TDesignStandardType::EN1992_DEU;
    SetRectangle(400, 400, {{-150, -150}, {150, -150}, {150, 150}, {-150, 150}});
  }

  TAnchorParameterPosition& Position() { return *Dm->CurrentPosition(); }

  void SetRectangle(double aX, double aY, const std::vector<TPoint2D>& aHoles) {
    TAnchorParameterFixture& column = Position().FFixture;
    column.FShape = TAnchorPlateShape::apsViereck;
    column.FOutline.clear();
    for (const auto& [x, y] : {std::pair{-aX / 2, -aY / 2}, {aX / 2, -aY / 2}, {aX / 2, aY / 2}, {-aX / 2, aY / 2}})
      column.FOutline.New(x, y);
    SetHoles(aHoles);
  }
  void SetCircle(double aDiameter, int aHoles) {
    TAnchorParameterFixture& column = Position().FFixture;
    column.FShape = TAnchorPlateShape::apsKreis;
    column.FOutline.clear();
    std::vector<TPoint2D> holes;
    for (int i = 0; i < 32; ++i) {
      const double t = 2 * std::numbers::pi * i / 32;
      column.FOutline.New(aDiameter / 2 * std::cos(t), aDiameter / 2 * std::sin(t));
    }
    for (int i = 0; i < aHoles; ++i) {
      const double t = 2 * std::numbers::pi * i / aHoles;
      holes.emplace_back(120 * std::cos(t), 120 * std::sin(t));
    }
    SetHoles(holes);
  }
  void SetHoles(const std::vector<TPoint2D>& aHoles) {
    Position().FFixture.FHoles.clear();
    for (const TPoint2D& p : aHoles) Position().FFixture.FHoles.New(p.x, p.y, 0.0, false);
  }

  // The PDF text of a report that holds only aBody (and the logo).
  std::string PrintBody(std::function<void(TChapterFrame&)> aBody) {
    Report->Body = std::move(aBody);
    return RunPdfTool("pdftotext", {"-layout", "{pdf}", "-"}, Report->Print());
  }

  std::unique_ptr<Tdm> Dm;
  TCatalogueAnchor Catalogue;
  std::unique_ptr<TChapterFrame> Report;
};

// Every component below a container, depth first, with those in subreports and table cells.
void Walk(const TReportContainer& aContainer, const std::function<void(const TReportComponent&)>& aVisit) {
  for (std::size_t i = 0; i < aContainer.ObjectCount(); ++i) {
    const TReportComponent* c = aContainer.Objects(i);
    aVisit(*c);
    if (const auto* region = dynamic_cast<const TReportContainer*>(c)) Walk(*region, aVisit);
    if (const auto* sub = dynamic_cast<const TReportSubReport*>(c)) Walk(sub->DetailBand(), aVisit);
    if (const auto* grid = dynamic_cast<const TReportTableGrid*>(c))
      for (std::size_t r = 0; r < grid->RowCount(); ++r)
        for (int col = 0; col < grid->ColCount(); ++col) Walk(grid->Rows(r).Cells(col), aVisit);
  }
}

std::string CellText(const TReportTableCell& aCell) {
  for (std::size_t i = 0; i < aCell.ObjectCount(); ++i)
    if (const auto* memo = dynamic_cast<const TReportMemo*>(aCell.Objects(i))) return memo->Lines;
  return {};
}

bool CellHasPicture(const TReportTableCell& aCell) {
  for (std::size_t i = 0; i < aCell.ObjectCount(); ++i)
    if (const auto* image = dynamic_cast<const TReportImage*>(aCell.Objects(i)); image && !image->Empty()) return true;
  return false;
}

// The table of the last build whose first heading is aCaption.
const TReportTableGrid* TableWithHeading(TChapterFrame& aReport, const std::string& aCaption) {
  const TReportTableGrid* found = nullptr;
  Walk(aReport.DataModule().Report().Detail(), [&](const TReportComponent& c) {
    const auto* grid = dynamic_cast<const TReportTableGrid*>(&c);
    if (grid != nullptr && grid->RowCount() > 0 && CellText(grid->Rows(0).Cells(0)) == aCaption) found = grid;
  });
  return found;
}

// Name (first line) → count, dimension, reference and whether a picture stands in the row.
struct TPartRow {
  std::string Count, Dimension, Reference;
  bool Picture = false;
  bool operator==(const TPartRow&) const = default;
};
std::map<std::string, TPartRow> PartRows(TChapterFrame& aReport) {
  std::map<std::string, TPartRow> rows;
  const TReportTableGrid* grid = TableWithHeading(aReport, "Name");
  if (grid == nullptr) return rows;
  for (std::size_t r = 1; r < grid->RowCount(); ++r) {
    const TReportTableRow& row = grid->Rows(r);
    const std::string name = CellText(row.Cells(0));
    rows[name.substr(0, name.find('\n'))] = {CellText(row.Cells(1)), CellText(row.Cells(2)), CellText(row.Cells(3)),
                                             CellHasPicture(row.Cells(4))};
  }
  return rows;
}

TEST_F(ReportChapters, PartsListCountsForAllColumnsOfThePosition) {
  const std::string shoe = Report->Inputs.Shoe->Name();
  struct TCase {
    const char* name;
    std::function<void(ReportChapters&)> setUp;
    // Counts of the corner inserts, side inserts and bushes; "" where the row is missing.
    std::string corner, side, bush, shoes, templateDimension;
  };
  const std::vector<TPoint2D> six = {{-150, -150}, {0, -150}, {150, -150}, {150, 150}, {0, 150}, {-150, 150}};
  const TCase cases[] = {
      // 6 shoes: 4 at the corners, 2 at the sides; three columns: 12, 6 and 18.
      {"rectangle, 6 shoes, 3 columns",
       [&](ReportChapters& t) {
         t.SetRectangle(400, 400, six);
         t.Position().FCount = 3;
       },
       "12", "6", "18", "18", "l = "},
      {"circle, 4 shoes", [](ReportChapters& t) { t.SetCircle(400, 4); }, "", "4", "4", "4", "d = "},
      // Fewer than four shoes have no corner.
      {"rectangle, 2 shoes",
       [](ReportChapters& t) {
         t.SetRectangle(400, 400, {{0, -150}, {0, 150}});
       },
       "", "2", "2", "2", "l = "},
      {"no column shoe", [](ReportChapters& t) { t.Report->Inputs.Shoe = nullptr; }, "", "", "", "", "l = "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.setUp(*this);
    PrintBody([](TChapterFrame& r) { r.Write<TPartsListChapter>(); });
    const auto rows = PartRows(*Report);
    auto count = [&](const char* aName) {
      auto row = rows.find(aName);
      return row == rows.end() ? std::string() : row->second.Count;
    };
    EXPECT_EQ(count("Moulding insert, corner"), c.corner);
    EXPECT_EQ(count("Moulding insert, side"), c.side);
    EXPECT_EQ(count("Retaining bush"), c.bush);
    EXPECT_EQ(count("Column shoe"), c.shoes);
    // Bolt, anchor and template do not depend on the shoe.
    const std::string n = std::to_string(Position().FFixture.FHoles.size() * Position().FCount);
    EXPECT_EQ(count("Connecting bolt"), n);
    EXPECT_EQ(count("Foundation anchor"), n);
    ASSERT_TRUE(rows.count("Positioning template"));
    EXPECT_EQ(rows.at("Positioning template").Count, "optional");
    EXPECT_EQ(rows.at("Positioning template").Reference, "on request");
    EXPECT_EQ(rows.at("Positioning template").Dimension.substr(0, 4), c.templateDimension);
    EXPECT_TRUE(rows.at("Positioning template").Picture);
    if (c.shoes.empty()) continue;
    EXPECT_EQ(rows.at("Moulding insert, side").Reference, Report->Inputs.Shoe->RefNoInsertSide());
    EXPECT_TRUE(rows.at("Retaining bush").Picture) << "RetainingBush_Sketch.jpg from Common/";
  }
  // The template's dimensions: l, b and h for a rectangle, d and h for a circle.
  SetUp();
  PrintBody([](TChapterFrame& r) { r.Write<TPartsListChapter>(); });
  EXPECT_EQ(PartRows(*Report).at("Positioning template").Dimension, "l = 400 mm\nb = 400 mm\nh = 15 mm");
  SetCircle(350, 4);
  PrintBody([](TChapterFrame& r) { r.Write<TPartsListChapter>(); });
  EXPECT_EQ(PartRows(*Report).at("Positioning template").Dimension, "d = 350 mm\nh = 15 mm");
}

TEST_F(ReportChapters, PartsListRowsOfTheCatalogue) {
  const std::string text = PrintBody([](TChapterFrame& r) { r.Write<TPartsListChapter>(); });
  auto rows = PartRows(*Report);
  // Catalogue lengths: the standard references.
  EXPECT_EQ(rows.at("Column shoe"), (TPartRow{"4", "Lap = " + Report->Inputs.OverlapLength.AsString(true, true, false),
                                              Report->Inputs.Shoe->RefNo(), true}));
  EXPECT_EQ(rows.at("Connecting bolt"), (TPartRow{"4", "L = 60 mm", "KV-B-24", true}));
  EXPECT_EQ(rows.at("Foundation anchor"), (TPartRow{"4", "L = 500 mm", "KV-VA-24-500", false}));
  EXPECT_NE(text.find("Parts list"), std::string::npos) << text;

  // Lengths that are no catalogue lengths are made on request.
  Report->Inputs.AnchorLength = Millimetres(480);
  Report->Inputs.OverlapLength = Millimetres(Report->Inputs.Shoe->OverlapLength() + 50);
  PrintBody([](TChapterFrame& r) { r.Write<TPartsListChapter>(); });
  rows = PartRows(*Report);
  EXPECT_EQ(rows.at("Foundation anchor").Dimension, "L = 480 mm\n(no standard length)");
  EXPECT_EQ(rows.at("Foundation anchor").Reference, "on request");
  EXPECT_EQ(rows.at("Column shoe").Reference, "on request");
  EXPECT_NE(rows.at("Column shoe").Dimension.find("(no standard length)"), std::string::npos);

  // An anchor without articles has neither a bolt nor an anchor row.
  Catalogue.Anchor.DuebelArtikel->Clear();
  PrintBody([](TChapterFrame& r) { r.Write<TPartsListChapter>(); });
  rows = PartRows(*Report);
  EXPECT_FALSE(rows.count("Connecting bolt"));
  EXPECT_FALSE(rows.count("Foundation anchor"));
  EXPECT_TRUE(rows.count("Column shoe"));
}

// The PDF line that holds aNeedle, "" when none does.
std::string LineWith(const std::string& aText, const std::string& aNeedle) {
  const std::size_t at = aText.find(aNeedle);
  if (at == std::string::npos) return {};
  const std::size_t start = aText.rfind('\n', at);
  const std::size_t end = aText.find('\n', at);
  return aText.substr(start == std::string::npos ? 0 : start + 1, end == std::string::npos ? end : end - start - 1);
}

std::size_t Occurrences(const std::string& aText, const std::string& aNeedle) {
  std::size_t n = 0;
  for (std::size_t at = aText.find(aNeedle); at != std::string::npos; at = aText.find(aNeedle, at + 1)) ++n;
  return n;
}

TEST_F(ReportChapters, SystemDataOfTheInput) {
  auto systemData = [](TChapterFrame& r) { r.Write<TSystemDataChapter>(); };
  TAnchorParameterBase& base = Position().FBase;
  // A foundation without edges in both directions.
  for (std::size_t i = 0; i < base.FOutline.size(); ++i) base.FOutline[i]->FIsEdge = false;
  base.FReinforcement.FStirrupCount = 4;
  {
    const std::string text = PrintBody(systemData);
    EXPECT_EQ(Occurrences(LineWith(text, "= ∞"), "∞"), 2u) << text;
    EXPECT_NE(text.find("EN 1992-1-1:2011 + DIN EN 1992-1-1/NA:2011 DE"), std::string::npos) << text;
    EXPECT_NE(text.find("+ ETA-00/0000 (KVL)"), std::string::npos);
    EXPECT_NE(text.find("+ ETA-99/0001 (Bonded bar)"), std::string::npos);
    // A bonded anchor hangs in no stirrups.
    EXPECT_EQ(text.find("Hanger reinforcement"), std::string::npos);
    EXPECT_NE(text.find("KORVANT VA M24"), std::string::npos);
    EXPECT_NE(text.find("System view [mm]"), std::string::npos);
  }
  // Without the national annex the standards row is the plain Eurocode; the rows after it stay.
  Position().FDesignStandard = TDesignStandardType::EN1992_Pure;
  Catalogue.Family.Krafteinleitung = TKrafteinleitungType::Kopfbolzen;
  base.FReinforcement.FStirrupType = TStirrupType::opened;
  SetCircle(450, 4);
  Report->Inputs.ShoeApproval = "ETA-12/3456";
  {
    const std::string text = PrintBody(systemData);
    EXPECT_EQ(text.find("DIN EN 1992-1-1/NA"), std::string::npos) << text;
    EXPECT_NE(text.find("EN 1992-1-1:2011"), std::string::npos);
    EXPECT_NE(text.find("+ EN 1992-4:2019"), std::string::npos);
    EXPECT_NE(text.find("+ EOTA TR 068"), std::string::npos);
    EXPECT_NE(text.find("+ ETA-12/3456 (KVL)"), std::string::npos);
    // Headed studs with stirrups: the hanger reinforcement, opened stirrups are pins.
    const std::string hanger = LineWith(text, "Hanger reinforcement");
    EXPECT_NE(hanger.find("Count = 4, pin"), std::string::npos) << text;
    // A circle shows its diameter only.
    EXPECT_NE(LineWith(text, "Cross-section:").find("d = 450 mm"), std::string::npos) << text;
    EXPECT_EQ(text.find("y st ="), std::string::npos);
    EXPECT_EQ(text.find("yst ="), std::string::npos);
  }
  // Without an anchor: no document row, an empty anchor row.
  Report->Inputs.Anchor = nullptr;
  {
    const std::string text = PrintBody(systemData);
    EXPECT_EQ(text.find("ETA-99/0001"), std::string::npos);
    EXPECT_EQ(text.find("Hanger reinforcement"), std::string::npos);
  }
}

TEST_F(ReportChapters, SystemViewFillsThePageBelowTheAxes) {
  std::vector<int> seen;
  Report->Inputs.SystemView = [&](int aWidth, int aHeight) {
    seen = {aWidth, aHeight};
    QImage view(aWidth, aHeight, QImage::Format_RGB32);
    view.fill(Qt::white);
    view.setPixel(10, 10, qRgb(0, 0, 0));
    return view;
  };
  PrintBody([](TChapterFrame& r) { r.Write<TSystemDataChapter>(); });
  // 185 mm by 236 mm at one pixel per 0.1 mm, with the axes over it.
  EXPECT_EQ(seen, (std::vector<int>{1850, 2360}));
  std::vector<TReportUnits> heights;
  Walk(Report->DataModule().Report().Detail(), [&](const TReportComponent& c) {
    if (const auto* image = dynamic_cast<const TReportImage*>(&c); image && !image->Empty())
      heights.push_back(image->AutoSize ? -1 : image->Height);
  });
  EXPECT_EQ(heights.size(), 3u);  // logo, view, axes
  EXPECT_NE(std::find(heights.begin(), heights.end(), 236000), heights.end());
  EXPECT_NE(std::find(heights.begin(), heights.end(), -1), heights.end());

  Report->Inputs.SystemView = [](int, int) -> QImage { throw std::runtime_error("no GL context"); };
  Report->Body = [](TChapterFrame& r) { r.Write<TSystemDataChapter>(); };
  EXPECT_THROW(Report->Print(), std::runtime_error);
  EXPECT_TRUE(Report->PDFStream().isEmpty());
}

// Pictures that note the position's current load cases while the system view draws.
class TLoadCaseWitness : public IColumnReportPictures {
 public:
  explicit TLoadCaseWitness(const TAnchorParameterLoad& aLoad) : FLoad(aLoad) {}
  QImage DrawImage_Shoes() override { return {}; }
  QImage DrawImage_Column() override { return {}; }
  QImage DrawImage_SystemView(int aWidth, int aHeight) override {
    Seen = {FLoad.FCurrentLoadMountingIndex, FLoad.FCurrentLoadFinalIndex};
    if (Fail) throw std::runtime_error("no GL context");
    QImage view(aWidth, aHeight, QImage::Format_RGB32);
    view.fill(Qt::white);
    return view;
  }
  std::vector<int> Seen;
  bool Fail = false;

 private:
  const TAnchorParameterLoad& FLoad;
};

TEST_F(ReportChapters, SystemViewShowsNoLoadsAndGivesTheLoadCasesBack) {
  TAnchorParameterLoad& load = Position().FLoad;
  load.FCurrentLoadMountingIndex = 2;
  load.FCurrentLoadFinalIndex = 1;
  TLoadCaseWitness pictures(load);
  TColumnReport report(*Dm);
  report.Texts().SetLookup(LanguageLookup("en-GB"));
  report.SetCommonFolder(KORVANT_BUILD_COMMON);
  FixReportFooter(report);
  report.SetPictures(&pictures);
  EXPECT_FALSE(report.Print().isEmpty());
  EXPECT_EQ(pictures.Seen, (std::vector<int>{-1, -1}));
  EXPECT_EQ(load.FCurrentLoadMountingIndex, 2);
  EXPECT_EQ(load.FCurrentLoadFinalIndex, 1);

  pictures.Seen.clear();
  pictures.Fail = true;
  EXPECT_THROW(report.Print(), std::runtime_error);
  EXPECT_EQ(pictures.Seen, (std::vector<int>{-1, -1}));
  EXPECT_EQ(load.FCurrentLoadMountingIndex, 2);
  EXPECT_EQ(load.FCurrentLoadFinalIndex, 1);
  EXPECT_TRUE(report.PDFStream().isEmpty());
}

// A bonded anchor's lap in the foundation, by hand: α5 = 0.70, α6 = 1.00, Ø16, σ_sd and f_bd in
// N/mm², l_0 = 0.70 · 1.00 · 16/4 · 435/2.7 = 451 mm; l_0,min from l_b,rqd = 2577 mm.
TReinforcementResult BondedLap(double aSigma) {
  TReinforcementResult r;
  r.BoundType = TKrafteinleitungType::Verbundanker;
  r.Alpha5 = 0.7;
  r.Alpha6 = 1.0;
  r.phi = Millimetres(16);
  r.Sigmasd = TStressRecord(aSigma, TStressUnit::su_N_mm2);
  r.fbd = TStressRecord(2.7, TStressUnit::su_N_mm2);
  r.l0_temp = Millimetres(451);
  r.lbrqdmin = Millimetres(644);
  r.l0min = Millimetres(386);
  r.l0 = Millimetres(451);
  r.Base_OverlapLength = Millimetres(451);
  r.Base_nsv = 2;
  r.Base_nsw = 3;
  r.Base_Asv = TSurfaceRecord(4.02, TSurfaceUnit::su_cm2);
  r.Base_Asv_req = TSurfaceRecord(3.5, TSurfaceUnit::su_cm2);
  r.Base_Asw = TSurfaceRecord(6.03, TSurfaceUnit::su_cm2);
  r.Base_Asw_req = TSurfaceRecord(5.1, TSurfaceUnit::su_cm2);
  return r;
}

TEST_F(ReportChapters, AnchorageOfBondedAnchors) {
  TBaseReinforcement& reinforcement = Position().FBase.FReinforcement;
  reinforcement.FCoverTop = Millimetres(40);
  reinforcement.FStirrupDiameter = Millimetres(16);
  auto foundation = [](TChapterFrame& r) { r.Write<TAnchorageChapter>(false); };
  // In tension the minimum takes 0.3 of l_b,rqd.
  Report->Inputs.Reinforcement = BondedLap(435);
  std::string text = PrintBody(foundation);
  EXPECT_NE(text.find("Supplementary reinforcement of the foundation anchors"), std::string::npos) << text;
  EXPECT_NE(text.find("0.3 * 1.00 * 644 mm"), std::string::npos) << text;
  EXPECT_NE(text.find("0.70 * 1.00 * (16 mm / 4) *"), std::string::npos);
  EXPECT_NE(text.find("(2 x Ø16)"), std::string::npos);
  EXPECT_NE(text.find("(3 x Ø16)"), std::string::npos);
  EXPECT_NE(text.find("Bond condition"), std::string::npos);
  // Required: 451 + e 30 + c_top 40 = 521 mm; selected 500 mm = 430 + 30 + 40.
  EXPECT_NE(LineWith(text, "451 mm + e + c").find("521 mm"), std::string::npos) << text;
  EXPECT_NE(LineWith(text, "430 mm + e + c").find("500 mm"), std::string::npos) << text;
  EXPECT_NE(text.find("Anchor type: KORVANT VA M24 L = 500 mm"), std::string::npos) << text;

  // In compression (σ_sd ≤ 0) the lap's factor stays 0.3; without articles e = 0: 451 + 40 = 491 mm.
  Report->Inputs.Reinforcement = BondedLap(0);
  Catalogue.Anchor.DuebelArtikel->Clear();
  text = PrintBody(foundation);
  EXPECT_NE(text.find("0.3 * 1.00 * 644 mm"), std::string::npos) << text;
  EXPECT_EQ(text.find("0.6 * "), std::string::npos) << text;
  EXPECT_NE(LineWith(text, "451 mm + e + c").find("491 mm"), std::string::npos) << text;
  EXPECT_NE(LineWith(text, "460 mm + e + c").find("500 mm"), std::string::npos) << text;

  // A compressed anchor laps as one in tension: the formula takes |σ_sd|, so its printed terms
  // give 0.70 · 1.00 · 16/4 · 435/2.7 = 451 mm, not −451.
  Report->Inputs.Reinforcement = BondedLap(-435);
  text = PrintBody(foundation);
  EXPECT_NE(text.find("(|σsd | / fbd )"), std::string::npos) << text;
  EXPECT_NE(text.find("(435 N/mm² / 2.7 N/mm²)"), std::string::npos) << text;
  EXPECT_EQ(text.find("-435"), std::string::npos) << text;

  // In the base column: its own heading, no bond condition and one factor only.
  text = PrintBody([](TChapterFrame& r) { r.Write<TAnchorageChapter>(true); });
  EXPECT_NE(text.find("Supplementary reinforcement of the anchors in the base column"), std::string::npos) << text;
  EXPECT_EQ(text.find("Bond condition"), std::string::npos);
  EXPECT_NE(text.find("= 1.00 * (16 mm / 4) *"), std::string::npos) << text;
  EXPECT_EQ(text.find("0.70"), std::string::npos);
}

TEST_F(ReportChapters, AnchorageOfOtherAnchorsIsNotThisChapter) {
  const std::string logoOnly = PrintBody([](TChapterFrame&) {});
  // Head studs with base stirrups get the head-stud chapter of the foundation or the base
  // column; any other anchorage writes nothing here.
  const std::string foundation = "Supplementary reinforcement of the foundation anchors";
  const std::string baseColumn = "Supplementary reinforcement of the anchors in the base column";
  struct TCase {
    TKrafteinleitungType bound;
    int stirrups;
    bool baseColumn;
    std::string headStudHeading;
  };
  const TCase cases[] = {
      {TKrafteinleitungType::Kopfbolzen, 2, false, foundation},
      {TKrafteinleitungType::Kopfbolzen, 2, true, baseColumn},
      {TKrafteinleitungType::Kopfbolzen, 0, false, ""},
      {TKrafteinleitungType::Kraftkontrolliert, 2, false, ""},
  };
  for (const TCase& c : cases) {
    Report->Inputs.Reinforcement.BoundType = c.bound;
    Position().FBase.FReinforcement.FStirrupCount = c.stirrups;
    const std::string text = PrintBody([&](TChapterFrame& r) { r.Write<TAnchorageChapter>(c.baseColumn); });
    if (c.headStudHeading.empty()) {
      EXPECT_EQ(text, logoOnly);
      continue;
    }
    EXPECT_NE(text.find(c.headStudHeading), std::string::npos) << text;
    // The head-stud chapter's stirrup table, not the bonded anchor's lap.
    EXPECT_NE(text.find("b [mm]"), std::string::npos) << text;
    EXPECT_EQ(text.find("l0,min"), std::string::npos) << text;
  }
}

TEST_F(ReportChapters, FireDesignReducesTheCrossSection) {
  auto fire = [](TChapterFrame& r) { r.Write<TFireDesignChapter>(); };
  // 400 × 300 mm, a_z = 25 mm (the larger of both): w = 300 mm, 400 − 2·25 = 350, 300 − 2·25 = 250.
  SetRectangle(400, 300, {});
  Report->Inputs.Az_x = Millimetres(20);
  Report->Inputs.Az_y = Millimetres(25);
  Report->Inputs.FireFactor = 0.456;
  Position().FLoad.FFire.FResistanceClass = TFireResistanceClassType::R90;
  std::string text = PrintBody(fire);
  EXPECT_NE(text.find("w = 300.0 mm"), std::string::npos) << text;
  EXPECT_NE(text.find("= 25.0 mm"), std::string::npos);
  EXPECT_NE(text.find("= 350.0 mm"), std::string::npos);
  EXPECT_NE(text.find("= 250.0 mm"), std::string::npos);
  EXPECT_NE(LineWith(text, "R90").find("0.46"), std::string::npos) << text;
  EXPECT_NE(text.find("calculated without reduced dimensions"), std::string::npos);
  EXPECT_NE(text.find("German national annex"), std::string::npos);
  EXPECT_NE(text.find(Report->Inputs.Shoe->Name()), std::string::npos);

  // Without the national annex the zone-method assumption goes; a class None prints "???".
  Position().FDesignStandard = TDesignStandardType::EN1992_Pure;
  Position().FLoad.FFire.FResistanceClass = TFireResistanceClassType::None;
  {
    TFormatSettings settings = FormatSettings();
    settings.DecimalSeparator = ',';
    TFormatSettingsScope german(settings);
    text = PrintBody(fire);
  }
  EXPECT_EQ(text.find("German national annex"), std::string::npos) << text;
  EXPECT_NE(text.find("w = 300,0 mm"), std::string::npos) << text;
  EXPECT_NE(LineWith(text, "???").find("0,46"), std::string::npos) << text;
  EXPECT_EQ(text.find("This report does not prove"), std::string::npos);

  // A damaged zone that is no number prints "—" and marks the report.
  Report->Inputs.Az_y = Millimetres(std::numeric_limits<double>::quiet_NaN());
  text = PrintBody(fire);
  EXPECT_NE(text.find("= — mm"), std::string::npos) << text;
  EXPECT_TRUE(Report->CalculationIncomplete());
  EXPECT_EQ(text.find("nan"), std::string::npos);
}

const TReportTableGrid* InstallationTable(TChapterFrame& aReport) { return TableWithHeading(aReport, "Type"); }

TEST_F(ReportChapters, InstallationTableAndContact) {
  auto installation = [](TChapterFrame& r) { r.Write<TInstallationChapter>(); };
  Position().FFixture.FMountingDistance = Millimetres(30);
  std::string text = PrintBody(installation);
  const TReportTableGrid* table = InstallationTable(*Report);
  ASSERT_NE(table, nullptr) << text;
  auto row = [&](std::size_t r) {
    std::vector<std::string> cells;
    for (int c = 0; c < 4; ++c) cells.push_back(CellText(table->Rows(r).Cells(c)));
    return cells;
  };
  // The English report names the projection below the washer "p" (the German one "ü").
  EXPECT_EQ(row(0), (std::vector<std::string>{"Type", "Size", "f [mm]", "p [mm]"}));
  EXPECT_EQ(row(1), (std::vector<std::string>{"Bonded bar", "M24", "30", "30"}));
  EXPECT_EQ(row(2), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_NE(text.find("Contact for technical questions:"), std::string::npos) << text;
  EXPECT_NE(text.find("info@korvant.example"), std::string::npos);
  // The three pictures stand in one row.
  std::size_t pictures = 0;
  Walk(Report->DataModule().Report().Detail(), [&](const TReportComponent& c) {
    if (const auto* image = dynamic_cast<const TReportImage*>(&c); image && !image->Empty() && image->Height == 45000)
      ++pictures;
  });
  EXPECT_EQ(pictures, 3u);

  // Without an anchor: empty family and size, ü = 0.
  Report->Inputs.Anchor = nullptr;
  Position().FFixture.FMountingDistance = Millimetres(12);
  PrintBody(installation);
  table = InstallationTable(*Report);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(row(1), (std::vector<std::string>{"", "", "12", "0"}));
}

TEST_F(ReportChapters, MissingInstallationPictureReachesTheCaller) {
  QTemporaryDir common;
  ASSERT_TRUE(common.isValid());
  for (const char* file : {"Installation1.png", "Installation3.jpg"})
    ASSERT_TRUE(QFile::copy(QString(KORVANT_BUILD_COMMON) + "/" + file, common.filePath(file)));
  Report->SetCommonFolder(common.path().toStdString());
  Report->Body = [](TChapterFrame& r) { r.Write<TInstallationChapter>(); };
  try {
    Report->Print();
    FAIL() << "a missing picture ends the build";
  } catch (const EReportFileError& e) {
    EXPECT_NE(std::string(e.what()).find("Installation2.png"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(Report->PDFStream().isEmpty());
  // A file that is no picture fails the same way.
  QFile broken(common.filePath("Installation2.png"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not a picture");
  broken.close();
  EXPECT_THROW(Report->Print(), EReportFileError);
  EXPECT_TRUE(Report->PDFStream().isEmpty());
}

// The whole report of a 400 × 400 mm column on 4 shoes with a bonded anchor and one mounting,
// final and fire case: the chapters in their order, pictures included.
TEST_F(ReportChapters, WholeReportWithTheChapters) {
  Report->Inputs.Reinforcement = BondedLap(435);
  Report->Inputs.Az_x = Report->Inputs.Az_y = Millimetres(27.5);
  Report->Inputs.FireFactor = 0.5;
  Report->Inputs.SystemView = [](int aWidth, int aHeight) {
    QImage view(aWidth, aHeight, QImage::Format_RGB32);
    view.fill(Qt::white);
    QPainter p(&view);
    p.setPen(QPen(Qt::darkGray, 8));
    p.drawRect(aWidth / 4, aHeight / 5, aWidth / 2, aHeight * 3 / 5);
    return view;
  };
  Position().FLoad.FFire.FResistanceClass = TFireResistanceClassType::R90;
  TColumnCalcResultItem* item = Dm->Result().ResultList.New();
  item->ColumnResultListS1.New()->Loads.FName = "1.35 * G_k";
  item->ColumnResultListS2.New()->Loads.FName = "1.35 * G_k + 1.50 * Q_k";
  item->ColumnResultListFire.New()->Loads.FName = "G_k + 0.5 * Q_k";
  TColumnParameterReport& settings = Dm->Report();
  settings.FShowMounting = settings.FShowFinal = settings.FShowFire = true;
  settings.FShowMountingType = settings.FShowFinalType = settings.FShowFireType = TShowLoadCaseType::Decisive;
  Report->Inputs.Item = item;
  Report->Body = [this](TChapterFrame& r) { WriteColumnReportBody(r, r.Inputs, Dm->Report()); };
  const QByteArray pdf = Report->Print();
  EXPECT_TRUE(SavePdfPages(pdf, "chapters"));
  const std::string text = RunPdfTool("pdftotext", {"-layout", "{pdf}", "-"}, pdf);
  std::size_t at = 0;
  for (const char* heading : {"Parts list", "Description of the members", "Foundation", "Additional information",
                              "System view [mm]", "Overview of the design, mounting state", "Single proofs Fire",
                              "Fire design to EN 1992-1-2", "Supplementary reinforcement of the foundation anchors",
                              "Installation instructions:", "Contact for technical questions:"}) {
    const std::size_t next = text.find(heading, at);
    ASSERT_NE(next, std::string::npos) << heading << "\n" << text;
    at = next;
  }
  // The chapters here show every number (the proof chapters of these empty load cases may not).
  const std::string input = text.substr(0, text.find("Overview of the design"));
  EXPECT_EQ(input.find("—"), std::string::npos) << input;
  const std::string closing = text.substr(text.find("Supplementary reinforcement of the foundation anchors"));
  EXPECT_EQ(closing.find("—"), std::string::npos) << closing;
  EXPECT_NE(RunPdfTool("qpdf", {"--check", "{pdf}"}, pdf).find("No syntax or stream encoding errors"),
            std::string::npos);
}

// The pictures of the chapters are in the build's Common folder; the axes have a transparent
// background to lie over the system view.
TEST(ReportChapterPictures, GeneratedIntoCommon) {
  for (const char* file : {"KVL_Sketch.jpg", "MouldingInsert_Corner_Sketch.jpg", "MouldingInsert_Side_Sketch.jpg",
                           "RetainingBush_Sketch.jpg", "Template_Rect_Sketch.jpg", "Template_Circ_Sketch.jpg",
                           "BaseAnchor.png", "BaseColumnJointAnchor.png", "ReducedCrossSectionFire.png",
                           "Installation1.png", "Installation2.png", "Installation3.jpg", "CoordinateAxes.png"}) {
    const QImage image(QString(KORVANT_BUILD_COMMON) + "/" + file);
    ASSERT_FALSE(image.isNull()) << file;
    // Not blank: more than one colour.
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; y += 3)
      for (int x = 0; x < image.width() && !varied; x += 3) varied = image.pixel(x, y) != image.pixel(0, 0);
    EXPECT_TRUE(varied) << file;
  }
  const QImage axes(QString(KORVANT_BUILD_COMMON) + "/CoordinateAxes.png");
  EXPECT_TRUE(axes.hasAlphaChannel());
  EXPECT_EQ(qAlpha(axes.pixel(0, 0)), 0);
}

}  // namespace
}  // namespace korvant
