/*
 * Brings a ribbon gallery in line with a list of entries and routes its clicks to the page editor.
 * The click handler is off while the items are compared, rebuilt if needed and selected, and is
 * attached again at the end. From the comparison on, item i belongs to entry i, and the later
 * steps rely on that order.
 */
#include "app/GalleryFill.h"

#include <QAction>

#include "app/CustomEditors.h"
#include "app/CustomForm.h"
#include "app/Ribbon.h"
#include "app/ShellGuard.h"

namespace korvant {

namespace {

// Order counts, and a gallery without exactly one group is never the same. Images are left out
// because every fill sets them again.
bool SameItems(const TRibbonGallery& aGallery, const std::vector<TGalleryEntry>& aEntries) {
  if (aGallery.Groups().size() != 1) return false;
  const auto& items = aGallery.Groups().front()->Items;
  if (items.size() != aEntries.size()) return false;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (ControlTag(items[i]) != aEntries[i].Tag || items[i]->text().toStdString() != aEntries[i].Caption) return false;
  return true;
}

}  // namespace

std::optional<std::int32_t> InitGallery(TfrmCustomRibbon& aPage, TKorvantEditor& aEditor, TRibbonGallery& aGallery,
                                        std::int32_t aTag, const std::string& aHeader,
                                        const std::vector<TGalleryEntry>& aEntries,
                                        std::optional<std::int32_t> aSelected) {
  // Detached first, so that nothing done to the gallery during the fill can reach the editor as a
  // click.
  aGallery.OnItemClick = nullptr;
  SetControlTag(aGallery.Action(), aTag);
  aGallery.Action()->setToolTip(QString::fromStdString(aHeader));
  if (!SameItems(aGallery, aEntries)) {
    aGallery.Clear();
    TRibbonGallery::TGroup* group = TfrmCustomRibbon::AddGalleryGroup(aGallery, aHeader);
    for (const TGalleryEntry& entry : aEntries) {
      QAction* item = TfrmCustomRibbon::AddGalleryItem(group, aGallery, entry.Caption, {});
      SetControlTag(item, entry.Tag);
    }
  }
  const auto& group = *aGallery.Groups().front();
  if (group.Header) group.Header->setText(QString::fromStdString(aHeader));
  QAction* selected = nullptr;
  for (std::size_t i = 0; i < aEntries.size(); ++i) {
    group.Items[i]->setIcon(aEntries[i].Image);
    // If several entries share the tag, the first one wins.
    if (aSelected && aEntries[i].Tag == *aSelected && !selected) selected = group.Items[i];
  }
  TCustomEditors::SilentSetSelectedGroupItem_Gallery(aGallery, selected);
  // Page, editor and gallery are held by reference, so they must outlive the handler.
  aGallery.OnItemClick = [&aPage, &aEditor, &aGallery](QAction* aItem) {
    RunGuarded(aPage.window(), [&] { aEditor.OnRibbonGalleryItemClick(aGallery, aItem); });
  };
  aPage.ShowGallerySelection(aGallery, {});
  if (!selected) return std::nullopt;
  return ControlTag(selected);
}

}  // namespace korvant
