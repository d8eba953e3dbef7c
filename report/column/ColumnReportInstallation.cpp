// The last chapter of the column report: three installation pictures, the anchor with its size,
// the mortar joint f and the anchor projection ü, and the maker's contact for technical questions.
#include <QFile>

#include <array>

#include "catalog/CustomDuebel.h"
#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/model/LengthValues.h"
#include "report/column/ColumnReport.h"

namespace korvant {

// Writes the closing chapter: a row of pictures, a small table on the anchor and the contact
// block. The pictures are read from the common folder and decoded in memory; a file that can't be
// opened or decoded throws EReportFileError, which nothing here catches, so a single bad picture
// ends the chapter after its heading.
QImage TColumnReport::LoadCommonPicture(const std::string& aFileName) const {
  const std::string path = CommonFolder() + "/" + aFileName;
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) throw EReportFileError("Cannot open file \"" + path + "\"");
  QImage image = QImage::fromData(file.readAll());
  if (image.isNull()) throw EReportFileError("The file \"" + path + "\" is no picture");
  return image;
}

void TColumnReport::AddInstallation() {
  NewPage();
  AddHeading2(Res("TResCommon.InstallationInstructions") + ":", 5000);
  const TReportCellBorders noBorders{false, false, false, false};
  {
    TReportTableGrid* grid = AddTable(3, 1, 5000, 600);
    grid->SetCellBorders(noBorders);
    TReportTableRow& row = grid->Rows(0);
    row.Height = 50000;
    // One file for each of the table's three columns; the loop runs over this list, so a further
    // file needs a further column.
    const std::array<const char*, 3> files = {"Installation1.png", "Installation2.png", "Installation3.jpg"};
    for (std::size_t c = 0; c < files.size(); ++c) {
      TReportImage* image = AddImage(row.Cells(c), LoadCommonPicture(files[c]), false);
      // The picture stays 5000 lower than its row of 50000.
      SetHeight(image, 45000);
    }
  }

  const TAnchorParameterPosition* position = Position();
  const TDuebel_EN1992_4Mechanical* anchor = CurrentAnchor();
  // The projection (German "ü"): the height below the washer of the anchor's first article.
  const TDuebelArtikel* article = FirstArticle(anchor);
  // Without an article the projection is printed as 0, whereas a missing anchor or position leaves
  // its own cells empty.
  const double projection = article != nullptr ? article->HoeheUScheibe : 0.0;
  const TFamilie* family = anchor != nullptr ? anchor->Familie() : nullptr;
  const std::string unit = TLengthRecord::GetUnitSuffix();
  // Headings, values and an empty last row. The array's size has to match the 4 x 3 grid below,
  // since the loops take their bounds from the array and not from the grid.
  const std::array<std::array<std::string, 4>, 3> cells = {{
      {Res("TResCommon.&Type"), Res("TResCommon.Size"), "f [" + unit + "]", Res("TResColumn.ProjectionSymbol") + " [" + unit + "]"},
      {family != nullptr ? family->NameTranslated : std::string(),
       anchor != nullptr ? anchor->Durchmesser : std::string(),
       position != nullptr ? Numbers().Value(position->FFixture.FMountingDistance) : std::string(),
       Numbers().Value(Millimetres(projection))},
      {},
  }};
  TReportTableGrid* grid = AddTable(4, 3, 5000, 600);
  grid->SetCellBorders(noBorders);
  for (std::size_t r = 0; r < cells.size(); ++r)
    for (std::size_t c = 0; c < cells[r].size(); ++c)
      AddMemo(grid->Rows(r).Cells(c), nullptr, cells[r][c], TReportTextAlign::taLeftJustified, FDefaultFontSize,
              TFontStyles{TFontStyle::fsBold}, FDefaultFontName);
  SetBottomGap(20000);
  AddContactBlock();
}

}  // namespace korvant
