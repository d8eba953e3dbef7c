#pragma once
// The editor of the column (tags 2000-2103) on top of the base member's: shape, cross-section,
// height, mortar joint, concrete classes of column and joint, the column-shoe arrangement and
// the column reinforcement. The class lists follow the fire loads (C50/60 at most while fire
// loads are given); a stored class the list does not offer is replaced by the first entry and
// reported. The 3-D view makes one of its own for its in-place edits.

#include "app/editors/AnchorEditorBase.h"

namespace korvant {

class TAnchorEditorFixture : public TAnchorEditorBase {
 public:
  explicit TAnchorEditorFixture(Tdm& aDm);
  int GalleryValue(std::int32_t aTag) const override;

 protected:
  bool EditSetup(std::int32_t aTag, TEditSetup& aSetup) const override;
  bool StoreEdit(std::int32_t aTag, double aValue) override;
  bool ComboItems(std::int32_t aTag, std::vector<TComboItem>& aItems, int& aSelected) const override;
  bool StoreCombo(std::int32_t aTag, const TComboItem& aItem) override;
  bool TakesFirstEntry(std::int32_t aTag) const override;
  // A column or mortar class the combo does not offer is replaced: the Messages panel says so.
  void NoteFirstEntryTaken(std::int32_t aTag, const TComboItem& aFirst) override;
  bool StoreGallery(std::int32_t aTag, int aValue) override;

 private:
  // No shape for a zero extent; a rectangle for an extent given to a column without shape.
  void ApplyShapeRule(double aExtent);
  // The highest class offered: C50/60 while fire loads are given, else C70/85.
  int HighestClass() const;
};

}  // namespace korvant
