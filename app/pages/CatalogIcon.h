#pragma once
// A catalogue picture as an icon for a ribbon button or gallery item; an empty icon when there
// is no picture or its data is not an image.

#include <QIcon>

namespace korvant {

class TBild;

QIcon CatalogIcon(const TBild* aPicture);

}  // namespace korvant
