/*
 * Reads the column-shoe tables into records. LoadFromSqLite opens the database and starts a
 * transaction, then calls LoadTables, where LoadTable creates one record per row and lets its Load
 * copy the columns by name. Errors travel up as exceptions, and LoadFromSqLite notes their text
 * before passing them on.
 */
#include "catalog/ColumnDbProvider.h"

#include "persist/TranslationProvider.h"

namespace korvant {

void TDbCustom::Load(const TDBQuery& aDataSet) { FId = aDataSet.FieldByName("id").AsInteger(); }

void TDbColumnShoe::Load(const TDBQuery& q) {
  // The base reads the key; without this call Id would stay 0 and GetById could not find the
  // record.
  TDbCustom::Load(q);
  auto text = [&q](const char* name) { return q.FieldByName(name).AsString(); };
  auto real = [&q](const char* name) { return q.FieldByName(name).AsFloat(); };
  FName = text("Name");
  FRefNo = text("RefNo");
  FRefNoInsertCorner = text("RefNoInsertCorner");
  FRefNoInsertSide = text("RefNoInsertSide");
  FRefNoBush = text("RefNoBush");
  FModelFile = text("ModelFile");
  FThreadSize = real("ThreadSize");
  FStirrupPos1_2 = real("StirrupPos1_2");
  FOverlapLength = real("OverlapLength");
  FResistanceSteel = real("ResistanceSteel");
  FMinEdgeDistance = real("MinEdgeDistance");
  FMinSpacing1ETA = real("MinSpacing1ETA");
  FMinSpacing1Geo = real("MinSpacing1Geo");
  FMinSpacing2ETA = real("MinSpacing2ETA");
  FMinSpacing2Geo = real("MinSpacing2Geo");
  FMinSpacing3ETA = real("MinSpacing3ETA");
  FMinSpacing3Geo = real("MinSpacing3Geo");
  FMinJointHeight = real("MinJointHeight");
  FStdJointHeight = real("StdJointHeight");
  FThickness = real("Thickness");
  FHeight = real("Height");
  FFrontBarDiameter = real("FrontBarDiameter");
  FFrontBarTop = real("FrontBarTop");
  FFrontBarEdgeDistance = real("FrontBarEdgeDistance");
  FFrontBarCornerDistance = real("FrontBarCornerDistance");
  FFrontBarRadialDistance = real("FrontBarRadialDistance");
  FRearBarDiameter = real("RearBarDiameter");
  FRearBarBottom = real("RearBarBottom");
  FRearBarDistance = real("RearBarDistance");
}

TColumnShoeWebPages& TDbColumnShoe::WebPages() {
  // Created on the first call and then shared, so addresses changed through the returned reference
  // are the ones Web reads afterwards.
  static TColumnShoeWebPages pages{"https://www.korvant.example/de/stuetzenschuhe",
                                   "https://www.korvant.example/pl/buty-slupowe",
                                   "https://www.korvant.example/en/column-shoes"};
  return pages;
}

std::string TDbColumnShoe::Web(TLanguageId aLanguage) {
  const TColumnShoeWebPages& pages = WebPages();
  if (aLanguage == LANG_GERMAN) return pages.German;
  if (aLanguage == LANG_POLISH) return pages.Polish;
  return pages.Other;
}

std::string TDbColumnShoe::Web() const { return Web(ResProvider().GetLanguage()); }

void TDbColumnShoeFire::Load(const TDBQuery& q) {
  TDbCustom::Load(q);
  FColumnShoeId = q.FieldByName("ColumnShoe_Id").AsInteger();
  FMinColumnDimension = q.FieldByName("MinColumnDimension").AsFloat();
  // An unknown class would pick the wrong reduction factors in a fire design: refuse the row.
  const std::int64_t fireClass = q.FieldByName("FireClass").AsLargeInt();
  const auto member = EnumFromOrdinal<TFireResistanceClassType>(fireClass);
  if (!member)
    throw EDuebelDBError("ColumnShoeFire id " + std::to_string(Id()) + ": FireClass " + std::to_string(fireClass) +
                         " is not a fire resistance class (0 to " +
                         std::to_string(EnumCount<TFireResistanceClassType>() - 1) + ")");
  FFireClass = *member;
  FTemperature = q.FieldByName("Temperature").AsFloat();
  FFactorAnchor = q.FieldByName("FactorAnchor").AsFloat();
  FFactorScrew = q.FieldByName("FactorScrew").AsFloat();
}

std::string TDbProvider::RowErrorText(const std::string& aTableName, int aRow, const std::string& aWhat) {
  return "Table '" + aTableName + "', row " + std::to_string(aRow) + ": " + aWhat;
}

bool TDbProvider::LoadFromSqLite(const std::string& aDbFileName) {
  // Cleared first, so that a successful load does not leave the text of an earlier failure behind.
  FLastError.clear();
  try {
    TDuebelDB db(aDbFileName);
    {
      // The inner block ends the transaction before Disconnect closes the database. AfterLoad
      // still runs inside it.
      TReadTransaction transaction(db);
      LoadTables(db);
      AfterLoad();
    }
    db.Disconnect();
    return true;
  } catch (const std::exception& e) {
    FLastError = e.what();
    // A bare throw keeps the exception's own type for the caller.
    throw;
  }
}

void TColumnDbProvider::LoadTables(TDuebelDB& aDB) {
  // Rows are added to what the lists already hold. An error here ends the load before the fire
  // table is read.
  LoadTable(aDB, FColumnShoes, "ColumnShoe");
  LoadTable(aDB, FColumnShoeFire, "ColumnShoeFire");
}

}  // namespace korvant
