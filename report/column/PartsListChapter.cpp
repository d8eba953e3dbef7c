// The parts list of the column report: column shoes, connecting bolt, foundation anchor,
// moulding inserts, retaining bushes and the positioning template, counted for all columns of
// the position.
#include "catalog/ColumnDbProvider.h"
#include "catalog/DuebelDBLists.h"
#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "core/FloatCompare.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/model/LengthValues.h"
#include "report/column/ColumnReportChapters.h"

namespace korvant {

namespace {

// Used both as the argument of AddPartsListTable and as the height that AddPicture gives a
// picture, so a change here affects the two together.
constexpr TReportUnits cPartsListPictureWidth = 30000;

// The first assembly picture of a list as an image; null when there is none or it does not decode.
QImage AssemblyPicture(const IBildList& aPictures) {
  // A missing list, picture or image ends in a null QImage, which AddPicture skips, so callers
  // need no check of their own.
  const TBild* picture = aPictures ? aPictures->GetFirstByTyp(TBildType::btMontage) : nullptr;
  if (picture == nullptr || picture->Image() == nullptr || picture->Image()->IsEmpty()) return {};
  const std::vector<std::uint8_t>& data = picture->Image()->Data();
  return QImage::fromData(data.data(), static_cast<int>(data.size()));
}

// The first bolt among the accessories of an anchor article.
const TZubehoerArtikel* ConnectingBolt(const TDuebelArtikel& aArticle) {
  // Both the list and its entries may be null. The returned pointer refers to an entry of the
  // article's list and is not owned by the caller.
  if (!aArticle.ZubehoerArtikelList) return nullptr;
  for (const TZubehoerArtikel* accessory : *aArticle.ZubehoerArtikelList)
    if (accessory != nullptr && accessory->ZubehoerTyp == TZubehoerartikelType::zatSchraube) return accessory;
  return nullptr;
}

}  // namespace

// A plate that is not a circle has four corner shoes once it has at least four holes; circles and
// smaller patterns have none. A rectangle with 6 holes gives 4 corner and 2 side shoes, a circle
// with 6 holes gives 0 and 6.
int TPartsListChapter::CornerShoeCount(const TAnchorParameterPosition* aPosition) {
  if (aPosition == nullptr || aPosition->FFixture.FShape == TAnchorPlateShape::apsKreis ||
      aPosition->FFixture.FHoles.size() < 4)
    return 0;
  return 4;
}

// The side shoes are the holes left over, so both counts add up to the number of holes. The result
// cannot be negative, as four corners are reported only from four holes on.
int TPartsListChapter::SideShoeCount(const TAnchorParameterPosition* aPosition) {
  return aPosition == nullptr ? 0 : static_cast<int>(aPosition->FFixture.FHoles.size()) - CornerShoeCount(aPosition);
}

void TPartsListChapter::AddPicture(TReportTableGrid& aGrid, const QImage& aPicture) {
  // The picture goes into the fifth cell of the last row, so this has to be called directly after
  // the row it belongs to has been added. A null picture or a grid without that cell is passed
  // over silently.
  if (aPicture.isNull() || aGrid.ColCount() < 5 || aGrid.RowCount() == 0) return;
  TReportImage* image = FReport.AddImage(aGrid.Rows(aGrid.RowCount() - 1).Cells(4), aPicture, true);
  FReport.SetHeight(image, cPartsListPictureWidth);
}

void TPartsListChapter::Write() {
  FReport.NewPage();
  {
    // AddTextLine has no size parameter and takes the default size, so the default is changed for
    // the title and put back before the table is filled.
    const int savedSize = FReport.DefaultFontSize();
    FReport.SetDefaultFontSize(10);
    FReport.AddTextLine(FReport.Res("TResCommon.PartsList"), 1000, TFontStyles{TFontStyle::fsBold});
    FReport.SetDefaultFontSize(savedSize);
  }
  TReportTableGrid& grid = *FReport.AddPartsListTable(cPartsListPictureWidth);
  const TAnchorParameterPosition* position = FIn.Position;
  // The title and the table are already placed here, so without a position the page remains but
  // gets no article rows.
  if (position == nullptr) return;
  const TAnchorParameterFixture& fixture = position->FFixture;
  // Each hole of the fixture stands for one shoe, one connecting bolt and one anchor, so the three
  // rows share this quantity.
  const int n = static_cast<int>(fixture.FHoles.size());
  const std::string onRequest = FReport.Res("TResCommon.OnRequest");
  const std::string noStandard = "(" + FReport.Res("TResColumn.NoStandardLength") + ")";
  const TDbColumnShoe* shoe = FIn.Shoe;

  if (shoe != nullptr) {
    const TLengthRecord overlap = FIn.OverlapLength;
    // The article number holds only for the catalogue length. With 600 mm in the catalogue and 650
    // mm chosen, the row adds the "no standard length" note and shows the "on request" text in
    // place of the number.
    const bool standard = SameValue(InMm(overlap), shoe->OverlapLength());
    FReport.AddPartsListRow(
        grid, FReport.Res("TResColumn.ColumnShoe") + "\n" + shoe->Name(), "KVL_Sketch.jpg",
        FReport.Res("TResColumn.LapSymbol") + " = " + Length(overlap) + (standard ? "" : "\n" + noStandard),
        standard ? shoe->RefNo() : onRequest, n);
  }

  const TDuebel_EN1992_4Mechanical* anchor = FIn.Anchor;
  const TDuebelArtikel* article = FirstArticle(anchor);
  if (article != nullptr) {
    // An anchor article without a bolt among its accessories loses only this row; the anchor row
    // below is written all the same.
    if (const TZubehoerArtikel* bolt = ConnectingBolt(*article)) {
      FReport.AddPartsListRow(grid, FReport.Res("TResColumn.ConnectingBolt") + "\n" + bolt->Name, {},
                              "L = " + LengthMm(bolt->Groesse), bolt->ArtikelNummer, n);
      AddPicture(grid, AssemblyPicture(bolt->Bilder()));
    }
    const TLengthRecord length = FIn.AnchorLength;
    const bool standard = SameValue(InMm(length), article->l);
    FReport.AddPartsListRow(grid, FReport.Res("TResColumn.FoundationAnchor") + "\n" + article->Name, {},
                            "L = " + Length(length) + (standard ? "" : "\n" + noStandard),
                            standard ? article->ArtikelNummer : onRequest, n);
    // The anchor is not checked again, since a non-null article is taken as proof that there is
    // one.
    const TFamilie* family = anchor->Familie();
    AddPicture(grid, family != nullptr ? AssemblyPicture(family->Bilder()) : QImage());
  }

  if (shoe != nullptr) {
    const int corner = CornerShoeCount(position);
    const int side = SideShoeCount(position);
    if (corner > 0)
      FReport.AddPartsListRow(grid, FReport.Res("TResColumn.MouldingInsertCorner") + "\n" + shoe->Name(),
                              "MouldingInsert_Corner_Sketch.jpg", "-", shoe->RefNoInsertCorner(), corner);
    if (side > 0)
      FReport.AddPartsListRow(grid, FReport.Res("TResColumn.MouldingInsertSide") + "\n" + shoe->Name(),
                              "MouldingInsert_Side_Sketch.jpg", "-", shoe->RefNoInsertSide(), side);
    // The bushes cover corner and side shoes alike: 4 corner and 2 side inserts call for 6 bushes.
    if (corner + side > 0)
      FReport.AddPartsListRow(grid, FReport.Res("TResColumn.RetainingBush") + "\n" + shoe->Name(),
                              "RetainingBush_Sketch.jpg", "-", shoe->RefNoBush(), corner + side);
  }

  // The template depends on neither shoe nor anchor, so it is listed even when both are missing. A
  // rectangle prints both outline extents, a circle its x extent as the diameter, and other shapes
  // get no template row.
  const std::string height = LengthMm(15);
  if (fixture.FShape == TAnchorPlateShape::apsViereck)
    FReport.AddPartsListRow(
        grid, FReport.Res("TResColumn.Template"), "Template_Rect_Sketch.jpg",
        "l = " + LengthMm(fixture.FOutline.DiffX()) + "\nb = " + LengthMm(fixture.FOutline.DiffY()) + "\nh = " + height,
        onRequest, 0);
  else if (fixture.FShape == TAnchorPlateShape::apsKreis)
    FReport.AddPartsListRow(grid, FReport.Res("TResColumn.Template"), "Template_Circ_Sketch.jpg",
                            "d = " + LengthMm(fixture.FOutline.DiffX()) + "\nh = " + height, onRequest, 0);
}

}  // namespace korvant
