// Guards the base-table load: every table of the sample catalogue in link order, the
// per-anchor relations, and what small patches of the sample (missing tables and columns,
// wrong enumerations, unknown references) do to the load.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CatalogTestSupport.h"
#include "catalog/DuebelDBTableMappers.h"

#ifdef KORVANT_SAMPLE_DB

namespace korvant {
namespace {

// One base load over a patched catalogue, inside a rolled-back transaction.
struct TBaseLoad {
  // The patch runs on the catalogue before the connection opens it, and the mapper is then built
  // on that connection. An empty patch gives the sample as it stands. Exceptions from these
  // initialisers are not caught below and leave the constructor.
  explicit TBaseLoad(const std::string& aPatch, std::vector<std::string> aProgramme = {"Column"})
      : Catalogue(aPatch), DB(Catalogue.Path()), Mapper(DB, std::move(aProgramme), false) {
    // Lives only for the constructor body, so the tests query the mapper after the transaction has
    // ended. A test that loads again has to open its own.
    TReadTransaction transaction(DB);
    // A failed load is recorded, not passed on: an exception leaving the constructor would destroy
    // the mapper, and the tests could no longer look at what the failure left in it.
    try {
      Mapper.LoadFromDB();
    } catch (const std::exception& e) {
      Error = e.what();
      Failed = true;
    }
  }
  // The order of these three members matters. Each is built from the one before it, and
  // destruction runs the other way: the mapper goes first, then the connection, then the catalogue
  // it was opened on.
  TPatchedCatalogue Catalogue;
  TDuebelDB DB;
  TDBMapper Mapper;
  bool Failed = false;
  std::string Error;
};

// Compares one count per list, so a join or filter that loses or doubles rows shows up under the
// name of its list.
TEST(TableMapperLoad, SampleLoadsEveryBaseTable) {
  TBaseLoad load("");
  ASSERT_FALSE(load.Failed) << load.Error;
  const TDBMapper& m = load.Mapper;
  // Expected counts: the rows of the sample SQL (catalog/sample/sample_base.sql and
  // sample_anchors.sql) that the program "Column" reaches; ranges 1 and 2 belong to it.
  struct Case {
    const char* list;
    // Read from the mapper while the array is being built, so the load must have succeeded by
    // then. For Einheiten it is 1 or 0 for "some" or "none", which pins presence and not the
    // number of units.
    int count;
    int expected;
  } cases[] = {
      {"Laender", m.Laender()->Count(), 5},
      {"Sprachen", m.Sprachen()->Count(), 4},
      {"Einheiten", m.Einheiten()->Count() > 0 ? 1 : 0, 1},
      {"Produktpaletten", m.Produktpaletten()->Count(), 2},
      {"Artikel", m.Artikel()->Count(), 56},
      {"ZubehoerArtikel", m.ZubehoerArtikel()->Count(), 23},
      {"MoertelArtikel", m.MoertelArtikel()->Count(), 2},
      {"MoertelFamilien", m.MoertelFamilien()->Count(), 1},
      {"DuebelKopfformen", m.DuebelKopfformen()->Count(), 2},
      {"Familien", m.Familien()->Count(), 3},
      {"Gruppen", m.Gruppen()->Count(), 3},
      {"AllProfiles", m.AllProfiles()->Count(), 4},
      {"Bilder", m.Bilder()->Count(), 12},  // ten of the base, two of the anchor bars
      {"Dokumente", m.Dokumente()->Count(), 4},
      {"BaseMaterials", m.BaseMaterials()->Count(), 2},
      {"Ankerstangen", m.Ankerstangen()->Count(), 1},
      {"Krafteinleitungen", m.Krafteinleitungen()->Count(), 6},
  };
  for (const Case& c : cases) EXPECT_EQ(c.count, c.expected) << c.list;
}

// Follows references from one loaded object to another by known sample IDs. The ASSERT lines guard
// the dereferences after them; a null there would otherwise crash the whole test program.
TEST(TableMapperLoad, SampleLinksObjectsAcrossTables) {
  TBaseLoad load("");
  ASSERT_FALSE(load.Failed) << load.Error;
  const TDBMapper& m = load.Mapper;

  // Range 1 is the program's standard range and is sold in countries 1 to 4.
  TProduktpalette* standard = m.Produktpaletten()->GetByID(1);
  ASSERT_NE(standard, nullptr);
  EXPECT_TRUE(standard->IsStandard);
  EXPECT_EQ(standard->Laender->Count(), 4);
  EXPECT_FALSE(m.Produktpaletten()->GetByID(2)->IsStandard);

  // Headed bolt 104: two anchor articles (1041, 1042) and the special washer 3027.
  const TDuebelArtikelLists artikel = m.GetDuebelartikelByDuebelID(104);
  // Both members of the returned pair can be null, so they are tested before their counts are
  // read.
  ASSERT_TRUE(artikel.DuebelArtikel && artikel.SpezialZubehoerArtikel);
  ASSERT_EQ(artikel.DuebelArtikel->Count(), 2);
  EXPECT_EQ((*artikel.DuebelArtikel)[0]->ArtikelID, 1041);
  EXPECT_EQ((*artikel.DuebelArtikel)[1]->ArtikelID, 1042);
  ASSERT_EQ(artikel.SpezialZubehoerArtikel->Count(), 1);
  EXPECT_EQ((*artikel.SpezialZubehoerArtikel)[0]->ArtikelID, 3027);
  const TDuebelArtikel* a1041 = (*artikel.DuebelArtikel)[0];
  // ID and ArtikelID are separate fields that hold the same number, 1041, for this article.
  EXPECT_EQ(a1041->ID, 1041);
  EXPECT_DOUBLE_EQ(a1041->l, 620.0);
  ASSERT_NE(a1041->Kopfform, nullptr);
  EXPECT_EQ(a1041->Kopfform->ID, 1);
  ASSERT_EQ(a1041->AnschlussgewindeDurchmesserList->Count(), 1);
  EXPECT_EQ((*a1041->AnschlussgewindeDurchmesserList)[0]->Durchmesser, "M27");
  // The specialised article shares its article's range list.
  EXPECT_EQ(a1041->Produktpaletten.get(), m.Artikel()->GetByID(1041)->Produktpaletten.get());

  ASSERT_TRUE(m.GetDuebelKopfformByDuebelID(104));
  // The anchor as a whole lists two head forms, while its article 1041 above refers to just one of
  // them, form 1.
  EXPECT_EQ(m.GetDuebelKopfformByDuebelID(104)->Count(), 2);

  // Seven admissible strengths, ψ from 1.0 (C20/25) upwards, in reading order.
  const IBaseMaterialStrengthInfoList strengths = m.GetBaseMaterialStrengthByDuebelID(104);
  ASSERT_EQ(strengths->Count(), 7);
  EXPECT_DOUBLE_EQ((*strengths)[0].FPsiValue, 1.0);
  EXPECT_DOUBLE_EQ((*strengths)[1].FPsiValue, 1.12);
  // The plain strength list made from these entries has the same seven elements, so none is
  // dropped or merged on the way.
  EXPECT_EQ(strengths->GetBaseMaterialStrengthList()->Count(), 7);

  // Cracked concrete (material 2) with its seven strength classes.
  const TDBBaseMaterial* cracked = m.GetBaseMaterialByID(2);
  ASSERT_NE(cracked, nullptr);
  EXPECT_EQ(cracked->VerankerungsgrundFormat, TVerankerungsgrundFormatType::Gerissen);
  EXPECT_EQ(cracked->Strengths()->Count(), 7);

  // Bonded rod 201: three drilling-and-cleaning combinations; rods and programs listed.
  const IBohrverfahren_ReinigungstypList combinations = m.GetBohrverfahren_ReinigungstypByDuebelID(201);
  ASSERT_TRUE(combinations);
  ASSERT_EQ(combinations->Count(), 3);
  // The combinations are picked by index, so the reading order is part of what is tested: premium
  // cleaning is second and diamond drilling third.
  EXPECT_EQ((*combinations)[1]->ReinigungsTyp, TReinigungsType::rtPremium);
  EXPECT_EQ((*combinations)[2]->BohrverfahrenTyp, TBohrverfahrenType::bvtDiamantbohren);
  EXPECT_DOUBLE_EQ((*combinations)[0]->Gamma_Mc, 1.8);
  ASSERT_TRUE(m.GetAnkerstangenByDuebelID(201));
  EXPECT_EQ(m.GetAnkerstangenByDuebelID(201)->Count(), 1);
  ASSERT_TRUE(m.GetProgrammeByDuebelID(201));
  EXPECT_TRUE(m.GetProgrammeByDuebelID(201)->Contains("Column"));

  // Families: force transfer from the lookup table, groups below them.
  const TFamilie* hb = m.Familien()->GetByID(1);
  ASSERT_NE(hb, nullptr);
  EXPECT_EQ(hb->Krafteinleitung, TKrafteinleitungType::Kopfbolzen);
  EXPECT_EQ(hb->Gruppen()->Count(), 1);
  // Compares addresses: the group must point back to the very family object held in the list, not
  // to an equal copy.
  EXPECT_EQ(m.GetGruppeByID(1)->Familie(), hb);
}

// Pins an uneven contract that callers depend on. For an anchor without rows the strengths come
// back as an empty list that can be used at once, while the other getters return null and must be
// tested first.
TEST(TableMapperLoad, AnchorWithoutRowsGetsEmptyStrengthsAndNoLists) {
  TBaseLoad load("");
  ASSERT_FALSE(load.Failed) << load.Error;
  const TDBMapper& m = load.Mapper;
  const std::int32_t unknown = 99999;
  ASSERT_TRUE(m.GetBaseMaterialStrengthByDuebelID(unknown));
  EXPECT_EQ(m.GetBaseMaterialStrengthByDuebelID(unknown)->Count(), 0);
  EXPECT_FALSE(m.GetAnkerstangenByDuebelID(unknown));
  EXPECT_FALSE(m.GetDuebelKopfformByDuebelID(unknown));
  EXPECT_FALSE(m.GetSchraubenFamilienByDuebelID(unknown));
  EXPECT_FALSE(m.GetProgrammeByDuebelID(unknown));
  EXPECT_FALSE(m.GetBohrverfahren_ReinigungstypByDuebelID(unknown));
  // The pair itself is returned by value and is there even for an unknown anchor; its two lists
  // are null.
  EXPECT_FALSE(m.GetDuebelartikelByDuebelID(unknown).DuebelArtikel);
  EXPECT_FALSE(m.GetDuebelartikelByDuebelID(unknown).SpezialZubehoerArtikel);
}

// Separates what the load may do without from what it must have. Absent optional tables and
// columns are accepted, whereas absent required ones, enumeration rows that disagree with the code
// and references to absent rows stop the load with a message naming the problem.
TEST(TableMapperLoad, PatchedCataloguesLoadOrFailWithAClearMessage) {
  struct Case {
    const char* what;
    const char* patch;
    // For a failing case this is only a part of the message, so the wording around it may change.
    // The range texts give the last valid ordinal: WasherUsageType is set to 3, one past the end
    // of 0 to 2.
    const char* error;  // nullptr: the load succeeds
  } cases[] = {
      {"optional tables missing",
       "DROP TABLE AnschlussgewindeDurchmesser; DROP TABLE Duebel_Bohrverfahren_Reinigung;"
       "DROP TABLE ZubehoerArtikel_ZubehoerArtikel; DROP TABLE Ankerstange_Produktpalette;",
       nullptr},
      {"optional columns missing",
       "ALTER TABLE Artikel DROP COLUMN Gewicht; ALTER TABLE Familie DROP COLUMN DisplayName;"
       "ALTER TABLE Bild DROP COLUMN Material_ID; ALTER TABLE DuebelArtikel DROP COLUMN dh;",
       nullptr},
      {"required table missing", "DROP TABLE Artikel_Familie;", "Artikel_Familie"},
      {"required column missing", "ALTER TABLE DuebelArtikel DROP COLUMN MSU;", "MSU"},
      {"compared name wrong", "UPDATE Zubehoertyp SET Name = 'zatFoo' WHERE Value = 12;",
       "Enumeration comparison Error"},
      {"compared ordinal out of range", "UPDATE Profiltyp SET Value = 28 WHERE Value = 2;",
       "Enumeration comparison Error"},
      {"lookup ordinal out of range", "UPDATE WasherUsageType SET Value = 3;", "outside the range 0 to 2"},
      {"article type out of range", "UPDATE Artikel SET ArtikelTyp_ID = 4 WHERE ArtikelID = 5;",
       "outside the range 0 to 3"},
      {"cleaning kind out of range", "UPDATE Reinigungstyp SET Value = 4 WHERE ID = 2;", "outside the range 0 to 3"},
      {"unknown family", "UPDATE Gruppe SET Familie_ID = 17 WHERE ID = 1;", "DB Error - unknown Family (17)"},
      {"unknown head form", "UPDATE DuebelArtikel SET DuebelKopfform_ID = 99 WHERE DuebelArtikelID = 1041;",
       "no row with the key 99 in DuebelKopfform"},
      {"unknown base-material type", "UPDATE BaseMaterial SET MaterialType_ID = 77 WHERE ID = 1;",
       "no row with the key 77 in MaterialType"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh patched catalogue for each case, so patches don't add up and one failure can't spoil
    // the next case.
    TBaseLoad load(c.patch);
    if (c.error == nullptr) {
      EXPECT_FALSE(load.Failed) << load.Error;
      // The same 56 articles as in the unpatched sample: doing without optional tables and columns
      // must not cost any rows.
      EXPECT_EQ(load.Mapper.Artikel()->Count(), 56);
    } else {
      // ASSERT leaves the whole test, so the cases after an unexpected success are not run.
      ASSERT_TRUE(load.Failed);
      EXPECT_NE(load.Error.find(c.error), std::string::npos) << load.Error;
      // A failed load leaves no object behind.
      EXPECT_EQ(load.Mapper.Artikel()->Count(), 0);
      EXPECT_EQ(load.Mapper.Gruppen()->Count(), 0);
    }
  }
}

// Shows the two ways in which a missing optional table appears to callers: the anchor's
// combinations are null, but an article's thread list is there and empty.
TEST(TableMapperLoad, MissingOptionalTablesLeaveTheirFeaturesEmpty) {
  TBaseLoad load("DROP TABLE AnschlussgewindeDurchmesser; DROP TABLE Duebel_Bohrverfahren_Reinigung;");
  ASSERT_FALSE(load.Failed) << load.Error;
  // The mapper of a missing table is null, yet the getter two lines below can still be called and
  // returns null.
  EXPECT_EQ(load.Mapper.AnschlussgewindeDurchmesserMapper(), nullptr);
  EXPECT_EQ(load.Mapper.Bohrverfahren_ReinigungstypMapper(), nullptr);
  EXPECT_FALSE(load.Mapper.GetBohrverfahren_ReinigungstypByDuebelID(201));
  const TDuebelArtikelLists artikel = load.Mapper.GetDuebelartikelByDuebelID(104);
  ASSERT_TRUE(artikel.DuebelArtikel);
  // Read without a null test of the list, which callers may therefore do too.
  EXPECT_EQ((*artikel.DuebelArtikel)[0]->AnschlussgewindeDurchmesserList->Count(), 0);
}

// The kind comes from the Value column, not from the row's ID. Changing row 2 to value 2 turns
// maVorsteck into maAuto and leaves the kind from row 1 alone. Value 9 is no ordinal of the
// enumeration, so row 1 adds nothing and only maVorsteck remains; unlike a cleaning kind out of
// range, this doesn't fail the load.
TEST(TableMapperLoad, MountingKindsTakeOrdinalsOfTheEnumerationOnly) {
  // Accessory 5 is linked to the mounting rows 1 and 2; their values decide its kinds.
  struct Case {
    const char* patch;
    TMontageArten expected;
  } cases[] = {
      {"", {TMontageArt::maDurchsteck, TMontageArt::maVorsteck}},
      {"UPDATE Montageart SET Value = 2 WHERE ID = 2;", {TMontageArt::maDurchsteck, TMontageArt::maAuto}},
      {"UPDATE Montageart SET Value = 9 WHERE ID = 1;", {TMontageArt::maVorsteck}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.patch);
    TBaseLoad load(c.patch);
    ASSERT_FALSE(load.Failed) << load.Error;
    const TZubehoerArtikel* pump = load.Mapper.ZubehoerArtikel()->GetByArtikelID(5);
    ASSERT_NE(pump, nullptr);
    EXPECT_EQ(pump->MontageArten, c.expected);
  }
}

// Without SortOrder the load still succeeds, but head form 1 goes from two ranges to none: the
// links are left out altogether rather than read unsorted.
TEST(TableMapperLoad, HeadFormRangesNeedTheSortOrderColumn) {
  struct Case {
    const char* patch;
    int rangesOfHeadForm1;
  } cases[] = {
      {"", 2},
      {"ALTER TABLE DuebelKopfform_Produktpalette DROP COLUMN SortOrder;", 0},
  };
  for (const Case& c : cases) {
    TBaseLoad load(c.patch);
    ASSERT_FALSE(load.Failed) << load.Error;
    EXPECT_EQ(load.Mapper.DuebelKopfformen()->GetByID(1)->Produktpaletten()->Count(), c.rangesOfHeadForm1) << c.patch;
  }
}

// With the program renamed, the requested "Column" matches no row and so no range. Articles are
// loaded by way of the ranges, so all three article lists end up empty, and this counts as a
// successful load.
TEST(TableMapperLoad, WithoutProductRangesNoArticleIsLoaded) {
  TBaseLoad load("UPDATE Programm SET Name = 'Elsewhere' WHERE Name = 'Column';");
  ASSERT_FALSE(load.Failed) << load.Error;
  EXPECT_EQ(load.Mapper.Produktpaletten()->Count(), 0);
  EXPECT_EQ(load.Mapper.Artikel()->Count(), 0);
  EXPECT_EQ(load.Mapper.ZubehoerArtikel()->Count(), 0);
  EXPECT_EQ(load.Mapper.MoertelArtikel()->Count(), 0);
}

TEST(TableMapperLoad, RangeOfferedInTwoProgrammesLoadsOnce) {
  // Range 2 is then offered in "Column" and in "Baseplate"; range 3 only in "Baseplate".
  TBaseLoad load("INSERT INTO Programm_Produktpalette (ID, Programm_ID, Produktpalette_ID) VALUES (99, 2, 2);",
                 {"Column", "Baseplate"});
  ASSERT_FALSE(load.Failed) << load.Error;
  // "Column" reaches ranges 1 and 2, and "Baseplate" reaches 2 and 3. That makes four links but
  // three ranges, as range 2 must not be added twice.
  EXPECT_EQ(load.Mapper.Produktpaletten()->Count(), 3);
  const TProduktpalette* shared = load.Mapper.Produktpaletten()->GetByID(2);
  ASSERT_NE(shared, nullptr);
  // Reading range 2 a second time must not append its countries again.
  EXPECT_EQ(shared->Laender->Count(), 3);
  // Ranges 1 and 3 are the standard ranges of the two programs.
  EXPECT_TRUE(load.Mapper.Produktpaletten()->GetByID(1)->IsStandard);
  EXPECT_TRUE(load.Mapper.Produktpaletten()->GetByID(3)->IsStandard);
  // Being offered in a second program doesn't make a range standard; range 2 is the standard range
  // of neither.
  EXPECT_FALSE(shared->IsStandard);
}

// Loading twice into one mapper must clear the earlier objects first. If rows were appended
// instead, the three groups would become six.
TEST(TableMapperLoad, SecondLoadReplacesTheFirst) {
  TBaseLoad load("");
  ASSERT_FALSE(load.Failed) << load.Error;
  {
    // The transaction of the first load ended with the TBaseLoad constructor, so the second load
    // needs its own.
    TReadTransaction transaction(load.DB);
    load.Mapper.LoadFromDB();
  }
  EXPECT_EQ(load.Mapper.Gruppen()->Count(), 3);
  // The nested lists are checked as well as the top-level ones, since links left from the first
  // load would raise these counts and could point to objects that are gone.
  EXPECT_EQ(load.Mapper.Familien()->GetByID(1)->Gruppen()->Count(), 1);
  EXPECT_EQ(load.Mapper.MoertelFamilien()->First()->MoertelArtikel->Count(), 2);
}

}  // namespace
}  // namespace korvant

#endif  // KORVANT_SAMPLE_DB
