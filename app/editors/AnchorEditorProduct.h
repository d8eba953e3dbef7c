#pragma once
// The editor of the product inputs of a column position, on top of the column's and the base
// member's: the anchor family (5001, a gallery), material and grade together (5002), the anchor
// size (5003) and the column shoe (5004, a gallery; a new shoe raises the mortar joint to its
// standard height). Every combo box it sets up (its own and the inherited ones) that ends
// without a selection selects its first entry as if the user had chosen it, so material and
// size always fit the current family.

#include <cstdint>

#include "app/editors/AnchorEditorFixture.h"

namespace korvant {

inline constexpr std::int32_t cTagFamily = 5001;
inline constexpr std::int32_t cTagMaterial = 5002;
inline constexpr std::int32_t cTagSize = 5003;
inline constexpr std::int32_t cTagColumnShoe = 5004;

class TAnchorEditorProduct : public TAnchorEditorFixture {
 public:
  explicit TAnchorEditorProduct(Tdm& aDm);
  int GalleryValue(std::int32_t aTag) const override;

 protected:
  bool ComboItems(std::int32_t aTag, std::vector<TComboItem>& aItems, int& aSelected) const override;
  bool StoreCombo(std::int32_t aTag, const TComboItem& aItem) override;
  bool TakesFirstEntry(std::int32_t /*aTag*/) const override { return true; }
  bool StoreGallery(std::int32_t aTag, int aValue) override;
};

}  // namespace korvant
