// The last chapter of the column report: three installation pictures, the anchor with its size,
// the mortar joint f and the anchor projection ü, and the maker's contact for technical questions.
#include <QFile>

#include <array>

#include "catalog/CustomDuebel.h"
#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/model/LengthValues.h"
#include "report/column/ColumnReportChapters.h"

namespace korvant {

// Reads the whole file and decodes it from memory; with no format passed, Qt detects it from the
// data, so PNG and JPEG go the same way. A missing or undecodable file throws with its path
// instead of leaving a gap in the report.
QImage TInstallationChapter::LoadCommonPicture(const std::string& aFileName) const {
  const std::string path = FReport.CommonFolder() + "/" + aFileName;
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) throw EReportFileError("Cannot open file \"" + path + "\"");
  QImage image = QImage::fromData(file.readAll());
  if (image.isNull()) throw EReportFileError("The file \"" + path + "\" is no picture");
  return image;
}

// Works without a position or an anchor, whose cells are then left blank. The pictures are
// required, though: an exception from LoadCommonPicture leaves the chapter before the table and
// the contact block are written.
void TInstallationChapter::Write() {
  FReport.NewPage();
  FReport.AddHeading2(FReport.Res("TResCommon.InstallationInstructions") + ":", 5000);
  const TReportCellBorders noBorders{false, false, false, false};
  {
    TReportTableGrid* grid = FReport.AddTable(3, 1, 5000, 600);
    grid->SetCellBorders(noBorders);
    TReportTableRow& row = grid->Rows(0);
    // Leaves 5000 units more than the picture height set below.
    row.Height = 50000;
    const std::array<const char*, 3> files = {"Installation1.png", "Installation2.png", "Installation3.jpg"};
    for (std::size_t c = 0; c < files.size(); ++c) {
      TReportImage* image = FReport.AddImage(row.Cells(c), LoadCommonPicture(files[c]), false);
      FReport.SetHeight(image, 45000);
    }
  }

  const TAnchorParameterPosition* position = FIn.Position;
  const TDuebel_EN1992_4Mechanical* anchor = FIn.Anchor;
  // The projection (German "ü"): the height below the washer of the anchor's first article.
  const TDuebelArtikel* article = FirstArticle(anchor);
  // Without an article the projection is shown as 0, not as a blank cell.
  const double projection = article != nullptr ? article->HoeheUScheibe : 0.0;
  const TFamilie* family = anchor != nullptr ? anchor->Familie() : nullptr;
  const std::string unit = TLengthRecord::GetUnitSuffix();
  // The array has 3 rows of 4 cells and must fit the table created below, where columns are given
  // first. The last row is left empty on purpose by its initialiser and gives a blank line under
  // the values.
  const std::array<std::array<std::string, 4>, 3> cells = {{
      {FReport.Res("TResCommon.&Type"), FReport.Res("TResCommon.Size"), "f [" + unit + "]",
       FReport.Res("TResColumn.ProjectionSymbol") + " [" + unit + "]"},
      {family != nullptr ? family->NameTranslated : std::string(),
       anchor != nullptr ? anchor->Durchmesser : std::string(),
       position != nullptr ? FReport.Numbers().Value(position->FFixture.FMountingDistance) : std::string(),
       FReport.Numbers().Value(Millimetres(projection))},
      {},
  }};
  TReportTableGrid* grid = FReport.AddTable(4, 3, 5000, 600);
  grid->SetCellBorders(noBorders);
  for (std::size_t r = 0; r < cells.size(); ++r)
    for (std::size_t c = 0; c < cells[r].size(); ++c)
      FReport.AddMemo(grid->Rows(r).Cells(c), nullptr, cells[r][c], TReportTextAlign::taLeftJustified,
                      FReport.DefaultFontSize(), TFontStyles{TFontStyle::fsBold}, FReport.DefaultFontName());
  // The large gap sets the contact block apart from the table, so it has to come before the block
  // is added.
  FReport.SetBottomGap(20000);
  FReport.AddContactBlock();
}

}  // namespace korvant
