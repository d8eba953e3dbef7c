#pragma once
// The column program's main window: the generic main window plus the column report, the
// result, message and interaction-diagram panels, the seven ribbon input pages, the 3-D view,
// the column calculation and the design-standard menu. Every change tag of the program is
// dispatched here (ParameterChanged), in the order the tags were reported.

#include <array>

#include "app/shell/KorvantMainForm.h"
#include "design/model/AnchorTypes.h"

namespace korvant {

class TfrmColumnMain : public TfrmKorvantMain {
 public:
  // aArguments: the command line without the program (a parent's handle is read from it).
  TfrmColumnMain(Tdm& aDm, const std::vector<std::string>& aArguments, TShellParts aParts = {});
  ~TfrmColumnMain() override;

  void StandardClick(TDesignStandardType aStandard);

  QMenu* subStandard;
  TRibbonTab rtBase{"rtBase"}, rtFixture{"rtFixture"}, rtProduct{"rtProduct"}, rtLoad{"rtLoad"}, rtFire{"rtFire"},
      rtProductInfo{"rtProductInfo"};
  TCollapsibleDock* dpGraphic;
  TCollapsibleDock* dpResult;
  TCollapsibleDock* dpMessage;
  TCollapsibleDock* dpResultGraph;

  // The ribbon pages in the dispatch's order: standard, base material, column, product, loads,
  // fire, product information.
  std::array<TfrmCustomRibbon*, 7> RibbonPages() const;
  TfrmCustom& FormResult() const { return *FFormResult; }
  TfrmCustom& FormResultGraph() const { return *FFormResultGraph; }
  IColumnGraphic& Graphic() const { return *FGraphic; }
  IColumnReport& ColumnReport() const { return *FReport; }

 protected:
  std::string AppUserModelId() const override { return "qjx.korvant.column"; }
  std::string AppTitle() const override;
  IColumnReport& Report() override { return *FReport; }
  void BackstagePopup() override;
  // The stored size, then the result and message panels a third of that width.
  void RestoreWindowState() override;
  void CreateForms() override;
  void FreeForms() override;
  void LoadResStrings() override;
  void LoadPagesResStrings() override;
  void MergeRibbonTabs() override;
  void NotifyPages(std::int32_t aTag) override;
  void ParameterChanged(std::int32_t aTag) override;
  void ShownAndSized() override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void BuildStandardMenu();
  void MergeProductAndLoads();

  std::unique_ptr<IColumnReport> FReport;
  std::unique_ptr<TfrmCustom> FFormResult, FFormMessage, FFormResultGraph;
  std::unique_ptr<TfrmCustomRibbon> FFormStandard, FFormBase, FFormFixture, FFormProduct, FFormLoad, FFormFire,
      FFormProductInfo;
  std::unique_ptr<IColumnGraphic> FGraphic;
  std::unique_ptr<IColumnCalculation> FCalc;
};

}  // namespace korvant
