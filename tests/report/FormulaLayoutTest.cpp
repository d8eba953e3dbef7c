#include <gtest/gtest.h>

#include <algorithm>

#include "FormulaTestSupport.h"
#include "report/FormulaCommandTokens.h"
#include "report/FormulaLiteralTokens.h"
#include "report/FormulaRecordingCanvas.h"
#include "report/FormulaViewer.h"

namespace korvant {
namespace {

// The fake font at 20 px (scale 0.2 of its 100 design units), scripts at 9 pt (12 px) and
// 6 pt (8 px). Its metrics at 20 px: cell ascent 18, typo ascent 14, descent -4, line gap 2,
// x-height 9, cap height 13, average width 10, subscript offset (1, 3), superscript (1, 7).
// Glyphs at 20 px: x and a: advance 10, ink 8 x 9 with origin (1, 9); b: ink 8 x 14, origin
// (1, 14); minus sign U+2212: ink height 1, origin y 6; hyphen: ink width 5; EN QUAD: 10.
class FormulaLayoutTest : public ::testing::Test {
 protected:
  TRootToken& Parse(const std::string& formula, bool debug = false) {
    TEquationSettings settings;
    settings.SymbolFont().SetHeight(-20);
    settings.TextFont().SetHeight(-20);
    settings.SetScriptSize(9);
    settings.SetScriptScriptSize(6);
    settings.SetStrictSyntax(true);
    settings.SetShowDebugRect(debug);
    settings.SetFormula(formula);
    Root = TRootToken::CreateRootnode(settings);
    Root->InitFontSettings();
    return *Root;
  }

  std::vector<std::string> Paint(const std::string& formula, bool debug = false) {
    TRootToken& root = Parse(formula, debug);
    TFormulaSize size = root.GetSize(Canvas);
    Canvas.Clear();
    root.PaintTo(Canvas, {0, 0, size.cx, size.cy}, root.GetAnchorPoint(Canvas));
    return Canvas.PaintCalls();
  }

  TRecordingCanvas Canvas;
  std::unique_ptr<TRootToken> Root;
};

TEST_F(FormulaLayoutTest, FractionGoldenCalls) {
  // Numerator a: (10, 11), anchor 10; denominator b: (10, 16), anchor 15.
  // Width 10 + hyphen 5 = 15; height bar 1 + 11 + 1 div 2 + 16 = 28; anchor 11 + 6 = 17.
  // Parts centred at 15 div 2 - 10 div 2 = 2; text cells start 18 above the baseline
  // (typo ascent 14 + descent 4); bar at 0 + 11; denominator baseline 11 + 1 + 15 = 27.
  auto calls = Paint(R"(\frac{a}{b})");
  EXPECT_EQ(Root->GetSize(Canvas), (TFormulaSize{15, 28}));
  EXPECT_EQ(Root->GetAnchorPoint(Canvas).Y, 17);
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "TextOut 2,-8 \"a\" Times New Roman 20px i",
                       "Line 0,11 15,11 width 1 color 0",
                       "TextOut 2,9 \"b\" Times New Roman 20px i",
                   }));
  // \binom: the same parts without the bar, and one pixel lower.
  calls = Paint(R"(\binom{a}{b})");
  EXPECT_EQ(Root->GetSize(Canvas), (TFormulaSize{15, 27}));
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "TextOut 2,-8 \"a\" Times New Roman 20px i",
                       "TextOut 2,8 \"b\" Times New Roman 20px i",
                   }));
}

TEST_F(FormulaLayoutTest, ScriptsAndSpaces) {
  // The digits at 12 px: advance 6. x (10) + subscript x offset 1 + the wider script 6 = 17.
  Parse("x_1^2");
  EXPECT_EQ(Root->GetSize(Canvas).cx, 17);
  Parse("x_1^{22}");
  EXPECT_EQ(Root->GetSize(Canvas).cx, 10 + 1 + 12);

  // A second superscript hangs on the first and is painted above and right of it.
  auto calls = Paint("x^2^3");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].rfind("TextOut 0,", 0), 0u);
  EXPECT_NE(calls[1].find("\"2\" Times New Roman 12px"), std::string::npos);
  EXPECT_NE(calls[2].find("\"3\" Times New Roman 12px"), std::string::npos);

  // EN QUAD 10 px: \quad 18/18, \qquad 36/18, \! -3/18 (MulDiv rounds -1.67 to -2).
  struct Case {
    std::string formula;
    int width;
  } spaces[] = {{R"(\quad)", 10}, {R"(\qquad)", 20}, {R"(\!)", -2}, {R"(\,)", 2}, {R"(\;)", 3}};
  for (const auto& c : spaces) {
    Parse(c.formula);
    ASSERT_EQ(Root->ChildList().size(), 1u) << c.formula;
    EXPECT_EQ(Root->ChildList()[0]->GetSize(Canvas).cx, c.width) << c.formula;
  }
}

TEST_F(FormulaLayoutTest, EmptyTokenIsMeasuredAgainOnEveryRequest) {
  Parse(R"(\text{})");
  TCustomToken& text = *Root->ChildList()[0];
  Canvas.Clear();
  EXPECT_EQ(text.GetSize(Canvas), (TFormulaSize{0, 0}));
  std::size_t first = Canvas.Calls().size();
  EXPECT_EQ(text.GetSize(Canvas), (TFormulaSize{0, 0}));
  EXPECT_EQ(Canvas.Calls().size(), 2 * first);  // no cache for (0, 0)
}

TEST_F(FormulaLayoutTest, StylesAndFunctionNames) {
  auto calls = Paint(R"(\bold{x+1})");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_NE(calls[0].find("\"x\" Times New Roman 20px bi"), std::string::npos);
  EXPECT_NE(calls[1].find("\"+\" Times New Roman 20px b"), std::string::npos);
  EXPECT_EQ(calls[1].back(), 'b');
  EXPECT_EQ(calls[2].back(), 'b');

  // sin upright (s 10 + i 6 + n 10 = 26; i sets the baseline 15 below the top, so the cell
  // starts at 15 - 18), a 4/18 gap (EN QUAD 10 -> 2), then x italic at 28.
  calls = Paint(R"(\sin x)");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], "TextOut 0,-3 \"sin\" Times New Roman 20px");
  EXPECT_EQ(calls[1], "TextOut 28,-3 \"x\" Times New Roman 20px i");

  calls = Paint(R"(\normal{x}, \it{,})");
  EXPECT_EQ(calls[0].back(), 'x');  // no style letters after the size
  EXPECT_EQ(calls[1].find("\",\" Times New Roman 20px i"), std::string::npos);  // comma upright
  EXPECT_NE(calls.back().find("\",\" Times New Roman 20px i"), std::string::npos);
}

TEST_F(FormulaLayoutTest, StretchedDelimitersAndBracketGroups) {
  // The fraction inside is 28 high with its baseline at 17: the parentheses' ink runs from
  // the top + 1 to the top + 27 at normal width (ink 5 px wide, 5 + 1 reserved each).
  Paint(R"(\left( \frac{a}{b} \right))");
  EXPECT_EQ(Root->GetSize(Canvas).cx, 6 + 15 + 6 + 1);
  ASSERT_EQ(Canvas.FilledPaths().size(), 2u);
  for (const auto& path : Canvas.FilledPaths()) {
    double top = 1e9, bottom = -1e9, left = 1e9, right = -1e9;
    auto take = [&](TPointF p) {
      top = std::min(top, p.Y), bottom = std::max(bottom, p.Y);
      left = std::min(left, p.X), right = std::max(right, p.X);
    };
    take(path[0].Start);
    for (const auto& s : path[0].Segments) take(s.To);
    EXPECT_DOUBLE_EQ(top, 1);
    EXPECT_DOUBLE_EQ(bottom, 27);
    EXPECT_DOUBLE_EQ(right - left, 5);
  }
  EXPECT_DOUBLE_EQ(Canvas.FilledPaths()[1][0].Start.X, 6 + 15);

  // Without \right only the opening delimiter is drawn.
  Paint(R"(\left( \frac{a}{b})");
  EXPECT_EQ(Canvas.FilledPaths().size(), 1u);

  auto calls = Paint("(a]");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_NE(calls[0].find("\"(\" Times New Roman 20px"), std::string::npos);
  EXPECT_NE(calls[2].find("\"]\" Times New Roman 20px"), std::string::npos);
}

TEST_F(FormulaLayoutTest, RootWithIndex) {
  auto calls = Paint(R"(\sqrt[3]{x})");
  // The index in the script-script size (level + 2), the radicand at full size.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_NE(calls[0].find("\"3\" Times New Roman 8px"), std::string::npos);
  EXPECT_NE(calls.back().find("\"x\" Times New Roman 20px i"), std::string::npos);
  auto& sqrt = dynamic_cast<TSqrtOperationToken&>(*Root->ChildList()[0]);
  EXPECT_EQ(sqrt.ChildList()[0]->GetScriptLevel(), 2);
  // The radical: 2 average widths wide; the stroke B, B1, A1, A, A2, A, B, B, C, D ends with
  // the bar from C at the radical's right edge over the radicand (10) and 2 rule widths.
  ASSERT_EQ(Canvas.FilledPaths().size(), 1u);
  std::string stroke;
  for (const auto& call : calls)
    if (call.rfind("StrokePath", 0) == 0) stroke = call;
  ASSERT_FALSE(stroke.empty());
  EXPECT_EQ(std::count(stroke.begin(), stroke.end(), 'L'), 9);
  const TFormulaPath& fill = Canvas.FilledPaths()[0];
  double bx = fill[0].Start.X;  // B
  // B lies a third of the way from A (P.X + 4) to the right edge (P.X + 20).
  double px = bx - 4 - (20 - 4) / 3.0;
  EXPECT_NEAR(px, std::lround(px), 1e-4);
  EXPECT_NE(stroke.find(" L " + FormulaNumberText(px + 20 + 10 + 2) + ","), std::string::npos);
}

TEST_F(FormulaLayoutTest, DebugFramesForEveryToken) {
  auto calls = Paint("x^2", true);
  long frames = std::count_if(calls.begin(), calls.end(),
                              [](const std::string& c) { return c.rfind("DebugFrame", 0) == 0; });
  // x, the superscript command, its exponent, the 2 and the root.
  EXPECT_EQ(frames, 5);
}

TEST_F(FormulaLayoutTest, GoldenCallLists) {
  struct Case {
    std::string formula;
    std::vector<std::string> calls;
  } cases[] = {
      // a (10) + 4/18 (2) + the operator (12) + 4/18 (2) + b.
      {"a+b",
       {"TextOut 0,-3 \"a\" Times New Roman 20px i", "TextOut 12,-3 \"+\" Times New Roman 20px",
        "TextOut 26,-3 \"b\" Times New Roman 20px i"}},
      // The digit's ink top 13 + 1 sets the baseline; 3/18 of 10 rounds to 2.
      {"2x",
       {"TextOut 0,-4 \"2\" Times New Roman 20px", "TextOut 12,-4 \"x\" Times New Roman 20px i"}},
      {R"(\text{ab})", {"TextOut 0,-3 \"ab\" Times New Roman 20px"}},
      {R"(-\,a)",
       {"TextOut 0,-3 \"−\" Times New Roman 20px", "TextOut 14,-3 \"a\" Times New Roman 20px i"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Paint(c.formula), c.calls) << c.formula;
}

TEST_F(FormulaLayoutTest, ViewerAlignsInTheTargetRectangle) {
  TEquationViewer viewer;
  viewer.Settings().SymbolFont().SetHeight(-20);
  viewer.Settings().SetFormula("x");
  TRecordingCanvas canvas;
  TFormulaSize size = viewer.GetSize(canvas);
  ASSERT_EQ(size.cx, 10);
  struct Case {
    TAlignment alignment;
    std::string first;
  } cases[] = {{TAlignment::taLeftJustify, "TextOut 0,"},
               {TAlignment::taCenter, "TextOut 45,"},  // (101 - 10) div 2
               {TAlignment::taRightJustify, "TextOut 91,"}};
  for (const auto& c : cases) {
    viewer.Settings().SetAlignmentHorizontal(c.alignment);
    canvas.Clear();
    viewer.PaintTo(canvas, {0, 0, 101, 40});
    ASSERT_FALSE(canvas.PaintCalls().empty());
    EXPECT_EQ(canvas.PaintCalls()[0].rfind(c.first, 0), 0u) << canvas.PaintCalls()[0];
  }
}

}  // namespace
}  // namespace korvant
