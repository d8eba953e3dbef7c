/*
 * Builds the ribbon items, galleries and pictures that several pages use. The Make functions wrap
 * one control each in an action, and ItemColumns stacks such actions in one frame. That frame
 * carries a property by which FitItemColumns later knows that it may resize it; FitPageItems
 * applies this to a whole page. InitGallery fills a gallery and ties it to an editor, which must
 * outlive the gallery.
 */
#include "app/pages/InputPageParts.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "app/framework/ShellGuard.h"

namespace korvant {

// A widget item whose size follows its content (columns of items, the edge plan).
constexpr const char* cFitsContent = "korvantFitsContent";

// Edit and item share one name, so either can be found by it.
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
  // Listens to triggered, not toggled: setting the state from code with setChecked does not call
  // aClick, so a refresh cannot be taken for an input.
  QObject::connect(button, &QAction::triggered, button, [click = std::move(aClick)](bool aChecked) {
    RunGuarded(nullptr, [&] { click(aChecked); });
  });
  return button;
}

// Null when the item hosts another kind of control, so the caller must know what it put in; the
// same holds for ItemCombo.
TCurrencyEdit* ItemEdit(const TBarEditItem* aItem) { return dynamic_cast<TCurrencyEdit*>(aItem->Control()); }
QComboBox* ItemCombo(const TBarEditItem* aItem) { return dynamic_cast<QComboBox*>(aItem->Control()); }

// Each inner list becomes one column. With {{a, b}, {c}} the frame shows a above b, and c at the
// top of a second column. Widget items contribute their own widget, aligned right; plain actions
// get a new tool button, aligned left.
QWidgetAction* ItemColumns(QObject* aOwner, const char* aName,
                           std::initializer_list<std::initializer_list<QAction*>> aColumns) {
  auto* frame = new QWidget;
  frame->setObjectName(aName);
  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  for (const auto& items : aColumns) {
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    for (QAction* item : items) {
      if (auto* widgetItem = dynamic_cast<QWidgetAction*>(item)) {
        // A default widget starts hidden until a toolbar asks for it; here it is placed directly.
        widgetItem->defaultWidget()->setVisible(true);
        column->addWidget(widgetItem->defaultWidget(), 0, Qt::AlignRight);
      } else {
        auto* button = new QToolButton(frame);
        button->setDefaultAction(item);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(16, 16));
        column->addWidget(button, 0, Qt::AlignLeft);
      }
    }
    // The stretch takes up the spare height, so a short column stays at the top beside a longer
    // one.
    column->addStretch();
    row->addLayout(column);
  }
  frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  frame->setProperty(cFitsContent, true);
  auto* columns = new QWidgetAction(aOwner);
  columns->setObjectName(aName);
  columns->setDefaultWidget(frame);
  return columns;
}

void MarkFitsContent(QWidget* aWidget) { aWidget->setProperty(cFitsContent, true); }

void FitItemColumns(QWidget* aFrame) {
  if (!aFrame) return;
  if (aFrame->property(cFitsContent).toBool()) {
    // The old minimum has to be lifted first, or the frame could grow but never shrink: with a
    // minimum of 120 left in place, content that now needs 90 would stay at 120.
    aFrame->setMinimumSize(0, 0);
    aFrame->adjustSize();
    aFrame->setMinimumSize(aFrame->sizeHint());
  }
  // The ribbon group's toolbar does not pass a grown size hint on by itself.
  for (QWidget* parent = aFrame->parentWidget(); parent; parent = parent->parentWidget()) {
    if (parent->layout()) parent->layout()->invalidate();
    parent->updateGeometry();
  }
}

void FitPageItems(QObject* aPage) {
  auto fit = [aPage] {
    // Takes only the page's direct children and leaves out single controls, whose width was fixed
    // when they were made.
    for (QWidgetAction* item : aPage->findChildren<QWidgetAction*>(QString(), Qt::FindDirectChildrenOnly))
      if (!dynamic_cast<TBarEditItem*>(item)) FitItemColumns(item->defaultWidget());
  };
  fit();
  // Once more when the main window has merged the page's groups into new toolbars.
  QMetaObject::invokeMethod(aPage, fit, Qt::QueuedConnection);
}

// Both settings are needed: a widget placed directly in a column by ItemColumns does not follow
// the visibility of its action.
void ShowItem(QAction* aItem, bool aVisible) {
  aItem->setVisible(aVisible);
  if (auto* widgetItem = dynamic_cast<QWidgetAction*>(aItem); widgetItem && widgetItem->defaultWidget())
    widgetItem->defaultWidget()->setVisible(aVisible);
}

// Can be called again for every refresh. The handler keeps pointers to the gallery and to the
// editor of the first call; an editor passed later does not replace it. Without an entry equal to
// aStored nothing is selected, and if several are equal the last one wins.
void InitGallery(TfrmCustomRibbon& aPage, TRibbonGallery& aGallery, std::int32_t aTag, const std::string& aHeader,
                 const std::vector<TGalleryEntry>& aEntries, int aStored, TKorvantEditor& aEditor) {
  SetControlTag(aGallery.Action(), aTag);
  // Selecting an item below does not trigger it, so the handler may stay; it is attached once
  // (a refresh that runs inside the handler must not replace the handler that is running).
  if (!aGallery.OnItemClick)
    aGallery.OnItemClick = [gallery = &aGallery, editor = &aEditor](QAction* aItem) {
      editor->OnRibbonGalleryItemClick(*gallery, aItem);
    };
  aGallery.Clear();
  TRibbonGallery::TGroup* group = TfrmCustomRibbon::AddGalleryGroup(aGallery, aHeader);
  QAction* selected = nullptr;
  for (const TGalleryEntry& entry : aEntries) {
    QAction* item = TfrmCustomRibbon::AddGalleryItem(group, aGallery, entry.Caption, {});
    // The item carries the entry's value as its tag, the one link from a clicked item back to that
    // value.
    SetControlTag(item, entry.Value);
    item->setIcon(entry.Image);
    if (entry.Value == aStored) selected = item;
  }
  aGallery.SetSelected(selected);
  aPage.ShowGallerySelection(aGallery, {});
}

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
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(10, 9, 12, 6));
      }
      // The bar is drawn after the gap because they overlap: the gap reaches from 9 down to 15 and
      // the bar begins at 14.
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
      // The column ends at 4 + 16 = 20, exactly on the upper edge of the base.
      painter.drawRect(QRectF(11, 4, 10, 16));
      break;
    case TInputPicture::Centre:
      painter.drawLine(QPointF(16, 4), QPointF(16, 28));
      // No brush has been set in this case, so the circle stays an outline and the crossing lines
      // show through.
      painter.drawLine(QPointF(4, 16), QPointF(28, 16));
      painter.drawEllipse(QRectF(11, 11, 10, 10));
      break;
    case TInputPicture::Edge:
      painter.setBrush(concrete);
      painter.drawRect(QRectF(6, 6, 20, 20));
      painter.setPen(QPen(steel, 3));
      painter.drawLine(QPointF(6, 6), QPointF(6, 26));
      break;
  }
  return QIcon(pixmap);
}

}  // namespace korvant
