// Table kinds: the definition's columns, widths and sort indexes, the rows of the content, their
// sorts, the combo entries a choice takes from them and the records of the format versions.
#include <gtest/gtest.h>

#include "uniobject/PropertyList.h"
#include "uniobject/PropertyListShort.h"
#include "uniobject/PropertyDateKinds.h"
#include "uniobject/PropertyNumberKinds.h"
#include "uniobject/PropertyTableKinds.h"
#include "uniobject/PropertyTextKinds.h"
#include "uniobject/UniversalList.h"
#include "UniListTestSupport.h"

namespace korvant {
namespace {

// A definition with the columns A (text, ID 1), B (long integer, ID 2) and C (text, ID 3).
void AddColumns(TPr_Table& aTable) {
  // IDs count from 1 here while the tests address columns by position from 0, so B is ID 2 at
  // index 1. Mixing the two up picks a neighbouring column instead of failing.
  aTable.HeaderRow().NewItem(1, u"A", TPropertyKind::pkText);
  aTable.HeaderRow().NewItem(2, u"B", TPropertyKind::pkLongInt);
  aTable.HeaderRow().NewItem(3, u"C", TPropertyKind::pkText);
}

// Collects the IDs in position order, so one comparison checks both which columns are left and
// where they stand.
std::vector<std::int32_t> ColIDs(const TPr_Table& aTable) {
  std::vector<std::int32_t> ids;
  for (int i = 0; i < aTable.ColCount(); ++i) ids.push_back(aTable.GetCol(i)->ID());
  return ids;
}

TEST(TableKinds, ColumnWidthsAndSortIndexes) {
  TPr_Table table(1, u"T", nullptr);
  EXPECT_TRUE(table.ShowVerticalGridLines() && table.ShowHorizontalGridLines() && table.RowSizing() &&
              table.ColSizing());
  // Four switches are on and 30 is 16 + 8 + 4 + 2, one bit for each of them.
  EXPECT_EQ(table.FormatDef(), 30);
  // No column exists yet, so index 5 is out of range. The getters answer the defaults, 64 for the
  // width and 0 for the sort index, instead of reporting an error.
  EXPECT_EQ(table.GetColWidth(5), 64);
  EXPECT_EQ(table.GetColSortIndex(5), 0);
  table.SetStatus_Changed(false);
  // With no column at index 0 the width is dropped: the list stays empty and the change mark stays
  // off.
  table.SetColWidth(0, 80);
  EXPECT_EQ(table.ColWidths().Count(), 0);
  EXPECT_FALSE(table.Status_Changed());

  AddColumns(table);
  // One width set on an existing column is enough to find both parallel lists at full length: the
  // neighbours show the default 64 and the sort indexes are three zeros. Code that walks the
  // columns can rely on an entry for each.
  table.SetColWidth(1, 80);
  EXPECT_EQ(table.ColWidths().Items(), (std::vector<std::int32_t>{64, 80, 64}));
  EXPECT_EQ(table.ColSortIndexes().Items(), (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_TRUE(table.Status_Changed());
  // A negative index counts as a static sort order too; any test for "is sorted" has to compare
  // with zero, not with greater than zero.
  table.SetColSortIndex(2, -1);
  EXPECT_TRUE(table.ExistsStaticSortOrder());

  // An unknown ID changes nothing. Removing ID 2 then has to take position 1 out of both lists as
  // well: the widths 64, 80, 64 become 64, 64 and the sort indexes 0, 0, -1 become 0, -1.
  // Otherwise C would inherit the values of B.
  table.DeleteColByID(99);
  EXPECT_EQ(table.ColCount(), 3);
  table.DeleteColByID(2);
  EXPECT_EQ(ColIDs(table), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(table.ColWidths().Items(), (std::vector<std::int32_t>{64, 64}));
  EXPECT_EQ(table.ColSortIndexes().Items(), (std::vector<std::int32_t>{0, -1}));

  // The switches change their bit without the change mark.
  table.SetStatus_Changed(false);
  // Row sizing is the bit of value 8, so 30 - 8 leaves 22 and the other three switches stay on.
  table.SetRowSizing(false);
  EXPECT_EQ(table.FormatDef(), 22);
  EXPECT_FALSE(table.Status_Changed());
}

TEST(TableKinds, SortHeaderAndMoveColCarryTheParallelLists) {
  TPr_Table table(1, u"T", nullptr);
  AddColumns(table);
  // The sort orders belong to A, B and C in turn, so sorting gives B (1), C (2), A (3). The widths
  // 10, 20, 30 must follow their columns and become 20, 30, 10; the sort indexes 1, 2, 3 become 2,
  // 3, 1.
  const std::int16_t orders[] = {3, 1, 2};
  for (int i = 0; i < 3; ++i) {
    table.GetCol(i)->SetPropSortOrder(orders[i]);
    table.SetColWidth(i, 10 * (i + 1));
    table.SetColSortIndex(i, i + 1);
  }
  table.SortHeader();
  EXPECT_EQ(ColIDs(table), (std::vector<std::int32_t>{2, 3, 1}));
  EXPECT_EQ(table.ColWidths().Items(), (std::vector<std::int32_t>{20, 30, 10}));
  EXPECT_EQ(table.ColSortIndexes().Items(), (std::vector<std::int32_t>{2, 3, 1}));
  // The column is taken out first and lands at index 2 of the result: the IDs 2, 3, 1 turn into 3,
  // 1, 2, and the widths 20, 30, 10 into 30, 10, 20.
  table.MoveCol(0, 2);
  EXPECT_EQ(ColIDs(table), (std::vector<std::int32_t>{3, 1, 2}));
  EXPECT_EQ(table.ColWidths().Items(), (std::vector<std::int32_t>{30, 10, 20}));
}

TEST(TableKinds, RowIDsSortOrdersAndHeights) {
  TPr_Table_Short rows(nullptr, nullptr);
  // Without rows the maximum is a value just above the smallest 32-bit integer, so a caller must
  // not take the result for the ID of a real row.
  EXPECT_EQ(rows.CalcMaxRowID(), -2147483647);
  EXPECT_EQ(rows.NewRow(false, 0)->PropSortOrder(), 1);
  EXPECT_EQ(rows.NewRow(false, 0)->PropSortOrder(), 2);
  rows.Clear();
  // With true as first argument the rows get provisional negative IDs that count downwards from
  // -1, in contrast to the sort orders above, which count upwards from 1.
  rows.NewRow(true, 0);
  rows.NewRow(true, 0);
  EXPECT_EQ(rows.GetRow(0)->RowID(), -1);
  EXPECT_EQ(rows.GetRow(1)->RowID(), -2);
  // With -1 and -2 taken, a positive start still leads to a negative ID, the next one down. A
  // negative start that is free, such as -10, comes back unchanged.
  EXPECT_EQ(rows.FindNextFreeRowID(5), -3);
  EXPECT_EQ(rows.FindNextFreeRowID(-10), -10);
  EXPECT_EQ(rows.CalcMaxRowID(), -1);
  EXPECT_EQ(rows.IndexOfRowID(-2), 1);

  rows.SetRowHeight(1, 30);
  EXPECT_EQ(rows.GetRowHeight(1), 30);
  EXPECT_TRUE(rows.Status_Changed());
  // A refused index is reported and answers -1 (nothing set).
  TRecordingHook hook;
  // The hook collects from here on. Getter and setter report one message each, which makes the two
  // counted below.
  EXPECT_EQ(rows.GetRowHeight(7), -1);
  rows.SetRowHeight(7, 30);
  EXPECT_EQ(hook.Messages().size(), 2u);

  // The new row pushes the two others back by one, so its index is 0 and the former last row now
  // stands at index 2.
  TRowPropertyList_Short* inserted = rows.InsertRow(0);
  ASSERT_NE(inserted, nullptr);
  EXPECT_EQ(rows.IndexOfRow(inserted), 0);
  EXPECT_EQ(rows.InsertRow(9), nullptr);
  // Renumbers by position, counting from 1: the row at index 2 gets 3 although it was created as
  // the second one.
  rows.UpdateRowSortOrder();
  EXPECT_EQ(rows.GetRow(2)->PropSortOrder(), 3);
  EXPECT_EQ(rows.RemoveRow(inserted), 0);
  EXPECT_EQ(rows.RowCount(), 2);
  // The amount is counted on top of the rows present: two rows plus 20 need room for at least 22.
  // A request for zero is refused with false.
  EXPECT_FALSE(rows.ReserveRowCapacity(0));
  EXPECT_TRUE(rows.ReserveRowCapacity(20));
  EXPECT_GE(rows.RowCapacity(), 22);
}

// Rows with a text cell (column 1) and a number cell (column 2), in the given values.
void FillRows(TPr_Table_Short& aRows, TPr_Table& aTable, const std::vector<std::pair<const char16_t*, int>>& aValues) {
  // The rows must be bound to a definition whose first two columns are text and long integer,
  // because NewRow_WithDefaultValues takes the cells from it and the casts below expect just these
  // kinds at positions 0 and 1.
  for (const auto& [text, number] : aValues) {
    TRowPropertyList_Short* row = aRows.NewRow_WithDefaultValues(0);
    dynamic_cast<TPr_Text_Short*>(row->Get(0))->SetValue_Text(text);
    dynamic_cast<TPr_LongInt_Short*>(row->Get(1))->SetValue_LongInt(number);
  }
  (void)aTable;
}

std::vector<std::u16string> Texts(const TPr_Table_Short& aRows) {
  std::vector<std::u16string> texts;
  // The text of the first cell stands for its whole row, so the resulting list shows the row order
  // after a sort.
  for (int i = 0; i < aRows.RowCount(); ++i)
    texts.push_back(dynamic_cast<TPr_Text_Short*>(aRows.GetCell(i, 0))->Value_Text());
  return texts;
}

TEST(TableKinds, RowSortByColumn) {
  TPr_Table table(1, u"T", nullptr);
  AddColumns(table);
  // Added before the rows are filled, so that their cells include one of a kind that cannot be
  // sorted by.
  table.HeaderRow().NewItem(4, u"G", TPropertyKind::pkGraphicLink);
  TPr_Table_Short rows(&table, nullptr);
  FillRows(rows, table, {{u"b", 2}, {u"c", 1}, {u"a", 3}});
  ASSERT_EQ(rows.GetRow(0)->Count(), 4);
  // The first argument is a column ID, not a position: 1 is the text column A, 2 the number column
  // B.
  rows.RowSortByCol(1, true, nullptr);
  EXPECT_EQ(Texts(rows), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  rows.RowSortByCol(1, false, nullptr);
  EXPECT_EQ(Texts(rows), (std::vector<std::u16string>{u"c", u"b", u"a"}));
  // The numbers are c = 1, b = 2, a = 3, so ascending by number is the reverse of ascending by
  // text. A sort that used the wrong column would show here.
  rows.RowSortByCol(2, true, nullptr);
  EXPECT_EQ(Texts(rows), (std::vector<std::u16string>{u"c", u"b", u"a"}));
  rows.RowSortByCol(2, false, nullptr);
  EXPECT_EQ(Texts(rows), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  // Graphic links and missing columns leave the order alone.
  rows.RowSortByCol(4, true, nullptr);
  rows.RowSortByCol(77, true, nullptr);
  EXPECT_EQ(Texts(rows), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  // The sorts by value moved the rows but left their own sort orders 1, 2, 3 alone, which is why
  // the order of creation b, c, a can be restored.
  rows.RowSortOrderSort();
  EXPECT_EQ(Texts(rows), (std::vector<std::u16string>{u"b", u"c", u"a"}));
}

TEST(TableKinds, ChoiceTakesTheRowsAsComboEntries) {
  TUniversalList choosers;
  TUniversalObject* chooser = choosers.NewItem(12, 0, 1, u"Auswahl");
  TPr_Table table(1, u"T", nullptr);
  AddColumns(table);
  // The table has to hang on the object with ID 12, since the choice finds its rows through that
  // ID in the list of objects.
  auto* rows = dynamic_cast<TPr_Table_Short*>(chooser->PreparePropertyListShort().NewItem(&table, TPropertyKind::pkTable));
  ASSERT_NE(rows, nullptr);
  FillRows(*rows, table, {{u"rot", 1}, {u"grün", 2}});
  TPr_Choose choice(5, u"Farbe", nullptr);
  choice.SetChooseObjectID(12);
  TComboItems items;
  const auto text = [](const TPropertyObject_Short* aValue) { return aValue->GetValueAsString(); };
  // The third argument is the row ID to look up and the result is the position of its entry: the
  // second row has the ID -2, hence 1. ID 5 belongs to no row and gives -1 below.
  EXPECT_EQ(choice.UpdateComboItems(&items, &choosers, -2, text), 1);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].first, u"rot");
  EXPECT_EQ(items[1].first, u"grün");
  // The entry holds the address of the table's row, not a copy, so the entries are usable only as
  // long as the rows exist.
  EXPECT_EQ(items[1].second, rows->GetRow(1));
  EXPECT_EQ(choice.UpdateComboItems(&items, &choosers, 5, text), -1);
}

TEST(TableKinds, ValueTransferAndCopies) {
  TPr_Table table(1, u"T", nullptr);
  AddColumns(table);
  TPr_Table_Short rows(&table, nullptr);
  FillRows(rows, table, {{u"x", 1}, {u"y", 2}});
  rows.SetViewHeight(40);
  TPr_Table_Short copy(&table, nullptr);
  // The transfer takes over the row IDs and the view height along with the cells; the copied rows
  // are not numbered anew.
  EXPECT_TRUE(copy.AssignValue(&rows));
  EXPECT_EQ(Texts(copy), (std::vector<std::u16string>{u"x", u"y"}));
  EXPECT_EQ(copy.GetRow(1)->RowID(), -2);
  EXPECT_EQ(copy.ViewHeight(), 40);
  TPr_Text_Short text(nullptr, nullptr);
  // A source of another kind is refused with false, but the target does not keep its content: it
  // is empty afterwards.
  EXPECT_FALSE(copy.AssignValue(&text));
  EXPECT_EQ(copy.RowCount(), 0);
  EXPECT_EQ(copy.CompareValue(&rows), -2);
  EXPECT_EQ(copy.GetValueAsString(), u"Tabelle");

  table.SetColWidth(2, 99);
  table.SetViewHeight(7);
  TPr_Table other(2, u"", nullptr);
  other.Assign(table);
  EXPECT_EQ(ColIDs(other), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(other.GetColWidth(2), 99);
  EXPECT_EQ(other.ViewHeight(), 7);
  EXPECT_EQ(other.Name(), u"T");
  // Assign copies a whole definition and raises on a foreign class, whereas AssignValue above
  // answers false.
  EXPECT_THROW(other.Assign(TPr_Image(3, u"", nullptr)), std::bad_cast);
}

TEST(TableKinds, RecordsOfTheVersions) {
  TPropertyList list;
  auto* table = dynamic_cast<TPr_Table*>(list.NewItem(1, u"T", TPropertyKind::pkTable));
  ASSERT_NE(table, nullptr);
  AddColumns(*table);
  table->SetColWidth(1, 80);
  table->SetColSortIndex(0, 2);
  table->SetViewHeight(50);
  table->SetDefaultRowHeight(18);
  struct Case {
    int Version;
    std::int32_t SortIndex0;
    std::int16_t ViewHeight;
  };
  for (const Case& c : {Case{17, 2, 50}, Case{16, 2, 50}, Case{15, 2, 50}}) {
    TUniMemoryStream stream;
    list.SaveTo_Stream(stream, c.Version);
    // Position 0 holds the section's tag, which LoadFrom_Stream expects to be consumed already.
    stream.SetPosition(1);
    TPropertyList back;
    ASSERT_TRUE(back.LoadFrom_Stream(stream, c.Version)) << c.Version;
    // The records carry no gap between them, so a load that left or took a byte too many would
    // shift whatever follows.
    EXPECT_EQ(stream.BytesLeft(), 0u) << c.Version;
    auto* b = dynamic_cast<TPr_Table*>(back[0]);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(ColIDs(*b), (std::vector<std::int32_t>{1, 2, 3})) << c.Version;
    EXPECT_EQ(b->GetColWidth(1), 80) << c.Version;
    EXPECT_EQ(b->GetColSortIndex(0), c.SortIndex0) << c.Version;
    EXPECT_EQ(b->ColSortIndexes().Count(), 3) << c.Version;
    EXPECT_EQ(b->DefaultRowHeight(), 18);
    EXPECT_EQ(b->ViewHeight(), c.ViewHeight) << c.Version;
  }

  // Version 10: no sort indexes and no view height. Behind tag and kind: ID 1, status, verdict,
  // update stamp and number, status byte, sort order, empty name, format, security, end tag; then
  // the format bits, an empty column section, one width, the three sizes.
  TUniMemoryStream old(BytesFromHex(
      "01000000 00 00 0000000000000000 0000 00 0000 00000000 00000000 00000000 08 "
      "1E000000 05 00000000 06 15 01000000 50000000 18000000 40000000 12000000"));
  TPr_Table oldTable(1, u"", nullptr);
  // Set beforehand so that the -1 expected below proves a reset: a field the version lacks must
  // not keep the value the object had before loading.
  oldTable.SetViewHeight(3);
  oldTable.LoadFrom_Stream(old, 10);
  EXPECT_EQ(old.BytesLeft(), 0u);
  EXPECT_EQ(oldTable.ColCount(), 0);
  // The width list comes with its own count and is not fitted to the columns, so one width remains
  // beside zero columns.
  EXPECT_EQ(oldTable.ColWidths().Items(), std::vector<std::int32_t>{80});
  EXPECT_EQ(oldTable.ColSortIndexes().Count(), 0);
  EXPECT_EQ(oldTable.HeaderRowHeight(), 24);
  EXPECT_EQ(oldTable.DefaultColWidth(), 64);
  EXPECT_EQ(oldTable.DefaultRowHeight(), 18);
  EXPECT_EQ(oldTable.ViewHeight(), -1);

  TPropertyList_Short values;
  auto* rows = dynamic_cast<TPr_Table_Short*>(values.NewItem(table, TPropertyKind::pkTable));
  FillRows(*rows, *table, {{u"x", 1}, {u"y", 2}});
  rows->SetViewHeight(9);
  TUniMemoryStream stream;
  values.SaveTo_Stream(stream, 17);
  const std::string image = stream.AsString();
  stream.SetPosition(1);
  // This list knows no definition, so the kinds of the cells have to come from the stored record
  // itself.
  TPropertyList_Short back;
  ASSERT_TRUE(back.LoadFrom_Stream(stream, 17));
  auto* b = dynamic_cast<TPr_Table_Short*>(back[0]);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Texts(*b), (std::vector<std::u16string>{u"x", u"y"}));
  EXPECT_EQ(b->GetRow(1)->RowID(), -2);
  EXPECT_EQ(b->ViewHeight(), 9);

  // Every cut image, and a row count far beyond the bytes, is refused without a crash.
  TRecordingHook hook;
  // The longest part still lacks the last byte of the image, so no pass ever sees a complete
  // record.
  for (std::size_t cut = 1; cut + 1 < image.size(); cut += 3) {
    TUniMemoryStream part(std::string_view(image).substr(1, cut));
    TPropertyList_Short partial;
    EXPECT_FALSE(partial.LoadFrom_Stream(part, 17)) << cut;
  }
  TPr_Table_Short hostile(nullptr, nullptr);
  TUniMemoryStream header;
  // The qualified call writes the base class's header alone, so the row count can be appended
  // right behind it. The first two bytes, tag and kind, are cut off below because a property's own
  // load starts after them.
  hostile.TPropertyObject_Short::SaveTo_Stream(header, 17);
  TUniMemoryStream huge(header.AsString().substr(2) + BytesFromHex("FFFFFF7F 00"));
  // Loading the property directly lets the read error through, while the list's load above turns
  // failures into false. No row may be left behind.
  EXPECT_THROW(hostile.LoadFrom_Stream(huge, 17), EStreamReadError);
  EXPECT_EQ(hostile.RowCount(), 0);
}

}  // namespace
}  // namespace korvant

namespace korvant {
namespace {

TEST(TableKinds, SortByTheDefinitionsSortIndexes) {
  TPr_Table table(1, u"T", nullptr);
  AddColumns(table);
  // A ascending as second rank, B descending as first.
  table.SetColSortIndex(0, 2);
  table.SetColSortIndex(1, -1);
  TPr_Table_Short rows(&table, nullptr);
  FillRows(rows, table, {{u"d", 1}, {u"c", 2}, {u"b", 1}, {u"a", 2}, {u"e", 3}});
  // B descending puts e (3) first, then the rows with 2, then those with 1. Within equal numbers A
  // decides ascending: a before c, b before d.
  rows.RowSortByTypDefinition(nullptr);
  EXPECT_EQ(Texts(rows), (std::vector<std::u16string>{u"e", u"a", u"c", u"b", u"d"}));
  // Without ranked columns nothing moves.
  table.SetColSortIndex(0, 0);
  table.SetColSortIndex(1, 0);
  // Back to the order of creation first, so that an unwanted sort by the old ranks would be
  // visible in the result.
  rows.RowSortOrderSort();
  rows.RowSortByTypDefinition(nullptr);
  EXPECT_EQ(Texts(rows), (std::vector<std::u16string>{u"d", u"c", u"b", u"a", u"e"}));
}

TEST(TableKinds, CountOfExistingValues) {
  TPropertyList columns;
  TPropertyObject* date = columns.NewItem(1, u"D", TPropertyKind::pkDate);
  TPropertyObject* stamp = columns.NewItem(2, u"S", TPropertyKind::pkDateTime);
  TPropertyObject* text = columns.NewItem(3, u"T", TPropertyKind::pkText);
  TPr_Table_Short rows(nullptr, nullptr);
  const double days[] = {45000.0, 45000.0, 45001.0};
  for (double day : days) {
    // The table has no definition, so the cells are added by hand; their order date, time stamp,
    // text gives the cell positions 0, 1 and 2 used for counting.
    TRowPropertyList_Short* row = rows.NewRow(true, 0);
    dynamic_cast<TPr_Date_Short*>(row->NewItem(date, TPropertyKind::pkDate))->SetValue_Date(day);
    dynamic_cast<TPr_DateTime_Short*>(row->NewItem(stamp, TPropertyKind::pkDateTime))->SetValue_DateTime(day);
    dynamic_cast<TPr_Text_Short*>(row->NewItem(text, TPropertyKind::pkText))->SetValue_Text(u"Ab");
  }
  auto dateValue = CreateShortPropertyClass(TPropertyKind::pkDate, date, nullptr);
  dynamic_cast<TPr_Date_Short*>(dateValue.get())->SetValue_Date(45000.0);
  // Two of the three rows hold 45000.
  EXPECT_EQ(rows.CountOfExistingValues(0, dateValue.get()), 2);
  auto stampValue = CreateShortPropertyClass(TPropertyKind::pkDateTime, stamp, nullptr);
  dynamic_cast<TPr_DateTime_Short*>(stampValue.get())->SetValue_DateTime(45000.0);
  // The time stamps give 0 although two rows hold the very same number, so this count is no test
  // for duplicates in a date-time column.
  EXPECT_EQ(rows.CountOfExistingValues(1, stampValue.get()), 0);
  TPr_Text_Short exact(nullptr, nullptr), otherCase(nullptr, nullptr);
  exact.SetValue_Text(u"Ab");
  otherCase.SetValue_Text(u"ab");
  EXPECT_EQ(rows.CountOfExistingValues(2, &exact), 3);
  EXPECT_EQ(rows.CountOfExistingValues(2, &otherCase), 0);
  // A value of a kind that does not fit the column counts as not found; no error is raised.
  EXPECT_EQ(rows.CountOfExistingValues(0, &exact), 0);
}

}  // namespace
}  // namespace korvant
