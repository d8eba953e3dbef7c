#pragma once
// Stand-ins for the 3-D view and the report that later work delivers: each is small, shows what
// the project holds so that the shell can be seen working, and speaks to the shell through the
// same entries the real one will (NotifyChange, LoadResStrings, the report's print). Every class
// here says "StandIn" in its name and goes when its real one comes. The column calculation's
// runner is the real one.

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ShellParts.h"

namespace korvant {

class Tdm;
class TColumnCalc;

// The 3-D view: a blank panel until the connection graphics come.
class TColumnGraphicStandIn : public IColumnGraphic {
 public:
  explicit TColumnGraphicStandIn(QWidget* aParent);
  ~TColumnGraphicStandIn() override;
  QWidget* Widget() override { return FWidget; }
  void NotifyChange(std::int32_t /*aTag*/) override {}
  void LoadResStrings() override {}
  void Rebuild_ResetView_ZoomAll() override { ++FRebuilds; }
  int Rebuilds() const { return FRebuilds; }

 private:
  QWidget* FWidget;
  int FRebuilds = 0;
};

// The report: one page with the program's title and the project's name.
class TColumnReportStandIn : public IColumnReport {
 public:
  TColumnReportStandIn(Tdm& aDm, std::function<std::string()> aTitle);
  const QByteArray& Print() override;
  const QByteArray& PDFStream() const override { return FPDFStream; }
  void LoadResStrings() override {}
  // The first page of the last print, small.
  const QImage& FirstPage() const { return FFirstPage; }

 private:
  Tdm& FDm;
  std::function<std::string()> FTitle;
  QByteArray FPDFStream;
  QImage FFirstPage;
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
