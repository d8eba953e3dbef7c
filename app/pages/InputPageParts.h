#pragma once
// Pieces the input pages share: ribbon items hosting one editor control, check-style ribbon
// buttons, the gallery fill of the column, product and standard pages (InitGallery), and the
// small pictures drawn for the gallery items.

#include <QIcon>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/framework/CustomEditors.h"
#include "app/framework/CustomForm.h"

class QComboBox;
class QWidgetAction;

namespace korvant {


// A ribbon item with a numeric edit or a fixed-list combo box, named aName.
TBarEditItem* MakeCurrencyItem(QObject* aOwner, const char* aName, int aWidth = 80);
TBarEditItem* MakeComboItem(QObject* aOwner, const char* aName, int aWidth = 110);
// A check-style button whose down state is its value; aClick gets the new state.
QAction* MakeCheckButton(QObject* aOwner, const char* aName, std::function<void(bool)> aClick);
TCurrencyEdit* ItemEdit(const TBarEditItem* aItem);
// One ribbon item that stacks the given items in columns, top to bottom, as a ribbon group lays
// out its small items; a button among them shows as a tool button with text beside its icon.
QWidgetAction* ItemColumns(QObject* aOwner, const char* aName, std::initializer_list<std::initializer_list<QAction*>> aColumns);
// Keeps an item's widget at least as large as its content (when made by ItemColumns or marked
// by MarkFitsContent) after captions or shown items changed, and has the ribbon group that shows
// it take its new size (the group's toolbar does not pass a grown size on by itself).
void FitItemColumns(QWidget* aFrame);
// FitItemColumns for every widget item of a page but the single controls' items.
void FitPageItems(QObject* aPage);
void MarkFitsContent(QWidget* aWidget);
// Shows or hides an item, also where it stands in such columns.
void ShowItem(QAction* aItem, bool aVisible);
QComboBox* ItemCombo(const TBarEditItem* aItem);

struct TGalleryEntry {
  std::string Caption;
  int Value = 0;
  QIcon Image;
};

// Fills a gallery for a tag: one group headed aHeader with the entries, the entry whose value is
// aStored selected; the editor's click handler is attached, and the gallery's button shows the
// selection. Shared by the column, product and standard pages.
void InitGallery(TfrmCustomRibbon& aPage, TRibbonGallery& aGallery, std::int32_t aTag, const std::string& aHeader,
                 const std::vector<TGalleryEntry>& aEntries, int aStored, TKorvantEditor& aEditor);

// The drawn pictures of the gallery items (32 pixels).
enum class TInputPicture { Rectangle, Circle, GoodBond, PoorBond, Wind, BaseColumn, Centre, Edge };
QIcon InputPicture(TInputPicture aPicture);

}  // namespace korvant
