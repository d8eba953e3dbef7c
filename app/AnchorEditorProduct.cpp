/*
 * Moves the product page's values between its controls and the current position, with the tag on
 * each control deciding which field it belongs to. The Init methods let the base editor set a
 * control up first, then fill it from the position. The change handlers run the base handler
 * first, compare the control's value with the stored one, and call Changed() only when they
 * differ. Filling and handling must agree on what a combo entry carries: a list index for the
 * material, only the text for the size, the value itself for the stirrups. Without a current
 * position nothing is filled or stored here.
 */
#include "app/AnchorEditorProduct.h"

#include <QAction>
#include <QComboBox>

#include "app/Ribbon.h"
#include "catalog/CustomDuebel.h"
#include "catalog/DuebelList.h"
#include "core/FloatCompare.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/LengthValues.h"
#include "design/model/TypeHelpers.h"

namespace korvant {

namespace {

QString ProductText(const std::string& aText) { return QString::fromStdString(aText); }

// The stored material and the listed anchors both go through this text, so FillCombo can match
// them by comparing strings.
std::string MaterialText(TMaterialType aMaterial, TFestigkeitsklasseType aGrade) {
  return TMaterialTypeHelper::ToString(aMaterial, aGrade);
}

// Zero is an entry of its own, so a position without stirrups still finds its count in the list
// instead of falling back to another one.
const std::vector<int>& StirrupCounts() {
  static const std::vector<int> counts = {0, 4, 8};
  return counts;
}

}  // namespace

TAnchorEditorProduct::TAnchorEditorProduct(Tdm& aDm) : TKorvantEditor(aDm), FDm(aDm) {}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<double>& TAnchorEditorProduct::StirrupDiameters() {
  static const std::vector<double> diameters = {6, 8, 10, 12, 14, 16};
  return diameters;
}

// Works on the proxy the base editor returns, and on that proxy's tag, not on the arguments passed
// in.
TcxComboBoxProxy TAnchorEditorProduct::InitCxComboBox(TcxComboBoxProxy aProxy, std::int32_t aTag) {
  TcxComboBoxProxy proxy = TKorvantEditor::InitCxComboBox(aProxy, aTag);
  QComboBox* combo = proxy.Combo();
  TAnchorParameterPosition* position = FDm.CurrentPosition();
  if (!combo || !position) return proxy;
  // FillCombo leaves the index at -1 when no entry matches the stored value, and the check below
  // relies on it. With sizes 10, 12 and 16 and a stored 14, the index is -1 and entry 0, size 10,
  // gets selected. An empty list stays at -1 and selects nothing.
  FillCombo(*combo, proxy.ProxyTag(), *position);
  // The first entry stands for a stored value the list does not offer, stored and reported.
  if (combo->currentIndex() < 0 && combo->count() > 0) SetItemIndex_NoUserAction(proxy, 0);
  return proxy;
}

void TAnchorEditorProduct::FillCombo(QComboBox& aCombo, std::int32_t aTag, const TAnchorParameterPosition& aPosition) {
  // Clearing, adding and selecting would each emit index signals. Blocked, a half-filled list
  // cannot be taken for a choice and overwrite the stored value.
  const QSignalBlocker quiet(&aCombo);
  aCombo.clear();
  int selected = -1;
  const TBaseReinforcement& reinforcement = aPosition.FBase.FReinforcement;
  switch (aTag) {
    case cTagMaterial: {
      // One entry per distinct text, holding the first anchor with it.
      const std::string stored = MaterialText(aPosition.FProduct.FMaterial, aPosition.FProduct.FStrengthClass);
      const IDuebelEUList& anchors = FDm.CurrentAnchorByFamilyList();
      // A null list ends the loop at once and leaves the combo empty.
      for (int i = 0; anchors && i < anchors->Count(); ++i) {
        const TCustomDuebel* anchor = (*anchors)[i];
        const QString text = ProductText(MaterialText(anchor->Material, anchor->Festigkeitsklasse));
        // Anchors that differ only in other properties share one entry. If anchors 0 and 1 have
        // the same text and anchor 2 another, the combo gets two entries with the data 0 and 2.
        if (aCombo.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) continue;
        aCombo.addItem(text, i);  // the index of the entry's first anchor in the family's list
        // The row is taken from the combo and not from i, because skipped duplicates make the two
        // drift apart.
        if (text.toStdString() == stored) selected = aCombo.count() - 1;
      }
      break;
    }
    case cTagSize: {
      const IDuebelEUList& anchors = FDm.CurrentAnchorByMaterialList();
      if (!anchors) break;
      const IDurchmesserList sizes = anchors->GetDurchmesser();
      for (int i = 0; sizes && i < sizes->Count(); ++i) {
        const std::string& size = (*sizes)[i];
        // No data is attached: ComboBoxChange reads the size back from the text. No size is
        // skipped, so i is also the row.
        aCombo.addItem(ProductText(size));
        // The last designation of the stored number.
        if (SameValue(TDuebelUtils::DiameterToFloat(size), aPosition.FProduct.FSize)) selected = i;
      }
      break;
    }
    case 4106:
      for (double diameter : StirrupDiameters()) {
        // The text follows the global length unit while the data stays in mm. The handler
        // therefore stores the same diameter whatever unit is shown; a stored 10 mm selects row 2
        // in either case.
        aCombo.addItem(ProductText(Millimetres(diameter).ConvertedValueAsString(TLengthRecord::GetGlobalUnit(), true, true)),
                       diameter);
        if (SameValue(diameter, InMm(reinforcement.FStirrupDiameter))) selected = aCombo.count() - 1;
      }
      break;
    case 4107:
      for (int count : StirrupCounts()) {
        aCombo.addItem(QString::number(count), count);
        if (count == reinforcement.FStirrupCount) selected = aCombo.count() - 1;
      }
      break;
    case 4109:
      for (TStirrupType type : {TStirrupType::closed, TStirrupType::opened}) {
        aCombo.addItem(ProductText(TStirrupTypeHelper::ToString(type)), static_cast<int>(type));
        if (type == reinforcement.FStirrupType) selected = aCombo.count() - 1;
      }
      break;
    default: break;
  }
  // Set even when it is -1: Qt makes row 0 current when the first item enters an empty combo, and
  // that must not pass for a match.
  aCombo.setCurrentIndex(selected);
}

TcxCurrencyEditProxy TAnchorEditorProduct::InitCxCurrencyEdit(TcxCurrencyEditProxy aProxy, std::int32_t aTag) {
  TcxCurrencyEditProxy proxy = TKorvantEditor::InitCxCurrencyEdit(aProxy, aTag);
  const TAnchorParameterPosition* position = FDm.CurrentPosition();
  TCurrencyProperties* properties = proxy.ProxyProperties();
  if (!position || !properties) return proxy;
  const TAnchorParameterFixture& fixture = position->FFixture;
  const std::string lengthSuffix = " " + TLengthValue::GetUnitSuffix();
  switch (proxy.ProxyTag()) {
    case 2008:
    case 2009:
      SetIntegerProperties(*properties, 1, 99, true, true);
      SilentSetValue(proxy, proxy.ProxyTag() == 2008 ? fixture.FHoleCountX : fixture.FHoleCountY);
      break;
    case 2030:
    case 2031: {
      SetCurrencyProperties(*properties, TLengthValue::GetDecimalPlaces(), 0, 0, lengthSuffix, true, false);
      const TLengthRecord& distance = proxy.ProxyTag() == 2030 ? fixture.FHoleEdgeDistanceX : fixture.FHoleEdgeDistanceY;
      // The value is in the global unit, as is the suffix; CurrencyEditExit compares and writes in
      // that unit too, so all three must change together.
      SilentSetValue(proxy, distance.GetValueInGlobalUnit());
      break;
    }
    default: break;
  }
  return proxy;
}

void TAnchorEditorProduct::ComboBoxChange(QObject* aSender) {
  TKorvantEditor::ComboBoxChange(aSender);
  auto* combo = dynamic_cast<QComboBox*>(aSender);
  TAnchorParameterPosition* position = FDm.CurrentPosition();
  // An index below 0 means nothing is chosen, so there is no value to store.
  if (!combo || !position || combo->currentIndex() < 0) return;
  TAnchorParameterProduct& product = position->FProduct;
  TBaseReinforcement& reinforcement = position->FBase.FReinforcement;
  const QVariant data = combo->currentData();
  bool changed = false;
  switch (ControlTag(combo)) {
    case cTagMaterial: {
      const IDuebelEUList& anchors = FDm.CurrentAnchorByFamilyList();
      const int index = data.toInt();
      // The list is fetched anew, so the index kept at filling time is checked against it; one
      // that no longer fits leaves the position as it is.
      if (!anchors || index < 0 || index >= anchors->Count()) return;
      const TCustomDuebel* anchor = (*anchors)[index];
      // Compared before the two assignments below; after them the difference would be gone and
      // Changed() would never be called.
      changed = anchor->Material != product.FMaterial || anchor->Festigkeitsklasse != product.FStrengthClass;
      product.FMaterial = anchor->Material;
      product.FStrengthClass = anchor->Festigkeitsklasse;
      break;
    }
    case cTagSize: {
      // Parsed by the same function FillCombo uses for its match, so an entry selected there gives
      // back the stored number and counts as unchanged. Two designations of one number are also no
      // change.
      const double size = TDuebelUtils::DiameterToFloat(combo->currentText().toStdString());
      changed = !SameValue(size, product.FSize);
      if (changed) product.FSize = size;
      break;
    }
    case 4106:
      changed = !SameValue(data.toDouble(), InMm(reinforcement.FStirrupDiameter));
      // The entry's data is in mm whatever unit its text shows, hence the fixed unit.
      if (changed) reinforcement.FStirrupDiameter.SetValueAndUnit(data.toDouble(), TLengthUnit::lu_mm);
      break;
    case 4107:
      changed = data.toInt() != reinforcement.FStirrupCount;
      reinforcement.FStirrupCount = data.toInt();
      break;
    case 4109:
      changed = static_cast<TStirrupType>(data.toInt()) != reinforcement.FStirrupType;
      reinforcement.FStirrupType = static_cast<TStirrupType>(data.toInt());
      break;
    default: return;
  }
  // Called once, after the new value is in the position, so whatever reacts to it reads the new
  // state.
  if (changed) Changed();
}

void TAnchorEditorProduct::CurrencyEditExit(QObject* aSender) {
  TKorvantEditor::CurrencyEditExit(aSender);
  TcxCurrencyEditProxy proxy(aSender);
  TAnchorParameterPosition* position = FDm.CurrentPosition();
  if (!proxy.Edit() || !position) return;
  TAnchorParameterFixture& fixture = position->FFixture;
  const double value = proxy.ProxyValue();
  switch (proxy.ProxyTag()) {
    case 2008:
      // The cast drops a fraction, so 3.7 counts as 3. The comparison uses the same cast as the
      // store, and leaving the field with an unchanged count ends here without Changed().
      if (static_cast<int>(value) == fixture.FHoleCountX) return;
      fixture.SetHoleCountX(static_cast<int>(value));
      break;
    case 2009:
      if (static_cast<int>(value) == fixture.FHoleCountY) return;
      fixture.SetHoleCountY(static_cast<int>(value));
      break;
    case 2030:
    case 2031: {
      TLengthRecord& distance = proxy.ProxyTag() == 2030 ? fixture.FHoleEdgeDistanceX : fixture.FHoleEdgeDistanceY;
      if (SameValue(value, distance.GetValueInGlobalUnit())) return;
      distance.SetValueInGlobalUnit(value);
      // The distance was written straight into its record, past the fixture, so this call has to
      // come after the write.
      fixture.SetHoles();
      break;
    }
    default: return;
  }
  Changed();
}

void TAnchorEditorProduct::OnRibbonGalleryItemClick(TRibbonGallery& aGallery, QAction* aItem) {
  TKorvantEditor::OnRibbonGalleryItemClick(aGallery, aItem);
  TAnchorParameterPosition* position = FDm.CurrentPosition();
  if (!position || !aItem) return;
  // The item's tag carries the new value, and the tag of the gallery's own action tells which
  // field it is for. Clicking the item already stored returns early in each case below.
  const std::int32_t value = ControlTag(aItem);
  TBaseReinforcement& reinforcement = position->FBase.FReinforcement;
  switch (ControlTag(aGallery.Action())) {
    case cTagFamily:
      if (value == position->FProduct.FFamilyId) return;
      position->FProduct.FFamilyId = value;
      break;
    case cTagColumnShoe: {
      if (value == position->FProduct.FColumnShoeId) return;
      position->FProduct.FColumnShoeId = value;
      // The joint is at least the new shoe's standard height (looked up by the new id).
      const double joint = InMm(position->FFixture.FMountingDistance);
      // The joint is only ever raised here. With a standard height of 60 mm a joint of 50 becomes
      // 60, while one of 80 stays 80.
      position->FFixture.FMountingDistance.SetValueAndUnit(std::max(joint, FDm.StdMountingDistance()),
                                                           TLengthUnit::lu_mm);
      break;
    }
    case 2007:
      if (value == static_cast<std::int32_t>(position->FFixture.FLayout)) return;
      position->FFixture.SetLayout(static_cast<TAnchorGroupLayout>(value));
      break;
    case 4105:
      if (value == static_cast<std::int32_t>(reinforcement.FBarBond)) return;
      reinforcement.FBarBond = static_cast<TBondConditionType>(value);
      break;
    case 4108:
      if (value == static_cast<std::int32_t>(reinforcement.FStirrupBond)) return;
      reinforcement.FStirrupBond = static_cast<TBondConditionType>(value);
      break;
    default: return;
  }
  Changed();
}

}  // namespace korvant
