#pragma once
// Row-reading helpers shared by the table mappers' sources: a loop over the rows of a cached
// relation query, typed column reads (required and optional), the per-anchor list maps.
// Internal to the table mappers; not for other code.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/DuebelDBBaseMappers.h"
#include "catalog/DuebelDBBaseTypes.h"

namespace korvant::tablerows {

// Runs a relation query from the cache and hands every row to `row`; the query is closed
// afterwards, also when a row fails.
template <typename F>
void ForEachRow(TDuebelDB& db, const std::string& sql, F row) {
  for (TDBCursor rows(db.GetQuery(sql)); !rows.Eof(); rows.Next()) row(*rows);
}

inline std::int32_t Int(const TDBQuery& query, std::string_view name) { return query.FieldByName(name).AsInteger(); }
inline double Float(const TDBQuery& query, std::string_view name) { return query.FieldByName(name).AsFloat(); }
inline std::string Text(const TDBQuery& query, std::string_view name) { return query.FieldByName(name).AsString(); }
inline bool Bool(const TDBQuery& query, std::string_view name) { return query.FieldByName(name).AsBoolean(); }

inline double OptFloat(const TDBQuery& query, std::string_view name, double aDefault = 0) {
  const TDBField* field = query.FindField(name);
  return field != nullptr ? field->AsFloat() : aDefault;
}
inline std::string OptText(const TDBQuery& query, std::string_view name) {
  const TDBField* field = query.FindField(name);
  return field != nullptr ? field->AsString() : std::string();
}
inline bool OptBool(const TDBQuery& query, std::string_view name, bool aDefault) {
  const TDBField* field = query.FindField(name);
  return field != nullptr ? field->AsBoolean() : aDefault;
}

// An ordinal that a lookup mapper has already checked against its enumeration.
template <typename E>
E CheckedMember(std::int32_t aOrdinal, std::string_view aTable) {
  const auto member = EnumFromOrdinal<E>(aOrdinal);
  if (!member)
    throw EDuebelDBError(std::string(aTable) + ": " + std::to_string(aOrdinal) + " is outside the range 0 to " +
                         std::to_string(EnumCount<E>() - 1));
  return *member;
}

// The mounting kind of an Artikel_Montageart row; values outside the enumeration add nothing.
inline std::optional<TMontageArt> MontageArtOf(const TDBField& value) {
  const std::int64_t ordinal = value.AsLargeInt() & 0xFF;
  return EnumFromOrdinal<TMontageArt>(ordinal);
}

inline const std::string kMontageartSQL =
    "SELECT Artikel_ID, Value FROM Artikel_Montageart, Montageart WHERE Artikel_Montageart.Montageart_ID = "
    "Montageart.ID";

template <typename L>
L& ListOf(std::map<std::int32_t, L>& aMap, std::int32_t aKey) {
  auto& list = aMap[aKey];
  if (!list) list = std::make_shared<typename L::element_type>();
  return list;
}

template <typename L>
L FindList(const std::map<std::int32_t, L>& aMap, std::int32_t aKey) {
  const auto it = aMap.find(aKey);
  return it == aMap.end() ? L() : it->second;
}

}  // namespace korvant::tablerows
