#pragma once
// The base of every design report: the title page with project, client, contractor and the
// position's key data, headings, label–value rows, formula rows, tables, the parts-list table,
// the contact block, and Print, which builds the body, fills header and footer and renders the
// PDF. A report whose calculation failed or that met a number it cannot show carries a framed
// notice right below its title, so that it is never taken for a complete proof.

#include <QByteArray>

#include <functional>
#include <memory>
#include <string>

#include "report/column/KorvantReportDataModule.h"
#include "report/column/ReportBuilderWizard.h"
#include "report/column/ReportTexts.h"

namespace korvant {

class TContact;
class TKorvantParameterProject;
class TKorvantParameterPosition;

class TKorvantReport : public TReportBuilderWizard {
 public:
  TKorvantReport();
  ~TKorvantReport() override;

  TdmKorvantReport& DataModule() { return *FDataModule; }
  TReportTexts& Texts() { return FTexts; }
  TReportNumbers& Numbers() { return FNumbers; }
  const QByteArray& PDFStream() const { return FDataModule->PDFStream(); }

  // The date shown in the footer, as days since 30 December 1899; the system clock by default.
  void SetClock(std::function<double()> aClock) { FClock = std::move(aClock); }
  // The program's title and version in the footer; the application name and the build's file
  // version by default.
  void SetAppTitle(std::string aTitle) { FAppTitle = std::move(aTitle); }
  void SetVersion(std::string aVersion) { FVersion = std::move(aVersion); }
  // The folder of the report's pictures; the installation's Common folder by default.
  void SetCommonFolder(std::string aFolder) { FCommonFolder = std::move(aFolder); }
  const std::string& CommonFolder() const { return FCommonFolder; }

  // Header captions in the current language.
  virtual void LoadResStrings();
  // Builds and renders the report. The buffer starts empty; a build or render that fails leaves
  // it empty and the error goes on to the caller.
  const QByteArray& Print();

  // The body says the calculation behind it failed or is incomplete.
  void SetCalculationIncomplete() { FCalculationIncomplete = true; }
  // The notice stands on page 1 of the last build.
  bool CalculationIncomplete() const { return FCalculationIncomplete || FNumbers.HadInvalidNumber(); }

  void AddTitle(const std::string& aText);
  void AddHeading1(const std::string& aText, TReportUnits aBottomGap);
  void AddHeading2(const std::string& aText, TReportUnits aBottomGap);
  void AddHeading3(const std::string& aText, TReportUnits aBottomGap);
  void AddBoldText(const std::string& aText, TReportUnits aBottomGap);
  TReportTableGrid* AddTable(int aColCount, int aRowCount, TReportUnits aBottomGap, TReportUnits aPadding);
  void AddFormulaRow(const std::string& aSymbol, const std::string& aSign, const std::string& aExpression,
                     const std::string& aSign2, const std::string& aResult);
  TReportTableGrid* AddPartsListTable(TReportUnits aImageWidth);
  void AddPartsListRow(TReportTableGrid& aGrid, const std::string& aName, const std::string& aImageFile,
                       const std::string& aDimension, const std::string& aReference, int aCountPerPosition);
  void AddProjectBlock(const std::string& aAppName, const std::string& aCountCaption);
  void AddContactBlock();

  // The translation of a key.
  std::string Res(const std::string& aKey) const { return FTexts.Text(aKey); }

 protected:
  // What the report is about.
  virtual const TKorvantParameterProject& Project() const = 0;
  virtual const TKorvantParameterPosition* CurrentPosition() const = 0;

  // The top of the first page: logo and rule.
  void CreateContent() override;

 private:
  void AddHeading(const std::string& aText, int aFontSize, TReportUnits aLineHeight, TReportUnits aBottomGap);
  void AddContactRows(const TContact& aContact, bool aWithRemarks);
  void ShowIncompleteNotice();
  std::string TodayText() const;

  TReportTexts FTexts;
  TReportNumbers FNumbers;
  std::unique_ptr<TdmKorvantReport> FDataModule;
  std::function<double()> FClock;
  std::string FAppTitle;
  std::string FVersion;
  std::string FCommonFolder;
  bool FCalculationIncomplete = false;
  // The place of the page-1 notice, right below the title.
  TReportRegion* FIncompleteNotice = nullptr;
};

}  // namespace korvant
