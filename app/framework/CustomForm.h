#pragma once
// The bases of the design program's pages. TfrmCustom: a page built in one layout widget
// (lcMain) that its host moves into a container of its own (a backstage sheet, a dock panel);
// the page itself is never shown then. The main window drives every page through NotifyChange
// (the change tag) and LoadResStrings. TfrmCustomRibbon adds the page's own ribbon tab, whose
// groups the main window shows in one of its tabs (MergeRibbonTab).

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>

#include "app/framework/Ribbon.h"

class QVBoxLayout;

namespace korvant {

class TfrmCustom : public QWidget {
 public:
  TfrmCustom();
  ~TfrmCustom() override;

  // The page's layout widget; the host reparents it.
  QWidget* lcMain() const { return FLayoutWidget; }
  QVBoxLayout* lgMain() const { return FLayout; }
  // Moves lcMain into aContainer's layout (created when missing).
  void PlaceIn(QWidget* aContainer);

  virtual void FillLists() {}
  virtual void Init() {}
  virtual void NotifyChange(std::int32_t /*aLastChangedItem*/) {}
  virtual void LoadResStrings() {}
  virtual void UpdateVisibilities() {}

  // Enter moves on: after this, Enter in aEditor moves the focus to the next control (no line
  // break, no default button).
  void TabOnEnterKeyDown(QWidget* aEditor);

  // The preferred size of the layout.
  int UsualHeight() const;
  int UsualWidth() const;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  QPointer<QWidget> FLayoutWidget;
  QVBoxLayout* FLayout;
};

class TfrmCustomRibbon : public TfrmCustom {
 public:
  TfrmCustomRibbon();

  // The page's own tab (rtMain), never shown itself.
  TRibbonTab& rtMain() { return FTab; }
  const TRibbonTab& rtMain() const { return FTab; }

  // A popup menu closed anywhere in the program (the pages enable their delete items again).
  virtual void MenuLoopExited() {}

  // The gallery's button shows the selected item: aPrefix, a blank and the item's caption (the
  // caption alone for an empty prefix) with the item's image; without a selection its caption
  // is its hint and it shows no image.
  virtual void ShowGallerySelection(TRibbonGallery& aGallery, const std::string& aPrefix);
  static TRibbonGallery::TGroup* AddGalleryGroup(TRibbonGallery& aGallery, const std::string& aCaption);
  static QAction* AddGalleryItem(TRibbonGallery::TGroup* aGroup, TRibbonGallery& aGallery,
                                 const std::string& aCaption, const std::string& aDescription);
  // aCount zero-width spaces (U+200B): a caption that looks the same but differs.
  static std::string ZeroWidthSpaces(int aCount);

 private:
  TRibbonTab FTab{"rtMain"};
};

}  // namespace korvant
