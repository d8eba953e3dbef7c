#pragma once
// The host form of a CAD document: it owns the document (and with it the view) and frees it under
// one process-wide lock, so that freeing a document never overlaps another holder of that lock.

#include <functional>
#include <memory>
#include <mutex>

#include "cad/document/CADDocument.h"
#include "report/graphic/ViewHost.h"

namespace korvant {

// The one lock of all host forms; re-entrant for the holding thread.
std::recursive_mutex& HostFormLock();

class TCADMainForm {
 public:
  // How the document is freed; tests put in one that fails.
  using TDocumentFreer = std::function<void(TCAD_Document*)>;
  using TDocumentPtr = std::unique_ptr<TCAD_Document, TDocumentFreer>;
  // The zoom buttons of the drawing form: zoom all (1), zoom window (4), zoom in (8) and zoom
  // out (16) of the view's strip.
  static constexpr int cDrawingZoomButtons = 1 | 4 | 8 | 16;

  explicit TCADMainForm(IViewHost& aHost);
  ~TCADMainForm();
  TCADMainForm(const TCADMainForm&) = delete;
  TCADMainForm& operator=(const TCADMainForm&) = delete;

  TCAD_Document* Document() const { return FDocument.get(); }
  IViewHost& Host() const { return FHost; }
  std::function<void()> OnFormClose;

  // Waits 200 ms (the host's pause), creates the document when there is none with a view of its
  // own, empties it with a standard floor, and sets buttons, a white client area and the bars.
  void ChangeToDraftwerk(bool ScrollsVisible_, int BtnVisible_);
  // The same without the pause and the colour: the drawing form's zoom buttons, bars shown. The
  // drawing form always opens editable: no caller ever asked for a read-only one, so the flag
  // the form took is gone.
  void ChangeToDrawing();
  void FormClose();
  // Frees the document under the lock (released also when freeing throws); idempotent.
  void FormDestroy();
  // Hands a document to the form with the way to free it (the one it holds is freed first unless
  // it is the same); tests use it to watch the freeing.
  void AdoptDocument(TDocumentPtr aDocument);

 private:
  void EnsureDocument();
  IViewHost& FHost;
  TDocumentPtr FDocument{nullptr, TDocumentFreer()};
};

}  // namespace korvant
