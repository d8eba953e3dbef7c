#pragma once
// The generic ribbon main window of the design program: the project file commands, the
// backstage pages (Recent, Print, About), the project page and the positions panel, the
// language menu, window state and caption, and the change-tag dispatch's generic part.
// TfrmColumnMain derives from it with what belongs to the column program.

#include <QAction>
#include <QMenu>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/CustomForm.h"
#include "app/shell/CustomRibbonMainForm.h"
#include "app/framework/PageRegistry.h"
#include "app/framework/ShellParts.h"
#include "persist/KorvantRegistry.h"

namespace korvant {

class Tdm;
class TfrmKorvantRecent;
class TfrmColumnReport;
class TfrmKorvantAbout;

class TfrmKorvantMain : public TfrmCustomRibbonMain {
 public:
  // aPages makes the pages and panels by their id: the program's own page classes.
  TfrmKorvantMain(Tdm& aDm, const std::vector<std::string>& aArguments, TShellParts aParts, TPageRegistry aPages);
  ~TfrmKorvantMain() override;

  Tdm& Dm() const { return FDm; }

  // ---- commands (each also runs from its item, where no exception leaves it) --------------
  void btnProjectNewClick();
  void btnProjectOpenClick();
  // True when the project was written.
  bool btnProjectSaveClick();
  bool btnProjectSaveAsClick();
  void btnPrintClick();
  void btnUpdateClick();
  void btnCloseClick() { close(); }
  void LanguageClick(TLanguageId aLanguage);

  // True when the file opened; otherwise its message was shown and nothing changed.
  bool OpenProjectFile(const std::string& aPath);
  void OpenRecentFolder(const std::string& aPath);
  // True when the caller may discard the current project: unchanged, "No", or "Yes" followed
  // by a save that wrote the file.
  bool QuerySaveChanges();
  void UpdateCaption();
  // "Project file|*.kvl" in the current language.
  std::string ProjectFileFilter() const;

  // Items of the window.
  QAction* btnProjectNew;
  QAction* btnProjectOpen;
  QAction* btnProjectSave;
  QAction* btnProjectSaveAs;
  QAction* btnPrint;
  QAction* btnUpdate;
  QAction* btnClose;
  QMenu* subLanguage;
  TRibbonTab rtStart{"rtStart"};
  int rbtRecent = -1, rbtReport = -1, rbtAbout = -1;
  TCollapsibleDock* dpPosition;

  TfrmKorvantRecent& FormRecent() const { return *FFormRecent; }
  TfrmColumnReport& FormReport() const { return *FFormReport; }
  TfrmKorvantAbout& FormAbout() const { return *FFormAbout; }
  TfrmCustomRibbon& FormProject() const { return *FFormProject; }
  TfrmCustom& FormPosition() const { return *FFormPosition; }

 protected:
  // The creation steps that need the most derived window: pages, the change handler, tag 0.
  // The most derived constructor calls it last.
  void Initialize();

  virtual std::string AppUserModelId() const = 0;
  virtual std::string AppTitle() const = 0;
  virtual IColumnReport& Report() = 0;
  virtual void BackstagePopup() {}
  virtual void CreateForms();
  virtual void CreateReportForm();
  virtual void FreeForms();
  virtual void LoadPagesResStrings();
  virtual void MergeRibbonTabs();
  virtual void NotifyPages(std::int32_t aTag);
  virtual void ParameterChanged(std::int32_t aTag);
  // The window was shown and has its size (queued after every show).
  virtual void ShownAndSized() {}

  void FormShow() override;
  bool FormCloseQuery() override;
  void LoadResStrings() override;
  void RestoreWindowState() override;
  void SaveWindowState() override;

  // A page from the parts' factory, else its stand-in.
  std::unique_ptr<TfrmCustom> MakePage(TPageId aId);
  // The same for a ribbon page, which must be a TfrmCustomRibbon.
  std::unique_ptr<TfrmCustomRibbon> MakeRibbonPage(TPageId aId);
  // The sub-menu's button shows the image of its first checked entry.
  static void UpdateSubItemImage(QMenu& aMenu);
  QAction* NewAction(const QString& aName, int aImage, void (TfrmKorvantMain::*aCommand)());

  TShellParts FParts;
  TPageRegistry FPages;

 private:
  void BuildLanguageMenu();
  bool SaveProjectTo(const std::string& aPath);

  Tdm& FDm;
  std::string FOpenFolder;
  bool FFormsCreated = false;
  std::unique_ptr<TfrmKorvantRecent> FFormRecent;
  std::unique_ptr<TfrmColumnReport> FFormReport;
  std::unique_ptr<TfrmKorvantAbout> FFormAbout;
  std::unique_ptr<TfrmCustomRibbon> FFormProject;
  std::unique_ptr<TfrmCustom> FFormPosition;
};

// The tags the main window reports itself.
inline constexpr std::int32_t cTagStart = 0;
inline constexpr std::int32_t cTagLanguage = 1;
inline constexpr std::int32_t cTagProjectOpened = 1000;
inline constexpr std::int32_t cTagDesignStandard = 1103;

}  // namespace korvant
