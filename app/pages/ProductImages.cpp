/*
 * Paints the product page's icons on a transparent 64-pixel square; ProductPageImage turns the
 * index into either a shoe size or a shoe count with a column shape and calls the matching drawing
 * function.
 */
#include "app/pages/ProductImages.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <numbers>
#include <vector>

namespace korvant {

namespace {

constexpr int cSize = 64;

// A shoe seen from the side: base plate, housing and bolt; larger shoes are drawn taller.
void DrawShoe(QPainter& aPainter, int aPosition) {
  // Position 0 gives a housing 26 pixels high, and each further position adds 5. The housing grows
  // upwards from the top of the base plate at y = 50.
  const int height = 26 + aPosition * 5;
  aPainter.setPen(QPen(QColor(60, 60, 60), 1.5));
  aPainter.setBrush(QColor(170, 175, 185));
  aPainter.drawRect(QRectF(10, cSize - 14, 44, 6));
  aPainter.drawRect(QRectF(18, cSize - 14 - height, 28, height));
  aPainter.setBrush(QColor(120, 125, 135));
  aPainter.drawRect(QRectF(29, cSize - 10, 6, 8));
}

// Shoes (dots) around a column outline.
void DrawArrangement(QPainter& aPainter, int aCount, bool aCircular) {
  aPainter.setPen(QPen(QColor(60, 60, 60), 1.5));
  aPainter.setBrush(QColor(225, 225, 225));
  const QRectF outline(10, 10, 44, 44);
  if (aCircular) aPainter.drawEllipse(outline);
  else aPainter.drawRect(outline);
  std::vector<QPointF> points;
  const QPointF centre = outline.center();
  if (aCount == 0) {
    // Custom: a pencil stroke in place of the shoes.
    aPainter.setPen(QPen(QColor(30, 90, 170), 3));
    aPainter.drawLine(QPointF(20, 44), QPointF(44, 20));
    return;
  }
  if (aCircular) {
    for (int i = 0; i < aCount; ++i) {
      // Spreads the shoes evenly on a circle of radius 15 around the centre, starting at the
      // right: four shoes stand at 0, 90, 180 and 270 degrees.
      const double angle = 2 * std::numbers::pi * i / aCount;
      points.emplace_back(centre.x() + 15 * std::cos(angle), centre.y() + 15 * std::sin(angle));
    }
  } else {
    // Half of the shoes go along the top and half along the bottom. Six give three per side, at x
    // = 17, 32 and 47; a single one per side is centred, which also avoids dividing by zero.
    const int perSide = aCount <= 2 ? 1 : aCount / 2;
    for (int i = 0; i < perSide; ++i) {
      const double x = perSide == 1 ? centre.x() : 17 + 30.0 * i / (perSide - 1);
      points.emplace_back(x, 16);
      points.emplace_back(x, 48);
    }
  }
  aPainter.setPen(Qt::NoPen);
  aPainter.setBrush(QColor(200, 40, 40));
  for (const QPointF& point : points) aPainter.drawEllipse(point, 3.5, 3.5);
}

}  // namespace

QIcon ProductPageImage(int aIndex) {
  if (aIndex < 0 || aIndex > 15) return {};
  QPixmap pixmap(cSize, cSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Both shapes run through the same five counts, 0 meaning custom. Index 13 gives (13 - 6) % 5 =
  // 2, so six shoes, and is circular because it is at least 11.
  static constexpr int cCounts[] = {2, 4, 6, 8, 0};
  if (aIndex < 6) DrawShoe(painter, aIndex);
  else DrawArrangement(painter, cCounts[(aIndex - 6) % 5], aIndex >= 11);
  return QIcon(pixmap);
}

}  // namespace korvant
