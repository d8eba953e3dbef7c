#pragma once
// Pieces the input pages share: ribbon items hosting one editor control, check-style ribbon
// buttons, the gallery fill of the column, product and standard pages (InitGallery), and the
// small pictures drawn for the gallery items.

#include <QIcon>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/CustomEditors.h"
#include "app/CustomForm.h"

class QComboBox;

namespace korvant {

class TPositionEditor;

// A ribbon item with a numeric edit or a fixed-list combo box, named aName.
TBarEditItem* MakeCurrencyItem(QObject* aOwner, const char* aName, int aWidth = 80);
TBarEditItem* MakeComboItem(QObject* aOwner, const char* aName, int aWidth = 110);
// A check-style button whose down state is its value; aClick gets the new state.
QAction* MakeCheckButton(QObject* aOwner, const char* aName, std::function<void(bool)> aClick);
TCurrencyEdit* ItemEdit(const TBarEditItem* aItem);
QComboBox* ItemCombo(const TBarEditItem* aItem);

struct TGalleryEntry {
  std::string Caption;
  int Value = 0;
  QIcon Image;
};

// Fills a gallery for a tag: one group headed aHeader with the entries, the entry of the stored
// value (the editor's GalleryValue) selected; the editor's click handler is attached again in
// every case, and the gallery's button shows the selection.
void InitGallery(TfrmCustomRibbon& aPage, TRibbonGallery& aGallery, std::int32_t aTag, const std::string& aHeader,
                 const std::vector<TGalleryEntry>& aEntries, TPositionEditor& aEditor);

// The drawn pictures of the gallery items (32 pixels).
enum class TInputPicture { Rectangle, Circle, GoodBond, PoorBond, Wind, BaseColumn, Centre, Edge };
QIcon InputPicture(TInputPicture aPicture);

}  // namespace korvant
