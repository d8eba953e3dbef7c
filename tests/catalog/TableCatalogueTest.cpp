// The table catalogue in code: table names, key columns and declared columns of the
// field-list classes, and the sample catalogue holding every declared column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/DuebelDBConnector.h"
#include "catalog/DuebelDBConsts.h"
#include "core/KorvantAssert.h"

namespace korvant {
namespace {

// The first two names can't be got by cutting the T and the DBFields off the class name:
// DokumentDatei is stored in Dokument, and BohrverfahrenReinigungstyp gains a Duebel_ prefix and
// loses its ending. The third is the plain case, where the cut name is the table name.
TEST(TableCatalogue, TableNamesDifferFromClassNames) {
  EXPECT_EQ(TDokumentDateiDBFields.GetTableName(), "Dokument");
  EXPECT_EQ(TBohrverfahrenReinigungstypDBFields.GetTableName(), "Duebel_Bohrverfahren_Reinigung");
  EXPECT_EQ(TBaseMaterial_PictureDBFields.GetTableName(), "BaseMaterial_Picture");
}

// A class that names no key column falls back to "ID". The two EN1992_4Mechanical classes differ
// here, so the key can't be inferred from the family a class belongs to.
TEST(TableCatalogue, KeyColumnIsIdUnlessNamed) {
  EXPECT_EQ(TArtikelDBFields.GetIDFieldName(), "ArtikelID");
  EXPECT_EQ(TLandDBFields.GetIDFieldName(), "ID");
  EXPECT_EQ(TSeismikEN1992_4MechanicalDBFields.GetIDFieldName(), "SeismikEN1992_4MechanicalID");
  EXPECT_EQ(TTemperaturbereichEN1992_4MechanicalDBFields.GetIDFieldName(), "ID");
}

// The call sits in a try block because the message text is compared as well; EXPECT_THROW would
// only check the type.
TEST(TableCatalogue, ClassWithoutTableNameFailsTheAssertion) {
  try {
    (void)TDuebelACI318_AciSeismicCategoryDBFields.GetTableName();
    // Reached only if GetTableName returns normally, so a missing assertion can't pass unnoticed.
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& e) {
    // The message carries the name of the class at fault. The comparison is exact, so rewording
    // the assertion text breaks this test.
    EXPECT_EQ(e.Message(), "TableNameAttribute nicht TDuebelACI318_AciSeismicCategoryDBFields gesetzt");
  }
}

TEST(TableCatalogue, DeclaredColumns) {
  // A class without a table name can still list its columns. The vectors are compared element by
  // element, so the order of declaration counts too.
  EXPECT_EQ(TDuebelACI318_AciSeismicCategoryDBFields.GetFieldNames(),
            (std::vector<std::string>{"Duebel_ID",
                                      "DuebelACI318_ACISeismicCategory-ACISeismicCategory_ACISeismicCategoryID"}));
  // The numbers of columns of the property tables as the format gives them.
  EXPECT_EQ(TDuebelEN1992_4MechanicalDBFields.GetFieldNames().size(), 77u);
  EXPECT_EQ(TBrandbeanspruchungDBFields.GetFieldNames().size(), 25u);
  EXPECT_EQ(TSeismikEN1992_4MechanicalDBFields.GetFieldNames().size(), 36u);
  EXPECT_EQ(TDynamicEN1992_4DBFields.GetFieldNames().size(), 20u);
  // Familie and the root class declare no column list, and asking for one throws instead of
  // returning an empty vector.
  EXPECT_THROW((void)TFamilieDBFields.GetFieldNames(), EAbstractError);
  EXPECT_THROW((void)TDBFields.GetFieldNames(), EAbstractError);
  EXPECT_TRUE(TTemperaturbereichEN1992_4MechanicalDBFields.InheritsFrom(TCustomTemperaturbereichDBFields));
}

#ifdef KORVANT_SAMPLE_DB
// Every column that a field-list class declares exists in the sample catalogue's table.
TEST(TableCatalogue, SampleCatalogueHoldsEveryDeclaredColumn) {
  // Kept by hand: a new field-list class is checked only once it is added here.
  // TDuebelACI318_AciSeismicCategoryDBFields and TFamilieDBFields can't be added, because the one
  // throws on its table name and the other on its columns.
  const TDBFieldsClass* classes[] = {
      &TDuebelEN1992_4MechanicalDBFields, &TBrandbeanspruchungDBFields, &TSeismikEN1992_4MechanicalDBFields,
      &TDynamicEN1992_4DBFields, &TTemperaturbereichEN1992_4MechanicalDBFields, &TMaterialDBFields,
      &TFestigkeitsklasseDBFields, &TKrafteinleitungDBFields, &TVerankerungsgrundMaterialDBFields,
      &TVerankerungsgrundTypDBFields, &TMaterialTypeDBFields, &TStrengthClassDBFields, &TEinheitDBFields,
      &TBohrverfahrenReinigungstypDBFields, &TBaseMaterialDBFields, &TBaseMaterial_PictureDBFields,
      &TBaseMaterial_StrengthDBFields, &TDuebel_ProgrammDBFields, &TLand_SprachfamilieDBFields,
      &TProgramm_ProduktpaletteDBFields, &TProgrammDBFields, &TProduktpaletteDBFields, &TLandDBFields,
      &TSprachFamilieDBFields, &TProfilDBFields, &TBildDBFields, &TDokumentDateiDBFields,
      &TDokumentNummerDBFields, &TArtikelDBFields, &TDuebelArtikelDBFields, &TZubehoerArtikelDBFields,
      &TSchraubenArtikelDBFields, &TMoertelArtikelDBFields, &TAnschlussgewindeDurchmesserDBFields,
      &TDuebelKopfformDBFields, &TSchraubenFamilieDBFields, &TMoertelFamilieDBFields, &TAnkerstangeDBFields,
      &TAnkerstangeDurchmesserDBFields};
  TDuebelDB db(std::string(KORVANT_SAMPLE_DB));
  for (const TDBFieldsClass* fields : classes) {
    const std::string table = fields->GetTableName();
    // LIMIT 0 fetches no rows, but the result still has its columns, so FindField can answer even
    // for an empty table.
    TDBQuery& query = db.GetQuery("SELECT * FROM \"" + table + "\" LIMIT 0");
    // EXPECT rather than ASSERT, so that one run reports every absent column as table.column.
    EXPECT_NE(query.FindField(fields->GetIDFieldName()), nullptr) << table << "." << fields->GetIDFieldName();
    for (const std::string& column : fields->GetFieldNames())
      EXPECT_NE(query.FindField(column), nullptr) << table << "." << column;
  }
}
#endif

}  // namespace
}  // namespace korvant
