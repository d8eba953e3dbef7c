#include "app/ColumnParts.h"

#include <QLayout>
#include <QOpenGLContext>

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
