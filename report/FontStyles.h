#pragma once
// The styles of a font (bold, italic, underline, strike-out) as one set, shared by the report
// components and the formula renderer, so that both speak of a font's style the same way.

#include "core/EnumSet.h"

namespace korvant {

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

}  // namespace korvant
