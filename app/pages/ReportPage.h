#pragma once
// The backstage Print page: the generic report page (PDF viewer with page and zoom controls,
// print and save, the rebuild behind a progress window) and the column program's page with its
// report options (which mounting, final and fire load cases the report shows, tags 6001-6009).

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/framework/CustomEditors.h"
#include "app/framework/CustomForm.h"
#include "app/framework/ShellParts.h"
#include "app/framework/TaskbarProgress.h"
#include "design/model/AnchorTypes.h"

class QBuffer;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPdfDocument;
class QPdfView;
class QPrinter;
class QProgressBar;
class QPushButton;
class QSlider;
class QToolButton;

namespace korvant {

class Tdm;

// The window shown while the report is built: a status line over a busy bar. While it shows, the
// program's launcher shows the bar's progress too (empty while the bar is busy).
class TfrmKorvantProgress : public QDialog {
 public:
  TfrmKorvantProgress();
  void SetLabelCaption(const std::string& aText);
  void SetProgressMarquee(bool aMarquee);
  QLabel* lblStatus;
  QProgressBar* pbProgress;
  TTaskbarProgress tbpProgress;

 protected:
  void showEvent(QShowEvent* aEvent) override;
  void hideEvent(QHideEvent* aEvent) override;

 private:
  // The bar's part done, 0 … 1; 0 while it is busy.
  double BarFraction() const;
};

class TfrmKorvantReport : public TfrmCustom {
 public:
  TfrmKorvantReport(IColumnReport& aReport, Tdm& aDm);
  ~TfrmKorvantReport() override;

  // Builds the report on a worker thread behind the application-modal progress window, then
  // shows it; returns when it is shown. A failure closes the window, shows the error and leaves
  // the viewer empty. A request while a build runs is ignored.
  virtual void Rebuild();
  bool Building() const { return FBuilding; }
  // Every tag withdraws the shown report.
  void NotifyChange(std::int32_t aTag) override;
  void LoadResStrings() override;

  // Proposes "<project name>.pdf", writes the last print atomically and opens the file.
  void btnSaveClick();
  // Prints the shown document through the print dialog.
  void btnPrintClick();
  // Renders every page of the shown document on aPrinter; the number of pages printed.
  int PrintTo(QPrinter& aPrinter);
  // A typed page number: clamped to 1 … page count, then shown.
  void SetPageNo(const QString& aText);

  int PageCount() const;
  int CurrentPage() const;
  bool ReportShown() const { return PageCount() > 0; }

  // Opens a written file with the desktop's viewer; tests replace it.
  std::function<void(const std::string&)> OpenFile;
  // Asks for a printer and confirms; tests replace it.
  std::function<bool(QPrinter&, QWidget*)> ExecPrintDialog;

  QPdfView* PDFViewer;
  QPdfDocument* FDocument;
  std::array<QToolButton*, 4> btnPage;  // first, previous, next, last
  std::array<QToolButton*, 3> btnZoom;  // actual size, whole page, page width
  TCurrencyEdit* edtPageNo;
  QLabel* liPageNo;
  QLabel* liZoomPercent;
  QSlider* tbZoomPercent;
  QPushButton* btnPrint;
  QPushButton* btnSave;

 protected:
  // The left column, where a derived page adds its options.
  QWidget* LeftColumn() const { return FLeft; }
  Tdm& Dm() const { return FDm; }
  void ShowPageCaption();

 private:
  void ClearDocument();
  void ZoomChanged();
  // The report's bytes, printed on a worker thread while this thread keeps its events going;
  // nothing, and the error's text in aError, when printing failed.
  std::optional<QByteArray> BuildOffTheUIThread(std::string& aError);
  // Until the viewer's document has loaded or failed, for a limited time.
  void WaitForDocument();

  IColumnReport& FReport;
  Tdm& FDm;
  QWidget* FLeft;
  QBuffer* FBuffer;
  QByteArray FShownBytes;
  bool FBuilding = false;
};

class TfrmColumnReport;

// Binds the option controls to the report settings.
class TColumnEditorReport : public TKorvantEditor {
 public:
  explicit TColumnEditorReport(Tdm& aDm);
  // The checked items of a state's list became its selection; reports the list's tag.
  void CheckListChanged(QListWidget* aList);

 protected:
  void CxCheckBoxClick(QObject* aSender) override;
  void RadioGroupValueChanged(TRadioGroup* aGroup) override;

 private:
  Tdm& FDm;
};

class TfrmColumnReport : public TfrmKorvantReport {
 public:
  TfrmColumnReport(IColumnReport& aReport, Tdm& aDm);
  ~TfrmColumnReport() override;

  // Binds and fills the option controls (when the Print page opens).
  void InitEditors();
  void NotifyChange(std::int32_t aTag) override;
  void LoadResStrings() override;
  // Builds the report and disables the command until the next change.
  void actGeneratePrintoutExecute();

  // One state's controls: 0 mounting, 1 final, 2 fire.
  struct TStateControls {
    QGroupBox* Group;
    QLabel* Caption;
    QCheckBox* CheckBox;
    TRadioGroup* RadioGroup;
    QListWidget* CheckList;
  };
  std::array<TStateControls, 3> States;
  QPushButton* btnGeneratePrintout;
  // Why the report cannot be created; hidden while it can.
  QLabel* liBlockedReason;
  QLabel* liPrintHeader;

 private:
  void FillCheckList(int aState);
  void InitLoadCaseType(TRadioGroup* aGroup, std::int32_t aTag, TShowLoadCaseType aType);
  void UpdateVisibilities() override;
  void ShowBlockedReason();
  // The option groups' and check lists' captions in the current language.
  void CaptionOptions();

  std::unique_ptr<TColumnEditorReport> FEditor;
};

}  // namespace korvant
