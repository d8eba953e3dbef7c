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
#include "design/model/TypeHelpers.h"
#include "report/ReportPdf.h"

namespace korvant {

namespace {

// Tags the stand-ins report, as the real pages will.
constexpr std::int32_t cTagShoeSize = 5004;

QString Q(const std::string& aText) { return QString::fromStdString(aText); }

// A ribbon page whose groups show what the project holds: one stand-in for the input pages
// still to come. Items are made once and only changed afterwards, so a click on
// an item can report a change that renews the main ribbon's copies of this page's groups.
class TfrmRibbonStandIn : public TfrmCustomRibbon {
 public:
  TfrmRibbonStandIn(TPageId aId, Tdm& aDm) : FId(aId), FDm(aDm) {
    setObjectName(QString("StandIn%1").arg(static_cast<int>(aId)));
    switch (FId) {
      case TPageId::Product: BuildProduct(); break;
      default:
        FInfo = new QAction(this);
        rtMain().AddGroup({}).AddItem(FInfo);
        break;
    }
  }

  void LoadResStrings() override {
    const auto& groups = rtMain().Groups();
    switch (FId) {
      case TPageId::Standard: groups[0]->SetCaption(ResText("TResCommon.DesignStandard")); break;
      case TPageId::Product:
        groups[0]->SetCaption(ResText("TResColumn.ColumnShoe"));
        groups[1]->SetCaption(ResText("TResAnchor.Anchor"));
        FShoes->Action()->setToolTip(Q(ResText("TResColumn.ColumnShoe")));
        break;
      case TPageId::ProductInfo: groups[0]->SetCaption(ResText("TResCommon.ProductInformation")); break;
      default: break;
    }
  }

  void NotifyChange(std::int32_t /*aLastChangedItem*/) override { FillLists(); }

  void FillLists() override {
    const TAnchorParameterPosition* position = FDm.CurrentPosition();
    switch (FId) {
        break;
      case TPageId::Standard:
        FInfo->setText(position ? Q(TDesignStandardTypeHelper::ToString(position->FDesignStandard)) : QString());
        FInfo->setIcon(KorvantImage(position && position->FDesignStandard == TDesignStandardType::EN1992_DEU ? imgGerman
                                                                                                            : imgEurocode));
        break;
      case TPageId::Product: FillProduct(); break;
      case TPageId::ProductInfo:
        FInfo->setText(FDm.CurrentAnchor() ? Q(FDm.CurrentAnchor()->Bezeichnung) : QString());
        break;
      default: break;
    }
  }

 private:
  void BuildProduct() {
    FShoes = std::make_unique<TRibbonGallery>(this);
    FShoes->Action()->setObjectName("ColumnShoeGallery");
    TRibbonGallery::TGroup* group = AddGalleryGroup(*FShoes, {});
    for (const auto& shoe : FDm.ColumnDbProvider().ColumnShoes()) {
      QAction* item = AddGalleryItem(group, *FShoes, shoe->Name(), {});
      item->setData(shoe->Id());
    }
    FShoes->OnItemClick = [this](QAction* aItem) {
      RunGuarded(nullptr, [this, aItem] {
        TAnchorParameterPosition* position = FDm.CurrentPosition();
        if (!position || position->FProduct.FColumnShoeId == aItem->data().toInt()) return;
        position->FProduct.FColumnShoeId = aItem->data().toInt();
        FDm.AddParameterChange(cTagShoeSize);
      });
    };
    rtMain().AddGroup({}).AddItem(FShoes->Action());
    FInfo = new QAction(this);
    rtMain().AddGroup({}).AddItem(FInfo);
  }

  void FillProduct() {
    const TDbColumnShoe* shoe = FDm.CurrentColumnShoe();
    QAction* selected = nullptr;
    for (const auto& group : FShoes->Groups())
      for (QAction* item : group->Items)
        if (shoe && item->data().toInt() == shoe->Id()) selected = item;
    FShoes->SetSelected(selected);
    ShowGallerySelection(*FShoes, {});
    FInfo->setText(FDm.CurrentAnchor() ? Q(FDm.CurrentAnchor()->Bezeichnung) : QString());
  }

  TPageId FId;
  Tdm& FDm;
  QAction* FInfo = nullptr;
  std::unique_ptr<TRibbonGallery> FShoes;
};

// A docked panel: positions, decisive proofs, messages; the interaction diagrams stay blank.
class TfrmPanelStandIn : public TfrmCustom {
 public:
  TfrmPanelStandIn(TPageId aId, Tdm& aDm) : FId(aId), FDm(aDm), FList(new QListWidget(lcMain())) {
    setObjectName(QString("StandIn%1").arg(static_cast<int>(aId)));
    lgMain()->addWidget(FList);
  }

  void NotifyChange(std::int32_t /*aLastChangedItem*/) override {
    FList->clear();
    switch (FId) {
      case TPageId::Result: {
        const TColumnCalcResultItem* result = FDm.CurrentColumnResult();
        const TAnchorParameterPosition* position = FDm.CurrentPosition();
        if (!result || !position) break;
        TProofInfoList proofs;
        result->GetProofInfo(proofs, *position);
        for (const auto& proof : proofs)
          FList->addItem(Q(FormatFixed(proof->Utilisation, 1) + " %  " + TColumnUtils::ProofName(proof->ProofClassName)));
        break;
      }
      case TPageId::Message: {
        auto add = [this](const TDuebelPlausibilityList& aList) {
          for (const auto& item : aList.FItems) FList->addItem(Q(item->FText));
        };
        add(FDm.Result().GlobalPlausibilities);
        if (const TColumnCalcResultItem* result = FDm.CurrentColumnResult()) add(result->LocalPlausibilities);
        break;
      }
      default: break;
    }
  }

 private:
  TPageId FId;
  Tdm& FDm;
  QListWidget* FList;
};

}  // namespace

std::unique_ptr<TfrmCustom> MakeStandInPage(TPageId aId, Tdm& aDm) {
  switch (aId) {
    case TPageId::Result:
    case TPageId::Message:
    case TPageId::ResultGraph: return std::make_unique<TfrmPanelStandIn>(aId, aDm);
    default: return std::make_unique<TfrmRibbonStandIn>(aId, aDm);
  }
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
  // The first final load case, so that a changed load shows in the report.
  if (const TAnchorParameterPosition* position = FDm.CurrentPosition(); position && !position->FLoad.FValuesFinal.empty())
    label("Nd = " + FormatFixed(position->FLoad.FValuesFinal[0]->FForceZ.GetValueIn(TForceUnit::fu_kN), 2) + " kN", 20000,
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
