#pragma once
// A label that looks like a link: hand cursor, link blue, a lighter blue and an underline
// while the pointer is over it. It shows its text as plain text and opens nothing itself; the
// owner sets OnClick and decides what a click does.

#include <functional>

#include <QColor>
#include <QFont>
#include <QLabel>

namespace korvant {

class TQJXLinkLabel : public QLabel {
 public:
  explicit TQJXLinkLabel(QWidget* aParent = nullptr);

  QColor HoverColor() const { return fHoverFontColor; }
  void SetHoverColor(const QColor& aColor) { fHoverFontColor = aColor; }
  bool UnderlineOnHover() const { return fUnderlineOnHover; }
  void SetUnderlineOnHover(bool aValue) { fUnderlineOnHover = aValue; }
  bool Hovered() const { return fHovered; }
  // The font colour shown now.
  QColor FontColor() const;
  void SetFontColor(const QColor& aColor);

  // Entering and leaving; on a disabled label only the state is recorded.
  void SetHovered(bool aHovered);

 // Called on a left click released over the enabled label.
  std::function<void()> OnClick;

 protected:
  void enterEvent(QEnterEvent* aEvent) override;
  void leaveEvent(QEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;

 private:
  QColor fNormalFontColor;
  QColor fHoverFontColor;
  QFont fNormalFont;
  bool fUnderlineOnHover = true;
  bool fHovered = false;
};

}  // namespace korvant
