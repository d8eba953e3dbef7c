// The Qt host of the document tools: the single-shot timer, the cursor shape and the mouse grab
// reach the widget, messages reach the main window's handler.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include "cad/view/QtCADHost.h"
#include "tests/cad_view/QtTestSupport.h"

using namespace korvant;
using korvant::testsupport::App;

namespace {

// Timers fire only while events are processed, so the wait pumps the event loop instead of
// sleeping.
void ProcessEventsFor(int aMilliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < aMilliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(TQtCADHost, TimerFiresOnceAfterARestart) {
  App();
  QWidget w;
  TQtCADHost host(w);
  int fired = 0;
  std::unique_ptr<ICADTimer> timer = host.CreateTimer([&] { ++fired; });
  timer->Start(40);
  ProcessEventsFor(10);
  timer->Start(40);  // restarted before it elapsed
  EXPECT_TRUE(timer->Active());
  // Long enough for both the first start and the restart to run out: a first start still pending
  // would make the count 2.
  ProcessEventsFor(200);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer->Active());
  timer->Start(10);
  timer->Stop();
  // Waits well past the 10 ms of the stopped timer, so a late shot would show.
  ProcessEventsFor(60);
  EXPECT_EQ(fired, 1);
}

TEST(TQtCADHost, CursorGrabAndMessagesReachTheWidgetAndTheHandler) {
  App();
  QWidget w;
  w.resize(100, 80);
  w.show();
  TQtCADHost host(w);
  for (TCADCursor c : {TCADCursor::crSizeAll, TCADCursor::crHandPoint, TCADCursor::crSizeNS, TCADCursor::crSizeWE,
                       TCADCursor::crDefault}) {
    host.SetCursor(c);
    EXPECT_EQ(w.cursor().shape(), TQtCADHost::ToQtCursor(c));
    EXPECT_EQ(host.Cursor(), c);
  }
  w.grabMouse();
  // Whether the grab took hold is only reported, not required; what counts is that no widget holds
  // the mouse after the release.
  const bool grabbed = QWidget::mouseGrabber() == &w;
  host.ReleaseCapture();
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "grabbed before: " << grabbed;

  std::vector<std::uint32_t> received;
  host.OnMainMessage = [&](std::uint32_t m) { received.push_back(m); };
  host.SendMainMessage(7);
  EXPECT_EQ(received, std::vector<std::uint32_t>{7});
  EXPECT_FALSE(host.ButtonDown(TMouseButton::mbLeft));
}

TEST(TQtCADHost, AWidgetThatWentLeavesTheHostHarmless) {
  App();
  auto w = std::make_unique<QWidget>();
  TQtCADHost host(*w);
  // The host outlives its widget from here on, so the calls below must cope with a widget that is
  // gone.
  w.reset();
  host.SetCursor(TCADCursor::crSizeAll);
  host.ReleaseCapture();
  // The shape set after the widget went is not kept; the default is reported.
  EXPECT_EQ(host.Cursor(), TCADCursor::crDefault);
}

}  // namespace
