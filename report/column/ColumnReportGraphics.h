#pragma once
// The report's pictures from the connection graphics: the report graphic draws the sketches and
// the joint plan, a column graphic the system view. Both render off screen without a window and
// without the screen's backdrop and axis cross; they read the data module's current position.

#include <memory>

#include "report/column/ColumnGraphicReport.h"
#include "report/column/ColumnReport.h"
#include "report/graphic/GraphicInputs.h"

namespace korvant {

class Tdm;

class TColumnReportGraphics : public IColumnReportPictures {
 public:
  explicit TColumnReportGraphics(Tdm& aDm);
  // Over any input source (tests, benchmarks).
  explicit TColumnReportGraphics(std::unique_ptr<IGraphicInputSource> aInputs);
  ~TColumnReportGraphics() override;

  QImage DrawImage_Shoes() override;
  QImage DrawImage_Column() override;
  QImage CreateImage_Joint() override;
  QImage DrawImage_SystemView(int aWidth, int aHeight) override;

  TColumnGraphic& Graphic() { return *FGraphic; }
  TColumnGraphicReport& Graphic_Skizze() { return *FGraphic_Skizze; }

 private:
  std::unique_ptr<IGraphicInputSource> FInputs;
  std::unique_ptr<TColumnGraphic> FGraphic;
  std::unique_ptr<TColumnGraphicReport> FGraphic_Skizze;
};

}  // namespace korvant
