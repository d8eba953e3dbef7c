#pragma once
// The base of the design program's main window: ribbon with application button and
// quick-access toolbar, backstage view, the parent-window handshake of the command line,
// dropped files and the window-state hooks. No customizing popup is ever offered.

#include <QMainWindow>

#include <string>
#include <vector>

#include "app/framework/Ribbon.h"

namespace korvant {

class TfrmCustomRibbonMain : public QMainWindow {
 public:
  // aArguments: the command line without the program.
  explicit TfrmCustomRibbonMain(const std::vector<std::string>& aArguments);
  ~TfrmCustomRibbonMain() override;

  TRibbon& rbMain() const { return *FRibbon; }
  TBackstageView& rbvMain() const { return *FBackstage; }
  // The window handle a parent passed as the first argument; 0 when none.
  long long ParentHandle() const { return FParentHandle; }

  // A numeric first argument that names no file is the parent's window handle.
  static long long ParentHandleOf(const std::vector<std::string>& aArguments);

  // Drops no customizing popup over toolbars and docks.
  QMenu* createPopupMenu() override { return nullptr; }

 protected:
  virtual void FormShow();
  // True allows closing.
  virtual bool FormCloseQuery() { return true; }
  virtual void ReadCommandLine(const std::vector<std::string>& aArguments);
  virtual void FileDropped(const std::string& /*aPath*/) {}
  virtual void LoadResStrings() {}
  virtual void RestoreWindowState() {}
  virtual void SaveWindowState() {}
  // For the most derived window's destructor: tells the parent window (once) and saves the
  // window state through the then current SaveWindowState.
  void ReleaseWindow();

  void showEvent(QShowEvent* aEvent) override;
  void closeEvent(QCloseEvent* aEvent) override;
  void dragEnterEvent(QDragEnterEvent* aEvent) override;
  void dropEvent(QDropEvent* aEvent) override;

 private:
  TRibbon* FRibbon;
  TBackstageView* FBackstage;
  long long FParentHandle = 0;
  bool FParentHidden = false;
  bool FReleased = false;
};

}  // namespace korvant
