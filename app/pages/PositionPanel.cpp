/*
 * Keeps a two-column grid and a toolbar in step with the project's positions. The constructor only
 * builds the widgets; the grid's handlers are first connected at the end of FillPositionGrid,
 * which NotifyChange calls for the tags that concern the list. Cell edits and row changes go to
 * FEditor, while the add, duplicate and delete buttons change the project directly, set its
 * current index and then report cTagCurrentPosition, one of the tags that refill the grid.
 */
#include "app/pages/PositionPanel.h"

#include <QAction>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/framework/HintHidePause.h"
#include "app/framework/ResText.h"
#include "app/framework/ShellGuard.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/AnchorParameterProject.h"

namespace korvant {

namespace {

QString PanelText(const char* aKey) { return QString::fromStdString(ResText(aKey)); }

// The grid's cell hints name the column ("Name", "Count"), below the pointer.
class TPositionGrid : public QTableView {
 public:
  using QTableView::QTableView;

 protected:
  // Answers a tooltip request over a cell with the column's hint, 24 pixels below the pointer, and
  // returns true so that the default tooltip handling is skipped. Over empty space the index is
  // invalid and the base class takes the event.
  bool viewportEvent(QEvent* aEvent) override {
    if (aEvent->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(aEvent);
      const QModelIndex index = indexAt(help->pos());
      if (index.isValid()) {
        ShowHint(help->globalPos() + QPoint(0, 24),
                 PanelText(index.column() == 0 ? "TResCommon.Name" : "TResCommon.Count"), this);
        return true;
      }
    }
    return QTableView::viewportEvent(aEvent);
  }
};

}  // namespace

TfrmKorvantPosition::TfrmKorvantPosition(Tdm& aDm) : FDm(aDm), FEditor(std::make_unique<TKorvantEditorProject>(aDm)) {
  setObjectName("frmKorvantPosition");
  barPosition = new QToolBar(lcMain());
  barPosition->setMovable(false);
  barPosition->setFloatable(false);
  barPosition->setIconSize(QSize(16, 16));
  // Creates a toolbar action without a text, which LoadResStrings supplies. The member pointer
  // aClick is captured by value because the parameter is gone by the time the action is triggered.
  auto command = [&](const char* aName, QStyle::StandardPixmap aIcon, void (TfrmKorvantPosition::*aClick)()) {
    auto* action = barPosition->addAction(style()->standardIcon(aIcon), QString());
    action->setObjectName(aName);
    connect(action, &QAction::triggered, this, [this, aClick] { RunGuarded(this, [&] { (this->*aClick)(); }); });
    return action;
  };
  btnProject = command("btnProject", QStyle::SP_FileDialogInfoView, &TfrmKorvantPosition::btnProjectClick);
  barPosition->addSeparator();
  btnPositionAddNew = command("btnPositionAddNew", QStyle::SP_FileDialogNewFolder, &TfrmKorvantPosition::btnPositionAddNewClick);
  btnPositionAddCopy = command("btnPositionAddCopy", QStyle::SP_FileDialogDetailedView, &TfrmKorvantPosition::btnPositionAddCopyClick);
  btnPositionDelete = command("btnPositionDelete", QStyle::SP_TrashIcon, &TfrmKorvantPosition::btnPositionDeleteClick);
  lgMain()->addWidget(barPosition);

  gvPosition = new QStandardItemModel(0, 2, this);
  grdPosition = new TPositionGrid(lcMain());
  grdPosition->setObjectName("grdPosition");
  // The model with its two columns must be set before the resize modes below, since those address
  // header sections that have to exist. The hidden horizontal header still governs the column
  // widths.
  grdPosition->setModel(gvPosition);
  grdPosition->horizontalHeader()->hide();
  grdPosition->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grdPosition->verticalHeader()->setFixedWidth(12);
  grdPosition->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  grdPosition->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
  grdPosition->setColumnWidth(1, 25 + 12);
  grdPosition->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdPosition->setSelectionMode(QAbstractItemView::SingleSelection);
  grdPosition->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
  lgMain()->addWidget(grdPosition, 1);
}

// The handlers use FEditor, and the grid and its model are destroyed later, with the base class.
// Disconnecting first keeps a late signal from reaching an editor that is gone.
TfrmKorvantPosition::~TfrmKorvantPosition() {
  DetachHandlers();
  FEditor.reset();
}

void TfrmKorvantPosition::DetachHandlers() {
  QObject::disconnect(FDataChanged);
  QObject::disconnect(FFocusChanged);
}

// Disconnects first, so each signal has one connection however often the grid is refilled.
void TfrmKorvantPosition::AttachHandlers() {
  DetachHandlers();
  FDataChanged = connect(gvPosition, &QStandardItemModel::itemChanged, this, [this](QStandardItem* aItem) {
    RunGuarded(this, [&] {
      // Column 0 is the name and column 1 the count; the column description carries the tag that
      // FillPositionGrid gave it.
      const TGridColumn& column = aItem->column() == 0 ? gcPosition1 : gcPosition2;
      FEditor->OnGridViewDataChanged(*gvPosition, column, aItem->row(), aItem->column());
    });
  });
  FFocusChanged = connect(grdPosition->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                          [this](const QModelIndex& aCurrent) {
                            RunGuarded(this, [&] { FEditor->OnGridViewFocusChanged(aCurrent.row()); });
                          });
}

void TfrmKorvantPosition::FillPositionGrid() {
  gcPosition1.Tag = cTagPositionName;
  FEditor->InitCxCurrencyEdit(gcPosition2, cTagPositionCount);
  DetachHandlers();
  // Runs on every way out, also after an exception. The current row is set before the handlers
  // return, so restoring it is not reported to the editor as a change of position. Row stays -1 if
  // no position is the current one; the index is then invalid and the grid has no current row.
  struct TReattach {
    TfrmKorvantPosition* Page;
    int Row = -1;
    ~TReattach() {
      Page->grdPosition->setCurrentIndex(Page->gvPosition->index(Row, 0));
      Page->AttachHandlers();
    }
  } reattach{this};
  gvPosition->setRowCount(0);
  const auto& positions = FDm.Project().Positions();
  const TAnchorParameterPosition* current = FDm.CurrentPosition();
  for (std::size_t i = 0; i < positions.size(); ++i) {
    auto* name = new QStandardItem(QString::fromStdString(positions[i]->Name()));
    auto* count = new QStandardItem(QString::number(positions[i]->FCount));
    count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gvPosition->appendRow({name, count});
    // Compares addresses, so positions with equal names and counts are still told apart.
    if (positions[i].get() == current) reattach.Row = static_cast<int>(i);
  }
  // Uses the same limit as btnPositionDeleteClick: the last remaining position cannot be deleted.
  btnPositionDelete->setEnabled(positions.size() > 1);
}

void TfrmKorvantPosition::NotifyChange(std::int32_t aTag) {
  switch (aTag) {
    // Other tags, the count's among them, leave the rows as they are.
    case 0: case 1: case 1000: case cTagCurrentPosition: case cTagPositionName: FillPositionGrid(); break;
    default: break;
  }
}

void TfrmKorvantPosition::LoadResStrings() {
  btnProject->setText(PanelText("TResCommon.ProjectInformation"));
  btnPositionAddNew->setText(PanelText("TResCommon.AddNewPosition"));
  btnPositionAddCopy->setText(PanelText("TResCommon.DuplicateCurrentPosition"));
  btnPositionDelete->setText(PanelText("TResCommon.DeleteCurrentPosition"));
}

void TfrmKorvantPosition::btnProjectClick() { FDm.AddParameterChange(cTagOpenProjectDialog); }

void TfrmKorvantPosition::btnPositionAddNewClick() {
  auto& positions = FDm.Project().Positions();
  positions.New(nullptr);
  // Makes the last position the current one, which relies on New appending at the end: with three
  // positions before, the new one has index 3. The index is set before the change is reported, so
  // that a refill marks the right row.
  FDm.Project().FCurrentPositionIndex = static_cast<int>(positions.size()) - 1;
  FDm.AddParameterChange(cTagCurrentPosition);
}

void TfrmKorvantPosition::btnPositionAddCopyClick() {
  auto& positions = FDm.Project().Positions();
  // The current position is the template and must be read before the index moves on to the copy.
  positions.New(FDm.CurrentPosition());
  FDm.Project().FCurrentPositionIndex = static_cast<int>(positions.size()) - 1;
  FDm.AddParameterChange(cTagCurrentPosition);
}

void TfrmKorvantPosition::btnPositionDeleteClick() {
  auto& positions = FDm.Project().Positions();
  if (positions.size() < 2) return;
  // Fetched once before erasing, since the lookup must not run while the list changes; afterwards
  // the pointer refers to a deleted position.
  const TAnchorParameterPosition* current = FDm.CurrentPosition();
  std::erase_if(positions, [&](const auto& aPosition) { return aPosition.get() == current; });
  // Index 0 is valid whichever position went. With three positions and index 2, the old index
  // would lie past the remaining 0 and 1, so it is reset before the change is reported.
  FDm.Project().FCurrentPositionIndex = 0;
  FDm.AddParameterChange(cTagCurrentPosition);
}

}  // namespace korvant
