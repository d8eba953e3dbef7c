// Guards the scoped row cursor (a query is left when the reading code throws) and the column
// plan of a statement (rows read by the positions resolved on the first row, without ever
// answering a name with the wrong column).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CatalogTestSupport.h"
#include "catalog/DuebelDBConnector.h"

using namespace korvant;

namespace {

const char* kCursorTables =
    "CREATE TABLE A (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT, value_1 INTEGER);"
    "INSERT INTO A VALUES (1, 10, 'one', 11), (2, 20, 'two', 21), (3, 30, 'three', 31);";

}  // namespace

TEST(DBCursor, LeavesTheQueryWhenTheReaderThrows) {
  TempDb file(kCursorTables);
  TDuebelDB db(file.Path());
  TDBQuery& query = db.GetQuery("SELECT * FROM A ORDER BY ID");
  {
    TReadTransaction transaction(db);
    EXPECT_THROW(
        {
          for (TDBCursor rows(query); !rows.Eof(); rows.Next())
            if (rows->FieldByName("ID").AsInteger() == 2) throw std::runtime_error("reader failed");
        },
        std::runtime_error);
    EXPECT_FALSE(query.Active());
    EXPECT_TRUE(query.Eof());
  }
  // The statement is reusable from its first row.
  const TDBCursor again(query);
  ASSERT_FALSE(again.Eof());
  EXPECT_EQ(again->FieldByName("Name").AsString(), "one");
}

TEST(ColumnPlan, ReadsTheNamedColumnWhateverOrderOrCaseTheReaderUses) {
  TempDb file(kCursorTables);
  TDuebelDB db(file.Path());
  TDBQuery& query = db.GetQuery("SELECT A.*, A.Value AS Value FROM A ORDER BY ID");
  // Per row: the names asked for in order, and the values expected for them.
  struct Row {
    std::vector<std::string> names;
    std::vector<std::string> expected;
  };
  const std::vector<Row> rows = {
      {{"Value", "Name", "value_1"}, {"10", "one", "11"}},
      // Same positions asked with other names (case, the renamed repeat, another column).
      {{"VALUE", "name", "Value_1"}, {"20", "two", "21"}},
      {{"Name", "Value_2", "ID"}, {"three", "30", "3"}},
  };
  std::size_t r = 0;
  for (TDBCursor cursor(query); !cursor.Eof(); cursor.Next(), ++r) {
    ASSERT_LT(r, rows.size());
    for (std::size_t i = 0; i < rows[r].names.size(); ++i)
      EXPECT_EQ(cursor->FieldByName(rows[r].names[i]).AsString(), rows[r].expected[i])
          << "row " << r << ", " << rows[r].names[i];
  }
  EXPECT_EQ(r, rows.size());
}

TEST(ColumnPlan, AStableReaderIsAnsweredFromThePlanAndMissingColumnsStayMissing) {
  TempDb file(kCursorTables);
  TDuebelDB db(file.Path());
  TDBQuery& query = db.GetQuery("SELECT * FROM A ORDER BY ID");
  std::vector<std::string> read;
  for (TDBCursor rows(query); !rows.Eof(); rows.Next()) {
    read.push_back(rows->FieldByName("Name").AsString());
    EXPECT_EQ(rows->FindField("Missing"), nullptr);
    EXPECT_THROW(rows->FieldByName("Missing"), EDuebelDBError);
  }
  EXPECT_EQ(read, (std::vector<std::string>{"one", "two", "three"}));
  // Rows two and three: three lookups each from the plan.
  EXPECT_EQ(query.PlannedLookups(), 6u);
}
