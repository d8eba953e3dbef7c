// The interaction-diagram panel on a sample project: which change tags clear which diagrams,
// where the load point goes, the N-Mxy button without two moments, the fire curve and its
// legend entry, the series' looks, and the engineer's path through the main window with the real
// bending calculation, grabbed into test-output/app.
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QValueAxis>

#include <cmath>

#include <gtest/gtest.h>

#include "app/pages/resultgraph/ColumnResultGraph.h"
#include "persist/TranslationProvider.h"
#include "tests/app/AppTestSupport.h"

namespace korvant {
namespace {

using namespace apptest;
using TGraph = TfrmColumnResultGraph;

// A section whose utilisation is a diamond: u = 100 (|n - 750| / 1250 + M / 300), n the
// compression in kN; it carries 2000 kN of compression, 500 kN of tension and 300 kNm.
class TGraphDiamond final : public IBendingSolver {
 public:
  bending::TIterationResult Calc(const TCalcParameter& aParameter, TCalcBendingResult& aResult) const override {
    ++Runs;
    const double n = -aParameter.Load().NEd;
    aResult.Utilisation =
        100.0 * (std::abs(n - 750.0) / 1250.0 + std::hypot(aParameter.Load().MyEd, aParameter.Load().MzEd) / 300.0);
    return bending::irOK;
  }
  mutable int Runs = 0;
};

struct TGraphFixture {
  TShellFixture Shell;
  TGraphDiamond Solver;
  std::unique_ptr<TGraph> Graph;

  TGraphFixture() {
    Shell.Open({SampleProject("column_headed_studs.kvl").string()});
    Graph = std::make_unique<TGraph>(*Shell.Dm, &Solver);
  }
  TLoad& FinalLoad() {
    TLoad* load = Shell.Dm->CurrentPosition()->Load().CurrentLoadFinal();
    EXPECT_NE(load, nullptr);
    return *load;
  }
  void SetLoad(double aFz, double aMx, double aMy) {
    TLoad& load = FinalLoad();
    load.FForceZ.SetValueAndUnit(aFz, TForceUnit::fu_kN);
    load.FMomentX.SetValueAndUnit(aMx, TMomentUnit::mu_kNm);
    load.FMomentY.SetValueAndUnit(aMy, TMomentUnit::mu_kNm);
  }
  static int Count(const QXYSeries* aSeries) { return static_cast<int>(aSeries->count()); }
  bool Drawn(TGraph::TDiagramId aId) const {
    const TGraph::TDiagram& d = Graph->Diagram(aId);
    return Count(d.Column) > 0 && Count(d.Joint) > 0 && Count(d.ZeroLine) > 0;
  }
  void ClickAll() {
    Graph->btnNMxClick();
    Graph->btnNMyClick();
    Graph->btnNMxyClick();
  }
};

TEST(ResultGraph, TagsClearTheirDiagramsAndMoveTheLoadPoint) {
  TGraphFixture f;
  // Mx 30, My 40 and 500 kN of compression (Fz -500, as the calculation and the sample
  // projects count it): the point (50, -500) in N-Mxy only.
  f.SetLoad(-500, 30, 40);
  f.Graph->NotifyChange(3005);
  const TGraph::TDiagram& mx = f.Graph->Diagram(TGraph::dgNMx);
  const TGraph::TDiagram& my = f.Graph->Diagram(TGraph::dgNMy);
  const TGraph::TDiagram& mxy = f.Graph->Diagram(TGraph::dgNMxy);
  ASSERT_EQ(f.Count(mxy.Load), 1);
  EXPECT_DOUBLE_EQ(mxy.Load->at(0).x(), 50.0);
  EXPECT_DOUBLE_EQ(mxy.Load->at(0).y(), -500.0);
  EXPECT_EQ(f.Count(mx.Load) + f.Count(my.Load), 0);

  f.ClickAll();
  for (const auto id : {TGraph::dgNMx, TGraph::dgNMy, TGraph::dgNMxy}) EXPECT_TRUE(f.Drawn(id)) << id;
  // arctan(40 / 30) = 53.13 degrees.
  EXPECT_EQ(mxy.Chart->title().toStdString(), "N-Mxy diagram (53.1\u00B0)");
  // Joint curve of the diamond: its largest moment and its point at N = 0 are marked.
  ASSERT_EQ(f.Count(mx.Points), 2);
  EXPECT_EQ(mx.Points->at(1).y(), 0.0);
  EXPECT_GT(mx.Points->at(0).x(), 280.0);  // Mmax 300 at n = 750, within one step

  // A final load's value: N-Mxy only is cleared, and the point moves.
  f.SetLoad(-300, -20, 0);
  f.Graph->NotifyChange(3005);
  EXPECT_TRUE(f.Drawn(TGraph::dgNMx));
  EXPECT_TRUE(f.Drawn(TGraph::dgNMy));
  EXPECT_FALSE(f.Drawn(TGraph::dgNMxy));
  EXPECT_EQ(mxy.Chart->title().toStdString(), "N-Mxy diagram");
  EXPECT_EQ(f.Count(mxy.Load), 0);
  ASSERT_EQ(f.Count(mx.Load), 1);  // Mx -20 is drawn by its magnitude
  EXPECT_DOUBLE_EQ(mx.Load->at(0).x(), 20.0);
  EXPECT_DOUBLE_EQ(mx.Load->at(0).y(), -300.0);

  // The column width: everything goes.
  f.Graph->NotifyChange(2001);
  for (const auto id : {TGraph::dgNMx, TGraph::dgNMy, TGraph::dgNMxy}) {
    EXPECT_FALSE(f.Drawn(id)) << id;
    EXPECT_EQ(f.Count(f.Graph->Diagram(id).Points), 0);
    EXPECT_FALSE(f.Graph->Diagram(id).Chart->legend()->isVisible());
  }
  // Tags that do not touch the curves keep them.
  f.Graph->btnNMxClick();
  f.Graph->NotifyChange(4000);
  EXPECT_TRUE(f.Drawn(TGraph::dgNMx));
}

TEST(ResultGraph, DirectionDiagramNeedsTwoMoments) {
  TGraphFixture f;
  f.SetLoad(-500, 30, 0);
  const int before = f.Solver.Runs;
  f.Graph->btnNMxyClick();
  EXPECT_EQ(f.Solver.Runs, before);
  EXPECT_FALSE(f.Drawn(TGraph::dgNMxy));
  EXPECT_EQ(f.Graph->Diagram(TGraph::dgNMxy).Chart->title().toStdString(),
            "Please enter both moments Mx and My of the load");
}

TEST(ResultGraph, FireCurveOnlyWithFireLoads) {
  TGraphFixture f;
  TAnchorParameterPosition& position = *f.Shell.Dm->CurrentPosition();
  position.Load().FFire.FValues.clear();
  f.Graph->btnNMxClick();
  const TGraph::TDiagram& mx = f.Graph->Diagram(TGraph::dgNMx);
  EXPECT_EQ(f.Count(mx.JointFire), 0);
  EXPECT_FALSE(f.Graph->FireInLegend(TGraph::dgNMx));
  EXPECT_TRUE(mx.Chart->legend()->isVisible());

  position.Load().FFire.FResistanceClass = TFireResistanceClassType::R90;
  position.Load().FFire.FValues.New(TLoadingType::fire, TLoadType::design, 0, 0, 400, 10, 10, 0, 1.0);
  ASSERT_GT(f.Shell.Dm->GetFireFactor(), 0.0) << "the sample shoe has fire rows for R90";
  f.SetLoad(-500, 30, 40);
  f.ClickAll();
  for (const auto id : {TGraph::dgNMx, TGraph::dgNMy, TGraph::dgNMxy}) {
    EXPECT_GT(f.Count(f.Graph->Diagram(id).JointFire), 2) << id;
    EXPECT_TRUE(f.Graph->FireInLegend(id)) << id;
  }
  // Without fire loads any other change takes the fire curves and their entries away.
  position.Load().FFire.FValues.clear();
  f.Graph->NotifyChange(3200);
  for (const auto id : {TGraph::dgNMx, TGraph::dgNMy, TGraph::dgNMxy}) {
    EXPECT_EQ(f.Count(f.Graph->Diagram(id).JointFire), 0) << id;
    EXPECT_FALSE(f.Graph->FireInLegend(id)) << id;
    EXPECT_TRUE(f.Drawn(id)) << id;
  }
}

TEST(ResultGraph, SeriesLooksAndTitles) {
  TGraphFixture f;
  const TGraph::TDiagram& d = f.Graph->Diagram(TGraph::dgNMy);
  EXPECT_EQ(d.Column->pen().color(), QColor(255, 128, 0));
  EXPECT_EQ(d.Column->pen().width(), 2);
  EXPECT_EQ(d.Joint->pen().color(), QColor(0, 128, 255));
  EXPECT_EQ(d.Joint->pen().width(), 2);
  EXPECT_EQ(d.JointFire->pen().color(), QColor(255, 0, 0));
  EXPECT_EQ(d.ZeroLine->pen().color(), QColor(0, 0, 0));
  EXPECT_EQ(d.ZeroLine->pen().style(), Qt::DotLine);
  EXPECT_EQ(d.Points->color(), QColor(0, 0, 255));
  EXPECT_EQ(d.Load->color(), QColor(0, 255, 0));
  EXPECT_EQ(d.AxisN->titleText().toStdString(), "N [kN]");
  EXPECT_EQ(d.AxisM->titleText().toStdString(), "My [kNm]");
  EXPECT_EQ(f.Graph->Diagram(TGraph::dgNMxy).AxisM->titleText().toStdString(), "Mxy [kNm]");
  EXPECT_EQ(d.Chart->title().toStdString(), "N-My diagram");
  EXPECT_EQ(d.Joint->name().toStdString(), "Joint");
  EXPECT_EQ(d.JointFire->name().toStdString(), "Joint - Fire");
}

// Readable diagrams: an empty one names its button; every chart is at least as high as the
// lines of its axis font it needs; the ticks have room for their labels (two lines on the N
// axis) and no label repeats; the values of the characteristic points cover no curve.
TEST(ResultGraph, DiagramsCanBeRead) {
  TGraphFixture f;
  QWidget host;
  f.Graph->PlaceIn(&host);
  host.resize(1008, 240);
  host.show();
  QApplication::processEvents();
  for (const TGraph::TDiagramId id : {TGraph::dgNMx, TGraph::dgNMy, TGraph::dgNMxy}) {
    const TGraph::TDiagram& d = f.Graph->Diagram(id);
    ASSERT_NE(d.Hint, nullptr);
    EXPECT_TRUE(d.Hint->isVisible());
    EXPECT_EQ(d.Hint->text(), "Press \"" + d.Button->text() + "\" to draw the curves.");
    EXPECT_TRUE(d.Chart->plotArea().contains(d.Hint->mapRectToScene(d.Hint->boundingRect()).center()));
    const QFontMetrics labels(d.AxisN->labelsFont());
    EXPECT_GE(d.View->height(), 14 * labels.lineSpacing());
  }
  f.SetLoad(-600, 30, 40);
  f.Shell.Dm->AddParameterChange(3005);
  f.Graph->NotifyChange(3005);
  f.ClickAll();
  QApplication::processEvents();
  EXPECT_TRUE(host.grab().save(QString::fromStdString((TestOutput() / "result-graph-readable.png").string())));
  for (const TGraph::TDiagramId id : {TGraph::dgNMx, TGraph::dgNMy, TGraph::dgNMxy}) {
    SCOPED_TRACE(id);
    const TGraph::TDiagram& d = f.Graph->Diagram(id);
    ASSERT_TRUE(f.Drawn(id));
    EXPECT_FALSE(d.Hint->isVisible());
    const QFontMetrics labels(d.AxisN->labelsFont());
    const QRectF plot = d.Chart->plotArea();
    for (QValueAxis* axis : {d.AxisN, d.AxisM}) {
      ASSERT_EQ(axis->tickType(), QValueAxis::TicksDynamic);
      const double intervals = (axis->max() - axis->min()) / axis->tickInterval();
      EXPECT_NEAR(intervals, std::round(intervals), 1e-9);
      const double pixelsPerTick = (axis == d.AxisN ? plot.height() : plot.width()) / intervals;
      EXPECT_GE(pixelsPerTick, axis == d.AxisN ? 2.0 * labels.lineSpacing() : labels.horizontalAdvance("-0000"));
      // A step of 1, 2 or 5 times a power of ten, and labels with the decimals it needs: none
      // reads like its neighbour.
      const double mantissa = axis->tickInterval() / std::pow(10.0, std::floor(std::log10(axis->tickInterval())));
      EXPECT_TRUE(std::abs(mantissa - 1.0) < 1e-9 || std::abs(mantissa - 2.0) < 1e-9 || std::abs(mantissa - 5.0) < 1e-9)
          << mantissa;
      EXPECT_NEAR(axis->tickAnchor(), axis->min(), 1e-9);
    }
    ASSERT_EQ(d.Points->count(), 2);
    for (std::size_t i = 0; i < d.MarkTexts.size(); ++i) {
      ASSERT_TRUE(d.MarkTexts[i]->isVisible());
      const QRectF box = d.MarkTexts[i]->mapRectToScene(d.MarkTexts[i]->boundingRect());
      EXPECT_TRUE(plot.adjusted(-1, -1, 1, 1).contains(box)) << i;
      EXPECT_TRUE(d.MarkTexts[i]->text().startsWith("M = ")) << i;
      for (QLineSeries* curve : {d.Column, d.Joint})
        for (const QPointF& point : curve->points())
          EXPECT_FALSE(box.contains(d.Chart->mapToPosition(point, curve)))
              << "mark " << i << " covers (" << point.x() << ", " << point.y() << ")";
    }
  }
}

// The engineer's path on the main window with the real calculation: the N-Mxy button draws the
// three curves and the load point; a load change clears the curves and moves the point.
TEST(ResultGraph, UserPathWithTheRealCalculation) {
  TShellFixture shell;
  shell.Open({SampleProject("column_headed_studs.kvl").string()});
  TfrmColumnMain& window = *shell.Window;
  window.show();
  QApplication::processEvents();
  auto* graph = dynamic_cast<TGraph*>(&window.FormResultGraph());
  ASSERT_NE(graph, nullptr);
  TLoad* load = shell.Dm->CurrentPosition()->Load().CurrentLoadFinal();
  ASSERT_NE(load, nullptr);
  load->FMomentX.SetValueAndUnit(30, TMomentUnit::mu_kNm);
  load->FMomentY.SetValueAndUnit(40, TMomentUnit::mu_kNm);
  shell.Dm->AddParameterChange(3005);
  QApplication::processEvents();
  graph->btnNMxClick();
  graph->btnNMyClick();
  graph->Diagram(TGraph::dgNMxy).Button->click();
  QApplication::processEvents();
  const TGraph::TDiagram& mxy = graph->Diagram(TGraph::dgNMxy);
  EXPECT_GT(mxy.Column->count(), 3);
  EXPECT_GT(mxy.Joint->count(), 3);
  ASSERT_EQ(mxy.Load->count(), 1);
  EXPECT_DOUBLE_EQ(mxy.Load->at(0).x(), 50.0);
  EXPECT_DOUBLE_EQ(mxy.Load->at(0).y(), -600.0);  // "Final compression", Fz -600 kN
  // Both curves start at their compression capacity, drawn negative like the load.
  EXPECT_LT(mxy.Column->at(0).y(), 0.0);
  EXPECT_LT(mxy.Joint->at(0).y(), 0.0);
  {
    // The same diagrams on a panel of its own at a size where they can be read.
    TGraph alone(*shell.Dm);
    QWidget host;
    alone.PlaceIn(&host);
    host.resize(1500, 450);
    host.show();
    alone.NotifyChange(0);
    alone.btnNMxClick();
    alone.btnNMyClick();
    alone.btnNMxyClick();
    QApplication::processEvents();
    // The legend floats at 63 % of the chart's width and 2 % of its height.
    const QChart& chart = *alone.Diagram(TGraph::dgNMx).Chart;
    EXPECT_TRUE(chart.legend()->isVisible());
    EXPECT_NEAR(chart.legend()->geometry().left(), 0.63 * chart.size().width(), 1.0);
    EXPECT_NEAR(chart.legend()->geometry().top(), 0.02 * chart.size().height(), 1.0);
    const QImage picture = host.grab().toImage();
    EXPECT_TRUE(picture.save(QString::fromStdString((TestOutput() / "result-graph.png").string())));
  }

  load->FMomentY.SetValueAndUnit(60, TMomentUnit::mu_kNm);
  shell.Dm->AddParameterChange(3005);
  QApplication::processEvents();
  EXPECT_EQ(mxy.Column->count(), 0);
  ASSERT_EQ(mxy.Load->count(), 1);
  EXPECT_NEAR(mxy.Load->at(0).x(), std::hypot(30.0, 60.0), 1e-9);
  EXPECT_GT(graph->Diagram(TGraph::dgNMx).Column->count(), 3);  // kept
}

}  // namespace
}  // namespace korvant
