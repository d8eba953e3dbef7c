#include "report/column/ColumnReportGraphics.h"

#include "cad/fonts/FreeTypeFontManager.h"
#include "report/graphic/KorvantGraphicDataModule.h"
#include "report/graphic/ViewHost.h"

namespace korvant {

TColumnReportGraphics::TColumnReportGraphics(Tdm& aDm)
    : TColumnReportGraphics(std::make_unique<TDataModuleInputs>(aDm)) {}

TColumnReportGraphics::TColumnReportGraphics(std::unique_ptr<IGraphicInputSource> aInputs)
    : FInputs(std::move(aInputs)) {
  // The report is printed on a worker thread while the screen's view may draw: its graphics keep
  // their texts' glyphs in a font manager of their own.
  const TGraphicFontManagerScope fonts(std::make_shared<TFreeTypeFontManager>());
  const int size = TColumnGraphicReport::PictureSize;
  FGraphic = std::make_unique<TColumnGraphic>(std::make_unique<TOffscreenViewHost>(size, size), *FInputs);
  FGraphic_Skizze = std::make_unique<TColumnGraphicReport>(std::make_unique<TOffscreenViewHost>(size, size), *FInputs);
  // Printed pictures stand on white, without the screen's backdrop and axis cross; the scene is
  // drawn lit, as the backdrop leaves the frame on screen.
  const auto hook = [](TRenderContextInfo& rci, bool, bool) { rci.GLStates.Enable(gl::LIGHTING); };
  FGraphic->Document().OnBeforeRender = hook;
  FGraphic_Skizze->Document().OnBeforeRender = hook;
}

TColumnReportGraphics::~TColumnReportGraphics() {
  FGraphic_Skizze.reset();
  FGraphic.reset();
}

QImage TColumnReportGraphics::DrawImage_Shoes() {
  QImage image;
  FGraphic_Skizze->DrawImage_Shoes(image);
  return image;
}

QImage TColumnReportGraphics::DrawImage_Column() {
  QImage image;
  FGraphic_Skizze->DrawImage_Column(image);
  return image;
}

TLoadCasesOffScope::TLoadCasesOffScope(TAnchorParameterPosition* aPosition) : FPosition(aPosition) {
  if (FPosition == nullptr) return;
  FMounting = FPosition->FLoad.FCurrentLoadMountingIndex;
  FFinal = FPosition->FLoad.FCurrentLoadFinalIndex;
  FPosition->FLoad.FCurrentLoadMountingIndex = -1;
  FPosition->FLoad.FCurrentLoadFinalIndex = -1;
}

TLoadCasesOffScope::~TLoadCasesOffScope() {
  if (FPosition == nullptr) return;
  FPosition->FLoad.FCurrentLoadMountingIndex = FMounting;
  FPosition->FLoad.FCurrentLoadFinalIndex = FFinal;
}

QImage TColumnReportGraphics::CreateImage_Joint() { return FGraphic_Skizze->CreateImage_Joint(); }

QImage TColumnReportGraphics::DrawImage_SystemView(int aWidth, int aHeight) {
  // The view shows no loads (the report's chapter switches them off too; drawn on its own the
  // picture must not show them either).
  const TLoadCasesOffScope noLoads(FInputs->Current().Position);
  FGraphic->Rebuild_ResetView();
  QImage image(aWidth, aHeight, QImage::Format_RGBA8888);
  FGraphic->DrawToBitmap(image, 1.1);
  return image.convertToFormat(QImage::Format_RGB888);
}

}  // namespace korvant
