#pragma once
// The mappers of the catalogue's first base tables: the lookup rows (force transfer,
// materials, strength classes, anchoring materials and formats, material types), profiles,
// pictures, document numbers and files, and the product ranges of the programs.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/CustomDuebel.h"
#include "catalog/DBBaseMaterial.h"
#include "catalog/DuebelBaseClasses.h"
#include "catalog/DuebelDBBaseMappers.Country.h"
#include "catalog/DuebelDBBaseMappers.h"
#include "catalog/DuebelDBBaseTypes.h"
#include "catalog/DuebelDBLists.h"

namespace korvant {
class TDBMapper;

// The object with that key; a missing one fails the load with a message naming the table.
template <typename M>
auto& GetItemStrict(const M& aMapper, std::int32_t aID, std::string_view aReferencedBy) {
  auto* item = aMapper.GetItem(aID);
  if (item == nullptr)
    throw EDuebelDBError(std::string(aReferencedBy) + ": no row with the key " + std::to_string(aID) + " in " +
                         aMapper.DBTableName());
  return *item;
}

// A lookup table whose Value column holds the ordinal of a member of E; the ordinal is
// checked against E when it is read.
template <typename T, typename TList, typename E>
class TLookupMapper : public TGenericMapper<T, TList> {
 public:
  TLookupMapper(TDuebelDB& aDB, std::string aTable, std::string aIDField, std::string aValueField,
                std::string aNameField)
      : TGenericMapper<T, TList>(std::make_shared<TList>(), aDB, std::move(aTable), aIDField, "", aIDField),
        FValueField(std::move(aValueField)),
        FNameField(std::move(aNameField)) {}

 protected:
  std::int32_t LoadFromDataSet(T& obj, const TDBQuery& query) override {
    obj.Value = EnumOrdinal(ReadEnumeration<E>(query.FieldByName(FValueField), this->FDBTableName));
    obj.Name = query.FieldByName(FNameField).AsString();
    const std::int32_t key = TGenericMapper<T, TList>::LoadFromDataSet(obj, query);
    this->FList->Add(&obj);
    return key;
  }

 private:
  std::string FValueField;
  std::string FNameField;
};

class TKrafteinleitungMapper
    : public TLookupMapper<TKrafteinleitung, TKrafteinleitungList, TKrafteinleitungType> {
 public:
  explicit TKrafteinleitungMapper(TDuebelDB& aDB) : TLookupMapper(aDB, "Krafteinleitung", "ID", "Value", "Name") {}
};

class TMaterialMapper : public TLookupMapper<TDBMaterial, TDBMaterialList, TMaterialType> {
 public:
  explicit TMaterialMapper(TDuebelDB& aDB) : TLookupMapper(aDB, "Material", "ID", "Value", "Name") {}
};

class TFestigkeitsklasseMapper
    : public TLookupMapper<TDBFestigkeitsklasse, TDBFestigkeitsklasseList, TFestigkeitsklasseType> {
 public:
  explicit TFestigkeitsklasseMapper(TDuebelDB& aDB)
      : TLookupMapper(aDB, "Festigkeitsklasse", "ID", "Value", "Name") {}
};

class TVerankerungsgrundMaterialMapper
    : public TLookupMapper<TDBVerankerungsgrundMaterial, TVerankerungsgrundMaterialList,
                           TVerankerungsgrundMaterialType> {
 public:
  explicit TVerankerungsgrundMaterialMapper(TDuebelDB& aDB)
      : TLookupMapper(aDB, "VerankerungsgrundMaterial", "ID", "Value", "Name") {}
};

class TVerankerungsgrundTypMapper
    : public TLookupMapper<TDBVerankerungsgrundTyp, TVerankerungsgrundTypList, TVerankerungsgrundFormatType> {
 public:
  explicit TVerankerungsgrundTypMapper(TDuebelDB& aDB)
      : TLookupMapper(aDB, "VerankerungsgrundTyp", "ID", "Value", "Name") {}
};

class TMaterialTypeMapper : public TLookupMapper<TDBMaterialType, TDBMaterialTypeList, TMemberMaterialType> {
 public:
  explicit TMaterialTypeMapper(TDuebelDB& aDB)
      : TLookupMapper(aDB, "MaterialType", "MaterialTypeID", "MaterialTypeValue", "MaterialTypeName") {}
};

class TProfilMapper : public TGenericMapper<TDBProfil, TProfilList> {
 public:
  explicit TProfilMapper(TDuebelDB& aDB);
  void CheckEnumerations() override;

 protected:
  std::int32_t LoadFromDataSet(TDBProfil& obj, const TDBQuery& query) override;
};

class TBildMapper : public TGenericMapper<TBild, TBildList> {
 public:
  TBildMapper(TDuebelDB& aDB, TMaterialMapper& aMaterialMapper);

 protected:
  std::int32_t LoadFromDataSet(TBild& obj, const TDBQuery& query) override;

 private:
  TMaterialMapper& FMaterialMapper;
};

class TDokumentNummerMapper : public TGenericMapper<TDokumentNummer, TDokumentNummerList> {
 public:
  TDokumentNummerMapper(TDuebelDB& aDB, TSprachMapper& aSprachMapper);

 protected:
  std::int32_t LoadFromDataSet(TDokumentNummer& obj, const TDBQuery& query) override;

 private:
  TSprachMapper& FSprachMapper;
};

class TDokumentDateiMapper : public TGenericMapper<TDokumentDatei, TDokumentDateiList> {
 public:
  TDokumentDateiMapper(TDuebelDB& aDB, TSprachMapper& aSprachMapper, TDokumentNummerMapper& aDokumentNummerMapper);

 protected:
  std::int32_t LoadFromDataSet(TDokumentDatei& obj, const TDBQuery& query) override;
  // The document numbers list their files: take the files out before they are freed.
  void UnlinkItems() override;

 private:
  TSprachMapper& FSprachMapper;
  TDokumentNummerMapper& FDokumentNummerMapper;
};

class TProduktpaletteMapper : public TGenericMapper<TProduktpalette, TProduktPaletteList> {
 public:
  TProduktpaletteMapper(TDuebelDB& aDB, TLandMapper& aLandMapper, std::vector<std::string> aProgrammeignungen);

  // " Programm_Produktpalette.Programm_ID in (SELECT ID FROM Programm WHERE Name in (...))".
  std::string GetFilterCondition() const override;
  void ClearZuordnungen() override;
  void LoadZuordnungen() override;
  // A range offered in several of the programs comes once per program out of the joined
  // statement; it is loaded once and is the standard range when one of them says so.
  void LoadFromDB() override;

 private:
  TLandMapper& FLandMapper;
  std::vector<std::string> FProgrammeignungen;
};

// The articles of the loaded product ranges only: " table.column in (SELECT Artikel_ID FROM
// Artikel_Produktpalette WHERE Produktpalette_ID in (keys))".
std::string ArtikelRangeFilter(const std::string& aTable, const std::string& aColumn,
                               const TProduktpaletteMapper& aProduktpaletteMapper);

}  // namespace korvant
