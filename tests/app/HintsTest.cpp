// The application's hint hide pause: once the main window is made, a hint shown on any widget
// stays 10 s, as long as the hint's own duration says (QToolTip hides it after that duration);
// a widget with a duration of its own keeps it.
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

#include <gtest/gtest.h>

#include "tests/app/AppTestSupport.h"

namespace korvant {
namespace {

struct THintPause : ::testing::Test, apptest::TShellFixture {
  // Asks aWidget for its hint as the pointer resting on it does.
  static void AskForHint(QWidget& aWidget) {
    const QPoint at = aWidget.rect().center();
    QHelpEvent help(QEvent::ToolTip, at, aWidget.mapToGlobal(at));
    QApplication::sendEvent(&aWidget, &help);
  }
};

TEST_F(THintPause, HintsOfTheProgramStayTenSeconds) {
  Open({apptest::SampleProject("column_displacement_controlled.kvl").string()});
  Window->resize(1280, 820);
  Window->show();
  // A widget of the window with a hint (a quick-access command), one made after the window
  // and one that asks for a duration of its own.
  QWidget* command = nullptr;
  for (QWidget* widget : Window->findChildren<QWidget*>())
    if (widget->isVisible() && !widget->toolTip().isEmpty()) {
      command = widget;
      break;
    }
  ASSERT_NE(command, nullptr);
  auto* later = new QLabel("N_Ed", Window.get());
  later->setToolTip("N_Ed = -600 kN");
  later->show();
  auto* own = new QLabel("V_Ed", Window.get());
  own->setToolTip("V_Ed = 10 kN");
  own->setToolTipDuration(3000);
  own->show();
  for (const auto& [widget, duration] : {std::pair<QWidget*, int>{command, 10000}, {later, 10000}, {own, 3000}}) {
    SCOPED_TRACE(widget->toolTip().toStdString());
    AskForHint(*widget);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), widget->toolTip());
    EXPECT_EQ(widget->toolTipDuration(), duration);
    QToolTip::hideText();
  }
}

}  // namespace
}  // namespace korvant
