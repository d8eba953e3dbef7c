/*
 * Builds the ribbon page that edits the current position's concrete, edges, covers and base
 * column. The numeric and list fields are tied to parameter tags through the page's own editor,
 * while the edge, centring and column buttons write straight into the position and then report a
 * tag to the data module. FillLists brings the page into line with the position, and NotifyChange
 * calls it for a chosen set of tags. Side indices 0 to 3 mean left, front, right and back, so
 * tags, buttons, fields and captions must keep that order.
 */
#include "app/pages/ColumnFormBase.h"

#include <QAction>
#include <QGridLayout>
#include <QToolButton>
#include <QWidgetAction>

#include "app/pages/InputPageParts.h"
#include "app/framework/ResText.h"
#include "app/framework/ShellGuard.h"
#include "core/FloatCompare.h"
#include "design/datamodule/CustomDataModule.h"

namespace korvant {

namespace {

// Side i reports its edge state as 4012 + i and its centre distance as 4008 + i: for the right
// side, index 2, these are 4014 and 4010.
constexpr std::int32_t cTagFirstEdge = 4012;
constexpr std::int32_t cTagFirstEdgeCenter = 4008;
constexpr std::int32_t cTagBaseColumn = 4200;
constexpr std::array<const char*, 4> cSideKeys = {"TResCommon.Left", "TResCommon.Front", "TResCommon.Right",
                                                  "TResCommon.Back"};

QString BaseText(const char* aKey) { return QString::fromStdString(ResText(aKey)); }

// Tags that make the page refill. The range 4003 to 4015 takes in thickness, edge distances and
// edge states, so a changed edge also updates the centring button; the cover tags 4100 to 4102 and
// the column's 4201 and 4202 cause no refill.
bool RefreshesBasePage(std::int32_t aTag) {
  return aTag == 0 || aTag == 1 || aTag == 1000 || aTag == 1100 || (aTag >= 4003 && aTag <= 4015) || aTag == 4103 ||
         aTag == 4104 || aTag == cTagBaseColumn || aTag == 4203;
}

}  // namespace

TfrmColumnBase::TfrmColumnBase(Tdm& aDm) : FDm(aDm), FEditor(std::make_unique<TAnchorEditorBase>(aDm)) {
  setObjectName("frmColumnBase");
  FEditor->OnGetWindowHandle = [this] { return window(); };
  barConcrete = &rtMain().AddGroup({});
  cmbConcreteStrength = MakeComboItem(this, "cmbConcreteStrength");
  cmbConcreteState = MakeComboItem(this, "cmbConcreteState");
  edtConcreteAggregate = MakeCurrencyItem(this, "edtConcreteAggregate");
  edtConcreteThickness = MakeCurrencyItem(this, "edtConcreteThickness");
  barConcrete->AddItem(ItemColumns(this, "ConcreteColumns", {{cmbConcreteStrength, cmbConcreteState},
                                                             {edtConcreteAggregate, edtConcreteThickness}}));

  // The edges as a plan of the member: left at the left, back at the top, and so on.
  barEdge = &rtMain().AddGroup({});
  // Has no parent yet: planItem takes ownership below through setDefaultWidget.
  EdgePlan = new QWidget;
  EdgePlan->setObjectName("EdgePlan");
  MarkFitsContent(EdgePlan);
  auto* plan = new QGridLayout(EdgePlan);
  plan->setContentsMargins(2, 0, 2, 0);
  plan->setSpacing(2);
  constexpr std::array<const char*, 4> buttonNames = {"btnEdgeLeft", "btnEdgeFront", "btnEdgeRight", "btnEdgeBack"};
  constexpr std::array<const char*, 4> editNames = {"edtEdgeLeft", "edtEdgeFront", "edtEdgeRight", "edtEdgeBack"};
  auto toolButton = [&](QAction* aAction) {
    auto* button = new QToolButton(EdgePlan);
    // The button mirrors its action's icon, checked and enabled state, so FillLists needs to set
    // the action alone.
    button->setDefaultAction(aAction);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(16, 16));
    return button;
  };
  for (int i = 0; i < 4; ++i) {
    btnEdge[i] = MakeCheckButton(this, buttonNames[i], [this, i](bool aDown) { btnEdgeClick(i, aDown); });
    btnEdge[i]->setIcon(InputPicture(TInputPicture::Edge));
    edtEdge[i] = new TCurrencyEdit(EdgePlan);
    edtEdge[i]->setObjectName(editNames[i]);
    edtEdge[i]->setFixedWidth(72);
  }
  btnEdgeCenter = new QAction(this);
  btnEdgeCenter->setObjectName("btnEdgeCenter");
  btnEdgeCenter->setIcon(InputPicture(TInputPicture::Centre));
  connect(btnEdgeCenter, &QAction::triggered, this, [this] { RunGuarded(this, [this] { btnEdgeCenterClick(); }); });
  // Row 1 reads left field, left button, centring, right button, right field. The back button lies
  // above the centring button and the front one below it, each with its field to the right across
  // columns 3 and 4.
  plan->addWidget(edtEdge[0], 1, 0);
  plan->addWidget(toolButton(btnEdge[0]), 1, 1);
  plan->addWidget(toolButton(btnEdge[3]), 0, 2);
  plan->addWidget(toolButton(btnEdgeCenter), 1, 2);
  plan->addWidget(toolButton(btnEdge[1]), 2, 2);
  plan->addWidget(edtEdge[3], 0, 3, 1, 2);
  plan->addWidget(toolButton(btnEdge[2]), 1, 3);
  plan->addWidget(edtEdge[2], 1, 4);
  plan->addWidget(edtEdge[1], 2, 3, 1, 2);
  auto* planItem = new QWidgetAction(this);
  planItem->setObjectName("EdgePlanItem");
  planItem->setDefaultWidget(EdgePlan);
  barEdge->AddItem(planItem);

  barCover = &rtMain().AddGroup({});
  edtCoverSide = MakeCurrencyItem(this, "edtCoverSide");
  edtCoverTop = MakeCurrencyItem(this, "edtCoverTop");
  edtCoverBottom = MakeCurrencyItem(this, "edtCoverBottom");
  barCover->AddItem(ItemColumns(this, "CoverColumns", {{edtCoverSide, edtCoverTop, edtCoverBottom}}));

  barColumn = &rtMain().AddGroup({});
  btnColumn = MakeCheckButton(this, "btnColumn", [this](bool aDown) { btnColumnClick(aDown); });
  btnColumn->setIcon(InputPicture(TInputPicture::BaseColumn));
  edtColumnWidth = MakeCurrencyItem(this, "edtColumnWidth");
  edtColumnLength = MakeCurrencyItem(this, "edtColumnLength");
  edtColumnHeight = MakeCurrencyItem(this, "edtColumnHeight");
  barColumn->AddItem(btnColumn);
  barColumn->AddItem(ItemColumns(this, "ColumnColumns", {{edtColumnWidth, edtColumnLength, edtColumnHeight}}));
}

// Releases the editor while the page is still complete, since its window callback captures this;
// the page's Qt children go later, with the base class.
TfrmColumnBase::~TfrmColumnBase() { FEditor.reset(); }

void TfrmColumnBase::FillLists() {
  TfrmCustomRibbon::FillLists();
  FEditor->InitCxComboBox(cmbConcreteStrength, 4000);
  FEditor->InitCxComboBox(cmbConcreteState, 4001);
  FEditor->InitCxCurrencyEdit(edtConcreteAggregate, 4002);
  FEditor->InitCxCurrencyEdit(edtConcreteThickness, 4003);
  for (int i = 0; i < 4; ++i) FEditor->InitCxCurrencyEdit(TcxCurrencyEditProxy(edtEdge[i]), cTagFirstEdgeCenter + i);
  FEditor->InitCxCurrencyEdit(edtCoverSide, 4100);
  FEditor->InitCxCurrencyEdit(edtCoverTop, 4101);
  FEditor->InitCxCurrencyEdit(edtCoverBottom, 4102);
  FEditor->InitCxCurrencyEdit(edtColumnWidth, 4201);
  FEditor->InitCxCurrencyEdit(edtColumnLength, 4202);
  FEditor->InitCxCurrencyEdit(edtColumnHeight, 4203);

  const TAnchorParameterPosition* position = FDm.CurrentPosition();
  // Without a position these stay false, which leaves the edge buttons unchecked and the centring
  // button disabled.
  std::array<bool, 4> isEdge{};
  for (int i = 0; i < 4; ++i) {
    isEdge[i] = position && position->GetIsEdge(i);
    // Keeps setChecked from emitting toggled, so that showing the stored state is not taken for a
    // click.
    const QSignalBlocker quiet(btnEdge[i]);
    btnEdge[i]->setChecked(isEdge[i]);
    btnEdge[i]->setEnabled(position != nullptr);
  }
  // Centring needs two opposite edges: left with right or front with back. Left with front alone
  // leaves it disabled.
  btnEdgeCenter->setEnabled((isEdge[0] && isEdge[2]) || (isEdge[1] && isEdge[3]));
  const bool use = position && position->FBase.FColumn.FUse;
  {
    // Matters more here than for the edges: btnColumnClick has no check for an unchanged state and
    // reports 4200, which refills this page.
    const QSignalBlocker quiet(btnColumn);
    btnColumn->setChecked(use);
  }
  btnColumn->setEnabled(position != nullptr);
  for (QAction* item : {edtColumnWidth, edtColumnLength, edtColumnHeight}) ShowItem(item, use);
  FitPageItems(this);
}

// Ignores a click that matches the stored state, so no change is reported for it. The new state is
// stored before the tag goes out, because a refill on that tag reads it back from the position.
void TfrmColumnBase::btnEdgeClick(int aEdgeIndex, bool aDown) {
  TAnchorParameterPosition* position = FDm.CurrentPosition();
  if (!position || position->GetIsEdge(aEdgeIndex) == aDown) return;
  position->SetIsEdge(aEdgeIndex, aDown);
  FDm.AddParameterChange(cTagFirstEdge + aEdgeIndex);
}

void TfrmColumnBase::btnEdgeCenterClick() {
  // Each pair of opposite real edges at different distances goes to their mean.
  for (int first : {0, 1}) {
    // Looked up anew in each pass rather than kept across the reports of the pass before.
    TAnchorParameterPosition* position = FDm.CurrentPosition();
    const int second = first + 2;
    if (!position || !position->GetIsEdge(first) || !position->GetIsEdge(second)) continue;
    // Both distances are read before either is stored, because each formula needs the two old
    // values. With 100 and 160, the first becomes 100 + 30 and the second 160 - 30, so both end at
    // 130. Both are also stored before the first tag is reported.
    const double a = position->GetEdgeDistCenter(first);
    const double b = position->GetEdgeDistCenter(second);
    if (SameValue(a, b)) continue;
    position->SetEdgeDistCenter(first, a + (b - a) / 2);
    position->SetEdgeDistCenter(second, b + (a - b) / 2);
    FDm.AddParameterChange(cTagFirstEdgeCenter + first);
    FDm.AddParameterChange(cTagFirstEdgeCenter + second);
  }
}

void TfrmColumnBase::btnColumnClick(bool aDown) {
  TAnchorParameterPosition* position = FDm.CurrentPosition();
  if (!position) return;
  position->FBase.FColumn.FUse = aDown;
  FDm.AddParameterChange(cTagBaseColumn);
}

void TfrmColumnBase::LoadResStrings() {
  TfrmCustomRibbon::LoadResStrings();
  barConcrete->SetCaption(ResText("TResAnchor.Concrete"));
  cmbConcreteStrength->setText(BaseText("TResCommon.Strength"));
  cmbConcreteState->setText(BaseText("TResCommon.State"));
  edtConcreteAggregate->setText(BaseText("TResColumn.AggregateSize"));
  edtConcreteThickness->setText(BaseText("TResCommon.Thickness"));
  barEdge->SetCaption(ResText("TResAnchor.ConcreteEdges"));
  for (int i = 0; i < 4; ++i) {
    // The plan's tool buttons show icons only and its fields have no caption, so the tooltips have
    // to name the side.
    btnEdge[i]->setText(BaseText(cSideKeys[i]));
    btnEdge[i]->setToolTip(btnEdge[i]->text());
    edtEdge[i]->setToolTip(BaseText(cSideKeys[i]));
  }
  btnEdgeCenter->setText(BaseText("TResCommon.Centering"));
  btnEdgeCenter->setToolTip(btnEdgeCenter->text());
  barCover->SetCaption(ResText("TResAnchor.ConcreteCover"));
  edtCoverSide->setText(BaseText("TResCommon.Side"));
  edtCoverTop->setText(BaseText("TResCommon.Top"));
  edtCoverBottom->setText(BaseText("TResCommon.Bottom"));
  barColumn->SetCaption(ResText("TResColumn.BaseColumn"));
  btnColumn->setText(BaseText("TResColumn.UseBaseColumn"));
  edtColumnWidth->setText(BaseText("TResCommon.Width"));
  edtColumnLength->setText(BaseText("TResCommon.Length"));
  edtColumnHeight->setText(BaseText("TResCommon.Height"));
  FitPageItems(this);
}

// The refill rereads everything from the position, so it also serves changes made outside this
// page.
void TfrmColumnBase::NotifyChange(std::int32_t aTag) {
  TfrmCustomRibbon::NotifyChange(aTag);
  if (RefreshesBasePage(aTag)) FillLists();
}

}  // namespace korvant
