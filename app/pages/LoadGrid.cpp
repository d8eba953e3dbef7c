/*
 * Shows load cases as rows of a fixed-size table and passes edits on to the editor. The
 * constructor sets up the model, the columns and the interaction; SetHeadings writes the
 * unit-dependent titles and measures the grid again; Fill gives the columns their tags, rebuilds
 * the rows and connects the change handler. That handler is first connected by Fill, so edits are
 * reported from then on. FMarkTag decides the layout throughout: with zero there is no radio
 * column, and the number, value and name columns move one place to the left.
 */
#include "app/pages/LoadGrid.h"

#include <algorithm>

#include <QApplication>
#include <QStyle>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "app/framework/ShellGuard.h"
#include "core/CustomUnitsRecords.h"
#include "design/model/AnchorClasses.h"

namespace korvant {

namespace {

// The current-case mark: a radio button that checks its row at the first click.
class TRadioMarkDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Draws the indicator alone and skips the base class's painting, so no check box and no
  // selection background appear in the cell. A missing check state reads as 0, which is Unchecked.
  void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    QStyleOptionButton radio;
    radio.rect = aOption.rect.adjusted(2, 0, 0, 0);
    radio.state = QStyle::State_Enabled | (aIndex.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                                                    : QStyle::State_Off);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &radio, aPainter);
  }

  // Checks the row when the left button is released and leaves other events unhandled. The marks
  // of the other rows are not touched here; the change travels on through the model's itemChanged
  // signal.
  bool editorEvent(QEvent* aEvent, QAbstractItemModel* aModel, const QStyleOptionViewItem& /*aOption*/,
                   const QModelIndex& aIndex) override {
    if (aEvent->type() != QEvent::MouseButtonRelease) return false;
    if (static_cast<QMouseEvent*>(aEvent)->button() != Qt::LeftButton) return false;
    aModel->setData(aIndex, Qt::Checked, Qt::CheckStateRole);
    return true;
  }
};

}  // namespace

TLoadGrid::TLoadGrid(const char* aName, TAnchorEditorLoad& aEditor, std::int32_t aMarkTag,
                     std::array<std::int32_t, 6> aTags)
    : FEditor(aEditor), FMarkTag(aMarkTag), FTags(aTags), FModel(new QStandardItemModel(this)) {
  setObjectName(aName);
  // ColumnCount() returns the size of FColumns, so this must come before the model gets its
  // columns: 8 with the mark (mark, number, five values, name), 7 without it.
  FColumns.resize(aMarkTag ? 8 : 7);
  FModel->setColumnCount(ColumnCount());
  setModel(FModel);
  verticalHeader()->hide();
  horizontalHeader()->setSectionsMovable(false);
  horizontalHeader()->setSortIndicatorShown(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  if (aMarkTag) setItemDelegateForColumn(0, new TRadioMarkDelegate(this));
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The rows must stay in the order of the list, because the handler passes the row index to the
  // editor as it stands.
  setSortingEnabled(false);
  SizeToContent();
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  setTabKeyNavigation(true);
  setContextMenuPolicy(Qt::CustomContextMenu);
}

void TLoadGrid::SetHeadings() {
  const QString force = QString::fromStdString(TForceRecord::GetUnitSuffix());
  const QString moment = QString::fromStdString(TMomentRecord::GetUnitSuffix());
  QStringList headings;
  // The mark column needs an empty title of its own, or every heading after it would sit one
  // column too far left.
  if (FMarkTag) headings << QString();
  headings << "#" << "Nd [" + force + "]" << "Vxd [" + force + "]" << "Vyd [" + force + "]" << "Mxd [" + moment + "]"
           << "Myd [" + moment + "]" << "Name";
  FModel->setHorizontalHeaderLabels(headings);
  SizeToContent();
}

// Each column as wide as its whole heading, the values as wide as a five-digit load with two
// decimals, the name as wide as a name of the common length ("Final compression"); the rows as
// high as the font needs, and room for cVisibleRows of them below the heading.
void TLoadGrid::SizeToContent() {
  const QFontMetrics cells(font());
  const QFontMetrics heading(horizontalHeader()->font());
  const int padding = cells.averageCharWidth() + 8;
  const int value = cells.horizontalAdvance("-0000.00") + padding;
  int width = 0;
  for (int column = 0; column < ColumnCount(); ++column) {
    const QString title = FModel->headerData(column, Qt::Horizontal).toString();
    int columnWidth = heading.horizontalAdvance(title) + padding;
    // The mark is tested first. The number column is then FirstValueColumn() - 1, which is column
    // 1 with the mark and column 0 without it; the name is the last column.
    if (FMarkTag && column == 0) columnWidth = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + 8;
    else if (column == FirstValueColumn() - 1) columnWidth = std::max(columnWidth, cells.horizontalAdvance("00") + padding);
    else if (column == ColumnCount() - 1) columnWidth = std::max(columnWidth, cells.horizontalAdvance(cCommonLoadName) + padding);
    else columnWidth = std::max(columnWidth, value);
    setColumnWidth(column, columnWidth);
    width += columnWidth;
  }
  verticalHeader()->setDefaultSectionSize(cells.height() + 6);
  const int frame = 2 * frameWidth();
  const int scrollBar = std::max(verticalScrollBar()->sizeHint().width(),
                                 style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar()));
  // The vertical scroll bar is always shown and the horizontal one never, so the fixed width has
  // to hold all columns, the frame and the scroll bar.
  setFixedWidth(width + frame + scrollBar + 6);
  setFixedHeight(horizontalHeader()->sizeHint().height() + cVisibleRows * verticalHeader()->defaultSectionSize() + frame);
}

void TLoadGrid::Detach() { QObject::disconnect(FChanged); }

// Disconnects first, so repeated calls leave one connection and an edit is reported once.
void TLoadGrid::Attach() {
  Detach();
  // Queued: the edit (or the click on a mark) finishes before the handler may refill the grid.
  FChanged = connect(
      FModel, &QStandardItemModel::itemChanged, this,
      [this](QStandardItem* aItem) {
        // Row and column are read now, because a refill before the queued call runs would delete
        // the item.
        const int row = aItem->row();
        const int column = aItem->column();
        QMetaObject::invokeMethod(
            this,
            [this, row, column] {
              RunGuarded(window(), [&] { FEditor.OnGridViewDataChanged(*FModel, Column(column), row, column); });
            },
            Qt::QueuedConnection);
      });
}

void TLoadGrid::Fill(const TLoadList* aList, int aCurrent) {
  if (FMarkTag) FColumns[0].Tag = FMarkTag;
  const int first = FirstValueColumn();
  for (int i = 0; i < 5; ++i) FEditor.InitCxCurrencyEdit(FColumns[static_cast<std::size_t>(first + i)], FTags[i]);
  // The name column gets its tag only; the currency set-up above is for the five values.
  FColumns[static_cast<std::size_t>(first + 5)].Tag = FTags[5];
  Detach();
  // The destructor reconnects the handler on every way out, including the early return for a
  // missing list and an exception while the rows are built.
  struct TReattach {
    TLoadGrid* Grid;
    ~TReattach() { Grid->Attach(); }
  } reattach{this};
  FModel->setRowCount(0);
  setEnabled(aList != nullptr);
  if (!aList) return;
  for (std::size_t row = 0; row < aList->size(); ++row) {
    const TLoad& load = *(*aList)[row];
    QList<QStandardItem*> cells;
    if (FMarkTag) {
      auto* mark = new QStandardItem;
      mark->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      // aCurrent counts from 0, so -1 matches no row and leaves all marks unchecked, while the
      // number shown beside it counts from 1.
      mark->setCheckState(static_cast<int>(row) == aCurrent ? Qt::Checked : Qt::Unchecked);
      cells << mark;
    }
    auto* number = new QStandardItem(QString::number(row + 1));
    // Without the editable and selectable flags the row number can be neither changed nor
    // selected.
    number->setFlags(Qt::ItemIsEnabled);
    number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cells << number;
    for (int i = 0; i < 5; ++i) {
      // Value cells keep the default flags and so can be edited. The column is first + i: Mxd (i =
      // 3) is column 5 with the mark and column 4 without it.
      auto* value = new QStandardItem(TAnchorEditorLoad::CellText(Column(first + i), load));
      value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      cells << value;
    }
    cells << new QStandardItem(QString::fromStdString(load.FName));
    FModel->appendRow(cells);
  }
}

}  // namespace korvant
