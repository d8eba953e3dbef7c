#pragma once
// The anchor property mappers: the fire, seismic, temperature-range and fatigue records that
// an EN 1992-4 anchor carries in tables of their own, and TDuebelOptionMappers, the registry
// through which the anchor mappers create, load and look them up, together with the anchor
// GUIDs. A record belongs to the property mapper that read it and lives until that mapper is
// cleared, reloaded or replaced; the anchors only refer to it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalog/CustomDuebel.h"
#include "catalog/DuebelBaseClasses.h"
#include "catalog/DuebelDBBaseMappers.h"
#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "core/KorvantAssert.h"

namespace korvant {

// The face of a property mapper that the registry and the anchor mappers see, whatever its
// record class.
class IDuebelPropertyMapper {
 public:
  virtual ~IDuebelPropertyMapper() = default;
  // Reads the mapper's table through `aDB` (the connection the mapper was created on).
  virtual void LoadFromDB(TDuebelDB& aDB) = 0;
  virtual void Clear() = 0;
  // The record stored under the key (an anchor ID for the one-per-anchor records), or none.
  virtual TDBObject* GetPropertyItem(std::int32_t aID) const = 0;
  // The record class's name, for messages.
  virtual std::string_view GetPropertyClass() const = 0;
};

// Reads one property table into records of class T. The records live in the mapper's key map
// (the anchor ID for fire, seismic and fatigue rows, the row key for temperature ranges);
// FItemDict collects the records of one anchor where an anchor has several.
template <typename T>
class TDuebelPropertyMapper : public TGenericMapper<T, TExtendedList<T>>, public IDuebelPropertyMapper {
  using TBase = TGenericMapper<T, TExtendedList<T>>;

 public:
  using TItemList = TExtendedList<T>;

  TDuebelPropertyMapper(TDuebelDB& aDB, std::string aDBTableName, std::string aIDFieldName,
                        TForeignKeyDescriptions aFKDescriptions = {})
      : TBase(nullptr, aDB, std::move(aDBTableName), "", "", std::move(aIDFieldName), std::move(aFKDescriptions)) {}

  using TBase::LoadFromDB;

  void LoadFromDB(TDuebelDB& aDB) override {
    // The mapper base keeps the connection it was created on; a load through another one
    // would read one catalogue and cache statements of the other.
    if (&aDB != &this->FDB)
      throw EDuebelDBError("Property mapper of table " + this->FDBTableName +
                           " was created on another catalogue connection");
    FItemDict.clear();
    try {
      LoadBeforeRows();
      TBase::LoadFromDB();
    } catch (...) {
      FItemDict.clear();
      ClearBeforeRows();
      throw;
    }
  }

  void Clear() override {
    FItemDict.clear();
    ClearBeforeRows();
    TBase::Clear();
  }

  TDBObject* GetPropertyItem(std::int32_t aID) const override { return this->GetItem(aID); }

  // A new list with the anchor's records in reading order; empty when it has none.
  std::shared_ptr<TItemList> GetByDuebelID(std::int32_t aDuebelID) const {
    auto result = std::make_shared<TItemList>();
    if (const auto it = FItemDict.find(aDuebelID); it != FItemDict.end())
      for (T* item : it->second) result->Add(item);
    return result;
  }

 protected:
  void AddToDict(std::int32_t aDuebelID, T* aItem) { FItemDict[aDuebelID].push_back(aItem); }
  // Tables read before the rows (the seismic drilling methods) and their clearing.
  virtual void LoadBeforeRows() {}
  virtual void ClearBeforeRows() {}

 private:
  std::unordered_map<std::int32_t, std::vector<T*>> FItemDict;
};

// Fire resistances: one row per anchor, keyed by Duebel_ID.
class TBrandbeanspruchungECMapper : public TDuebelPropertyMapper<TBrandbeanspruchungEC> {
 public:
  static constexpr std::string_view Name = "TBrandbeanspruchungECMapper";
  explicit TBrandbeanspruchungECMapper(TDuebelDB& aDB);
  std::string_view GetPropertyClass() const override { return "TBrandbeanspruchungEC"; }

 protected:
  std::int32_t LoadFromDataSet(TBrandbeanspruchungEC& obj, const TDBQuery& query) override;
};

// Seismic data: SeismikEN1992_4Mechanical joined with the general columns of CustomEUSeismik,
// one row per anchor, keyed by Duebel_ID; the seismic drilling methods come from a pre-pass.
class TSeismicEN1992_4MechanicalMapper : public TDuebelPropertyMapper<TSeismicEN1992_4Mechanical> {
 public:
  static constexpr std::string_view Name = "TSeismicEN1992_4MechanicalMapper";
  explicit TSeismicEN1992_4MechanicalMapper(TDuebelDB& aDB);
  std::string_view GetPropertyClass() const override { return "TSeismicEN1992_4Mechanical"; }

 protected:
  std::int32_t LoadFromDataSet(TSeismicEN1992_4Mechanical& obj, const TDBQuery& query) override;
  void LoadBeforeRows() override;
  void ClearBeforeRows() override { FSeismicBohrverfahren.clear(); }

 private:
  std::unordered_map<std::int32_t, TBohrverfahrenTypeSet> FSeismicBohrverfahren;
};

// Temperature ranges: many rows per anchor, keyed by the row's ID, collected per anchor.
class TTemperaturBereichMapperEN1992_4Mechanical
    : public TDuebelPropertyMapper<TTemperaturbereichEN1992_4Mechanical> {
 public:
  static constexpr std::string_view Name = "TTemperaturBereichMapperEN1992_4Mechanical";
  explicit TTemperaturBereichMapperEN1992_4Mechanical(TDuebelDB& aDB);
  std::string_view GetPropertyClass() const override { return "TTemperaturbereichEN1992_4Mechanical"; }

 protected:
  std::int32_t LoadFromDataSet(TTemperaturbereichEN1992_4Mechanical& obj, const TDBQuery& query) override;
};

// Fatigue data: one row per anchor, keyed by Duebel_ID. Its table is optional.
class TDynamicEN1992_4Mapper : public TDuebelPropertyMapper<TDynamicEN1992_4Mechanical> {
 public:
  static constexpr std::string_view Name = "TDynamicEN1992_4Mapper";
  static constexpr std::string_view TableName = "DynamicEN1992_4";
  explicit TDynamicEN1992_4Mapper(TDuebelDB& aDB);
  std::string_view GetPropertyClass() const override { return "TDynamicEN1992_4Mechanical"; }

 protected:
  std::int32_t LoadFromDataSet(TDynamicEN1992_4Mechanical& obj, const TDBQuery& query) override;
};

// The registry of property mappers by name, and the anchor GUIDs.
class TDuebelOptionMappers {
 public:
  TDuebelOptionMappers() = default;
  TDuebelOptionMappers(const TDuebelOptionMappers&) = delete;
  TDuebelOptionMappers& operator=(const TDuebelOptionMappers&) = delete;

  // Adds the mapper, or replaces (and frees, with its records) one registered under the name.
  void RegisterDuebelOptionMapper(const std::string& aDuebelMapperClassName,
                                  std::unique_ptr<IDuebelPropertyMapper> aDuebelOptionMapper);
  void UnRegisterDuebelOptionMapper(const std::string& aDuebelPropertyMapperName);
  void ClearDuebelOptionMappers();
  // Empties every registered mapper and the GUIDs.
  void Clear();
  // The registered mapper; a missing name is an assertion failure naming it.
  IDuebelPropertyMapper& GetPropertyMapper(std::string_view aDuebelPropertyMappername) const;
  // The registered mapper as its concrete class.
  template <typename TMapper>
  TMapper& GetPropertyMapper() const {
    IDuebelPropertyMapper& mapper = GetPropertyMapper(TMapper::Name);
    auto* typed = dynamic_cast<TMapper*>(&mapper);
    KORVANT_ASSERT(typed != nullptr,
                   "DübelpropertyMapper " + std::string(TMapper::Name) + " is registered with another class");
    return *typed;
  }
  bool IsRegistered(std::string_view aName) const;
  // Empties, loads every registered mapper in registration order, then the GUIDs.
  void LoadFromDB(TDuebelDB& aDB);
  // The anchor's GUID; the empty GUID when it has none.
  TGUID GetGUID(std::int32_t aDuebelID) const;
  std::size_t GuidCount() const { return FGuids.size(); }

 private:
  void LoadGuids(TDuebelDB& aDB);

  std::unordered_map<std::int32_t, TGUID> FGuids;
  // In registration order, so that loads run in a fixed order.
  std::vector<std::pair<std::string, std::unique_ptr<IDuebelPropertyMapper>>> FDuebelPropertyMappers;
};

// A number column as formula text: the general format with up to 15 significant digits and
// the process's decimal separator (1.5 -> "1,5" with a comma).
std::string FloatToFormulaText(double aValue);
// The text of `aFormulaField` when the result has it, else the number of `aNumberField`
// (required then) as formula text.
std::string ReadFormulaOrNumber(const TDBQuery& query, std::string_view aFormulaField, std::string_view aNumberField);

}  // namespace korvant
