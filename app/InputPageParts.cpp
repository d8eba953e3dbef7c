/*
 * Makes the ribbon controls the input pages are put together from, fills their galleries and draws
 * the item pictures. A gallery fill asks the position editor for the stored value, selects the
 * matching item and sends later clicks back to that editor.
 */
#include "app/InputPageParts.h"

#include <QAction>
#include <QComboBox>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "app/PositionEditor.h"
#include "app/ShellGuard.h"

namespace korvant {

// The edit is made without a parent and handed to the item, which belongs to aOwner. Both carry
// the same object name, so a search by name has to state the type it wants.
TBarEditItem* MakeCurrencyItem(QObject* aOwner, const char* aName, int aWidth) {
  auto* edit = new TCurrencyEdit;
  edit->setObjectName(aName);
  edit->setFixedWidth(aWidth);
  auto* item = new TBarEditItem(aOwner, edit);
  item->setObjectName(aName);
  return item;
}

TBarEditItem* MakeComboItem(QObject* aOwner, const char* aName, int aWidth) {
  auto* combo = new QComboBox;
  combo->setObjectName(aName);
  combo->setEditable(false);
  combo->setFixedWidth(aWidth);
  auto* item = new TBarEditItem(aOwner, combo);
  item->setObjectName(aName);
  return item;
}

QAction* MakeCheckButton(QObject* aOwner, const char* aName, std::function<void(bool)> aClick) {
  auto* button = new QAction(aOwner);
  button->setObjectName(aName);
  button->setCheckable(true);
  // Connected to triggered and not to toggled: setChecked from code shows a stored state without
  // calling aClick, while a user's click does call it. The button is also the context object, so
  // the connection ends with it.
  QObject::connect(button, &QAction::triggered, button, [click = std::move(aClick)](bool aChecked) {
    RunGuarded(nullptr, [&] { click(aChecked); });
  });
  return button;
}

// Gives null when the item hosts another kind of control; aItem itself must not be null.
TCurrencyEdit* ItemEdit(const TBarEditItem* aItem) { return dynamic_cast<TCurrencyEdit*>(aItem->Control()); }
QComboBox* ItemCombo(const TBarEditItem* aItem) { return dynamic_cast<QComboBox*>(aItem->Control()); }

void InitGallery(TfrmCustomRibbon& aPage, TRibbonGallery& aGallery, std::int32_t aTag, const std::string& aHeader,
                 const std::vector<TGalleryEntry>& aEntries, TPositionEditor& aEditor) {
  aGallery.OnItemClick = nullptr;
  SetControlTag(aGallery.Action(), aTag);
  // The destructor attaches the click handler on every way out, also when an exception ends the
  // fill halfway. The handler captures pointers to the gallery and the editor, not this local
  // object, which is gone by the time of a click; both must outlive the handler.
  struct TAttach {
    TRibbonGallery& Gallery;
    TPositionEditor& Editor;
    ~TAttach() {
      Gallery.OnItemClick = [gallery = &Gallery, editor = &Editor](QAction* aItem) {
        editor->OnRibbonGalleryItemClick(*gallery, aItem);
      };
    }
  } attach{aGallery, aEditor};
  aGallery.Clear();
  TRibbonGallery::TGroup* group = TfrmCustomRibbon::AddGalleryGroup(aGallery, aHeader);
  const int stored = aEditor.GalleryValue(aTag);
  QAction* selected = nullptr;
  for (const TGalleryEntry& entry : aEntries) {
    QAction* item = TfrmCustomRibbon::AddGalleryItem(group, aGallery, entry.Caption, {});
    SetControlTag(item, entry.Value);
    item->setIcon(entry.Image);
    // No break, so with equal values the last entry wins. Without a match the selection stays
    // null.
    if (entry.Value == stored) selected = item;
  }
  aGallery.SetSelected(selected);
  // Without a position a click would have nothing to write to, so the button is disabled.
  aGallery.Action()->setEnabled(aEditor.Position() != nullptr);
  aPage.ShowGallerySelection(aGallery, {});
}

// Starts from a transparent pixmap, so the ribbon shows through wherever a picture draws nothing.
// A case that needs another pen replaces the shared one set before the switch.
QIcon InputPicture(TInputPicture aPicture) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor concrete(190, 190, 190);
  const QColor line(70, 70, 70);
  const QColor steel(180, 40, 40);
  painter.setPen(QPen(line, 1.5));
  switch (aPicture) {
    case TInputPicture::Rectangle:
      painter.setBrush(concrete);
      painter.drawRect(QRectF(6, 6, 20, 20));
      break;
    case TInputPicture::Circle:
      painter.setBrush(concrete);
      painter.drawEllipse(QRectF(5, 5, 22, 22));
      break;
    case TInputPicture::GoodBond:
    case TInputPicture::PoorBond: {
      // A bar in concrete; poor bond: a gap above the bar.
      painter.setBrush(concrete);
      painter.drawRect(QRectF(3, 6, 26, 20));
      if (aPicture == TInputPicture::PoorBond) {
        // Drawn before the bar: the gap spans y 9 to 15 and the bar starts at y 14, so the bar has
        // to cover the gap's lower edge.
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(10, 9, 12, 6));
      }
      painter.setBrush(steel);
      painter.drawEllipse(QRectF(11, 14, 10, 10));
      break;
    }
    case TInputPicture::Wind:
      painter.setPen(QPen(QColor(40, 90, 170), 2.5, Qt::SolidLine, Qt::RoundCap));
      for (int y : {9, 16, 23}) painter.drawLine(QPointF(4, y), QPointF(y == 16 ? 28 : 22, y));
      break;
    case TInputPicture::BaseColumn:
      painter.setBrush(concrete);
      painter.drawRect(QRectF(3, 20, 26, 9));
      // Ends at y 20, exactly where the base drawn before it begins.
      painter.drawRect(QRectF(11, 4, 10, 16));
      break;
    case TInputPicture::Centre:
      painter.drawLine(QPointF(16, 4), QPointF(16, 28));
      painter.drawLine(QPointF(4, 16), QPointF(28, 16));
      // No brush is set, so the circle stays an outline and the cross remains visible inside it.
      painter.drawEllipse(QRectF(11, 11, 10, 10));
      break;
    case TInputPicture::Edge:
      painter.setBrush(concrete);
      painter.drawRect(QRectF(6, 6, 20, 20));
      painter.setPen(QPen(steel, 3));
      // Runs along x 6 from y 6 to 26, over the left side of the square, to mark that edge.
      painter.drawLine(QPointF(6, 6), QPointF(6, 26));
      break;
  }
  return QIcon(pixmap);
}

}  // namespace korvant
