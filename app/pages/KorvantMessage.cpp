/*
 * Shows messages as a table with a severity icon and a wrapped text per row. On each NotifyChange
 * the record list is emptied, FillMessages runs, and what AppendRecord has collected is sorted and
 * copied into the model. The records are then dropped, so the model alone holds what is on
 * display.
 */
#include "app/pages/KorvantMessage.h"

#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <array>

namespace korvant {

namespace {

// A round or triangular badge with a sign, 16 pixels.
QIcon PaintSeverityIcon(const QColor& aFill, const QString& aSign, bool aTriangle) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(aFill.darker(140), 1));
  painter.setBrush(aFill);
  if (aTriangle) {
    QPainterPath path;
    path.moveTo(8, 1);
    path.lineTo(15, 14.5);
    path.lineTo(1, 14.5);
    path.closeSubpath();
    painter.drawPath(path);
  } else {
    painter.drawEllipse(QRectF(1, 1, 14, 14));
  }
  QFont font = painter.font();
  font.setPixelSize(11);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(aTriangle ? Qt::black : Qt::white);
  // In the triangle the sign sits two pixels lower, where the shape is wide enough for it.
  painter.drawText(QRect(0, aTriangle ? 2 : 0, 16, 16), Qt::AlignCenter, aSign);
  return QIcon(pixmap);
}

}  // namespace

QIcon TfrmKorvantMessage::SeverityIcon(TSeverityType aSeverity) {
  // Painted once, on the first call, which needs a running GUI application because of the pixmaps.
  // The severity's number is the index, so the order here must follow the enumeration.
  static const std::array<QIcon, 5> icons = {
      PaintSeverityIcon(QColor(128, 128, 128), "i", false),   // note
      PaintSeverityIcon(QColor(40, 110, 200), "i", false),    // hint
      PaintSeverityIcon(QColor(250, 200, 30), "!", true),     // warning
      PaintSeverityIcon(QColor(210, 30, 30), "\u00D7", false),  // error
      PaintSeverityIcon(QColor(110, 0, 0), "!", false),       // fatal
  };
  const auto index = static_cast<std::size_t>(aSeverity);
  // A value outside the table gives an empty icon; a negative one becomes a huge index in the cast
  // and ends here too.
  return index < icons.size() ? icons[index] : QIcon();
}

TfrmKorvantMessage::TfrmKorvantMessage() : grdMessage(new QTableView(lcMain())), FModel(new QStandardItemModel(0, 2, this)) {
  grdMessage->setObjectName("grdMessage");
  grdMessage->setModel(FModel);
  grdMessage->horizontalHeader()->hide();
  grdMessage->verticalHeader()->hide();
  grdMessage->setShowGrid(false);
  grdMessage->setFrameShape(QFrame::NoFrame);
  grdMessage->setFocusPolicy(Qt::NoFocus);
  grdMessage->setSelectionMode(QAbstractItemView::NoSelection);
  grdMessage->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdMessage->setWordWrap(true);
  grdMessage->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  // The minimum must be lowered before the resize, which would otherwise be held at the style's
  // own minimum if that is larger.
  grdMessage->horizontalHeader()->setMinimumSectionSize(25);
  grdMessage->horizontalHeader()->resizeSection(0, 25);
  grdMessage->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  // Row heights follow the wrapped text, whose width comes from the stretched second column.
  grdMessage->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  lgMain()->addWidget(grdMessage);
}

void TfrmKorvantMessage::LoadResStrings() { TfrmCustom::LoadResStrings(); }

// Only records appended while FillMessages runs are shown; others are cleared at the next change
// before they reach the table.
void TfrmKorvantMessage::AppendRecord(TSeverityType aSeverity, const std::string& aText) {
  FRecords.push_back({aSeverity, aText});
}

void TfrmKorvantMessage::NotifyChange(std::int32_t aLastChangedItem) {
  TfrmCustom::NotifyChange(aLastChangedItem);
  FRecords.clear();
  FillMessages();
  // Most severe first; equal severities keep the order they were appended in.
  std::stable_sort(FRecords.begin(), FRecords.end(),
                   [](const TRecord& aLeft, const TRecord& aRight) { return aLeft.Severity > aRight.Severity; });
  grdMessage->setUpdatesEnabled(false);
  // Removing rows keeps the two columns and their widths; clearing the model would drop the
  // columns as well.
  FModel->removeRows(0, FModel->rowCount());
  for (const TRecord& record : FRecords) {
    auto* severity = new QStandardItem(SeverityIcon(record.Severity), QString());
    // The cell has no text, so the role keeps the severity readable from the model.
    severity->setData(static_cast<int>(record.Severity), Qt::UserRole);
    severity->setFlags(Qt::ItemIsEnabled);
    auto* text = new QStandardItem(QString::fromStdString(record.Text));
    text->setFlags(Qt::ItemIsEnabled);
    FModel->appendRow({severity, text});
  }
  grdMessage->setUpdatesEnabled(true);
  FRecords.clear();
}

}  // namespace korvant
