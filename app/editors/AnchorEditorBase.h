#pragma once
// The editor of the base member (tags 4000-4203): concrete class and state, aggregate size,
// thickness, the four edges (real or not, distance from the anchors and from the centre), the
// covers, the base-member reinforcement and the base column. Plain class: the pages and the 3-D
// view's in-place edits each make their own. Lengths in the display unit; mm limits converted.

#include "app/editors/PositionEditor.h"

namespace korvant {

class TAnchorEditorBase : public TPositionEditor {
 public:
  explicit TAnchorEditorBase(Tdm& aDm);
  int GalleryValue(std::int32_t aTag) const override;

 protected:
  bool EditSetup(std::int32_t aTag, TEditSetup& aSetup) const override;
  bool StoreEdit(std::int32_t aTag, double aValue) override;
  bool ComboItems(std::int32_t aTag, std::vector<TComboItem>& aItems, int& aSelected) const override;
  bool StoreCombo(std::int32_t aTag, const TComboItem& aItem) override;
  bool CheckValue(std::int32_t aTag, bool& aChecked) const override;
  bool StoreCheck(std::int32_t aTag, bool aChecked) override;
  bool StoreGallery(std::int32_t aTag, int aValue) override;

  // The strength classes C20/25 to C70/85 from aFirst to aLast with the stored one selected.
  static void StrengthItems(int aFirst, int aLast, int aStored, std::vector<TComboItem>& aItems, int& aSelected);
};

}  // namespace korvant
