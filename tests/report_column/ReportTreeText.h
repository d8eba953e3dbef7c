// The component tree of a report body as lines of text, for chapter tests that check cells and
// rows exactly: a region (heading, label–value row, formula row) is one line of its non-empty
// texts joined by " | "; a table is one line per row, its cells joined by " | " (empty cells
// kept); subreports are read in place. Rich text comes back with its markers: "_" before a
// subscript run and "^" before a superscript run, so "ε_c,max" reads as it was written.
#pragma once

#include <QTextBlock>
#include <QTextDocument>

#include <string>
#include <vector>

#include "report/ReportComponents.h"
#include "report/RtfReader.h"

namespace korvant {

inline std::string RichTextWithMarkers(const std::string& aRichText) {
  if (aRichText.rfind("{\\rtf", 0) != 0) return aRichText;
  QTextDocument document;
  ReadRtf(aRichText, document);
  std::string text;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block != document.begin()) text += "\n";
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const auto align = fragment.charFormat().verticalAlignment();
      if (align == QTextCharFormat::AlignSubScript) text += "_";
      if (align == QTextCharFormat::AlignSuperScript) text += "^";
      text += fragment.text().toStdString();
    }
  }
  return text;
}

// The text of a label, memo or rich text, trimmed of outer blanks; empty for other components.
inline std::string ComponentText(const TReportComponent& aComponent) {
  std::string text;
  if (const auto* label = dynamic_cast<const TReportLabel*>(&aComponent))
    text = label->Caption;
  else if (const auto* memo = dynamic_cast<const TReportMemo*>(&aComponent))
    text = memo->Lines;
  else if (const auto* rich = dynamic_cast<const TReportRichText*>(&aComponent))
    text = RichTextWithMarkers(rich->RichText);
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The non-empty texts of a container, depth first, joined by aSeparator.
inline std::string ContainerText(const TReportContainer& aContainer, const std::string& aSeparator) {
  std::string line;
  for (std::size_t i = 0; i < aContainer.ObjectCount(); ++i) {
    const TReportComponent& component = *aContainer.Objects(i);
    const auto* region = dynamic_cast<const TReportRegion*>(&component);
    const std::string text = region != nullptr ? ContainerText(*region, aSeparator) : ComponentText(component);
    if (text.empty()) continue;
    if (!line.empty()) line += aSeparator;
    line += text;
  }
  return line;
}

inline void AppendTreeLines(const TReportContainer& aBand, std::vector<std::string>& aLines) {
  for (std::size_t i = 0; i < aBand.ObjectCount(); ++i) {
    const TReportComponent& component = *aBand.Objects(i);
    if (const auto* sub = dynamic_cast<const TReportSubReport*>(&component)) {
      AppendTreeLines(sub->DetailBand(), aLines);
    } else if (const auto* grid = dynamic_cast<const TReportTableGrid*>(&component)) {
      for (std::size_t r = 0; r < grid->RowCount(); ++r) {
        std::string line;
        for (std::size_t c = 0; c < grid->Rows(r).CellCount(); ++c)
          line += (c == 0 ? "" : " | ") + ContainerText(grid->Rows(r).Cells(c), " ");
        aLines.push_back(line);
      }
    } else if (const auto* region = dynamic_cast<const TReportRegion*>(&component)) {
      const std::string text = ContainerText(*region, " | ");
      if (!text.empty()) aLines.push_back(text);
    } else if (const std::string text = ComponentText(component); !text.empty()) {
      aLines.push_back(text);
    }
  }
}

inline std::vector<std::string> TreeLines(const TReportContainer& aBand) {
  std::vector<std::string> lines;
  AppendTreeLines(aBand, lines);
  return lines;
}

}  // namespace korvant
