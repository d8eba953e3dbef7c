#pragma once
// A grid of load cases inside the ribbon, shared by the loads and the fire page: optionally a
// radio mark of the current case, the row number, Nd, Vxd, Vyd, Mxd, Myd and the name. Filling
// it reports nothing (its handler is detached meanwhile); an edited cell goes to the editor's
// grid handler once the edit has finished.

#include <QStandardItemModel>
#include <QTableView>

#include <array>
#include <vector>

#include "app/editors/AnchorEditorLoad.h"

namespace korvant {

class TLoadList;

class TLoadGrid : public QTableView {
 public:
  // aTags: the tags of the columns after the row number (Nd, Vxd, Vyd, Mxd, Myd, name); with
  // aMarkTag a radio column of that tag comes first.
  TLoadGrid(const char* aName, TAnchorEditorLoad& aEditor, std::int32_t aMarkTag, std::array<std::int32_t, 6> aTags);

  // Binds the value columns to the editor and fills one row per load case; aCurrent is the
  // current case's row (-1 for none). Without a list the grid is empty and disabled.
  void Fill(const TLoadList* aList, int aCurrent);
  // "Nd [kN]" …: the headings with the current unit suffixes; the grid then takes the size they
  // and cVisibleRows rows need.
  void SetHeadings();

  // The rows the grid shows without scrolling: the common case of a few load cases.
  static constexpr int cVisibleRows = 4;
  // A name of the common length, which the name column shows whole.
  static constexpr const char* cCommonLoadName = "Final compression";

  QStandardItemModel* Model() const { return FModel; }
  const TGridColumn& Column(int aIndex) const { return FColumns.at(static_cast<std::size_t>(aIndex)); }
  int ColumnCount() const { return static_cast<int>(FColumns.size()); }
  // The column of the first value (Nd).
  int FirstValueColumn() const { return FMarkTag ? 2 : 1; }

 private:
  void Attach();
  void Detach();
  void SizeToContent();

  TAnchorEditorLoad& FEditor;
  std::int32_t FMarkTag;
  std::array<std::int32_t, 6> FTags;
  QStandardItemModel* FModel;
  std::vector<TGridColumn> FColumns;
  QMetaObject::Connection FChanged;
};

}  // namespace korvant
