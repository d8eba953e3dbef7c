// What every chapter of the column report shares, and the title page.
#include "report/column/ColumnReportChapters.h"

#include <cmath>
#include <optional>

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

void TColumnReportChapter::AddLabelledCommonPicture(
    TReportTableCell& aCell, const std::string& aFile, TReportUnits aHeight, bool aAdjust,
    const std::vector<std::pair<const char*, std::string>>& aLabels) {
  // A file that cannot be read gives a null image without text keys, so the loop over the keys
  // finds nothing.
  QImage sketch(QString::fromStdString(FReport.CommonFolder() + "/" + aFile));
  std::vector<std::pair<TSketchLabelPlace, QString>> labels;
  for (const QString& key : sketch.textKeys())
    if (IsSketchTextKey(key))
      if (const std::optional<TSketchLabelPlace> place = SketchLabelPlace(sketch, key.toLatin1().constData()))
        labels.emplace_back(*place, QString::fromStdString(FReport.Res(key.toStdString())));
  // The chapter's own labels follow the report texts and are therefore painted after them. A key
  // without a place in the sketch is skipped.
  for (const auto& [key, text] : aLabels)
    if (const std::optional<TSketchLabelPlace> place = SketchLabelPlace(sketch, key))
      labels.emplace_back(*place, QString::fromStdString(text));
  if (labels.empty()) return AddCommonPicture(aCell, aFile, aHeight, aAdjust);
  {
    // The labels are painted on a 32-bit copy, because QPainter cannot draw on an indexed image.
    // This format has no alpha channel, so transparency is not kept.
    QImage labelled = sketch.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&labelled);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    for (const auto& [place, text] : labels) {
      QFont font("DejaVu Sans");
      font.setPixelSize(place.PixelSize);
      painter.setFont(font);
      // Lines of a label stand as the sketches' own: 25 px apart at the 19 px labels.
      const double lineStep = std::round(place.PixelSize * 25.0 / 19.0);
      // QPainter draws one line per call here, so the text is split at its line breaks. The place
      // marks the left end of the first baseline, and later lines move down by the step: 38 px
      // labels stand 50 px apart, 24 px labels 32 px.
      const QStringList lines = text.split('\n');
      for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(QPointF(place.X, place.Y + static_cast<double>(i) * lineStep), lines[i]);
    }
    // The painter has to let go of the image before it is assigned to the sketch.
    painter.end();
    sketch = labelled;
  }
  // The painted image itself is added here, not the file's path, so the labels exist only in the
  // report and the file stays unchanged.
  TReportImage* image = FReport.AddImage(aCell, sketch, aAdjust);
  FReport.SetHeight(image, aHeight);
}

// The whole page is the report's project block; the chapter only supplies two of its texts.
void TTitlePageChapter::Write() {
  FReport.AddProjectBlock(FReport.Res("TResColumn.AppName"), FReport.Res("TResColumn.ColumnCount"));
}

}  // namespace korvant
