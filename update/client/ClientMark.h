#pragma once
// The suite's mark as the client shows it: the icon of the tray and the windows, and the picture
// in the main window's top band. Rendered from the shared SVG at build time and built in.

#include <QIcon>
#include <QPixmap>

namespace korvant {

// Every rendered size, so that the tray and the window manager pick the one that fits.
QIcon ClientIcon();
// The mark for the main window's top band, 56 pixels square (twice that on a high-density
// screen).
QPixmap ClientBandMark(qreal aDevicePixelRatio = 1.0);

}  // namespace korvant
