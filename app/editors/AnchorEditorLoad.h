#pragma once
// The editor of the loads (tags 3001-3022, 3100-3104, 3201, 3203-3209): the load cases of the
// final, mounting and fire states in grid columns and single edits, the wind settings and the
// fire resistance class. The loads and fire pages own one each; the 3-D view makes its own for
// in-place edits of single values. Forces and moments in their display units.

#include <QStandardItemModel>

#include "app/editors/PositionEditor.h"
#include "app/editors/ProjectEditor.h"

namespace korvant {

class TLoad;
class TLoadList;

class TAnchorEditorLoad : public TPositionEditor {
 public:
  explicit TAnchorEditorLoad(Tdm& aDm);
  int GalleryValue(std::int32_t aTag) const override;

  // A grid column bound to a tag: forces and moments get their unit's decimals, no limits.
  void InitCxCurrencyEdit(TGridColumn& aColumn, std::int32_t aTag);
  using TPositionEditor::InitCxCurrencyEdit;

  // A cell of a load grid was edited (row = index in the column's list). Names, values and the
  // current-case mark (3015, 3022) are stored and reported by the column's tag when they change;
  // a cell whose text is no number shows the stored value again and reports nothing.
  void OnGridViewDataChanged(QStandardItemModel& aModel, const TGridColumn& aColumn, int aRow, int aColumnIndex);

  // The cell text of a value column for a load (the column's decimals, no suffix).
  static QString CellText(const TGridColumn& aColumn, const TLoad& aLoad);

 protected:
  bool EditSetup(std::int32_t aTag, TEditSetup& aSetup) const override;
  bool StoreEdit(std::int32_t aTag, double aValue) override;
  bool ComboItems(std::int32_t aTag, std::vector<TComboItem>& aItems, int& aSelected) const override;
  bool StoreCombo(std::int32_t aTag, const TComboItem& aItem) override;
  bool CheckValue(std::int32_t aTag, bool& aChecked) const override;
  bool StoreCheck(std::int32_t aTag, bool aChecked) override;
  bool StoreGallery(std::int32_t aTag, int aValue) override;

 private:
  // The load a single edit of aTag shows: the current final or mounting load, or for 3009-3014
  // the final load after the current one; nullptr when there is none.
  TLoad* EditLoad(std::int32_t aTag) const;
  // The list a grid column of aTag edits.
  TLoadList* GridList(std::int32_t aTag) const;
};

}  // namespace korvant
