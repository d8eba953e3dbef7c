/*
 * Connects numeric tags to the fields of the current position's FLoad. ComponentOf turns a value
 * tag into a force or moment component, while EditLoad (single edits) or GridList (grid columns)
 * finds the load it belongs to. EditSetup, ComboItems, CheckValue and GalleryValue read the model;
 * StoreEdit, StoreCombo, StoreCheck and StoreGallery write it and answer through their return
 * value. Grid edits take their own path through OnGridViewDataChanged, which also reports the
 * change itself with AddParameterChange. Apart from GalleryValue and OnGridViewDataChanged, the
 * methods use Position() without a null test, so a position must exist before they are called.
 */
#include "app/editors/AnchorEditorLoad.h"

#include <cmath>
#include <optional>

#include "app/editors/LoadClipboard.h"
#include "core/CustomUnitsRecords.h"
#include "core/FloatCompare.h"
#include "core/FormatSettings.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/TypeHelpers.h"

namespace korvant {

namespace {

constexpr std::int32_t cTagFinalName = 3001, cTagValuesType = 3002, cTagFinalMark = 3015, cTagMountingName = 3016,
                       cTagMountingMark = 3022, cTagWindConsider = 3100, cTagWindZone = 3101,
                       cTagWindCategory = 3102, cTagWindReduction = 3103, cTagWindHeight = 3104,
                       cTagFireName = 3201, cTagFireClass = 3209;

// The component a value tag edits (single edit or grid column); nullopt for other tags.
std::optional<TLoadComponent> ComponentOf(std::int32_t aTag) {
  // The position in this array is the tag's offset in its range, so neither may be reordered
  // alone: 3005 gives index 2, Fz.
  static constexpr TLoadComponent cOrder[] = {TLoadComponent::Fx, TLoadComponent::Fy, TLoadComponent::Fz,
                                              TLoadComponent::Mx, TLoadComponent::My, TLoadComponent::Mz};
  if (aTag >= 3003 && aTag <= 3008) return cOrder[aTag - 3003];
  if (aTag >= 3009 && aTag <= 3014) return cOrder[aTag - 3009];
  // The mounting range has five tags, so it ends at My (3021) and has no tag for Mz; 3022 is the
  // mark column.
  if (aTag >= 3017 && aTag <= 3021) return cOrder[aTag - 3017];
  if (aTag >= 3203 && aTag <= 3208) return cOrder[aTag - 3203];
  return std::nullopt;
}

int ValueDecimals(TLoadComponent aComponent) {
  return IsMoment(aComponent) ? TMomentRecord::GetDecimalPlaces() : TForceRecord::GetDecimalPlaces();
}

std::string ValueSuffix(TLoadComponent aComponent) {
  return IsMoment(aComponent) ? TMomentRecord::GetUnitSuffix() : TForceRecord::GetUnitSuffix();
}

}  // namespace

TAnchorEditorLoad::TAnchorEditorLoad(Tdm& aDm) : TPositionEditor(aDm) {}

// Fire value tags get nullptr here, because fire loads are edited through the grid only.
TLoad* TAnchorEditorLoad::EditLoad(std::int32_t aTag) const {
  TAnchorParameterLoad& load = Position()->FLoad;
  if (aTag >= 3003 && aTag <= 3008) return load.CurrentLoadFinal();
  if (aTag >= 3017 && aTag <= 3021) return load.CurrentLoadMounting();
  if (aTag >= 3009 && aTag <= 3014) {
    // The load after the current one; the last load has none.
    const std::size_t next = static_cast<std::size_t>(load.FCurrentLoadFinalIndex) + 1;
    // With three final loads and current index 1 the edit shows load 2; at index 2 the next index
    // is 3, which fails the size test and gives nullptr.
    return load.CurrentLoadFinal() && next < load.FValuesFinal.size() ? load.FValuesFinal[next].get() : nullptr;
  }
  return nullptr;
}

TLoadList* TAnchorEditorLoad::GridList(std::int32_t aTag) const {
  TAnchorParameterLoad& load = Position()->FLoad;
  // Tags 3009-3014 are left out on purpose: they stand for the load after the current one, not for
  // a column.
  if (aTag == cTagFinalName || aTag == cTagFinalMark || (aTag >= 3003 && aTag <= 3008)) return &load.FValuesFinal;
  // Name, values and mark of the mounting loads have consecutive tags (3016-3022), so one range
  // covers them all.
  if (aTag >= cTagMountingName && aTag <= cTagMountingMark) return &load.FValuesMounting;
  if (aTag == cTagFireName || (aTag >= 3203 && aTag <= 3208)) return &load.FFire.FValues;
  return nullptr;
}

bool TAnchorEditorLoad::EditSetup(std::int32_t aTag, TEditSetup& aSetup) const {
  const TAnchorParameterLoad& load = Position()->FLoad;
  // The limit of 3200 keeps the fire value tags out, for which ComponentOf has an answer but
  // EditLoad has no load.
  if (const std::optional<TLoadComponent> component = ComponentOf(aTag); component && aTag < 3200) {
    aSetup.Decimals = ValueDecimals(*component);
    aSetup.Suffix = ValueSuffix(*component);
    const TLoad* edited = EditLoad(aTag);
    // A missing load still counts as a known tag: decimals and suffix are filled in, Missing is
    // set and Value is left alone.
    aSetup.Missing = edited == nullptr;
    if (edited) aSetup.Value = LoadComponent(*edited, *component);
    return true;
  }
  if (aTag == cTagWindReduction) {
    aSetup.Decimals = 1;
    aSetup.Min = 0.1;
    aSetup.Max = 1;
    aSetup.MinApplies = aSetup.MaxApplies = true;
    aSetup.Value = load.FWind.FReductionFactor;
    return true;
  }
  if (aTag == cTagWindHeight) {
    aSetup.Decimals = TLengthRecord_Large::GetDecimalPlaces();
    aSetup.Suffix = TLengthRecord_Large::GetUnitSuffix();
    aSetup.Value = load.FWind.FHeightAboveGround.GetValueInGlobalUnit();
    return true;
  }
  return false;
}

bool TAnchorEditorLoad::StoreEdit(std::int32_t aTag, double aValue) {
  TAnchorParameterLoad& load = Position()->FLoad;
  // Returns true once the value is written, without comparing it with the old one as StoreCombo
  // does; false means there is no load to write to.
  if (const std::optional<TLoadComponent> component = ComponentOf(aTag); component && aTag < 3200) {
    TLoad* edited = EditLoad(aTag);
    if (!edited) return false;
    SetLoadComponent(*edited, *component, aValue, false);
    return true;
  }
  if (aTag == cTagWindReduction) {
    load.FWind.FReductionFactor = aValue;
    return true;
  }
  if (aTag == cTagWindHeight) {
    load.FWind.FHeightAboveGround.SetValueInGlobalUnit(aValue);
    return true;
  }
  return false;
}

bool TAnchorEditorLoad::ComboItems(std::int32_t aTag, std::vector<TComboItem>& aItems, int& aSelected) const {
  const TAnchorParameterLoad& load = Position()->FLoad;
  // The size is read before push_back, so it is the index of the entry about to be added. If no
  // entry matches the stored value, aSelected keeps what the caller put in.
  auto add = [&](const std::string& aText, int aValue, int aStored) {
    if (aValue == aStored) aSelected = static_cast<int>(aItems.size());
    aItems.push_back({aText, double(aValue)});
  };
  switch (aTag) {
    case cTagWindZone:
      for (TWindZoneType zone : {TWindZoneType::WZ1, TWindZoneType::WZ2, TWindZoneType::WZ3, TWindZoneType::WZ4})
        add(TWindZoneTypeHelper::ToString(zone), int(zone), int(load.FWind.FZone));
      return true;
    case cTagWindCategory:
      // Inland first, although its value is the highest.
      for (TTerrainCategoryType category : {TTerrainCategoryType::Inland, TTerrainCategoryType::CoastalBalticIsland,
                                            TTerrainCategoryType::NorthIsland})
        add(TTerrainCategoryTypeHelper::ToString(category), int(category), int(load.FWind.FCategory));
      return true;
    case cTagFireClass:
      // Steps through the integers from R30 to R240, so the enum values between them must stay
      // consecutive and each needs a text in the helper.
      for (int value = int(TFireResistanceClassType::R30); value <= int(TFireResistanceClassType::R240); ++value)
        add(TFireResistanceClassTypeHelper::ToString(static_cast<TFireResistanceClassType>(value)), value,
            int(load.FFire.FResistanceClass));
      return true;
    default: return false;
  }
}

bool TAnchorEditorLoad::StoreCombo(std::int32_t aTag, const TComboItem& aItem) {
  TAnchorParameterLoad& load = Position()->FLoad;
  const int value = static_cast<int>(aItem.Value);
  // Works for all three enum types; false tells the caller that the chosen value was already
  // stored.
  auto store = [value](auto& aField) {
    using E = std::decay_t<decltype(aField)>;
    if (int(aField) == value) return false;
    aField = static_cast<E>(value);
    return true;
  };
  switch (aTag) {
    case cTagWindZone: return store(load.FWind.FZone);
    case cTagWindCategory: return store(load.FWind.FCategory);
    case cTagFireClass: return store(load.FFire.FResistanceClass);
    default: return false;
  }
}

bool TAnchorEditorLoad::CheckValue(std::int32_t aTag, bool& aChecked) const {
  if (aTag != cTagWindConsider) return false;
  aChecked = Position()->FLoad.FWind.FConsider;
  return true;
}

bool TAnchorEditorLoad::StoreCheck(std::int32_t aTag, bool aChecked) {
  bool& consider = Position()->FLoad.FWind.FConsider;
  if (aTag != cTagWindConsider || consider == aChecked) return false;
  consider = aChecked;
  return true;
}

int TAnchorEditorLoad::GalleryValue(std::int32_t aTag) const {
  const TAnchorParameterPosition* position = Position();
  return position && aTag == cTagValuesType ? int(position->FLoad.FValuesFinal.ValuesType()) : -1;
}

bool TAnchorEditorLoad::StoreGallery(std::int32_t aTag, int aValue) {
  // GalleryValue supplies the stored type for the comparison, so choosing the active type again
  // touches neither the list nor the current load.
  if (aTag != cTagValuesType || GalleryValue(aTag) == aValue) return false;
  Position()->FLoad.FValuesFinal.SetValuesType(static_cast<TLoadsType>(aValue));
  // Must follow SetValuesType, so that the current load is updated from the list with its new
  // type.
  Position()->FLoad.UpdateCurrentLoad();
  return true;
}

// ---- grid columns ----------------------------------------------------------------------------

void TAnchorEditorLoad::InitCxCurrencyEdit(TGridColumn& aColumn, std::int32_t aTag) {
  // CellText finds the component through this tag and takes its decimals from the properties set
  // below, so a column has to pass through here before its cells are filled. Name and mark columns
  // have no component and stay non-numeric.
  aColumn.Tag = aTag;
  const std::optional<TLoadComponent> component = ComponentOf(aTag);
  aColumn.Numeric = component.has_value();
  if (component) SetCurrencyProperties(aColumn.Properties, ValueDecimals(*component), 0, 0, {}, false, false);
}

QString TAnchorEditorLoad::CellText(const TGridColumn& aColumn, const TLoad& aLoad) {
  const std::optional<TLoadComponent> component = ComponentOf(aColumn.Tag);
  if (!component) return {};
  return QString::fromStdString(FormatFixed(LoadComponent(aLoad, *component), aColumn.Properties.DecimalPlaces));
}

void TAnchorEditorLoad::OnGridViewDataChanged(QStandardItemModel& aModel, const TGridColumn& aColumn, int aRow,
                                              int aColumnIndex) {
  if (aColumnIndex < 0 || aRow < 0 || !Position()) return;
  const std::int32_t tag = aColumn.Tag;
  TLoadList* list = GridList(tag);
  QStandardItem* cell = aModel.item(aRow, aColumnIndex);
  // The row is used directly as the list index, so a grid row without a load behind it is ignored.
  if (!list || !cell || aRow >= static_cast<int>(list->size())) return;
  TLoad& load = *(*list)[static_cast<std::size_t>(aRow)];
  if (tag == cTagFinalName || tag == cTagMountingName || tag == cTagFireName) {
    const std::string text = cell->text().toStdString();
    if (text == load.FName) return;
    load.FName = text;
    Data().AddParameterChange(tag);
    return;
  }
  if (tag == cTagFinalMark || tag == cTagMountingMark) {
    int& current = tag == cTagFinalMark ? Position()->FLoad.FCurrentLoadFinalIndex
                                        : Position()->FLoad.FCurrentLoadMountingIndex;
    // Only checking another row moves the mark. Unchecking the current row changes nothing in the
    // model, so the index is not cleared from here.
    if (cell->checkState() != Qt::Checked || aRow == current) return;
    current = aRow;
    Data().AddParameterChange(tag);
    return;
  }
  const std::optional<TLoadComponent> component = ComponentOf(tag);
  if (!component) return;
  const QString shown = CellText(aColumn, load);
  // The text is compared before it is parsed because the cell shows a rounded value. With two
  // decimals a stored 12.346 shows as 12.35; parsing that untouched text would store 12.35 and
  // report a change nobody made.
  if (cell->text().trimmed() == shown) return;
  const std::optional<double> typed = TryStrToFloat(cell->text().trimmed().toStdString());
  // The finite test also turns away infinity and NaN, should the parser accept them.
  if (!typed || !std::isfinite(*typed)) {
    // Not a number: the stored value stays and shows again.
    const QSignalBlocker quiet(&aModel);
    // Signals are blocked because setText makes the model announce a changed item, and restoring
    // the old text must not come back as another edit.
    cell->setText(shown);
    return;
  }
  // Catches text that differs while the number does not, such as 12 typed over 12.00.
  if (SameValue(*typed, LoadComponent(load, *component))) return;
  SetLoadComponent(load, *component, *typed, false);
  Data().AddParameterChange(tag);
}

}  // namespace korvant
