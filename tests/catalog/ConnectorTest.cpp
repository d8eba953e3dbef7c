// Guards the catalogue's SQLite access: opening read-only, the statement cache, positional
// parameters, field lookup and renaming, NULL reading, the error log and the rolled-back
// read transaction.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CatalogTestSupport.h"
#include "catalog/DuebelDBConnector.h"

using namespace korvant;

namespace {

// A and B share the column names ID and Value but hold different numbers (10 and 100), so a join
// shows which table a renamed field came from. N has one column per declared type, and its single
// row is NULL everywhere except the key.
const char* kConnectorTables =
    "CREATE TABLE A (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);"
    "CREATE TABLE B (ID INTEGER PRIMARY KEY, A_ID INTEGER, Value INTEGER);"
    "CREATE TABLE N (ID INTEGER PRIMARY KEY, I INTEGER, R REAL, T TEXT, F BOOLEAN, D DATE, X BLOB);"
    "INSERT INTO A VALUES (1, 10, 'one'), (2, 20, 'two');"
    "INSERT INTO B VALUES (5, 1, 100);"
    "INSERT INTO N VALUES (1, NULL, NULL, NULL, NULL, NULL, NULL);";

}  // namespace

TEST(Connector, OpeningReportsMissingFileAndNonDatabase) {
  const std::string missing = (std::filesystem::temp_directory_path() / "korvant_no_such_catalogue.db").string();
  EXPECT_EQ(ErrorOf([&] { TDuebelDB db(missing); }), "DB File " + missing + " not found.");

  const std::string junk = (std::filesystem::temp_directory_path() / "korvant_not_a_catalogue.db").string();
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // database is opened.
  std::ofstream(junk) << "this is not a database file, only some text that is long enough to read";
  // rfind with position 0 returns 0 only if the message starts with this text; what follows the
  // prefix is left open.
  EXPECT_EQ(ErrorOf([&] { TDuebelDB db(junk); }).rfind("Connection Error (DB: " + junk + ")", 0), 0u);
  std::filesystem::remove(junk);
}

TEST(Connector, RepeatedResultNamesAreNumberedInColumnOrder) {
  TempDb file(kConnectorTables);
  TDuebelDB db(file.Path());
  struct Case {
    std::string sql;
    std::vector<std::string> names;
  };
  // The first occurrence keeps its name and later ones get _1, _2 and so on, each name counted
  // separately. In the join ID and Value repeat, A_ID does not. The suffix goes on the later
  // column's own spelling, so id and ID give id and ID_1.
  const Case cases[] = {
      {"SELECT A.*, B.* FROM A, B WHERE A.ID = B.A_ID", {"ID", "Value", "Name", "ID_1", "A_ID", "Value_1"}},
      {"SELECT 1 AS x, 2 AS x, 3 AS x", {"x", "x_1", "x_2"}},
      // Lookup ignores case, so names differing only in case are repeats as well.
      {"SELECT 1 AS id, 2 AS ID", {"id", "ID_1"}},
  };
  // The names are asked for without Open, so they must be known from the prepared statement alone.
  for (const Case& c : cases) EXPECT_EQ(db.GetQuery(c.sql).FieldNames(), c.names) << c.sql;

  TDBQuery& q = db.GetQuery(cases[0].sql);
  q.Open();
  ASSERT_FALSE(q.Eof());
  EXPECT_EQ(q.FieldByName("value").AsInteger(), 10);
  EXPECT_EQ(q.FieldByName("VALUE_1").AsInteger(), 100);
  EXPECT_EQ(q.FieldByName("id_1").AsInteger(), 5);
  // FindField answers an unknown name with null, FieldByName throws and quotes the statement. Code
  // for optional columns has to use the former.
  EXPECT_EQ(q.FindField("Nope"), nullptr);
  EXPECT_EQ(ErrorOf([&] { q.FieldByName("Nope"); }), "Field 'Nope' not found in: " + cases[0].sql);
}

TEST(Connector, NullReadsAsZeroEmptyOrFalse) {
  TempDb file(kConnectorTables);
  TDuebelDB db(file.Path());
  TDBQuery& q = db.GetQuery("SELECT * FROM N");
  q.Open();
  // Every accessor is tried on every column, so NULL has to win over the declared type: even the
  // BLOB column reads as 0 and as an empty string.
  for (const char* name : {"I", "R", "T", "F", "D", "X"}) {
    const TDBField& f = q.FieldByName(name);
    EXPECT_TRUE(f.IsNull()) << name;
    EXPECT_EQ(f.AsInteger(), 0) << name;
    EXPECT_EQ(f.AsFloat(), 0.0) << name;
    EXPECT_EQ(f.AsString(), "") << name;
    EXPECT_FALSE(f.AsBoolean()) << name;
    EXPECT_EQ(f.AsDateTime(), 0.0) << name;
    EXPECT_TRUE(f.AsBytes().empty()) << name;
  }
}

TEST(Connector, ValuesConvertAsTheMappersReadThem) {
  TempDb file(kConnectorTables);
  TDuebelDB db(file.Path());
  struct Case {
    std::string expr;
    bool boolean;
    double date;  // days since 1899-12-30
  };
  // A negative date means that the date is not checked for this expression. Numbers are taken as
  // day counts, and a time of day becomes a fraction: noon on 2000-01-01 is 36526.5. As booleans,
  // non-zero numbers are true and the word True counts in any case shown, while a date text reads
  // as false.
  const Case cases[] = {
      {"1", true, 1.0},
      {"0", false, 0.0},
      {"'True'", true, -1},
      {"'false'", false, -1},
      {"2.5", true, 2.5},
      {"'1899-12-30'", false, 0.0},
      {"'2024-02-29'", false, 45351.0},
      {"'2000-01-01 12:00'", false, 36526.5},
  };
  for (const Case& c : cases) {
    TDBQuery& q = db.GetQuery("SELECT " + c.expr + " AS v");
    q.Open();
    EXPECT_EQ(q.FieldByName("v").AsBoolean(), c.boolean) << c.expr;
    if (c.date >= 0) {
      EXPECT_DOUBLE_EQ(q.FieldByName("v").AsDateTime(), c.date) << c.expr;
    }
  }
  // This is 2 to the power of 32, whose low 32 bits are all zero. A plain narrowing would read it
  // as 0, so the accessor must throw instead.
  TDBQuery& big = db.GetQuery("SELECT 4294967296 AS v");
  big.Open();
  EXPECT_NE(ErrorOf([&] { big.FieldByName("v").AsInteger(); }).find("does not fit a 32-bit integer"),
            std::string::npos);
}

TEST(Connector, OneCachedStatementPerTextWithTheLatestParameters) {
  TempDb file(kConnectorTables);
  TDuebelDB db(file.Path());
  const std::string sql = "SELECT Name FROM A WHERE ID = ?";
  TDBQuery& first = db.GetQuery(sql, {1});
  // The same text returns the same object with its parameters replaced, so first now also stands
  // for ID 2. A caller must finish reading one result before asking for the same text again.
  TDBQuery& second = db.GetQuery(sql, {2});
  EXPECT_EQ(&first, &second);
  second.Open();
  EXPECT_EQ(second.Fields(0).AsString(), "two");

  // A statement the cache does not hold is left alone.
  TDBQuery foreign(db.Connection().Handle(), sql);
  // The foreign query has the same text as the cached one, so the release has to go by the object
  // and not by the text.
  db.ReleaseQuery(&foreign);
  EXPECT_EQ(db.CachedQueryTexts(), std::vector<std::string>{sql});
  db.ReleaseQuery(&second);
  EXPECT_TRUE(db.CachedQueryTexts().empty());
}

TEST(Connector, ValueLookups) {
  TempDb file(kConnectorTables);
  TDuebelDB db(file.Path());
  EXPECT_EQ(db.GetValue("SELECT Value FROM A WHERE ID = ?", {2}), 20);
  // No matching row gives 0 and so does the broken statement further down. The value alone cannot
  // tell them apart; the error log can.
  EXPECT_EQ(db.GetValue("SELECT Value FROM A WHERE ID = ?", {9}), 0);
  EXPECT_EQ(db.GetValueAsString("SELECT Name FROM A WHERE ID = ?", {1}), "one");
  EXPECT_EQ(db.GetValueAsString("SELECT T FROM N"), "");
  EXPECT_EQ(db.GetValue("SELECT nothing FROM nowhere"), 0);
  EXPECT_FALSE(db.ErrorLog().empty());
}

TEST(Connector, FailedStatementIsLoggedWithTextAndParameters) {
  TempDb file(kConnectorTables);
  TDuebelDB db(file.Path());
  const std::string sql = "INSERT INTO A (ID, Name) VALUES (?, ?)";
  // The connection is read-only: no statement can change the catalogue.
  EXPECT_FALSE(db.Execute(sql, {1, nullptr}));
  // One failure adds three entries: the database's message, the statement and its parameters, with
  // a null parameter written as NULL.
  ASSERT_EQ(db.ErrorLog().size(), 3u);
  EXPECT_NE(db.ErrorLog()[0].find("readonly"), std::string::npos) << db.ErrorLog()[0];
  EXPECT_EQ(db.ErrorLog()[1], "\tExecute-Query: " + sql);
  EXPECT_EQ(db.ErrorLog()[2], "\tParameter: 1, NULL");
}

TEST(Connector, DoubleQuotedTextIsANameNeverALiteral) {
  TempDb file(kConnectorTables);
  TDuebelDB db(file.Path());
  // SQLite by default may take an unknown double-quoted name for a string, which would turn a
  // mistyped column into a silent comparison with text. Here the statement must already fail
  // inside GetQuery.
  EXPECT_NE(ErrorOf([&] { db.GetQuery("SELECT ID FROM A WHERE Name = \"one\""); }).find("no such column: one"),
            std::string::npos);
  EXPECT_NE(ErrorOf([&] { db.GetQuery("SELECT * FROM Missing"); }).find("no such table: Missing"),
            std::string::npos);
}

TEST(Connector, ReadTransactionAlwaysRollsBack) {
  TempDb file(kConnectorTables);
  TDuebelDB db(file.Path());
  // Looks for the scratch table in SQLite's temporary schema: 1 while the transaction is open, 0
  // once the creation has been rolled back.
  const std::string probe = "SELECT count(*) FROM sqlite_temp_master WHERE name = 'scratch'";
  {
    TReadTransaction transaction(db);
    EXPECT_TRUE(db.InTransaction());
    // The temporary schema is writable even on a read-only connection and follows the transaction.
    ASSERT_TRUE(db.Execute("CREATE TEMP TABLE scratch (x INTEGER)"));
    ASSERT_TRUE(db.Execute("INSERT INTO scratch VALUES (?)", {7}));
    EXPECT_EQ(db.GetValue(probe), 1);
    TDBQuery& open = db.GetQuery("SELECT ID FROM A ORDER BY ID");
    open.Open();  // a statement left standing on a row does not block the roll-back
  }
  EXPECT_FALSE(db.InTransaction());
  // InTransaction would be false after a commit as well; the vanished table proves that the
  // changes were undone.
  EXPECT_EQ(db.GetValue(probe), 0);
}

TEST(Connector, ReconnectDropsTheStatementsOfTheOldConnection) {
  TempDb file(kConnectorTables);
  TDBConnection connection(file.Path());
  TDuebelDB db(connection);
  // Called only to put a statement into the cache, so that Disconnect has something to drop.
  db.GetQuery("SELECT * FROM A");
  db.Disconnect();
  EXPECT_TRUE(db.CachedQueryTexts().empty());
  // The connection was handed in from outside, yet Disconnect closes it too, so others using the
  // same object lose it as well.
  EXPECT_FALSE(connection.Connected());
  TReadTransaction transaction(db);  // reopens
  EXPECT_EQ(db.GetValue("SELECT count(*) FROM A"), 2);
}
