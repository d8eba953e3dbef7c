// Guards the unit-system, language-family, country and language mappers: which rows a
// program loads, the country filter, the unit systems per country, the standard languages,
// and the clear failures of a catalogue that lacks what they need.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CatalogTestSupport.h"
#include "catalog/DuebelDBBaseMappers.Country.h"

using namespace korvant;

namespace {

// Countries are keyed so that key order and name order differ. Austria is reached only through
// a language of the program, Chad only through another program; language 1 is served by two
// resource files of the program; Germany has two German languages.
const std::string kWorld = R"(
CREATE TABLE Programm (ID INTEGER PRIMARY KEY, Name TEXT, Standard_Produktpalette_ID INTEGER);
CREATE TABLE Einheit (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);
CREATE TABLE Sprachfamilie (ID INTEGER PRIMARY KEY, ISO2Code TEXT, ISO3Code TEXT, Name TEXT);
CREATE TABLE Land (ID INTEGER PRIMARY KEY, Name TEXT, Name2 TEXT, ISONumber INTEGER, ISO2Code TEXT,
  ISO3Code TEXT, Flagge16 BLOB, Flagge32 BLOB);
CREATE TABLE Land_Programm (ID INTEGER PRIMARY KEY, Land_ID INTEGER, Programm_ID INTEGER, Einheit_ID INTEGER);
CREATE TABLE Land_Sprachfamilie (ID INTEGER PRIMARY KEY, lcid INTEGER, Sprachfamilie_ID INTEGER, Land_ID INTEGER,
  Name TEXT, Name2 TEXT, ANSICodepage INTEGER, OEMCodepage INTEGER);
CREATE TABLE SprachDLL (ID INTEGER PRIMARY KEY, Filename TEXT, Subtyp TEXT);
CREATE TABLE Land_Sprachfamilie_SprachDLL (ID INTEGER PRIMARY KEY, Land_Sprachfamilie_ID INTEGER, SprachDLL_ID INTEGER);
CREATE TABLE Programm_SprachDLL (ID INTEGER PRIMARY KEY, Programm_ID INTEGER, SprachDLL_ID INTEGER);
CREATE TABLE Land_StandardSprachfamilie (ID INTEGER PRIMARY KEY, Sprachfamilie_ID INTEGER, Land_ID INTEGER);
INSERT INTO Programm VALUES (1, 'Column', NULL), (2, 'Other', NULL);
INSERT INTO Einheit VALUES (1, 0, 'et1'), (2, 1, 'et2');
INSERT INTO Sprachfamilie VALUES (10, 'de', 'deu', 'Deutsch'), (41, 'en', 'eng', 'English'), (50, 'fr', 'fra', 'Francais');
INSERT INTO Land VALUES (1, 'Germany', NULL, 276, 'DE', 'DEU', x'89504E470D0A1A0A00', x'00'),
  (2, 'Britain', 'United Kingdom', 826, 'GB', 'GBR', NULL, NULL),
  (3, 'Austria', NULL, 40, 'AT', 'AUT', NULL, NULL), (4, 'Chad', NULL, 148, 'TD', 'TCD', NULL, NULL);
INSERT INTO Land_Programm VALUES (1, 1, 1, NULL), (2, 2, 1, 2), (3, 4, 2, 2);
INSERT INTO Land_Sprachfamilie VALUES (1, 1031, 10, 1, 'German (Germany)', 'Deutsch', 1252, 850),
  (2, 3079, 10, 3, 'German (Austria)', NULL, 1252, 850), (3, 2057, 41, 2, 'English (UK)', NULL, 1252, 850),
  (4, 1031, 10, 1, 'Bavarian German', NULL, 1252, 850), (5, 1036, 50, 4, 'French (Chad)', NULL, 1252, 850);
INSERT INTO SprachDLL VALUES (1, 'de.lng', 'lng'), (2, 'en.lng', 'lng'), (3, 'fr.lng', 'lng'), (4, 'de2.lng', 'lng');
INSERT INTO Land_Sprachfamilie_SprachDLL VALUES (1, 1, 1), (2, 2, 1), (3, 3, 2), (4, 4, 1), (5, 5, 3), (6, 1, 4);
INSERT INTO Programm_SprachDLL VALUES (1, 1, 1), (2, 1, 2), (3, 1, 4), (4, 2, 3);
INSERT INTO Land_StandardSprachfamilie VALUES (1, 10, 1), (2, 10, 3), (3, 10, 2);
)";

// The mappers keep to the order in which they depend on each other. Members are constructed in
// declaration order, whatever the initializer list says, so db must stay first, and laender must
// follow einheiten and familien, which its constructor receives.
struct CountryMappers {
  CountryMappers(const std::string& path, bool useFilter)
      : db(path),
        einheiten(db),
        familien(db, {"Column"}),
        laender(db, {"Column"}, einheiten, familien, useFilter),
        sprachen(db, laender, {"Column"}, familien) {}

  // Countries look up their unit system and languages look up their country, so each mapper loads
  // after those it refers to. Standard languages come last, because they need both countries and
  // languages. If a step throws, leaving the scope rolls the transaction back.
  void Load() {
    TReadTransaction transaction(db);
    einheiten.LoadFromDB();
    familien.LoadFromDB();
    laender.LoadFromDB();
    sprachen.LoadFromDB();
    laender.SetStandardsprachen(*sprachen.ItemList());
  }

  TDuebelDB db;
  TEinheitMapper einheiten;
  TSprachFamilieMapper familien;
  TLandMapper laender;
  TSprachMapper sprachen;
};

// Collects one text per item in list order, so comparing the result checks the sorting along with
// the content.
template <typename List, typename F>
std::vector<std::string> Texts(const List& list, F text) {
  std::vector<std::string> texts;
  for (const auto* item : list) texts.push_back(text(item));
  return texts;
}

// Stands in for a missing language, so a null pointer fails as a readable difference instead of a
// crash.
std::string NameOf(const TSprache* s) { return s ? s->Name : "(none)"; }

}  // namespace

TEST(CountryMappers, WithoutFilterEveryCountryIsListedByName) {
  // French is tied only to the program Other through fr.lng, so neither the family nor the
  // language may turn up for Column. Chad is still listed, because without the filter the
  // country's program does not matter.
  TempDb file(kWorld);
  CountryMappers m(file.Path(), false);
  m.Load();

  EXPECT_EQ(Texts(*m.familien.ItemList(), [](auto* f) { return f->Name; }),
            (std::vector<std::string>{"Deutsch", "English"}));
  EXPECT_EQ(Texts(*m.laender.ItemList(), [](auto* l) { return l->Name; }),
            (std::vector<std::string>{"Austria", "Britain", "Chad", "Germany"}));
  // A language served by two resource files of the program is loaded once; ordered by name.
  EXPECT_EQ(Texts(*m.sprachen.ItemList(), [](auto* s) { return s->Name; }),
            (std::vector<std::string>{"Bavarian German", "English (UK)", "German (Austria)", "German (Germany)"}));

  struct Case {
    int id;
    int einheitID;
    std::string standardSprache;
    std::string nameTranslated;
  };
  // Unit system 1 is the fallback in three ways: Germany's program row has NULL, Austria has no
  // program row, and Chad's row with unit 2 belongs to the other program. Only Britain's row names
  // a unit system for Column. The translated name is Name2 where it is filled, otherwise Name.
  const Case cases[] = {
      {1, 1, "Bavarian German", "Germany"},  // the first of its own languages of the family
      {2, 2, "Bavarian German", "United Kingdom"},  // no own language of the family: the first of all
      {3, 1, "German (Austria)", "Austria"},
      {4, 1, "English (UK)", "Chad"},  // no standard-family row: the first English language
  };
  for (const Case& c : cases) {
    const TLand* land = m.laender.GetItem(c.id);
    ASSERT_NE(land, nullptr) << c.id;
    ASSERT_NE(land->Einheit, nullptr) << c.id;
    EXPECT_EQ(land->Einheit->ID, c.einheitID) << c.id;
    EXPECT_EQ(NameOf(land->StandardSprache), c.standardSprache) << c.id;
    EXPECT_EQ(land->NameTranslated(), c.nameTranslated) << c.id;
  }

  const TLand* germany = m.laender.GetItem(1);
  // Bavarian German has the higher ID (4 against 1) but comes first, so a country's own languages
  // are ordered by name too. That order decides which one becomes the standard language.
  EXPECT_EQ(Texts(*germany->Sprachen(), NameOf), (std::vector<std::string>{"Bavarian German", "German (Germany)"}));
  ASSERT_NE(germany->Flagge16(), nullptr);
  EXPECT_EQ(germany->Flagge16()->Format(), TImageFormat::Png);
  EXPECT_EQ(germany->Flagge32(), nullptr);  // not a PNG
  // Families from the country's languages, then the standard family.
  EXPECT_EQ(Texts(*m.laender.GetItem(2)->SprachFamilien(), [](auto* f) { return f->Name; }),
            (std::vector<std::string>{"English", "Deutsch"}));
  // Chad has no standard-family row, and its French language is not loaded for this program. The
  // English language it falls back to as standard adds no family here.
  EXPECT_TRUE(m.laender.GetItem(4)->SprachFamilien()->IsEmpty());

  const TSprache* english = m.sprachen.GetSpracheById(3);
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(english->LCID, 2057);
  EXPECT_EQ(english->SprachDllName, "en.lng");
  EXPECT_EQ(english->SubTyp, "lng");
  // Compares addresses: the language must point to the very country and family objects held by the
  // mappers, not to copies.
  EXPECT_EQ(english->Land(), m.laender.GetItem(2));
  EXPECT_EQ(english->Sprachfamilie, m.familien.GetItem(41));
}

TEST(CountryMappers, FilterListsOnlyTheProgramsCountries) {
  TempDb file(kWorld);
  CountryMappers m(file.Path(), true);
  m.Load();
  // Only Britain and Germany have a Land_Programm row for Column. Austria is left out of the list
  // because its sole link to the program is a language.
  EXPECT_EQ(Texts(*m.laender.ItemList(), [](auto* l) { return l->Name; }),
            (std::vector<std::string>{"Britain", "Germany"}));
  ASSERT_NE(m.laender.GetItem(3), nullptr);  // reached through its language only
  // With the filter, GetItem finds more than ItemList shows. German (Austria) is loaded and needs
  // a country to point to, so the object exists although it is not offered in the list.
  EXPECT_FALSE(m.laender.ItemList()->Contains(m.laender.GetItem(3)));
  // Chad is reached neither by a program row nor by a language of Column, so no object exists at
  // all.
  EXPECT_EQ(m.laender.GetItem(4), nullptr);
}

TEST(CountryMappers, WithoutEnglishCountriesMayStayWithoutStandardLanguage) {
  // Takes away the fallback used for Chad. Austria keeps its standard language, which comes from
  // its own family row.
  TempDb file(kWorld + "DELETE FROM Sprachfamilie WHERE ID = 41; DELETE FROM Land_Sprachfamilie WHERE ID = 3;");
  CountryMappers m(file.Path(), false);
  m.Load();
  // A country without a standard language is a valid result of loading, so readers of
  // StandardSprache must allow for null.
  EXPECT_EQ(m.laender.GetItem(4)->StandardSprache, nullptr);
  EXPECT_EQ(NameOf(m.laender.GetItem(3)->StandardSprache), "German (Austria)");
}

TEST(CountryMappers, IncompleteCatalogueFailsWithItsCause) {
  struct Case {
    std::string patch;
    std::string error;
  };
  // Each patch runs after the complete data and spoils one thing: a missing table or column, a
  // value out of range, or a reference to a row that does not exist. For example, no Land row has
  // ID 99, so a program row and a language that refer to it must each stop the load with an own
  // message.
  const Case cases[] = {
      {"DROP TABLE Land_Programm;", "no such table: Land_Programm"},
      {"DROP TABLE Land_StandardSprachfamilie;", "no such table: Land_StandardSprachfamilie"},
      {"ALTER TABLE Land DROP COLUMN ISO3Code;", "Field 'ISO3Code' not found"},
      {"ALTER TABLE SprachDLL DROP COLUMN Filename;", "Field 'Filename' not found"},
      {"UPDATE Einheit SET Value = 9 WHERE ID = 2;", "Einheit.Value: 9 is outside the range 0 to 3"},
      {"DELETE FROM Einheit WHERE ID = 1;", "the standard unit system (ID 1) is not in the catalogue"},
      {"UPDATE Land_Programm SET Einheit_ID = 7 WHERE ID = 2;", "the unit system 7 of country 2 is not loaded"},
      {"INSERT INTO Land_Programm VALUES (9, 99, 1, NULL);", "Land_Programm: the country 99 is not loaded"},
      {"UPDATE Land_Sprachfamilie SET Land_ID = 99 WHERE ID = 3;", "DB Error - Country not assigned"},
  };
  for (const Case& c : cases) {
    TempDb file(kWorld + c.patch);
    CountryMappers m(file.Path(), false);
    // The error is thrown in the middle of Load, at a different mapper depending on the case.
    const std::string error = ErrorOf([&] { m.Load(); });
    EXPECT_NE(error.find(c.error), std::string::npos) << c.patch << " -> " << error;
    // The read transaction must have ended while the exception left Load; otherwise the connection
    // would stay inside it.
    EXPECT_FALSE(m.db.InTransaction());
  }
}

TEST(CountryMappers, ReloadReplacesTheEarlierObjects) {
  TempDb file(kWorld);
  CountryMappers m(file.Path(), false);
  m.Load();
  // The second load runs on the same mappers, so anything it appends instead of replacing would
  // show up twice below.
  m.Load();
  // Without the filter the list and the ID map hold the same countries. Since keys in the map are
  // unique, a list that kept the old entries would be longer.
  EXPECT_EQ(m.laender.ItemList()->Count(), static_cast<int>(m.laender.IDMap().size()));
  EXPECT_EQ(Texts(*m.laender.GetItem(1)->Sprachen(), NameOf),
            (std::vector<std::string>{"Bavarian German", "German (Germany)"}));
  EXPECT_EQ(NameOf(m.laender.GetItem(1)->StandardSprache), "Bavarian German");
}

#ifdef KORVANT_SAMPLE_DB
TEST(CountryMappers, SampleCatalogue) {
  // Needs a catalogue file named at build time through KORVANT_SAMPLE_DB; without that macro the
  // test is not compiled.
  CountryMappers m(KORVANT_SAMPLE_DB, false);
  m.Load();
  // Expected from the sample's rows: every country listed (no filter), unit systems from the
  // program's country rows, standard languages from the standard families.
  EXPECT_EQ(static_cast<int>(m.laender.ItemList()->Count()),
            m.db.GetValue("SELECT count(*) FROM Land"));
  struct Case {
    std::string iso2;
    int standardLcid;
    TEinheitenType einheit;
  };
  // Austria must get its own German (3079) rather than the one of Germany (1031). France is
  // expected with 2057, an English language, and not with a French one.
  const Case cases[] = {
      {"DE", 1031, TEinheitenType::et1},
      {"AT", 3079, TEinheitenType::et1},
      {"PL", 1045, TEinheitenType::et1},
      {"GB", 2057, TEinheitenType::et2},
      {"FR", 2057, TEinheitenType::et1},
  };
  for (const Case& c : cases) {
    const TLand* land = m.laender.ItemList()->GetByISO2Code(c.iso2);
    ASSERT_NE(land, nullptr) << c.iso2;
    // The standard language may be null after a load, so it is checked before its LCID is read.
    ASSERT_NE(land->StandardSprache, nullptr) << c.iso2;
    EXPECT_EQ(land->StandardSprache->LCID, c.standardLcid) << c.iso2;
    EXPECT_EQ(land->Einheit->Value, c.einheit) << c.iso2;
    EXPECT_NE(land->Flagge16(), nullptr) << c.iso2;
  }
}
#endif
