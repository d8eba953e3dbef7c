#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include "cad/offscreen/DocumentPictures.h"
#include "cad/view/CADViewWidget.h"
#include "tests/cad_offscreen/OffscreenRequired.h"
#include "tests/cad_view/QtTestSupport.h"

using namespace korvant;
using korvant::testsupport::App;

namespace {

// A hidden widget hears of its size only when shown, and the offscreen platform cannot show a GL
// widget: the resize is delivered by hand.
void ResizeHidden(QWidget& w, int width, int height) {
  const QSize old = w.size();
  w.resize(width, height);
  QResizeEvent e(QSize(width, height), old);
  QCoreApplication::sendEvent(&w, &e);
}

bool OnXServer() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

}  // namespace

TEST(TCADViewWidget, ButtonsShowTheirHintsGlyphsAndTheCoresLayout) {
  App();
  TCADViewWidget w;
  w.resize(300, 200);
  EXPECT_EQ(w.Button(btnZoomAlles).toolTip(), QString::fromUtf8("Zoom Alles"));
  EXPECT_EQ(w.Button(btnZoomAlles).statusTip(), QString::fromUtf8("Komplette Zeichnung anzeigen"));
  EXPECT_EQ(w.Button(btnZoomGroesser).toolTip(), QString::fromUtf8("Zoom größer"));
  EXPECT_EQ(w.Button(btnSpecial).toolTip(), QString::fromUtf8("Zoom Ankerplatte"));
  for (int i = 0; i < CADViewButtonCount; ++i) {
    auto index = static_cast<TCADViewButtonIndex>(i);
    EXPECT_FALSE(w.Button(index).icon().isNull()) << "glyph of button " << i;
    const bool toggle = index == btnZoomFenster || index == btnPan || index == btnRotate;
    EXPECT_EQ(w.Button(index).isCheckable(), toggle) << i;
  }
  // A toggle button may be pressed and released again (all up allowed).
  w.Button(btnPan).click();
  EXPECT_TRUE(w.Button(btnPan).isChecked());
  EXPECT_TRUE(w.View().Buttons()[btnPan].Down);
  w.Button(btnPan).click();
  EXPECT_FALSE(w.Button(btnPan).isChecked());

  w.View().SetVisibleZoomButtons(1 + 4 + 8 + 16);
  w.SyncFromView();
  EXPECT_TRUE(w.Button(btnZoomKleiner).isVisibleTo(&w));
  EXPECT_EQ(w.Button(btnZoomKleiner).x(), 45);
  EXPECT_FALSE(w.Button(btnPan).isVisibleTo(&w));
  EXPECT_EQ(w.ScrollBarUnten().x(), 95);
}

TEST(TCADViewWidget, BarsAreSizedByTheStyleAndForwardTheirMoves) {
  App();
  TCADViewWidget w;
  ResizeHidden(w, 300, 200);
  const int extent = w.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &w);
  EXPECT_EQ(w.ScrollPanelUnten().height(), extent);
  EXPECT_EQ(w.ScrollPanelRechts().width(), extent);
  EXPECT_EQ(w.View().ViewerWidth(), 300 - extent);
  EXPECT_EQ(w.GLArea().width(), 300 - extent);
  QScrollBar& bar = w.ScrollBarUnten();
  EXPECT_EQ(bar.minimum(), 0);
  EXPECT_EQ(bar.maximum(), 1000);
  EXPECT_EQ(bar.pageStep(), 917);
  EXPECT_EQ(bar.value(), 500);

  // X limits [0, 200]: the bar from 500 to 600 moves the camera 20 along X.
  TCAD_ViewDimensions limits;
  limits.Init(200, 100, 0, 0, 0, 0);
  w.View().UpdateLimit = [&](bool, TCAD_ViewDimensions& l) { l = limits; };
  bar.setSliderPosition(600);
  bar.triggerAction(QAbstractSlider::SliderMove);
  EXPECT_FLOAT_EQ(w.View().ClientAreaCamera().Position[0], 20.0f);
  EXPECT_EQ(w.View().ScrollPosUnten(), 600);
  EXPECT_EQ(bar.value(), 600);
}

TEST(TCADViewWidget, MouseAndTheStopMessageReachTheCore) {
  App();
  TCADViewWidget w;
  w.resize(300, 200);
  int downs = 0, ups = 0, moves = 0;
  TPoint at;
  TMouseButton button = TMouseButton::mbLeft;
  w.View().OnMouseDown = [&](void*, TMouseButton b, int, int x, int y) {
    ++downs;
    at = {x, y};
    button = b;
  };
  w.View().OnMouseUp = [&](void*, TMouseButton, int, int, int) { ++ups; };
  w.View().OnMouseMove = [&](void*, int, int, int) { ++moves; };
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(30, 40), QPointF(30, 40), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&w.GLArea(), &press);
  QMouseEvent move(QEvent::MouseMove, QPointF(31, 41), QPointF(31, 41), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w.GLArea(), &move);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(31, 41), QPointF(31, 41), Qt::RightButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(&w.GLArea(), &release);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(at, (TPoint{30, 40}));
  EXPECT_EQ(button, TMouseButton::mbRight);

  DWStopDrawingEvent().Reset();
  QCoreApplication::postEvent(&w, new QEvent(TCADViewWidget::StopDrawingEventType()));
  QCoreApplication::processEvents();
  EXPECT_TRUE(DWStopDrawingEvent().IsSet());
  DWStopDrawingEvent().Reset();

  ResizeHidden(w, 250, 180);
  EXPECT_EQ(w.View().Width(), 250);
  EXPECT_EQ(w.View().Height(), 180);
}

// Needs a real X server (xvfb-run -a with QT_QPA_PLATFORM=xcb); skipped elsewhere.
TEST(TCADViewWidgetGL, FramesOnScreenAndOffScreenSideBySide) {
  App();
  if (!OnXServer()) GTEST_SKIP() << "the GL widget needs an X server (xvfb-run, platform xcb)";
  TCADViewWidget w;
  w.resize(240, 180);
  w.View().OnRender = [](TRenderContextInfo& rci, bool, bool) { testsupport::DrawRedSquare(rci); };
  w.show();
  QCoreApplication::processEvents();
  // The camera looks at the origin; 100 world units across the longer side: the quad of side 20
  // fills the middle fifth.
  const QImage frame = w.GLArea().grabFramebuffer();
  ASSERT_FALSE(frame.isNull());
  const QColor centre = frame.pixelColor(frame.width() / 2, frame.height() / 2);
  EXPECT_EQ(centre.red(), 255);
  EXPECT_EQ(centre.green(), 0);
  EXPECT_EQ(frame.pixelColor(3, 3).green(), 255) << "white background";
  ASSERT_NE(w.GLArea().Facade(), nullptr);

  DWStopDrawingEvent().Reset();
  QCoreApplication::postEvent(&w, new QEvent(TCADViewWidget::StopDrawingEventType()));
  QCoreApplication::processEvents();
  EXPECT_TRUE(DWStopDrawingEvent().IsSet());
  DWStopDrawingEvent().Reset();

  // A report picture made while the widget lives draws in its own context ...
  KORVANT_REQUIRE_OFFSCREEN_GL();
  const TRGBAPicture picture = RenderViewPicture(w.View(), 64, 64);
  EXPECT_EQ(picture.Pixel(32, 32)[0], 255);
  EXPECT_EQ(picture.Pixel(32, 32)[1], 0);
  EXPECT_EQ(picture.Pixel(2, 2)[1], 255);
  // ... and the widget's next frame is still right.
  const QImage next = w.GLArea().grabFramebuffer();
  EXPECT_EQ(next.pixelColor(next.width() / 2, next.height() / 2).red(), 255);
  EXPECT_EQ(next.pixelColor(next.width() / 2, next.height() / 2).green(), 0);
  next.save(QStringLiteral(KORVANT_CAD_VIEW_PICTURES "/view-widget-frame.png"));
  w.grab().save(QStringLiteral(KORVANT_CAD_VIEW_PICTURES "/view-widget.png"));
}

// A black half plane below a diagonal edge on the white background, drawn with four samples per
// pixel: the pixels the edge crosses are partly covered and take greys between black and white.
// Needs a real X server; where the context cannot multisample its frame buffer the widget still
// draws, with a hard edge.
TEST(TCADViewWidgetGL, FourSamplesSmoothADiagonalEdge) {
  App();
  if (!OnXServer()) GTEST_SKIP() << "the GL widget needs an X server (xvfb-run, platform xcb)";
  TCADViewWidget w;
  w.resize(240, 180);
  // The edge runs from (-50, -30) to (50, 10) in world units: a slope of 0.4, so the edge
  // crosses every column at another fraction of a pixel.
  w.View().OnRender = [](TRenderContextInfo& rci, bool, bool) {
    IGLFacade& gl = *rci.GL;
    rci.GLStates.Disable(gl::LIGHTING);
    gl.Color4f(0, 0, 0, 1);
    gl.Begin(gl::TRIANGLES);
    gl.Vertex3f(-50, -30, 0);
    gl.Vertex3f(50, -30, 0);
    gl.Vertex3f(50, 10, 0);
    gl.End();
  };
  w.show();
  QCoreApplication::processEvents();
  const QImage frame = w.GLArea().grabFramebuffer();
  ASSERT_FALSE(frame.isNull());
  frame.save(QStringLiteral(KORVANT_CAD_VIEW_PICTURES "/view-widget-diagonal-edge.png"));
  ASSERT_GE(w.GLArea().Samples(), 0) << "no frame was drawn";

  // Every column between a tenth and nine tenths of the width: from the top, the first pixel
  // that is not white is on the edge. Black, white and the greys between are counted there.
  int grey = 0, hard = 0, columns = 0;
  for (int x = frame.width() / 10; x < frame.width() * 9 / 10; ++x) {
    for (int y = 0; y < frame.height(); ++y) {
      const int v = frame.pixelColor(x, y).green();
      if (v > 250) continue;
      ++columns;
      (v > 5 ? grey : hard) += 1;
      break;
    }
  }
  ASSERT_GT(columns, frame.width() / 2) << "the half plane is missing";
  EXPECT_EQ(frame.pixelColor(frame.width() - 20, frame.height() / 2 + 20).green(), 0) << "below the edge: black";
  EXPECT_EQ(frame.pixelColor(20, 20).green(), 255) << "above the edge: white";
  // Whether this context can multisample a frame buffer at all (Mesa can).
  w.GLArea().makeCurrent();
  const QOpenGLContext& context = *w.GLArea().context();
  const bool canMultisample = context.hasExtension(QByteArrayLiteral("GL_ARB_framebuffer_object")) ||
                              context.hasExtension(QByteArrayLiteral("GL_EXT_framebuffer_multisample"));
  w.GLArea().doneCurrent();
  if (canMultisample) {
    EXPECT_EQ(w.GLArea().Samples(), TCADGLArea::RequestedSamples);
    // Only columns where the edge happens to pass a pixel's samples all alike stay hard: with a
    // slope of 0.4 at most one in five.
    EXPECT_GT(grey, columns * 4 / 5) << grey << " grey of " << columns;
  } else {
    // The fallback: a plain frame buffer, drawn all the same, with a hard edge.
    EXPECT_EQ(w.GLArea().Samples(), 0);
    EXPECT_EQ(grey, 0);
  }
}
