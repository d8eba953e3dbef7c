#include "report/graphic/CADMainForm.h"

#include "core/WinColors.h"
#include "report/graphic/KorvantGraphicDataModule.h"

namespace korvant {

std::recursive_mutex& HostFormLock() {
  static std::recursive_mutex lock;
  return lock;
}

TCADMainForm::TCADMainForm(IViewHost& aHost) : FHost(aHost) {}

TCADMainForm::~TCADMainForm() {
  try {
    FormDestroy();
  } catch (...) {
    // The lock is released and the reference dropped; a destructor reports nothing.
  }
}

void TCADMainForm::AdoptDocument(TCAD_Document* aDocument, TDocumentFreer aFreer) {
  if (aDocument != FDocument) FormDestroy();
  FDocument = aDocument;
  FFreer = std::move(aFreer);
}

void TCADMainForm::EnsureDocument() {
  if (FDocument != nullptr) return;
  FDocument = new TCAD_Document();
  FFreer = [](TCAD_Document* d) { delete d; };
  FDocument->Initialize(std::make_unique<TCAD_View>());
  FDocument->SetTextFontManager(GraphicFontManager());
  FDocument->CurrentView()->Resize(FHost.Width(), FHost.Height());
  FHost.AttachView(*FDocument->CurrentView());
}

void TCADMainForm::ChangeToDraftwerk(bool ScrollsVisible_, int BtnVisible_) {
  // The document is made at once and nothing waits: the graphic sets it up right after.
  EnsureDocument();
  FDocument->New(true);
  TCAD_View& view = *FDocument->CurrentView();
  view.SetVisibleZoomButtons(BtnVisible_);
  view.SetClientAreaColor(clWhite);
  view.SetScrollsVisible(ScrollsVisible_);
}

void TCADMainForm::ChangeToDrawing(bool /*readonly_*/) {
  EnsureDocument();
  FDocument->New(true);
  TCAD_View& view = *FDocument->CurrentView();
  view.SetVisibleZoomButtons(29);
  view.SetScrollsVisible(true);
}

void TCADMainForm::FormClose() {
  if (OnFormClose) OnFormClose();
}

void TCADMainForm::FormDestroy() {
  std::lock_guard<std::recursive_mutex> guard(HostFormLock());
  if (FDocument != nullptr) FHost.DetachView();
  TCAD_Document* doc = FDocument;
  FDocument = nullptr;
  TDocumentFreer freer = std::move(FFreer);
  FFreer = nullptr;
  if (doc != nullptr && freer) freer(doc);
}

}  // namespace korvant
