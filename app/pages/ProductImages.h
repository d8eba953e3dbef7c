#pragma once
// The pictures of the product page, drawn: six column shoes (by catalogue position) and the shoe
// arrangements for rectangular (6-10) and circular or elliptical columns (11-15). An index
// outside them gives an empty icon.

#include <QIcon>

namespace korvant {

QIcon ProductPageImage(int aIndex);

}  // namespace korvant
