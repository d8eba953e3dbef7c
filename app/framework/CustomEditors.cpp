/*
 * Binds Qt controls to numeric tags and turns their signals and focus events into one handler call
 * per kind of control. An Init method stores the tag and the kind as properties on the control,
 * installs the editor as event filter and connects the signals. Edits and memos are handled when
 * they lose the focus, the others on their change or click signal; the handlers pass the sender's
 * tag to ControlChanged, and derived editors add the storing. The proxies let the same code work
 * on a plain control or on one inside a ribbon item. The Silent setters write values without
 * starting this chain.
 */
#include "app/framework/CustomEditors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

#include "app/framework/Ribbon.h"
#include "app/framework/ShellGuard.h"
#include "core/FormatSettings.h"
#include "design/datamodule/KorvantDataModule.h"

namespace korvant {

namespace {

// Both are dynamic properties on the widget itself. The tag says which value a control stands for;
// the kind tells eventFilter how to treat it and is missing on controls that did not go through
// Bind.
constexpr const char* cTagProperty = "korvantTag";
constexpr const char* cKindProperty = "korvantEditorKind";

// The number as the edit format shows it: fixed decimals, no thousands separator.
QString EditText(const TCurrencyProperties& aProperties, double aValue) {
  return QString::fromStdString(FormatFixed(aValue, aProperties.DecimalPlaces, false));
}

// 2 gives ".00"; 0 or less gives an empty text, so that the format has no decimal point.
std::string Zeros(int aCount) { return aCount > 0 ? "." + std::string(static_cast<std::size_t>(aCount), '0') : ""; }

// Rebuilds both formats from the parts. Two decimals with suffix "mm" give the edit format "0.00"
// and the display format "0.00 mm". The leading 0 also ends a literal format such as "∞", while
// limits and validator are left alone.
void SetFormats(TCurrencyProperties& aProperties, int aDecimals, const std::string& aSuffix, const std::string& aPrefix) {
  aProperties.DecimalPlaces = std::max(0, aDecimals);
  aProperties.EditFormat = "0" + Zeros(aProperties.DecimalPlaces);
  aProperties.DisplayFormat = aProperties.EditFormat;
  if (!aPrefix.empty()) aProperties.DisplayFormat = aPrefix + " " + aProperties.DisplayFormat;
  if (!aSuffix.empty()) aProperties.DisplayFormat += " " + aSuffix;
  aProperties.Prefix = aPrefix;
  aProperties.Suffix = aSuffix;
}

// A format without a digit placeholder is a literal text (a distance to no edge shows "∞").
bool IsLiteralFormat(const std::string& aFormat) { return !aFormat.empty() && aFormat.find('0') == std::string::npos; }

// Limits an index to -1 (no selection) up to the last item; with no items the result is always -1.
int Clamped(int aIndex, int aCount) { return std::clamp(aIndex, -1, aCount - 1); }

// The next control in tab order of the same window (the control's own inner widgets skipped).
void MoveFocusOn(QWidget* aControl) {
  // Follows Qt's focus chain, which is a ring: the loop ends when it is back at the start, and if
  // no control qualified, the focus stays where it is.
  for (QWidget* next = aControl->nextInFocusChain(); next && next != aControl; next = next->nextInFocusChain()) {
    if (aControl->isAncestorOf(next) || next->window() != aControl->window()) continue;
    if (next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)) {
      next->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

// Opens the drop-down calendar as a click on the edit's arrow does: the edit has no public call
// for it, and its own click places and sizes the calendar for the screen.
void OpenCalendarPopup(QDateEdit& aEdit) {
  if (!aEdit.calendarPopup() || aEdit.isReadOnly() || !aEdit.isVisible()) return;
  QStyleOptionComboBox option;
  option.initFrom(&aEdit);
  option.editable = true;
  option.subControls = QStyle::SC_All;
  const QPointF arrow =
      aEdit.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &aEdit).center();
  // The press is sent directly and handled before sendEvent returns, so the event can live on the
  // stack.
  QMouseEvent press(QEvent::MouseButtonPress, arrow, aEdit.mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&aEdit, &press);
}

}  // namespace

std::int32_t ControlTag(const QObject* aControl) {
  // 0 stands for no tag: it is also the result for a null control and for one that never got a
  // tag. The Init methods accordingly take 0 as "keep the present tag".
  return aControl ? aControl->property(cTagProperty).toInt() : 0;
}

void SetControlTag(QObject* aControl, std::int32_t aTag) {
  if (aControl) aControl->setProperty(cTagProperty, aTag);
}

// ---- TCurrencyEdit --------------------------------------------------------------------------

TCurrencyEdit::TCurrencyEdit(QWidget* aParent) : QLineEdit(aParent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  UpdateText();
}

// Takes the value as it is: limits apply only to typed text, in ValidateText.
void TCurrencyEdit::SetValue(double aValue) {
  FValue = aValue;
  UpdateText();
}

// The text an untouched edit would show while it has the focus. ValidateText compares with it to
// find out whether anything was typed.
QString TCurrencyEdit::ShownEditText() const {
  return IsLiteralFormat(FProperties.EditFormat) ? QString::fromStdString(FProperties.EditFormat)
                                                 : EditText(FProperties, FValue);
}

// Redraws the text from value and properties. With value 12.5, two decimals and suffix "mm" the
// edit shows "12.50" while it has the focus and "12.50 mm" otherwise. Signals are blocked, so
// redrawing is never taken for typing.
void TCurrencyEdit::UpdateText() {
  if (IsLiteralFormat(FProperties.EditFormat)) {
    const QSignalBlocker quiet(this);
    setText(QString::fromStdString(hasFocus() ? FProperties.EditFormat : FProperties.DisplayFormat));
    return;
  }
  QString text = EditText(FProperties, FValue);
  if (!hasFocus()) {
    if (!FProperties.Prefix.empty()) text = QString::fromStdString(FProperties.Prefix) + " " + text;
    if (!FProperties.Suffix.empty()) text += " " + QString::fromStdString(FProperties.Suffix);
  }
  const QSignalBlocker quiet(this);
  setText(text);
}

// Turns the shown text into the value. On leaving a bound edit it runs twice, first from the
// editor's event filter and then from focusOutEvent; the second run finds the text the first one
// wrote and keeps the value.
void TCurrencyEdit::ValidateText() {
  // The shown text may carry the display format's prefix and suffix.
  QString shown = text().trimmed();
  const QString prefix = QString::fromStdString(FProperties.Prefix);
  const QString suffix = QString::fromStdString(FProperties.Suffix);
  if (!prefix.isEmpty() && shown.startsWith(prefix)) shown = shown.mid(prefix.size()).trimmed();
  if (!suffix.isEmpty() && shown.endsWith(suffix)) shown = shown.left(shown.size() - suffix.size()).trimmed();
  // An untouched text keeps the value at its full precision (passing through an edit that shows
  // fewer decimals than the value has must not round it).
  if (shown == ShownEditText()) {
    UpdateText();
    return;
  }
  // A typed number replaces a literal text: the number format of the decimals comes back.
  if (IsLiteralFormat(FProperties.EditFormat))
    SetFormats(FProperties, FProperties.DecimalPlaces, FProperties.Suffix, FProperties.Prefix);
  QVariant value = shown;
  bool error = false;
  // The validator replaces the text by a number within the limits. Without one, the text is still
  // a string here and is converted below, with 0 for a text that cannot be read.
  if (FProperties.OnValidate) FProperties.OnValidate(value, error);
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (ok) {
    FValue = number;
  } else {
    FValue = TryStrToFloat(value.toString().toStdString()).value_or(0.0);
  }
  UpdateText();
}

void TCurrencyEdit::focusInEvent(QFocusEvent* aEvent) {
  QLineEdit::focusInEvent(aEvent);
  // The focus is already here, so this swaps the display text for the bare number.
  UpdateText();
}

void TCurrencyEdit::focusOutEvent(QFocusEvent* aEvent) {
  // The typed text must be read before the redraw below replaces it.
  ValidateText();
  QLineEdit::focusOutEvent(aEvent);
  UpdateText();
}

// ---- TRadioGroup ----------------------------------------------------------------------------

TRadioGroup::TRadioGroup(QWidget* aParent) : QWidget(aParent), FGroup(new QButtonGroup(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

// The value serves as the button's id in the group, which is how Value and SetValue find it. It
// must not be -1: Qt then assigns an id of its own, and -1 also means that nothing is checked.
QRadioButton* TRadioGroup::AddItem(const QString& aCaption, int aValue) {
  auto* item = new QRadioButton(aCaption, this);
  FGroup->addButton(item, aValue);
  layout()->addWidget(item);
  return item;
}

void TRadioGroup::Clear() {
  // buttons() returns a list of its own, so removing from the group does not disturb the loop.
  for (QAbstractButton* item : FGroup->buttons()) {
    FGroup->removeButton(item);
    delete item;
  }
}

int TRadioGroup::Count() const { return static_cast<int>(FGroup->buttons().size()); }

// Index in the order of adding, null outside the range. The cast relies on the group holding only
// radio buttons, as AddItem adds them.
QRadioButton* TRadioGroup::Item(int aIndex) const {
  const QList<QAbstractButton*> items = FGroup->buttons();
  return aIndex >= 0 && aIndex < items.size() ? static_cast<QRadioButton*>(items.at(aIndex)) : nullptr;
}

int TRadioGroup::Value() const { return FGroup->checkedId(); }

void TRadioGroup::SetValue(int aValue) {
  if (QAbstractButton* item = FGroup->button(aValue)) {
    item->setChecked(true);
  } else if (QAbstractButton* checked = FGroup->checkedButton()) {
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for a moment. A value without a button thus ends with nothing checked, and Value() gives -1.
    FGroup->setExclusive(false);
    checked->setChecked(false);
    FGroup->setExclusive(true);
  }
}

// ---- TBarEditItem ---------------------------------------------------------------------------

TBarEditItem::TBarEditItem(QObject* aOwner, QWidget* aControl) : QWidgetAction(aOwner), FControl(aControl) {
  // The ribbon shows the item's caption at the left of its control.
  auto* frame = new QWidget;
  auto* layout = new QHBoxLayout(frame);
  layout->setContentsMargins(2, 0, 2, 0);
  auto* caption = new QLabel(frame);
  caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  caption->hide();
  layout->addWidget(caption);
  layout->addWidget(aControl);
  frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  // The action takes ownership of the frame, and with it of the caption and the control.
  setDefaultWidget(frame);
  // Follows every change of the action. The label is the context of the connection, so the
  // connection ends with it; an empty text hides the label.
  QObject::connect(this, &QAction::changed, caption, [this, caption] {
    caption->setText(text());
    caption->setVisible(!text().isEmpty());
  });
}

TBarEditItem::~TBarEditItem() = default;

QWidget* TBarEditItem::createWidget(QWidget* aParent) { return QWidgetAction::createWidget(aParent); }

// TCurrencyEdit is itself a QLineEdit and must be asked before it, otherwise its formatted text
// would be returned instead of the number. A combo gives its text, not its index; an unknown
// control gives an invalid value.
QVariant TBarEditItem::EditValue() const {
  if (auto* currency = dynamic_cast<TCurrencyEdit*>(FControl.data())) return currency->Value();
  if (auto* combo = dynamic_cast<QComboBox*>(FControl.data())) return combo->currentText();
  if (auto* box = dynamic_cast<QCheckBox*>(FControl.data())) return box->isChecked();
  if (auto* spin = dynamic_cast<QSpinBox*>(FControl.data())) return spin->value();
  if (auto* edit = dynamic_cast<QLineEdit*>(FControl.data())) return edit->text();
  if (auto* group = dynamic_cast<TRadioGroup*>(FControl.data())) return group->Value();
  return {};
}

// Tries the types in the same order as EditValue. Signals are not blocked, so a bound combo or
// spin box reports a change made here. A combo text that matches no item exactly, including case,
// clears the selection.
void TBarEditItem::SetEditValue(const QVariant& aValue) {
  if (auto* currency = dynamic_cast<TCurrencyEdit*>(FControl.data())) {
    currency->SetValue(aValue.toDouble());
  } else if (auto* combo = dynamic_cast<QComboBox*>(FControl.data())) {
    combo->setCurrentIndex(combo->findText(aValue.toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
  } else if (auto* box = dynamic_cast<QCheckBox*>(FControl.data())) {
    box->setChecked(aValue.toBool());
  } else if (auto* spin = dynamic_cast<QSpinBox*>(FControl.data())) {
    spin->setValue(aValue.toInt());
  } else if (auto* edit = dynamic_cast<QLineEdit*>(FControl.data())) {
    edit->setText(aValue.toString());
  } else if (auto* group = dynamic_cast<TRadioGroup*>(FControl.data())) {
    group->SetValue(aValue.toInt());
  }
}

// ---- proxies --------------------------------------------------------------------------------

namespace {

template <class TControl>
void ResolveProxy(QObject* aComponent, TControl*& aControl, TBarEditItem*& aItem) {
  // Either the item or the plain control is set. If the component is of another type, or the item
  // holds another kind of control, the proxy stays empty.
  if (auto* item = dynamic_cast<TBarEditItem*>(aComponent)) {
    if (dynamic_cast<TControl*>(item->Control())) aItem = item;
  } else {
    aControl = dynamic_cast<TControl*>(aComponent);
  }
}

template <class TControl>
TControl* ProxyControl(TControl* aControl, TBarEditItem* aItem) {
  // The item's control is looked up at each call, not kept. An empty proxy gives null, which the
  // callers have to check.
  return aControl ? aControl : aItem ? dynamic_cast<TControl*>(aItem->Control()) : nullptr;
}

void SetTagOn(QObject* aControl, TBarEditItem* aItem, std::int32_t aTag) {
  // An item and its control both carry the tag: TagOf reads the item's, but the handlers get the
  // control as sender and read the tag there.
  if (aItem) {
    SetControlTag(aItem, aTag);
    SetControlTag(aItem->Control(), aTag);
  } else if (aControl) {
    SetControlTag(aControl, aTag);
  }
}

std::int32_t TagOf(QObject* aControl, TBarEditItem* aItem) {
  return aItem ? ControlTag(aItem) : ControlTag(aControl);
}

}  // namespace

TcxCurrencyEditProxy::TcxCurrencyEditProxy(QObject* aComponent) { ResolveProxy(aComponent, CurrencyEdit, BarEditItem); }
TCurrencyEdit* TcxCurrencyEditProxy::Edit() const { return ProxyControl(CurrencyEdit, BarEditItem); }
TCurrencyProperties* TcxCurrencyEditProxy::ProxyProperties() const { return Edit() ? &Edit()->Properties() : nullptr; }
std::int32_t TcxCurrencyEditProxy::ProxyTag() const { return TagOf(CurrencyEdit, BarEditItem); }
void TcxCurrencyEditProxy::SetProxyTag(std::int32_t aTag) const { SetTagOn(CurrencyEdit, BarEditItem, aTag); }
double TcxCurrencyEditProxy::ProxyValue() const { return Edit() ? Edit()->Value() : 0.0; }
void TcxCurrencyEditProxy::SetProxyValue(double aValue) const {
  if (TCurrencyEdit* edit = Edit()) {
    // Used by SilentSetValue: the value changes without any signal from the edit.
    const QSignalBlocker quiet(edit);
    edit->SetValue(aValue);
  }
}

TcxSpinEditProxy::TcxSpinEditProxy(QObject* aComponent) { ResolveProxy(aComponent, SpinEdit, BarEditItem); }
QSpinBox* TcxSpinEditProxy::Edit() const { return ProxyControl(SpinEdit, BarEditItem); }
std::int32_t TcxSpinEditProxy::ProxyTag() const { return TagOf(SpinEdit, BarEditItem); }
void TcxSpinEditProxy::SetProxyTag(std::int32_t aTag) const { SetTagOn(SpinEdit, BarEditItem, aTag); }

TcxCheckBoxProxy::TcxCheckBoxProxy(QObject* aComponent) { ResolveProxy(aComponent, CheckBox, BarEditItem); }
QCheckBox* TcxCheckBoxProxy::Box() const { return ProxyControl(CheckBox, BarEditItem); }
std::int32_t TcxCheckBoxProxy::ProxyTag() const { return TagOf(CheckBox, BarEditItem); }
void TcxCheckBoxProxy::SetProxyTag(std::int32_t aTag) const { SetTagOn(CheckBox, BarEditItem, aTag); }
bool TcxCheckBoxProxy::ProxyChecked() const { return Box() && Box()->isChecked(); }

TcxComboBoxProxy::TcxComboBoxProxy(QObject* aComponent) { ResolveProxy(aComponent, ComboBox, BarEditItem); }
QComboBox* TcxComboBoxProxy::Combo() const { return ProxyControl(ComboBox, BarEditItem); }
std::int32_t TcxComboBoxProxy::ProxyTag() const { return TagOf(ComboBox, BarEditItem); }
void TcxComboBoxProxy::SetProxyTag(std::int32_t aTag) const { SetTagOn(ComboBox, BarEditItem, aTag); }

int TcxComboBoxProxy::ProxyItemIndex() const {
  QComboBox* combo = Combo();
  if (!combo) return -1;
  // For a plain combo its own index counts, even if its text was edited.
  if (ComboBox) return combo->currentIndex();
  // A ribbon combo may show a text typed by the user: only an exact match selects an item.
  return combo->findText(combo->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void TcxComboBoxProxy::SetProxyItemIndex(int aIndex) const {
  // Signals stay on, so a changed index runs the bound handler; SilentSetItemIndex_Combo is the
  // quiet way. An index past the end selects the last item.
  if (QComboBox* combo = Combo()) combo->setCurrentIndex(Clamped(aIndex, combo->count()));
}

QVariant TcxComboBoxProxy::ProxySelectedObject() const {
  const int index = ProxyItemIndex();
  // The number 0 stands for no selection here, so a caller that also uses 0 as item data has to
  // check the index to tell them apart.
  return index >= 0 ? Combo()->itemData(index) : QVariant(0);
}

QString TcxComboBoxProxy::ProxySelectedText() const {
  const int index = ProxyItemIndex();
  return index >= 0 ? Combo()->itemText(index) : QString();
}

// Compares the item data as text and gives the first match, or -1 without a match or a combo.
int TcxImageComboBoxProxy::IndexOfValue(const QString& aValue) const {
  QComboBox* combo = Combo();
  if (!combo) return -1;
  for (int i = 0; i < combo->count(); ++i)
    if (combo->itemData(i).toString() == aValue) return i;
  return -1;
}

// ---- TCustomEditors -------------------------------------------------------------------------

TCustomEditors::TCustomEditors() = default;
TCustomEditors::~TCustomEditors() = default;

QWidget* TCustomEditors::GetWindowHandle() {
  if (OnGetWindowHandle) return OnGetWindowHandle();
  // Without a callback the active window is used, which is null while the application has none.
  return QApplication::activeWindow();
}

void TCustomEditors::Guarded(const std::function<void()>& aHandler) { RunGuarded(GetWindowHandle(), aHandler); }

// Makes this editor the handler of a control and may be repeated for the same control, as every
// refresh does. The kinds without a case below are handled by eventFilter alone when they lose the
// focus.
void TCustomEditors::Bind(QWidget* aControl, TKind aKind) {
  if (!aControl) return;
  aControl->setProperty(cKindProperty, static_cast<int>(aKind));
  aControl->removeEventFilter(this);
  aControl->installEventFilter(this);
  // Reconnecting replaces what this editor connected before.
  QObject::disconnect(aControl, nullptr, this, nullptr);
  switch (aKind) {
    case TKind::Spin:
      connect(static_cast<QSpinBox*>(aControl), &QSpinBox::valueChanged, this,
              [this, aControl] { Guarded([&] { SpinEditChange(aControl); }); });
      break;
    case TKind::Date:
      connect(static_cast<QDateEdit*>(aControl), &QDateEdit::dateChanged, this,
              [this, aControl] { Guarded([&] { DateEditChange(aControl); }); });
      break;
    case TKind::Combo:
    case TKind::ComboGrafik:
      connect(static_cast<QComboBox*>(aControl), &QComboBox::currentIndexChanged, this, [this, aControl, aKind] {
        Guarded([&] {
          ComboBoxChange(aControl);
          if (aKind == TKind::ComboGrafik && OnGrafikEditExit) OnGrafikEditExit(aControl);
        });
      });
      break;
    case TKind::Check:
      // clicked comes from the user only, so setting the box from code never runs the handler; the
      // same holds for radio buttons.
      connect(static_cast<QCheckBox*>(aControl), &QCheckBox::clicked, this,
              [this, aControl] { Guarded([&] { CxCheckBoxClick(aControl); }); });
      break;
    case TKind::Radio:
      connect(static_cast<QRadioButton*>(aControl), &QRadioButton::clicked, this,
              [this, aControl] { Guarded([&] { CxRadioButtonClick(aControl); }); });
      break;
    default:
      break;
  }
}

void TCustomEditors::BindTagged(QWidget* aControl, std::int32_t aTag, TKind aKind) {
  if (!aControl) return;
  if (aTag != 0) SetControlTag(aControl, aTag);
  Bind(aControl, aKind);
}

// Sets the tag unless it is 0, installs the validator and binds the edit. Format and limits are
// not touched; SetCurrencyProperties sets them before or after this call.
TcxCurrencyEditProxy TCustomEditors::InitCxCurrencyEdit(TcxCurrencyEditProxy aProxy, std::int32_t aTag) {
  if (aTag != 0) aProxy.SetProxyTag(aTag);
  if (TCurrencyEdit* edit = aProxy.Edit()) {
    // With tag 0 the item may carry a tag its control lacks; the handlers read it from the
    // control.
    if (aProxy.BarEditItem) SetControlTag(edit, aProxy.ProxyTag());
    TCurrencyProperties& properties = edit->Properties();
    // The validator refers to the edit's own properties instead of copying them, so limits that
    // are set later count as well.
    properties.OnValidate = [&properties](QVariant& aValue, bool& aError) {
      CurrencyEditValidate(properties, aValue, aError);
    };
    Bind(edit, TKind::Currency);
  }
  return aProxy;
}

void TCustomEditors::InitCxCurrencyEdit_Grafik(TCurrencyEdit* aEdit, std::int32_t aTag) {
  InitCxCurrencyEdit(TcxCurrencyEditProxy(aEdit), aTag);
  // Binding again replaces the plain kind: the edit then also calls OnGrafikEditExit when it is
  // left, and hides on Enter and Escape.
  Bind(aEdit, TKind::CurrencyGrafik);
}

TcxSpinEditProxy TCustomEditors::InitCxSpinEdit(TcxSpinEditProxy aProxy, std::int32_t aTag) {
  if (aTag != 0) aProxy.SetProxyTag(aTag);
  if (QSpinBox* spin = aProxy.Edit()) {
    if (aProxy.BarEditItem) SetControlTag(spin, aProxy.ProxyTag());
    // Without this every typed digit would signal a new value; now typing 125 reports once, when
    // the entry is finished.
    spin->setKeyboardTracking(false);
    Bind(spin, TKind::Spin);
  }
  return aProxy;
}

TcxCheckBoxProxy TCustomEditors::InitCxCheckBox(TcxCheckBoxProxy aProxy, std::int32_t aTag) {
  if (aTag != 0) aProxy.SetProxyTag(aTag);
  if (QCheckBox* box = aProxy.Box()) {
    if (aProxy.BarEditItem) SetControlTag(box, aProxy.ProxyTag());
    Bind(box, TKind::Check);
  }
  return aProxy;
}

TcxComboBoxProxy TCustomEditors::InitCxComboBox(TcxComboBoxProxy aProxy, std::int32_t aTag) {
  // The selection is cleared before the handler is connected. Whoever fills the combo selects the
  // stored item afterwards.
  SilentSetItemIndex_Combo(aProxy, -1);
  if (aTag != 0) aProxy.SetProxyTag(aTag);
  if (QComboBox* combo = aProxy.Combo()) {
    if (aProxy.BarEditItem) SetControlTag(combo, aProxy.ProxyTag());
    Bind(combo, TKind::Combo);
  }
  return aProxy;
}

TcxImageComboBoxProxy TCustomEditors::InitCxImageComboBox(TcxImageComboBoxProxy aProxy, std::int32_t aTag) {
  InitCxComboBox(aProxy, aTag);
  return aProxy;
}

void TCustomEditors::InitCxComboBox_Grafik(QComboBox* aCombo, std::int32_t aTag) {
  InitCxComboBox(TcxComboBoxProxy(aCombo), aTag);
  // The second call changes the kind, so OnGrafikEditExit also runs after each change and on
  // leaving the combo.
  Bind(aCombo, TKind::ComboGrafik);
}

void TCustomEditors::InitCxTextEdit(QLineEdit* aEdit, std::int32_t aTag) { BindTagged(aEdit, aTag, TKind::Text); }

void TCustomEditors::InitCxTextEdit(TBarEditItem* aItem, std::int32_t aTag) {
  if (!aItem) return;
  if (aTag != 0) SetControlTag(aItem, aTag);
  // Copied from the item even when the given tag is 0, so the control carries the tag the item
  // already had.
  SetControlTag(aItem->Control(), ControlTag(aItem));
  Bind(dynamic_cast<QLineEdit*>(aItem->Control()), TKind::Text);
}

void TCustomEditors::InitCxMemo(QPlainTextEdit* aMemo, std::int32_t aTag) { BindTagged(aMemo, aTag, TKind::Memo); }

void TCustomEditors::InitCxDateEdit(QDateEdit* aEdit, std::int32_t aTag) {
  // An invalid entry falls back to the empty date (the minimum, shown as the special text); the
  // date is picked from a drop-down calendar.
  if (aEdit) {
    // Qt shows this text while the date equals the minimum date, which is how an empty date is
    // represented.
    aEdit->setSpecialValueText(" ");
    aEdit->setCalendarPopup(true);
  }
  BindTagged(aEdit, aTag, TKind::Date);
}

void TCustomEditors::InitCxRadioButton(QRadioButton* aButton, std::int32_t aTag) { BindTagged(aButton, aTag, TKind::Radio); }

void TCustomEditors::InitCxRadioGroup(TRadioGroup* aGroup, std::int32_t aTag) {
  if (!aGroup) return;
  if (aTag != 0) {
    SetControlTag(aGroup, aTag);
    // RadioGroupValueChanged reads the tag from the first button, so the buttons must be added
    // before this call, and after Clear and refilling the group it has to be called again.
    SetControlTag(aGroup->Item(0), aTag);
  }
  aGroup->removeEventFilter(this);
  aGroup->installEventFilter(this);
  QObject::disconnect(aGroup->Group(), nullptr, this, nullptr);
  // The group gets no kind property; eventFilter recognises it by its type. idClicked comes from
  // user clicks only.
  connect(aGroup->Group(), &QButtonGroup::idClicked, this,
          [this, aGroup] { Guarded([&] { RadioGroupValueChanged(aGroup); }); });
}

void TCustomEditors::SetCurrencyProperties(TCurrencyProperties& aProperties, int aDecimals, double aMin, double aMax,
                                           const std::string& aSuffix, bool aMinApplies, bool aMaxApplies,
                                           const std::string& aPrefix) {
  // Rebuilds the formats, so a literal text such as "∞" from an earlier refresh gives way to the
  // number format.
  SetFormats(aProperties, aDecimals, aSuffix, aPrefix);
  aProperties.MinValue = aMin;
  aProperties.MinApplies = aMinApplies;
  aProperties.MaxValue = aMax;
  aProperties.MaxApplies = aMaxApplies;
}

void TCustomEditors::SetIntegerProperties(TCurrencyProperties& aProperties, int aMin, int aMax, bool aMinApplies,
                                          bool aMaxApplies, const std::string& aSuffix, const std::string& aPrefix) {
  SetCurrencyProperties(aProperties, 0, aMin, aMax, aSuffix, aMinApplies, aMaxApplies, aPrefix);
}

// Reads the text as a number and limits it. Text that cannot be read counts as 0 and is limited
// too, so with a minimum of 1 both "abc" and "0.2" give 1. It never reports an error: the entry is
// corrected instead of refused.
void TCustomEditors::CurrencyEditValidate(const TCurrencyProperties& aProperties, QVariant& aDisplayValue,
                                          bool& aError) {
  aError = false;
  double number = TryStrToFloat(aDisplayValue.toString().trimmed().toStdString()).value_or(0.0);
  if (aProperties.MinApplies && aProperties.MinValue > number) number = aProperties.MinValue;
  // Checked last, so the maximum wins if both limits apply and contradict each other.
  if (aProperties.MaxApplies && number > aProperties.MaxValue) number = aProperties.MaxValue;
  aDisplayValue = number;
}

// ---- silent setters -------------------------------------------------------------------------

void TCustomEditors::SilentCheck_Box(QCheckBox* aBox, bool aChecked) {
  if (!aBox) return;
  const QSignalBlocker quiet(aBox);
  aBox->setChecked(aChecked);
}

void TCustomEditors::SilentCheck_Box(const TcxCheckBoxProxy& aProxy, bool aChecked) { SilentCheck_Box(aProxy.Box(), aChecked); }

void TCustomEditors::SilentCheck_Radio(QRadioButton* aButton, bool aChecked) {
  if (!aButton) return;
  const QSignalBlocker quiet(aButton);
  aButton->setChecked(aChecked);
}

void TCustomEditors::SilentSetItemIndex_Combo(QComboBox* aCombo, int aIndex) {
  if (!aCombo) return;
  const QSignalBlocker quiet(aCombo);
  aCombo->setCurrentIndex(Clamped(aIndex, aCombo->count()));
}

void TCustomEditors::SilentSetItemIndex_Combo(const TcxComboBoxProxy& aProxy, int aIndex) {
  SilentSetItemIndex_Combo(aProxy.Combo(), aIndex);
}

void TCustomEditors::SilentSetItemIndex_ImageCombo(const TcxImageComboBoxProxy& aProxy, int aIndex) {
  SilentSetItemIndex_Combo(aProxy.Combo(), aIndex);
}

void TCustomEditors::SilentSetSelectedGroupItem_Gallery(TRibbonGallery& aGallery, QAction* aItem) {
  // The gallery's handler is taken out while the selection changes. The local object puts it back
  // in its destructor, so it returns even if SetSelected throws.
  std::function<void(QAction*)> handler = std::move(aGallery.OnItemClick);
  aGallery.OnItemClick = nullptr;
  struct TRestore {
    TRibbonGallery& Gallery;
    std::function<void(QAction*)>& Handler;
    ~TRestore() { Gallery.OnItemClick = std::move(Handler); }
  } restore{aGallery, handler};
  aGallery.SetSelected(aItem);
}

void TCustomEditors::SilentSetDate(QDateEdit* aEdit, const QDate& aDate) {
  if (!aEdit) return;
  const QSignalBlocker quiet(aEdit);
  // An invalid date is shown as the minimum date, which IsValidDate takes for empty.
  aEdit->setDate(aDate.isValid() ? aDate : aEdit->minimumDate());
}

void TCustomEditors::SilentSetRadioGroup(TRadioGroup* aGroup, int aValue) {
  if (!aGroup) return;
  // The handler is connected to the button group, so the signals of the group are the ones to
  // block.
  const QSignalBlocker quiet(aGroup->Group());
  aGroup->SetValue(aValue);
}

void TCustomEditors::SilentSetText(QLineEdit* aEdit, const QString& aText) {
  if (!aEdit) return;
  const QSignalBlocker quiet(aEdit);
  aEdit->setText(aText);
}

void TCustomEditors::SilentSetValue(const TcxCurrencyEditProxy& aProxy, double aValue) { aProxy.SetProxyValue(aValue); }

bool TCustomEditors::IsValidDate(const QDateEdit* aEdit) {
  return aEdit && aEdit->date().isValid() && aEdit->date() != aEdit->minimumDate();
}

// SetNoUserAction(true) for its lifetime, false again however the selection ends.
class TNoUserActionScope {
 public:
  // Scopes must not be nested, since the end of the inner one also clears the flag for the outer
  // one.
  explicit TNoUserActionScope(TCustomEditors& aEditor) : FEditor(aEditor) { FEditor.SetNoUserAction(true); }
  ~TNoUserActionScope() { FEditor.SetNoUserAction(false); }
  TNoUserActionScope(const TNoUserActionScope&) = delete;
  TNoUserActionScope& operator=(const TNoUserActionScope&) = delete;

 private:
  TCustomEditors& FEditor;
};

void TCustomEditors::SetItemIndex_NoUserAction(const TcxComboBoxProxy& aProxy, int aIndex) {
  const TNoUserActionScope scope(*this);
  // Qt signals only a changed index. Going to -1 silently first makes the next line run the
  // handler even if the item was already selected.
  SilentSetItemIndex_Combo(aProxy, -1);
  aProxy.SetProxyItemIndex(aIndex);
}

void TCustomEditors::SetSelectedGroupItem_NoUserAction(TRibbonGallery& aGallery, QAction* aItem) {
  const TNoUserActionScope scope(*this);
  aGallery.SetSelected(aItem);
  // The handler is called directly with the item, so it runs even if that item was selected
  // before.
  if (aGallery.OnItemClick) aGallery.OnItemClick(aItem);
}

// ---- handlers -------------------------------------------------------------------------------

void TCustomEditors::EditEnter(QObject* aSender) {
  if (OnEditEnter) OnEditEnter(aSender);
}

void TCustomEditors::DateEditEnter(QObject* aSender) {
  if (auto* edit = dynamic_cast<QDateEdit*>(aSender)) OpenCalendarPopup(*edit);
  EditEnter(aSender);
}

// This and the following handlers only pass on the tag. Derived editors override them, call this
// version first and then work with the current tag.
void TCustomEditors::CurrencyEditExit(QObject* aSender) { ControlChanged(ControlTag(aSender)); }
void TCustomEditors::TextEditExit(QObject* aSender) { ControlChanged(ControlTag(aSender)); }
void TCustomEditors::MemoExit(QObject* aSender) { ControlChanged(ControlTag(aSender)); }
void TCustomEditors::DateEditChange(QObject* aSender) { ControlChanged(ControlTag(aSender)); }
void TCustomEditors::SpinEditChange(QObject* aSender) { ControlChanged(ControlTag(aSender)); }
void TCustomEditors::ComboBoxChange(QObject* aSender) { ControlChanged(ControlTag(aSender)); }
void TCustomEditors::CxCheckBoxClick(QObject* aSender) { ControlChanged(ControlTag(aSender)); }
void TCustomEditors::CxRadioButtonClick(QObject* aSender) { ControlChanged(ControlTag(aSender)); }
// The group answers with the tag of its first button, whichever button was clicked.
void TCustomEditors::RadioGroupValueChanged(TRadioGroup* aGroup) { ControlChanged(ControlTag(aGroup->Item(0))); }

// Sees the events of bound controls before they do. Returning true keeps an event from the
// control, false lets it handle the event as usual.
bool TCustomEditors::eventFilter(QObject* aWatched, QEvent* aEvent) {
  auto* control = dynamic_cast<QWidget*>(aWatched);
  if (!control) return false;
  const QVariant kindValue = control->property(cKindProperty);
  if (!kindValue.isValid()) {
    // A control without a kind is at most a radio group, whose getting the focus is reported.
    if (aEvent->type() == QEvent::FocusIn && dynamic_cast<TRadioGroup*>(control))
      Guarded([&] { EditEnter(control); });
    return false;
  }
  const auto kind = static_cast<TKind>(kindValue.toInt());
  const bool grafik = kind == TKind::CurrencyGrafik;
  switch (aEvent->type()) {
    case QEvent::FocusIn: {
      // Remembers that the focus is new; the next mouse release on such an edit uses this up.
      if (kind == TKind::Currency || kind == TKind::Text) FIsFocusChanged = true;
      // The focus coming back from the calendar or with the window is no new entry: opening the
      // calendar again then would trap the user in it.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(aEvent)->reason();
      const bool entry = reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
      Guarded([&] {
        if (kind == TKind::Date && entry)
          DateEditEnter(control);
        else
          EditEnter(control);
      });
      break;
    }
    case QEvent::FocusOut:
      switch (kind) {
        case TKind::Currency:
        case TKind::CurrencyGrafik:
          // The filter runs before the edit's own focusOutEvent, so without this call the exit
          // handler would still read the old value.
          static_cast<TCurrencyEdit*>(control)->ValidateText();
          Guarded([&] {
            CurrencyEditExit(control);
            if (grafik && OnGrafikEditExit) OnGrafikEditExit(control);
          });
          break;
        case TKind::Text: Guarded([&] { TextEditExit(control); }); break;
        case TKind::Memo: Guarded([&] { MemoExit(control); }); break;
        case TKind::Combo:
        case TKind::ComboGrafik:
          Guarded([&] {
            // Runs on leaving even when the index did not change, so an override must compare with
            // the stored value before it reports.
            ComboBoxChange(control);
            if (kind == TKind::ComboGrafik && OnGrafikEditExit) OnGrafikEditExit(control);
          });
          break;
        default: break;
      }
      break;
    case QEvent::MouseButtonRelease:
      if (kind == TKind::Currency || kind == TKind::Text) {
        // The click that brought the focus selects everything; later clicks place the caret.
        if (FIsFocusChanged) {
          FIsFocusChanged = false;
          // Delayed until the edit has handled the release itself, which could otherwise undo the
          // selection. If the edit is deleted first, the call is dropped.
          if (auto* edit = dynamic_cast<QLineEdit*>(control)) QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        }
      } else if (kind == TKind::Date) {
        if (auto* date = dynamic_cast<QDateEdit*>(control)) date->selectAll();
      }
      break;
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(aEvent)->key();
      const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
      if (grafik && (enter || key == Qt::Key_Escape)) {
        // Hiding takes the focus away, and the FocusOut this causes validates and stores the
        // entry. Enter and Escape take the same path.
        control->hide();
        return true;
      }
      // Memos need Enter for a new line, and check boxes and radio buttons get the key themselves.
      // For edits, moving the focus on is also what stores the entry.
      if (enter && kind != TKind::Memo && kind != TKind::Check && kind != TKind::Radio) {
        // Enter moves on to the next control in tab order.
        MoveFocusOn(control);
        return true;
      }
      break;
    }
    case QEvent::Wheel:
      if (kind == TKind::Combo || kind == TKind::ComboGrafik) {
        auto* combo = static_cast<QComboBox*>(control);
        QAbstractItemView* list = combo->view();
        const bool open = list && list->isVisible();
        // Global coordinates are needed, because the open list is a window of its own.
        const QPoint at = list ? list->viewport()->mapFromGlobal(static_cast<QWheelEvent*>(aEvent)->globalPosition().toPoint())
                               : QPoint();
        if (!open || !list->viewport()->rect().contains(at)) {
          // Keeps a closed combo from changing its value while the user scrolls the page. The
          // ignored event goes on to the parent, which can scroll instead.
          aEvent->ignore();
          return true;
        }
      } else if (kind == TKind::Spin) {
        const QPoint at = control->mapFromGlobal(static_cast<QWheelEvent*>(aEvent)->globalPosition().toPoint());
        // A spin box that still has the focus reacts to the wheel only while the mouse is over it.
        if (!control->rect().contains(at)) {
          aEvent->ignore();
          return true;
        }
      }
      break;
    default:
      break;
  }
  return false;
}

// ---- TKorvantEditor -------------------------------------------------------------------------

TKorvantEditor::TKorvantEditor(TdmKorvant& aDm) : FDm(aDm) {}

// Reports the current tag. A handler must therefore call its base version, which passes the
// sender's tag on, before it calls this.
void TKorvantEditor::Changed() { FDm.AddParameterChange(FCurrentTag); }

TcxComboBoxProxy TKorvantEditor::InitCxComboBox(TcxComboBoxProxy aProxy, std::int32_t aTag) {
  TcxComboBoxProxy proxy = TCustomEditors::InitCxComboBox(aProxy, aTag);
  if (QComboBox* combo = proxy.Combo()) {
    // The combo is already bound at this point, so clearing it with signals on could be reported
    // as a choice of the user.
    const QSignalBlocker quiet(combo);
    combo->clear();
  }
  return proxy;
}

void TKorvantEditor::OnRibbonGalleryItemClick(TRibbonGallery& aGallery, QAction* /*aItem*/) {
  // A gallery carries its tag on its action; the tag of the clicked item is left to the derived
  // editors.
  ControlChanged(ControlTag(aGallery.Action()));
}

}  // namespace korvant
