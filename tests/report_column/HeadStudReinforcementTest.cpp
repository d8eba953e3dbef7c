// The supplementary reinforcement of head-stud anchors: the stirrup series worked by hand, the
// proof line of a foundation and of a base column, the sketches by stirrup type and fixture
// shape, and the parts a missing value leaves out.
#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <limits>

#include "ProofChapterTestSupport.h"

namespace korvant {
namespace {

class HeadStudReinforcement : public ProofChapter {
 public:
  void SetUp() override {
    ProofChapter::SetUp();
    TBaseReinforcement& stirrups = Position().FBase.FReinforcement;
    stirrups.FStirrupDiameter = TLengthRecord(10, TLengthUnit::lu_mm);
    stirrups.FStirrupSpacing = TLengthRecord(100, TLengthUnit::lu_mm);
    stirrups.FStirrupCount = 4;
    stirrups.FStirrupType = TStirrupType::closed;
    Position().FFixture.FShape = TAnchorPlateShape::apsViereck;
    TReinforcementResult& r = Report->Reinforcement;
    r.HeadAnchor_ReinforcementSplittimgCrossSection = TSurfaceRecord(150, TSurfaceUnit::su_mm2);
    r.HeadAnchor_SupplementaryReiforcementLength = TLengthRecord(400, TLengthUnit::lu_mm);
    r.lin_oben = TLengthRecord(150, TLengthUnit::lu_mm);
    r.lin_unten = TLengthRecord(300, TLengthUnit::lu_mm);
    r.lout_oben = TLengthRecord(250, TLengthUnit::lu_mm);
    r.lout_unten = TLengthRecord(200, TLengthUnit::lu_mm);
    r.FRd0 = 0.1;
    r.FEd = TForceRecord(100, TForceUnit::fu_kN);
    Report->Chapter = [](TProofChapterReport& aReport) { aReport.HeadStudsFoundation(); };
  }
  // The last two lines: the total resistance and the proof.
  std::pair<std::string, std::string> TotalAndProof() {
    const std::vector<std::string> lines = Lines();
    if (lines.size() < 2) return {};
    return {lines[lines.size() - 2], lines.back()};
  }
};

TEST_F(HeadStudReinforcement, SeriesWorkedByHand) {
  // Steel governs: A_s = π/4 · 10² = 78.54 mm² per leg; 8 legs = 628.32 mm²;
  // F_s = 628.32 mm² · 435 N/mm² = 273318.6 N = 273.32 kN; the bond of the shorter anchorage,
  // 150 mm · 10 kN/mm · 8 = 12000 kN, is far above it.
  Report->Reinforcement.FRd0 = 10;
  Build();
  EXPECT_TRUE(SavePdfPages(Pdf, "head-studs"));
  const std::string all = AllLines();
  for (const char* line : {"Supplementary reinforcement of the foundation anchors",
                           "Splitting reinforcement | A_s,req = 150 mm²",
                           // Spacing a, b = 6 · 10 mm, 4 stirrups of 10 mm; no anchor chosen here.
                           "Type | Size | a [mm] | b [mm] | Selected", " |  | 100 | 60 | 4Ø10",
                           "Stirrup series | A_s,total  [mm²] | Anchorage length in the breakout body [mm] | "
                           "Anchorage length outside the breakout body [mm] | F_Rd,row [kN]",
                           "1 | 628.32 | 150 | 300 | 273.32"})
    EXPECT_TRUE(HasLine(line)) << line << "\n" << all;
  EXPECT_EQ(TotalAndProof(), std::make_pair(std::string("F_Rd,total | = | 273.32 kN"),
                                            std::string("Proof: | F_Rd = 273.32 kN  > F_Ed = 100 kN")));
}

TEST_F(HeadStudReinforcement, ProofLineOfFoundationAndBaseColumn) {
  // Bond governs with round numbers: inner series min(150, 300) mm · 0.1 kN/mm · 8 = 120 kN;
  // outer series min(250, 200) mm · 0.1 kN/mm · 8 = 160 kN; steel 273.32 kN per series.
  struct TCase {
    const char* name;
    int count;
    double fEd;
    bool baseColumn;
    const char* total;
    const char* proof;
  };
  const TCase cases[] = {
      // The proof line names both forces; a base column compares the force by its size.
      {"equal to the resistance", 4, 120, false, "120 kN", "= 120 kN  > F_Ed = 120 kN"},
      {"slightly above", 4, 120.01, false, "120 kN", "= 120 kN  < F_Ed = 120.01 kN"},
      {"compression on a foundation", 4, -500, false, "120 kN", "= 120 kN  > F_Ed = -500 kN"},
      {"compression on a base column counts by size", 4, -500, true, "120 kN", "= 120 kN  < F_Ed = 500 kN"},
      {"small compression on a base column", 4, -100, true, "120 kN", "= 120 kN  > F_Ed = 100 kN"},
      {"two series summed", 8, 280, false, "280 kN", "= 280 kN  > F_Ed = 280 kN"},
      {"two series exceeded", 8, 281, false, "280 kN", "= 280 kN  < F_Ed = 281 kN"},
      // A count the input does not offer: no series, nothing proven, no division by zero.
      {"six stirrups", 6, -500, false, "0 kN", "= 0 kN  < F_Ed = -500 kN"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Position().FBase.FReinforcement.FStirrupCount = c.count;
    Report->Reinforcement.FEd = TForceRecord(c.fEd, TForceUnit::fu_kN);
    Report->Chapter = [&c](TProofChapterReport& aReport) {
      if (c.baseColumn)
        aReport.HeadStudsBaseColumn();
      else
        aReport.HeadStudsFoundation();
    };
    const std::string dump = Build();
    EXPECT_EQ(TotalAndProof(), std::make_pair(std::string("F_Rd,total | = | ") + c.total,
                                              std::string("Proof: | F_Rd ") + c.proof));
    const std::vector<const TReportTableGrid*> grids = Grids();
    ASSERT_FALSE(grids.empty());
    const std::size_t series = c.count == 4 ? 1 : c.count == 8 ? 2 : 0;
    EXPECT_EQ(grids.back()->RowCount(), series + 1);
    if (c.count == 8) {
      EXPECT_TRUE(HasLine("1 | 628.32 | 150 | 300 | 120"));
      EXPECT_TRUE(HasLine("2 | 628.32 | 250 | 200 | 160"));
    }
    EXPECT_EQ(dump.find("Supplementary reinforcement of the anchors in the base column") != std::string::npos,
              c.baseColumn);
  }
}

TEST_F(HeadStudReinforcement, SketchesByStirrupTypeAndShape) {
  // Each sketch a picture of its own width, so the cells show which file they hold.
  QTemporaryDir folder;
  const std::pair<const char*, int> files[] = {
      {"SupplementaryReinforcementBase1.png", 101},       {"SupplementaryReinforcementBase2.png", 102},
      {"SupplementaryReinforcementBase3.png", 103},       {"SupplementaryReinforcementBase4.png", 104},
      {"SupplementaryReinforcementBase5.png", 105},       {"SupplementaryReinforcementCircleBase4.png", 204},
      {"SupplementaryReinforcementCircleBase6.png", 206}, {"SupplementaryReinforcementCircleBase8.png", 208}};
  for (const auto& [name, width] : files) WriteTestPicture(folder.filePath(name), width, 50);
  Report->SetCommonFolder(folder.path().toStdString());

  struct TCase {
    const char* name;
    TStirrupType type;
    TAnchorPlateShape shape;
    int holes;
    bool baseColumn;
    std::vector<int> widths;
    const char* series;
  };
  const TCase cases[] = {
      {"closed, rectangle", TStirrupType::closed, TAnchorPlateShape::apsViereck, 4, false, {102, 103, 104},
       "Stirrup series"},
      {"opened, rectangle", TStirrupType::opened, TAnchorPlateShape::apsViereck, 4, false, {105, 103, 104},
       "Pin series"},
      {"no stirrup type", TStirrupType::none, TAnchorPlateShape::apsViereck, 4, false, {0, 103, 104},
       "Stirrup series"},
      {"circle of six", TStirrupType::closed, TAnchorPlateShape::apsKreis, 6, false, {102, 206}, "Stirrup series"},
      {"circle of five", TStirrupType::closed, TAnchorPlateShape::apsKreis, 5, false, {102, 0}, "Stirrup series"},
      {"base column", TStirrupType::opened, TAnchorPlateShape::apsKreis, 4, true, {101, 103, 104, 105, 0, 0},
       "Pin series"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Position().FBase.FReinforcement.FStirrupType = c.type;
    Position().FFixture.FShape = c.shape;
    Position().FFixture.FHoles.clear();
    for (int i = 0; i < c.holes; ++i) Position().FFixture.FHoles.New(i, 0);
    Report->Chapter = [&c](TProofChapterReport& aReport) {
      if (c.baseColumn)
        aReport.HeadStudsBaseColumn();
      else
        aReport.HeadStudsFoundation();
    };
    Build();
    const std::vector<const TReportTableGrid*> grids = Grids();
    ASSERT_EQ(grids.size(), 3u);  // sketches, stirrups, series
    EXPECT_EQ(CellPictureWidths(*grids[0]), c.widths);
    EXPECT_EQ(Lines().at(Lines().size() - 4).substr(0, std::string(c.series).size()), c.series);
  }

  // A sketch file that is missing leaves its cell empty; another fixture shape shows no sketches.
  Position().FFixture.FShape = TAnchorPlateShape::apsViereck;
  Position().FBase.FReinforcement.FStirrupType = TStirrupType::closed;
  ASSERT_TRUE(QFile::remove(folder.filePath("SupplementaryReinforcementBase3.png")));
  Report->Chapter = [](TProofChapterReport& aReport) { aReport.HeadStudsFoundation(); };
  Build();
  EXPECT_EQ(CellPictureWidths(*Grids()[0]), (std::vector<int>{102, 0, 104}));
  Position().FFixture.FShape = TAnchorPlateShape::apsCustom;
  Build();
  EXPECT_EQ(Grids().size(), 2u);
}

TEST_F(HeadStudReinforcement, MissingValuesLeaveTheirPartsOut) {
  TReinforcementResult& r = Report->Reinforcement;
  r.HeadAnchor_ReinforcementSplittimgCrossSection = TSurfaceRecord(0, TSurfaceUnit::su_mm2);
  r.HeadAnchor_SupplementaryReiforcementLength = TLengthRecord(0, TLengthUnit::lu_mm);
  std::string dump = Build();
  EXPECT_EQ(dump.find("Splitting reinforcement"), std::string::npos) << dump;
  EXPECT_NE(dump.find("4Ø10"), std::string::npos);
  EXPECT_EQ(dump.find("FRd,total"), std::string::npos);
  EXPECT_EQ(dump.find("Proof"), std::string::npos);

  Position().FBase.FReinforcement.FStirrupCount = 0;
  dump = Build();
  EXPECT_NE(dump.find("Supplementary reinforcement of the foundation anchors"), std::string::npos);
  EXPECT_EQ(dump.find("a [mm]"), std::string::npos);
  EXPECT_EQ(dump.find("closed stirrups"), std::string::npos);

  // A tension the calculation could not give is no proof, and the report says it is incomplete.
  Position().FBase.FReinforcement.FStirrupCount = 4;
  r.HeadAnchor_SupplementaryReiforcementLength = TLengthRecord(400, TLengthUnit::lu_mm);
  r.FEd = TForceRecord(std::numeric_limits<double>::quiet_NaN(), TForceUnit::fu_kN);
  dump = Build();
  EXPECT_EQ(TotalAndProof().second.rfind("Proof: | F_Rd = 120 kN  < F_Ed = ", 0), 0u) << TotalAndProof().second;
  EXPECT_TRUE(Report->CalculationIncomplete());
}

}  // namespace
}  // namespace korvant
