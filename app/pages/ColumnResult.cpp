/*
 * Rebuilds two groups of captioned bars from the data module's column result. The constructor and
 * every NotifyChange call FillResults, which empties both groups, adds the lines through
 * AddResultBar, and finishes with the page captions and a stretch. Values are utilisations in per
 * cent; BarPosition, BarText and BarColor turn the same value into length, text and colour. No
 * line is stored: Lines reads them back from the group's layout, so a caption must always be added
 * just before its bar.
 */
#include "app/pages/ColumnResult.h"

#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolBox>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

#include "app/framework/ResText.h"
#include "core/FormatSettings.h"
#include "core/FormatText.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/results/ColumnUtils.h"
#include "persist/KorvantUtils.h"

namespace korvant {

namespace {

// These indices must match the order in which the constructor adds the pages to the tool box.
constexpr int cFinalPage = 0;
constexpr int cMountingPage = 1;

QString ResultText(const std::string& aText) { return QString::fromStdString(aText); }

// A group's caption, followed by the decisive load case when there is one.
std::string GroupCaption(const char* aKey, int aDecisiveIndex) {
  // The index counts from zero and the text from one, so index 0 reads as load case 1. A negative
  // index or the largest 32-bit integer means no decisive case; excluding the latter also keeps
  // the + 1 from overflowing.
  std::string caption = ResText(aKey);
  if (aDecisiveIndex >= 0 && aDecisiveIndex < std::numeric_limits<std::int32_t>::max())
    caption += " (" + ResText("TResAnchor.LoadCaseShort") + " " + std::to_string(aDecisiveIndex + 1) + ")";
  return caption;
}

// A group's lines scroll when the panel is shorter than they are.
QScrollArea* Scrolled(QWidget* aControl) {
  auto* area = new QScrollArea;
  // The control follows the width of the area, so long captions wrap; with the horizontal bar
  // switched off they could not be reached otherwise.
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setWidget(aControl);
  return area;
}

QWidget* NewGroupControl(const char* aName) {
  auto* control = new QWidget;
  control->setObjectName(aName);
  auto* layout = new QVBoxLayout(control);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(1);
  return control;
}

}  // namespace

// The group controls are created without a parent; each passes to its scroll area, and that to the
// tool box. FillResults comes last because it needs both groups and both pages in place.
TfrmColumnResult::TfrmColumnResult(Tdm& aDm)
    : nbResult(new QToolBox(lcMain())),
      nbgFinalControl(NewGroupControl("nbgFinalControl")),
      nbgMountingControl(NewGroupControl("nbgMountingControl")),
      FDm(aDm) {
  setObjectName("frmColumnResult");
  nbResult->setObjectName("nbResult");
  nbResult->addItem(Scrolled(nbgFinalControl), QString());
  nbResult->addItem(Scrolled(nbgMountingControl), QString());
  lgMain()->addWidget(nbResult);
  FillResults();
}

void TfrmColumnResult::NotifyChange(std::int32_t aLastChangedItem) {
  TfrmCustom::NotifyChange(aLastChangedItem);
  FillResults();
}

// Takes items out until the layout is empty. The widget is deleted separately because a layout
// item does not own it; the stretch at the end has no widget, only an item.
void TfrmColumnResult::ClearGroup(QWidget* aGroupControl) {
  QLayout* layout = aGroupControl->layout();
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) delete widget;
    delete item;
  }
}

void TfrmColumnResult::FillResults() {
  // One repaint per change.
  setUpdatesEnabled(false);
  ClearGroup(nbgFinalControl);
  ClearGroup(nbgMountingControl);
  // Both stay at -1 when there is no result or no position, which leaves the page captions without
  // a load case.
  int decisiveFinal = -1;
  int decisiveMounting = -1;
  const TColumnCalcResultItem* result = FDm.CurrentColumnResult();
  const TAnchorParameterPosition* position = FDm.CurrentPosition();
  if (result && position) {
    TProofInfoList proofs;
    result->GetProofInfo(proofs, *position);
    // The proofs are walked twice, once per stage, so that each group keeps the order GetProofInfo
    // delivered while the safety factor and fire bars follow the final-state proofs.
    for (const auto& proof : proofs)
      if (proof->Stage == TStage::stage2)
        AddResultBar(nbgFinalControl, TColumnUtils::ProofName(proof->ProofClassName), proof->Utilisation);
    const TLoad* finalLoad = position->FLoad.CurrentLoadFinal();
    // Safety factors are shown only for a final load that exists and is not zero. A factor of 2
    // gives 10000 / 2 / 101 = 49.5 %. The hint has to be set before another line is added, because
    // it finds its caption as the last line of the group.
    if (finalLoad && !finalLoad->IsZero()) {
      // The safety factor shown as a utilisation: 1.01 is 99 %, +∞ (no final case) is 0.
      SetSafetyFactorHint(AddResultBar(nbgFinalControl, ResText("TResColumn.ProofSafetyFactorColumn"),
                                       10000.0 / result->GetCriticalSaftyFactor() / 101.0),
                          result->GetCriticalSaftyFactor());
      SetSafetyFactorHint(AddResultBar(nbgFinalControl, ResText("TResColumn.ProofSafetyFactorJoint"),
                                       10000.0 / result->GetCriticalSaftyFactorJoint() / 101.0),
                          result->GetCriticalSaftyFactorJoint());
    }
    if (!position->FLoad.FFire.FValues.IsZero())
      AddResultBar(nbgFinalControl, ResText("TResColumn.ProofBendingDesignFire"), result->GetCriticalFireUtilisation());
    for (const auto& proof : proofs)
      if (proof->Stage == TStage::stage1)
        AddResultBar(nbgMountingControl, TColumnUtils::ProofName(proof->ProofClassName), proof->Utilisation);
    // A utilisation of zero gets no line at all here, unlike the proofs above, which are listed
    // whatever their value.
    if (const double column = result->GetCriticalBendingResultUtilisationS1(); column > 0)
      AddResultBar(nbgMountingControl, ResText("TResColumn.ProofBendingDesignColumn"), column);
    if (const double joint = result->GetCriticalBendingResultJointUtilisationS1(); joint > 0)
      AddResultBar(nbgMountingControl, ResText("TResColumn.ProofBendingDesignJoint"), joint);
    decisiveFinal = result->ColumnResultListS2.GetDecisiveLoadCaseIndex();
    decisiveMounting = result->ColumnResultListS1.GetDecisiveLoadCaseIndex();
  }
  nbResult->setItemText(cFinalPage, ResultText(GroupCaption("TResColumn.FinalState", decisiveFinal)));
  nbResult->setItemText(cMountingPage, ResultText(GroupCaption("TResColumn.MountingState", decisiveMounting)));
  for (QWidget* group : {nbgFinalControl, nbgMountingControl}) {
    // The count must be tested before the stretch is added, since the stretch is a layout item too
    // and the group would no longer look empty.
    if (group->layout()->count() == 0) AddResultLabel(group, ResText("TResCommon.CalculationResultNotAvailable"));
    static_cast<QVBoxLayout*>(group->layout())->addStretch(1);
  }
  // Every path through this method has to arrive here; a return added further up would leave the
  // panel without repaints.
  setUpdatesEnabled(true);
}

QLabel* TfrmColumnResult::AddResultLabel(QWidget* aGroupControl, const std::string& aText) {
  auto* label = new QLabel(ResultText(aText), aGroupControl);
  label->setWordWrap(true);
  aGroupControl->layout()->addWidget(label);
  return label;
}

// Adds the caption first and the bar second, the order Lines relies on to pair them. The value
// goes in unrounded and unlimited: 130 fills the bar, while its text still reads 130.0 %.
QProgressBar* TfrmColumnResult::AddResultBar(QWidget* aGroupControl, const std::string& aText, double aValue) {
  QLabel* caption = AddResultLabel(aGroupControl, aText);
  auto* bar = new QProgressBar(aGroupControl);
  bar->setRange(0, 100);
  bar->setValue(BarPosition(aValue));
  bar->setTextVisible(true);
  bar->setAlignment(Qt::AlignCenter);
  bar->setFormat(BarText(aValue));
  QPalette palette = bar->palette();
  palette.setColor(QPalette::Highlight, BarColor(aValue));
  palette.setColor(QPalette::HighlightedText, Qt::black);
  palette.setColor(QPalette::Text, Qt::black);
  bar->setPalette(palette);
  // Bars are five pixels lower than the style suggests but never under twelve: a hint of 22 gives
  // 17, a hint of 15 gives 12.
  bar->setFixedHeight(std::max(bar->sizeHint().height() - 5, 12));
  caption->setBuddy(bar);
  aGroupControl->layout()->addWidget(bar);
  return bar;
}

void TfrmColumnResult::SetSafetyFactorHint(QProgressBar* aBar, double aSafetyFactor) {
  // The report prints the safety factor itself; the hint gives it and its inverse beside the
  // bar's 100 / (1.01 SF), so that the engineer can match the two.
  const bool finite = std::isfinite(aSafetyFactor) && aSafetyFactor > 0;
  // For a factor of 2 the hint shows 2.00 and 50.0, next to a bar at 49.5 %. An infinite factor
  // gives the infinity sign and 0.0.
  const std::string factor = finite ? FormatFixed(aSafetyFactor, 2) : std::string("\u221E");
  const std::string inverse = FormatFixed(finite ? 100.0 / aSafetyFactor : 0.0, 1);
  const QString hint = ResultText(Format(ResText("TResColumn.SafetyFactorHint"), {factor, inverse}));
  aBar->setToolTip(hint);
  // The bar must be the newest line of its group, for the caption is taken from the last entry of
  // Lines.
  if (QWidget* caption = Lines(aBar->parentWidget()).back().Caption) caption->setToolTip(hint);
}

// Each label opens a line and the next bar completes it. The stretch has no widget, so both casts
// yield null and it is passed over; a text line keeps a null bar.
std::vector<TfrmColumnResult::TResultLine> TfrmColumnResult::Lines(const QWidget* aGroupControl) {
  std::vector<TResultLine> lines;
  const QLayout* layout = aGroupControl->layout();
  for (int i = 0; i < layout->count(); ++i) {
    QWidget* widget = layout->itemAt(i)->widget();
    if (auto* label = qobject_cast<QLabel*>(widget)) lines.push_back({label, nullptr});
    else if (auto* bar = qobject_cast<QProgressBar*>(widget); bar && !lines.empty()) lines.back().Bar = bar;
  }
  return lines;
}

QString TfrmColumnResult::BarText(double aValue) {
  // An undefined value is shown as the failure it is, never as a number.
  if (!std::isfinite(aValue)) return QString::fromUtf8("\u221E");
  return ResultText(Format("%.1f %%", {aValue}));
}

QColor TfrmColumnResult::BarColor(double aValue) {
  // An undefined or infinite value is replaced by the largest double, so that StressColor gets a
  // finite number far above its upper limit of 100.
  const double value = std::isfinite(aValue) ? aValue : std::numeric_limits<double>::max();
  const auto color = static_cast<std::uint32_t>(TKorvantUtils::StressColor(value, 0, 100));
  // Red sits in the lowest byte, then green, then blue: 0x00FFFF is split into 255, 255, 0, which
  // is yellow.
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

int TfrmColumnResult::BarPosition(double aValue) {
  // The finite test comes first, so an undefined value fills the bar just as infinity does. The
  // fraction is cut off, not rounded: 99.96 stops at 99 although its text reads 100.0 %, and the
  // bar is full only from 100 on.
  if (!std::isfinite(aValue) || aValue >= 100) return 100;
  if (!(aValue > 0)) return 0;
  return static_cast<int>(aValue);
}

}  // namespace korvant
