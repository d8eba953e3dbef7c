/*
 * Runs the program from start to exit code: it reports the start to the update client, builds the
 * data module and then the main window on it, shows any startup message, and runs the event loop.
 * The window works on the data module by reference, which fixes the order of creation and the
 * reverse order at the end. The skin functions set the look of the whole application separately
 * from that run.
 */
#include "app/shell/PlinthosProgram.h"

#include <QApplication>
#include <QStyleFactory>

#include "app/shell/ColumnMainForm.h"
#include "app/framework/DialogSeam.h"
#include "app/shell/ProjectFileCheck.h"
#include "app/framework/ResText.h"
#include "app/shell/UpdateClientHook.h"
#include "design/datamodule/CustomDataModule.h"

namespace korvant {

std::string SkinStyleSheet(const std::string& aSkinName) {
  // Any other skin name gives an empty sheet, which leaves the widgets to the plain style.
  if (aSkinName != TdmKorvant::cSkinName) return {};
  return R"(
    QMainWindow, QDockWidget { background: #eef2f7; }
    #Ribbon { background: #f7f9fc; border-bottom: 1px solid #b6c3d6; }
    #ApplicationButton { background: #1f5fa8; color: white; font-weight: bold; padding: 4px 14px; border: none; }
    #ApplicationButton:hover { background: #2a74c7; }
    #RibbonTabs::tab { padding: 4px 12px; border: none; background: transparent; color: #1d2b3c; }
    #RibbonTabs::tab:selected { background: #ffffff; border: 1px solid #b6c3d6; border-bottom: none; }
    #RibbonPages { background: #ffffff; border-top: 1px solid #b6c3d6; }
    #RibbonGroup { border: none; border-right: 1px solid #d5dde8; }
    #RibbonGroupCaption { color: #5a6b80; font-size: 8pt; }
    #DockTitle { background: #dfe7f1; color: #1d2b3c; }
    #Backstage { background: #ffffff; }
    #BackstagePane { background: #1f5fa8; }
    #BackstagePane QToolButton { color: white; text-align: left; padding: 6px 12px; border: none; }
    #BackstagePane QToolButton:hover, #BackstagePane QToolButton:checked { background: #2a74c7; }
    #BackstageTitle { font-size: 16pt; color: #1f5fa8; }
  )";
}

void ApplyKorvantSkin(QApplication& aApplication) {
  // create returns null if the style is not available; the application then keeps its style and
  // still gets the sheet.
  if (QStyle* style = QStyleFactory::create("Fusion")) aApplication.setStyle(style);
  aApplication.setStyleSheet(QString::fromStdString(SkinStyleSheet(TdmKorvant::cSkinName)));
}

int TPlinthosProgram::Run(const std::vector<std::string>& aArguments) {
  StartUpdateClient("-started");
  std::unique_ptr<Tdm> dm;
  try {
    dm = CreateDataModule(aArguments);
  } catch (const std::exception& e) {
    Dialogs().ShowError(nullptr, ResText("TResColumn.CatalogueNotLoaded"), e.what());
    // Sent on this early exit too, so that "-started" is followed by "-closed" here as well.
    StartUpdateClient("-closed");
    return 1;
  }
  std::unique_ptr<TfrmColumnMain> window = CreateMainWindow(*dm, aArguments);
  // Without arguments no file was asked for, and a startup message is not shown here. An empty
  // project path then means that the named file did not open, so the file is classified to word
  // the error.
  if (!dm->StartupMessage().empty() && !aArguments.empty()) {
    const std::string& file = aArguments.front();
    // An opened file whose data this version partly does not know is a note, not a failure.
    if (!dm->ProjectFilePath().empty()) Dialogs().ShowInformation(window.get(), dm->StartupMessage());
    else Dialogs().ShowError(window.get(), ProjectFileFailureText(ClassifyProjectFile(file), file), dm->StartupMessage());
  }
  window->show();
  const int result = Exec(*window);
  StartUpdateClient("-closed");
  // The window goes first: its destructor still clears the handler in the data module and stores
  // the window state through it.
  DestroyMainWindow(std::move(window));
  DestroyDataModule(std::move(dm));
  return result;
}

// The qualified name picks the free function; unqualified, the method would call itself without
// end.
void TPlinthosProgram::StartUpdateClient(const std::string& aParameters) { korvant::StartUpdateClient(aParameters); }

std::unique_ptr<Tdm> TPlinthosProgram::CreateDataModule(const std::vector<std::string>& aArguments) {
  return std::make_unique<Tdm>(aArguments);
}

std::unique_ptr<TfrmColumnMain> TPlinthosProgram::CreateMainWindow(Tdm& aDm, const std::vector<std::string>& aArguments) {
  return std::make_unique<TfrmColumnMain>(aDm, aArguments);
}

int TPlinthosProgram::Exec(TfrmColumnMain& /*aWindow*/) { return QApplication::exec(); }

}  // namespace korvant
