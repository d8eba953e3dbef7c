/*
 * Shows a white panel for the 3-D view, prints a one-page report from the project and its current
 * position, and passes change tags on to the column calculation. Each print builds its document
 * from the data as it stands, then makes the PDF and a small picture of the page from it.
 */
#include "app/StandIns.h"

#include <QLayout>
#include <QPalette>

#include "core/FormatSettings.h"
#include "design/column/ColumnCalc.h"
#include "design/datamodule/CustomDataModule.h"
#include "report/ReportPdf.h"

namespace korvant {

// ---- 3-D view, report, calculation --------------------------------------------------------

TColumnGraphicStandIn::TColumnGraphicStandIn(QWidget* aParent) : FWidget(new QWidget(aParent)) {
  FWidget->setObjectName("GraphicStandIn");
  // A child widget does not paint its own background by default; without this the white set below
  // would not show.
  FWidget->setAutoFillBackground(true);
  QPalette palette = FWidget->palette();
  palette.setColor(QPalette::Window, Qt::white);
  FWidget->setPalette(palette);
  if (aParent && aParent->layout()) aParent->layout()->addWidget(FWidget);
}

// Deleting a child also removes it from its parent, so this must run while the parent still lives.
TColumnGraphicStandIn::~TColumnGraphicStandIn() { delete FWidget; }

TColumnReportStandIn::TColumnReportStandIn(Tdm& aDm, std::function<std::string()> aTitle)
    : FDm(aDm), FTitle(std::move(aTitle)) {}

const QByteArray& TColumnReportStandIn::Print() {
  TReportDocument document;
  // The title is asked for at each print. FTitle must hold a function, as calling an empty one
  // throws.
  document.Title = FTitle();
  auto label = [&document](const std::string& aText, TReportUnits aTop, int aSize) {
    auto* item = document.Detail().Add<TReportLabel>();
    item->Caption = aText;
    item->Top = aTop;
    item->AutoSize = true;
    item->Font = {"Arial", static_cast<double>(aSize), {}, clBlack};
  };
  label(FTitle(), 0, 16);
  label(FDm.Project().Name(), 12000, 12);
  if (const TAnchorParameterPosition* position = FDm.CurrentPosition()) label(position->Name(), 17500, 10);
  // The first final load case, so that a changed load shows in the report.
  if (const TAnchorParameterPosition* position = FDm.CurrentPosition(); position && !position->FLoad.FValuesFinal.empty())
    label("Nd = " + FormatFixed(position->FLoad.FValuesFinal[0]->FForceZ.GetValueIn(TForceUnit::fu_kN), 2) + " kN", 23000,
          10);
  document.Detail().Height = 30000;
  const TReportLayout layout = PrintReportToPdf(document, FPDFStream, {true, false, 106, {}});
  // Needs the layout the PDF print returned, so it comes second.
  FFirstPage = PaintReportThumbnail(document, layout, 0, 600);
  return FPDFStream;
}

TColumnCalcRunner::TColumnCalcRunner(Tdm& aDm) : FCalc(std::make_unique<TColumnCalc>(aDm)) {}
// Defined here because the header only declares TColumnCalc, and unique_ptr needs the full type to
// delete it.
TColumnCalcRunner::~TColumnCalcRunner() = default;
void TColumnCalcRunner::NotifyChange(std::int32_t aTag) { FCalc->NotifyChange(aTag); }

}  // namespace korvant
