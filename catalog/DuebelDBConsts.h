#pragma once
// The table catalogue in code: one field-list class per catalogue table names the table (its
// table-name attribute), its key column and its declared columns, in declaration order. The
// classes carry no instance data and are used as class references: here constant objects of
// TDBFieldsClass that know their base. No reader builds a query from the declared columns;
// the lists document the format of the catalogue file.

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korvant {

class TDBFieldsClass {
 public:
  constexpr TDBFieldsClass(std::string_view aClassName, const TDBFieldsClass* aParent,
                           std::optional<std::string_view> aTableName, std::string_view aIDFieldName,
                           std::optional<std::span<const std::string_view>> aFieldNames)
      : FClassName(aClassName),
        FParent(aParent),
        FTableName(aTableName),
        FIDFieldName(aIDFieldName),
        FFieldNames(aFieldNames) {}
  TDBFieldsClass(const TDBFieldsClass&) = delete;
  TDBFieldsClass& operator=(const TDBFieldsClass&) = delete;

  std::string_view ClassName() const { return FClassName; }
  const TDBFieldsClass* ClassParent() const { return FParent; }
  bool InheritsFrom(const TDBFieldsClass& aClass) const;

  // The table of the class's own table-name attribute (not inherited); a class without one
  // fails the assertion "TableNameAttribute nicht <class name> gesetzt".
  std::string GetTableName() const;
  // The key column: "ID" unless the class or a base names another.
  std::string GetIDFieldName() const;
  // The declared columns in declaration order; a class that declares none (and inherits none)
  // raises EAbstractError.
  std::vector<std::string> GetFieldNames() const;

 private:
  std::string_view FClassName;
  const TDBFieldsClass* FParent;
  std::optional<std::string_view> FTableName;
  std::string_view FIDFieldName;  // empty: the base's
  std::optional<std::span<const std::string_view>> FFieldNames;
};

// A call of an operation that the class leaves abstract.
class EAbstractError : public std::logic_error {
 public:
  EAbstractError() : std::logic_error("Abstract Error") {}
};

extern const TDBFieldsClass TDBFields;
extern const TDBFieldsClass TEnumDBFields;
extern const TDBFieldsClass TJoinTableDBFields;
extern const TDBFieldsClass TCustomTemperaturbereichDBFields;
extern const TDBFieldsClass TAciSeismicCategoryDBFields;
extern const TDBFieldsClass TDuebelACI318_AciSeismicCategoryDBFields;
extern const TDBFieldsClass TDuebelEN1992_4MechanicalDBFields;
extern const TDBFieldsClass TBrandbeanspruchungDBFields;
extern const TDBFieldsClass TSeismikEN1992_4MechanicalDBFields;
extern const TDBFieldsClass TDynamicEN1992_4DBFields;
extern const TDBFieldsClass TTemperaturbereichEN1992_4MechanicalDBFields;
extern const TDBFieldsClass TMaterialDBFields;
extern const TDBFieldsClass TFestigkeitsklasseDBFields;
extern const TDBFieldsClass TKrafteinleitungDBFields;
extern const TDBFieldsClass TVerankerungsgrundMaterialDBFields;
extern const TDBFieldsClass TVerankerungsgrundTypDBFields;
extern const TDBFieldsClass TMaterialTypeDBFields;
extern const TDBFieldsClass TStrengthClassDBFields;
extern const TDBFieldsClass TEinheitDBFields;
extern const TDBFieldsClass TBohrverfahrenReinigungstypDBFields;
extern const TDBFieldsClass TBaseMaterialDBFields;
extern const TDBFieldsClass TBaseMaterial_PictureDBFields;
extern const TDBFieldsClass TBaseMaterial_StrengthDBFields;
extern const TDBFieldsClass TDuebel_ProgrammDBFields;
extern const TDBFieldsClass TLand_SprachfamilieDBFields;
extern const TDBFieldsClass TProgramm_ProduktpaletteDBFields;
extern const TDBFieldsClass TProgrammDBFields;
extern const TDBFieldsClass TProduktpaletteDBFields;
extern const TDBFieldsClass TLandDBFields;
extern const TDBFieldsClass TSprachFamilieDBFields;
extern const TDBFieldsClass TProfilDBFields;
extern const TDBFieldsClass TBildDBFields;
extern const TDBFieldsClass TDokumentDateiDBFields;
extern const TDBFieldsClass TDokumentNummerDBFields;
extern const TDBFieldsClass TFamilieDBFields;
extern const TDBFieldsClass TGruppeDBFields;
extern const TDBFieldsClass TArtikelDBFields;
extern const TDBFieldsClass TDuebelArtikelDBFields;
extern const TDBFieldsClass TZubehoerArtikelDBFields;
extern const TDBFieldsClass TSchraubenArtikelDBFields;
extern const TDBFieldsClass TMoertelArtikelDBFields;
extern const TDBFieldsClass TAnschlussgewindeDurchmesserDBFields;
extern const TDBFieldsClass TDuebelKopfformDBFields;
extern const TDBFieldsClass TSchraubenFamilieDBFields;
extern const TDBFieldsClass TMoertelFamilieDBFields;
extern const TDBFieldsClass TAnkerstangeDBFields;
extern const TDBFieldsClass TAnkerstangeDurchmesserDBFields;

// Class constants of the two seismic-category classes, which have no reader.
struct TAciSeismicCategoryConsts {
  static constexpr std::string_view TableName = "ACISeismicCategory";
  static constexpr std::string_view IDFieldName = "ACISeismicCategoryID";
  static constexpr std::string_view ValueFieldName = "ACISeismicCategoryValue";
  static constexpr std::string_view NameFieldName = "ACISeismicCategoryName";
};
struct TDuebelACI318_AciSeismicCategoryConsts {
  static constexpr std::string_view TableName = "DuebelACI318_ACISeismicCategory";
  static constexpr std::string_view IDFieldName = "ID";
  static constexpr std::string_view DuebelIDFieldName = "Duebel_ID";
  static constexpr std::string_view CategoryFieldName =
      "DuebelACI318_ACISeismicCategory-ACISeismicCategory_ACISeismicCategoryID";
};

}  // namespace korvant
