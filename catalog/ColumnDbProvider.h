#pragma once
// The column-shoe catalogue: the shoe models (table ColumnShoe) and their reduction factors
// under fire (table ColumnShoeFire), read from the catalogue file by a small reader of their
// own, independent of the anchor mappers. The design data module loads it once at start and
// finds the current shoe by its key.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalog/DuebelDBConnector.h"
#include "core/EnumNames.h"
#include "persist/KorvantRegistry.h"

namespace korvant {

#define KORVANT_TFIRERESISTANCECLASSTYPE(X) X(None) X(R30) X(R60) X(R90) X(R120) X(R180) X(R240)
KORVANT_DEFINE_ENUM(TFireResistanceClassType, std::uint8_t, KORVANT_TFIRERESISTANCECLASSTYPE);

// Base of every column-shoe record: the row key.
class TDbCustom {
 public:
  TDbCustom() = default;
  virtual ~TDbCustom() = default;
  TDbCustom(const TDbCustom&) = delete;
  TDbCustom& operator=(const TDbCustom&) = delete;

  std::int32_t Id() const { return FId; }
  // Reads the record from the query's current row; a missing column raises.
  virtual void Load(const TDBQuery& aDataSet);

 private:
  std::int32_t FId = 0;
};

// The addresses of the column shoes' product page, per user-interface language.
struct TColumnShoeWebPages {
  std::string German;   // language 1031
  std::string Polish;   // language 1045
  std::string Other;    // every other language
};

// One column-shoe model. Lengths in mm, forces in kN.
class TDbColumnShoe : public TDbCustom {
 public:
  void Load(const TDBQuery& aDataSet) override;

  const std::string& Name() const { return FName; }
  const std::string& RefNo() const { return FRefNo; }
  const std::string& RefNoInsertCorner() const { return FRefNoInsertCorner; }
  const std::string& RefNoInsertSide() const { return FRefNoInsertSide; }
  const std::string& RefNoBush() const { return FRefNoBush; }
  const std::string& ModelFile() const { return FModelFile; }
  double ThreadSize() const { return FThreadSize; }
  double StirrupPos1_2() const { return FStirrupPos1_2; }
  double OverlapLength() const { return FOverlapLength; }
  double ResistanceSteel() const { return FResistanceSteel; }
  double MinEdgeDistance() const { return FMinEdgeDistance; }
  double MinSpacing1ETA() const { return FMinSpacing1ETA; }
  double MinSpacing1Geo() const { return FMinSpacing1Geo; }
  double MinSpacing2ETA() const { return FMinSpacing2ETA; }
  double MinSpacing2Geo() const { return FMinSpacing2Geo; }
  double MinSpacing3ETA() const { return FMinSpacing3ETA; }
  double MinSpacing3Geo() const { return FMinSpacing3Geo; }
  double MinJointHeight() const { return FMinJointHeight; }
  double StdJointHeight() const { return FStdJointHeight; }
  double Thickness() const { return FThickness; }
  double Height() const { return FHeight; }
  double FrontBarDiameter() const { return FFrontBarDiameter; }
  double FrontBarTop() const { return FFrontBarTop; }
  double FrontBarEdgeDistance() const { return FFrontBarEdgeDistance; }
  double FrontBarCornerDistance() const { return FFrontBarCornerDistance; }
  double FrontBarRadialDistance() const { return FFrontBarRadialDistance; }
  double RearBarDiameter() const { return FRearBarDiameter; }
  double RearBarBottom() const { return FRearBarBottom; }
  double RearBarDistance() const { return FRearBarDistance; }

  // The product page for the current user-interface language of the translation provider.
  std::string Web() const;
  // The product page for `aLanguage`: German for 1031, Polish for 1045, else the third page.
  static std::string Web(TLanguageId aLanguage);
  // The three addresses are configuration; the program may replace them at start.
  static TColumnShoeWebPages& WebPages();

 private:
  std::string FName, FRefNo, FRefNoInsertCorner, FRefNoInsertSide, FRefNoBush, FModelFile;
  double FThreadSize = 0, FStirrupPos1_2 = 0, FOverlapLength = 0, FResistanceSteel = 0;
  double FMinEdgeDistance = 0, FMinSpacing1ETA = 0, FMinSpacing1Geo = 0, FMinSpacing2ETA = 0;
  double FMinSpacing2Geo = 0, FMinSpacing3ETA = 0, FMinSpacing3Geo = 0, FMinJointHeight = 0;
  double FStdJointHeight = 0, FThickness = 0, FHeight = 0, FFrontBarDiameter = 0, FFrontBarTop = 0;
  double FFrontBarEdgeDistance = 0, FFrontBarCornerDistance = 0, FFrontBarRadialDistance = 0;
  double FRearBarDiameter = 0, FRearBarBottom = 0, FRearBarDistance = 0;
};

// The reduction factors of one column shoe for one fire resistance class.
class TDbColumnShoeFire : public TDbCustom {
 public:
  // A FireClass outside the enumeration rejects the row with an error naming it.
  void Load(const TDBQuery& aDataSet) override;

  std::int32_t ColumnShoeId() const { return FColumnShoeId; }
  // The smallest column dimension (mm) from which the row applies.
  double MinColumnDimension() const { return FMinColumnDimension; }
  TFireResistanceClassType FireClass() const { return FFireClass; }
  // Steel temperature (°C).
  double Temperature() const { return FTemperature; }
  double FactorAnchor() const { return FFactorAnchor; }
  double FactorScrew() const { return FFactorScrew; }

 private:
  std::int32_t FColumnShoeId = 0;
  double FMinColumnDimension = 0;
  TFireResistanceClassType FFireClass = TFireResistanceClassType::R30;
  double FTemperature = 0;
  double FFactorAnchor = 0;
  double FFactorScrew = 0;
};

// An owning list of records in load order.
template <typename T>
class TDbCustomList {
 public:
  using const_iterator = typename std::vector<std::unique_ptr<T>>::const_iterator;

  void Add(std::unique_ptr<T> aItem) { FItems.push_back(std::move(aItem)); }
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  T* operator[](int index) const { return FItems.at(static_cast<std::size_t>(index)).get(); }
  const_iterator begin() const { return FItems.begin(); }
  const_iterator end() const { return FItems.end(); }

  // The first record, in list order, with that key; nullptr when there is none.
  T* GetById(std::int32_t aId) const {
    for (const auto& item : FItems)
      if (item->Id() == aId) return item.get();
    return nullptr;
  }

 private:
  std::vector<std::unique_ptr<T>> FItems;
};

// Reads tables of the catalogue file into records.
class TDbProvider {
 public:
  TDbProvider() = default;
  virtual ~TDbProvider() = default;
  TDbProvider(const TDbProvider&) = delete;
  TDbProvider& operator=(const TDbProvider&) = delete;

  // Opens the file read-only, reads the tables inside a transaction that is rolled back and
  // returns true. A failure raises EDuebelDBError (or the assertion of a programming error);
  // its message also stays in LastError for the caller to show. Rows read before a failure
  // stay in the lists.
  bool LoadFromSqLite(const std::string& aDbFileName);
  const std::string& LastError() const { return FLastError; }

 protected:
  virtual void LoadTables(TDuebelDB& aDB) = 0;
  virtual void AfterLoad() = 0;

  // Appends every row of `aTableName` as a record of T, in the order the database returns. A
  // value that does not read raises EDuebelDBError naming the table, the row (counted from 1 in
  // that order) and the field.
  template <typename T>
  static void LoadTable(TDuebelDB& aDB, TDbCustomList<T>& aList, const std::string& aTableName) {
    TDBQuery& query = aDB.GetQuery("SELECT " + aTableName + ".* FROM " + aTableName);
    const TQueryRelease release(aDB, &query);
    int row = 0;
    for (TDBCursor rows(query); !rows.Eof(); rows.Next()) {
      auto record = std::make_unique<T>();
      ++row;
      try {
        record->Load(query);
      } catch (const EDuebelDBError& e) {
        throw EDuebelDBError(RowErrorText(aTableName, row, e.what()));
      }
      aList.Add(std::move(record));
    }
  }

 private:
  static std::string RowErrorText(const std::string& aTableName, int aRow, const std::string& aWhat);

  std::string FLastError;
};

class TColumnDbProvider : public TDbProvider {
 public:
  const TDbCustomList<TDbColumnShoe>& ColumnShoes() const { return FColumnShoes; }
  const TDbCustomList<TDbColumnShoeFire>& ColumnShoeFire() const { return FColumnShoeFire; }

 protected:
  void LoadTables(TDuebelDB& aDB) override;
  void AfterLoad() override {}

 private:
  TDbCustomList<TDbColumnShoe> FColumnShoes;
  TDbCustomList<TDbColumnShoeFire> FColumnShoeFire;
};

}  // namespace korvant
