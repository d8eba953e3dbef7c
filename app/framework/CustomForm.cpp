/*
 * Keeps a page's controls in an inner widget that can leave the page, while the page object keeps
 * the logic. The constructor nests that widget in the page, PlaceIn later moves it to a host, and
 * the size queries and the destructor still reach it through the page. Editors passed to
 * TabOnEnterKeyDown send their events through the page's eventFilter first. The ribbon class adds
 * helpers that write a gallery's selection onto its button and forward new entries to the gallery.
 */
#include "app/framework/CustomForm.h"

#include <QAction>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace korvant {

TfrmCustom::TfrmCustom() : FLayoutWidget(new QWidget(this)), FLayout(new QVBoxLayout(FLayoutWidget)) {
  FLayoutWidget->setObjectName("lcMain");
  FLayout->setContentsMargins(4, 4, 4, 4);
  auto* own = new QVBoxLayout(this);
  own->setContentsMargins(0, 0, 0, 0);
  own->addWidget(FLayoutWidget);
}

// The layout widget may live in a host's container by now: it goes with its page.
TfrmCustom::~TfrmCustom() { delete FLayoutWidget.data(); }

void TfrmCustom::PlaceIn(QWidget* aContainer) {
  if (!aContainer->layout()) {
    auto* layout = new QVBoxLayout(aContainer);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  // Adding the widget to another layout also changes its parent. Qt hides a widget whose parent
  // changes, hence the show() that follows.
  aContainer->layout()->addWidget(FLayoutWidget);
  FLayoutWidget->show();
}

void TfrmCustom::TabOnEnterKeyDown(QWidget* aEditor) { aEditor->installEventFilter(this); }

bool TfrmCustom::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(aEvent);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && aWatched->isWidgetType()) {
      QWidget* editor = static_cast<QWidget*>(aWatched);
      // The next control in the focus chain of the editor's window.
      QWidget* next = editor->nextInFocusChain();
      // The focus chain is a ring, so coming back to the editor ends the search. Disabled,
      // invisible and click-only controls are passed over.
      while (next && next != editor && !(next->isEnabled() && next->isVisible() && (next->focusPolicy() & Qt::TabFocus)))
        next = next->nextInFocusChain();
      if (next && next != editor) next->setFocus(Qt::TabFocusReason);
      // The key is consumed even when no other control can take the focus, so Enter never reaches
      // a registered editor.
      return true;
    }
  }
  return QWidget::eventFilter(aWatched, aEvent);
}

int TfrmCustom::UsualHeight() const { return FLayoutWidget->sizeHint().isValid() ? FLayoutWidget->sizeHint().height() : height(); }
int TfrmCustom::UsualWidth() const { return FLayoutWidget->sizeHint().isValid() ? FLayoutWidget->sizeHint().width() : width(); }

TfrmCustomRibbon::TfrmCustomRibbon() = default;

void TfrmCustomRibbon::ShowGallerySelection(TRibbonGallery& aGallery, const std::string& aPrefix) {
  QAction* button = aGallery.Action();
  QAction* item = aGallery.Selected();
  if (!item) {
    button->setText(button->toolTip());
    button->setIcon(QIcon());
    return;
  }
  const QString caption = item->text();
  button->setText(aPrefix.empty() ? caption : QString::fromStdString(aPrefix) + " " + caption);
  // The item's own glyph at the ribbon's 32 pixels, else its image.
  QIcon icon = item->icon();
  if (!icon.isNull()) icon = QIcon(icon.pixmap(QSize(32, 32)));
  button->setIcon(icon);
}

TRibbonGallery::TGroup* TfrmCustomRibbon::AddGalleryGroup(TRibbonGallery& aGallery, const std::string& aCaption) {
  return aGallery.AddGroup(aCaption);
}

QAction* TfrmCustomRibbon::AddGalleryItem(TRibbonGallery::TGroup* aGroup, TRibbonGallery& aGallery,
                                          const std::string& aCaption, const std::string& aDescription) {
  return aGallery.AddItem(aGroup, aCaption, aDescription);
}

std::string TfrmCustomRibbon::ZeroWidthSpaces(int aCount) {
  std::string result;
  // A count of 2 gives six bytes in UTF-8, three for each space; zero or a negative count gives an
  // empty string.
  for (int i = 0; i < aCount; ++i) result += "\u200B";
  return result;
}

}  // namespace korvant
