// The formatted-text engine: decoding of the inline codes into lines of styled runs, line
// spacing, the description's stream form and the measured black box.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "cad/GLQJXObjects.h"
#include "cad/entities/text/GLQJXText.h"
#include "core/FormatSettings.h"
#include "persist/PersistObjectFile.h"
#include "persist/xPersBackendJsonJdo.h"

namespace korvant {
namespace {

using entitytest::TFixedFontManager;

// Turns parsed lines into nested vectors that can be compared whole with a table entry. A line
// without runs stays as an empty inner vector, so {{}} means one empty line and differs from {},
// which would mean no line.
std::vector<std::vector<std::string>> RunTexts(const TGLTextLines& aLines) {
  std::vector<std::vector<std::string>> result;
  for (int l = 0; l < aLines.Count(); ++l) {
    // Added before the runs are read, so that a line with no runs still takes its place; "\PA"
    // must give {{}, {"A"}}.
    result.emplace_back();
    for (int r = 0; r < aLines.GetItem(l)->Count(); ++r) result.back().push_back(aLines.GetItem(l)->GetItem(r)->Text());
  }
  return result;
}

// Line and run count from zero, as in the nested vectors of RunTexts. The result refers into the
// run, so aLines has to outlive it.
const TGLTextDescription& RunStyle(const TGLTextLines& aLines, int aLine, int aRun) {
  return aLines.GetItem(aLine)->GetItem(aRun)->TextDescription();
}

// One row of the parser table: the input, the split it must give and, where the split alone does
// not show the effect of a code, a look at the run styles.
struct ParseCase {
  const char* Name;
  std::string Text;
  // A start height of 0 leaves the runs at the default of 8.0, which "lone closing brace" checks;
  // with 5, as in "groups", text outside any height code gets 5.
  double StartHeight;
  std::vector<std::vector<std::string>> Runs;
  // Null where the run texts say everything; the loop tests it before the call, since calling an
  // empty std::function throws.
  std::function<void(const TGLTextLines&)> Check;
};

TEST(TextParser, DecodesRunsLinesEscapesAndCodes) {
  // Backslashes are doubled for C++, so "\\P" is the code \P. A blank stays at the end of its
  // word's run, while \~ becomes a run of its own. Colour numbers outside the table on either
  // side, 300 and -3, both end at entry 255. A lone backslash or a parameter without its semicolon
  // at the end of the text yields no run and no error.
  const std::vector<ParseCase> cases = {
      {"words", "Hello World", 0, {{"Hello ", "World"}}, nullptr},
      {"new line", "A\\PB", 0, {{"A"}, {"B"}}, nullptr},
      {"new line first", "\\PA", 0, {{}, {"A"}}, nullptr},
      // The escaped character belongs to the run before it and ends it.
      {"escapes", "a\\\\b\\{c\\}d", 0, {{"a\\", "b{", "c}", "d"}}, nullptr},
      {"groups", "{\\H2x;big}small", 5, {{"big", "small"}},
       [](const TGLTextLines& l) {
         // The x makes the number a factor on the current height, 2 · 5 = 10. The closing brace
         // brings back the height from before the group, so "small" is 5 again.
         EXPECT_EQ(RunStyle(l, 0, 0).TextHeight(), 10.0);
         EXPECT_EQ(RunStyle(l, 0, 1).TextHeight(), 5.0);
       }},
      {"height not a number", "\\Habc;A", 5, {{"A"}},
       [](const TGLTextLines& l) { EXPECT_EQ(RunStyle(l, 0, 0).TextHeight(), 8.0); }},
      {"colour over 255", "\\C300;A", 0, {{"A"}},
       [](const TGLTextLines& l) { EXPECT_EQ(RunStyle(l, 0, 0).FontColor(), AcadStandardColors[255]); }},
      {"colour negative", "\\C-3;A", 0, {{"A"}},
       [](const TGLTextLines& l) { EXPECT_EQ(RunStyle(l, 0, 0).FontColor(), AcadStandardColors[255]); }},
      {"colour 1", "\\C1;A", 0, {{"A"}},
       [](const TGLTextLines& l) { EXPECT_EQ(RunStyle(l, 0, 0).FontColor(), AcadStandardColors[1]); }},
      {"font and styles", "\\Farial|b1|i0;A", 0, {{"A"}},
       [](const TGLTextLines& l) {
         // The name ends at the first bar; b1 then switches bold on and i0 leaves italic off.
         EXPECT_EQ(RunStyle(l, 0, 0).Fontname(), "arial");
         EXPECT_EQ(RunStyle(l, 0, 0).TextStyle(), TGLTextStyles{TGLTextStyle::fsBold});
       }},
      {"font kept, bold off", "\\Fcourier|b1;\\F|b0;A", 0, {{"A"}},
       [](const TGLTextLines& l) {
         // An empty name in the second code keeps the earlier font, while its b0 still takes
         // effect. Font and style flags are therefore applied independently of each other.
         EXPECT_EQ(RunStyle(l, 0, 0).Fontname(), "courier");
         EXPECT_EQ(RunStyle(l, 0, 0).TextStyle(), TGLTextStyles{});
       }},
      {"stacked lowered", "\\S^ 2;x", 0, {{"2", "x"}},
       [](const TGLTextLines& l) {
         // Text after the caret is lowered and text before it raised, by 0.6 either way. The caret
         // and the blank do not appear in the run.
         EXPECT_EQ(RunStyle(l, 0, 0).VerticalOffset, -0.6);
         EXPECT_EQ(RunStyle(l, 0, 1).VerticalOffset, -0.6);  // the offset stays in the group
       }},
      {"stacked raised in braces", "{\\S2^ ;}x", 0, {{"2", "x"}},
       [](const TGLTextLines& l) {
         // The offset is part of the state a group restores, so "x" after the brace is back at 0,
         // unlike in the case above without braces.
         EXPECT_EQ(RunStyle(l, 0, 0).VerticalOffset, 0.6);
         EXPECT_EQ(RunStyle(l, 0, 1).VerticalOffset, 0.0);
       }},
      {"lone closing brace", "a}b", 0, {{"a", "b"}},
       [](const TGLTextLines& l) { EXPECT_EQ(RunStyle(l, 0, 1).TextHeight(), 8.0); }},
      {"the graphics' prefix", "\\fArial|b0|i0|c0|p34;Label", 0, {{"Label"}},
       [](const TGLTextLines& l) {
         // The c and p parameters are consumed without reaching the text, the name or the style.
         EXPECT_EQ(RunStyle(l, 0, 0).Fontname(), "Arial");
         EXPECT_EQ(RunStyle(l, 0, 0).TextStyle(), TGLTextStyles{});
       }},
      {"underline and strike-out", "\\L\\Oa\\l\\ob", 0, {{"a", "b"}},
       [](const TGLTextLines& l) {
         // Capital letters switch a style on and small ones switch it off. Each code changes one
         // member of the set, so "a" carries both styles and "b" neither.
         EXPECT_EQ(RunStyle(l, 0, 0).TextStyle(), (TGLTextStyles{TGLTextStyle::fsUnderline, TGLTextStyle::fsStrikeOut}));
         EXPECT_EQ(RunStyle(l, 0, 1).TextStyle(), TGLTextStyles{});
       }},
      {"tracking and width consumed", "\\T2;x\\W1.5;y\\A1;z", 0, {{"x", "y", "z"}}, nullptr},
      {"hard space", "a\\~b", 0, {{"a", " ", "b"}}, nullptr},
      {"empty", "", 0, {{}}, nullptr},
      {"code at the very end", "ab\\", 0, {{"ab"}}, nullptr},
      {"parameter without semicolon", "a\\H3", 0, {{"a"}}, nullptr},
  };
  for (const ParseCase& c : cases) {
    // Names the table row in a failure message, as all rows share the same assertions.
    SCOPED_TRACE(c.Name);
    TGLTextLines lines(nullptr);
    TGLTextACTextParser(nullptr).Parse(std::string_view(c.Text), c.StartHeight, &lines);
    EXPECT_EQ(RunTexts(lines), c.Runs);
    if (c.Check) c.Check(lines);
  }
}

// Four combinations of separator and spelling, each expecting 0.7 · 10 = 7. A conversion that
// followed only the current decimal separator would misread the other spelling.
TEST(TextParser, HeightFactorReadsAlikeUnderEitherSeparator) {
  for (const char separator : {',', '.'}) {
    // Starts from the current settings so that only the decimal separator differs.
    TFormatSettings settings = FormatSettings();
    settings.DecimalSeparator = separator;
    TFormatSettingsScope scope(settings);
    for (const char* text : {"\\H0,7x;A", "\\H0.7x;A"}) {
      TGLTextLines lines(nullptr);
      TGLTextACTextParser(nullptr).Parse(std::string_view(text), 10.0, &lines);
      EXPECT_NEAR(RunStyle(lines, 0, 0).TextHeight(), 7.0, 1e-12) << text << " with '" << separator << "'";
    }
  }
}

TEST(TextParser, HostileTextsDecodeWithoutHarm) {
  // Deep groups, an overflowing height, invalid UTF-8 and control characters.
  std::string deep(100000, '{');
  // The "x" lies 100000 groups deep and the "y" follows after all of them have closed, so the
  // depth is both built up and fully unwound.
  deep += "x" + std::string(100000, '}') + "y";
  std::string heights;
  // The factors multiply up: 5 · 1000^103 is already beyond the largest double, about 1.8e308, and
  // 400 of them follow one another. The parser has to keep the height finite.
  for (int i = 0; i < 400; ++i) heights += "\\H1000x;";
  heights += "h";
  // The zero byte is appended as a char because a literal converted to std::string would end at
  // it. The string_view made from the string keeps the full length, so the parser sees the "b"
  // behind it.
  const std::string bytes = std::string("a\xff\xfe\x01\x7f") + '\0' + "b";
  for (const std::string& text : {deep, heights, bytes}) {
    TGLTextLines lines(nullptr);
    TGLTextACTextParser(nullptr).Parse(std::string_view(text), 5.0, &lines);
    ASSERT_GE(lines.Count(), 1);
    for (int r = 0; r < lines.GetItem(0)->Count(); ++r)
      EXPECT_TRUE(std::isfinite(RunStyle(lines, 0, r).TextHeight()));
  }
  // Finite heights alone would also hold for a result without runs, so the deep text is parsed
  // again to see that both letters survive.
  TGLTextLines lines(nullptr);
  TGLTextACTextParser(nullptr).Parse(std::string_view(deep), 5.0, &lines);
  EXPECT_EQ(RunTexts(lines), (std::vector<std::vector<std::string>>{{"x", "y"}}));
}

TEST(TextRuns, EmptyRunHasAnEmptyCharRange) {
  TGLTextItem run(nullptr);
  // First lies above last, so no character is inside the range, and taking the minimum and maximum
  // with any real character replaces both ends.
  EXPECT_EQ(run.CharRange().FirstChar, 2147483647);
  EXPECT_EQ(run.CharRange().LastChar, -2147483647);
  // The literal is split because a hex escape takes all hex digits that follow, including the "a".
  // The bytes c3 a4 are one character, U+00E4, so the range runs over code points, not bytes.
  run.SetText("b\xc3\xa4" "a");
  EXPECT_EQ(run.CharRange().FirstChar, int('a'));
  EXPECT_EQ(run.CharRange().LastChar, 0xE4);
}

TEST(TextLineSpace, FactorAndStyleFollowEachOther) {
  TGLTextLineSpace space;
  int changes = 0;
  space.OnChange = [&changes](const void*) { ++changes; };
  space.SetSpaceValue(1.5);
  EXPECT_EQ(space.SpaceStyle(), TGLTextLineSpaceStyle::lssOneAndAHalf);
  // 1.2 matches none of the named spacings, so the style falls back to the free one while the
  // factor stays as set.
  space.SetSpaceValue(1.2);
  EXPECT_EQ(space.SpaceStyle(), TGLTextLineSpaceStyle::lssAsDefinied);
  space.SetSpaceStyle(TGLTextLineSpaceStyle::lssTwo);
  EXPECT_EQ(space.SpaceValue(), 2.0);
  space.SetSpaceStyle(TGLTextLineSpaceStyle::lssTwo);
  // Two factors and one style make three notifications; setting the same style again reports
  // nothing.
  EXPECT_EQ(changes, 3);
}

TEST(TextDescription, StreamFormRoundTripsAndRefusesBadStreams) {
  TGLTextDescription d;
  d.SetTextStyle({TGLTextStyle::fsBold});
  std::vector<std::uint8_t> bytes;
  d.WriteData(bytes);
  // 1 (int32), style 1, name length 10, "Arial" in UTF-16LE, 8.0 as a double, vaBaseLine 3, colour 0.
  const std::vector<std::uint8_t> expected = {1, 0, 0, 0, 1, 10, 0, 0, 0, 'A', 0, 'r', 0, 'i', 0, 'a', 0, 'l', 0,
                                              0, 0, 0, 0, 0, 0, 0x20, 0x40, 3, 0, 0, 0, 0};
  EXPECT_EQ(bytes, expected);

  TGLTextDescription read;
  // A name other than the default, so that the check for "Arial" proves it came from the stream.
  read.SetFontname("Other");
  std::size_t pos = 0;
  read.ReadData(bytes.data(), bytes.size(), pos);
  EXPECT_EQ(pos, bytes.size());
  EXPECT_EQ(read.Fontname(), "Arial");
  EXPECT_EQ(read.TextStyle(), TGLTextStyles{TGLTextStyle::fsBold});

  // Offsets in the 32 bytes: version 0, style 4, name length 5 to 8, name 9 to 18, height 19,
  // adjustment 27, colour 28. The length counts bytes, so it must be even, and at most 23 bytes
  // follow it.
  std::vector<std::vector<std::uint8_t>> bad = {
      std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1),  // truncated
      bytes, bytes, bytes};
  bad[1][5] = 9;     // odd name length
  // Byte 8 is the highest of the little-endian length, so 0x80 sets its sign bit.
  bad[2][8] = 0x80;  // negative name length
  bad[3][5] = 200;   // beyond the bytes left
  for (const auto& b : bad) {
    TGLTextDescription target;
    target.SetFontname("Kept");
    std::size_t p = 0;
    EXPECT_THROW(target.ReadData(b.data(), b.size(), p), EGLTextStreamError);
    // In the truncated stream the name is complete and only the last colour byte is missing, so
    // nothing may be assigned until everything has been read.
    EXPECT_EQ(target.Fontname(), "Kept");
  }
  // Another version reads nothing further.
  std::vector<std::uint8_t> v2 = bytes;
  // An unknown version is no error: the position stops behind the four version bytes and the
  // description keeps its values.
  v2[0] = 2;
  TGLTextDescription other;
  std::size_t p = 0;
  other.ReadData(v2.data(), v2.size(), p);
  EXPECT_EQ(p, 4u);
  EXPECT_EQ(other.TextStyle(), TGLTextStyles{});
}

// An object that keeps a description as a member, as a stored drawing would.
struct TTextHolder {
  std::string FName;
  TGLTextDescription FDescription;
};
KORVANT_PERSIST_LOCAL_CLASS(TextEngineTest, TTextHolder, void, FName, FDescription);

// The members are saved by field name, nested ones included, and without type names, which is why
// the expected JSON holds nothing but names and values.
const TPersistInstanceOptions cTextPersistOptions =
    TPersistInstanceOptions::Create(pidFields, pinIncludedNestedInstances, picNeverCreate, pitNeverSaveType);

std::string TextPersistJson(const TTextHolder& aHolder) {
  return Object_SaveToJsonString(aHolder, cTextPersistOptions, {pscUncompressed, psoCompact});
}

TEST(TextDescription, PersistsThroughItsStreamProperty) {
  TTextHolder holder;
  holder.FName = "Schild";
  TGLTextDescription& d = holder.FDescription;
  d.SetFontname("DejaVu Sans");
  d.SetTextStyle({TGLTextStyle::fsBold, TGLTextStyle::fsItalic});
  d.SetTextHeight(2.5);
  d.SetVertAdjust(TGLTextVertAdjust::vaCenter);
  d.SetFontColor(static_cast<TColor>(0xFF));
  // The stream form by hand: 01000000 (version 1), 03 (bold, italic), 16000000 (22 bytes of
  // name), "DejaVu Sans" in UTF-16LE, 0000000000000440 (2.5), 01 (vaCenter), ff000000 (colour),
  // stored as Base64 under "TextDescription" in the member's node.
  const std::string expected =
      R"({"FName":"Schild","FDescription":{"TextDescription":)"
      R"("data:;base64,AQAAAAMWAAAARABlAGoAYQBWAHUAIABTAGEAbgBzAAAAAAAAAARAAf8AAAA="}})";
  EXPECT_EQ(TextPersistJson(holder), expected);

  TTextHolder loaded;
  std::string error;
  // Loads the text written by hand rather than the saved one, so an error shared by writing and
  // reading cannot cancel itself out.
  ASSERT_TRUE(Object_LoadFromJsonString(TPersist_Json_Jdo(), expected, loaded, cTextPersistOptions, &error)) << error;
  EXPECT_EQ(loaded.FName, "Schild");
  EXPECT_EQ(loaded.FDescription.Fontname(), "DejaVu Sans");
  EXPECT_EQ(loaded.FDescription.TextStyle(), (TGLTextStyles{TGLTextStyle::fsBold, TGLTextStyle::fsItalic}));
  EXPECT_EQ(loaded.FDescription.TextHeight(), 2.5);
  EXPECT_EQ(loaded.FDescription.VertAdjust(), TGLTextVertAdjust::vaCenter);
  EXPECT_EQ(loaded.FDescription.FontColor(), static_cast<TColor>(0xFF));

  // A description saved on its own: the property in the root node (the default description).
  EXPECT_EQ(Object_SaveToJsonString(TGLTextDescription(), cTextPersistOptions, {pscUncompressed, psoCompact}),
            R"({"TextDescription":"data:;base64,AQAAAAAKAAAAQQByAGkAYQBsAAAAAAAAACBAAwAAAAA="})");
}

TEST(TextDescription, PersistedStreamsThatCannotBeReadAreRefused) {
  // The default stream cut after its height (the vertical adjustment and colour missing), a
  // name length of 9 bytes, and a property that holds a number instead of bytes.
  const std::vector<std::string> hostile{
      R"({"FName":"x","FDescription":{"TextDescription":"data:;base64,AQAAAAAKAAAAQQByAGkAYQBsAAAAAAAAACBA"}})",
      R"({"FName":"x","FDescription":{"TextDescription":"data:;base64,AQAAAAAJAAAAQQByAGkAYQBsAAAAAAAAACBAAwAAAAA="}})",
      R"({"FName":"x","FDescription":{"TextDescription":12}})"};
  for (const std::string& json : hostile) {
    SCOPED_TRACE(json);
    TTextHolder target;
    target.FDescription.SetFontname("Kept");
    // The stream error has to pass through the loader as an exception; a false return would not
    // do.
    EXPECT_THROW(Object_LoadFromJsonString(TPersist_Json_Jdo(), json, target, cTextPersistOptions), EGLTextStreamError);
    EXPECT_EQ(target.FDescription.Fontname(), "Kept");
  }
  // A node without the property leaves the description as it is.
  TTextHolder target;
  target.FDescription.SetFontname("Kept");
  ASSERT_TRUE(Object_LoadFromJsonString(TPersist_Json_Jdo(), R"({"FName":"y","FDescription":{}})", target,
                                        cTextPersistOptions));
  EXPECT_EQ(target.FDescription.Fontname(), "Kept");
  // The name did change, so the node was really loaded and the description was left alone on
  // purpose.
  EXPECT_EQ(target.FName, "y");
}

TEST(TextExtents, BoxOfFixedMetricsPlacedByAdjustment) {
  TFixedFontManager fonts;
  struct Case {
    const char* Name;
    std::string Text;
    TGLTextHorzAdjust Horz;
    TGLTextVertAdjust Vert;
    double Angle;
    std::array<float, 4> Box;  // min x, min y, max x, max y
  };
  // Height 10: "HH" is 2 x 0.6 x 10 = 12 wide, 0.7 x 10 = 7 high. Two lines "H\PH": H = 7 + 5/3 x 7
  // = 18.667. "g" reaches 0.2 x 10 = 2 below the baseline: H = 5 + 2 = 7 (ascent of "g" 5).
  const std::vector<Case> cases = {
      {"left baseline", "HH", TGLTextHorzAdjust::haLeft, TGLTextVertAdjust::vaBaseLine, 0, {0, 0, 12, 7}},
      {"centre middle", "HH", TGLTextHorzAdjust::haCenter, TGLTextVertAdjust::vaCenter, 0, {-6, -3.5f, 6, 3.5f}},
      {"right top", "HH", TGLTextHorzAdjust::haRight, TGLTextVertAdjust::vaTop, 0, {-12, -7, 0, 0}},
      {"two lines", "H\\PH", TGLTextHorzAdjust::haLeft, TGLTextVertAdjust::vaBaseLine, 0, {0, 0, 6, 18.6667f}},
      {"descender", "g", TGLTextHorzAdjust::haLeft, TGLTextVertAdjust::vaBaseLine, 0, {0, 0, 6, 7}},
      // Clockwise by -90 degrees, i.e. a quarter turn counter-clockwise: x' = -y, y' = x.
      {"turned", "HH", TGLTextHorzAdjust::haLeft, TGLTextVertAdjust::vaBaseLine, -M_PI / 2, {-7, 0, 0, 12}},
      {"empty", "", TGLTextHorzAdjust::haCenter, TGLTextVertAdjust::vaCenter, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TGLTextAdjust adjust;
    adjust.SetHorz(c.Horz);
    adjust.SetVert(c.Vert);
    // The box starts inside out, so whatever point is taken in first sets both corners. The empty
    // text must also replace these values, with a box of no size at the origin.
    TAffineVector mx{-1e9f, -1e9f, -1e9f}, mn{1e9f, 1e9f, 1e9f};
    // The maximum goes in before the minimum. For "centre middle" the 12 x 7 box moves by half its
    // size to -6…6 and -3.5…3.5; "turned" maps y 0…7 to x -7…0 and x 0…12 to y 0…12.
    GetGLTextExtents(mx, mn, &adjust, &fonts, c.Text, 1.0, 0, 0, 1.0, c.Angle, 10.0);
    EXPECT_NEAR(mn[0], c.Box[0], 1e-3);
    EXPECT_NEAR(mn[1], c.Box[1], 1e-3);
    EXPECT_NEAR(mx[0], c.Box[2], 1e-3);
    EXPECT_NEAR(mx[1], c.Box[3], 1e-3);
  }
  // Without an adjustment nothing is measured into the box, so both corners keep their distinct
  // start values.
  TAffineVector mx{1, 2, 3}, mn{4, 5, 6};
  GetGLTextExtents(mx, mn, nullptr, &fonts, "HH", 1.0, 0, 0, 1.0, 0.0, 10.0);
  EXPECT_EQ(mx, (TAffineVector{1, 2, 3}));
  EXPECT_EQ(mn, (TAffineVector{4, 5, 6}));
}

TEST(TextFontEntries, SharedByNameStyleAndContextAndCounted) {
  TFixedFontManager fonts;
  struct Client : ITextFontClient {
    const TFontEntry* Held = nullptr;
    // Clears the pointer only for the entry this client holds, so word of another entry does not
    // lose it.
    void FontEntryGone(const TFontEntry* e) override {
      if (e == Held) Held = nullptr;
    }
  } a, b, c;
  a.Held = fonts.GetFontBase("Arial", "ab", &a, 0, 0, {}, nullptr);
  // The font name is compared without regard to case, so this joins the first entry and adds only
  // "c": the entry then has the glyphs a, b and c.
  b.Held = fonts.GetFontBase("ARIAL", "bc", &b, 0, 0, {}, nullptr);
  c.Held = fonts.GetFontBase("Arial", "a", &c, 0, 0, {TGLTextStyle::fsBold}, nullptr);
  EXPECT_EQ(a.Held, b.Held);
  EXPECT_NE(a.Held, c.Held);
  EXPECT_EQ(a.Held->RefCount, 2);
  // Outline loads: "a" and "b" for the first request, "c" for the second and a bold "a" for the
  // third, 2 + 1 + 1 = 4.
  EXPECT_EQ(a.Held->glyphMetricsDict.size(), 3u);
  // Glyph outlines are cached across entries of the same font (only style differs for c).
  EXPECT_EQ(fonts.Loads, 4);
  // The other client still counts on the shared entry, so both entries remain; the next release
  // takes the count to zero and removes it.
  fonts.Release(a.Held, &a);
  EXPECT_EQ(fonts.EntryCount(), 2);
  fonts.Release(b.Held, &b);
  EXPECT_EQ(fonts.EntryCount(), 1);
  // A context going away takes its entries and tells their clients.
  fonts.Release(c.Held, &c);
  EXPECT_EQ(fonts.EntryCount(), 0);
  RecordingGL gl;
  c.Held = fonts.GetFontBase("Arial", "a", &c, 0, 0, {}, &gl);
  EXPECT_NE(c.Held->FVirtualHandle, 0u);
  // Must come while gl is alive, since the entry's display lists are deleted through it. gl is
  // declared after fonts and is therefore destroyed first.
  fonts.DropContext(&gl);
  EXPECT_EQ(c.Held, nullptr);
  EXPECT_EQ(gl.Count("DeleteLists"), 2u);
}

}  // namespace
}  // namespace korvant
