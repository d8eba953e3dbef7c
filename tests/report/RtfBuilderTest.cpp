// The RTF builder's output as golden strings, and the reader that turns it back into formatted
// text.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>

#include "core/FormatSettings.h"
#include "report/RtfBuilder.h"
#include "report/RtfReader.h"
#include "ReportTestSupport.h"

using namespace korvant;

namespace {

// Checks the RTF builder and the RTF reader, first apart and then as a pair. The golden-string
// cases write to a fresh builder, and Body() strips the fixed header and the closing brace, so
// that a case states just the markup it adds. The reader cases load RTF, written by the builder or
// typed by hand, into a QTextDocument and look at its text, its blocks and the character formats
// that Runs() collects. Each reader test calls RequireGuiApplication() before it creates a
// document.
const std::string kBuilderHeader = kRtfHeader;

// The document body between header and closing brace.
std::string Body(TRtfBuilder& b) {
  // ToString also closes the blocks a case has left open, so a case may end inside a block and
  // still compare as complete markup.
  const std::string all = b.ToString();
  EXPECT_EQ(all.substr(0, kBuilderHeader.size()), kBuilderHeader);
  // The 1 taken off is the document's closing brace. A wrong header is reported above but does not
  // stop the case; output shorter than the header makes substr throw std::out_of_range.
  return all.substr(kBuilderHeader.size(), all.size() - kBuilderHeader.size() - 1);
}

}  // namespace

TEST(RtfBuilder, FreshDocumentIsHeaderAndOneClosingBrace) {
  TRtfBuilder b;
  EXPECT_EQ(b.ToString(), kBuilderHeader + "}");
  EXPECT_EQ(b.ToString(), kBuilderHeader + "}");  // a second call adds nothing
  b.S("x").New();
  EXPECT_EQ(b.ToString(), kBuilderHeader + "}");  // New discards the old text
}

TEST(RtfBuilder, TextOperationsAsGoldenStrings) {
  // `write` runs on a builder of its own, and `body` is the exact markup expected, line ends
  // included.
  struct Case { const char* name; std::function<void(TRtfBuilder&)> write; std::string body; };
  const Case cases[] = {
      {"umlaut", [](TRtfBuilder& b) { b.S("ä"); }, "\\uc1\\u228?"},
      {"infinity", [](TRtfBuilder& b) { b.S("∞ ≤ ε"); }, "\\uc1\\u8734? \\uc1\\u8804? \\uc1\\u949?"},
      {"surrogate pair", [](TRtfBuilder& b) { b.S("\U0001D44E"); }, "\\uc1\\u55349?\\uc1\\u56398?"},
      {"backslash and braces", [](TRtfBuilder& b) { b.S("a\\b{c}"); }, "a\\\\b\\{c\\}"},
      {"hostile markup", [](TRtfBuilder& b) { b.Bold("\\par{\\b x}"); }, "{\\b \\\\par\\{\\\\b x\\}}"},
      {"line break", [](TRtfBuilder& b) { b.S("a\r\nb"); }, "a\\line\r\nb"},
      {"lone LF stays", [](TRtfBuilder& b) { b.S("a\nb"); }, "a\nb"},
      {"bold of empty", [](TRtfBuilder& b) { b.Bold(""); }, "{\\b }"},
      {"sub", [](TRtfBuilder& b) { b.S("M").Sub("Ed"); }, "M{\\sub\\dn6 Ed}"},
      {"sup", [](TRtfBuilder& b) { b.Sup("2"); }, "{\\super\\up6 2}"},
      {"font size tie to even", [](TRtfBuilder& b) { b.FontSize("a", 10.5).FontSize("b", 10.25); },
       "{\\fs21 a}{\\fs20 b}"},
      {"underline kinds", [](TRtfBuilder& b) { b.Underline("a").Underline("b", TRtfUnderline::ulWave); },
       "{\\ul a}{\\ulwave b}"},
      {"strike", [](TRtfBuilder& b) { b.Strike("a").Strike("b", true); }, "{\\strike a}{\\strikedl b}"},
      {"fonts and colours", [](TRtfBuilder& b) { b.Serif("s").Font("f", 0).FontColor("c", 2).BackgroundColor("g", 1).Highlight("h", 3); },
       "{\\f1 s}{\\f0 f}{\\cf2 c}{\\cb1 g}{\\highlight3 h}"},
      {"caps", [](TRtfBuilder& b) { b.Caps("a").SmallCaps("b").Italic("c"); }, "{\\caps a}{\\scaps b}{\\i c}"},
      {"justify word outside the group", [](TRtfBuilder& b) { b.Justify("x", TRtfJustify::juCenter); }, "\\qc{x}"},
      {"spaces", [](TRtfBuilder& b) { b.SpaceBefore("a").SpaceAfter("b").Tab(); }, " ab \\tab "},
      {"numbers", [](TRtfBuilder& b) { b.D(-42).S(" ").F(3.14159, 2).S(" ").F(2.5, 0); }, "-42 3.14 3"},
      {"format escapes its result", [](TRtfBuilder& b) { b.Format("%s = %.1f", {"{x}", 1.25}); }, "\\{x\\} = 1.3"},
      {"format arguments are not patterns", [](TRtfBuilder& b) { b.Format("%s", {"%s%n"}); }, "%s%n"},
      {"block is raw", [](TRtfBuilder& b) { b.Block("\\b x"); }, "{\\b x}"},
      {"nested pieces", [](TRtfBuilder& b) { b.Block(b.StrBold("a") + b.StrSub("i")); }, "{{\\b a}{\\sub\\dn6 i}}"},
      {"link escapes the URL", [](TRtfBuilder& b) { b.Link("here", "http://x/{a}"); },
       "{\\field{\\*\\fldinst{HYPERLINK \"http://x/\\{a\\}\"}}{\\fldrslt{{\\ul here}}}}"},
      {"open blocks closed by ToString", [](TRtfBuilder& b) { b.Bold_Block().Sub_Block().S("x"); },
       "{\\b {\\sub\\dn6 x}}"},
      {"justify block", [](TRtfBuilder& b) { b.Justify_Block(TRtfJustify::juRight).S("r").EndBlock(); }, "\\qr{r}"},
      {"paragraph", [](TRtfBuilder& b) {
         // Indents and tab stops are in twips. With \slmult1 the line spacing counts in 240ths of
         // a line, so 360 is one and a half lines. The alignment and leader words of a tab stop
         // must stand before the \tx they apply to.
         b.StartParagraph(true).LeftIndent(200).FirstLineIndent(-100).LineSpacing(360)
             .TabStop(5000, TRtfTabstopAlign::taRight, TRtfTabstopLeader::tlDot).InternalNewLine();
         b.S("p");
       }, "\r\n{\\pard\r\n\\li200\\fi-100\\sl360\\slmult1\\tqr\\tldot\\tx5000\r\np\r\n\\par}\r\n"},
      {"paragraph opened twice ends the first", [](TRtfBuilder& b) {
         // The second StartParagraph writes the first one's \par and brace. Of the two
         // EndParagraph calls at the end, the first closes the second paragraph and the other
         // finds nothing open and writes nothing.
         b.StartParagraph(false);
         b.S("a");
         b.StartParagraph(true);
         b.S("b");
         b.EndParagraph().EndParagraph();
       }, "\r\n{\r\na\r\n\\par}\r\n\r\n{\\pard\r\nb\r\n\\par}\r\n"},
  };
  // A new builder for each case keeps open blocks and old text from reaching the next one.
  for (const auto& c : cases) {
    TRtfBuilder b;
    c.write(b);
    EXPECT_EQ(Body(b), c.body) << c.name;
  }
}

TEST(RtfBuilder, StringFormsAppendNothing) {
  // The Str forms hand back the markup without touching the document, which is why the last check
  // still sees the bare header and brace.
  TRtfBuilder b;
  EXPECT_EQ(b.StrBold("x"), "{\\b x}");
  EXPECT_EQ(b.StrF(1.0, 3), "1.000");
  EXPECT_EQ(b.ToString(), kBuilderHeader + "}");
}

TEST(RtfBuilder, NumbersFollowTheProcessSettings) {
  // The builder formats a number at the moment of the call, so the scope has to be in place before
  // F runs.
  TFormatSettingsScope german(TFormatSettings::German());
  TRtfBuilder b;
  b.F(3.14159, 2);
  EXPECT_EQ(Body(b), "3,14");
}

TEST(RtfBuilder, ColourTableAndConversions) {
  TRtfBuilder b;
  // red, BGR, system "window", invalid
  const TColor colors[] = {ColorFromRGB(255, 0, 0), ColorFromRGB(0x40, 0x80, 0xFF), ColorFromBits(0xFF000005),
                           ColorFromBits(0x03000000)};
  // The table opens with an empty entry, so the first colour passed in has index 1. The system
  // colour is resolved to its RGB value, here white, and the invalid one becomes black.
  b.New(colors);
  EXPECT_NE(b.ToString().find("{\\colortbl;\r\n\\red255\\green0\\blue0;\r\n\\red64\\green128\\blue255;\r\n"
                              "\\red255\\green255\\blue255;\r\n\\red0\\green0\\blue0;\r\n}"),
            std::string::npos);
  struct Case { int actual, expected; };
  const Case cases[] = {
      {TRtfBuilder::MmToTwips(10), 567},             // 10 / 0.017639 = 566.92
      {TRtfBuilder::InchToTwips(1.5), 2160},
      {TRtfBuilder::PointsToTwips(0.025), 0},         // 0.5 ties to even
      {TRtfBuilder::PointsToTwips(0.075), 2},         // 1.5 ties to even
      {TRtfBuilder::LineSpacingToTwips(1.5), 360},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// --- reader

namespace {

// A stretch of text with one character format, as Qt stores it.
struct TRun { QString text; QTextCharFormat format; };

// Collects the fragments block by block in text order; a block without text adds no run.
std::vector<TRun> Runs(const QTextDocument& doc) {
  std::vector<TRun> runs;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      runs.push_back({it.fragment().text(), it.fragment().charFormat()});
  return runs;
}

}  // namespace

TEST(RtfReader, ReadsWhatTheBuilderWrites) {
  RequireGuiApplication();
  TRtfBuilder b;
  const TColor colors[] = {ColorFromRGB(255, 0, 0)};
  // New discards what was written before, so the colour table has to be set ahead of the text.
  b.New(colors);
  // Neighbouring pieces differ in format on purpose: QTextDocument joins adjacent text of equal
  // format into one fragment, and a joined piece would no longer be found by its own text.
  b.S("a\\b{c} ").Bold("B").Sub("Ed").Sup("2").S(" \U0001D44E∞").FontSize("L", 12).FontColor("R", 1)
      .Serif("T").Underline("U", TRtfUnderline::ulDash).Strike("S").Caps("c").Link("k", "http://x");
  QTextDocument doc;
  ReadRtf(b.ToString(), doc);
  EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("a\\b{c} BEd2 \U0001D44E∞LRTUSck"));
  const auto runs = Runs(doc);
  // Matches a run's whole text and takes the first hit. Without a hit it fails the test and
  // returns an empty format, so that the remaining checks still run.
  const auto find = [&](const char* text) {
    for (const auto& r : runs) if (r.text == QString::fromUtf8(text)) return r.format;
    ADD_FAILURE() << "no run " << text;
    return QTextCharFormat();
  };
  EXPECT_EQ(find("B").fontWeight(), QFont::Bold);
  EXPECT_EQ(find("Ed").verticalAlignment(), QTextCharFormat::AlignSubScript);
  EXPECT_NEAR(find("Ed").subScriptBaseline(), 6 * 100.0 / 16, 1e-9);  // 3 pt of 8 pt
  EXPECT_EQ(find("2").verticalAlignment(), QTextCharFormat::AlignSuperScript);
  EXPECT_EQ(find("L").fontPointSize(), 12);
  // Unformatted text takes its size from the header's \fs16, which counts half-points.
  EXPECT_EQ(find("a\\b{c} ").fontPointSize(), 8);
  // No font word precedes this text, so the default font named by \deff0 applies.
  EXPECT_EQ(find("a\\b{c} ").fontFamilies().toStringList(), QStringList{"Arial"});
  EXPECT_EQ(find("T").fontFamilies().toStringList(), QStringList{"Times New Roman"});
  EXPECT_EQ(find("R").foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(find("U").underlineStyle(), QTextCharFormat::DashUnderline);
  EXPECT_TRUE(find("S").fontStrikeOut());
  EXPECT_EQ(find("c").fontCapitalization(), QFont::AllUppercase);
  EXPECT_EQ(find("k").underlineStyle(), QTextCharFormat::SingleUnderline);  // the field's result
}

TEST(RtfReader, ParagraphsLineBreaksAndTabs) {
  RequireGuiApplication();
  TRtfBuilder b;
  b.StartParagraph(true).Justify(TRtfJustify::juCenter).LeftIndent(1440).TabStop(2880, TRtfTabstopAlign::taRight)
      .InternalNewLine();
  b.S("one\r\ntwo").Tab().S("x");
  // Opening the second paragraph ends the first, which gives the document its two blocks.
  b.StartParagraph(true);
  b.S("three");
  QTextDocument doc;  // no device: 96 dpi, 1440 twips = 96 px
  ReadRtf(b.ToString(), doc);
  ASSERT_EQ(doc.blockCount(), 2);  // the closing \par leaves no empty line
  const QTextBlock first = doc.begin();
  // U+2028 is Qt's line break inside a block: \line must not start a new paragraph.
  EXPECT_EQ(first.text(), QString("one") + QChar(0x2028) + "two\tx");
  EXPECT_EQ(first.blockFormat().alignment(), Qt::AlignHCenter);
  EXPECT_NEAR(first.blockFormat().leftMargin(), 96, 1e-9);
  // ASSERT, since the next lines index the first tab stop.
  ASSERT_EQ(first.blockFormat().tabPositions().size(), 1);
  EXPECT_EQ(first.blockFormat().tabPositions()[0].type, QTextOption::RightTab);
  EXPECT_NEAR(first.blockFormat().tabPositions()[0].position, 192, 1e-9);
  EXPECT_EQ(first.next().text(), "three");
  EXPECT_EQ(first.next().blockFormat().alignment(), Qt::AlignLeft);  // \pard reset it
}

TEST(RtfReader, OddInputIsReadOrRejectedClearly) {
  RequireGuiApplication();
  struct Case { std::string rtf; const char* text; };
  const Case cases[] = {
      {"{\\rtf1 \\u-3971?x}", "\xEF\x81\xBD" "x"},                  // negative \u: 65536 - 3971 = U+F07D
      {"{\\rtf1 \\uc2\\u8734\\'3f?y}", "∞y"},                       // two substitute characters skipped
      {"{\\rtf1 \\'e4\\~z}", "ä\xC2\xA0z"},                         // code page 1252, non-breaking space
      {"{\\rtf1 {\\*\\unknown skipped}{\\stylesheet s}\\foo12 kept}", "kept"},
      {"{\\rtf1 unclosed {\\b group", "unclosed group"},
  };
  for (const auto& c : cases) {
    QTextDocument doc;
    ReadRtf(c.rtf, doc);
    // toRawText keeps the non-breaking space, which toPlainText would turn into an ordinary one.
    EXPECT_EQ(doc.toRawText().toStdString(), c.text) << c.rtf;
  }
  QTextDocument doc;
  EXPECT_THROW(ReadRtf("plain text", doc), ERtfReadError);
  EXPECT_THROW(ReadRtf("{\\rtf1 " + std::string(kMaxRtfGroupDepth + 1, '{'), doc), ERtfReadError);
  // The outer group counts too: with kMaxRtfGroupDepth - 2 more braces, kMaxRtfGroupDepth - 1
  // groups are open. That is accepted, even though none of them is closed.
  EXPECT_NO_THROW(ReadRtf("{\\rtf1 " + std::string(kMaxRtfGroupDepth - 2, '{') + "x", doc));
}
