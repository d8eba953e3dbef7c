// What every chapter of the column report shares, and the title page.
#include "report/column/ColumnReportChapters.h"

#include <QFileInfo>
#include <QFont>
#include <QPainter>

#include "report/column/SketchLabels.h"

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

void TColumnReportChapter::AddLabelledCommonPicture(TReportTableCell& aCell, const std::string& aFile,
                                                    TReportUnits aHeight, bool aAdjust, const char* aLabelKey,
                                                    const std::string& aLabel) {
  const QString path = QString::fromStdString(FReport.CommonFolder() + "/" + aFile);
  QImage sketch(path);
  const std::optional<TSketchLabelPlace> place = SketchLabelPlace(sketch, aLabelKey);
  if (!place) return AddCommonPicture(aCell, aFile, aHeight, aAdjust);
  {
    QImage labelled = sketch.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&labelled);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font("DejaVu Sans");
    font.setPixelSize(place->PixelSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(place->X, place->Y), QString::fromStdString(aLabel));
    painter.end();
    sketch = labelled;
  }
  TReportImage* image = FReport.AddImage(aCell, sketch, aAdjust);
  FReport.SetHeight(image, aHeight);
}

void TTitlePageChapter::Write() {
  FReport.AddProjectBlock(FReport.Res("TResColumn.AppName"), FReport.Res("TResColumn.ColumnCount"));
}

}  // namespace korvant
