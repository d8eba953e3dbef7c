// What every chapter of the column report shares, and the title page.
#include "report/column/ColumnReportChapters.h"

#include <QFileInfo>

namespace korvant {

void TColumnReportChapter::AddBandRichText(const std::string& aText) {
  FReport.SetCurrentShifter(FReport.AddRichText(FReport.CurrentBand(), FReport.CurrentShifter(), aText,
                                                TReportTextAlign::taLeftJustified, FReport.DefaultFontSize(),
                                                TFontStyles{}, FReport.DefaultFontName()));
}

void TColumnReportChapter::AddCommonPicture(TReportTableCell& aCell, const std::string& aFile, TReportUnits aHeight,
                                            bool aAdjust) {
  const std::string path = FReport.CommonFolder() + "/" + aFile;
  if (!QFileInfo::exists(QString::fromStdString(path))) return;
  TReportImage* image = FReport.AddImage(aCell, path, aAdjust);
  FReport.SetHeight(image, aHeight);
}

void TTitlePageChapter::Write() {
  FReport.AddProjectBlock(FReport.Res("TResColumn.AppName"), FReport.Res("TResColumn.ColumnCount"));
}

}  // namespace korvant
