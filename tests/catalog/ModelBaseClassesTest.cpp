// Guards the catalogue base objects and lists: non-owning lists and their queries, country
// and language lookups, back-references that keep both sides in step, document selection by
// language with fallback to the document's standard language.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalog/DBBaseClasses.h"

using namespace korvant;

namespace {

// The argument must dereference to something that iterates over item pointers, such as the shared
// lists the query and sort methods return. Items are read without a null check, which relies on
// lists refusing null on Add.
template <typename L>
std::vector<std::string> Names(const L& list) {
  std::vector<std::string> names;
  for (const auto* item : *list) names.push_back(item->Name);
  return names;
}

}  // namespace

TEST(ModelBaseClasses, ExtendedListAddAllNewAndGetByID) {
  TEinheit a, b, c;
  a.ID = 1;
  b.ID = 2;
  c.ID = 3;
  // The list starts as b, a, which is not ID order, so the checks below can tell insertion order
  // from sorting.
  TEinheitList list{&b, &a};
  // The source repeats c and also holds both present items, so AddAllNew has to skip what the list
  // already has and what it has just added itself. From b, a only the first c is new.
  TEinheitList source{&c, &a, &c, &b};
  list.AddAllNew(&source);
  EXPECT_EQ(list.Items(), (std::vector<TEinheit*>{&b, &a, &c}));  // existing order kept, c once
  // A null source counts as nothing to add, so the count stays at 3. The cast gives the null a
  // list pointer type for the call.
  list.AddAllNew(static_cast<const TEinheitList*>(nullptr));
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetByID(3), &c);
  // A missing ID gives null, so callers must test the result. First on an empty list throws
  // instead.
  EXPECT_EQ(list.GetByID(99), nullptr);

  std::vector<int> seen;
  list.ForEach([&](TEinheit* e) { seen.push_back(e->ID); });
  EXPECT_EQ(seen, (std::vector<int>{2, 1, 3}));
  EXPECT_THROW(TEinheitList().First(), std::out_of_range);
  EXPECT_THROW(list.Add(nullptr), EAssertionFailed);  // catalogue lists never hold nil
}

TEST(ModelBaseClasses, DefaultIdsOfTheRoots) {
  // The two roots start from different values, so no single ID can serve as the "not set" mark for
  // both.
  EXPECT_EQ(TEinheit().ID, -1);
  EXPECT_EQ(TDokumentDatei().ID, 0);
}

TEST(ModelBaseClasses, UnitSystemByType) {
  TEinheit metric, imperial;
  metric.Value = TEinheitenType::et1;
  imperial.Value = TEinheitenType::et3;
  TEinheitList list{&metric, &imperial};
  // The lookup compares Value, not ID, and gives null for a type no item has.
  EXPECT_EQ(list.GetByTyp(TEinheitenType::et3), &imperial);
  EXPECT_EQ(list.GetByTyp(TEinheitenType::et4), nullptr);
}

TEST(ModelBaseClasses, CountryLookupsAndSorts) {
  TLand de, at, pl;
  de.Name = "DEUTSCHLAND";
  de.ISO2Code = "DE";
  de.ISO3Code = "DEU";
  de.ISONumber = 276;
  at.Name = "ÖSTERREICH";
  at.ISO2Code = "AT";
  pl.Name = "Polen";
  pl.SetNameTranslated("Polska");
  auto list = std::make_shared<TLandList>(std::initializer_list<TLand*>{&pl, &de, &at});

  // The codes are stored in upper case and asked for in lower case, so both ISO text lookups have
  // to ignore letter case. The two countries without an ISO3 code must not get in the way.
  EXPECT_EQ(list->GetByISO2Code("de"), &de);
  EXPECT_EQ(list->GetByISO3Code("deu"), &de);
  EXPECT_EQ(list->GetByISO2Code("xx"), nullptr);
  EXPECT_EQ(list->GetByISONumber(276), &de);

  // Letters compare by their upper-case form, but only within A to Z. The leading Ö therefore
  // sorts after P instead of next to O.
  EXPECT_EQ(Names(list->SortByName()), (std::vector<std::string>{"DEUTSCHLAND", "Polen", "ÖSTERREICH"}));
  const auto translated = list->SortByNameTranslated();
  // The sort uses the text NameTranslated returns: derived from Name for de and at, stored for pl.
  // Polska still falls between the other two.
  EXPECT_EQ(translated->Items(), (std::vector<TLand*>{&de, &pl, &at}));  // Deutschland, Polska, Österreich
  EXPECT_EQ(list->Items(), (std::vector<TLand*>{&pl, &de, &at}));      // the source is unchanged
}

TEST(ModelBaseClasses, TranslatedCountryName) {
  // The stored text is passed to SetNameTranslated. Where it is empty, the expected text has to be
  // derived from name.
  struct Case { const char* name; const char* stored; const char* expected; };
  const Case cases[] = {
      {"DEUTSCHLAND", "", "Deutschland"},
      {"ÖSTERREICH", "", "Österreich"},  // first letter outside A to Z stays as it is
      {"", "", ""},
      {"POLEN", "Polska", "Polska"},      // a stored text is returned unchanged
  };
  for (const auto& c : cases) {
    TLand land;
    land.Name = c.name;
    land.SetNameTranslated(c.stored);
    EXPECT_EQ(land.NameTranslated(), c.expected) << c.name;
    // Renaming after the first read shows that the derived text is kept: "DEUTSCHLAND" gave
    // "Deutschland" and still does. Only the row with an empty name had nothing to keep, so its
    // second read derives "Other" from the new name.
    land.Name = "OTHER";
    EXPECT_EQ(land.NameTranslated(), std::string(c.expected).empty() ? "Other" : c.expected)
        << "a derived name is kept";
  }
}

TEST(ModelBaseClasses, LanguageFollowsItsCountry) {
  TLand de, at;
  TSprache german;
  german.SetLand(&de);
  // Setting the same country again must not enter the language in its list a second time.
  german.SetLand(&de);
  EXPECT_EQ(de.Sprachen()->Count(), 1);
  // SetLand has to take the language out of the old country's list as well as enter it in the new
  // one. Otherwise two countries would claim the same language.
  german.SetLand(&at);
  EXPECT_TRUE(de.Sprachen()->IsEmpty());
  EXPECT_EQ(at.Sprachen()->Items(), (std::vector<TSprache*>{&german}));
  german.SetLand(nullptr);
  EXPECT_TRUE(at.Sprachen()->IsEmpty());
  EXPECT_EQ(german.Land(), nullptr);
}

TEST(ModelBaseClasses, LanguageQueries) {
  TLand de;
  TSprachFamilie germanFamily;
  TSprache deDE, deAT, en;
  deDE.LCID = 1031;
  deDE.SprachDllName = "KORVANT.de-DE";
  deDE.Sprachfamilie = &germanFamily;
  deDE.NameTranslated = "deutsch";
  // deAT has a family but no country, and en has neither. The country and family queries therefore
  // select different items.
  deAT.Sprachfamilie = &germanFamily;
  deAT.NameTranslated = "Deutsch (Österreich)";
  en.NameTranslated = "English";
  deDE.SetLand(&de);
  TSprachList list{&en, &deDE, &deAT};

  EXPECT_EQ(list.GetByLCID(1031), &deDE);
  EXPECT_EQ(list.GetBySprachDllName("KORVANT.de-DE")->Items(), (std::vector<TSprache*>{&deDE}));
  EXPECT_TRUE(list.GetBySprachDllName("korvant.de-de")->IsEmpty());  // case-sensitive
  EXPECT_EQ(list.GetByLand(&de)->Items(), (std::vector<TSprache*>{&deDE}));
  // A null country is a real search value here: it selects the languages that have no country, in
  // list order. The document and file queries below treat a null language differently and return
  // an empty list.
  EXPECT_EQ(list.GetByLand(nullptr)->Items(), (std::vector<TSprache*>{&en, &deAT}));
  EXPECT_EQ(list.GetBySprachfamilie(&germanFamily)->Count(), 2);
  // With letter case ignored, "deutsch" is a prefix of "Deutsch (Österreich)" and comes first. A
  // comparison by raw character codes would put the lower-case d after "English".
  EXPECT_EQ(list.SortByNameTranslated()->Items(), (std::vector<TSprache*>{&deDE, &deAT, &en}));
}

TEST(ModelBaseClasses, CountryClearKeepsTranslatedNameAndUnit) {
  TLand land;
  TEinheit unit;
  TSprache s;
  land.Name = "X";
  land.SetNameTranslated("Ix");
  land.ISONumber = 5;
  land.Einheit = &unit;
  // These leading bytes are enough for Format to report Png, since no picture data follows them.
  land.SetFlagge16(std::make_unique<TCatalogImage>(std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
  EXPECT_EQ(land.Flagge16()->Format(), TImageFormat::Png);
  land.AddSprache(&s);
  // A null language must be accepted without an exception, unlike Add(nullptr) on a unit list.
  land.AddSprache(nullptr);
  land.StandardSprache = &s;
  // Clear is not a full reset. Name, number, flag, languages and standard language go, while the
  // translated name and the unit stay, so a reused country still answers "Ix" although its Name is
  // empty.
  land.Clear();
  EXPECT_TRUE(land.Name.empty());
  EXPECT_EQ(land.ISONumber, 0);
  EXPECT_EQ(land.Flagge16(), nullptr);
  EXPECT_TRUE(land.Sprachen()->IsEmpty());
  EXPECT_EQ(land.StandardSprache, nullptr);
  EXPECT_EQ(land.NameTranslated(), "Ix");
  EXPECT_EQ(land.Einheit, &unit);
}

// Two documents with files in German and English; the second document's standard language
// is English.
class DocumentFixture : public ::testing::Test {
 protected:
  // Only approval is given a standard language. The fallback queries can therefore find a
  // replacement file for approval but none for flyer.
  void SetUp() override {
    deDE.Sprachfamilie = &german;
    enGB.Sprachfamilie = &english;
    plPL.Sprachfamilie = &polish;
    approval.DokumentTyp = TDokumentType::dtZulassung;
    approval.StandardSprache = &enGB;
    flyer.DokumentTyp = TDokumentType::dtFlyer;
    Link(approvalDe, approval, &deDE, "approval-de");
    Link(approvalEn, approval, &enGB, "approval-en");
    Link(flyerDe, flyer, &deDE, "flyer-de");
    files = std::make_shared<TDokumentDateiList>(
        std::initializer_list<TDokumentDatei*>{&approvalDe, &approvalEn, &flyerDe});
  }
  // SetDokumentNummer also enters the file in the document's own list. The document queries depend
  // on that, because they look at the languages of the linked files.
  static void Link(TDokumentDatei& file, TDokumentNummer& doc, TSprache* lang, const char* name) {
    file.Name = name;
    file.Sprache = lang;
    file.SetDokumentNummer(&doc);
  }
  // Members are destroyed in reverse order of declaration, so the list goes before the files it
  // points to, and the files before their documents and languages. Keep that order when adding
  // members.
  TSprachFamilie german, english, polish;
  TSprache deDE, enGB, plPL;
  TDokumentNummer approval, flyer;
  TDokumentDatei approvalDe, approvalEn, flyerDe;
  IDokumentDateiList files;
};

TEST_F(DocumentFixture, FilesByLanguageWithFallback) {
  EXPECT_EQ(Names(files->GetBySprachFamilie(&german)),
            (std::vector<std::string>{"approval-de", "flyer-de"}));
  // The requested family has files: only those.
  EXPECT_EQ(Names(files->GetBySprachFamilieOrDefaultSprachFamilie(&german)),
            (std::vector<std::string>{"approval-de", "flyer-de"}));
  // None in Polish: the files in their document's standard language.
  EXPECT_EQ(Names(files->GetBySpracheOrDefaultSprache(&plPL)),
            (std::vector<std::string>{"approval-en"}));
  // Unlike the "Or" variants, this query adds the standard-language files even when the requested
  // language was found. approval-en joins the German files and the order of the source list is
  // kept.
  EXPECT_EQ(Names(files->GetBySpracheAndDefaultSprache(&deDE)),
            (std::vector<std::string>{"approval-de", "approval-en", "flyer-de"}));
  // A null language selects nothing; it does not mean "any language".
  EXPECT_TRUE(files->GetBySprache(nullptr)->IsEmpty());
  EXPECT_EQ(files->Count(), 3);
}

TEST_F(DocumentFixture, DocumentsByLanguageAndType) {
  TDokumentNummerList docs{&approval, &flyer};
  EXPECT_EQ(docs.GetBySprache(&enGB)->Items(), (std::vector<TDokumentNummer*>{&approval}));
  // approval's standard language is English and flyer was given none, so both can match only
  // through their linked German files.
  EXPECT_EQ(docs.GetBySprachFamilie(&german)->Count(), 2);
  EXPECT_TRUE(docs.GetBySprache(nullptr)->IsEmpty());
  EXPECT_EQ(docs.GetByTyp(TDokumentType::dtFlyer)->Items(), (std::vector<TDokumentNummer*>{&flyer}));
  // An empty type set selects no document, so it cannot be used to say "no filter".
  EXPECT_TRUE(docs.GetByTyp(TDokumentTypeSet{})->IsEmpty());
  EXPECT_EQ(docs.GetByTyp({TDokumentType::dtFlyer, TDokumentType::dtZulassung})->Count(), 2);
}

TEST_F(DocumentFixture, FileMovesBetweenDocuments) {
  // The move has to update both documents: flyer loses its only file and approval goes from two to
  // three. Repeating the call must leave the count at three.
  flyerDe.SetDokumentNummer(&approval);
  EXPECT_TRUE(flyer.DokumentDateien()->IsEmpty());
  EXPECT_EQ(approval.DokumentDateien()->Count(), 3);
  flyerDe.SetDokumentNummer(&approval);
  EXPECT_EQ(approval.DokumentDateien()->Count(), 3);
}
