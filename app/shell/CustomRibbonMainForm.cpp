/*
 * Hosts the ribbon window's start and end: a numeric first argument is kept as a parent's window
 * handle, and show, close and drop events are passed on to virtual hooks. When the window goes,
 * ReleaseWindow posts a show request to that parent and then saves the window state, at most once
 * per window.
 */
#include "app/shell/CustomRibbonMainForm.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <charconv>
#include <filesystem>

#include "app/framework/DialogSeam.h"

namespace korvant {

namespace {
// The show-window request the parent receives when the main window goes.
constexpr int cParentShowCode = 99;
}  // namespace

TfrmCustomRibbonMain::TfrmCustomRibbonMain(const std::vector<std::string>& aArguments)
    : FRibbon(new TRibbon(this)), FBackstage(nullptr) {
  setMenuWidget(FRibbon);
  FBackstage = new TBackstageView(this);
  ReadCommandLine(aArguments);
}

TfrmCustomRibbonMain::~TfrmCustomRibbonMain() { ReleaseWindow(); }

long long TfrmCustomRibbonMain::ParentHandleOf(const std::vector<std::string>& aArguments) {
  if (aArguments.empty()) return 0;
  const std::string& first = aArguments.front();
  long long handle = 0;
  const auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), handle);
  // The whole argument must be one number that fits: "1234" gives 1234, while "12ab" stops at the
  // "a" and gives 0.
  if (error != std::errc() || end != first.data() + first.size()) return 0;
  std::error_code ec;
  // An existing file named "2024" counts as a file, not as a handle.
  if (std::filesystem::exists(first, ec)) return 0;
  return handle;
}

void TfrmCustomRibbonMain::ReadCommandLine(const std::vector<std::string>& aArguments) {
  setAcceptDrops(true);
  FParentHandle = ParentHandleOf(aArguments);
}

void TfrmCustomRibbonMain::ReleaseWindow() {
  // The base destructor calls this again after a derived one has; by then the derived
  // SaveWindowState is out of reach.
  if (FReleased) return;
  FReleased = true;
  if (FParentHandle != 0) ParentWindow().PostShowWindow(FParentHandle, cParentShowCode);
  SaveWindowState();
}

void TfrmCustomRibbonMain::FormShow() {
  // Linux has no hidden owner window of the application: nothing to hide the first time.
  FParentHidden = true;
  RestoreWindowState();
}

void TfrmCustomRibbonMain::showEvent(QShowEvent* aEvent) {
  QMainWindow::showEvent(aEvent);
  // Spontaneous shows come from the window system, such as after minimizing, and must not restore
  // the stored state again.
  if (!aEvent->spontaneous()) FormShow();
}

void TfrmCustomRibbonMain::closeEvent(QCloseEvent* aEvent) {
  if (FormCloseQuery()) aEvent->accept();
  else aEvent->ignore();
}

void TfrmCustomRibbonMain::dragEnterEvent(QDragEnterEvent* aEvent) {
  if (aEvent->mimeData()->hasUrls()) aEvent->acceptProposedAction();
}

void TfrmCustomRibbonMain::dropEvent(QDropEvent* aEvent) {
  std::string path;
  const QList<QUrl> urls = aEvent->mimeData()->urls();
  // Just the first URL counts; one that is not local still reaches FileDropped, with an empty
  // path.
  if (!urls.isEmpty() && urls.front().isLocalFile()) path = urls.front().toLocalFile().toStdString();
  aEvent->acceptProposedAction();
  FileDropped(path);
}

}  // namespace korvant
