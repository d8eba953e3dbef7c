// Guards the column-shoe catalogue: the shoes and their fire rows as read from the file, NULL
// values, duplicate keys, a fire class outside its range, missing tables and columns, and the
// product page per language.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CatalogTestSupport.h"
#include "catalog/ColumnDbProvider.h"

using namespace korvant;

namespace {

// The id columns carry no PRIMARY KEY and ColumnShoe_Id no foreign key, so a test can insert the
// same id twice or a fire row for a shoe that does not exist. SQLite keeps text that it cannot
// convert even in an INTEGER or REAL column, which is what lets the bad-text cases store 'abc' at
// all.
const std::string kTables = R"(
CREATE TABLE ColumnShoe (id INTEGER, Name TEXT, RefNo TEXT, RefNoInsertCorner TEXT, RefNoInsertSide TEXT,
  RefNoBush TEXT, ModelFile TEXT, ThreadSize REAL, StirrupPos1_2 REAL, OverlapLength REAL, ResistanceSteel REAL,
  MinEdgeDistance REAL, MinSpacing1ETA REAL, MinSpacing1Geo REAL, MinSpacing2ETA REAL, MinSpacing2Geo REAL,
  MinSpacing3ETA REAL, MinSpacing3Geo REAL, MinJointHeight REAL, StdJointHeight REAL, Thickness REAL, Height REAL,
  FrontBarDiameter REAL, FrontBarTop REAL, FrontBarEdgeDistance REAL, FrontBarCornerDistance REAL,
  FrontBarRadialDistance REAL, RearBarDiameter REAL, RearBarBottom REAL, RearBarDistance REAL, Unused TEXT);
CREATE TABLE ColumnShoeFire (id INTEGER, ColumnShoe_Id INTEGER, MinColumnDimension REAL, FireClass INTEGER,
  Temperature REAL, FactorAnchor REAL, FactorScrew REAL);
)";

// Shoe 24 with every value distinct, so that a column read into the wrong field shows.
const std::string kShoe24 =
    "INSERT INTO ColumnShoe VALUES (24, 'CS 24', 'R1', 'R2', 'R3', 'R4', 'cs24.3ds', 24, 1, 2, 3, 4, 5, 6, 7, 8, 9,"
    " 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 'x');";

// The order here must follow the columns of kTables from ThreadSize to RearBarDistance, because
// the tests compare the result by position. A new numeric column needs an entry here, a value in
// kShoe24 and a larger count in the NULL check, which expects 23 zeros.
std::vector<double> Numbers(const TDbColumnShoe& s) {
  return {s.ThreadSize(), s.StirrupPos1_2(), s.OverlapLength(), s.ResistanceSteel(), s.MinEdgeDistance(),
          s.MinSpacing1ETA(), s.MinSpacing1Geo(), s.MinSpacing2ETA(), s.MinSpacing2Geo(), s.MinSpacing3ETA(),
          s.MinSpacing3Geo(), s.MinJointHeight(), s.StdJointHeight(), s.Thickness(), s.Height(),
          s.FrontBarDiameter(), s.FrontBarTop(), s.FrontBarEdgeDistance(), s.FrontBarCornerDistance(),
          s.FrontBarRadialDistance(), s.RearBarDiameter(), s.RearBarBottom(), s.RearBarDistance()};
}

}  // namespace

TEST(ColumnShoeProvider, ShoeWithItsFireRows) {
  // The third fire row names shoe 30, which has no ColumnShoe row. It must still be loaded, so
  // fire rows are not matched against the shoes while reading.
  TempDb file(kTables + kShoe24 +
              "INSERT INTO ColumnShoeFire VALUES (1, 24, 300, 2, 450.5, 0.8, 0.7), (2, 24, 400, 6, 620, 0.5, 0.4),"
              " (3, 30, 300, 0, 20, 1, 1);");
  TColumnDbProvider provider;
  ASSERT_TRUE(provider.LoadFromSqLite(file.Path()));
  ASSERT_EQ(provider.ColumnShoes().Count(), 1);
  const TDbColumnShoe* shoe = provider.ColumnShoes().GetById(24);
  ASSERT_NE(shoe, nullptr);
  EXPECT_EQ((std::vector<std::string>{shoe->Name(), shoe->RefNo(), shoe->RefNoInsertCorner(), shoe->RefNoInsertSide(),
                                      shoe->RefNoBush(), shoe->ModelFile()}),
            (std::vector<std::string>{"CS 24", "R1", "R2", "R3", "R4", "cs24.3ds"}));
  // The stored value tells which column was read: MinSpacing1Geo is the seventh getter and must
  // give 6, so a swap with MinSpacing1ETA would show 5 there.
  EXPECT_EQ(Numbers(*shoe), (std::vector<double>{24, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                                 20, 21, 22}));
  EXPECT_EQ(provider.ColumnShoes().GetById(25), nullptr);

  // Mirrors one ColumnShoeFire row with the class already converted: the stored integers 2, 6 and
  // 0 must come back as R60, R240 and None.
  struct Fire {
    int id, shoe;
    double minDim;
    TFireResistanceClassType cls;
    double temperature, anchor, screw;
  };
  const Fire expected[] = {
      {1, 24, 300, TFireResistanceClassType::R60, 450.5, 0.8, 0.7},
      {2, 24, 400, TFireResistanceClassType::R240, 620, 0.5, 0.4},
      {3, 30, 300, TFireResistanceClassType::None, 20, 1, 1},
  };
  ASSERT_EQ(provider.ColumnShoeFire().Count(), 3);
  for (const Fire& f : expected) {
    // Rows are fetched by their own id, not by position, so this loop does not depend on the order
    // in which they were loaded.
    const TDbColumnShoeFire* row = provider.ColumnShoeFire().GetById(f.id);
    ASSERT_NE(row, nullptr) << f.id;
    EXPECT_EQ(row->ColumnShoeId(), f.shoe) << f.id;
    EXPECT_EQ(row->MinColumnDimension(), f.minDim) << f.id;
    EXPECT_EQ(row->FireClass(), f.cls) << f.id;
    EXPECT_EQ(row->Temperature(), f.temperature) << f.id;
    EXPECT_EQ(row->FactorAnchor(), f.anchor) << f.id;
    EXPECT_EQ(row->FactorScrew(), f.screw) << f.id;
  }
}

TEST(ColumnShoeProvider, EmptyTablesNullsAndDuplicateKeys) {
  {
    TempDb file(kTables);
    TColumnDbProvider provider;
    EXPECT_TRUE(provider.LoadFromSqLite(file.Path()));
    EXPECT_TRUE(provider.ColumnShoes().IsEmpty());
    EXPECT_TRUE(provider.ColumnShoeFire().IsEmpty());
  }
  // Columns left out of the INSERT are NULL, so the same two rows serve both the duplicate-key
  // check and the NULL check.
  TempDb file(kTables + "INSERT INTO ColumnShoe (id, Name) VALUES (7, 'first'), (7, 'second');");
  TColumnDbProvider provider;
  ASSERT_TRUE(provider.LoadFromSqLite(file.Path()));
  // Both rows are kept; the key finds the first in load order.
  ASSERT_EQ(provider.ColumnShoes().Count(), 2);
  EXPECT_EQ(provider.ColumnShoes().GetById(7)->Name(), "first");
  // The second row can be reached only by position, since GetById(7) stops at the first.
  const TDbColumnShoe* second = provider.ColumnShoes()[1];
  EXPECT_EQ(second->RefNo(), "");
  EXPECT_EQ(Numbers(*second), std::vector<double>(23, 0.0));
}

// A failed load throws, repeats the message in LastError and keeps the rows read before the
// failure. Shoes are read before fire rows, so a fault in the fire table leaves the shoe in place,
// while a fault in the shoe table leaves no fire rows.
TEST(ColumnShoeProvider, BadCatalogueFailsWithItsCause) {
  struct Case {
    std::string sql;
    std::string error;
    // Rows expected to remain after the failure. With shoe 24 good and shoe 25 bad, one shoe
    // stays; with the column Height dropped, the first row already fails and none does.
    int shoesKept;
    int fireRowsKept;
  };
  // Fire row 1 is valid and row 8 holds class 7, so one row is kept; where the single row holds
  // -1, none is. The row number in the text errors counts from 1 in reading order and is not the
  // id: shoe 25 is reported as row 2.
  const Case cases[] = {
      {kTables + kShoe24 + "INSERT INTO ColumnShoeFire VALUES (1, 24, 300, 1, 1, 1, 1), (8, 24, 300, 7, 1, 1, 1);",
       "ColumnShoeFire id 8: FireClass 7 is not a fire resistance class (0 to 6)", 1, 1},
      {kTables + kShoe24 + "INSERT INTO ColumnShoeFire VALUES (9, 24, 300, -1, 1, 1, 1);",
       "ColumnShoeFire id 9: FireClass -1 is not a fire resistance class (0 to 6)", 1, 0},
      {kTables + kShoe24 + "DROP TABLE ColumnShoeFire;", "no such table: ColumnShoeFire", 1, 0},
      {kTables + kShoe24 + "ALTER TABLE ColumnShoe DROP COLUMN Height;", "Field 'Height' not found", 0, 0},
      {"CREATE TABLE Other (x INTEGER);", "no such table: ColumnShoe", 0, 0},
      // A text where a number belongs is refused naming table, row and column, never read as 0.
      {kTables + kShoe24 + "INSERT INTO ColumnShoe (id, Name, ThreadSize) VALUES (25, 'CS 25', 'abc');",
       "Table 'ColumnShoe', row 2: Field 'ThreadSize': the text 'abc' is not a number", 1, 0},
      {kTables + kShoe24 + "INSERT INTO ColumnShoe (id, Name, Height) VALUES (26, 'CS 26', '1,5');",
       "Table 'ColumnShoe', row 2: Field 'Height': the text '1,5' is not a number", 1, 0},
      {kTables + kShoe24 + "INSERT INTO ColumnShoeFire VALUES (1, 24, 300, 1, 1, 1, 1), (2, 'x24', 300, 1, 1, 1, 1);",
       "Table 'ColumnShoeFire', row 2: Field 'ColumnShoe_Id': the text 'x24' is not a number", 1, 1},
  };
  for (const Case& c : cases) {
    TempDb file(c.sql);
    TColumnDbProvider provider;
    // The return value is dropped on purpose, because these failures arrive as exceptions whose
    // text ErrorOf hands back.
    const std::string error = ErrorOf([&] { provider.LoadFromSqLite(file.Path()); });
    // A case gives only the part of the message that names the cause, so it is searched for;
    // LastError must match the whole text.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(provider.LastError(), error);
    EXPECT_EQ(provider.ColumnShoes().Count(), c.shoesKept) << c.error;
    EXPECT_EQ(provider.ColumnShoeFire().Count(), c.fireRowsKept) << c.error;
  }
  TColumnDbProvider provider;
  // Nothing in this test creates the path. The message must be the exact one for a missing file,
  // so the load may not create an empty database there.
  const std::string missing = (std::filesystem::temp_directory_path() / "korvant_no_shoes.db").string();
  EXPECT_EQ(ErrorOf([&] { provider.LoadFromSqLite(missing); }), "DB File " + missing + " not found.");
}

TEST(ColumnShoeProvider, ProductPagePerLanguage) {
  const TColumnShoeWebPages& pages = TDbColumnShoe::WebPages();
  struct Case {
    TLanguageId language;
    std::string page;
  };
  // Only 1031 and 1045 have a page of their own. The remaining ids, including 0, must fall back to
  // the page for other languages.
  const Case cases[] = {
      {1031, pages.German}, {1045, pages.Polish}, {2057, pages.Other}, {1036, pages.Other}, {0, pages.Other}};
  for (const Case& c : cases) EXPECT_EQ(TDbColumnShoe::Web(c.language), c.page) << c.language;
  // Without these checks the table above would also pass if the pages held the same address and
  // the language were ignored.
  EXPECT_NE(pages.German, pages.Polish);
  EXPECT_NE(pages.German, pages.Other);
}

#ifdef KORVANT_SAMPLE_DB
TEST(ColumnShoeProvider, SampleCatalogue) {
  TColumnDbProvider provider;
  ASSERT_TRUE(provider.LoadFromSqLite(KORVANT_SAMPLE_DB));
  // The expected values come straight from the file.
  sqlite3* raw = nullptr;
  // A second connection reads the file without the provider, so a mapper that drops or repeats
  // rows cannot hide its own mistake.
  ASSERT_EQ(sqlite3_open_v2(KORVANT_SAMPLE_DB, &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  // Closes the connection on every way out of the test, including a failed ASSERT. sqlite3_close
  // refuses while a statement is unfinalized, which is why count finalizes its statement before
  // returning.
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
  // Returns -1 when the statement yields no row. That also covers a failed prepare, which leaves
  // stmt null, so a broken query cannot agree with a count of 0.
  auto count = [&db](const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &stmt, nullptr);
    const int n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return n;
  };
  EXPECT_EQ(provider.ColumnShoes().Count(), count("SELECT count(*) FROM ColumnShoe"));
  EXPECT_EQ(provider.ColumnShoeFire().Count(), count("SELECT count(*) FROM ColumnShoeFire"));
  for (const auto& shoe : provider.ColumnShoes()) {
    int fireRows = 0;
    for (const auto& fire : provider.ColumnShoeFire()) fireRows += fire->ColumnShoeId() == shoe->Id() ? 1 : 0;
    EXPECT_EQ(fireRows, count("SELECT count(*) FROM ColumnShoeFire WHERE ColumnShoe_Id = " + std::to_string(shoe->Id())))
        << shoe->Name();
    // Equal counts would also hold at zero on both sides; the sample must have at least one fire
    // row for each shoe.
    EXPECT_GT(fireRows, 0) << shoe->Name();
  }
  // Found by name, so the test does not rely on the shoe's id in the sample. The pointer is
  // borrowed from the provider's list.
  const TDbColumnShoe* cs24 = nullptr;
  for (const auto& shoe : provider.ColumnShoes())
    if (shoe->Name() == "KORVANT CS 24") cs24 = shoe.get();
  ASSERT_NE(cs24, nullptr);
  EXPECT_EQ(cs24->ThreadSize(), 24.0);
}
#endif
