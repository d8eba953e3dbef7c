#pragma once
// The column program's pages and panels: every page id the main window asks for, made by the
// column program's own page classes.

#include "app/framework/PageRegistry.h"

namespace korvant {

TPageRegistry ColumnPages();

}  // namespace korvant
