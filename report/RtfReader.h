#pragma once
// Reads the Rich Text Format the suite's RTF builder writes onto a QTextDocument: groups, the
// font and colour tables, character formatting (bold, italic, the underline kinds, strike,
// caps, small caps, sub- and superscript with their offsets, size, font, colours), paragraph
// formatting (justification, indents, spacing, line spacing, tab stops), line breaks, tabs,
// Unicode escapes and fields by their result text. Other control words and destinations are
// skipped; a document nested deeper than kMaxRtfGroupDepth groups is rejected.

#include <stdexcept>
#include <string_view>

class QTextDocument;

namespace korvant {

class ERtfReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kMaxRtfGroupDepth = 100;

// Replaces the document's content. Lengths in twips become pixels of the document's paint device
// (its layout's device, 96 dpi without one), so set the device before reading.
// Throws ERtfReadError when the text is not an RTF document or nests too deeply.
void ReadRtf(std::string_view aRtf, QTextDocument& aDocument);

}  // namespace korvant
