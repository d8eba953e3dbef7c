// The editor framework: tags, silent setters, the ribbon combo's exact match, validation with
// clamping, Enter moving on, the wheel guard, select-all on the first click and the programmatic
// selection that still reports.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

#include "app/framework/CustomEditors.h"
#include "core/FormatSettings.h"
#include "tests/app/AppTestSupport.h"

namespace korvant {
namespace {

using apptest::RequireApplication;
using apptest::ShowActive;

// Records every tag that reaches ControlChanged.
struct TRecordingEditors : TCustomEditors {
  // Tags are kept in order of arrival with repeats. The tests compare the whole vector, so a
  // report too many or too few fails as surely as a wrong tag.
  std::vector<std::int32_t> Tags;
  void Changed() override {}
  void ControlChanged(std::int32_t aTag) override { Tags.push_back(aTag); }
};

// Sends a key press without a release. The event goes straight to aWidget, whichever widget has
// the focus, and has been handled when the call returns. Return carries "\r" as its text, other
// keys an empty text.
void Press(QWidget* aWidget, int aKey) {
  QKeyEvent press(QEvent::KeyPress, aKey, Qt::NoModifier, aKey == Qt::Key_Return ? "\r" : "");
  QApplication::sendEvent(aWidget, &press);
}

void Click(QWidget* aWidget) {
  const QPointF at(2, 2);
  QMouseEvent press(QEvent::MouseButtonPress, at, aWidget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // On a release the button that caused the event is no longer among those held, hence NoButton as
  // the second button argument.
  QMouseEvent release(QEvent::MouseButtonRelease, at, aWidget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(aWidget, &press);
  QApplication::sendEvent(aWidget, &release);
  // Lets work that the click has queued run before the caller checks anything.
  QApplication::processEvents();
}

TEST(Editors, TagsOfSetUpsAndTheRadioGroupsFirstItem) {
  RequireApplication();
  TRecordingEditors editors;
  QLineEdit keeps, replaces;
  SetControlTag(&keeps, 1002);
  SetControlTag(&replaces, 1002);
  // Tag 0 leaves the control's tag alone, so 1002 stays; a non-zero tag such as 1005 replaces it.
  editors.InitCxTextEdit(&keeps, 0);
  editors.InitCxTextEdit(&replaces, 1005);
  EXPECT_EQ(ControlTag(&keeps), 1002);
  EXPECT_EQ(ControlTag(&replaces), 1005);

  QObject owner;
  auto* item = new TBarEditItem(&owner, new TCurrencyEdit);
  // One set-up call tags both the bar item and the control it carries, so either gives 2001 when
  // asked.
  editors.InitCxCurrencyEdit(item, 2001);
  EXPECT_EQ(ControlTag(item), 2001);
  EXPECT_EQ(ControlTag(item->Control()), 2001);

  TRadioGroup group;
  group.AddItem("All", 2);
  group.AddItem("Decisive", 1);
  editors.InitCxRadioGroup(&group, 6002);
  EXPECT_EQ(ControlTag(&group), 6002);
  EXPECT_EQ(ControlTag(group.Item(0)), 6002);
  // The buttons inside the group report under the group's tag: one click gives a single 6002, not
  // a tag per button that changed.
  group.Item(1)->click();
  EXPECT_EQ(editors.Tags, std::vector<std::int32_t>{6002});
  EXPECT_EQ(group.Value(), 1);

  // A proxy over a control of another kind is empty: reads neutral values, writes nothing.
  QCheckBox other;
  const TcxComboBoxProxy empty(&other);
  EXPECT_EQ(empty.ProxyItemIndex(), -1);
  EXPECT_EQ(empty.ProxyTag(), 0);
  // An untagged control reads as tag 0, so the 0 expected below shows that the 7 was dropped and
  // did not land on the check box.
  empty.SetProxyTag(7);
  EXPECT_EQ(ControlTag(&other), 0);
}

TEST(Editors, SilentComboIndexIsClampedAndRunsNoHandler) {
  RequireApplication();
  struct Case { int items; int index; int selected; };
  // Valid results run from -1 (nothing selected) to items - 1: with three items -5 becomes -1 and
  // 7 becomes 2, while an empty combo ends at -1 whatever the index.
  const Case cases[] = {{3, -5, -1}, {3, 7, 2}, {0, 0, -1}, {0, 3, -1}, {3, 1, 1}, {3, -1, -1}};
  for (const Case& c : cases) {
    TRecordingEditors editors;
    QComboBox combo;
    editors.InitCxComboBox(&combo, 2003);
    for (int i = 0; i < c.items; ++i) combo.addItem(QString::number(i));
    // Filled combos start from index 1, so that each case except the one asking for 1 is a real
    // change that a handler could notice.
    TCustomEditors::SilentSetItemIndex_Combo(&combo, 1);
    editors.Tags.clear();  // filling selected the first item, as a user's choice would
    TCustomEditors::SilentSetItemIndex_Combo(&combo, c.index);
    EXPECT_EQ(combo.currentIndex(), c.selected) << c.items << " items, index " << c.index;
    EXPECT_TRUE(editors.Tags.empty()) << c.index;
  }
}

TEST(Editors, RibbonComboMatchesItsTextExactlyAndNoUserActionStillReports) {
  RequireApplication();
  TRecordingEditors editors;
  QObject owner;
  auto* combo = new QComboBox;
  combo->setEditable(true);
  auto* item = new TBarEditItem(&owner, combo);
  const TcxComboBoxProxy proxy = editors.InitCxComboBox(item, 2050);
  combo->addItems({"C20/25", "C30/37"});
  editors.Tags.clear();
  {
    // Blocking the combo's signals lets the text change without running a handler. The current
    // index stays at 0 from the filling, so the -1 expected below can only come from comparing the
    // text, case included.
    const QSignalBlocker quiet(combo);
    combo->setEditText("c30/37");
  }
  EXPECT_EQ(proxy.ProxyItemIndex(), -1);
  EXPECT_EQ(proxy.ProxySelectedText(), "");
  {
    const QSignalBlocker quiet(combo);
    combo->setEditText("C30/37");
  }
  EXPECT_EQ(proxy.ProxyItemIndex(), 1);

  TCustomEditors::SilentSetItemIndex_Combo(proxy, 1);
  // The index is already 1, so Qt would signal no change; the tag must arrive all the same, and
  // just once, as the silent call before adds none.
  editors.SetItemIndex_NoUserAction(proxy, 1);
  EXPECT_EQ(editors.Tags, std::vector<std::int32_t>{2050});
}

TEST(Editors, ValidationParsesWithTheProcessSettingsAndClampsSilently) {
  // Each limit has its own flag because 0 is a legitimate limit. In the first case max is 0, below
  // min, yet it is ignored because maxApplies is false.
  struct Case { const char* text; double min, max; bool minApplies, maxApplies; bool german; double expected; };
  const Case cases[] = {
      {"abc", 4, 0, true, false, false, 4},     // unparsable becomes 0, then the minimum
      {"abc", 4, 0, false, false, false, 0},    // no minimum applies
      {"150", 0, 100, false, true, false, 100}, // clamped to the maximum
      {"150", 0, 100, false, false, false, 150},// a limit flagged off does not clamp
      {"1,5", 0, 0, false, false, true, 1.5},   // German separator
      {"1.5", 0, 0, false, false, true, 0},     // the English separator does not parse then
      {"2.25", 0, 0, false, false, false, 2.25},
  };
  for (const Case& c : cases) {
    // Lives for one pass of the loop, so each text is parsed under the settings of its own case.
    TFormatSettingsScope scope(c.german ? TFormatSettings::German() : TFormatSettings::English());
    TCurrencyProperties properties;
    TCustomEditors::SetCurrencyProperties(properties, 2, c.min, c.max, "kN", c.minApplies, c.maxApplies);
    QVariant value = QString(c.text);
    // Starts as true so that the false expected below must have been written by the validation:
    // bad text and values out of range are corrected, not rejected.
    bool error = true;
    TCustomEditors::CurrencyEditValidate(properties, value, error);
    EXPECT_FALSE(error);
    EXPECT_DOUBLE_EQ(value.toDouble(), c.expected) << c.text;
  }
  TCurrencyProperties formats;
  // The edit format holds only the three decimals; prefix and unit go into the display format,
  // each set off by a space.
  TCustomEditors::SetCurrencyProperties(formats, 3, 0, 0, "mm", false, false, "d =");
  EXPECT_EQ(formats.EditFormat, "0.000");
  EXPECT_EQ(formats.DisplayFormat, "d = 0.000 mm");
  // Reuses the same properties: the integer set-up must clear the prefix, unit and decimals left
  // by the call before.
  TCustomEditors::SetIntegerProperties(formats, 1, 0, true, false);
  EXPECT_EQ(formats.DisplayFormat, "0");
}

TEST(Editors, ARibbonCurrencyItemLeftWithTextEndsClamped) {
  RequireApplication();
  TRecordingEditors editors;
  QWidget page;
  auto* layout = new QVBoxLayout(&page);
  QObject owner;
  auto* edit = new TCurrencyEdit;
  auto* item = new TBarEditItem(&owner, edit);
  auto* next = new QLineEdit;
  layout->addWidget(edit);  // as a ribbon group shows it
  layout->addWidget(next);
  edit->show();
  const TcxCurrencyEditProxy proxy = editors.InitCxCurrencyEdit(item, 2001);
  TCustomEditors::SetCurrencyProperties(*proxy.ProxyProperties(), 1, 4, 100, "cm", true, true);
  // The window must be active, otherwise setFocus would not deliver the focus changes on which the
  // validation depends.
  ShowActive(page);
  edit->setFocus();
  edit->setText("abc");
  // Leaving the edit triggers the validation: "abc" parses to 0, which the minimum raises to 4.
  // Further down "150" is lowered to 100 and shown with one decimal and the unit.
  next->setFocus();
  EXPECT_DOUBLE_EQ(proxy.ProxyValue(), 4);
  edit->setFocus();
  edit->setText("150");
  next->setFocus();
  EXPECT_DOUBLE_EQ(proxy.ProxyValue(), 100);
  EXPECT_EQ(edit->text(), "100.0 cm");
  // One report for each time the edit was left; setText by itself adds none.
  EXPECT_EQ(editors.Tags, (std::vector<std::int32_t>{2001, 2001}));
}

TEST(Editors, EnterMovesOnExceptInTheMemo) {
  RequireApplication();
  TRecordingEditors editors;
  QWidget page;
  auto* layout = new QVBoxLayout(&page);
  auto* text = new QLineEdit;
  auto* currency = new TCurrencyEdit;
  auto* spin = new QSpinBox;
  auto* date = new QDateEdit;
  auto* combo = new QComboBox;
  auto* memo = new QPlainTextEdit;
  auto* last = new QLineEdit;
  // The order of this list is the order in which Enter is expected to move on, so the pairs in
  // moves must follow it.
  for (QWidget* w : std::initializer_list<QWidget*>{text, currency, spin, date, combo, memo, last}) layout->addWidget(w);
  editors.InitCxTextEdit(text, 1);
  editors.InitCxCurrencyEdit(currency, 2);
  editors.InitCxSpinEdit(TcxSpinEditProxy(spin), 3);
  editors.InitCxDateEdit(date, 4);
  editors.InitCxComboBox(TcxComboBoxProxy(combo), 5);
  editors.InitCxMemo(memo, 6);
  ShowActive(page);
  const std::vector<std::pair<QWidget*, QWidget*>> moves = {
      {text, currency}, {currency, spin}, {spin, date}, {date, combo}, {combo, memo}};
  for (const auto& [from, to] : moves) {
    from->setFocus();
    Press(from, Qt::Key_Return);
    // Entering the date edit opens its calendar; picking a date closes it, the focus back in the edit.
    if (to == date) {
      EXPECT_TRUE(date->calendarWidget()->isVisible());
      // The calendar sits in a popup window of its own; hiding that window closes the drop-down
      // before the next move begins.
      date->calendarWidget()->window()->hide();
    }
    // A compound control may hand the focus to a child widget, so a focused descendant counts as
    // having arrived.
    EXPECT_EQ(QApplication::focusWidget() == to || to->isAncestorOf(QApplication::focusWidget()), true)
        << from->metaObject()->className();
  }
  memo->setFocus();
  Press(memo, Qt::Key_Return);
  EXPECT_TRUE(memo->hasFocus());
  EXPECT_EQ(memo->toPlainText(), "\n");
}

// Entering a date edit opens its drop-down calendar before the enter callback runs; the focus
// coming back from the calendar, or with the window, is no new entry and opens it no second time.
TEST(Editors, EnteringADateEditOpensItsCalendarFirst) {
  RequireApplication();
  TRecordingEditors editors;
  QWidget page;
  auto* layout = new QVBoxLayout(&page);
  auto* before = new QLineEdit;
  auto* date = new QDateEdit;
  layout->addWidget(before);
  layout->addWidget(date);
  editors.InitCxDateEdit(date, 4);
  std::vector<QObject*> entered;
  bool openAtEnter = false;
  editors.OnEditEnter = [&](QObject* aControl) {
    entered.push_back(aControl);
    // Recorded inside the callback, since a check afterwards could not tell which came first.
    // calendarPopup() is tested before the calendar is used because calendarWidget() returns null
    // without it.
    openAtEnter = date->calendarPopup() && date->calendarWidget()->isVisible();
  };
  ShowActive(page);
  before->setFocus();
  // Drops entries caused by showing the window, leaving only the one made by the Tab focus below.
  entered.clear();
  date->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(date->calendarPopup());
  EXPECT_TRUE(date->calendarWidget()->isVisible());
  EXPECT_EQ(entered, std::vector<QObject*>{date});
  EXPECT_TRUE(openAtEnter);
  date->calendarWidget()->window()->hide();
  for (const Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
    // The event is sent by hand, so only its reason differs from the real entry above; the focus
    // itself does not move.
    QFocusEvent back(QEvent::FocusIn, reason);
    QApplication::sendEvent(date, &back);
    EXPECT_FALSE(date->calendarWidget()->isVisible()) << reason;
  }
  EXPECT_TRUE(editors.Tags.empty());
}

TEST(Editors, WheelOverAClosedComboChangesNothing) {
  RequireApplication();
  TRecordingEditors editors;
  QComboBox combo;
  editors.InitCxComboBox(TcxComboBoxProxy(&combo), 2010);
  combo.addItems({"a", "b", "c"});
  // The middle item leaves room both ways, so a wheel step that got through would show as a
  // changed index.
  TCustomEditors::SilentSetItemIndex_Combo(&combo, 1);
  editors.Tags.clear();
  combo.show();
  const QPointF at(5, 5);
  QWheelEvent wheel(at, combo.mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                    false);
  QApplication::sendEvent(&combo, &wheel);
  EXPECT_EQ(combo.currentIndex(), 1);
  EXPECT_TRUE(editors.Tags.empty());
}

TEST(Editors, FirstClickSelectsAllTheSecondDoesNot) {
  RequireApplication();
  TRecordingEditors editors;
  QWidget page;
  auto* layout = new QVBoxLayout(&page);
  auto* other = new QLineEdit;
  auto* edit = new QLineEdit("Projekt Nord");
  layout->addWidget(other);
  layout->addWidget(edit);
  editors.InitCxTextEdit(edit, 1002);
  ShowActive(page);
  other->setFocus();
  // The focus comes in with the mouse reason before the press, as with a real click into an edit
  // that was not focused.
  edit->setFocus(Qt::MouseFocusReason);
  Click(edit);
  EXPECT_EQ(edit->selectedText(), "Projekt Nord");
  // Clears the selection but keeps the focus, so the next click is no new entry and must leave
  // nothing selected.
  edit->deselect();
  Click(edit);
  EXPECT_EQ(edit->selectedText(), "");
}

TEST(Editors, SilentSettersOfTheOtherControlsRunNoHandler) {
  RequireApplication();
  TRecordingEditors editors;
  QCheckBox box;
  QRadioButton radio;
  QDateEdit date;
  TRadioGroup group;
  group.AddItem("a", 1);
  group.AddItem("b", 2);
  editors.InitCxCheckBox(TcxCheckBoxProxy(&box), 6001);
  editors.InitCxRadioButton(&radio, 7);
  editors.InitCxDateEdit(&date, 8);
  editors.InitCxRadioGroup(&group, 6002);
  TCustomEditors::SilentCheck_Box(&box, true);
  TCustomEditors::SilentCheck_Radio(&radio, true);
  TCustomEditors::SilentSetDate(&date, QDate(2026, 3, 1));
  // The argument is the item's value, not its position: 2 picks the second item, at index 1.
  TCustomEditors::SilentSetRadioGroup(&group, 2);
  EXPECT_TRUE(box.isChecked());
  EXPECT_TRUE(radio.isChecked());
  EXPECT_TRUE(TCustomEditors::IsValidDate(&date));
  EXPECT_EQ(group.Value(), 2);
  EXPECT_TRUE(editors.Tags.empty());
  // A real click must still report, which shows that the empty list above is due to the silent
  // setter and not to a missing handler.
  box.click();
  EXPECT_EQ(editors.Tags, std::vector<std::int32_t>{6001});
}

TEST(Editors, TheViewsInPlaceEditHidesOnEnterOrEscapeAndReportsItsExit) {
  RequireApplication();
  // Both keys share the same expectations: Escape also stores the typed 12 and does not restore
  // the earlier value.
  for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
    TRecordingEditors editors;
    // The same object seen through the interface the view uses, so its reports still land in
    // editors.Tags.
    IGraphicEditHost& host = editors;
    std::vector<QObject*> exits;
    host.SetOnGrafikEditExit([&](QObject* aEdit) { exits.push_back(aEdit); });
    QWidget view;
    auto* layout = new QVBoxLayout(&view);
    auto* edit = new TCurrencyEdit;
    auto* other = new QLineEdit;
    layout->addWidget(edit);
    // Gives the focus somewhere to go when the edit hides; the exit checked below depends on the
    // edit losing it.
    layout->addWidget(other);
    host.InitCxCurrencyEdit_Grafik(edit, 2001);
    ShowActive(view);
    edit->setFocus();
    edit->setText("12");
    Press(edit, key);
    EXPECT_TRUE(edit->isHidden()) << key;
    // Hiding moved the focus away: the edit was left, stored and reported.
    EXPECT_EQ(editors.Tags, std::vector<std::int32_t>{2001}) << key;
    EXPECT_EQ(exits, std::vector<QObject*>{edit}) << key;
    EXPECT_DOUBLE_EQ(edit->Value(), 12) << key;
  }
}

}  // namespace
}  // namespace korvant
