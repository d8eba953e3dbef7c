/*
 * Runs the main window's commands, pages and texts around one shared Tdm. The constructor builds
 * the actions, ribbon, backstage and dock; Initialize later makes the pages, sets the change
 * handler and raises cTagStart. Opening, starting a new project or switching language first
 * updates the shared state and then raises a tag, which ParameterChanged answers with the caption,
 * the language-dependent parts where needed, and the pages. Saving raises no tag here and
 * refreshes the caption directly. The Tdm is held by reference and must outlive the window, whose
 * destructor still uses it.
 */
#include "app/shell/KorvantMainForm.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "app/framework/DialogSeam.h"
#include "app/shell/ProjectFileCheck.h"
#include "app/pages/RecentFiles.h"
#include "app/pages/ReportPage.h"
#include "app/framework/ResText.h"
#include "app/framework/ShellGuard.h"
#include "app/shell/ColumnParts.h"
#include "app/pages/about/KorvantAbout.h"
#include "app/framework/HintHidePause.h"
#include "app/framework/dxtexts/DevExpressLanguageHelper.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/ProgramVersion.h"
#include "core/FormatSettings.h"
#include "persist/KorvantUtils.h"
#include "update/common/UpdateUtils.h"

namespace korvant {

namespace {

// The numbers and dates of the windows and the report as the user's language writes them: the
// British day/month/year with a decimal point, the German and Polish decimal comma with their
// day.month.year.
TFormatSettings LanguageFormatSettings(TLanguageId aLanguage) {
  switch (aLanguage) {
    case LANG_GERMAN: return TFormatSettings::German();
    case LANG_POLISH: return {',', ' ', "dd.mm.yyyy", "hh:nn:ss"};
    default: return {'.', ',', "dd/mm/yyyy", "hh:nn:ss"};
  }
}

QString QText(const std::string& aText) { return QString::fromStdString(aText); }

bool IsExistingFile(const std::string& aPath) {
  std::error_code ec;
  // The error_code overload reports a path that cannot be examined as not being a file instead of
  // throwing.
  return !aPath.empty() && std::filesystem::is_regular_file(aPath, ec);
}

// A project name as a file name: no folder separators.
std::string FileNameOf(std::string aName) {
  // A project named "A/B" gives "A_B"; left as it is, the slash would make "A" a folder in the
  // proposed path.
  std::replace(aName.begin(), aName.end(), '/', '_');
  return aName;
}

}  // namespace

TfrmKorvantMain::TfrmKorvantMain(Tdm& aDm, const std::vector<std::string>& aArguments, TShellParts aParts,
                                 TPageRegistry aPages)
    : TfrmCustomRibbonMain(aArguments), FParts(std::move(aParts)), FPages(std::move(aPages)), FDm(aDm) {
  // Captions are still the object names at this point; LoadResStrings replaces them once the pages
  // exist, because it also loads the pages' texts.
  setObjectName("frmMain");
  setMinimumSize(1024, 768);
  resize(1024, 768);
  // Centres the first size: on a 1920 x 1080 area at the origin the centre 959,539 less the
  // window's own 511,383 gives 448,156.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  statusBar()->hide();
  SetHintHidePause(cHintHidePauseMs);

  btnProjectNew = NewAction("btnProjectNew", imgNew, &TfrmKorvantMain::btnProjectNewClick);
  btnProjectOpen = NewAction("btnProjectOpen", imgOpen, &TfrmKorvantMain::btnProjectOpenClick);
  // Save and Save As return bool, which does not fit the void member pointer NewAction takes, so
  // both are connected by hand and their result is dropped.
  btnProjectSave = NewAction("btnProjectSave", imgSave, nullptr);
  connect(btnProjectSave, &QAction::triggered, this, [this] { RunGuarded(this, [this] { btnProjectSaveClick(); }); });
  btnProjectSaveAs = NewAction("btnProjectSaveAs", imgSaveAs, nullptr);
  connect(btnProjectSaveAs, &QAction::triggered, this, [this] { RunGuarded(this, [this] { btnProjectSaveAsClick(); }); });
  btnPrint = NewAction("btnPrint", imgPrint, &TfrmKorvantMain::btnPrintClick);
  btnUpdate = NewAction("btnUpdate", imgUpdate, &TfrmKorvantMain::btnUpdateClick);
  btnClose = NewAction("btnClose", imgClose, &TfrmKorvantMain::btnCloseClick);
  subLanguage = new QMenu(this);
  subLanguage->setObjectName("subLanguage");

  rbMain().AddTab(rtStart);
  rbMain().ApplicationButton()->setDefaultAction(new QAction(this));
  connect(rbMain().ApplicationButton()->defaultAction(), &QAction::triggered, this, [this] { rbvMain().Popup(); });

  TBackstageView& backstage = rbvMain();
  // The same QAction objects also go into the quick-access toolbar, so one change of text or icon
  // reaches both places.
  for (QAction* command : {btnProjectNew, btnProjectOpen, btnProjectSave, btnProjectSaveAs}) backstage.AddCommand(command);
  backstage.AddSeparator();
  // The sheets start as empty widgets; CreateForms places the pages in them later through these
  // indexes.
  rbtRecent = backstage.AddTab(new QWidget);
  rbtReport = backstage.AddTab(new QWidget);
  rbtAbout = backstage.AddTab(new QWidget);
  backstage.AddSeparator();
  backstage.AddCommand(btnUpdate);
  backstage.AddCommand(btnClose);
  backstage.OnPopup = [this] { RunGuarded(this, [this] { BackstagePopup(); }); };
  backstage.OnTabChanged = [this] {
    // A tab chosen while the backstage is hidden, as btnPrintClick does before Popup, is left to
    // OnPopup.
    if (rbvMain().IsShown()) RunGuarded(this, [this] { BackstagePopup(); });
  };

  QToolBar& qat = *rbMain().QuickAccessToolbar();
  for (QAction* command : {btnProjectNew, btnProjectOpen, btnProjectSave, btnProjectSaveAs}) qat.addAction(command);
  qat.addSeparator();
  qat.addAction(btnPrint);
  qat.addSeparator();
  qat.addAction(subLanguage->menuAction());
  // Opens the menu at a plain click; a tool button's default mode waits for the button to be held
  // down.
  if (auto* button = qobject_cast<QToolButton*>(qat.widgetForAction(subLanguage->menuAction())))
    button->setPopupMode(QToolButton::InstantPopup);

  dpPosition = new TCollapsibleDock("dpPosition", this);
  addDockWidget(Qt::LeftDockWidgetArea, dpPosition);
}

TfrmKorvantMain::~TfrmKorvantMain() {
  // The handler captures this window and the Tdm lives on, so it is cleared before the pages it
  // would notify are freed.
  FDm.SetOnParameterChange(nullptr);
  FreeForms();
  // Called here because SaveWindowState still resolves to this class; from the base destructor the
  // empty base hook would run and nothing would be stored.
  ReleaseWindow();
}

QAction* TfrmKorvantMain::NewAction(const QString& aName, int aImage, void (TfrmKorvantMain::*aCommand)()) {
  auto* action = new QAction(KorvantImage(aImage), aName, this);
  action->setObjectName(aName);
  // With a null command the action is made unconnected, and the caller connects it.
  if (aCommand)
    connect(action, &QAction::triggered, this, [this, aCommand] { RunGuarded(this, [this, aCommand] { (this->*aCommand)(); }); });
  return action;
}

void TfrmKorvantMain::Initialize() {
  // The pages come first because the recent list below and the start tag's handler both use them
  // without a null check.
  CreateForms();
  FFormsCreated = true;
  // A project the command line opened is a recent file as one opened in the window is.
  if (!FDm.ProjectFilePath().empty()) FFormRecent->AddRecentFile(FDm.ProjectFilePath());
  QGuiApplication::setDesktopFileName(QText(AppUserModelId()));
  // Set before cTagStart is raised, since that tag brings the first texts, number formats and
  // language menu.
  FDm.SetOnParameterChange([this](std::int32_t aTag) { ParameterChanged(aTag); });
  RunGuarded(this, [this] { FDm.AddParameterChange(cTagStart); });
}

std::unique_ptr<TfrmCustom> TfrmKorvantMain::MakePage(TPageId aId) {
  std::unique_ptr<TfrmCustom> page;
  // The parts' factory may be unset or may return null for an id; in both cases the registry makes
  // the page.
  if (FParts.Page) page = FParts.Page(aId, FDm);
  if (!page) page = FPages.Make(aId, FDm);
  return page;
}

std::unique_ptr<TfrmCustomRibbon> TfrmKorvantMain::MakeRibbonPage(TPageId aId) {
  std::unique_ptr<TfrmCustom> page = MakePage(aId);
  // A null page also ends in the throw, as the cast of null is null. Until release the first
  // pointer owns the page, so a page of the wrong type is freed when the exception leaves.
  auto* ribbon = dynamic_cast<TfrmCustomRibbon*>(page.get());
  if (!ribbon) throw std::logic_error("A ribbon page must derive from TfrmCustomRibbon.");
  page.release();
  return std::unique_ptr<TfrmCustomRibbon>(ribbon);
}

void TfrmKorvantMain::CreateForms() {
  // The callbacks run from clicks inside the page, so each is guarded here just as the actions
  // are.
  FFormRecent = std::make_unique<TfrmKorvantRecent>(
      [this](const std::string& aPath) { RunGuarded(this, [&] { OpenProjectFile(aPath); }); },
      [this](const std::string& aPath) { RunGuarded(this, [&] { OpenRecentFolder(aPath); }); });
  FFormRecent->PlaceIn(rbvMain().Sheet(rbtRecent));
  CreateReportForm();
  FFormAbout = std::make_unique<TfrmKorvantAbout>([this] { return AppTitle(); });
  FFormAbout->PlaceIn(rbvMain().Sheet(rbtAbout));
  // The project page is not placed in a sheet like the others; MergeRibbonTabs brings its tab into
  // rtStart.
  FFormProject = MakeRibbonPage(TPageId::Project);
  FFormPosition = MakePage(TPageId::Position);
  FFormPosition->PlaceIn(dpPosition->Content());
}

void TfrmKorvantMain::CreateReportForm() {
  FFormReport = std::make_unique<TfrmColumnReport>(Report(), FDm);
  FFormReport->PlaceIn(rbvMain().Sheet(rbtReport));
}

void TfrmKorvantMain::FreeForms() {
  // Reverse order of CreateForms. The pointers are null afterwards, so no text load or
  // notification may follow.
  FFormPosition.reset();
  FFormProject.reset();
  FFormAbout.reset();
  FFormReport.reset();
  FFormRecent.reset();
}

// ---- texts --------------------------------------------------------------------------------

void TfrmKorvantMain::LoadResStrings() {
  // The toolkit's own texts and Qt's standard dialogs follow the interface language.
  TDevExpressLanguageHelper::SetDxResourceStringsByLCID(ResProvider().GetLanguage());
  auto captionAndHint = [](QAction* aItem, const char* aCaption, const char* aHint) {
    aItem->setText(QText(ResText(aCaption)));
    aItem->setToolTip(QText(ResText(aHint)));
  };
  rbMain().ApplicationButton()->defaultAction()->setText(QText(ResText("TResCommon.&File")));
  rtStart.SetCaption(ResText("TResCommon.Home"));
  rbvMain().SetTabCaption(rbtRecent, ResText("TResCommon.Recent"));
  rbvMain().SetTabCaption(rbtReport, ResText("TResCommon.Print"));
  rbvMain().SetTabCaption(rbtAbout, ResText("TResCommon.About"));
  dpPosition->SetCaption(ResText("TResCommon.Position"));
  captionAndHint(btnProjectNew, "TResCommon.New", "TResCommon.NewProject");
  captionAndHint(btnProjectOpen, "TResCommon.Open", "TResCommon.OpenProject");
  captionAndHint(btnProjectSave, "TResCommon.Save", "TResCommon.SaveProject");
  captionAndHint(btnProjectSaveAs, "TResCommon.SaveAs", "TResCommon.SaveProjectAs");
  btnPrint->setText(QText(ResText("TResCommon.ProjectReport")));
  captionAndHint(subLanguage->menuAction(), "TResCommon.Language", "TResCommon.Language");
  subLanguage->setTitle(QText(ResText("TResCommon.Language")));
  btnUpdate->setText(QText(ResText("TResCommon.Update")));
  btnClose->setText(QText(ResText("TResCommon.Exit")));
  // The pages load their texts before the merge, so the project page's tab is already in the
  // current language when it joins rtStart. Both steps run again at each language change.
  LoadPagesResStrings();
  MergeRibbonTabs();
}

void TfrmKorvantMain::LoadPagesResStrings() {
  FFormRecent->LoadResStrings();
  FFormReport->LoadResStrings();
  FFormAbout->LoadResStrings();
  FFormProject->LoadResStrings();
  FFormPosition->LoadResStrings();
}

std::string TfrmKorvantMain::ProjectFileFilter() const { return ResText("TResColumn.AppProjectFile") + "|*.kvl"; }

// The entries are made once and then only checked again, so an entry that is being clicked
// survives the rebuild its own tag runs.
void TfrmKorvantMain::BuildLanguageMenu() {
  struct TEntry {
    const char* Caption;
    TLanguageId Language;
    int Image;
  };
  if (subLanguage->actions().isEmpty()) {
    // The languages' own names, the same in every language.
    for (const TEntry& entry : {TEntry{"Deutsch", LANG_GERMAN, imgGerman}, TEntry{"English", LANG_ENGLISH_UK, imgEnglish},
                                TEntry{"Polski", LANG_POLISH, imgPolish}}) {
      QAction* item = subLanguage->addAction(KorvantImage(entry.Image), QText(entry.Caption));
      item->setCheckable(true);
      // The id stored here is what the check below compares with the current language.
      item->setData(entry.Language);
      const TLanguageId language = entry.Language;
      connect(item, &QAction::triggered, this,
              [this, language] { RunGuarded(this, [this, language] { LanguageClick(language); }); });
    }
  }
  const TLanguageId current = ResProvider().GetLanguage();
  // setChecked emits toggled but not triggered, so marking the current language does not run
  // LanguageClick again.
  for (QAction* item : subLanguage->actions()) item->setChecked(item->data().toInt() == current);
  UpdateSubItemImage(*subLanguage);
}

void TfrmKorvantMain::UpdateSubItemImage(QMenu& aMenu) {
  for (QAction* item : aMenu.actions())
    if (item->isChecked()) {
      aMenu.menuAction()->setIcon(item->icon());
      return;
    }
  // With no entry checked the icon is cleared, so that the image of an earlier choice does not
  // stay.
  aMenu.menuAction()->setIcon(QIcon());
}

void TfrmKorvantMain::LanguageClick(TLanguageId aLanguage) {
  if (aLanguage == ResProvider().GetLanguage()) {
    // Clicking the checked entry has already unchecked it, since the entries are checkable on
    // their own and not in an exclusive group. Building the menu again restores the mark without
    // raising a tag.
    BuildLanguageMenu();
    return;
  }
  // The language must be set before the tag, because the handler reads it back from ResProvider
  // for formats, menu and texts.
  ResProvider().SetLanguage(aLanguage);
  FDm.AddParameterChange(cTagLanguage);
}

// ---- the dispatch's generic part ---------------------------------------------------------

void TfrmKorvantMain::ParameterChanged(std::int32_t aTag) {
  // Lives until the function returns, so it spans the pages' own updates as well.
  TPaintLock lock(*this, rbMain());
  // Refreshed at every tag, since a change may alter the project's name or its changed flag, and
  // both show in the caption.
  UpdateCaption();
  if (aTag == cTagStart || aTag == cTagLanguage) {
    // Formats and texts change before NotifyPages, so pages that write numbers on this tag already
    // use the new language: 1.5 becomes 1,5 in German.
    FormatSettings() = LanguageFormatSettings(ResProvider().GetLanguage());
    BuildLanguageMenu();
    LoadResStrings();
  }
  NotifyPages(aTag);
}

void TfrmKorvantMain::NotifyPages(std::int32_t aTag) {
  // The Recent and About pages get no tags here; their texts reach them through
  // LoadPagesResStrings.
  FFormReport->NotifyChange(aTag);
  FFormProject->NotifyChange(aTag);
  FFormPosition->NotifyChange(aTag);
}

void TfrmKorvantMain::MergeRibbonTabs() { MergeRibbonTab(FFormProject->rtMain(), rtStart, true); }

// ---- file commands ------------------------------------------------------------------------

bool TfrmKorvantMain::QuerySaveChanges() {
  if (!FDm.ProjectChanged()) return true;
  switch (Dialogs().AskYesNoCancel(this, ResText("TResCommon.WantToSaveChanges"))) {
    // The answer is that of the save: if Save As is cancelled or the write fails, this is false
    // and the project is kept.
    case TMsgAnswer::Yes: return btnProjectSaveClick();
    case TMsgAnswer::No: return true;
    default: return false;
  }
}

void TfrmKorvantMain::btnProjectNewClick() {
  if (!QuerySaveChanges()) return;
  rbvMain().Close();
  FDm.Project().Init();
  FDm.SetProjectChanged(false);
  // With an empty path the next Save finds no existing file and goes on to Save As. Path and
  // changed flag are set before the tag, so that its handlers see the new project's state.
  FDm.SetProjectFilePath({});
  FDm.AddParameterChange(cTagProjectOpened);
  rbMain().SetActiveTab(rtStart);
}

void TfrmKorvantMain::btnProjectOpenClick() {
  const std::optional<std::string> file = Dialogs().OpenFile(this, ProjectFileFilter(), FOpenFolder);
  if (file) OpenProjectFile(*file);
}

bool TfrmKorvantMain::OpenProjectFile(const std::string& aPath) {
  const TProjectOpenResult result = LoadProjectFile(FDm.Project(), aPath);
  // A failed load returns before the path, the changed flag and the recent list are touched, and
  // no tag is raised.
  if (result.Failure != TProjectFileFailure::None) {
    Dialogs().ShowError(this, ProjectFileFailureText({result.Failure, result.DamagedLine}, aPath), result.Detail);
    return false;
  }
  rbvMain().Close();
  FDm.SetProjectChanged(false);
  FDm.SetProjectFilePath(aPath);
  FFormRecent->AddRecentFile(aPath);
  FDm.AddParameterChange(cTagProjectOpened);
  rbMain().SetActiveTab(rtStart);
  // A warning belongs to a file that did open, so it comes after the pages were told and the
  // result is still true.
  if (!result.Warning.empty()) Dialogs().ShowInformation(this, result.Warning);
  return true;
}

void TfrmKorvantMain::OpenRecentFolder(const std::string& aPath) {
  // For "/a/b/c.kvl" the dialog is given "/a/b".
  FOpenFolder = std::filesystem::path(aPath).parent_path().string();
  btnProjectOpenClick();
}

bool TfrmKorvantMain::SaveProjectTo(const std::string& aPath) {
  try {
    // A failed write is thrown as an exception; it becomes a message and false here, so the
    // changed flag is cleared only after a write that went through.
    FDm.Project().SaveToFile(aPath);
  } catch (const std::exception& e) {
    Dialogs().ShowError(this, ResFormat("TResColumn.ProjectFileNotSaved", "The project could not be saved as \"%s\".", {aPath}),
                        e.what());
    return false;
  }
  FDm.SetProjectChanged(false);
  return true;
}

bool TfrmKorvantMain::btnProjectSaveClick() {
  const std::string path = FDm.ProjectFilePath();
  // Covers a project without a path as well as one whose file has been moved or deleted since.
  if (!IsExistingFile(path)) return btnProjectSaveAsClick();
  if (!SaveProjectTo(path)) return false;
  // Saving raises no tag, so the caption would otherwise keep its asterisk.
  UpdateCaption();
  return true;
}

bool TfrmKorvantMain::btnProjectSaveAsClick() {
  std::filesystem::path proposed = FileNameOf(FDm.Project().Name()) + ".kvl";
  // Project "A/B" opened from "/p/old.kvl" proposes "/p/A_B.kvl"; without a project path just
  // "A_B.kvl" is proposed.
  if (!FDm.ProjectFilePath().empty()) proposed = std::filesystem::path(FDm.ProjectFilePath()).parent_path() / proposed;
  const std::optional<std::string> file = Dialogs().SaveFile(this, ProjectFileFilter(), proposed.string(), "kvl");
  // The path and the recent list change only after a successful write; a cancelled dialog or a
  // failed write leaves the project tied to its former file.
  if (!file || !SaveProjectTo(*file)) return false;
  FDm.SetProjectFilePath(*file);
  FFormRecent->AddRecentFile(*file);
  UpdateCaption();
  return true;
}

void TfrmKorvantMain::btnPrintClick() {
  // The tab is chosen first, so the backstage opens on the report at once.
  rbvMain().SetActiveTab(rbtReport);
  rbvMain().Popup();
}

void TfrmKorvantMain::btnUpdateClick() {
  const std::string client = TKorvantUtils::UpdateClient();
  // A missing client is reported with its path instead of trying to start it.
  if (IsExistingFile(client)) {
    TUpdateUtils::SpawnDetachedAndReap({client});
    return;
  }
  Dialogs().ShowError(this, ResFormat("TResCommon.FileNotFound", "The file \"%s\" was not found.", {client}), {});
}

void TfrmKorvantMain::UpdateCaption() {
  // The relaunch command lives in the installed desktop file (qjx.korvant.column.desktop).
  std::string caption = AppTitle() + " " + cProgramFileVersion;
  const std::string path = FDm.ProjectFilePath();
  // With title T and version V, a changed project in "/p/a.kvl" shows "*a.kvl - T V". If there is
  // no such file, the project's own name stands in place of "a.kvl".
  if (IsExistingFile(path)) caption = std::filesystem::path(path).filename().string() + " - " + caption;
  else caption = FDm.Project().Name() + " - " + caption;
  if (FDm.ProjectChanged()) caption = "*" + caption;
  setWindowTitle(QText(caption));
}

// ---- window ------------------------------------------------------------------------------

void TfrmKorvantMain::FormShow() {
  TfrmCustomRibbonMain::FormShow();
  // Queued because this runs inside the show event; the call waits for the event loop and is
  // dropped if the window is destroyed first.
  QMetaObject::invokeMethod(this, [this] { RunGuarded(this, [this] { ShownAndSized(); }); }, Qt::QueuedConnection);
}

bool TfrmKorvantMain::FormCloseQuery() {
  bool allowed = false;
  // The answer starts as false, so an exception caught by the guard during the save keeps the
  // window open.
  RunGuarded(this, [this, &allowed] { allowed = QuerySaveChanges(); });
  return allowed;
}

void TfrmKorvantMain::RestoreWindowState() {
  TKorvantRegistry& registry = FDm.Registry();
  // A window never starts minimized: a stored minimized state opens it normal.
  const bool maximized = registry.GetWindowState() == TWindowState::wsMaximized;
  if (maximized != isMaximized()) setWindowState(maximized ? Qt::WindowMaximized : Qt::WindowNoState);
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect();
  // A work area smaller than the first size lowers the minimum first, so that a stored size that
  // fits the area is kept.
  if (screen && area.height() < minimumHeight()) setMinimumHeight(area.height());
  // Each limit is lowered on its own: an area of 1366 x 728 reduces the minimum height from 768 to
  // 728 and leaves the width at 1024.
  if (screen && area.width() < minimumWidth()) setMinimumWidth(area.width());
  if (!isMaximized()) resize(registry.GetWindowWidth(), registry.GetWindowHeight());
  if (!screen) return;
  // Must be taken before the next line cuts the size. A stored 1600 x 900 on a 1366 x 728 area
  // sets it, is cut to 1366 x 728 and opens maximized.
  const bool stored = height() > area.height() || width() > area.width();
  resize(std::min(width(), area.width()), std::min(height(), area.height()));
  // Also a window its contents keep wider or higher than the area opens maximized.
  const QSize frame = frameGeometry().size();
  const bool larger = stored || frame.width() > area.width() || frame.height() > area.height();
  if (larger) setWindowState(Qt::WindowMaximized);
  if (isMaximized() || larger) return;
  // Centred at its stored size (it was centred at its first size before): a window as large as
  // the work area stays on it whole.
  QRect placed = frameGeometry();
  // Frame coordinates throughout, as move places the frame: a 1200 x 800 frame on a 1920 x 1080
  // area at the origin lands at 360,140. The lower limits keep its top left corner inside the
  // area.
  placed.moveCenter(area.center());
  move(std::max(placed.left(), area.left()), std::max(placed.top(), area.top()));
}

void TfrmKorvantMain::SaveWindowState() {
  try {
    TKorvantRegistry& registry = FDm.Registry();
    // The state flag is tested too because a window minimized from maximized keeps it, and should
    // open maximized next time.
    const bool maximized = isMaximized() || (windowState() & Qt::WindowMaximized);
    registry.SetWindowState(maximized ? TWindowState::wsMaximized
                                      : (isMinimized() ? TWindowState::wsMinimized : TWindowState::wsNormal));
    // The size of a maximized window is not stored, so the last normal size stays in the registry.
    // The catch below matters because a destructor calls this, and an exception leaving it would
    // end the program.
    if (!maximized) {
      registry.SetWindowHeight(height());
      registry.SetWindowWidth(width());
    }
  } catch (...) {
    // A settings store that cannot be written does not keep the window from closing.
  }
}

}  // namespace korvant
