#pragma once
// The interaction-diagram panel: three N-M diagrams side by side (N-Mx, N-My, N-Mxy), each with
// the limit curves of the column section, the joint and the joint under fire, a dotted zero
// line, the joint curve's characteristic points and the design load point. The curves are
// computed only when the diagram's button is pressed; a change that affects them clears them,
// and an empty diagram names the button that draws it. The axes tick on round steps that leave
// room for their labels; the values of the characteristic points stand right of the curves.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "app/framework/CustomForm.h"
#include "app/curves/InteractionCurve.h"

class QChart;
class QGraphicsLineItem;
class QGraphicsSimpleTextItem;
class QChartView;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QValueAxis;
class QXYSeries;

namespace korvant {

class Tdm;

class TfrmColumnResultGraph : public TfrmCustom {
 public:
  // The diagrams in the order they stand.
  enum TDiagramId { dgNMx = 0, dgNMy = 1, dgNMxy = 2 };

  struct TDiagram {
    QPushButton* Button = nullptr;
    QChartView* View = nullptr;
    QChart* Chart = nullptr;
    QLineSeries* Column = nullptr;
    QLineSeries* Joint = nullptr;
    QLineSeries* JointFire = nullptr;
    QLineSeries* ZeroLine = nullptr;
    QScatterSeries* Points = nullptr;
    QScatterSeries* Load = nullptr;
    QValueAxis* AxisN = nullptr;
    QValueAxis* AxisM = nullptr;
    // Over the empty plot: which button draws the diagram.
    QGraphicsSimpleTextItem* Hint = nullptr;
    // The values of the characteristic points, each with its callout line.
    std::array<QGraphicsSimpleTextItem*, 2> MarkTexts{};
    std::array<QGraphicsLineItem*, 2> MarkLines{};
  };

  // aSolver must outlive the panel; the default is the real bending calculation.
  explicit TfrmColumnResultGraph(Tdm& aDm, const IBendingSolver* aSolver = nullptr);
  ~TfrmColumnResultGraph() override;

  void NotifyChange(std::int32_t aLastChangedItem) override;
  void LoadResStrings() override;

  void btnNMxClick();
  void btnNMyClick();
  void btnNMxyClick();
  void ClearGraphNMx();
  void ClearGraphNMy();
  void ClearGraphNMxy();
  void FillLoadPoints();

  const TDiagram& Diagram(TDiagramId aId) const { return FDiagrams[aId]; }
  // Whether the fire curve has an entry in the diagram's legend.
  bool FireInLegend(TDiagramId aId) const;
  // Solver runs of the last curve computed.
  int LastRuns() const { return FCurves.LastRuns(); }

 private:
  using TCurveFunction = std::function<bool(const TCurveSources&, TCalcParameter&, TResultPointList&)>;

  void BuildDiagram(TDiagramId aId);
  void ClearGraph(TDiagram& aDiagram);
  void SetFireInLegend(TDiagram& aDiagram, bool aShown);
  void ComputeDiagram(TDiagram& aDiagram, const TCurveFunction& aCurve);
  void FitAxes(TDiagram& aDiagram);
  void PlaceMarks(TDiagram& aDiagram);
  void PlaceHint(TDiagram& aDiagram);
  bool FireConsidered() const;

  Tdm& FDm;
  TBendingSolver2Axis FRealSolver;
  TInteractionCurves FCurves;
  std::array<TDiagram, 3> FDiagrams;
};

}  // namespace korvant
