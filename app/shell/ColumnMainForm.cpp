/*
 * Builds the column program's main window on top of the generic one and routes every change tag
 * through it. The constructor makes the tabs, docks and standard menu before it calls Initialize,
 * because CreateForms and the text loading use them. A change then runs through ParameterChanged:
 * the data module and the calculation see the tag first, then the print button and standard menu
 * are refreshed, then the base class takes over, and last the product and load tabs may be merged
 * again. Pages and parts live from CreateForms to FreeForms, and most methods here use them
 * without a null test.
 */
#include "app/shell/ColumnMainForm.h"


#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/framework/ResText.h"
#include "app/framework/ShellGuard.h"
#include "app/pages/ReportPage.h"
#include "app/shell/ColumnPages.h"
#include "app/shell/ColumnParts.h"
#include "design/results/AnchorUtils.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/TypeHelpers.h"

namespace korvant {

namespace {

QString ColumnText(const std::string& aText) { return QString::fromStdString(aText); }

// The language tag is listed here because BuildStandardMenu also sets the item captions, not just
// the check marks.
bool RebuildsStandardMenu(std::int32_t aTag) {
  return aTag == cTagStart || aTag == cTagLanguage || aTag == cTagProjectOpened || aTag == 1100 ||
         aTag == cTagDesignStandard;
}

// The list differs from the one above: 5000 renews the two tabs and leaves the menu alone, while
// cTagLanguage is listed only for the menu.
bool RenewsProductAndLoadTabs(std::int32_t aTag) {
  return aTag == cTagStart || aTag == cTagProjectOpened || aTag == 1100 || aTag == cTagDesignStandard || aTag == 2007 ||
         aTag == 5000 || aTag == 5001;
}

// The right-hand panels never open narrower than this.
constexpr int cRightPanelsMinimumWidth = 200;

}  // namespace

TfrmColumnMain::TfrmColumnMain(Tdm& aDm, const std::vector<std::string>& aArguments, TShellParts aParts)
    : TfrmKorvantMain(aDm, aArguments, std::move(aParts), ColumnPages()) {
  // Six tabs serve seven ribbon pages, as the standard page is merged into rtStart.
  for (TRibbonTab* tab : {&rtBase, &rtFixture, &rtProduct, &rtLoad, &rtFire, &rtProductInfo}) rbMain().AddTab(*tab);

  // The 3-D view fills the area between the panels, without a caption.
  dpGraphic = new TCollapsibleDock("dpGraphic", this, false);
  setCentralWidget(dpGraphic);
  dpResult = new TCollapsibleDock("dpResult", this);
  dpMessage = new TCollapsibleDock("dpMessage", this);
  dpResultGraph = new TCollapsibleDock("dpResultGraph", this);
  addDockWidget(Qt::RightDockWidgetArea, dpResult);
  // dpResult must already be docked, since the split divides the space it occupies and puts
  // dpMessage below it.
  splitDockWidget(dpResult, dpMessage, Qt::Vertical);
  addDockWidget(Qt::BottomDockWidgetArea, dpResultGraph);
  // The result and message panels open a third of the window wide, so that a message reads on
  // one line or two rather than four; again at the size the window is shown in.
  resizeDocks({dpPosition, dpResult}, {185, std::max(cRightPanelsMinimumWidth, width() / 3)}, Qt::Horizontal);
  resizeDocks({dpResult, dpMessage, dpResultGraph}, {226, 75, 240}, Qt::Vertical);

  subStandard = new QMenu(this);
  subStandard->setObjectName("subStandard");
  QToolBar& qat = *rbMain().QuickAccessToolbar();
  qat.addAction(subStandard->menuAction());
  // The toolbar makes its own button for the menu action. With InstantPopup a plain click on it
  // opens the menu.
  if (auto* button = qobject_cast<QToolButton*>(qat.widgetForAction(subStandard->menuAction())))
    button->setPopupMode(QToolButton::InstantPopup);
  qat.addSeparator();
  qat.addAction(btnUpdate);
  qat.addAction(btnClose);

  // Must follow the docks, tabs and menu above: CreateForms puts pages into the docks, and
  // LoadResStrings sets captions on all of them.
  Initialize();
  dpResultGraph->SetCollapsed(true);
  // Every popup menu that closes lets the pages enable their delete items again.
  qApp->installEventFilter(this);
}

// The filter and the change callback go first, so that neither a closing menu nor a late parameter
// change reaches pages being freed. FreeForms has to be called here: once the base destructor
// runs, a virtual call no longer reaches this class's override.
TfrmColumnMain::~TfrmColumnMain() {
  qApp->removeEventFilter(this);
  Dm().SetOnParameterChange(nullptr);
  FreeForms();
}

std::string TfrmColumnMain::AppTitle() const { return ResText("TResColumn.AppName"); }

// The pointers are borrowed and stay valid only until FreeForms. Before CreateForms they are null,
// and the loops over them do not test for that.
std::array<TfrmCustomRibbon*, 7> TfrmColumnMain::RibbonPages() const {
  return {FFormStandard.get(), FFormBase.get(), FFormFixture.get(), FFormProduct.get(),
          FFormLoad.get(),     FFormFire.get(), FFormProductInfo.get()};
}

// A part comes from the factory in FParts if there is one; a missing factory or a null result
// falls back to the program's own part. The report is made before the base class's forms because
// Report() dereferences it.
void TfrmColumnMain::CreateForms() {
  FReport = FParts.Report ? FParts.Report(Dm()) : nullptr;
  // The title is passed as a function, which the report part calls at each print. It captures this
  // window, so the report must not outlive it.
  if (!FReport) FReport = std::make_unique<TColumnReportPart>(Dm(), [this] { return AppTitle(); });
  TfrmKorvantMain::CreateForms();
  FFormResult = MakePage(TPageId::Result);
  FFormResult->PlaceIn(dpResult->Content());
  FFormMessage = MakePage(TPageId::Message);
  FFormMessage->PlaceIn(dpMessage->Content());
  FFormResultGraph = MakePage(TPageId::ResultGraph);
  FFormResultGraph->PlaceIn(dpResultGraph->Content());
  FFormStandard = MakeRibbonPage(TPageId::Standard);
  FFormBase = MakeRibbonPage(TPageId::Base);
  FFormFixture = MakeRibbonPage(TPageId::Fixture);
  FFormProduct = MakeRibbonPage(TPageId::Product);
  FFormLoad = MakeRibbonPage(TPageId::Load);
  FFormFire = MakeRibbonPage(TPageId::Fire);
  FFormProductInfo = MakeRibbonPage(TPageId::ProductInfo);
  // The layout must exist before the graphic is made: TColumnGraphicPart adds its window to the
  // parent's layout only if it finds one, and would otherwise just copy the parent's size once.
  if (!dpGraphic->Content()->layout()) new QVBoxLayout(dpGraphic->Content());
  dpGraphic->Content()->layout()->setContentsMargins(0, 0, 0, 0);
  FGraphic = FParts.Graphic ? FParts.Graphic(dpGraphic->Content(), Dm()) : nullptr;
  if (!FGraphic) FGraphic = std::make_unique<TColumnGraphicPart>(dpGraphic->Content(), Dm());
  FCalc = FParts.Calc ? FParts.Calc(Dm()) : nullptr;
  if (!FCalc) FCalc = std::make_unique<TColumnCalcRunner>(Dm());
}

// Releases in the reverse order of CreateForms, so the report goes last, after the base class's
// forms.
void TfrmColumnMain::FreeForms() {
  FCalc.reset();
  FGraphic.reset();
  FFormProductInfo.reset();
  FFormFire.reset();
  FFormLoad.reset();
  FFormProduct.reset();
  FFormFixture.reset();
  FFormBase.reset();
  FFormStandard.reset();
  FFormResultGraph.reset();
  FFormMessage.reset();
  FFormResult.reset();
  TfrmKorvantMain::FreeForms();
  FReport.reset();
}

// ---- texts and tabs -----------------------------------------------------------------------

void TfrmColumnMain::LoadResStrings() {
  TfrmKorvantMain::LoadResStrings();
  TAnchorUtils::SetPlausibilityResourceStrings();
  dpResult->SetCaption(ResText("TResCommon.Result"));
  dpMessage->SetCaption(ResText("TResCommon.Messages"));
  dpResultGraph->SetCaption(ResText("TResColumn.ResistanceGraphs"));
  rtBase.SetCaption(ResText("TResAnchor.BaseMaterial"));
  rtFixture.SetCaption(ResText("TResColumn.Column"));
  rtProduct.SetCaption(ResText("TResColumn.ColumnShoe") + " / " + ResText("TResAnchor.Anchor"));
  rtLoad.SetCaption(ResText("TResAnchor.Loads"));
  rtFire.SetCaption(ResText("TResColumn.FireLoad"));
  rtProductInfo.SetCaption(ResText("TResCommon.ProductInformation"));
  subStandard->setTitle(ColumnText(ResText("TResCommon.DesignStandard")));
  subStandard->menuAction()->setText(ColumnText(ResText("TResCommon.DesignStandard")));
  subStandard->menuAction()->setToolTip(ColumnText(ResText("TResCommon.DesignStandard")));
}

void TfrmColumnMain::LoadPagesResStrings() {
  TfrmKorvantMain::LoadPagesResStrings();
  FReport->LoadResStrings();
  FFormResult->LoadResStrings();
  FFormMessage->LoadResStrings();
  FFormResultGraph->LoadResStrings();
  for (TfrmCustomRibbon* page : RibbonPages()) page->LoadResStrings();
  FGraphic->LoadResStrings();
}

void TfrmColumnMain::MergeRibbonTabs() {
  TfrmKorvantMain::MergeRibbonTabs();
  MergeRibbonTab(FFormStandard->rtMain(), rtStart, false);
  MergeRibbonTab(FFormBase->rtMain(), rtBase, true);
  MergeRibbonTab(FFormFixture->rtMain(), rtFixture, true);
  MergeRibbonTab(FFormProduct->rtMain(), rtProduct, true);
  MergeRibbonTab(FFormLoad->rtMain(), rtLoad, true);
  MergeRibbonTab(FFormFire->rtMain(), rtFire, true);
  MergeRibbonTab(FFormProductInfo->rtMain(), rtProductInfo, true);
}

// Repeats two merges of MergeRibbonTabs with the same arguments, so a change to either call there
// belongs here too.
void TfrmColumnMain::MergeProductAndLoads() {
  MergeRibbonTab(FFormProduct->rtMain(), rtProduct, true);
  MergeRibbonTab(FFormLoad->rtMain(), rtLoad, true);
}

// ---- the dispatch -------------------------------------------------------------------------

void TfrmColumnMain::ParameterChanged(std::int32_t aTag) {
  // The calculation gets the tag before the print button is updated, so the button's state and tip
  // are read after it has reacted. For cTagDesignStandard both tests below hold: the menu is
  // checked anew before the base class handles the tag, and the two tabs are merged after it.
  Dm().NotifyChange(aTag);
  FCalc->NotifyChange(aTag);
  btnPrint->setEnabled(Dm().ReportEnabled());
  // A greyed command says why: the report's blocking reason as its tip.
  btnPrint->setToolTip(QString::fromStdString(Dm().ReportBlockedReason()));
  if (RebuildsStandardMenu(aTag)) BuildStandardMenu();
  TfrmKorvantMain::ParameterChanged(aTag);
  if (RenewsProductAndLoadTabs(aTag)) MergeProductAndLoads();
}

void TfrmColumnMain::NotifyPages(std::int32_t aTag) {
  TfrmKorvantMain::NotifyPages(aTag);
  FFormResult->NotifyChange(aTag);
  FFormMessage->NotifyChange(aTag);
  FFormResultGraph->NotifyChange(aTag);
  for (TfrmCustomRibbon* page : RibbonPages()) page->NotifyChange(aTag);
  FGraphic->NotifyChange(aTag);
}

// Made once, then checked and captioned again (see BuildLanguageMenu).
void TfrmColumnMain::BuildStandardMenu() {
  if (subStandard->actions().isEmpty()) {
    for (const auto& [standard, image] : {std::pair{TDesignStandardType::EN1992_Pure, int(imgEurocode)},
                                          std::pair{TDesignStandardType::EN1992_DEU, int(imgGerman)}}) {
      QAction* item = subStandard->addAction(KorvantImage(image), QString());
      item->setCheckable(true);
      item->setData(static_cast<int>(standard));
      // A plain copy for the handler, since a structured binding cannot be captured before C++20.
      const TDesignStandardType chosen = standard;
      connect(item, &QAction::triggered, this,
              [this, chosen] { RunGuarded(this, [this, chosen] { StandardClick(chosen); }); });
    }
  }
  const TAnchorParameterPosition* position = Dm().CurrentPosition();
  for (QAction* item : subStandard->actions()) {
    const auto standard = static_cast<TDesignStandardType>(item->data().toInt());
    item->setText(ColumnText(TDesignStandardTypeHelper::ToString(standard)));
    // Without a current position no item is checked. setChecked does not emit triggered, so this
    // refresh never leads back into StandardClick.
    item->setChecked(position && position->FDesignStandard == standard);
  }
  UpdateSubItemImage(*subStandard);
}

void TfrmColumnMain::StandardClick(TDesignStandardType aStandard) {
  TAnchorParameterPosition* position = Dm().CurrentPosition();
  if (!position || position->FDesignStandard == aStandard) {
    // Qt has already toggled the clicked item. Choosing the standard that is in force would thus
    // leave it unchecked, and rebuilding puts the mark back.
    BuildStandardMenu();
    return;
  }
  position->FDesignStandard = aStandard;
  // The menu needs no refresh here, because ParameterChanged rebuilds it for this tag.
  Dm().AddParameterChange(cTagDesignStandard);
}

void TfrmColumnMain::BackstagePopup() {
  if (rbvMain().ActiveTab() == rbtReport) FormReport().InitEditors();
}

void TfrmColumnMain::ShownAndSized() { FGraphic->Rebuild_ResetView_ZoomAll(); }

// Installed on the application, so it sees the events of every object and tests the type first.
// The event is only observed here and still goes on to the base class.
bool TfrmColumnMain::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::Hide && qobject_cast<QMenu*>(aWatched)) {
    if (FFormLoad) FFormLoad->MenuLoopExited();
    if (FFormFire) FFormFire->MenuLoopExited();
  }
  return TfrmKorvantMain::eventFilter(aWatched, aEvent);
}

void TfrmColumnMain::RestoreWindowState() {
  TfrmKorvantMain::RestoreWindowState();
  QScreen* screen = this->screen();
  // A maximized window may not have its final width yet, so the screen's available width stands in
  // for it. With 1920 the right panels get 640; with 540 a third is 180, which is raised to 200.
  const int shown = isMaximized() && screen ? screen->availableGeometry().width() : width();
  resizeDocks({dpPosition, dpResult}, {185, std::max(cRightPanelsMinimumWidth, shown / 3)}, Qt::Horizontal);
}

}  // namespace korvant
