// Writes the labelled sketches of the reinforcement and wind chapters of the column report into
// a folder (the build's Common/): the stirrup arrangements around head-stud anchors, the column
// shoe's supplementary reinforcement and the map of the German wind zones. Installed pictures of
// the product documentation may replace them under the same names.
// Usage: korvant_proof_sketches <folder>.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/column/SketchLabels.h"
#include "report/column/sketches/SketchTool.h"

namespace {

// Paints each diagram on its own in-memory canvas and saves it under a fixed name in the folder
// given to the tool. A drawing function receives a TSketch whose pen is already black and 3 wide,
// then changes pens as it goes, so the order of its calls decides both colour and overlap.
// Captions take two routes: Text paints them into the pixels, while LabelPlace only notes a key
// and position, which Save attaches to the image before it is written. Save comes last, because it
// ends the painter.
constexpr int cSize = 600;

// A white square picture with a pen for outlines and a font for labels.
class TSketch {
 public:
  // The painter stays open on the member image from here until Save. The font's family carries
  // over to Text, which replaces only the size.
  explicit TSketch(int aWidth = cSize, int aHeight = cSize) : FImage(aWidth, aHeight, QImage::Format_RGB32) {
    FImage.fill(Qt::white);
    FPainter.begin(&FImage);
    FPainter.setRenderHint(QPainter::Antialiasing);
    FPainter.setFont(QFont("DejaVu Sans", 15));
    Pen(Qt::black, 3);
  }
  QPainter& P() { return FPainter; }
  // The pen stays in force until the next change, and the brush is cleared with it, so shapes
  // drawn afterwards are outlines that leave what lies beneath visible.
  void Pen(const QColor& aColor, double aWidth, Qt::PenStyle aStyle = Qt::SolidLine) {
    FPainter.setPen(QPen(aColor, aWidth, aStyle, Qt::RoundCap, Qt::RoundJoin));
    FPainter.setBrush(Qt::NoBrush);
  }
  // aY is the baseline, not the top of the letters. The size is set in pixels as aSize + 4, so the
  // default 15 gives 19 pixels; LabelPlace adds the same 4 to keep both kinds of label equally
  // large. Saving and restoring the painter leaves the caller's pen untouched.
  void Text(double aX, double aY, const QString& aText, int aSize = 15) {
    QFont font = FPainter.font();
    font.setPixelSize(aSize + 4);
    FPainter.save();
    FPainter.setFont(font);
    FPainter.setPen(Qt::black);
    FPainter.drawText(QPointF(aX, aY), aText);
    FPainter.restore();
  }
  // A dimension line between two points with its text at the middle.
  void Dimension(QPointF aFrom, QPointF aTo, const QString& aText, QPointF aTextOffset = {6, -6}) {
    FPainter.save();
    Pen(QColor(40, 40, 160), 2);
    FPainter.drawLine(aFrom, aTo);
    const QPointF d = aTo - aFrom;
    const double length = std::hypot(d.x(), d.y());
    // The unit normal times 8 gives the half length of the end ticks. From (120, 220) to (120,
    // 480) d is (0, 260) and n is (-8, 0), so the ticks run from x = 112 to 128. With equal end
    // points n stays zero, which avoids dividing by zero.
    const QPointF n = length > 0 ? QPointF(-d.y() / length, d.x() / length) * 8 : QPointF();
    FPainter.drawLine(aFrom - n, aFrom + n);
    FPainter.drawLine(aTo - n, aTo + n);
    FPainter.restore();
    Text((aFrom.x() + aTo.x()) / 2 + aTextOffset.x(), (aFrom.y() + aTo.y()) / 2 + aTextOffset.y(), aText);
  }
  // A head stud seen from the side: shaft from aTop down to aBottom with its head.
  void HeadStud(double aX, double aTop, double aBottom) {
    FPainter.save();
    Pen(QColor(90, 90, 90), 6);
    FPainter.drawLine(QPointF(aX, aTop), QPointF(aX, aBottom));
    // The head is 28 wide and centred on the shaft; it starts 4 above aBottom to overlap the
    // shaft's end and reaches 6 below it.
    FPainter.fillRect(QRectF(aX - 14, aBottom - 4, 28, 10), QColor(90, 90, 90));
    FPainter.restore();
  }
  // An anchor seen from above.
  void AnchorPlan(QPointF aAt) {
    FPainter.save();
    FPainter.setPen(QPen(Qt::black, 2));
    FPainter.setBrush(QColor(120, 120, 120));
    FPainter.drawEllipse(aAt, 9, 9);
    FPainter.restore();
  }
  // Unlike HeadStud and AnchorPlan this draws nothing: it switches the pen for the lines that
  // follow, and nothing restores the earlier one.
  void Stirrup() { Pen(QColor(200, 30, 30), 4); }
  // A label the report writes when it prints the sketch, at aX, aY in the labels' font.
  void LabelPlace(const char* aKey, double aX, double aY, int aSize = 15) {
    // Nothing is painted here. The key is held as a bare pointer until Save, so it has to outlive
    // the sketch, as a string literal does.
    FLabelPlaces.emplace_back(aKey, korvant::TSketchLabelPlace{aX, aY, aSize + 4});
  }
  // The painter must end before the image is handed on, and the label places must be attached
  // before the picture is written. Drawing on the sketch after this call is no longer possible.
  bool Save(const QString& aPath) {
    FPainter.end();
    for (const auto& [key, place] : FLabelPlaces) korvant::KeepSketchLabelPlace(FImage, key, place);
    return korvant::sketchtool::SavePicture(FImage, aPath, "korvant_proof_sketches");
  }

 private:
  // Declared before the painter so that it is destroyed after it: members go in reverse order, and
  // a painter must not outlive the image it paints on.
  QImage FImage;
  QPainter FPainter;
  std::vector<std::pair<const char*, korvant::TSketchLabelPlace>> FLabelPlaces;
};

// Four anchors of a rectangular column in plan, around the centre.
const QPointF cAnchors[4] = {{220, 220}, {380, 220}, {380, 380}, {220, 380}};

void BaseColumnElevation(TSketch& s) {
  s.Text(20, 35, "Base column");
  s.P().drawRect(QRectF(120, 120, 360, 440));
  s.Pen(Qt::black, 2, Qt::DashLine);
  s.P().drawRect(QRectF(170, 60, 260, 60));
  s.Text(440, 95, "column");
  for (double x : {210.0, 390.0}) s.HeadStud(x, 110, 330);
  s.Stirrup();
  // Each stirrup appears edge-on as a flat rectangle 12 high, at a pitch of 45. The lowest ends at
  // 317, just above the stud's end at 330.
  for (double y : {170.0, 215.0, 260.0, 305.0}) s.P().drawRect(QRectF(150, y, 300, 12));
  s.Text(20, 590, "stirrups around the head studs");
}

void ClosedStirrupsPlan(TSketch& s) {
  s.Text(20, 35, "Closed stirrups (plan)");
  s.Pen(Qt::black, 2, Qt::DashLine);
  s.P().drawRect(QRectF(170, 170, 260, 260));
  for (const QPointF& a : cAnchors) s.AnchorPlan(a);
  s.Stirrup();
  // The inner series runs from 185 to 415, around the anchors at 220 and 380 but inside the dashed
  // column outline (170 to 430). The outer one, 140 to 460, passes outside that outline.
  s.P().drawRoundedRect(QRectF(185, 185, 230, 230), 12, 12);
  s.P().drawRoundedRect(QRectF(140, 140, 320, 320), 14, 14);
  s.Text(150, 130, "outer series (8 stirrups)");
  s.Text(195, 450, "inner series");
}

void BreakoutSection(TSketch& s) {
  s.Text(20, 35, "Anchorage of the stirrup legs");
  s.P().drawLine(QPointF(40, 120), QPointF(560, 120));
  s.P().drawLine(QPointF(40, 540), QPointF(560, 540));
  s.Text(470, 112, "top");
  s.HeadStud(300, 60, 330);
  s.Pen(QColor(60, 130, 60), 2, Qt::DashLine);
  s.P().drawLine(QPointF(290, 330), QPointF(90, 120));
  s.P().drawLine(QPointF(310, 330), QPointF(510, 120));
  s.Text(330, 300, "breakout body");
  s.Stirrup();
  for (double x : {240.0, 360.0}) s.P().drawLine(QPointF(x, 140), QPointF(x, 520));
  // Both dimensions stand on x = 200 and meet at 268, so l₁ and l₂ together cover the whole leg
  // from 140 to 520. Moving the legs or the dashed lines means moving this dividing point too.
  s.Dimension({200, 140}, {200, 268}, "l₁", {-40, 0});
  s.Dimension({200, 268}, {200, 520}, "l₂", {-40, 0});
  s.Text(20, 590, "l₁ inside, l₂ outside the breakout body");
}

void StirrupSpacing(TSketch& s) {
  s.Text(20, 35, "Stirrup spacing");
  for (const QPointF& a : cAnchors) s.AnchorPlan(a);
  s.Stirrup();
  // d is the distance from the anchor axes to the stirrup. Growing it by 25 moves the left edges
  // from 200 to 175 and 150; the two dimensions below use these numbers, a from 150 to 175 and b
  // from the anchor axis at 220 to 150.
  for (double d : {20.0, 45.0, 70.0}) s.P().drawRect(QRectF(220 - d, 220 - d, 160 + 2 * d, 160 + 2 * d));
  s.Dimension({150, 470}, {175, 470}, "a", {-4, 30});
  s.Dimension({220, 520}, {150, 520}, "b = 6 Ø", {-30, 30});
}

void PinsPlan(TSketch& s) {
  s.Text(20, 35, "Open stirrups (pins)");
  for (const QPointF& a : cAnchors) s.AnchorPlan(a);
  s.Stirrup();
  for (const QPointF& a : cAnchors) {
    QPainterPath pin;
    pin.moveTo(a.x() - 30, a.y() + 50);
    pin.lineTo(a.x() - 30, a.y() - 20);
    // The arc begins at the left end of its circle (180 degrees) and turns clockwise over the top,
    // since negative sweeps are clockwise in Qt. For the anchor at (220, 220) the pin climbs from
    // (190, 270) to (190, 200), passes (220, 170) and comes down to (250, 270).
    pin.arcTo(QRectF(a.x() - 30, a.y() - 50, 60, 60), 180, -180);
    pin.lineTo(a.x() + 30, a.y() + 50);
    s.P().drawPath(pin);
  }
  s.Text(150, 500, "one pin per anchor, open side down");
}

void CirclePlan(TSketch& s, int aAnchors) {
  s.Text(20, 35, QString("Circular column, %1 anchors").arg(aAnchors));
  s.Pen(Qt::black, 2, Qt::DashLine);
  s.P().drawEllipse(QPointF(300, 300), 170, 170);
  for (int i = 0; i < aAnchors; ++i) {
    // The added half pitch keeps anchors off the horizontal axis for even counts: four anchors
    // start at 45 degrees, the first near (385, 385), and six start at 30 degrees.
    const double angle = 2 * std::numbers::pi * i / aAnchors + std::numbers::pi / aAnchors;
    s.AnchorPlan(QPointF(300 + 120 * std::cos(angle), 300 + 120 * std::sin(angle)));
  }
  s.Stirrup();
  // Radius 145 lies between the anchors at 120 and the column outline at 170; radius 200 lies
  // outside the column.
  s.P().drawEllipse(QPointF(300, 300), 145, 145);
  s.P().drawEllipse(QPointF(300, 300), 200, 200);
  s.Text(380, 560, "stirrup series");
}

// The foot of a column with its shoe, seen from the side.
// aTitleKey: the report text of its caption.
void ColumnFootElevation(TSketch& s, const char* aTitleKey) {
  s.LabelPlace(aTitleKey, 20, 35);
  s.P().drawRect(QRectF(150, 60, 300, 500));
  s.P().fillRect(QRectF(180, 480, 80, 60), QColor(90, 90, 90));
}

void ShoeElevation(TSketch& s) {
  ColumnFootElevation(s, "TResColumn.SketchColumnShoeBars");
  s.Pen(QColor(40, 40, 40), 5);
  s.P().drawLine(QPointF(200, 480), QPointF(200, 220));
  s.Pen(QColor(120, 120, 120), 4);
  s.P().drawLine(QPointF(230, 540), QPointF(230, 80));
  // Spans the same heights, 220 to 480, as the shoe's bar at x = 200, so bar and dimension have to
  // change together.
  s.Dimension({120, 220}, {120, 480}, "l₀", {-40, 0});
  s.LabelPlace("TResColumn.SketchOverlapWithColumnBars", 270, 300);
}

void ShoeStirrupPositions(TSketch& s) {
  ColumnFootElevation(s, "TResColumn.SketchStirrupsAtTheShoe");
  s.Stirrup();
  for (double y : {440.0, 400.0}) s.P().drawLine(QPointF(160, y), QPointF(440, y));
  s.Text(455, 445, "Pos. 1");
  s.Text(455, 405, "Pos. 2");
}

void ShoePlan(TSketch& s) {
  s.LabelPlace("TResColumn.SketchShoeBarsInPlan", 20, 35);
  s.P().drawRect(QRectF(120, 120, 360, 360));
  s.P().fillRect(QRectF(140, 140, 70, 70), QColor(90, 90, 90));
  // The two bars mirror each other across the diagonal of the corner shoe, one beside each of its
  // inner faces.
  for (const QPointF& a : {QPointF(230, 160), QPointF(160, 230)}) s.AnchorPlan(a);
  // "2 x Ø" with the chosen shoe's diameter, written by the report.
  s.LabelPlace(korvant::cShoeBarLabelKey, 245, 170);
  s.Stirrup();
  s.P().drawRect(QRectF(135, 135, 330, 330));
}

// The wind zones of Germany, from the coast (zone 4) to the south (zone 1), on a simplified outline.
void WindZones(TSketch& s) {
  const QPolygonF outline({{380, 40},  {470, 70},  {560, 150}, {700, 130}, {760, 260}, {730, 420},
                           {780, 560}, {720, 700}, {760, 880}, {600, 960}, {420, 940}, {260, 960},
                           {180, 860}, {220, 700}, {120, 560}, {90, 400},  {150, 250}, {260, 200}});
  const QColor colours[4] = {QColor(200, 230, 200), QColor(250, 240, 170), QColor(250, 200, 140),
                             QColor(240, 150, 140)};
  // Limits run from south to north because y grows downwards. Zone index 0, labelled WZ 1, takes
  // the strip from bands[1] = 700 down to bands[0] = 1000, so neighbours share a limit without
  // overlapping.
  const double bands[5] = {1000, 700, 420, 230, 0};
  // The country below the title.
  s.P().translate(0, 60);
  for (int zone = 0; zone < 4; ++zone) {
    QPainterPath band;
    band.addRect(QRectF(0, bands[zone + 1], 900, bands[zone] - bands[zone + 1]));
    QPainterPath country;
    country.addPolygon(outline);
    // Intersecting cuts the 900 wide strip to the country's shape. The border is drawn after the
    // fills so that they don't cover half of its width.
    s.P().fillPath(country.intersected(band), colours[zone]);
  }
  s.Pen(Qt::black, 3);
  s.P().drawPolygon(outline);
  const double labelY[4] = {850, 560, 330, 150};
  for (int zone = 0; zone < 4; ++zone) s.Text(420, labelY[zone], QString("WZ %1").arg(zone + 1), 26);
  // Ends the shift of 60, so the title and the note are placed in plain picture coordinates. The
  // outline's lowest point, 960, lands at 1020, above the note at 1080.
  s.P().resetTransform();
  s.Text(20, 40, "Wind zones (DIN EN 1991-1-4/NA)", 18);
  s.Text(20, 1080, "simplified, for orientation only", 14);
}

}  // namespace

int main(int argc, char** argv) {
  return korvant::sketchtool::RunSketchTool(argc, argv, "korvant_proof_sketches", [](const QString& aFolder) {
    struct TPicture {
      const char* name;
      std::function<void(TSketch&)> draw;
    };
    // The names are what a reader of the folder looks pictures up by, so renaming one here alone
    // would break the link.
    const TPicture pictures[] = {
        {"SupplementaryReinforcementBase1.png", BaseColumnElevation},
        {"SupplementaryReinforcementBase2.png", ClosedStirrupsPlan},
        {"SupplementaryReinforcementBase3.png", BreakoutSection},
        {"SupplementaryReinforcementBase4.png", StirrupSpacing},
        {"SupplementaryReinforcementBase5.png", PinsPlan},
        {"SupplementaryReinforcementCircleBase4.png", [](TSketch& s) { CirclePlan(s, 4); }},
        {"SupplementaryReinforcementCircleBase6.png", [](TSketch& s) { CirclePlan(s, 6); }},
        {"SupplementaryReinforcementCircleBase8.png", [](TSketch& s) { CirclePlan(s, 8); }},
        {"SupplementaryReinforcementColumn1.png", ShoeElevation},
        {"SupplementaryReinforcementColumn2.png", ShoeStirrupPositions},
        {"SupplementaryReinforcementColumn3.png", ShoePlan},
    };
    for (const TPicture& picture : pictures) {
      // A fresh sketch for each picture keeps pens and noted labels from carrying over. The first
      // failed save ends the run and leaves the remaining pictures unwritten.
      TSketch sketch;
      picture.draw(sketch);
      if (!sketch.Save(aFolder + "/" + picture.name)) return false;
    }
    // The wind-load chapter loads this picture by its name and derives the height from the
    // proportions: 880 by 1100 at a width of 85000 becomes 106250 high. Other proportions would
    // change how far the map reaches down the page.
    TSketch map(880, 1100);
    WindZones(map);
    return map.Save(aFolder + "/WindZonesDE.jpg");
  });
}
