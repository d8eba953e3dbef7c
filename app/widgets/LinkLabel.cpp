/*
 * Swaps a label's colour and font as the pointer enters and leaves, and turns a left click into a
 * callback. Both pointer events go through SetHovered, which saves the look on entering and
 * restores it on leaving.
 */
#include "app/widgets/LinkLabel.h"

#include <QMouseEvent>
#include <QPalette>

namespace korvant {

TQJXLinkLabel::TQJXLinkLabel(QWidget* aParent)
    : QLabel(aParent), fNormalFontColor(0, 102, 204), fHoverFontColor(51, 153, 255), fNormalFont(font()) {
  setCursor(Qt::PointingHandCursor);
  // Texts come from translations and settings: never interpreted as markup or followed.
  setTextFormat(Qt::PlainText);
  setOpenExternalLinks(false);
  setTextInteractionFlags(Qt::NoTextInteraction);
  SetFontColor(fNormalFontColor);
}

QColor TQJXLinkLabel::FontColor() const { return palette().color(QPalette::WindowText); }

void TQJXLinkLabel::SetFontColor(const QColor& aColor) {
  QPalette p = palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    p.setColor(group, QPalette::WindowText, aColor);
  setPalette(p);
}

void TQJXLinkLabel::SetHovered(bool aHovered) {
  // A repeated enter must stop here, or the hover colour would be saved as the normal one.
  if (aHovered == fHovered) return;
  fHovered = aHovered;
  if (!isEnabled()) return;
  if (aHovered) {
    // Read on entering, so a colour set since the last hover is the one that returns.
    fNormalFontColor = FontColor();
    SetFontColor(fHoverFontColor);
    fNormalFont = font();
    if (fUnderlineOnHover) {
      QFont underlined = fNormalFont;
      underlined.setUnderline(true);
      setFont(underlined);
    }
  } else {
    SetFontColor(fNormalFontColor);
    if (fUnderlineOnHover) setFont(fNormalFont);
  }
}

void TQJXLinkLabel::enterEvent(QEnterEvent* aEvent) {
  QLabel::enterEvent(aEvent);
  SetHovered(true);
}

void TQJXLinkLabel::leaveEvent(QEvent* aEvent) {
  QLabel::leaveEvent(aEvent);
  SetHovered(false);
}

void TQJXLinkLabel::mouseReleaseEvent(QMouseEvent* aEvent) {
  QLabel::mouseReleaseEvent(aEvent);
  // Qt sends the release to the pressed widget even when the pointer has left it, so dragging off
  // cancels the click.
  if (isEnabled() && aEvent->button() == Qt::LeftButton && rect().contains(aEvent->position().toPoint()) && OnClick)
    OnClick();
}

}  // namespace korvant
