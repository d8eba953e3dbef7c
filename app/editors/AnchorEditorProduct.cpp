/*
 * Edits the product choice of a position: family, material with strength class, size and column
 * shoe; other tags are passed on to TAnchorEditorFixture. The choices build on each other, since
 * the material entries come from the anchor list of the family and the sizes from the list of the
 * material. Storing a family or material leaves the later choices as they are; they are brought
 * into line when their combo boxes are next set up and find no match. Each store returns false
 * when the choice equals the stored one.
 */
#include "app/editors/AnchorEditorProduct.h"

#include <algorithm>

#include "catalog/CustomDuebel.h"
#include "catalog/DuebelList.h"
#include "core/FloatCompare.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/LengthValues.h"
#include "design/model/TypeHelpers.h"

namespace korvant {

TAnchorEditorProduct::TAnchorEditorProduct(Tdm& aDm) : TAnchorEditorFixture(aDm) {}

int TAnchorEditorProduct::GalleryValue(std::int32_t aTag) const {
  const TAnchorParameterPosition* position = Position();
  if (!position) return -1;
  switch (aTag) {
    case cTagFamily: return position->FProduct.FFamilyId;
    case cTagColumnShoe: return position->FProduct.FColumnShoeId;
    default: return TAnchorEditorFixture::GalleryValue(aTag);
  }
}

bool TAnchorEditorProduct::ComboItems(std::int32_t aTag, std::vector<TComboItem>& aItems, int& aSelected) const {
  const TAnchorParameterProduct& product = Position()->FProduct;
  switch (aTag) {
    case cTagMaterial: {
      // One entry per distinct text; its value is the index of the first anchor with it.
      const std::string stored = TMaterialTypeHelper::ToString(product.FMaterial, product.FStrengthClass);
      const IDuebelEUList& anchors = Data().CurrentAnchorByFamilyList();
      // For anchors with the texts A, A, B the entries are A with value 0 and B with value 2. The
      // value is therefore an index into the anchor list, while aSelected is a position in the
      // combo. Without a list there are no entries.
      for (int i = 0; anchors && i < anchors->Count(); ++i) {
        const TCustomDuebel* anchor = (*anchors)[i];
        const std::string text = TMaterialTypeHelper::ToString(anchor->Material, anchor->Festigkeitsklasse);
        if (std::any_of(aItems.begin(), aItems.end(), [&](const TComboItem& aItem) { return aItem.Text == text; }))
          continue;
        aItems.push_back({text, static_cast<double>(i)});
        if (text == stored) aSelected = static_cast<int>(aItems.size()) - 1;
      }
      return true;
    }
    case cTagSize: {
      const IDuebelEUList& anchors = Data().CurrentAnchorByMaterialList();
      const IDurchmesserList sizes = anchors ? anchors->GetDurchmesser() : nullptr;
      // No size is skipped, so i doubles as the combo position; this needs aItems to be empty on
      // entry.
      for (int i = 0; sizes && i < sizes->Count(); ++i) {
        const double size = TDuebelUtils::DiameterToFloat((*sizes)[i]);
        aItems.push_back({(*sizes)[i], size});
        // The last designation of the stored number.
        if (SameValue(size, product.FSize)) aSelected = i;
      }
      return true;
    }
    default: return TAnchorEditorFixture::ComboItems(aTag, aItems, aSelected);
  }
}

bool TAnchorEditorProduct::StoreCombo(std::int32_t aTag, const TComboItem& aItem) {
  TAnchorParameterProduct& product = Position()->FProduct;
  switch (aTag) {
    case cTagMaterial: {
      const IDuebelEUList& anchors = Data().CurrentAnchorByFamilyList();
      // The value leads back to the anchor that ComboItems took it from, so both must see the same
      // family list. The range test below refuses an index the list no longer has.
      const int index = static_cast<int>(aItem.Value);
      if (!anchors || index < 0 || index >= anchors->Count()) return false;
      const TCustomDuebel* anchor = (*anchors)[index];
      if (anchor->Material == product.FMaterial && anchor->Festigkeitsklasse == product.FStrengthClass) return false;
      // Material and strength class are taken from the same anchor and written together, so the
      // stored pair is one that exists in the family.
      product.FMaterial = anchor->Material;
      product.FStrengthClass = anchor->Festigkeitsklasse;
      return true;
    }
    case cTagSize:
      // Sizes are compared as numbers, so switching between two designations of the same number is
      // no change.
      if (SameValue(aItem.Value, product.FSize)) return false;
      product.FSize = aItem.Value;
      return true;
    default: return TAnchorEditorFixture::StoreCombo(aTag, aItem);
  }
}

bool TAnchorEditorProduct::StoreGallery(std::int32_t aTag, int aValue) {
  TAnchorParameterPosition& position = *Position();
  switch (aTag) {
    case cTagFamily:
      if (aValue == position.FProduct.FFamilyId) return false;
      position.FProduct.FFamilyId = aValue;
      return true;
    case cTagColumnShoe: {
      if (aValue == position.FProduct.FColumnShoeId) return false;
      position.FProduct.FColumnShoeId = aValue;
      // The joint is at least the new shoe's standard height (looked up by the new id).
      const double joint = InMm(position.FFixture.FMountingDistance);
      // The joint is only ever raised: with a standard height of 60 mm, a joint of 50 becomes 60
      // and one of 80 stays 80. It is written back in millimetres in either case.
      position.FFixture.FMountingDistance.SetValueAndUnit(std::max(joint, Data().StdMountingDistance()),
                                                          TLengthUnit::lu_mm);
      return true;
    }
    default: return TAnchorEditorFixture::StoreGallery(aTag, aValue);
  }
}

}  // namespace korvant
