#include "app/pages/resultgraph/ColumnResultGraph.h"

#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QPushButton>
#include <QScatterSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "app/framework/ResText.h"
#include "app/pages/resultgraph/AxisTicks.h"
#include "design/datamodule/CustomDataModule.h"

namespace korvant {

namespace {

QString GraphText(const char* aKey) { return QString::fromStdString(ResText(aKey)); }

// The legend floats over the plot, 63 % of the chart's width from the left and 2 % of its
// height from the top, behind the curves, so that showing it does not shrink the diagram.
// Above the chart's background, plot area and grid, below its axes and series.
constexpr double cLegendZ = 2.5;

void PlaceLegend(QChart& aChart) {
  QLegend* legend = aChart.legend();
  // One entry a row: the marker box, a gap and the curve's name. Computed here: the legend's
  // own size hint lags behind the markers it has just been given.
  const QFontMetricsF metrics(legend->font());
  double width = 0.0;
  int rows = 0;
  for (QLegendMarker* marker : legend->markers()) {
    // The zero line, the marks and the load point have no name and no entry.
    if (marker->label().isEmpty()) continue;
    width = std::max(width, metrics.horizontalAdvance(marker->label()));
    ++rows;
  }
  const QSizeF size = aChart.size();
  legend->setGeometry(QRectF(0.63 * size.width(), 0.02 * size.height(), width + 3.0 * metrics.height() + 8.0,
                             rows * (metrics.height() + 12.0) + 12.0));
  legend->update();
}

// Lines of the axis font a diagram needs to be read: its title, a plot of four tick intervals of
// two lines each, the moment axis's labels and title, and the margins.
constexpr int cReadableChartLines = 14;
// Pixels between a characteristic point and its value, along the callout line.
constexpr double cMarkDistance = 25.0;

// The text of a characteristic point, on two lines as the engineer reads it.
QString MarkText(const QPointF& aPoint) {
  return QStringLiteral("M = %1\nN = %2").arg(aPoint.x(), 0, 'f', 1).arg(aPoint.y(), 0, 'f', 1);
}

const TLoad* CurrentFinalLoad(const Tdm& aDm) {
  const TAnchorParameterPosition* position = aDm.CurrentPosition();
  return position ? const_cast<TAnchorParameterPosition*>(position)->Load().CurrentLoadFinal() : nullptr;
}

// The final load's vertical force and moments in kN and kNm; zero without a load.
struct TGraphLoad {
  double Fz = 0.0, Mx = 0.0, My = 0.0;
};

TGraphLoad GraphLoadOf(const Tdm& aDm) {
  const TLoad* load = CurrentFinalLoad(aDm);
  if (!load) return {};
  return {load->FForceZ.GetValueIn(TForceUnit::fu_kN), load->FMomentX.GetValueIn(TMomentUnit::mu_kNm),
          load->FMomentY.GetValueIn(TMomentUnit::mu_kNm)};
}

bool TagIn(std::int32_t aTag, std::initializer_list<std::int32_t> aTags) {
  return std::find(aTags.begin(), aTags.end(), aTag) != aTags.end();
}

bool TagInRange(std::int32_t aTag, std::int32_t aFirst, std::int32_t aLast) { return aTag >= aFirst && aTag <= aLast; }

// Project, position, design standard, column shape and size, hole counts, edge distances,
// column concrete, cover, corner bars and product: every curve changes.
bool TagClearsAllCurves(std::int32_t aTag) {
  return TagIn(aTag, {1000, 1100, 1103, 2008, 2009, 2100, 2103}) || TagInRange(aTag, 2000, 2002) ||
         TagInRange(aTag, 2030, 2032) || TagInRange(aTag, 5000, 5004);
}

// Final load cases added or deleted, a final load's vertical force or moments, the current
// final load case: only the direction of the N-Mxy curve changes.
bool TagClearsDirectionCurve(std::int32_t aTag) { return TagIn(aTag, {3000, 3005, 3006, 3007, 3015}); }

bool TagMovesLoadPoint(std::int32_t aTag) { return TagIn(aTag, {0, 1000, 1100, 3000, 3005, 3006, 3007, 3015}); }

constexpr std::int32_t cTagFireResistanceClass = 3209;

QLineSeries* CurveSeries(const QColor& aColour, int aWidth, Qt::PenStyle aStyle = Qt::SolidLine) {
  auto* series = new QLineSeries;
  QPen pen(aColour);
  pen.setWidth(aWidth);
  pen.setStyle(aStyle);
  series->setPen(pen);
  return series;
}

}  // namespace

TfrmColumnResultGraph::TfrmColumnResultGraph(Tdm& aDm, const IBendingSolver* aSolver)
    : FDm(aDm), FCurves(aSolver ? *aSolver : FRealSolver) {
  setObjectName("frmColumnResultGraph");
  auto* row = new QWidget(lcMain());
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  auto* buttons = new QWidget(row);
  auto* buttonLayout = new QVBoxLayout(buttons);
  buttonLayout->setContentsMargins(0, 0, 0, 0);
  rowLayout->addWidget(buttons);
  for (const TDiagramId id : {dgNMx, dgNMy, dgNMxy}) {
    BuildDiagram(id);
    FDiagrams[id].Button->setParent(buttons);
    FDiagrams[id].Button->setFixedWidth(120);
    buttonLayout->addWidget(FDiagrams[id].Button);
  }
  buttonLayout->addStretch();
  for (const TDiagramId id : {dgNMx, dgNMy, dgNMxy}) rowLayout->addWidget(FDiagrams[id].View, 1);
  lgMain()->addWidget(row);
  QObject::connect(FDiagrams[dgNMx].Button, &QPushButton::clicked, this, [this] { btnNMxClick(); });
  QObject::connect(FDiagrams[dgNMy].Button, &QPushButton::clicked, this, [this] { btnNMyClick(); });
  QObject::connect(FDiagrams[dgNMxy].Button, &QPushButton::clicked, this, [this] { btnNMxyClick(); });
  LoadResStrings();
  ClearGraphNMx();
  ClearGraphNMy();
  ClearGraphNMxy();
}

TfrmColumnResultGraph::~TfrmColumnResultGraph() = default;

void TfrmColumnResultGraph::BuildDiagram(TDiagramId aId) {
  static const char* const cButtonNames[] = {"btnNMx", "btnNMy", "btnNMxy"};
  static const char* const cChartNames[] = {"chtNMx", "chtNMy", "chtNMxy"};
  static const char* const cMomentTitles[] = {"Mx [kNm]", "My [kNm]", "Mxy [kNm]"};
  TDiagram& d = FDiagrams[aId];
  d.Button = new QPushButton;
  d.Button->setObjectName(cButtonNames[aId]);
  d.Chart = new QChart;
  d.Chart->setMargins(QMargins(4, 1, 5, 1));
  d.Chart->setAnimationOptions(QChart::NoAnimation);
  d.Chart->setBackgroundRoundness(0);
  d.View = new QChartView(d.Chart);
  d.View->setObjectName(cChartNames[aId]);
  d.View->setRenderHint(QPainter::Antialiasing);

  d.Column = CurveSeries(QColor(255, 128, 0), 2);
  d.Joint = CurveSeries(QColor(0, 128, 255), 2);
  d.JointFire = CurveSeries(QColor(255, 0, 0), 2);
  d.ZeroLine = CurveSeries(Qt::black, 1, Qt::DotLine);
  d.Points = new QScatterSeries;
  d.Points->setMarkerShape(QScatterSeries::MarkerShapeCircle);
  d.Points->setMarkerSize(6);
  d.Points->setColor(QColor(0, 0, 255));
  d.Points->setBorderColor(QColor(0, 0, 255));
  // Their values stand beside them as marks of their own (PlaceMarks), clear of the curves.
  d.Points->setPointLabelsVisible(false);
  d.Load = new QScatterSeries;
  d.Load->setMarkerShape(QScatterSeries::MarkerShapeCircle);
  d.Load->setMarkerSize(9);
  d.Load->setColor(QColor(0, 255, 0));
  d.Load->setBorderColor(QColor(0, 160, 0));

  d.AxisN = new QValueAxis;
  d.AxisN->setTitleText("N [kN]");
  d.AxisN->setLabelFormat("%.0f");
  d.AxisM = new QValueAxis;
  d.AxisM->setTitleText(cMomentTitles[aId]);
  d.AxisM->setLabelFormat("%.0f");
  d.Chart->addAxis(d.AxisM, Qt::AlignBottom);
  d.Chart->addAxis(d.AxisN, Qt::AlignLeft);
  for (QXYSeries* series : std::initializer_list<QXYSeries*>{d.Column, d.Joint, d.JointFire, d.ZeroLine, d.Points,
                                                             d.Load}) {
    d.Chart->addSeries(series);
    series->attachAxis(d.AxisM);
    series->attachAxis(d.AxisN);
  }
  for (QXYSeries* series : std::initializer_list<QXYSeries*>{d.ZeroLine, d.Points, d.Load})
    for (QLegendMarker* marker : d.Chart->legend()->markers(series)) marker->setVisible(false);
  d.Chart->legend()->setAlignment(Qt::AlignLeft);
  d.Chart->legend()->detachFromChart();
  d.Chart->legend()->setZValue(cLegendZ);
  d.Chart->legend()->setVisible(false);
  d.View->setMinimumSize(160, cReadableChartLines * QFontMetrics(d.AxisN->labelsFont()).lineSpacing());
  d.Hint = new QGraphicsSimpleTextItem(d.Chart);
  d.Hint->setZValue(cLegendZ);
  for (std::size_t i = 0; i < d.MarkTexts.size(); ++i) {
    d.MarkTexts[i] = new QGraphicsSimpleTextItem(d.Chart);
    d.MarkTexts[i]->setBrush(QColor(0, 0, 255));
    d.MarkTexts[i]->setZValue(cLegendZ);
    d.MarkLines[i] = new QGraphicsLineItem(d.Chart);
    d.MarkLines[i]->setPen(QPen(QColor(0, 0, 255), 1));
    d.MarkLines[i]->setZValue(cLegendZ);
  }
  QObject::connect(d.Chart, &QChart::geometryChanged, d.Chart, [this, &d] {
    PlaceLegend(*d.Chart);
    FitAxes(d);
  });
  QObject::connect(d.Chart, &QChart::plotAreaChanged, d.Chart, [this, &d] {
    PlaceMarks(d);
    PlaceHint(d);
  });
  SetFireInLegend(d, false);
  FitAxes(d);
}

void TfrmColumnResultGraph::LoadResStrings() {
  static const char* const cTitles[] = {"TResColumn.NMxGraph", "TResColumn.NMyGraph", "TResColumn.NMxyGraph"};
  for (const TDiagramId id : {dgNMx, dgNMy, dgNMxy}) {
    TDiagram& d = FDiagrams[id];
    d.Button->setText(GraphText(cTitles[id]));
    d.Chart->setTitle(GraphText(cTitles[id]));
    d.Column->setName(GraphText("TResColumn.Column"));
    d.Joint->setName(GraphText("TResCommon.Joint"));
    d.JointFire->setName(GraphText("TResCommon.Joint") + " - " + GraphText("TResCommon.Fire"));
    d.Hint->setText(QString::fromStdString(ResFormat("TResColumn.GraphPressButton", "Press \"%s\" to draw the curves.",
                                                     {d.Button->text().toStdString()})));
    PlaceHint(d);
  }
}

bool TfrmColumnResultGraph::FireInLegend(TDiagramId aId) const {
  const TDiagram& d = FDiagrams[aId];
  return d.Chart->legend()->isVisible() && d.Chart->series().contains(d.JointFire);
}

// The fire curve belongs to the chart (and so to its legend) only while fire is considered.
void TfrmColumnResultGraph::SetFireInLegend(TDiagram& aDiagram, bool aShown) {
  const bool attached = aDiagram.Chart->series().contains(aDiagram.JointFire);
  if (aShown && !attached) {
    aDiagram.Chart->addSeries(aDiagram.JointFire);
    aDiagram.JointFire->attachAxis(aDiagram.AxisM);
    aDiagram.JointFire->attachAxis(aDiagram.AxisN);
  } else if (!aShown && attached) {
    aDiagram.Chart->removeSeries(aDiagram.JointFire);
    // Kept by the chart's view meanwhile, so that it goes with the panel's widgets.
    aDiagram.JointFire->setParent(aDiagram.View);
  }
}

void TfrmColumnResultGraph::ClearGraph(TDiagram& aDiagram) {
  aDiagram.Chart->legend()->setVisible(false);
  for (QXYSeries* series : std::initializer_list<QXYSeries*>{aDiagram.Column, aDiagram.Joint, aDiagram.JointFire,
                                                             aDiagram.ZeroLine, aDiagram.Points})
    series->clear();
  FitAxes(aDiagram);
}

void TfrmColumnResultGraph::ClearGraphNMx() { ClearGraph(FDiagrams[dgNMx]); }

void TfrmColumnResultGraph::ClearGraphNMy() { ClearGraph(FDiagrams[dgNMy]); }

void TfrmColumnResultGraph::ClearGraphNMxy() {
  ClearGraph(FDiagrams[dgNMxy]);
  FDiagrams[dgNMxy].Chart->setTitle(GraphText("TResColumn.NMxyGraph"));
}

void TfrmColumnResultGraph::FillLoadPoints() {
  for (TDiagram& d : FDiagrams) d.Load->clear();
  if (CurrentFinalLoad(FDm)) {
    // The load's vertical force counts compression negative, as the calculation reads it and
    // as the curves are drawn; a moment is drawn by its magnitude.
    const TGraphLoad load = GraphLoadOf(FDm);
    const double n = load.Fz;
    if (load.Mx != 0.0 && load.My != 0.0)
      FDiagrams[dgNMxy].Load->append(std::hypot(load.Mx, load.My), n);
    else if (load.Mx != 0.0)
      FDiagrams[dgNMx].Load->append(std::abs(load.Mx), n);
    else if (load.My != 0.0)
      FDiagrams[dgNMy].Load->append(std::abs(load.My), n);
  }
  for (TDiagram& d : FDiagrams) FitAxes(d);
}

bool TfrmColumnResultGraph::FireConsidered() const {
  const TAnchorParameterPosition* position = FDm.CurrentPosition();
  return position && const_cast<TAnchorParameterPosition*>(position)->Load().FFire.Consider();
}

void TfrmColumnResultGraph::NotifyChange(std::int32_t aLastChangedItem) {
  if (TagClearsAllCurves(aLastChangedItem)) {
    ClearGraphNMx();
    ClearGraphNMy();
    ClearGraphNMxy();
  } else if (TagClearsDirectionCurve(aLastChangedItem)) {
    ClearGraphNMxy();
  } else if (!FireConsidered() || aLastChangedItem == cTagFireResistanceClass) {
    for (TDiagram& d : FDiagrams) {
      d.JointFire->clear();
      SetFireInLegend(d, false);
    }
  }
  if (TagMovesLoadPoint(aLastChangedItem)) FillLoadPoints();
}

void TfrmColumnResultGraph::ComputeDiagram(TDiagram& aDiagram, const TCurveFunction& aCurve) {
  const TCurveSources sources = TCurveSources::FromDataModule(FDm);
  if (!sources.Complete()) return;
  aDiagram.Points->clear();
  aDiagram.ZeroLine->clear();
  auto draw = [&](QLineSeries* aSeries, TCalcParameter& aParameter) {
    TResultPointList points;
    aCurve(sources, aParameter, points);
    aSeries->clear();
    for (const TResultPoint& point : points) {
      aSeries->append(point.FM, point.FN);
      aDiagram.ZeroLine->append(point.FM, 0.0);
    }
    return points;
  };
  draw(aDiagram.Column, FCurves.CalcParameter());
  const bool fire = FireConsidered() && FDm.GetFireFactor() > 0.0;
  if (fire) {
    draw(aDiagram.JointFire, FCurves.CalcParameterJointFire());
  } else {
    aDiagram.JointFire->clear();
  }
  const TResultPointList joint = draw(aDiagram.Joint, FCurves.CalcParameterJoint());
  // The marks show the values to 0.1 kN(m), as the point stands.
  auto mark = [&](const TResultPoint* aPoint) {
    if (aPoint) aDiagram.Points->append(std::round(aPoint->FM * 10.0) / 10.0, std::round(aPoint->FN * 10.0) / 10.0);
  };
  mark(joint.MaxM());
  mark(joint.GetM0());
  // Markers of a hidden legend cannot be shown: the legend first.
  aDiagram.Chart->legend()->setVisible(true);
  SetFireInLegend(aDiagram, fire);
  PlaceLegend(*aDiagram.Chart);
  FitAxes(aDiagram);
}

// The axes span every point drawn, on round steps of 1, 2 or 5 that leave each label room (two
// lines of the label font on the N axis, the widest label and a gap on the M axis); an empty
// diagram shows 0 .. 100. The moment axis leaves room right of the curves for the values of the
// characteristic points.
void TfrmColumnResultGraph::FitAxes(TDiagram& aDiagram) {
  double mLo = std::numeric_limits<double>::infinity(), mHi = -mLo, nLo = mLo, nHi = -mLo;
  for (const QXYSeries* series : std::initializer_list<const QXYSeries*>{
           aDiagram.Column, aDiagram.Joint, aDiagram.JointFire, aDiagram.Points, aDiagram.Load})
    for (const QPointF& point : series->points()) {
      mLo = std::min(mLo, point.x());
      mHi = std::max(mHi, point.x());
      nLo = std::min(nLo, point.y());
      nHi = std::max(nHi, point.y());
    }
  if (!std::isfinite(mLo)) {
    mLo = nLo = 0.0;
    mHi = nHi = 100.0;
  }
  mLo = std::min(mLo, 0.0);
  const QFontMetricsF labels(aDiagram.AxisN->labelsFont());
  const QRectF plot = aDiagram.Chart->plotArea();
  // Before the first layout the view's own size stands in for the plot.
  const double plotWidth = plot.width() > 1.0 ? plot.width() : std::max(aDiagram.View->width() - 80.0, 80.0);
  const double plotHeight = plot.height() > 1.0 ? plot.height() : std::max(aDiagram.View->height() - 80.0, 80.0);
  double markWidth = 0.0;
  for (const QPointF& point : aDiagram.Points->points())
    markWidth = std::max(markWidth, labels.boundingRect(QRectF(), 0, MarkText(point)).width());
  if (markWidth > 0.0) {
    const double share = std::min((markWidth + cMarkDistance + 8.0) / plotWidth, 0.6);
    mHi = mLo + (mHi - mLo) / (1.0 - share);
  }
  auto widen = [](double& aLo, double& aHi) {
    const double margin = std::max(0.05 * (aHi - aLo), 1.0);
    aLo -= aLo < 0.0 ? margin : 0.0;
    aHi += margin;
  };
  widen(mLo, mHi);
  widen(nLo, nHi);
  const int nIntervals = std::max(2, static_cast<int>(plotHeight / (2.0 * labels.lineSpacing())));
  const double widest = std::max(labels.horizontalAdvance(QString::number(std::round(mLo))),
                                 labels.horizontalAdvance(QString::number(std::round(mHi))));
  const int mIntervals = std::max(2, static_cast<int>(plotWidth / (widest + 2.0 * labels.averageCharWidth() + 8.0)));
  auto apply = [](QValueAxis& aAxis, const TAxisTicks& aTicks) {
    aAxis.setTickType(QValueAxis::TicksDynamic);
    aAxis.setTickAnchor(aTicks.Low);
    aAxis.setTickInterval(aTicks.Step);
    aAxis.setLabelFormat(QStringLiteral("%.%1f").arg(aTicks.Decimals));
    aAxis.setRange(aTicks.Low, aTicks.High);
  };
  apply(*aDiagram.AxisM, NiceAxisTicks(mLo, mHi, mIntervals));
  apply(*aDiagram.AxisN, NiceAxisTicks(nLo, nHi, nIntervals));
  PlaceMarks(aDiagram);
  PlaceHint(aDiagram);
}

// Each value right of its point at the callout's distance, raised above the point for the one
// nearer the tension end: the curve leans left above the point of the largest moment and never
// reaches right of it.
void TfrmColumnResultGraph::PlaceMarks(TDiagram& aDiagram) {
  const QList<QPointF> points = aDiagram.Points->points();
  const QRectF plot = aDiagram.Chart->plotArea();
  double nOfLargestM = -std::numeric_limits<double>::infinity(), largestM = nOfLargestM;
  for (const QPointF& point : points)
    if (point.x() > largestM) largestM = point.x(), nOfLargestM = point.y();
  for (std::size_t i = 0; i < aDiagram.MarkTexts.size(); ++i) {
    QGraphicsSimpleTextItem& text = *aDiagram.MarkTexts[i];
    QGraphicsLineItem& line = *aDiagram.MarkLines[i];
    const bool shown = static_cast<qsizetype>(i) < points.size() && plot.width() > 1.0;
    text.setVisible(shown);
    line.setVisible(shown);
    if (!shown) continue;
    const QPointF point = points[static_cast<qsizetype>(i)];
    text.setText(MarkText(point));
    const QPointF at = aDiagram.Chart->mapToPosition(point, aDiagram.Points);
    const QRectF box = text.boundingRect();
    const bool above = point.y() > nOfLargestM;
    QPointF corner(at.x() + cMarkDistance, above ? at.y() - cMarkDistance - box.height() : at.y() - box.height() / 2.0);
    corner.setX(std::min(corner.x(), plot.right() - box.width()));
    corner.setY(std::clamp(corner.y(), plot.top(), std::max(plot.top(), plot.bottom() - box.height())));
    text.setPos(corner);
    line.setLine(QLineF(at, QPointF(corner.x(), corner.y() + (above ? box.height() : box.height() / 2.0))));
  }
}

// Centred in the plot while the diagram has no curve.
void TfrmColumnResultGraph::PlaceHint(TDiagram& aDiagram) {
  const bool empty = aDiagram.Column->count() == 0 && aDiagram.Joint->count() == 0;
  aDiagram.Hint->setVisible(empty);
  if (!empty) return;
  const QRectF plot = aDiagram.Chart->plotArea();
  const QRectF box = aDiagram.Hint->boundingRect();
  aDiagram.Hint->setPos(plot.center().x() - box.width() / 2.0, plot.center().y() - box.height() / 2.0);
}

void TfrmColumnResultGraph::btnNMxClick() {
  ComputeDiagram(FDiagrams[dgNMx], [this](const TCurveSources& aSources, TCalcParameter& aParameter,
                                          TResultPointList& aPoints) {
    return FCurves.CalcInteractionCurve(aSources, aParameter, aPoints);
  });
}

void TfrmColumnResultGraph::btnNMyClick() {
  ComputeDiagram(FDiagrams[dgNMy], [this](const TCurveSources& aSources, TCalcParameter& aParameter,
                                          TResultPointList& aPoints) {
    return FCurves.CalcInteractionCurveMy(aSources, aParameter, aPoints);
  });
}

void TfrmColumnResultGraph::btnNMxyClick() {
  TDiagram& d = FDiagrams[dgNMxy];
  const TGraphLoad load = GraphLoadOf(FDm);
  d.Points->clear();
  d.ZeroLine->clear();
  if (load.Mx == 0.0 || load.My == 0.0) {
    ClearGraphNMxy();
    d.Chart->setTitle(GraphText("TResColumn.EnterTwoMoments"));
    return;
  }
  if (!TCurveSources::FromDataModule(FDm).Complete()) return;
  // The direction of the load's moments; the curve is traced for the positive moment of it.
  const double theta = std::atan(load.My / load.Mx);
  d.Chart->setTitle(QString::fromStdString(InteractionDirectionTitle(ResText("TResColumn.NMxyGraph"), theta)));
  ComputeDiagram(d, [this, theta](const TCurveSources& aSources, TCalcParameter& aParameter,
                                  TResultPointList& aPoints) {
    return FCurves.CalcInteractionCurveMxy(aSources, aParameter, theta, aPoints);
  });
}

}  // namespace korvant
