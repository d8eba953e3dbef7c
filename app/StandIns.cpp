#include "app/StandIns.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "app/ResText.h"
#include "app/ShellGuard.h"
#include "core/FormatSettings.h"
#include "design/column/ColumnCalc.h"
#include "design/results/ColumnUtils.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/LengthValues.h"
#include "design/model/TypeHelpers.h"
#include "report/ReportPdf.h"

namespace korvant {

namespace {

QString Q(const std::string& aText) { return QString::fromStdString(aText); }

std::string Millimetres0(double aValue) { return FormatFixed(aValue, 0) + " mm"; }

// A ribbon page whose groups show what the project holds: one stand-in for the input pages
// still to come. Items are made once and only changed afterwards, so a click on
// an item can report a change that renews the main ribbon's copies of this page's groups.
class TfrmRibbonStandIn : public TfrmCustomRibbon {
 public:
  TfrmRibbonStandIn(TPageId aId, Tdm& aDm) : FId(aId), FDm(aDm) {
    setObjectName(QString("StandIn%1").arg(static_cast<int>(aId)));
    switch (FId) {
      case TPageId::Load:
        FFinal = &rtMain().AddGroup({});
        FMounting = &rtMain().AddGroup({});
        break;
      default:
        FInfo = new QAction(this);
        rtMain().AddGroup({}).AddItem(FInfo);
        break;
    }
  }

  void LoadResStrings() override {
    const auto& groups = rtMain().Groups();
    switch (FId) {
      case TPageId::Base: groups[0]->SetCaption(ResText("TResAnchor.BaseMaterial")); break;
      case TPageId::Fixture: groups[0]->SetCaption(ResText("TResColumn.Column")); break;
      case TPageId::Load:
        FFinal->SetCaption(ResText("TResColumn.FinalState"));
        FMounting->SetCaption(ResText("TResColumn.MountingState"));
        break;
      case TPageId::Fire: groups[0]->SetCaption(ResText("TResColumn.FireLoad")); break;
      default: break;
    }
  }

  void NotifyChange(std::int32_t /*aLastChangedItem*/) override { FillLists(); }

  void FillLists() override {
    const TAnchorParameterPosition* position = FDm.CurrentPosition();
    switch (FId) {
      case TPageId::Base:
        FInfo->setText(position ? Q(Millimetres0(InMm(position->FBase.FThickness))) : QString());
        break;
      case TPageId::Fixture:
        FInfo->setText(position ? Q(Millimetres0(position->FFixture.FOutline.DiffX()) + " × " +
                                    Millimetres0(position->FFixture.FOutline.DiffY()))
                                : QString());
        break;
      case TPageId::Load: FillLoads(); break;
      case TPageId::Fire:
        FInfo->setText(position ? Q(TFireResistanceClassTypeHelper::ToString(position->FLoad.FFire.FResistanceClass))
                                : QString());
        break;
      default: break;
    }
  }

 private:
  // One item per load case; the mounting group only when mounting loads are given.
  void FillLoads() {
    const TAnchorParameterPosition* position = FDm.CurrentPosition();
    FillLoadItems(*FFinal, FFinalItems, position ? &position->FLoad.FValuesFinal : nullptr);
    FillLoadItems(*FMounting, FMountingItems, position ? &position->FLoad.FValuesMounting : nullptr);
    FMounting->SetHidden(!position || position->FLoad.FValuesMounting.IsZero());
  }

  void FillLoadItems(TRibbonGroup& aGroup, std::vector<QAction*>& aItems, const TLoadList* aLoads) {
    const int count = aLoads ? aLoads->Count() : 0;
    while (static_cast<int>(aItems.size()) < count) {
      aItems.push_back(new QAction(this));
      aGroup.AddItem(aItems.back());
    }
    for (int i = 0; i < static_cast<int>(aItems.size()); ++i) {
      QAction* item = aItems[static_cast<std::size_t>(i)];
      item->setVisible(i < count);
      if (i < count) {
        const std::string& name = (*aLoads)[i]->FName;
        item->setText(name.empty() ? QString::number(i + 1) : Q(name));
      }
    }
  }

  TPageId FId;
  Tdm& FDm;
  QAction* FInfo = nullptr;
  TRibbonGroup* FFinal = nullptr;
  TRibbonGroup* FMounting = nullptr;
  std::vector<QAction*> FFinalItems;
  std::vector<QAction*> FMountingItems;
};

}  // namespace

std::unique_ptr<TfrmCustom> MakeStandInPage(TPageId aId, Tdm& aDm) {
  return std::make_unique<TfrmRibbonStandIn>(aId, aDm);
}

// ---- 3-D view, report, calculation --------------------------------------------------------

TColumnGraphicStandIn::TColumnGraphicStandIn(QWidget* aParent) : FWidget(new QWidget(aParent)) {
  FWidget->setObjectName("GraphicStandIn");
  FWidget->setAutoFillBackground(true);
  QPalette palette = FWidget->palette();
  palette.setColor(QPalette::Window, Qt::white);
  FWidget->setPalette(palette);
  if (aParent && aParent->layout()) aParent->layout()->addWidget(FWidget);
}

TColumnGraphicStandIn::~TColumnGraphicStandIn() { delete FWidget; }

TColumnReportStandIn::TColumnReportStandIn(Tdm& aDm, std::function<std::string()> aTitle)
    : FDm(aDm), FTitle(std::move(aTitle)) {}

const QByteArray& TColumnReportStandIn::Print() {
  TReportDocument document;
  document.Title = FTitle();
  auto label = [&document](const std::string& aText, TReportUnits aTop, int aSize) {
    auto* item = document.Detail().Add<TReportLabel>();
    item->Caption = aText;
    item->Top = aTop;
    item->AutoSize = true;
    item->Font = {"Arial", static_cast<double>(aSize), {}, clBlack};
  };
  label(FTitle(), 0, 16);
  label(FDm.Project().Name(), 12000, 12);
  if (const TAnchorParameterPosition* position = FDm.CurrentPosition()) label(position->Name(), 17500, 10);
  // The first final load case, so that a changed load shows in the report.
  if (const TAnchorParameterPosition* position = FDm.CurrentPosition(); position && !position->FLoad.FValuesFinal.empty())
    label("Nd = " + FormatFixed(position->FLoad.FValuesFinal[0]->FForceZ.GetValueIn(TForceUnit::fu_kN), 2) + " kN", 23000,
          10);
  document.Detail().Height = 30000;
  const TReportLayout layout = PrintReportToPdf(document, FPDFStream, {true, false, 106, {}});
  FFirstPage = PaintReportThumbnail(document, layout, 0, 600);
  return FPDFStream;
}

TColumnCalcRunner::TColumnCalcRunner(Tdm& aDm) : FCalc(std::make_unique<TColumnCalc>(aDm)) {}
TColumnCalcRunner::~TColumnCalcRunner() = default;
void TColumnCalcRunner::NotifyChange(std::int32_t aTag) { FCalc->NotifyChange(aTag); }

}  // namespace korvant
