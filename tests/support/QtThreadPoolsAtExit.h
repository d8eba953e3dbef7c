#pragma once
// Qt's thread pools (the global one and the raster engine's, a child of the application) keep
// idle threads that end by themselves 30 s after their last task. The test binaries keep their
// application to the end, so such a thread may end just while the leak checker stops the
// process's threads at exit, which makes the checker itself fail the binary after every case has
// passed. This environment ends the pools' threads when the cases are done, before that check.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThreadPool>

namespace korvant::testsupport {

class TQtThreadPoolsEnd : public ::testing::Environment {
 public:
  void TearDown() override {
    QThreadPool::globalInstance()->waitForDone();
    if (QCoreApplication* app = QCoreApplication::instance())
      for (QThreadPool* pool : app->findChildren<QThreadPool*>()) pool->waitForDone();
  }
};

inline ::testing::Environment* const gQtThreadPoolsEnd = ::testing::AddGlobalTestEnvironment(new TQtThreadPoolsEnd);

}  // namespace korvant::testsupport
