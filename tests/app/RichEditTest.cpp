// The report's rich text in a rich-text edit: a bold run, a paragraph break, an umlaut and Polish
// letters (written as Unicode escapes, as the report's builder writes every letter above 127)
// arrive in the edit's document through the report's RTF reader.
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "report/RtfBuilder.h"
#include "tests/app/AppTestSupport.h"

namespace korvant {
namespace {

// The texts of the document's paragraphs (a last empty one left out) and its bold runs.
std::pair<std::vector<std::string>, std::vector<std::string>> ParagraphsAndBoldRuns(const QTextDocument& aDocument) {
  std::vector<std::string> paragraphs;
  std::vector<std::string> bold;
  for (QTextBlock block = aDocument.begin(); block.isValid(); block = block.next()) {
    paragraphs.push_back(block.text().toStdString());
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().fontWeight() >= QFont::Bold) bold.push_back(it.fragment().text().toStdString());
  }
  if (!paragraphs.empty() && paragraphs.back().empty()) paragraphs.pop_back();
  return {paragraphs, bold};
}

TEST(RichEdit, TheReportsRtfLoadsWithItsBoldRunParagraphsAndLetters) {
  apptest::RequireApplication();
  // As the report's builder writes it: ANSI header, font table, letters above 127 as \u escapes.
  const std::string written =
      "{\\rtf1\\ansi\\ansicpg1252\\deflang1033\\deff0\r\n{\\fonttbl\r\n{\\f0\\fswiss Arial;}\r\n}\r\n\\fs16\r\n"
      "{\\pard\r\n{\\b St\\uc1\\u252?tze} bemessen\r\n\\par}\r\n"
      "{\\pard\r\n\\uc1\\u321?\\uc1\\u261?cznik\r\n\\par}\r\n}";
  TRtfBuilder builder;
  builder.StartParagraph();
  builder.Bold("Stütze").S(" bemessen");
  builder.StartParagraph();
  builder.S("Łącznik");
  for (const std::string& rtf : {written, builder.ToString()}) {
    SCOPED_TRACE(rtf);
    QTextEdit edit;
    edit.setAcceptRichText(false);
    edit.setPlainText("old text");
    TRtfBuilder::LoadIntoRichEdit(edit, rtf);
    EXPECT_TRUE(edit.acceptRichText());
    const auto [paragraphs, bold] = ParagraphsAndBoldRuns(*edit.document());
    EXPECT_EQ(paragraphs, (std::vector<std::string>{"Stütze bemessen", "Łącznik"}));
    EXPECT_EQ(bold, std::vector<std::string>{"Stütze"});
  }
  // The builder's own document, through its member.
  QTextEdit edit;
  builder.LoadIntoRichEdit(edit);
  EXPECT_EQ(edit.toPlainText().left(15).toStdString(), "Stütze bemessen");
}

}  // namespace
}  // namespace korvant
