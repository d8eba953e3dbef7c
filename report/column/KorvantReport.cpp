/*
 * Builds the printed design report by stacking elements down a band: a new element goes under
 * FCurrentShifter and then takes its place as the cursor. Print drives the run: it resets the
 * state of the last build, lets BuildReport write the body, completes the notice, fills the header
 * and footer labels and hands over to the data module for the PDF. The Add methods share
 * FCurrentBand and FCurrentShifter, so the order of calls is the order on paper. AddProjectBlock
 * only reserves the place of the notice, because whether it is needed is known once the whole body
 * is written.
 */
#include "report/column/KorvantReport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <array>
#include <utility>

#include "core/DateTimeUtils.h"
#include "design/model/KorvantClasses.h"
#include "design/model/KorvantParameterPosition.h"
#include "design/model/KorvantParameterProject.h"
#include "design/model/ProgramVersion.h"
#include "persist/KorvantUtils.h"

namespace korvant {

namespace {

// The time parts are zero, so the result is a whole number of days. value starts at 0 so that it
// is defined whatever the encoding does.
double SystemToday() {
  const QDate today = QDate::currentDate();
  double value = 0;
  TryEncodeDateTime(today.year(), today.month(), today.day(), 0, 0, 0, 0, value);
  return value;
}

// Closes an open block when the rows inside it fail, so that the cursor is back on its band.
class TSubReportGuard {
 public:
  // The guard does not open the block. Create it right after BeginSubReport, so that a failing
  // begin is not answered by an end.
  TSubReportGuard(TReportBuilderWizard& aWizard, TReportUnits aBottomGap) : FWizard(aWizard), FBottomGap(aBottomGap) {}
  ~TSubReportGuard() {
    if (FOpen) FWizard.EndSubReport(FBottomGap);
  }
  TSubReportGuard(const TSubReportGuard&) = delete;
  TSubReportGuard& operator=(const TSubReportGuard&) = delete;
  // FOpen is cleared before the call, so that an EndSubReport that throws is not repeated by the
  // destructor. The normal path ends here and not in the destructor because an exception leaving a
  // destructor terminates the program.
  void End() {
    FOpen = false;
    FWizard.EndSubReport(FBottomGap);
  }

 private:
  TReportBuilderWizard& FWizard;
  TReportUnits FBottomGap;
  bool FOpen = true;
};

// Lengths are in thousandths of a millimetre, so this row is 9.356 mm high. It counts only for
// lists without a picture column; otherwise the picture column sets the height.
constexpr TReportUnits cPartsListRowHeight = 9356;
constexpr TReportUnits cPartsListColumnWidth = 35000;

}  // namespace

// The data module keeps a reference to FTexts. FTexts is declared before FDataModule, so it is
// built first and destroyed last; keep that order in the class. FDefaultFontSize belongs to the
// base class and can therefore only be assigned in the body.
TKorvantReport::TKorvantReport()
    : FDataModule(std::make_unique<TdmKorvantReport>(FTexts)),
      FClock(SystemToday),
      FAppTitle(QCoreApplication::applicationName().toStdString()),
      FVersion(cProgramFileVersion),
      FCommonFolder(TKorvantUtils::CommonPath()) {
  FDefaultFontSize = 9;
}

TKorvantReport::~TKorvantReport() = default;

// Print fills the value labels but not these three captions, so they keep the language that was
// current when this last ran.
void TKorvantReport::LoadResStrings() {
  FDataModule->lblProjectName->Caption = Res("TResCommon.ConstructionProject") + ":";
  FDataModule->lblPositionName->Caption = Res("TResCommon.Position") + ":";
  FDataModule->lblContractorCompany->Caption = Res("TResCommon.Contractor") + ":";
}

// The clock is asked anew at each call. An empty function passed to SetClock would throw here,
// during Print.
std::string TKorvantReport::TodayText() const { return DateToStr(FClock()); }

// The PDF buffer is emptied before anything can throw, so a failure at any later step cannot leave
// the previous report's PDF behind.
const QByteArray& TKorvantReport::Print() {
  FDataModule->ClearPDF();
  // Both sources of the notice, this flag and the invalid-number mark in FNumbers, are reset
  // before the build, since the body sets them while it is written.
  FCalculationIncomplete = false;
  FNumbers.Reset();
  // The pointer still refers to a region of the previous body. A report that never calls
  // AddProjectBlock must find null here.
  FIncompleteNotice = nullptr;
  TReportDocument& report = FDataModule->Report();
  try {
    BuildReport(report);
  } catch (...) {
    // No half body stays behind for a later render.
    ClearBand(report.Detail());
    // The region was part of the band just cleared.
    FIncompleteNotice = nullptr;
    throw;
  }
  // This has to follow the build, since a number that cannot be shown may turn up in the last
  // table, and precede the render, which lays out the region.
  ShowIncompleteNotice();

  const TKorvantParameterProject& project = Project();
  const TKorvantParameterPosition* position = CurrentPosition();
  FDataModule->lblProjectNameValue->Caption = project.Name();
  // A report without a current position prints an empty value; the caption stays.
  FDataModule->lblPositionNameValue->Caption = position ? position->Name() : std::string();
  FDataModule->lblContractorCompanyValue->Caption = project.FContractor.FCompany;
  FDataModule->lblDate->Caption = TodayText();
  FDataModule->lblVersion->Caption = FAppTitle + " " + Res("TResCommon.Version") + " " + FVersion;
  report.Title = project.Name();
  return FDataModule->Print();
}

// Does nothing if the body reserved no region or if the calculation is complete; in the second
// case the region stays empty and unframed. The elements are added to the region itself and the
// cursor is not used, because by now it stands at the end of the body.
void TKorvantReport::ShowIncompleteNotice() {
  if (FIncompleteNotice == nullptr || !CalculationIncomplete()) return;
  FIncompleteNotice->Frame.Visible = true;
  FIncompleteNotice->Frame.Weight = 1.5;
  FIncompleteNotice->KeepTogether = true;
  TReportMemo* memo = AddMemo(*FIncompleteNotice, nullptr, Res("TResColumn.ReportCalculationIncomplete"),
                              TReportTextAlign::taLeftJustified, 10, TFontStyles{TFontStyle::fsBold}, FDefaultFontName);
  memo->Left = 2000;
  memo->Top = 2000;
  memo->ParentWidth = false;
  // The memo is inset by 2 mm on each side: in a region 185000 wide it starts at 2000 and is
  // 181000 wide.
  memo->Width = FIncompleteNotice->ContainerWidth() - 4000;
  memo->BottomOffset = 2000;
  AddSpacer(*FIncompleteNotice, memo, 0);
  SetBottomOffset(FIncompleteNotice, 5000);
}

// The header band does not print on the first page, so logo and rule are drawn into the body
// there. Position and size are read from the header's elements, which keeps the first page in line
// with the others when the header design changes.
void TKorvantReport::CreateContent() {
  TdmKorvantReport& dm = *FDataModule;
  TReportImage* logo = AddImage(*FCurrentBand, nullptr);
  logo->Left = dm.imgLogo->Left;
  logo->Top = dm.imgLogo->Top;
  logo->Width = dm.imgLogo->Width;
  logo->Height = dm.imgLogo->Height;
  // The picture is taken from Logo() and not from imgLogo, whose picture is loaded only when the
  // data module prints, after the body is built.
  logo->Picture = TdmKorvantReport::Logo();
  logo->Center = dm.imgLogo->Center;
  logo->Stretch = dm.imgLogo->Stretch;
  logo->MaintainAspectRatio = dm.imgLogo->MaintainAspectRatio;
  TReportLine* rule = AddLine(*FCurrentBand, nullptr, 0.75, TReportLinePosition::lpBottom);
  rule->Left = dm.lnHeader->Left;
  rule->Top = dm.lnHeader->Top;
  rule->Width = dm.lnHeader->Width;
  rule->Height = dm.lnHeader->Height;
  rule->ParentWidth = false;
  // The body continues below the rule. The logo is not made the cursor, as it shares the rule's
  // area.
  FCurrentShifter = RegionOf(rule);
  SetBottomGap(7500);
}

void TKorvantReport::AddTitle(const std::string& aText) {
  TReportLabel* label = AddLabel(*FCurrentBand, FCurrentShifter, aText, TReportTextAlign::taLeftJustified, 15,
                                 TFontStyles{TFontStyle::fsBold}, FDefaultFontName);
  FCurrentShifter = RegionOf(label);
  SetBottomGap(7500);
}

// Label and line sit in one region that is kept together, so a page break cannot part a heading
// from its line. The line's box is aLineHeight high with the stroke at its bottom edge, which puts
// the stroke that far below the top of the region. The region, not the label, becomes the cursor.
void TKorvantReport::AddHeading(const std::string& aText, int aFontSize, TReportUnits aLineHeight,
                                TReportUnits aBottomGap) {
  TReportRegion* region = AddRegion(*FCurrentBand, FCurrentShifter);
  region->KeepTogether = true;
  FCurrentShifter = region;
  AddLabel(*region, aText, TReportTextAlign::taLeftJustified, aFontSize, TFontStyles{TFontStyle::fsBold}, FDefaultFontName);
  TReportLine* line = AddLine(*region, 1, TReportLinePosition::lpBottom);
  SetHeight(line, aLineHeight);
  SetBottomGap(aBottomGap);
}

void TKorvantReport::AddHeading1(const std::string& aText, TReportUnits aBottomGap) {
  AddHeading(aText, 14, 7000, aBottomGap);
}
void TKorvantReport::AddHeading2(const std::string& aText, TReportUnits aBottomGap) {
  AddHeading(aText, 10, 5000, aBottomGap);
}
void TKorvantReport::AddHeading3(const std::string& aText, TReportUnits aBottomGap) {
  AddHeading(aText, 9, 5000, aBottomGap);
}

void TKorvantReport::AddBoldText(const std::string& aText, TReportUnits aBottomGap) {
  TReportLabel* label = AddLabel(*FCurrentBand, FCurrentShifter, aText, TReportTextAlign::taLeftJustified, 9,
                                 TFontStyles{TFontStyle::fsBold}, FDefaultFontName);
  FCurrentShifter = RegionOf(label);
  SetBottomGap(aBottomGap);
}

// aRowCount includes the heading row. The grid takes the full width of the band until the caller
// clears ParentWidth, which is needed before setting a width of its own. It is returned for
// filling and is already the cursor.
TReportTableGrid* TKorvantReport::AddTable(int aColCount, int aRowCount, TReportUnits aBottomGap,
                                           TReportUnits aPadding) {
  TReportTableGrid* grid = AddTableGrid(*FCurrentBand, FCurrentShifter, aColCount, aRowCount, 0.4, aPadding);
  grid->ParentWidth = true;
  FCurrentShifter = grid;
  SetBottomGap(aBottomGap);
  return grid;
}

// Lays out symbol, sign, expression, second sign and result side by side. With w = 185000 the
// symbol gets 46250, the expression starts at 50250 and is 69375 wide, and the result starts at
// 123625 with the remaining 61375. Both signs have a fixed 4000, so the result column alone pays
// for them.
void TKorvantReport::AddFormulaRow(const std::string& aSymbol, const std::string& aSign,
                                   const std::string& aExpression, const std::string& aSign2,
                                   const std::string& aResult) {
  TReportRegion* region = AddRegion(*FCurrentBand, FCurrentShifter);
  region->KeepTogether = true;
  FCurrentShifter = region;
  const TReportUnits w = region->ContainerWidth();
  const TFontStyles regular;
  auto rich = [&](const std::string& aText, TReportUnits aLeft, TReportUnits aWidth) {
    TReportRichText* text = AddRichText(*region, nullptr, aText, TReportTextAlign::taLeftJustified,
                                        FDefaultFontSize, regular, FDefaultFontName);
    text->ParentWidth = false;
    SetLeft(text, aLeft);
    SetWidth(text, aWidth);
  };
  auto sign = [&](const std::string& aText, TReportUnits aLeft) {
    TReportLabel* label = AddLabel(*region, aText, TReportTextAlign::taLeftJustified, FDefaultFontSize, regular,
                                   FDefaultFontName);
    label->ParentWidth = false;
    SetLeft(label, aLeft);
    SetWidth(label, 4000);
  };
  const TReportUnits col1 = w / 4;
  const TReportUnits left3 = col1 + 4000;
  const TReportUnits col3 = (w - col1) / 2;
  const TReportUnits left5 = left3 + col3 + 4000;
  rich(aSymbol, 0, col1);
  sign(aSign, col1);
  rich(aExpression, left3, col3);
  sign(aSign2, left3 + col3);
  // In a band narrower than about 21.3 mm the fixed sign columns use up the space, and the width
  // would turn negative without the limit.
  rich(aResult, left5, std::max(0, w - left5));
  SetBottomGap(1000);
}

// Creates the heading row only; AddPartsListRow appends the parts. An image width of 0 or less
// drops the fifth column, and AddPartsListRow recognises this by the column count.
TReportTableGrid* TKorvantReport::AddPartsListTable(TReportUnits aImageWidth) {
  const int columns = aImageWidth > 0 ? 5 : 4;
  constexpr TReportUnits padding = 600;
  TReportTableGrid* grid = AddTable(columns, 1, 5000, padding);
  grid->SetCellBorders(TReportCellBorders{true, true, false, false});
  grid->ParentWidth = false;
  const TReportUnits bandWidth = FCurrentBand->ContainerWidth();
  grid->Width = bandWidth;
  // The name column takes what the others leave. In a band of 185000 that is 80000 without
  // pictures; with pictures 20000 wide, column 4 takes 21200 including its padding and 58800
  // remain.
  TReportUnits rest = bandWidth - 3 * cPartsListColumnWidth;
  if (columns == 5) {
    grid->SetColumnWidth(4, aImageWidth + 2 * padding);
    rest -= aImageWidth + 2 * padding;
  }
  for (int c = 1; c <= 3; ++c) grid->SetColumnWidth(c, cPartsListColumnWidth);
  grid->SetColumnWidth(0, rest);
  static constexpr std::array<const char*, 5> cCaptions = {"TResCommon.Name", "TResCommon.Count",
                                                           "TResCommon.Dimension", "TResCommon.ReferenceNumber",
                                                           "TResCommon.Image"};
  // The captions stand in column order with the image last, so a list of four columns simply stops
  // before it.
  for (int c = 0; c < columns; ++c)
    AddMemo(grid->Rows(0).Cells(c), nullptr, Res(cCaptions[c]), TReportTextAlign::taLeftJustified, FDefaultFontSize,
            TFontStyles{TFontStyle::fsBold}, FDefaultFontName);
  return grid;
}

void TKorvantReport::AddPartsListRow(TReportTableGrid& aGrid, const std::string& aName, const std::string& aImageFile,
                                     const std::string& aDimension, const std::string& aReference,
                                     int aCountPerPosition) {
  TReportTableRow& row = AddTableRow(aGrid);
  const TReportUnits padding = aGrid.CellAttributes().Padding;
  // The padding is taken off because this is the height of the content. With a padding of 600 a
  // plain row gets 8156, and a picture column of 21200 gives 20000, so the picture's box is
  // square.
  const TReportUnits height = aGrid.ColCount() < 5 ? cPartsListRowHeight - 2 * padding
                                                   : aGrid.ColumnWidth(4) - 2 * padding;
  row.Height = height;
  const TKorvantParameterPosition* position = CurrentPosition();
  const int count = position ? position->FCount : 0;
  // A count of 0 or less marks an optional part. Otherwise the total over all pieces of the
  // position is shown: 4 per position and 3 positions give 12. The product is formed in long long
  // so that it cannot overflow int. Without a position the total is 0.
  const std::string countText = aCountPerPosition <= 0
                                    ? Res("TResCommon.Optional")
                                    : std::to_string(static_cast<long long>(aCountPerPosition) * count);
  const std::array<std::pair<std::string, bool>, 4> cells = {
      {{aName, true}, {countText, false}, {aDimension, false}, {aReference, false}}};
  for (std::size_t c = 0; c < cells.size(); ++c) {
    TReportTableCell& cell = row.Cells(c);
    // Stretching is switched off for the cell and its memo, so that a long text does not make the
    // row higher than the picture or the fixed row height.
    cell.Stretch = false;
    cell.VerticalAlignment = TReportVerticalAlign::vaCenter;
    TReportMemo* memo = AddMemo(cell, nullptr, cells[c].first, TReportTextAlign::taLeftJustified, FDefaultFontSize,
                                cells[c].second ? TFontStyles{TFontStyle::fsBold} : TFontStyles{}, FDefaultFontName);
    memo->Stretch = false;
    memo->VerticalAlignment = TReportVerticalAlign::vaCenter;
    SetHeight(memo, height);
  }
  if (aGrid.ColCount() > 4 && !aImageFile.empty()) {
    const std::string path = FCommonFolder + "/" + aImageFile;
    // A missing file leaves the cell empty and the report goes on.
    if (QFileInfo::exists(QString::fromStdString(path))) {
      TReportImage* image = AddImage(row.Cells(4), path, true);
      SetHeight(image, height);
    }
  }
}

// The table holds pointers to the contact's strings, not copies, and is used up before the method
// returns. The remarks come from the project and not from the contact, which is why only the
// client's block asks for them.
void TKorvantReport::AddContactRows(const TContact& aContact, bool aWithRemarks) {
  const std::array<std::pair<const char*, const std::string*>, 8> rows = {{
      {"TResCommon.Company", &aContact.FCompany},
      {"TResCommon.Contact", &aContact.FContactPerson},
      {"TResCommon.Street", &aContact.FStreetName},
      {"TResCommon.PostCode", &aContact.FPostCode},
      {"TResCommon.City", &aContact.FCity},
      {"TResCommon.Country", &aContact.FCountry},
      {"TResCommon.Phone", &aContact.FPhone},
      {"TResCommon.EMail", &aContact.FEMail},
  }};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The company stands apart; with the remarks the address block ends with a gap as well.
    const TReportUnits gap = i == 0 || (aWithRemarks && i + 1 == rows.size()) ? 2500 : 0;
    AddLabelValue(Res(rows[i].first) + ":", *rows[i].second, false, 0, TFontStyles{}, gap, 25);
  }
  if (aWithRemarks)
    AddLabelValue(Res("TResCommon.Remarks") + ":", Project().FRemarks, false, 0, TFontStyles{}, 0, 25);
}

void TKorvantReport::AddProjectBlock(const std::string& aAppName, const std::string& aCountCaption) {
  const TKorvantParameterProject& project = Project();
  const TKorvantParameterPosition* position = CurrentPosition();
  AddTitle(Res("TResCommon.Design") + " " + aAppName);
  // An empty region that ShowIncompleteNotice may fill later. It becomes the cursor, so the rest
  // of the body hangs below it and the notice needs no space to be found afterwards.
  FIncompleteNotice = AddRegion(*FCurrentBand, FCurrentShifter);
  FCurrentShifter = FIncompleteNotice;

  AddHeading2(Res("TResCommon.ProjectInformation"), 5000);
  {
    BeginSubReport(true, false);
    TSubReportGuard guard(*this, 7500);
    AddContactRows(project.FClient, true);
    guard.End();
  }
  AddHeading2(Res("TResCommon.Contractor"), 5000);
  {
    BeginSubReport(true, false);
    TSubReportGuard guard(*this, 7500);
    AddContactRows(project.FContractor, false);
    guard.End();
  }
  {
    const int savedSize = FDefaultFontSize;
    // AddTextLine takes no font size, so the default is raised for this one line and then put
    // back; the disclaimers and the signature table below use it again.
    FDefaultFontSize = 10;
    AddTextLine(Res("TResCommon.Content"), 1000, TFontStyles{TFontStyle::fsBold});
    FDefaultFontSize = savedSize;
  }
  {
    BeginSubReport(true, true);
    // After BeginSubReport the current band is the block's own, so the weight applies to this
    // block's border alone.
    FCurrentBand->Border.Weight = 1.5;
    TSubReportGuard guard(*this, 10000);
    AddSpace(2500);
    const TFontStyles bold{TFontStyle::fsBold};
    AddLabelValue(" " + Res("TResCommon.ConstructionProject") + ":", project.Name(), false, 11, bold, 2500, 25);
    AddLabelValue(" " + Res("TResCommon.Position") + ":", position ? position->Name() : std::string(), false, 11,
                  bold, 2500, 25);
    AddLabelValue(" " + aCountCaption + ":", position ? std::to_string(position->FCount) : std::string(), false, 11,
                  bold, 2500, 25);
    AddLabelValue(" " + Res("TResCommon.KorvantNumber") + ":", project.FNumber, false, 11, bold, 2500, 25);
    guard.End();
  }
  TReportMemo* product = AddMemo(*FCurrentBand, FCurrentShifter, Res("TResCommon.Disclaimer_Product"),
                                 TReportTextAlign::taLeftJustified, FDefaultFontSize, TFontStyles{}, FDefaultFontName);
  // The second disclaimer hangs below the first, and only the second becomes the cursor.
  FCurrentShifter = AddMemo(*FCurrentBand, product, Res("TResCommon.Disclaimer_Static"),
                            TReportTextAlign::taLeftJustified, FDefaultFontSize, TFontStyles{}, FDefaultFontName);
  SetBottomGap(20000);

  // Signature table: the first row holds the caption and two lines to sign on, the second row
  // names what belongs under each line. The first cell of the second row stays empty.
  TReportTableGrid* grid = AddTable(3, 2, 5000, 600);
  grid->SetCellBorders(TReportCellBorders{false, false, false, false});
  AddMemo(grid->Rows(0).Cells(0), nullptr, Res("TResCommon.ReviewedVerified") + ":", TReportTextAlign::taLeftJustified,
          FDefaultFontSize, TFontStyles{}, FDefaultFontName);
  for (int c = 1; c <= 2; ++c) {
    TReportLine* line = AddLine(grid->Rows(0).Cells(c), 1, TReportLinePosition::lpBottom);
    SetHeight(line, 5000);
  }
  AddMemo(grid->Rows(1).Cells(1), nullptr, Res("TResCommon.Date") + "/" + Res("TResCommon.Place"),
          TReportTextAlign::taCentered, FDefaultFontSize, TFontStyles{}, FDefaultFontName);
  AddMemo(grid->Rows(1).Cells(2), nullptr, Res("TResCommon.Contractor") + "/" + Res("TResCommon.EngineeringOffice"),
          TReportTextAlign::taCentered, FDefaultFontSize, TFontStyles{}, FDefaultFontName);
}

void TKorvantReport::AddContactBlock() {
  AddTextLine(Res("TResCommon.ContactTechnicalQuestions") + ":", 5000, TFontStyles{TFontStyle::fsBold});
  AddTextLine(Res("TResCommon.KorvantCompany"), 1000, TFontStyles{TFontStyle::fsBold});
  AddTextLine(Res("TResCommon.KorvantStreet"), 0, TFontStyles{});
  AddTextLine(Res("TResCommon.KorvantCity"), 0, TFontStyles{});
  AddTextLine(Res("TResCommon.KorvantContact"), 0, TFontStyles{});
  AddTextLine(Res("TResCommon.Phone") + " " + Res("TResCommon.KorvantPhone"), 0, TFontStyles{});
  // Caption and address of the e-mail line share one line. Both are hung below the same element,
  // so the cursor is set back to it before the address is added; otherwise the address could land
  // one line lower.
  TReportStretchable* above = FCurrentShifter;
  AddLabel(*FCurrentBand, above, Res("TResCommon.EMail"), TReportTextAlign::taLeftJustified, FDefaultFontSize,
           TFontStyles{}, FDefaultFontName);
  FCurrentShifter = above;
  AddTextLine(Res("TResCommon.KorvantEMail"), 0, TFontStyles{});
  // The address is now the cursor and moves 10.5 mm to the right, clear of its caption. The web
  // line then follows below it.
  SetLeft(FCurrentShifter, 10500);
  AddTextLine(Res("TResCommon.KorvantWeb"), 0, TFontStyles{});
}

}  // namespace korvant
