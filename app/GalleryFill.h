#pragma once
// The fill of a ribbon gallery bound to a change tag, shared by the product and design-standard
// pages: one headed group of items (caption, item tag, image), the item of the stored value
// selected silently, the page editor's click handler attached, the selection on the button.
// Items whose captions and tags are unchanged are kept, so a click whose change refreshes the
// page never deletes the item being clicked.

#include <QIcon>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvant {

class TfrmCustomRibbon;
class TKorvantEditor;
class TRibbonGallery;

struct TGalleryEntry {
  std::string Caption;
  std::int32_t Tag = 0;
  QIcon Image;
};

// Returns the selected item's tag; empty when no item has aSelected.
std::optional<std::int32_t> InitGallery(TfrmCustomRibbon& aPage, TKorvantEditor& aEditor, TRibbonGallery& aGallery,
                                        std::int32_t aTag, const std::string& aHeader,
                                        const std::vector<TGalleryEntry>& aEntries, std::optional<std::int32_t> aSelected);

}  // namespace korvant
