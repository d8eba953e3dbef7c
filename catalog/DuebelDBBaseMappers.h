#pragma once
// The table-mapper base: TCustomMapper builds a table's SELECT from its description (table,
// key column, order, grouping, joined tables, filter) and defines the hooks of a table mapper;
// TGenericMapper<T, TList> runs the load loop that turns each row into a T, owns the objects
// in a map by key, lists them in the typed list and loads the relation tables afterwards.
// With it come the SQL helpers the mappers share, the lookup-table check against an
// enumeration and the decoding of picture blobs.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/CatalogImage.h"
#include "catalog/DuebelDBConnector.h"
#include "core/EnumNames.h"

namespace korvant {

// One joined table of a mapper's SELECT: FTableName.FKField = FKTable.ForeignTableFKField.
struct TForeignKeyDescription {
  std::string FTableName;
  std::string FKField;
  std::string FKTable;
  std::string ForeignTableFKField;
};
// In join order.
using TForeignKeyDescriptions = std::vector<TForeignKeyDescription>;

// b when a is empty, else a + ", " + b.
std::string AppendWithComma(const std::string& a, const std::string& b);
// table."field"=fkTable."fkField", after `where` and " AND " when `where` is not empty.
std::string AppendJoinCondition(const std::string& where, const std::string& table, const std::string& field,
                                const std::string& fkTable, const std::string& fkField);
// The keys in decimal, joined by ", "; empty for no keys.
std::string JoinIntegerKeys(std::span<const std::int32_t> keys);
template <typename V>
std::string JoinIntegerKeys(const std::map<std::int32_t, V>& map) {
  std::vector<std::int32_t> keys;
  keys.reserve(map.size());
  for (const auto& entry : map) keys.push_back(entry.first);
  return JoinIntegerKeys(std::span<const std::int32_t>(keys));
}
// Each text as an SQL string literal in single quotes (inner quotes doubled), joined by ", ";
// in parentheses when asked: {"Column"} gives ('Column'), an empty list gives ().
std::string QuoteStringList(std::span<const std::string> list, bool parentheses);
// Whether the catalogue has a table of that name (letter case ignored, as SQLite does).
bool TableExists(TDuebelDB& db, const std::string& name);

// The picture in a blob column: a PNG (flags) or any recognised format (catalogue pictures).
// None for NULL, an empty blob or data of another format; the load goes on without picture.
std::unique_ptr<TCatalogImage> BlobToPngImage(const TDBField& field);
std::unique_ptr<TCatalogImage> BlobToSmartImage(const TDBField& field);

// The member whose ordinal the field holds. An ordinal outside the enumeration fails the load
// with a message naming table, field, value and the valid range.
template <typename E>
E ReadEnumeration(const TDBField& field, std::string_view tableName) {
  const std::int64_t value = field.AsLargeInt();
  if (const auto member = EnumFromOrdinal<E>(value)) return *member;
  throw EDuebelDBError(std::string(tableName) + "." + field.FieldName() + ": " + std::to_string(value) +
                       " is outside the range 0 to " + std::to_string(EnumCount<E>() - 1));
}

// Compares a lookup table with its enumeration: the member whose ordinal is `valueField` must
// be named `nameField` (letter case ignored). An empty table passes; the first mismatch, or an
// ordinal outside the enumeration, fails with "Enumeration comparison Error".
template <typename E>
void CheckEnumerationTable(TDuebelDB& db, const std::string& valueField, const std::string& nameField,
                           const std::string& tableName) {
  TDBQuery& query = db.GetQuery("SELECT " + valueField + ", " + nameField + " FROM " + tableName);
  for (TDBCursor rows(query); !rows.Eof(); rows.Next()) {
    const std::int64_t value = query.Fields(0).AsLargeInt();
    const std::string name = query.Fields(1).AsString();
    const auto member = EnumFromOrdinal<E>(value);
    if (!member || !SameTextAscii(EnumToName(*member), name)) {
      const std::string expected = member ? "'" + std::string(EnumToName(*member)) + "'" : "no member";
      throw EDuebelDBError("Enumeration comparison Error: " + tableName + " has " + std::to_string(value) +
                           " = '" + name + "', the program has " + expected);
    }
  }
}

// What the base-table owner keeps in its load order: a mapper it loads and clears.
class TLoadableMapper {
 public:
  TLoadableMapper() = default;
  virtual ~TLoadableMapper() = default;
  TLoadableMapper(const TLoadableMapper&) = delete;
  TLoadableMapper& operator=(const TLoadableMapper&) = delete;

  virtual void LoadFromDB() = 0;
  // Frees the loaded objects and empties the relation lists.
  virtual void Clear() = 0;
};

class TCustomMapper : public TLoadableMapper {
 public:
  TCustomMapper(TDuebelDB& aDB, std::string aDBTableName, std::string aOrderFieldName,
                std::string aGroupByFieldName, std::string aIDFieldName, TForeignKeyDescriptions aFKDescriptions);

  // The text of the mapper's SELECT (see CreateSelectQuery).
  virtual std::string SelectSQL() const;
  // The prepared query of SelectSQL, from the connection's cache.
  virtual TDBQuery* CreateSelectQuery();
  // An extra WHERE condition; none in the base.
  virtual std::string GetFilterCondition() const { return {}; }
  // Runs before the rows are read: lookup tables compared with their enumerations.
  virtual void CheckEnumerations() {}
  // Empties the relation lists the mapper fills.
  virtual void ClearZuordnungen() {}
  // Runs after the rows are read; overrides call the base first, then read their relations.
  virtual void LoadZuordnungen() { ClearZuordnungen(); }

  TDuebelDB& DB() const { return FDB; }
  const std::string& DBTableName() const { return FDBTableName; }
  const std::string& IDFieldName() const { return FIDFieldname; }
  const std::string& OrderFieldName() const { return FOrderFieldName; }
  const std::string& GroupByFieldName() const { return FGroupByFieldName; }
  const TForeignKeyDescriptions& FKDescriptions() const { return FFKDescriptions; }

 protected:
  TDuebelDB& FDB;
  TForeignKeyDescriptions FFKDescriptions;
  std::string FIDFieldname;
  std::string FOrderFieldName;
  std::string FGroupByFieldName;
  std::string FDBTableName;
};

// T: a catalogue class derived from TDBObject with a parameterless constructor; TList: its
// typed list (TExtendedList<T> or a descendant), shared with whoever hands it out.
template <typename T, typename TList>
class TGenericMapper : public TCustomMapper {
 public:
  using TItemMap = std::map<std::int32_t, std::unique_ptr<T>>;

  TGenericMapper(std::shared_ptr<TList> aItemList, TDuebelDB& aDB, std::string aDBTableName,
                 std::string aOrderFieldName, std::string aGroupByFieldName, std::string aIDFieldName,
                 TForeignKeyDescriptions aFKDescriptions = {})
      : TCustomMapper(aDB, std::move(aDBTableName), std::move(aOrderFieldName), std::move(aGroupByFieldName),
                      std::move(aIDFieldName), std::move(aFKDescriptions)),
        FList(aItemList ? std::move(aItemList) : std::make_shared<TList>()) {
    FList->Clear();
  }
  // The list refers to the objects the map frees: empty it first so no holder keeps stale items.
  ~TGenericMapper() override { FList->Clear(); }

  // The object with that key, or nullptr.
  T* GetItem(std::int32_t aID) const {
    const auto it = FIDMap.find(aID);
    return it == FIDMap.end() ? nullptr : it->second.get();
  }
  const std::shared_ptr<TList>& ItemList() const { return FList; }
  // Every loaded object by key, in key order.
  const TItemMap& IDMap() const { return FIDMap; }

  void LoadFromDB() override {
    FList->Clear();
    UnlinkItems();
    FIDMap.clear();
    try {
      CheckEnumerations();
      LoadRows();
      LoadZuordnungen();
    } catch (...) {
      // A failed load leaves nothing half read behind: no list refers to freed objects.
      FList->Clear();
      ClearZuordnungen();
      UnlinkItems();
      FIDMap.clear();
      throw;
    }
  }

  void Clear() override {
    FList->Clear();
    ClearZuordnungen();
    UnlinkItems();
    FIDMap.clear();
  }

 protected:
  // Fills `obj` from the current row and returns the key it is mapped under. The base reads
  // the key column into the ID; table mappers read their columns, add the object to the list
  // and call the base.
  virtual std::int32_t LoadFromDataSet(T& obj, const TDBQuery& query) {
    obj.ID = query.FieldByName(FIDFieldname).AsInteger();
    return obj.ID;
  }

  // Runs before the objects are freed: a mapper whose objects other objects refer to (a
  // language in its country's list) removes those references here.
  virtual void UnlinkItems() {}

  template <typename E>
  void CheckEnumeration(const std::string& valueField, const std::string& nameField, const std::string& tableName) {
    CheckEnumerationTable<E>(FDB, valueField, nameField, tableName);
  }

  std::shared_ptr<TList> FList;
  TItemMap FIDMap;

 private:
  void LoadRows() {
    TDBQuery* query = CreateSelectQuery();
    if (query == nullptr) return;
    // The main query is dropped when its load ends, also when a row fails.
    const TQueryRelease release(FDB, query);
    for (TDBCursor rows(*query); !rows.Eof(); rows.Next()) {
      auto obj = std::make_unique<T>();
      T* raw = obj.get();
      const std::int32_t key = LoadFromDataSet(*raw, *query);
      if (FIDMap.contains(key)) {
        FList->Remove(raw);
        throw EDuebelDBError("Duplicate key " + std::to_string(key) + " in table " + FDBTableName);
      }
      FIDMap.emplace(key, std::move(obj));
    }
  }
};

}  // namespace korvant
