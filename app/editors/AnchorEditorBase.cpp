/*
 * Translates control tags into reads and writes of the current position's FBase. The methods come
 * in pairs: EditSetup, ComboItems, CheckValue and GalleryValue report a stored value, and
 * StoreEdit, StoreCombo, StoreCheck and StoreGallery write one back, so both halves must agree on
 * the tag and on how the value is coded. A false result means that the tag is not handled here or,
 * in the combo, check and gallery stores, that the value was already the stored one. Apart from
 * GalleryValue, the methods that touch a field need a current position, since they dereference it
 * directly.
 */
#include "app/editors/AnchorEditorBase.h"

#include <cmath>

#include "core/FloatCompare.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/LengthValues.h"
#include "design/model/TypeHelpers.h"

namespace korvant {

namespace {

// Each run holds four consecutive tags, one per edge, and the tag minus the first tag is the edge
// index 0 to 3: 4006 is the anchor distance of edge 2, 4013 the flag of edge 1. The first two runs
// are followed directly by the next one, so they cannot grow without renumbering.
constexpr int cFirstEdgeAnchorTag = 4004;
constexpr int cFirstEdgeCenterTag = 4008;
constexpr int cFirstEdgeTag = 4012;

// The record of a plain length tag of the base member.
TLengthRecord* BaseLength(TAnchorParameterBase& aBase, std::int32_t aTag) {
  // EditSetup and StoreEdit both look the tag up here, so a length added to this switch is shown
  // and stored through the same record. The pointer aims into aBase; null sends the caller on to
  // the edge and outline tags.
  switch (aTag) {
    case 4002: return &aBase.FAggregateSize;
    case 4003: return &aBase.FThickness;
    case 4100: return &aBase.FReinforcement.FCoverSide;
    case 4101: return &aBase.FReinforcement.FCoverTop;
    case 4102: return &aBase.FReinforcement.FCoverBottom;
    case 4203: return &aBase.FColumn.FHeight;
    default: return nullptr;
  }
}

}  // namespace

TAnchorEditorBase::TAnchorEditorBase(Tdm& aDm) : TPositionEditor(aDm) {}

// The size of aItems before the push is the index the entry will get: with an empty list, aFirst 3
// and aStored 5 select index 2. A stored class outside the range leaves aSelected as the caller
// set it, and aFirst above aLast adds nothing.
void TAnchorEditorBase::StrengthItems(int aFirst, int aLast, int aStored, std::vector<TComboItem>& aItems,
                                      int& aSelected) {
  for (int value = aFirst; value <= aLast; ++value) {
    if (value == aStored) aSelected = static_cast<int>(aItems.size());
    aItems.push_back({TMemberStrengthClassTypeHelper::ToString(static_cast<TMemberStrengthClassType>(value)), double(value)});
  }
}

bool TAnchorEditorBase::EditSetup(std::int32_t aTag, TEditSetup& aSetup) const {
  TAnchorParameterPosition& position = *Position();
  TAnchorParameterBase& base = position.FBase;
  // A bound of 0 means no bound on that side. LengthSetup's result replaces the whole setup, so
  // the limits have to be set after it.
  auto limits = [&](double aMinMm, double aMaxMm) {
    aSetup.MinApplies = aMinMm > 0;
    aSetup.Min = MmInDisplayUnit(aMinMm);
    aSetup.MaxApplies = aMaxMm > 0;
    aSetup.Max = MmInDisplayUnit(aMaxMm);
  };
  if (TLengthRecord* length = BaseLength(base, aTag)) {
    aSetup = LengthSetup(length->GetValueInGlobalUnit());
    switch (aTag) {
      case 4002: limits(4, 32); break;
      case 4003: limits(100, 0); break;
      case 4203: limits(100, 0); break;
      // A tag added to BaseLength without its own case above also gets these 20 to 100 mm.
      default: limits(20, 100); break;  // the covers
    }
    return true;
  }
  if (aTag >= cFirstEdgeAnchorTag && aTag < cFirstEdgeAnchorTag + 4) {
    aSetup = LengthSetup(position.GetEdgeDistAnchor(aTag - cFirstEdgeAnchorTag));
    return true;
  }
  if (aTag >= cFirstEdgeCenterTag && aTag < cFirstEdgeCenterTag + 4) {
    aSetup = LengthSetup(position.GetEdgeDistCenter(aTag - cFirstEdgeCenterTag));
    return true;
  }
  // The column's sides are not length records: they are measured from the outline in mm and
  // converted, hence their own branch here and in StoreEdit.
  if (aTag == 4201 || aTag == 4202) {
    const TPoint2dList& outline = base.FColumn.FOutline;
    aSetup = LengthSetup(MmInDisplayUnit(aTag == 4201 ? outline.DiffX() : outline.DiffY()));
    limits(200, 0);
    return true;
  }
  return false;
}

// Takes the value in the display unit and stores it as given; the limits from EditSetup are not
// applied again here. True means that the tag was handled, even if the value is the old one.
bool TAnchorEditorBase::StoreEdit(std::int32_t aTag, double aValue) {
  TAnchorParameterPosition& position = *Position();
  if (TLengthRecord* length = BaseLength(position.FBase, aTag)) {
    length->SetValueInGlobalUnit(aValue);
    return true;
  }
  if (aTag >= cFirstEdgeAnchorTag && aTag < cFirstEdgeAnchorTag + 4) {
    position.SetEdgeDistAnchor(aTag - cFirstEdgeAnchorTag, aValue);
    return true;
  }
  if (aTag >= cFirstEdgeCenterTag && aTag < cFirstEdgeCenterTag + 4) {
    position.SetEdgeDistCenter(aTag - cFirstEdgeCenterTag, aValue);
    return true;
  }
  if (aTag == 4201) {
    position.FBase.FColumn.SetOutline(aValue, 0);
    return true;
  }
  if (aTag == 4202) {
    position.FBase.FColumn.SetOutline(0, aValue);
    return true;
  }
  return false;
}

// An item's Value carries the enum number, the count or the diameter in mm that StoreCombo reads
// back. For a foreign tag aItems and aSelected stay untouched, so a derived class can go on to
// fill the same list.
bool TAnchorEditorBase::ComboItems(std::int32_t aTag, std::vector<TComboItem>& aItems, int& aSelected) const {
  const TAnchorParameterBase& base = Position()->FBase;
  switch (aTag) {
    case 4000:
      StrengthItems(int(TMemberStrengthClassType::C20_25), int(TMemberStrengthClassType::C70_85),
                    int(base.FConcrete.FStrength), aItems, aSelected);
      return true;
    case 4001:
      // The selection is the place in this list, not the enum's number, so the order here can
      // change freely.
      for (TBetonType state : {TBetonType::btGerissen, TBetonType::btUngerissen}) {
        if (state == base.FConcreteState) aSelected = static_cast<int>(aItems.size());
        aItems.push_back({TBetonTypeHelper::ToString(state), double(int(state))});
      }
      return true;
    case 4106:
      DiameterItems({6, 8, 10, 12, 14, 16}, InMm(base.FReinforcement.FStirrupDiameter), aItems, aSelected);
      return true;
    case 4107:
      // A stored count of 4 selects index 1; a count other than these three selects nothing.
      for (int count : {0, 4, 8}) {
        if (count == base.FReinforcement.FStirrupCount) aSelected = static_cast<int>(aItems.size());
        aItems.push_back({std::to_string(count), double(count)});
      }
      return true;
    case 4109:
      for (TStirrupType type : {TStirrupType::closed, TStirrupType::opened}) {
        if (type == base.FReinforcement.FStirrupType) aSelected = static_cast<int>(aItems.size());
        aItems.push_back({TStirrupTypeHelper::ToString(type), double(int(type))});
      }
      return true;
    default: return false;
  }
}

bool TAnchorEditorBase::StoreCombo(std::int32_t aTag, const TComboItem& aItem) {
  TAnchorParameterBase& base = Position()->FBase;
  const int value = static_cast<int>(aItem.Value);
  // Writes only a differing value, so that true reports a real change.
  auto store = [](auto& aField, auto aNew) {
    if (aField == aNew) return false;
    aField = aNew;
    return true;
  };
  switch (aTag) {
    case 4000: return store(base.FConcrete.FStrength, static_cast<TMemberStrengthClassType>(value));
    case 4001: return store(base.FConcreteState, static_cast<TBetonType>(value));
    case 4106:
      // The diameter is a floating-point length, so it is compared with SameValue rather than ==.
      // It is written in mm whatever the display unit, because the items are in mm.
      if (SameValue(InMm(base.FReinforcement.FStirrupDiameter), aItem.Value)) return false;
      base.FReinforcement.FStirrupDiameter.SetValueAndUnit(aItem.Value, TLengthUnit::lu_mm);
      return true;
    case 4107: return store(base.FReinforcement.FStirrupCount, value);
    case 4109: return store(base.FReinforcement.FStirrupType, static_cast<TStirrupType>(value));
    default: return false;
  }
}

// The result only says whether the tag is an edge flag; the flag itself comes back in aChecked.
bool TAnchorEditorBase::CheckValue(std::int32_t aTag, bool& aChecked) const {
  if (aTag < cFirstEdgeTag || aTag >= cFirstEdgeTag + 4) return false;
  aChecked = Position()->GetIsEdge(aTag - cFirstEdgeTag);
  return true;
}

bool TAnchorEditorBase::StoreCheck(std::int32_t aTag, bool aChecked) {
  if (aTag < cFirstEdgeTag || aTag >= cFirstEdgeTag + 4) return false;
  if (Position()->GetIsEdge(aTag - cFirstEdgeTag) == aChecked) return false;
  Position()->SetIsEdge(aTag - cFirstEdgeTag, aChecked);
  return true;
}

// Returns -1 both without a position and for a foreign tag.
int TAnchorEditorBase::GalleryValue(std::int32_t aTag) const {
  const TAnchorParameterPosition* position = Position();
  if (!position) return -1;
  const TBaseReinforcement& reinforcement = position->FBase.FReinforcement;
  switch (aTag) {
    case 4103: return int(reinforcement.FArea);
    case 4104: return int(reinforcement.FEdge);
    case 4105: return int(reinforcement.FBarBond);
    case 4108: return int(reinforcement.FStirrupBond);
    default: return -1;
  }
}

bool TAnchorEditorBase::StoreGallery(std::int32_t aTag, int aValue) {
  TBaseReinforcement& reinforcement = Position()->FBase.FReinforcement;
  // The fields have different enum types; E is the type of the field passed in, so one lambda can
  // cast the plain number back for all four. The number is not checked against the enum's range.
  auto store = [aValue](auto& aField) {
    using E = std::decay_t<decltype(aField)>;
    if (int(aField) == aValue) return false;
    aField = static_cast<E>(aValue);
    return true;
  };
  switch (aTag) {
    case 4103: return store(reinforcement.FArea);
    case 4104: return store(reinforcement.FEdge);
    case 4105: return store(reinforcement.FBarBond);
    case 4108: return store(reinforcement.FStirrupBond);
    default: return false;
  }
}

}  // namespace korvant
