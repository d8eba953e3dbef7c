// The layout engine, read through its layout items and dump: flow below shifters, stretching,
// keep-together, page breaks, subreports, tables over pages, header, footer and page texts.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPicture>

#include "report/ReportLayout.h"
#include "ReportTestSupport.h"

using namespace korvant;

namespace {

// The frame of the program's report: body from 10000 on page 1 (no header there) and from
// 10000 + 15000 + 5000 = 30000 on later pages, down to 297000 - 10000 - 10000 = 277000.
constexpr TReportUnits kTop1 = 10000, kTop = 30000, kBottom = 277000;

class ReportLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RequireGuiApplication();
    auto& header = Doc.Header();
    header.Height = 15000;
    header.BottomOffset = 5000;
    header.PrintOnFirstPage = false;
    auto* title = header.Add<TReportLabel>();
    title->Name = "header";
    title->Caption = "Project";
    title->AutoSize = true;
    auto& footer = Doc.Footer();
    footer.Height = 10000;
    auto* page = footer.Add<TReportLabel>();
    page->Name = "page";
    page->Top = 6000;
    page->ParentWidth = true;
    page->TextAlignment = TReportTextAlign::taRightJustified;
    page->OnGetText = [](const TReportPageInfo& p) {
      return "Page " + std::to_string(p.PageNo) + " of " + std::to_string(p.PageCount);
    };
  }

  template <class T>
  T* Add(TReportContainer& container, const char* name, TReportUnits height, TReportStretchable* shifter = nullptr) {
    auto* c = container.Add<T>();
    c->Name = name;
    c->Height = height;
    c->ParentWidth = true;
    if constexpr (std::is_base_of_v<TReportStretchable, T>) c->ShiftRelativeTo = shifter;
    return c;
  }

  // The pieces of a named component, in page order.
  static std::vector<TLayoutItem> Pieces(const TReportLayout& layout, const std::string& name) {
    std::vector<TLayoutItem> found;
    for (int p = 0; p < layout.PageCount(); ++p)
      for (const auto& item : layout.Page(p))
        if (item.Component && item.Component->Name == name && item.Cell < 0) found.push_back(item);
    return found;
  }
  static TLayoutItem One(const TReportLayout& layout, const std::string& name) {
    const auto pieces = Pieces(layout, name);
    EXPECT_EQ(pieces.size(), 1u) << name;
    return pieces.empty() ? TLayoutItem{} : pieces.front();
  }

  TReportDocument Doc;
};

}  // namespace

TEST_F(ReportLayoutTest, ComponentsStackBelowShiftersWithBottomOffsets) {
  auto& body = Doc.Detail();
  auto* a = Add<TReportSpacer>(body, "a", 10000);
  a->BottomOffset = 2000;
  auto* b = Add<TReportSpacer>(body, "b", 5000, a);
  auto* region = Add<TReportRegion>(body, "region", 0, b);
  region->Width = 100000;
  region->ParentWidth = false;
  auto* inner = Add<TReportSpacer>(*region, "inner", 3000);
  inner->BottomOffset = 1000;
  Add<TReportSpacer>(*region, "inner2", 4000, inner);
  auto* side = Add<TReportSpacer>(body, "side", 1000);  // no shifter: at its own top
  side->Top = 700;
  side->Left = 2000;
  const TReportLayout layout = LayoutReport(Doc);
  struct Case { const char* name; TReportUnits x, y, w, h; };
  const Case cases[] = {
      {"a", 15000, kTop1, 185000, 10000},
      {"b", 15000, kTop1 + 12000, 185000, 5000},
      {"region", 15000, kTop1 + 17000, 100000, 8000},  // stretched to 3000 + 1000 + 4000
      {"inner", 15000, kTop1 + 17000, 100000, 3000},   // parent width of the region
      {"inner2", 15000, kTop1 + 21000, 100000, 4000},
      {"side", 17000, kTop1 + 700, 183000, 1000},
  };
  for (const auto& c : cases) {
    const TLayoutItem item = One(layout, c.name);
    EXPECT_EQ(item.Page, 0) << c.name;
    EXPECT_EQ(item.X, c.x) << c.name;
    EXPECT_EQ(item.Y, c.y) << c.name;
    EXPECT_EQ(item.Width, c.w) << c.name;
    EXPECT_EQ(item.Height, c.h) << c.name;
  }
  EXPECT_EQ(layout.PageCount(), 1);
}

TEST_F(ReportLayoutTest, StretchingMemoPushesItsFollowersAndSplitsBetweenLines) {
  auto& body = Doc.Detail();
  auto* memo = Add<TReportMemo>(body, "memo", 0);
  memo->Stretch = true;
  memo->Font = {"Arial", 9, {}, clBlack};
  std::string text;
  for (int i = 0; i < 40; ++i) text += "word" + std::to_string(i) + " ";
  memo->Lines = text;
  memo->BottomOffset = 1000;
  Add<TReportSpacer>(body, "after", 2000, memo);
  TReportLayout layout = LayoutReport(Doc);
  const TLayoutItem m = One(layout, "memo");
  const TLayoutItem after = One(layout, "after");
  EXPECT_GT(m.Height, 2 * 3500);  // several lines of 9 pt (one line is about 3.6 mm)
  EXPECT_EQ(after.Y, m.Y + m.Height + 1000);

  // Pushed to the page end, the memo splits at a line boundary and runs on under the header.
  body.Clear();
  auto* filler = Add<TReportSpacer>(body, "filler", kBottom - kTop1 - 5000);
  memo = Add<TReportMemo>(body, "memo", 0, filler);
  memo->Stretch = true;
  memo->Font = {"Arial", 9, {}, clBlack};
  memo->Lines = text + text + text;
  layout = LayoutReport(Doc);
  const auto pieces = Pieces(layout, "memo");
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].Y, kBottom - 5000);
  EXPECT_LE(pieces[0].Height, 5000);
  EXPECT_GT(pieces[0].Height, 5000 - 4000);  // only the part of a line that does not fit is left
  EXPECT_EQ(pieces[1].Page, 1);
  EXPECT_EQ(pieces[1].Y, kTop);
  EXPECT_EQ(pieces[1].ContentOffset, pieces[0].Height);
  EXPECT_EQ(pieces[0].ContentHeight, pieces[0].Height + pieces[1].Height);
}

TEST_F(ReportLayoutTest, KeepTogetherBlocksMoveAndLongOnesRunOn) {
  const TReportUnits body1 = kBottom - kTop1, body = kBottom - kTop;
  struct Case { const char* name; bool keep; TReportUnits childHeight; int children;
                int startPage; TReportUnits startY; int endPage; TReportUnits endY; };
  const Case cases[] = {
      // 20000 do not fit into the 10000 left on page 1: the whole region moves.
      {"kept", true, 10000, 2, 1, kTop, 1, kTop + 20000},
      // Without keep-together the region starts at once; only its second child moves.
      {"loose", false, 10000, 2, 0, kBottom - 10000, 1, kTop + 10000},
      // One and a half pages: starts on a new page and continues on the next.
      {"long", true, body / 2, 3, 1, kTop, 2, kTop + body / 2},
  };
  for (const auto& c : cases) {
    Doc.Detail().Clear();
    auto* filler = Add<TReportSpacer>(Doc.Detail(), "filler", body1 - 10000);
    auto* region = Add<TReportRegion>(Doc.Detail(), "region", 0, filler);
    region->KeepTogether = c.keep;
    TReportStretchable* previous = nullptr;
    for (int i = 0; i < c.children; ++i) previous = Add<TReportSpacer>(*region, "child", c.childHeight, previous);
    const TReportLayout layout = LayoutReport(Doc);
    const auto pieces = Pieces(layout, "region");
    ASSERT_FALSE(pieces.empty()) << c.name;
    EXPECT_EQ(pieces.front().Page, c.startPage) << c.name;
    EXPECT_EQ(pieces.front().Y, c.startY) << c.name;
    EXPECT_EQ(pieces.back().Page, c.endPage) << c.name;
    EXPECT_EQ(pieces.back().Y + pieces.back().Height, c.endY) << c.name;
  }
}

TEST_F(ReportLayoutTest, PageBreaksSubreportsAndOversizedContentEnd) {
  auto& body = Doc.Detail();
  auto* a = Add<TReportSpacer>(body, "a", 1000);
  auto* brk = Add<TReportPageBreak>(body, "break", 0, a);
  auto* sub = body.Add<TReportSubReport>(std::make_unique<TReportSubReport>(body.ContainerWidth()));
  sub->Name = "sub";
  sub->ShiftRelativeTo = brk;
  sub->DetailBand().Border = {true, 1.5, clBlack};
  auto* s1 = Add<TReportSpacer>(sub->DetailBand(), "s1", 2000);
  Add<TReportSpacer>(sub->DetailBand(), "s2", 3000, s1);
  auto* tall = Add<TReportSpacer>(body, "tall", 2 * (kBottom - kTop) + 1000, sub);  // taller than a page
  Add<TReportSpacer>(body, "last", 500, tall);
  const TReportLayout layout = LayoutReport(Doc);
  EXPECT_EQ(One(layout, "a").Page, 0);
  const TLayoutItem subItem = One(layout, "sub");
  EXPECT_EQ(subItem.Page, 1);
  EXPECT_EQ(subItem.Y, kTop);
  EXPECT_EQ(subItem.Height, 5000);
  EXPECT_EQ(One(layout, "s2").Y, kTop + 2000);
  const auto tallPieces = Pieces(layout, "tall");
  // Taller than a page and not splittable: starts on a new page and runs over two more.
  ASSERT_EQ(tallPieces.size(), 3u);
  EXPECT_EQ(tallPieces[0].Page, 2);
  EXPECT_EQ(tallPieces[0].Y, kTop);
  EXPECT_EQ(tallPieces[2].Height, 1000);
  EXPECT_EQ(tallPieces[2].ContentOffset + tallPieces[2].Height, 2 * (kBottom - kTop) + 1000);
  EXPECT_EQ(One(layout, "last").Page, 4);
  EXPECT_EQ(layout.PageCount(), 5);
}

TEST_F(ReportLayoutTest, SixtyRowTableRunsOverTwoPagesRowByRow) {
  auto* grid = Add<TReportTableGrid>(Doc.Detail(), "grid", 0);
  grid->SetColCount(3);
  grid->SetColumnWidth(0, 50000);
  grid->SetCellPadding(600);
  grid->SetRowCount(60);
  for (std::size_t r = 0; r < 60; ++r) {
    grid->Rows(r).Height = 5000;
    auto* label = grid->Rows(r).Cells(1).Add<TReportLabel>();
    label->Caption = "row " + std::to_string(r + 1);
    label->AutoSize = true;
  }
  const TReportLayout layout = LayoutReport(Doc);
  ASSERT_EQ(layout.PageCount(), 2);
  // Each row is 5000 + 2 × 600 = 6200 high: (277000 - 10000) / 6200 = 43 rows fit on page 1.
  int rows[2] = {0, 0};
  for (int p = 0; p < 2; ++p)
    for (const auto& item : layout.Page(p))
      if (item.Cell == 0) {
        ++rows[p];
        EXPECT_EQ(item.Height, 6200);
        EXPECT_LE(item.Y + item.Height, kBottom);
        EXPECT_EQ(item.Width, 50000);
      } else if (item.Cell == 1) {
        EXPECT_EQ(item.Width, (185000 - 50000) / 2);
      }
  EXPECT_EQ(rows[0], 43);
  EXPECT_EQ(rows[1], 17);
  EXPECT_NE(layout.Dump().find("2 65600 30600 "), std::string::npos);  // row 44's label, inside the padding
  EXPECT_NE(layout.Dump().find(" label row 44\n"), std::string::npos);
}

TEST_F(ReportLayoutTest, AHeadingRowMovesOnWithTheRowAfterIt) {
  // Page 1's body runs from 10000 to 277000. A spacer of 255000 leaves 12000: a heading row of
  // 6200 (5000 + 2 × 600) fits, heading and first row (12400) do not.
  for (const TReportUnits spacerHeight : {245000, 255000}) {
    SCOPED_TRACE(spacerHeight);
    Doc.Detail().Clear();
    auto* spacer = Add<TReportSpacer>(Doc.Detail(), "spacer", spacerHeight);
    auto* grid = Add<TReportTableGrid>(Doc.Detail(), "grid", 0, spacer);
    grid->SetColCount(1);
    grid->SetCellPadding(600);
    grid->SetRowCount(3);
    for (std::size_t r = 0; r < 3; ++r) {
      grid->Rows(r).Height = 5000;
      auto* label = grid->Rows(r).Cells(0).Add<TReportLabel>();
      label->Caption = r == 0 ? "heading" : "row " + std::to_string(r);
      label->Name = label->Caption;
      label->AutoSize = true;
    }
    const TReportLayout layout = LayoutReport(Doc);
    const TLayoutItem heading = One(layout, "heading");
    const TLayoutItem first = One(layout, "row 1");
    if (spacerHeight == 245000) {
      // Room 22000: heading and first row stay on page 1, the second row (to 18600) too.
      EXPECT_EQ(heading.Page, 0);
      EXPECT_EQ(first.Page, 0);
    } else {
      EXPECT_EQ(heading.Page, 1);
      EXPECT_EQ(first.Page, 1);
    }
  }
}

TEST_F(ReportLayoutTest, CellsStretchTheRowAndCentreVertically) {
  auto* grid = Add<TReportTableGrid>(Doc.Detail(), "grid", 0);
  grid->SetColCount(2);
  grid->SetCellPadding(500);
  grid->SetRowCount(1);
  TReportTableRow& row = grid->Rows(0);
  row.Height = 2000;
  Add<TReportSpacer>(row.Cells(0), "tall", 8000);
  row.Cells(1).VerticalAlignment = TReportVerticalAlign::vaCenter;
  Add<TReportSpacer>(row.Cells(1), "centred", 2000);
  const TReportLayout layout = LayoutReport(Doc);
  // The tall cell stretches the row to 8000 + 2 × 500; the short one sits (8000 - 2000) / 2 lower.
  EXPECT_EQ(One(layout, "grid").Height, 9000);
  EXPECT_EQ(One(layout, "tall").Y, kTop1 + 500);
  EXPECT_EQ(One(layout, "centred").Y, kTop1 + 500 + 3000);
  EXPECT_EQ(One(layout, "centred").X, 15000 + 185000 / 2 + 500);
}

TEST_F(ReportLayoutTest, ImagesTakeTheirNaturalSizeWhenAutoSized) {
  QPicture picture;
  {
    QPainter painter(&picture);
    painter.drawRect(QRect(0, 0, 96, 48));  // one inch by half an inch at the picture's resolution
  }
  auto* image = Doc.Detail().Add<TReportImage>();
  image->Name = "picture";
  image->AutoSize = true;
  image->Picture = picture;
  const auto [w, h] = image->NaturalSize();
  EXPECT_NEAR(w, 96 * 25400 / picture.logicalDpiX(), 1);
  EXPECT_NEAR(h, 48 * 25400 / picture.logicalDpiY(), 1);
  const TLayoutItem item = One(LayoutReport(Doc), "picture");
  EXPECT_EQ(item.Width, w);
  EXPECT_EQ(item.Height, h);
  image->LoadFromBytes(QByteArray("not an image"));
  EXPECT_TRUE(image->Empty());
}

TEST_F(ReportLayoutTest, HeaderFromPageTwoFooterWithPageCountOnEveryPage) {
  Add<TReportSpacer>(Doc.Detail(), "body", (kBottom - kTop1) + (kBottom - kTop) + 1000);
  const TReportLayout layout = LayoutReport(Doc);
  ASSERT_EQ(layout.PageCount(), 3);
  EXPECT_TRUE(Pieces(layout, "header").size() == 2u);
  for (int p = 0; p < 3; ++p) {
    const auto& items = layout.Page(p);
    const bool hasHeader = std::any_of(items.begin(), items.end(), [](const TLayoutItem& i) { return i.Component->Name == "header"; });
    EXPECT_EQ(hasHeader, p > 0);
    const auto footer = std::find_if(items.begin(), items.end(), [](const TLayoutItem& i) { return i.Component->Name == "page"; });
    ASSERT_NE(footer, items.end());
    EXPECT_EQ(footer->Text, "Page " + std::to_string(p + 1) + " of 3");
    EXPECT_EQ(footer->Y, 297000 - 10000 - 10000 + 6000);
    EXPECT_EQ(footer->Width, 185000);  // right-justified: keeps its full width
  }
  const std::string dump = layout.Dump();
  EXPECT_NE(dump.find("2 15000 10000 "), std::string::npos);  // the header at the top margin
  EXPECT_NE(dump.find(" label Page 3 of 3\n"), std::string::npos);
}

TEST_F(ReportLayoutTest, EmptyBodyGivesOnePageAndNoRoomIsAnError) {
  EXPECT_EQ(LayoutReport(Doc).PageCount(), 1);
  Doc.Footer().Height = 290000;
  EXPECT_THROW(LayoutReport(Doc), EReportError);
}
