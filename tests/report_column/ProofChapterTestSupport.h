// Test support for the reinforcement and wind chapters: a report that writes only the chapter a
// test names, on a hand-built reinforcement summary, and readers of what the chapter placed.
#pragma once

#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChapterFrame.h"
#include "ReportColumnTestSupport.h"
#include "ReportTreeText.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/results/ColumnCalcResult.h"
#include "report/column/ColumnReport.h"

namespace korvant {

// The logo, then only the chapter the test sets, over the data module's inputs at the build;
// the reinforcement summary is the test's.
class TProofChapterReport : public TChapterFrame {
 public:
  using TChapterFrame::TChapterFrame;
  std::function<void(TProofChapterReport&)> Chapter;
  TReinforcementResult Reinforcement;
  // Read the summary from the result item as the program does.
  bool ReinforcementFromItem = false;

  void HeadStudsFoundation() { Write<THeadStudReinforcementChapter>(false); }
  void HeadStudsBaseColumn() { Write<THeadStudReinforcementChapter>(true); }
  void ShoeReinforcement() { Write<TColumnShoeReinforcementChapter>(); }
  // The wind chapter whether the position asks for it or not.
  void Wind() { TWindLoadsChapter(*this, Inputs).Write(); }
  void Heading(const std::string& aText) { AddHeading1(aText, 0); }

 protected:
  void CreateContent() override {
    Inputs = TColumnReportInputs::FromDataModule(Dm());
    if (!ReinforcementFromItem) Inputs.Reinforcement = Reinforcement;
    TKorvantReport::CreateContent();
    if (Chapter) Chapter(*this);
  }
};

// The build's Common/ with the generated sketches.
inline std::string BuildCommonFolder() { return std::filesystem::path(KORVANT_SAMPLE_DB).parent_path().string(); }

// Writes a picture of aWidth × aHeight pixels, filled grey so that no white margin is cut away.
inline void WriteTestPicture(const QString& aPath, int aWidth, int aHeight) {
  QImage image(aWidth, aHeight, QImage::Format_RGB32);
  image.fill(QColor(128, 128, 128));
  ASSERT_TRUE(image.save(aPath)) << aPath.toStdString();
}

// The grids of the body, in placing order.
inline std::vector<const TReportTableGrid*> BodyGrids(const TReportBand& aBand) {
  std::vector<const TReportTableGrid*> grids;
  for (std::size_t i = 0; i < aBand.ObjectCount(); ++i)
    if (const auto* grid = dynamic_cast<const TReportTableGrid*>(aBand.Objects(i))) grids.push_back(grid);
  return grids;
}

// The picture widths of a grid's cells row by row, 0 for a cell without a picture.
inline std::vector<int> CellPictureWidths(const TReportTableGrid& aGrid) {
  std::vector<int> widths;
  for (std::size_t r = 0; r < aGrid.RowCount(); ++r)
    for (std::size_t c = 0; c < aGrid.Rows(r).CellCount(); ++c) {
      const TReportTableCell& cell = aGrid.Rows(r).Cells(c);
      int width = 0;
      for (std::size_t i = 0; i < cell.ObjectCount(); ++i)
        if (const auto* image = dynamic_cast<const TReportImage*>(cell.Objects(i)))
          if (const QImage* picture = std::get_if<QImage>(&image->Picture)) width = picture->width();
      widths.push_back(width);
    }
  return widths;
}

class ProofChapter : public ::testing::Test {
 public:
  void SetUp() override { Open(KORVANT_SAMPLE_DB); }
  // A data module on a catalogue, with one result item holding one mounting load case.
  void Open(const std::string& aCatalogue) {
    RequireGuiApplication();
    Report.reset();
    Dm = std::make_unique<Tdm>(std::vector<std::string>{}, aCatalogue);
    Report = std::make_unique<TProofChapterReport>(*Dm);
    Report->Texts().SetLookup(LanguageLookup("en-GB"));
    FixReportFooter(*Report);
    Report->SetCommonFolder(BuildCommonFolder());
    Item = Dm->Result().ResultList.New();
    Item->ColumnResultListS1.New()->Loads.FName = "M0";
  }
  TAnchorParameterPosition& Position() { return *Dm->CurrentPosition(); }
  // Builds the report; the layout dump (one line per placed piece) is the text the tests read.
  std::string Build() {
    Pdf = Report->Print();
    return Report->DataModule().LastLayout().Dump();
  }
  // The body as lines of text (rich text with its "_" markers back).
  std::vector<std::string> Lines() { return TreeLines(Report->DataModule().Report().Detail()); }
  bool HasLine(const std::string& aLine) {
    const std::vector<std::string> lines = Lines();
    return std::find(lines.begin(), lines.end(), aLine) != lines.end();
  }
  std::string AllLines() {
    std::string all;
    for (const std::string& line : Lines()) all += line + "\n";
    return all;
  }
  std::vector<const TReportTableGrid*> Grids() { return BodyGrids(Report->DataModule().Report().Detail()); }

  std::unique_ptr<Tdm> Dm;
  std::unique_ptr<TProofChapterReport> Report;
  TColumnCalcResultItem* Item = nullptr;
  QByteArray Pdf;
};

}  // namespace korvant
