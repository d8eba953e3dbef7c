/*
 * Decodes a catalogue picture's stored bytes through QPixmap, which detects the image format
 * itself, and returns a null icon when any step fails.
 */
#include "app/pages/CatalogIcon.h"

#include <QPixmap>

#include "catalog/CatalogImage.h"
#include "catalog/DuebelDBBaseTypes.h"

namespace korvant {

QIcon CatalogIcon(const TBild* aPicture) {
  if (!aPicture || !aPicture->Image() || aPicture->Image()->IsEmpty()) return {};
  const auto& data = aPicture->Image()->Data();
  QPixmap pixmap;
  if (!pixmap.loadFromData(data.data(), static_cast<uint>(data.size()))) return {};
  return QIcon(pixmap);
}

}  // namespace korvant
