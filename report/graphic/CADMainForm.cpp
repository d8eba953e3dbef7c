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

void TCADMainForm::AdoptDocument(TDocumentPtr aDocument) {
  if (aDocument.get() == FDocument.get()) {
    // The same document with another way to free it: the old owner lets go without freeing.
    static_cast<void>(FDocument.release());
  } else {
    FormDestroy();
  }
  FDocument = std::move(aDocument);
}

void TCADMainForm::EnsureDocument() {
  if (FDocument != nullptr) return;
  FDocument = TDocumentPtr(new TCAD_Document(), [](TCAD_Document* d) { delete d; });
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

void TCADMainForm::ChangeToDrawing() {
  EnsureDocument();
  FDocument->New(true);
  TCAD_View& view = *FDocument->CurrentView();
  view.SetVisibleZoomButtons(cDrawingZoomButtons);
  view.SetScrollsVisible(true);
}

void TCADMainForm::FormClose() {
  if (OnFormClose) OnFormClose();
}

void TCADMainForm::FormDestroy() {
  std::lock_guard<std::recursive_mutex> guard(HostFormLock());
  if (FDocument == nullptr) return;
  FHost.DetachView();
  // The freer is called here, not by the pointer's reset: a freer that throws must reach the
  // caller with the form already empty (a unique_ptr's reset may not throw).
  TDocumentFreer freer = std::move(FDocument.get_deleter());
  TCAD_Document* doc = FDocument.release();
  FDocument = TDocumentPtr(nullptr, TDocumentFreer());
  if (freer) freer(doc);
}

}  // namespace korvant
