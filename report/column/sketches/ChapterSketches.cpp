// Writes the pictures that the column report's chapters read from the Common folder: labelled
// line sketches of the parts, the anchorage, the reduced cross-section under fire and the
// installation steps, and the coordinate axes laid over the system view (transparent around
// the axes). The installed pictures of a product release replace them.
// Usage: korvant_chapter_sketches <folder>.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "report/column/sketches/SketchTool.h"

namespace {

using TDraw = std::function<void(QPainter&, const QRectF&)>;

// Describes one picture as data: Sketches lists the entries, main passes each to Write, and Write
// prepares the canvas, places the caption and calls Draw with the rectangle that is left. The
// drawing functions place their main shapes by fractions of that rectangle, so they follow a
// changed picture size, while pen widths and some small details stay in pixels. Each sets its own
// pens and brushes, and later shapes cover earlier ones. Entries are filled by position, so the
// order of the fields matters; a null Caption leaves the whole area to the drawing.
struct TSketch {
  const char* File;
  int Width;
  int Height;
  const char* Caption;
  TDraw Draw;
  bool Transparent = false;
};

const QColor cInk(40, 40, 40);
const QColor cConcrete(200, 200, 200);
const QColor cSteel(90, 110, 140);
// Besides the fire-damaged zone this also colours the marks for the action in the installation
// steps, so a change shows in both.
const QColor cFire(220, 90, 40);

QPen Pen(const QColor& aColor, double aWidth) {
  return QPen(aColor, aWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A column shoe seen from the side: base plate, housing and the two anchor bars going up.
void ShoeSide(QPainter& p, const QRectF& r) {
  p.setPen(Pen(cInk, 3));
  p.setBrush(cSteel);
  const double w = r.width(), h = r.height();
  // Heights are measured from the bottom edge: the plate fills 0.17 to 0.25 of the height and the
  // housing stands on it up to 0.45, where the bars begin.
  p.drawRect(QRectF(r.left() + 0.2 * w, r.bottom() - 0.25 * h, 0.6 * w, 0.08 * h));
  p.drawRect(QRectF(r.left() + 0.3 * w, r.bottom() - 0.45 * h, 0.4 * w, 0.2 * h));
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(r.left() + 0.38 * w, r.bottom() - 0.45 * h), QPointF(r.left() + 0.38 * w, r.top() + 0.05 * h));
  p.drawLine(QPointF(r.left() + 0.62 * w, r.bottom() - 0.45 * h), QPointF(r.left() + 0.62 * w, r.top() + 0.05 * h));
  // Centred at 0.21, the middle of the plate's thickness, and unfilled because the brush was
  // cleared for the bars.
  p.drawEllipse(QPointF(r.center().x(), r.bottom() - 0.21 * h), 0.05 * w, 0.03 * h);
}

void Insert(QPainter& p, const QRectF& r, bool aCorner) {
  p.setPen(Pen(cInk, 3));
  p.setBrush(QColor(240, 200, 80));
  // Negative values move the right and bottom edges inwards. An area of 380 by 344 leaves a box
  // about 228 wide and 206 high.
  const QRectF box = r.adjusted(0.2 * r.width(), 0.25 * r.height(), -0.2 * r.width(), -0.15 * r.height());
  if (aCorner) {
    QPainterPath path;
    path.moveTo(box.topLeft());
    path.lineTo(box.topRight());
    // Going from the middle of the right edge to the middle of the bottom edge cuts off the lower
    // right corner, which tells the corner piece from the side piece.
    path.lineTo(box.right(), box.center().y());
    path.lineTo(box.center().x(), box.bottom());
    path.lineTo(box.bottomLeft());
    path.closeSubpath();
    p.drawPath(path);
  } else {
    p.drawRoundedRect(box, 12, 12);
  }
}

void Bush(QPainter& p, const QRectF& r) {
  p.setPen(Pen(cInk, 3));
  p.setBrush(QColor(80, 160, 90));
  const QPointF c = r.center();
  p.drawEllipse(c, 0.3 * r.width(), 0.3 * r.height());
  // The hole is painted white over the green, not cut out, so it matches its surroundings only on
  // a white picture.
  p.setBrush(Qt::white);
  p.drawEllipse(c, 0.12 * r.width(), 0.12 * r.height());
}

void Template(QPainter& p, const QRectF& r, bool aCircle) {
  p.setPen(Pen(cInk, 3));
  p.setBrush(QColor(230, 230, 210));
  // The box sits slightly low, with 0.2 of the height free above and 0.1 below. Both shapes use
  // it, so the holes keep their places whether the template is round or rectangular.
  const QRectF box = r.adjusted(0.15 * r.width(), 0.2 * r.height(), -0.15 * r.width(), -0.1 * r.height());
  if (aCircle)
    p.drawEllipse(box);
  else
    p.drawRect(box);
  p.setBrush(Qt::white);
  // Fractions of the box. At a quarter from the edges a hole lies about 0.35 of the box size from
  // the centre, within the 0.5 radius of the round template.
  const std::vector<QPointF> holes = {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
  for (const QPointF& h : holes)
    p.drawEllipse(QPointF(box.left() + h.x() * box.width(), box.top() + h.y() * box.height()), 0.04 * box.width(),
                  0.04 * box.height());
}

// The anchor in the member below the joint with the supplementary stirrups around it.
void Anchorage(QPainter& p, const QRectF& r, bool aBaseColumn) {
  p.setPen(Pen(cInk, 3));
  p.setBrush(cConcrete);
  const double w = r.width(), h = r.height();
  // Both variants are centred: 0.2 plus 0.6 leaves 0.2 at the right, 0.05 plus 0.9 leaves 0.05.
  // The foundation is thus drawn nearly as wide as the picture and the base column narrower, yet
  // still wider than the column above at 0.4.
  const QRectF member(r.left() + (aBaseColumn ? 0.2 : 0.05) * w, r.top() + 0.3 * h, (aBaseColumn ? 0.6 : 0.9) * w,
                      0.68 * h);
  p.drawRect(member);
  // Ends at 0.27 of the height while the member starts at 0.3; the strip between them is the open
  // joint that the anchor bars cross.
  p.drawRect(QRectF(r.left() + 0.3 * w, r.top() + 0.05 * h, 0.4 * w, 0.22 * h));  // the column above
  p.setPen(Pen(cSteel, 5));
  p.drawLine(QPointF(r.left() + 0.4 * w, r.top() + 0.2 * h), QPointF(r.left() + 0.4 * w, r.top() + 0.8 * h));
  p.drawLine(QPointF(r.left() + 0.6 * w, r.top() + 0.2 * h), QPointF(r.left() + 0.6 * w, r.top() + 0.8 * h));
  p.setPen(Pen(QColor(170, 40, 40), 3));
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 4; ++i) {
    const double y = r.top() + (0.4 + 0.1 * i) * h;
    // Spans 0.33 to 0.67 of the width, enclosing the bars at 0.4 and 0.6. The last of the stirrups
    // ends at 0.75 of the height, above the bars' ends at 0.8.
    p.drawRect(QRectF(r.left() + 0.33 * w, y, 0.34 * w, 0.05 * h));
  }
}

// A column cross-section with the damaged zone a_z along its edges.
void ReducedSection(QPainter& p, const QRectF& r) {
  const double w = r.width(), h = r.height();
  for (int k = 0; k < 2; ++k) {
    // k shifts the section by 0.45 of the width: the full section covers 0.1 to 0.45 and the
    // reduced one 0.55 to 0.9.
    const QRectF section(r.left() + (0.1 + 0.45 * k) * w, r.top() + 0.12 * h, 0.35 * w, 0.7 * h);
    p.setPen(Pen(cInk, 3));
    p.setBrush(k == 0 ? cConcrete : cFire);
    p.drawRect(section);
    if (k == 1) {
      p.setBrush(cConcrete);
      // The damaged zone is what stays visible of the fire-coloured section once the smaller
      // concrete one covers its middle. In the 900 by 300 picture the section measures 308 by
      // about 171, which leaves a frame of roughly 31 at the sides and 24 at top and bottom.
      p.drawRect(section.adjusted(0.1 * section.width(), 0.14 * section.height(), -0.1 * section.width(),
                                  -0.14 * section.height()));
      p.setFont(QFont("DejaVu Sans", 14));
      p.setPen(cInk);
      // The baseline at 0.1 of the section's height keeps the letters within the upper strip,
      // which is 0.14 high.
      p.drawText(QPointF(section.left() + 4, section.top() + 0.1 * section.height()), "az");
    }
  }
}

void Installation(QPainter& p, const QRectF& r, int aStep) {
  // The shoe gets the lower nine tenths, which leaves room above for the arrow of the first step.
  // The concrete is drawn after it and covers whatever reaches below its upper edge.
  ShoeSide(p, r.adjusted(0, 0.1 * r.height(), 0, 0));
  p.setPen(Pen(cInk, 2));
  p.setBrush(cConcrete);
  p.drawRect(QRectF(r.left(), r.bottom() - 0.17 * r.height(), r.width(), 0.17 * r.height()));
  p.setPen(Pen(cFire, 6));
  if (aStep == 1) {  // set the column down on the anchors
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.top() + 0.2 * r.height()));
    // The barbs are 12 to the side and 14 above the tip in pixels, so the arrow's head keeps its
    // size when the picture grows.
    p.drawLine(QPointF(r.center().x() - 12, r.top() + 0.2 * r.height() - 14),
               QPointF(r.center().x(), r.top() + 0.2 * r.height()));
    p.drawLine(QPointF(r.center().x() + 12, r.top() + 0.2 * r.height() - 14),
               QPointF(r.center().x(), r.top() + 0.2 * r.height()));
  } else if (aStep == 2) {  // tighten the nuts
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, hence the factor 16. Starting at 30 degrees
    // and turning 300 leaves a gap of 60 degrees on the right.
    p.drawArc(QRectF(r.center().x() - 40, r.bottom() - 0.4 * r.height(), 80, 60), 30 * 16, 300 * 16);
  } else {  // fill the joint with mortar
    p.setBrush(QColor(150, 150, 150));
    // Any step other than 1 or 2 ends up here. The rectangle keeps the thick fire-coloured outline
    // set above and lies over the shoe.
    p.drawRect(QRectF(r.left() + 0.1 * r.width(), r.bottom() - 0.27 * r.height(), 0.8 * r.width(), 0.08 * r.height()));
  }
}

// Three arrows x, y, z with their letters, drawn on a transparent picture.
void Axes(QPainter& p, const QRectF& r) {
  const QPointF o(r.left() + 0.3 * r.width(), r.top() + 0.7 * r.height());
  const struct {
    QPointF Tip;
    QColor Color;
    const char* Letter;
  } axes[] = {{{r.left() + 0.9 * r.width(), o.y()}, QColor(200, 30, 30), "x"},
              {{r.left() + 0.7 * r.width(), r.top() + 0.35 * r.height()}, QColor(30, 150, 30), "y"},
              {{o.x(), r.top() + 0.08 * r.height()}, QColor(30, 60, 200), "z"}};
  p.setFont(QFont("DejaVu Sans", 16, QFont::Bold));
  for (const auto& a : axes) {
    p.setPen(Pen(a.Color, 4));
    p.drawLine(o, a.Tip);
    // Unit vector along the axis. The lower limit of 1 prevents a division by zero if the area
    // shrinks until tip and origin coincide.
    const QPointF d = (a.Tip - o) / std::max(1.0, std::hypot((a.Tip - o).x(), (a.Tip - o).y()));
    const QPointF n(-d.y(), d.x());
    p.setBrush(a.Color);
    // The head's base lies 14 behind the tip and 6 to either side. In the 160 by 160 picture the x
    // tip is at (136, 108), so the base runs from (122, 102) to (122, 114).
    p.drawPolygon(QPolygonF({a.Tip, a.Tip - 14 * d + 6 * n, a.Tip - 14 * d - 6 * n}));
    p.drawText(a.Tip + 10 * d + QPointF(-6, 6), a.Letter);
  }
}

// The functions that need an extra argument are wrapped in lambdas to fit TDraw; the others are
// passed directly. The extension in the name also matters: the axes need a format that keeps
// transparency, which PNG does and JPEG does not.
std::vector<TSketch> Sketches() {
  return {
      {"KVL_Sketch.jpg", 400, 400, "Column shoe KVL", ShoeSide},
      {"MouldingInsert_Corner_Sketch.jpg", 400, 400, "Moulding insert, corner",
       [](QPainter& p, const QRectF& r) { Insert(p, r, true); }},
      {"MouldingInsert_Side_Sketch.jpg", 400, 400, "Moulding insert, side",
       [](QPainter& p, const QRectF& r) { Insert(p, r, false); }},
      {"RetainingBush_Sketch.jpg", 400, 400, "Retaining bush", Bush},
      {"Template_Rect_Sketch.jpg", 400, 400, "Template, rectangular",
       [](QPainter& p, const QRectF& r) { Template(p, r, false); }},
      {"Template_Circ_Sketch.jpg", 400, 400, "Template, circular",
       [](QPainter& p, const QRectF& r) { Template(p, r, true); }},
      {"BaseAnchor.png", 500, 600, "Anchor in the foundation",
       [](QPainter& p, const QRectF& r) { Anchorage(p, r, false); }},
      {"BaseColumnJointAnchor.png", 500, 600, "Anchor in the base column",
       [](QPainter& p, const QRectF& r) { Anchorage(p, r, true); }},
      {"ReducedCrossSectionFire.png", 900, 300, "Column cross-section and reduced cross-section", ReducedSection},
      {"Installation1.png", 400, 400, "1: set the column on the anchors",
       [](QPainter& p, const QRectF& r) { Installation(p, r, 1); }},
      {"Installation2.png", 400, 400, "2: align and tighten the nuts",
       [](QPainter& p, const QRectF& r) { Installation(p, r, 2); }},
      {"Installation3.jpg", 400, 400, "3: fill the joint with mortar",
       [](QPainter& p, const QRectF& r) { Installation(p, r, 3); }},
      {"CoordinateAxes.png", 160, 160, nullptr, Axes, true},
  };
}

bool Write(const QString& aFolder, const TSketch& aSketch) {
  // An alpha channel is needed for the transparent picture; the others are filled with opaque
  // white before painting starts.
  QImage image(aSketch.Width, aSketch.Height, QImage::Format_ARGB32);
  image.fill(aSketch.Transparent ? Qt::transparent : Qt::white);
  {
    // The inner block destroys the painter before the image is saved, so that all painting is
    // finished by then.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF area(10, 10, aSketch.Width - 20, aSketch.Height - 20);
    if (aSketch.Caption != nullptr) {
      // The caption says what the placeholder stands for.
      p.setPen(cInk);
      p.setFont(QFont("DejaVu Sans", 13));
      const QRectF caption(area.left(), area.bottom() - 30, area.width(), 30);
      p.drawText(caption, Qt::AlignCenter, aSketch.Caption);
      // Shrinks the area so that the drawing cannot run into the caption. At 400 by 400 the area
      // first reaches from 10 to 390, the caption takes 360 to 390, and the drawing keeps 10 to
      // 354.
      area.setBottom(caption.top() - 6);
    }
    aSketch.Draw(p, area);
  }
  return korvant::sketchtool::SavePicture(image, aFolder + "/" + aSketch.File, "korvant_chapter_sketches");
}

}  // namespace

int main(int argc, char** argv) {
  return korvant::sketchtool::RunSketchTool(argc, argv, "korvant_chapter_sketches", [](const QString& aFolder) {
    // Stops at the first picture that cannot be saved; those written before it remain in the
    // folder.
    for (const TSketch& sketch : Sketches())
      if (!Write(aFolder, sketch)) return false;
    return true;
  });
}
