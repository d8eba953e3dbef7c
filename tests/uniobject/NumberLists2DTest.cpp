// Number tables: row checks, duplicates, sorted arrival, sorting by a column, images.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "uniobject/NumberLists2D.h"
#include "UniListTestSupport.h"

namespace korvant {
namespace {

// The caller owns the detached row. NewItem copies what it is handed, so a temporary passed as
// RowOf(...).get() may die at the end of the statement.
std::unique_ptr<TIntegerList> RowOf(std::initializer_list<std::int32_t> values) {
  auto row = std::make_unique<TIntegerList>();
  for (auto v : values) row->NewItem(v);
  return row;
}

std::vector<std::vector<std::int32_t>> Rows(const TIntegerList2D& t) {
  std::vector<std::vector<std::int32_t>> out;
  for (int r = 0; r < t.RowCount(); ++r) out.push_back(t.GetRow(r)->Items());
  return out;
}

TEST(NumberList2D, RowCheckAndDuplicates) {
  TRecordingHook hook;
  TIntegerList2D t(3);
  // A row must have exactly as many values as the table has columns: two values against three
  // columns add nothing, answer nullptr and report the needed count.
  EXPECT_EQ(t.NewItem(RowOf({1, 2}).get()), nullptr);
  EXPECT_EQ(hook.LastText(), "Das gegebene Listenelement hat nicht die richtige Länge! ( 3 Spalten sind erforderlich)");
  hook.Clear();
  t.SetDuplicates(false);
  auto row = RowOf({1, 2, 3});
  TIntegerList* added = t.NewItem(row.get());
  ASSERT_NE(added, nullptr);
  EXPECT_NE(added, row.get());  // a copy; the caller keeps its row
  // With duplicates off, a row equal in all its columns is refused without a message, unlike a row
  // of the wrong length.
  EXPECT_EQ(t.NewItem(row.get()), nullptr);
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_EQ(t.RowCount(), 1);
}

TEST(NumberList2D, SortedArrivalAndColumnSort) {
  TIntegerList2D t(2);
  t.SetSorted(true);
  for (auto [key, tag] : {std::pair{5, 1}, {2, 2}, {5, 3}, {1, 4}}) t.NewItem(RowOf({key, tag}).get());
  // The two rows with key 5 stay in the order they arrived, tag 1 before tag 3.
  EXPECT_EQ(Rows(t), (std::vector<std::vector<std::int32_t>>{{1, 4}, {2, 2}, {5, 1}, {5, 3}}));

  TIntegerList2D u(2);
  u.NewItem(RowOf({1, 9}).get());
  u.NewItem(RowOf({2, 3}).get());
  u.DoSortAllItems(1);
  // Column 1 decides here: 3 sorts before 9, although column 0 alone would leave the rows as they
  // were.
  EXPECT_EQ(Rows(u), (std::vector<std::vector<std::int32_t>>{{2, 3}, {1, 9}}));
  u.DoSortAllItems(2);  // no such column: nothing changes
  EXPECT_EQ(Rows(u), (std::vector<std::vector<std::int32_t>>{{2, 3}, {1, 9}}));
}

TEST(NumberList2D, DoubleTableSearchesByInteger) {
  TDoubleList2D t(1);
  t.NewItem()->Put(0, 3.5);
  // The stored 3.5 must not be cut down to 3 and match; only the exact 3.0 added next, in row 1,
  // is found.
  EXPECT_EQ(t.IndexOfNumber(3, 0), -1);
  t.NewItem()->Put(0, 3.0);
  EXPECT_EQ(t.IndexOfNumber(3, 0), 1);
  EXPECT_EQ(t.IndexOfNumber(3, 1), -1);
  EXPECT_TRUE(t.SearchAndReplace(3, 4, 0));
  EXPECT_EQ(t.Get(1, 0), 4.0);
  EXPECT_TRUE(t.RemoveByNumber(4, 0));
  EXPECT_EQ(t.RowCount(), 1);
}

TEST(NumberList2D, ImagesRoundTripAndHostileImages) {
  TIntegerList2D empty(2);
  TUniMemoryStream es;
  empty.SaveTo_MemoryStream(es, true);
  EXPECT_EQ(empty.GetSaveSize(), 8);
  // Tag 16, the column count in four bytes with the low byte first, two flag bytes, then the row
  // count in four bytes. The first flag is the sorted switch: it reads 01 in the sorted table
  // below.
  EXPECT_EQ(Hex(es.AsString()), "16 02 00 00 00 00 01 00 00 00 00");

  TIntegerList2D t(2);
  t.NewItem(RowOf({7, -1}).get());
  t.NewItem(RowOf({3, 4}).get());
  t.SetSorted(true);  // sorts now: [3,4], [7,-1]
  TUniMemoryStream s;
  t.SaveTo_MemoryStream(s, true);
  EXPECT_EQ(Hex(s.AsString()),
            "16 02 00 00 00 01 01 02 00 00 00 "
            "15 02 00 00 00 03 00 00 00 04 00 00 00 "
            "15 02 00 00 00 07 00 00 00 FF FF FF FF");
  // Loading starts behind the tag byte. The column count comes from the image, so a table made
  // with 0 columns ends with 2.
  s.SetPosition(1);
  TIntegerList2D back(0);
  ASSERT_TRUE(back.LoadFrom_MemoryStream(s));
  EXPECT_TRUE(back.Sorted());
  EXPECT_EQ(back.ColCount(), 2);
  EXPECT_EQ(Rows(back), Rows(t));

  TRecordingHook hook;
  const std::string bytes = s.AsString().substr(1);
  // Without its tag the image has 10 header bytes and two rows of 13. A cut at 23 or later holds
  // the whole first row, yet the table must end empty.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    TIntegerList2D l(5);
    TUniMemoryStream c(bytes.substr(0, cut));
    EXPECT_FALSE(l.LoadFrom_MemoryStream(c)) << cut;
    EXPECT_EQ(l.RowCount(), 0) << cut;
  }
  EXPECT_EQ(hook.LastText(), "Beim Laden des Memory-Streams der IntegerListe2D ist ein Fehler aufgetreten.");
  TIntegerList2D huge(1);
  // One column and a row count of 2147483647 with no rows behind it: the load must fail without
  // reserving room for the announced rows.
  TUniMemoryStream h(std::string("\x01\x00\x00\x00\x00\x01\xFF\xFF\xFF\x7F", 10));
  EXPECT_FALSE(huge.LoadFrom_MemoryStream(h));
  EXPECT_EQ(huge.RowCapacity(), 0);
}

TEST(NumberList2D, PutRowFreesTheReplacedRowAndTakeRowHandsOver) {
  TRecordingHook hook;
  TIntegerList2D t(1);
  t.NewItem(RowOf({1}).get());
  EXPECT_TRUE(t.PutRow(0, RowOf({2})));
  EXPECT_EQ(t.Get(0, 0), 2);
  // A row of the wrong width is refused and the old one stays, so TakeRow still hands out the 2.
  EXPECT_FALSE(t.PutRow(0, RowOf({2, 3})));
  auto taken = t.TakeRow(0);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->At(0), 2);
  EXPECT_EQ(t.RowCount(), 0);
}

}  // namespace
}  // namespace korvant
