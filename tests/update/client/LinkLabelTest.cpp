// The link label: its colours and underline while hovered, a disabled label's look, and texts
// shown literally. Its picture is written to the test output folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QPixmap>
#include <QWidget>

#include "app/widgets/LinkLabel.h"
#include "ClientTestSupport.h"

namespace korvant {
namespace {

TEST(LinkLabel, HoverSwitchesColourAndUnderlineAndBack) {
  TestApp();
  TQJXLinkLabel label;
  label.setText("support@example.org");
  EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(label.FontColor(), QColor(0, 102, 204));
  EXPECT_FALSE(label.font().underline());
  label.SetHovered(true);
  EXPECT_EQ(label.FontColor(), QColor(51, 153, 255));
  EXPECT_TRUE(label.font().underline());
  label.SetHovered(true);  // no change of state: nothing happens
  label.SetHovered(false);
  EXPECT_EQ(label.FontColor(), QColor(0, 102, 204));
  EXPECT_FALSE(label.font().underline());

  label.SetUnderlineOnHover(false);
  label.SetHovered(true);
  EXPECT_FALSE(label.font().underline());
  label.SetHovered(false);

  TQJXLinkLabel disabled;
  disabled.setEnabled(false);
  disabled.SetHovered(true);
  EXPECT_TRUE(disabled.Hovered());
  EXPECT_EQ(disabled.FontColor(), QColor(0, 102, 204));
  EXPECT_FALSE(disabled.font().underline());
}

TEST(LinkLabel, RichTextIsShownLiterallyAndNothingOpensByItself) {
  TestApp();
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto* normal = new TQJXLinkLabel(&window);
  normal->setText("www.example.org");
  auto* hovered = new TQJXLinkLabel(&window);
  hovered->setText("Optionen");
  hovered->SetHovered(true);
  auto* markup = new TQJXLinkLabel(&window);
  markup->setText("<b>bold</b> <a href='file:///etc/passwd'>x</a>");
  layout->addWidget(normal);
  layout->addWidget(hovered);
  layout->addWidget(markup);
  EXPECT_EQ(markup->textFormat(), Qt::PlainText);
  EXPECT_FALSE(markup->openExternalLinks());
  window.resize(520, 40);
  window.show();
  const QPixmap picture = window.grab();
  EXPECT_FALSE(picture.isNull());
  const std::string out = (std::filesystem::temp_directory_path() / "korvant-link-label.png").string();
  EXPECT_TRUE(picture.save(QString::fromStdString(out)));
  // Plain text keeps the angle brackets, so the label is much wider than "bold x".
  EXPECT_GT(markup->sizeHint().width(), normal->fontMetrics().horizontalAdvance("bold x") * 3);
}

}  // namespace
}  // namespace korvant
