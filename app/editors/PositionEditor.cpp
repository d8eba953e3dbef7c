/*
 * Puts the current position's values into bound controls and stores what the user enters. On a
 * refresh the base class binds the control, then a per-tag question such as EditSetup or
 * ComboItems supplies format and value, written without signals. On user input the base handler
 * runs first with the sender's tag, the Store question for CurrentTag() decides whether anything
 * changed, and Changed() reports it. Without a position, both paths stop before any question is
 * asked.
 */
#include "app/editors/PositionEditor.h"

#include <QCheckBox>
#include <QComboBox>

#include <cmath>

#include "app/framework/Ribbon.h"
#include "core/CustomUnitsRecords.h"
#include "core/FloatCompare.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/LengthValues.h"

namespace korvant {

namespace {

// The value a distance edit holds while its side is no real edge; leaving it stores nothing.
constexpr double cInfinityEditValue = 2147483647.0;
constexpr const char* cInfinityText = "∞";

}  // namespace

TPositionEditor::TPositionEditor(Tdm& aDm) : TKorvantEditor(aDm), FDm(aDm) {}

TAnchorParameterPosition* TPositionEditor::Position() const { return FDm.CurrentPosition(); }

double TPositionEditor::MmInDisplayUnit(double aMillimetres) { return MmToDisplayLength(aMillimetres); }

// Takes the value as already converted to the display unit. The limit flags stay false, so a
// caller that needs limits sets them itself.
TPositionEditor::TEditSetup TPositionEditor::LengthSetup(double aValue) {
  TEditSetup setup;
  setup.Decimals = TLengthRecord::GetDecimalPlaces();
  setup.Suffix = TLengthRecord::GetUnitSuffix();
  setup.Value = aValue;
  return setup;
}

void TPositionEditor::DiameterItems(std::initializer_list<int> aMillimetres, double aStoredMm,
                                    std::vector<TComboItem>& aItems, int& aSelected) {
  // Both sides go through the same text conversion, so the match is made on what the user sees.
  // With {8, 10, 12} added to an empty list and 10 stored, aSelected becomes 1; without a match it
  // keeps the caller's value.
  const std::string stored = TLengthRecord::ConvertedValueAsString(aStoredMm, TLengthUnit::lu_mm, true, true);
  for (int diameter : aMillimetres) {
    aItems.push_back({TLengthRecord::ConvertedValueAsString(diameter, TLengthUnit::lu_mm, true, true), double(diameter)});
    if (aItems.back().Text == stored) aSelected = static_cast<int>(aItems.size()) - 1;
  }
}

TcxCurrencyEditProxy TPositionEditor::InitCxCurrencyEdit(TcxCurrencyEditProxy aProxy, std::int32_t aTag) {
  TcxCurrencyEditProxy proxy = TKorvantEditor::InitCxCurrencyEdit(aProxy, aTag);
  TCurrencyEdit* edit = proxy.Edit();
  if (!edit) return proxy;
  TEditSetup setup;
  if (!Position()) {
    setup.Missing = true;
  } else if (!EditSetup(proxy.ProxyTag(), setup)) {
    return proxy;
  }
  TCurrencyProperties& properties = edit->Properties();
  if (setup.Integer)
    SetIntegerProperties(properties, static_cast<int>(setup.Min), static_cast<int>(setup.Max), setup.MinApplies,
                         setup.MaxApplies, setup.Suffix);
  else
    SetCurrencyProperties(properties, setup.Decimals, setup.Min, setup.Max, setup.Suffix, setup.MinApplies,
                          setup.MaxApplies);
  edit->setEnabled(!setup.Missing);
  if (setup.Missing) {
    // The text is cleared after the value, because setting the value writes "0" into the edit.
    SilentSetValue(proxy, 0);
    SilentSetText(edit, {});
    return proxy;
  }
  double value = setup.Value;
  if (std::isinf(value)) {
    // A side that is no real edge: the edit shows "∞" until a number is typed.
    value = cInfinityEditValue;
    // A format without the digit 0 is shown literally. It must be set before the value, which
    // redraws the text.
    properties.EditFormat = cInfinityText;
    properties.DisplayFormat = cInfinityText;
  }
  SilentSetValue(proxy, value);
  return proxy;
}

void TPositionEditor::CurrencyEditExit(QObject* aSender) {
  TKorvantEditor::CurrencyEditExit(aSender);
  auto* edit = dynamic_cast<TCurrencyEdit*>(aSender);
  if (!edit || !Position()) return;
  const double value = edit->Value();
  if (value == cInfinityEditValue) return;
  TEditSetup setup;
  if (!EditSetup(CurrentTag(), setup) || setup.Missing) return;
  // Integer edits compare whole parts: 3.7 stored and 3 typed both give 3, so nothing is stored.
  if (setup.Integer ? static_cast<int>(value) == static_cast<int>(setup.Value) : SameValue(value, setup.Value)) return;
  if (StoreEdit(CurrentTag(), value)) Changed();
}

TcxComboBoxProxy TPositionEditor::InitCxComboBox(TcxComboBoxProxy aProxy, std::int32_t aTag) {
  TcxComboBoxProxy proxy = TKorvantEditor::InitCxComboBox(aProxy, aTag);
  QComboBox* combo = proxy.Combo();
  if (!combo) return proxy;
  combo->setEnabled(Position() != nullptr);
  std::vector<TComboItem> items;
  int selected = -1;
  if (!Position() || !ComboItems(proxy.ProxyTag(), items, selected)) return proxy;
  {
    // Adding the first item to an empty combo selects it and would signal a change.
    const QSignalBlocker quiet(combo);
    for (const TComboItem& item : items) combo->addItem(QString::fromStdString(item.Text), item.Value);
  }
  SilentSetItemIndex_Combo(proxy, selected);
  // The change handler is attached: the first entry is stored and reported as if chosen.
  if (selected < 0 && !items.empty() && TakesFirstEntry(proxy.ProxyTag())) {
    // The note comes first, while the old value is still stored. The silent call above left the
    // index at -1, so moving to 0 signals a change and runs ComboBoxChange.
    NoteFirstEntryTaken(proxy.ProxyTag(), items.front());
    proxy.SetProxyItemIndex(0);
  }
  return proxy;
}

void TPositionEditor::ComboBoxChange(QObject* aSender) {
  TKorvantEditor::ComboBoxChange(aSender);
  auto* combo = dynamic_cast<QComboBox*>(aSender);
  if (!combo || !Position() || combo->currentIndex() < 0) return;
  const int index = combo->currentIndex();
  if (StoreCombo(CurrentTag(), {combo->itemText(index).toStdString(), combo->itemData(index).toDouble()})) Changed();
}

TcxCheckBoxProxy TPositionEditor::InitCxCheckBox(TcxCheckBoxProxy aProxy, std::int32_t aTag) {
  TcxCheckBoxProxy proxy = TKorvantEditor::InitCxCheckBox(aProxy, aTag);
  QCheckBox* box = proxy.Box();
  if (!box) return proxy;
  box->setEnabled(Position() != nullptr);
  bool checked = false;
  // Without a position the box is unchecked; for a tag CheckValue does not answer, it keeps its
  // state.
  if (!Position() || CheckValue(proxy.ProxyTag(), checked)) SilentCheck_Box(box, checked);
  return proxy;
}

void TPositionEditor::CxCheckBoxClick(QObject* aSender) {
  TKorvantEditor::CxCheckBoxClick(aSender);
  auto* box = dynamic_cast<QCheckBox*>(aSender);
  if (box && Position() && StoreCheck(CurrentTag(), box->isChecked())) Changed();
}

void TPositionEditor::OnRibbonGalleryItemClick(TRibbonGallery& aGallery, QAction* aItem) {
  TKorvantEditor::OnRibbonGalleryItemClick(aGallery, aItem);
  // The clicked item's own tag is the value to store; CurrentTag() is the gallery's.
  if (aItem && Position() && StoreGallery(CurrentTag(), ControlTag(aItem))) Changed();
}

}  // namespace korvant
