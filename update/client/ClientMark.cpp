/*
 * Builds the client's icon and band mark from built-in PNG resources whose names carry the pixel
 * size.
 */
#include "update/client/ClientMark.h"

#include <QString>

namespace korvant {

namespace {

QString MarkResource(int aSize) { return QStringLiteral(":/korvantupdate/KorvantMark-%1.png").arg(aSize); }

}  // namespace

QIcon ClientIcon() {
  QIcon icon;
  for (const int size : {16, 32, 64, 256}) icon.addFile(MarkResource(size), QSize(size, size));
  return icon;
}

QPixmap ClientBandMark(qreal aDevicePixelRatio) {
  // At a ratio of 1.25 the 112-pixel image is marked 2.0, so it still lays out as 56.
  QPixmap mark(MarkResource(aDevicePixelRatio > 1.0 ? 112 : 56));
  mark.setDevicePixelRatio(aDevicePixelRatio > 1.0 ? 2.0 : 1.0);
  return mark;
}

}  // namespace korvant
