// Guards the table-mapper base: the SELECT it builds, the SQL helpers, the lookup-table check
// against an enumeration, the load loop (order, duplicate keys, failure cleanup, release of
// the main query), optional relation tables and the decoding of picture blobs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogTestSupport.h"
#include "catalog/DBBaseClasses.h"
#include "catalog/DuebelDBBaseMappers.h"

using namespace korvant;

namespace {

// A mapper of unit-system rows with an optional relation table "Rel" (Einheit_ID, Tag).
class TTestMapper : public TGenericMapper<TEinheit, TEinheitList> {
 public:
  TTestMapper(TDuebelDB& db, std::string table, std::string order, std::string group,
              TForeignKeyDescriptions fks = {}, std::string filter = {})
      : TGenericMapper(nullptr, db, std::move(table), std::move(order), std::move(group), "ID", std::move(fks)),
        FFilter(std::move(filter)) {}

  std::string GetFilterCondition() const override { return FFilter; }
  void CheckEnumerations() override { CheckEnumeration<TEinheitenType>("Value", "Name", "Einheit"); }
  void ClearZuordnungen() override { Tags.clear(); }
  void LoadZuordnungen() override {
    TGenericMapper::LoadZuordnungen();
    if (!TableExists(FDB, "Rel")) return;
    TDBQuery& q = FDB.GetQuery("SELECT Einheit_ID, Tag FROM Rel ORDER BY Tag");
    for (q.Open(); !q.Eof(); q.Next())
      if (GetItem(q.FieldByName("Einheit_ID").AsInteger()) != nullptr) Tags.push_back(q.FieldByName("Tag").AsString());
  }

  std::vector<std::string> Tags;

 protected:
  std::int32_t LoadFromDataSet(TEinheit& obj, const TDBQuery& query) override {
    obj.Name = query.FieldByName("Name").AsString();
    obj.Value = ReadEnumeration<TEinheitenType>(query.FieldByName("Value"), FDBTableName);
    FList->Add(&obj);
    return TGenericMapper::LoadFromDataSet(obj, query);
  }

 private:
  std::string FFilter;
};

const std::string kEinheit =
    "CREATE TABLE Einheit (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);"
    "INSERT INTO Einheit VALUES (3, 2, 'et3'), (1, 0, 'ET1'), (2, 1, 'et2');";

std::vector<std::string> Names(const TEinheitList& list) {
  std::vector<std::string> names;
  for (const TEinheit* e : list) names.push_back(e->Name);
  return names;
}

}  // namespace

TEST(MapperBase, SelectStatementFromTheTableDescription) {
  TempDb file(kEinheit);
  TDuebelDB db(file.Path());
  const TForeignKeyDescriptions join{{"A", "B_ID", "B", "ID"}};
  struct Case {
    TTestMapper mapper;
    std::string sql;
  };
  Case cases[] = {
      {TTestMapper(db, "T", "", ""), "SELECT T.* FROM T   ;"},
      {TTestMapper(db, "Einheit", "ID", ""), "SELECT Einheit.* FROM Einheit    ORDER BY ID;"},
      {TTestMapper(db, "A", "Name", "ID", join, "x = 1"),
       "SELECT A.*, B.* FROM A, B  WHERE x = 1 AND A.\"B_ID\"=B.\"ID\"  Group BY A.ID  ORDER BY Name;"},
      {TTestMapper(db, "A", "", "B.ID", join), "SELECT A.*, B.* FROM A, B  WHERE A.\"B_ID\"=B.\"ID\"  Group BY B.ID ;"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.mapper.SelectSQL(), c.sql);
}

TEST(MapperBase, SqlHelpers) {
  EXPECT_EQ(AppendWithComma("", "x"), "x");
  EXPECT_EQ(AppendWithComma("a", ""), "a, ");
  EXPECT_EQ(AppendWithComma("a", "b"), "a, b");
  EXPECT_EQ(AppendJoinCondition("", "T", "F", "U", "G"), "T.\"F\"=U.\"G\"");
  EXPECT_EQ(AppendJoinCondition("w", "T", "F", "U", "G"), "w AND T.\"F\"=U.\"G\"");

  struct QuoteCase {
    std::vector<std::string> list;
    bool parentheses;
    std::string expected;
  };
  const QuoteCase quotes[] = {
      {{"Column"}, true, "('Column')"},
      {{}, true, "()"},
      {{"Column", "Baseplate"}, false, "'Column', 'Baseplate'"},
      {{"O'Neil"}, true, "('O''Neil')"},
  };
  for (const QuoteCase& c : quotes) EXPECT_EQ(QuoteStringList(c.list, c.parentheses), c.expected);

  const std::vector<std::int32_t> keys{4, 12, 7};
  EXPECT_EQ(JoinIntegerKeys(keys), "4, 12, 7");
  EXPECT_EQ(JoinIntegerKeys(std::vector<std::int32_t>{}), "");
}

TEST(MapperBase, LookupTableComparedWithItsEnumeration) {
  struct Case {
    std::string rows;
    bool passes;
  };
  const Case cases[] = {
      {"", true},
      {"INSERT INTO Einheit VALUES (1, 0, 'ET1'), (2, 3, 'et4');", true},
      {"INSERT INTO Einheit VALUES (1, 1, 'et1');", false},
      {"INSERT INTO Einheit VALUES (1, 4, 'et5');", false},
      {"INSERT INTO Einheit VALUES (1, -1, '');", false},
  };
  for (const Case& c : cases) {
    TempDb file("CREATE TABLE Einheit (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);" + c.rows);
    TDuebelDB db(file.Path());
    const std::string error = ErrorOf([&] { CheckEnumerationTable<TEinheitenType>(db, "Value", "Name", "Einheit"); });
    if (c.passes)
      EXPECT_EQ(error, "(no error)") << c.rows;
    else
      EXPECT_EQ(error.rfind("Enumeration comparison Error", 0), 0u) << c.rows << " -> " << error;
  }
}

TEST(MapperBase, LoadsRowsInSelectOrderAndOptionalRelations) {
  struct Case {
    std::string relation;
    std::vector<std::string> tags;
  };
  const Case cases[] = {
      {"", {}},  // the optional table is missing: the load goes on without it
      {"CREATE TABLE Rel (Einheit_ID INTEGER, Tag TEXT); INSERT INTO Rel VALUES (2, 'b'), (9, 'x'), (1, 'a');",
       {"a", "b"}},
  };
  for (const Case& c : cases) {
    TempDb file(kEinheit + c.relation);
    TDuebelDB db(file.Path());
    TTestMapper mapper(db, "Einheit", "Name", "");
    TReadTransaction transaction(db);
    mapper.LoadFromDB();
    EXPECT_EQ(Names(*mapper.ItemList()), (std::vector<std::string>{"ET1", "et2", "et3"}));
    ASSERT_NE(mapper.GetItem(3), nullptr);
    EXPECT_EQ(mapper.GetItem(3)->Value, TEinheitenType::et3);
    EXPECT_EQ(mapper.GetItem(4), nullptr);
    EXPECT_EQ(mapper.Tags, c.tags);
    // The main query is freed when its load ends.
    for (const std::string& sql : db.CachedQueryTexts()) EXPECT_EQ(sql.find("SELECT Einheit.*"), std::string::npos);
  }
}

TEST(MapperBase, FailedLoadKeepsItsCauseAndLeavesNothingBehind) {
  struct Case {
    std::string sql;
    std::string error;
  };
  const Case cases[] = {
      {"CREATE TABLE Einheit (ID INTEGER, Value INTEGER, Name TEXT);"
       "INSERT INTO Einheit VALUES (1, 0, 'et1'), (1, 1, 'et2');",
       "Duplicate key 1 in table Einheit"},
      {"CREATE TABLE Einheit (ID INTEGER, Value INTEGER, Name TEXT);"
       "INSERT INTO Einheit VALUES (1, 0, 'et1'), (2, 7, 'et2');",
       "Enumeration comparison Error"},
      {"CREATE TABLE Einheit (ID INTEGER, Value INTEGER);", "no such column: Name"},
      {"CREATE TABLE Other (ID INTEGER);", "no such table: Einheit"},
  };
  for (const Case& c : cases) {
    TempDb file(c.sql);
    TDuebelDB db(file.Path());
    TTestMapper mapper(db, "Einheit", "ID", "");
    TReadTransaction transaction(db);
    const std::string error = ErrorOf([&] { mapper.LoadFromDB(); });
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_TRUE(mapper.ItemList()->IsEmpty());
    EXPECT_TRUE(mapper.IDMap().empty());
    EXPECT_TRUE(db.CachedQueryTexts().size() <= 1u);  // only the enumeration check may stay cached
  }
}

TEST(MapperBase, OrdinalOutsideItsEnumerationFailsTheRow) {
  TempDb file(
      "CREATE TABLE Einheit (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);"
      "CREATE TABLE Units (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);"
      "INSERT INTO Units VALUES (1, 0, 'a'), (2, 4, 'b');");
  TDuebelDB db(file.Path());
  TTestMapper mapper(db, "Units", "ID", "");
  EXPECT_EQ(ErrorOf([&] { mapper.LoadFromDB(); }), "Units.Value: 4 is outside the range 0 to 3");
  EXPECT_TRUE(mapper.ItemList()->IsEmpty());
}

TEST(MapperBase, PictureBlobsKeepTheirBytesAndFormat) {
  TempDb file(
      "CREATE TABLE P (ID INTEGER, Data BLOB);"
      "INSERT INTO P VALUES (1, x'89504E470D0A1A0A0000'), (2, x'FFD8FFE00000'), (3, x'00010203'), (4, NULL);");
  TDuebelDB db(file.Path());
  struct Case {
    int id;
    bool png;
    bool smart;
    TImageFormat format;
  };
  const Case cases[] = {
      {1, true, true, TImageFormat::Png},
      {2, false, true, TImageFormat::Jpeg},
      {3, false, false, TImageFormat::Unknown},
      {4, false, false, TImageFormat::Unknown},
  };
  for (const Case& c : cases) {
    TDBQuery& q = db.GetQuery("SELECT Data FROM P WHERE ID = ?", {c.id});
    q.Open();
    const auto png = BlobToPngImage(q.FieldByName("Data"));
    const auto smart = BlobToSmartImage(q.FieldByName("Data"));
    EXPECT_EQ(png != nullptr, c.png) << c.id;
    ASSERT_EQ(smart != nullptr, c.smart) << c.id;
    if (smart) {
      EXPECT_EQ(smart->Format(), c.format) << c.id;
      EXPECT_EQ(smart->Data(), q.FieldByName("Data").AsBytes()) << c.id;
    }
  }
}
