#pragma once
// The mappers of unit systems, language families, countries and languages, and the links
// between them: the languages and families a program has (through the language resource
// files assigned to it), the countries it is offered in, each country's unit system and its
// standard language. Loaded in the order unit, family, country, language, before every
// mapper that needs them; SetStandardsprachen runs once after the whole catalogue is loaded.

#include <string>
#include <vector>

#include "catalog/DBBaseClasses.h"
#include "catalog/DuebelDBBaseMappers.h"

namespace korvant {

class TEinheitMapper : public TGenericMapper<TEinheit, TEinheitList> {
 public:
  explicit TEinheitMapper(TDuebelDB& aDB);

 protected:
  std::int32_t LoadFromDataSet(TEinheit& obj, const TDBQuery& query) override;
};

class TSprachFamilieMapper : public TGenericMapper<TSprachFamilie, TSprachFamilieList> {
 public:
  TSprachFamilieMapper(TDuebelDB& aDB, std::vector<std::string> aProgrammeignungen);
  std::string GetFilterCondition() const override;

 protected:
  std::int32_t LoadFromDataSet(TSprachFamilie& obj, const TDBQuery& query) override;

 private:
  std::vector<std::string> FProgrammeignungen;
};

class TLandMapper : public TGenericMapper<TLand, TLandList> {
 public:
  // With the country filter on, the list holds only the countries offered in the programs;
  // the key map also holds those reached only through a language.
  TLandMapper(TDuebelDB& aDB, std::vector<std::string> aProgrammeignungen, TEinheitMapper& aEinheitMapper,
              TSprachFamilieMapper& aSprachFamilieMapper, bool aUseFilter);

  std::string GetFilterCondition() const override;
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;
  // Rows and families, then the program's countries with their unit systems; the list ends
  // sorted by name.
  void LoadFromDB() override;
  // Gives every country its standard language, from `aAllSprachen` (ordered by name).
  void SetStandardsprachen(const TSprachList& aAllSprachen);

 protected:
  std::int32_t LoadFromDataSet(TLand& obj, const TDBQuery& query) override;

 private:
  std::vector<std::string> FProgrammeignungen;
  TEinheitMapper& FEinheitMapper;
  TSprachFamilieMapper& FSprachFamilieMapper;
  bool FUseFilter;
  // Unit system 1, looked up at the first country of a load.
  TEinheit* FStandardEinheit = nullptr;
};

class TSprachMapper : public TGenericMapper<TSprache, TSprachList> {
 public:
  TSprachMapper(TDuebelDB& aDB, TLandMapper& aLandMapper, std::vector<std::string> aProgrammeignungen,
                TSprachFamilieMapper& aSprachFamilieMapper);

  std::string GetFilterCondition() const override;
  TSprache* GetSpracheById(std::int32_t aID) const { return GetItem(aID); }

 protected:
  std::int32_t LoadFromDataSet(TSprache& obj, const TDBQuery& query) override;
  void UnlinkItems() override;

 private:
  std::vector<std::string> FProgrammeignungen;
  TLandMapper& FLandMapper;
  TSprachFamilieMapper& FSprachFamilieMapper;
};

}  // namespace korvant
