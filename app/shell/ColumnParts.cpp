#include "app/shell/ColumnParts.h"

#include <QLayout>
#include <QOpenGLContext>

#include "app/editors/AnchorEditorFixture.h"
#include "app/editors/AnchorEditorLoad.h"
#include "app/framework/CustomEditors.h"
#include "design/column/ColumnCalc.h"
#include "design/datamodule/CustomDataModule.h"
#include "report/column/ColumnReport.h"
#include "report/column/ColumnReportGraphics.h"
#include "report/graphic/ColumnGraphic.h"
#include "report/graphic/GraphicInputs.h"
#include "report/graphic/qt/QtViewHost.h"

namespace korvant {

// ---- 3-D view -----------------------------------------------------------------------------

namespace {
// Whether the platform gives a GL context at all (not so on the offscreen platform without a
// display); asked once.
bool OpenGLAvailable() {
  static const bool available = [] {
    QOpenGLContext probe;
    return probe.create();
  }();
  return available;
}

// The window of the program's 3-D view: without GL the panel stays white and the scene is still
// built, so that the program runs (and its tests) where no GL widget can show.
class TProgramViewHost : public TQtViewHost {
 public:
  using TQtViewHost::TQtViewHost;
  void AttachView(TCAD_View& aView) override {
    if (OpenGLAvailable()) TQtViewHost::AttachView(aView);
  }
};
// One of the view's own editors (column or loads) behind the graphic's editor hook: it shows its
// own number edit in the window, which it sets up for the clicked parameter; leaving the edit
// stores the value into the current position, reports the tag like a page's control and lets
// the graphic hide the edit.
class TGraphicEditorBridge : public IGraphicEditor {
 public:
  TGraphicEditorBridge(std::unique_ptr<TCustomEditors> aEditors, TQtViewHost& aHost)
      : FEditors(std::move(aEditors)), FHost(aHost), FBox(new TCurrencyEdit(&aHost)) {
    FBox->hide();
    FEditors->SetOnGrafikEditExit([this](QObject*) {
      if (OnGrafikEditExit) OnGrafikEditExit();
    });
  }
  void InitCxCurrencyEdit_Grafik(IViewHost& /*aHost*/, std::int32_t aTag) override {
    FHost.SetEditBox(*FBox);
    FEditors->InitCxCurrencyEdit_Grafik(FBox, aTag);
  }
  TCurrencyEdit& Box() const { return *FBox; }

 private:
  std::unique_ptr<TCustomEditors> FEditors;
  TQtViewHost& FHost;
  TCurrencyEdit* FBox;  // a child of the window
};

}  // namespace

TColumnGraphicPart::TColumnGraphicPart(QWidget* aParent, Tdm& aDm)
    : FInputs(std::make_unique<TDataModuleInputs>(aDm)) {
  auto host = std::make_unique<TProgramViewHost>(aParent);
  FHost = host.get();
  FHost->setObjectName("ColumnGraphic");
  if (aParent != nullptr) {
    FHost->resize(aParent->size());
    if (aParent->layout() != nullptr) aParent->layout()->addWidget(FHost);
  }
  FGraphic = std::make_unique<TColumnGraphic>(std::move(host), *FInputs);
  FGraphic->SetEditors(std::make_unique<TGraphicEditorBridge>(std::make_unique<TAnchorEditorFixture>(aDm), *FHost),
                       std::make_unique<TGraphicEditorBridge>(std::make_unique<TAnchorEditorLoad>(aDm), *FHost));
}

// The graphic frees its window; the data module's inputs go after it.
TColumnGraphicPart::~TColumnGraphicPart() { FGraphic.reset(); }

QWidget* TColumnGraphicPart::Widget() { return FHost; }
void TColumnGraphicPart::NotifyChange(std::int32_t aTag) { FGraphic->NotifyChange(aTag); }
void TColumnGraphicPart::LoadResStrings() { FGraphic->LoadResStrings(); }
void TColumnGraphicPart::Rebuild_ResetView_ZoomAll() { FGraphic->Rebuild_ResetView_ZoomAll(); }

// ---- report -------------------------------------------------------------------------------

TColumnReportPart::TColumnReportPart(Tdm& aDm, std::function<std::string()> aTitle, bool aWithPictures)
    : FTitle(std::move(aTitle)),
      FPictures(aWithPictures ? std::make_unique<TColumnReportGraphics>(aDm) : nullptr),
      FReport(std::make_unique<TColumnReport>(aDm)) {
  FReport->SetPictures(FPictures.get());
}

TColumnReportPart::~TColumnReportPart() {
  FReport.reset();
  FPictures.reset();
}

const QByteArray& TColumnReportPart::Print() {
  if (FTitle) FReport->SetAppTitle(FTitle());
  return FReport->Print();
}

const QByteArray& TColumnReportPart::PDFStream() const { return FReport->PDFStream(); }
void TColumnReportPart::LoadResStrings() { FReport->LoadResStrings(); }

// ---- calculation --------------------------------------------------------------------------

TColumnCalcRunner::TColumnCalcRunner(Tdm& aDm) : FCalc(std::make_unique<TColumnCalc>(aDm)) {}
TColumnCalcRunner::~TColumnCalcRunner() = default;
void TColumnCalcRunner::NotifyChange(std::int32_t aTag) { FCalc->NotifyChange(aTag); }

}  // namespace korvant
