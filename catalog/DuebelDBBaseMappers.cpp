/*
 * Builds the select statement of a mapper from its table, joins, filter, grouping and order, and
 * provides the SQL text and image helpers around it. SelectSQL asks the derived mapper for its
 * filter through GetFilterCondition, then adds one table and one equality per foreign-key
 * description. The text helpers treat an empty string as a list not yet begun, so no separator
 * ends up in front.
 */
#include "catalog/DuebelDBBaseMappers.h"

namespace korvant {

std::string AppendWithComma(const std::string& a, const std::string& b) {
  return a.empty() ? b : a + ", " + b;
}

std::string AppendJoinCondition(const std::string& where, const std::string& table, const std::string& field,
                                const std::string& fkTable, const std::string& fkField) {
  // The first join of the language families becomes
  // Sprachfamilie."ID"=Land_Sprachfamilie."Sprachfamilie_ID".
  const std::string condition = table + ".\"" + field + "\"=" + fkTable + ".\"" + fkField + "\"";
  return where.empty() ? condition : where + " AND " + condition;
}

// The keys 3 and 7 give "3, 7"; no keys give an empty string, without brackets.
std::string JoinIntegerKeys(std::span<const std::int32_t> keys) {
  std::string result;
  for (const std::int32_t key : keys) result += (result.empty() ? "" : ", ") + std::to_string(key);
  return result;
}

std::string QuoteStringList(std::span<const std::string> list, bool parentheses) {
  std::string result;
  for (const std::string& text : list) {
    std::string quoted = "'";
    for (const char c : text) {
      // A quote inside the text is doubled, as SQL requires: it's becomes 'it''s'. Without this
      // the literal would end early.
      if (c == '\'') quoted += '\'';
      quoted += c;
    }
    quoted += '\'';
    result = AppendWithComma(result, quoted);
  }
  return parentheses ? "(" + result + ")" : result;
}

// Ignores the case of ASCII letters in the name, and a view does not count as a table. The name is
// bound as a parameter and needs no quoting.
bool TableExists(TDuebelDB& db, const std::string& name) {
  TDBQuery& query =
      db.GetQuery("SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE;", {name});
  const TDBCursor rows(query);
  return !rows.Eof();
}

namespace {

std::unique_ptr<TCatalogImage> BlobToImage(const TDBField& field, bool pngOnly) {
  std::vector<std::uint8_t> bytes = field.AsBytes();
  // The format is read from the bytes themselves, and before they are moved into the image.
  // Unrecognised data gives null, as does any format other than PNG when pngOnly is set.
  const TImageFormat format = TCatalogImage::DetectFormat(bytes);
  if (format == TImageFormat::Unknown || (pngOnly && format != TImageFormat::Png)) return nullptr;
  return std::make_unique<TCatalogImage>(std::move(bytes));
}

}  // namespace

std::unique_ptr<TCatalogImage> BlobToPngImage(const TDBField& field) { return BlobToImage(field, true); }

std::unique_ptr<TCatalogImage> BlobToSmartImage(const TDBField& field) { return BlobToImage(field, false); }

// ---------------------------------------------------------------------------------------------

TCustomMapper::TCustomMapper(TDuebelDB& aDB, std::string aDBTableName, std::string aOrderFieldName,
                             std::string aGroupByFieldName, std::string aIDFieldName,
                             TForeignKeyDescriptions aFKDescriptions)
    : FDB(aDB),
      FFKDescriptions(std::move(aFKDescriptions)),
      FIDFieldname(std::move(aIDFieldName)),
      FOrderFieldName(std::move(aOrderFieldName)),
      FDBTableName(std::move(aDBTableName)) {
  // A bare grouping column is qualified with the table: the joined tables repeat "ID".
  if (aGroupByFieldName.empty() || aGroupByFieldName.find('.') != std::string::npos || FDBTableName.empty())
    FGroupByFieldName = std::move(aGroupByFieldName);
  else
    FGroupByFieldName = FDBTableName + "." + aGroupByFieldName;
}

std::string TCustomMapper::SelectSQL() const {
  std::string columns = FDBTableName + ".*";
  std::string tables = FDBTableName;
  // The filter comes first and the joins follow with AND, so a filter with an OR at its top level
  // needs its own brackets in a mapper with joins.
  std::string where = GetFilterCondition();
  for (const TForeignKeyDescription& fk : FFKDescriptions) {
    columns = AppendWithComma(columns, fk.FKTable + ".*");
    tables = AppendWithComma(tables, fk.FKTable);
    where = AppendJoinCondition(where, fk.FTableName, fk.FKField, fk.FKTable, fk.ForeignTableFKField);
  }
  if (!where.empty()) where = " WHERE " + where;
  const std::string order = FOrderFieldName.empty() ? std::string() : " ORDER BY " + FOrderFieldName;
  // Joins can repeat a row of the main table; grouping by its key folds the repeats into one.
  const std::string group = FGroupByFieldName.empty() ? std::string() : " Group BY " + FGroupByFieldName;
  return "SELECT " + columns + " FROM " + tables + " " + where + " " + group + " " + order + ";";
}

// The query belongs to the database object, so the caller must not delete the returned pointer.
TDBQuery* TCustomMapper::CreateSelectQuery() { return &FDB.GetQuery(SelectSQL()); }

}  // namespace korvant
