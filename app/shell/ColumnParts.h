#pragma once
// The parts of the main window that come from the other libraries: the 3-D view of the
// connection (the column graphic in its Qt window), the column report with the pictures of the
// connection graphics, and the column calculation, each behind the entry the shell drives.

#include <functional>
#include <memory>
#include <string>

#include "app/framework/ShellParts.h"

namespace korvant {

class Tdm;
class TColumnCalc;
class TColumnGraphic;
class TColumnReport;
class TColumnReportGraphics;
class TDataModuleInputs;
class TQtViewHost;

// The column graphic on a Qt window placed in the parent's layout; it reads the data module's
// current position and reports the parameters changed in the view through its queue.
class TColumnGraphicPart : public IColumnGraphic {
 public:
  TColumnGraphicPart(QWidget* aParent, Tdm& aDm);
  ~TColumnGraphicPart() override;
  QWidget* Widget() override;
  void NotifyChange(std::int32_t aTag) override;
  void LoadResStrings() override;
  void Rebuild_ResetView_ZoomAll() override;
  TColumnGraphic& Graphic() { return *FGraphic; }
  TQtViewHost& Host() { return *FHost; }

 private:
  std::unique_ptr<TDataModuleInputs> FInputs;
  TQtViewHost* FHost = nullptr;  // owned by the graphic
  std::unique_ptr<TColumnGraphic> FGraphic;
};

// The column report with its pictures; the footer names the program by aTitle at every print.
// Without pictures (a report page's own tests) the sketch cells stay empty.
class TColumnReportPart : public IColumnReport {
 public:
  TColumnReportPart(Tdm& aDm, std::function<std::string()> aTitle, bool aWithPictures = true);
  ~TColumnReportPart() override;
  const QByteArray& Print() override;
  const QByteArray& PDFStream() const override;
  void LoadResStrings() override;
  TColumnReport& Report() { return *FReport; }

 private:
  std::function<std::string()> FTitle;
  std::unique_ptr<TColumnReportGraphics> FPictures;
  std::unique_ptr<TColumnReport> FReport;
};

// The column calculation itself, as the dispatch drives it.
class TColumnCalcRunner : public IColumnCalculation {
 public:
  explicit TColumnCalcRunner(Tdm& aDm);
  ~TColumnCalcRunner() override;
  void NotifyChange(std::int32_t aTag) override;

 private:
  std::unique_ptr<TColumnCalc> FCalc;
};

}  // namespace korvant
