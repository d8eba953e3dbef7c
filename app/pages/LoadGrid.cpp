#include "app/pages/LoadGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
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

  void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    QStyleOptionButton radio;
    radio.rect = aOption.rect.adjusted(2, 0, 0, 0);
    radio.state = QStyle::State_Enabled | (aIndex.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                                                    : QStyle::State_Off);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &radio, aPainter);
  }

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
  FColumns.resize(aMarkTag ? 8 : 7);
  FModel->setColumnCount(ColumnCount());
  setModel(FModel);
  // 427 by 110 pixels, lower when the ribbon's rows are lower.
  setFixedWidth(427);
  setMinimumHeight(60);
  setMaximumHeight(110);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(20);
  horizontalHeader()->setSectionsMovable(false);
  horizontalHeader()->setSortIndicatorShown(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  int fixed = 0;
  if (aMarkTag) {
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    setColumnWidth(0, 18);
    setItemDelegateForColumn(0, new TRadioMarkDelegate(this));
    fixed = 1;
  }
  horizontalHeader()->setSectionResizeMode(fixed, QHeaderView::Fixed);
  setColumnWidth(fixed, 25);
  setSortingEnabled(false);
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
  if (FMarkTag) headings << QString();
  headings << "#" << "Nd [" + force + "]" << "Vxd [" + force + "]" << "Vyd [" + force + "]" << "Mxd [" + moment + "]"
           << "Myd [" + moment + "]" << "Name";
  FModel->setHorizontalHeaderLabels(headings);
}

void TLoadGrid::Detach() { QObject::disconnect(FChanged); }

void TLoadGrid::Attach() {
  Detach();
  // Queued: the edit (or the click on a mark) finishes before the handler may refill the grid.
  FChanged = connect(
      FModel, &QStandardItemModel::itemChanged, this,
      [this](QStandardItem* aItem) {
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
  FColumns[static_cast<std::size_t>(first + 5)].Tag = FTags[5];
  Detach();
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
      mark->setCheckState(static_cast<int>(row) == aCurrent ? Qt::Checked : Qt::Unchecked);
      cells << mark;
    }
    auto* number = new QStandardItem(QString::number(row + 1));
    number->setFlags(Qt::ItemIsEnabled);
    number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cells << number;
    for (int i = 0; i < 5; ++i) {
      auto* value = new QStandardItem(TAnchorEditorLoad::CellText(Column(first + i), load));
      value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      cells << value;
    }
    cells << new QStandardItem(QString::fromStdString(load.FName));
    FModel->appendRow(cells);
  }
}

}  // namespace korvant
