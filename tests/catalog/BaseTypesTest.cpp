// Guards the catalogue base types: the greatest fixture thickness of an anchor article,
// profile designations, product ranges with sort order, pictures by type and the
// back-references between articles and their families.
#include <gtest/gtest.h>

#include <vector>

#include "catalog/DuebelDBBaseTypes.h"

using namespace korvant;

// Builds catalogue objects on the stack, links them by address and checks what the getters return.
// Thickness and designation rules run from tables of cases, while ranges, pictures and articles go
// through sequences of add, remove and reassign, where each expectation depends on the calls
// before it. List contents are compared as pointers, so identity and insertion order both count.
TEST(BaseTypesArticle, GreatestFixtureThickness) {
  // Expected: length - hef - MSU when length > 0, hef > 0 and (MSU > 0 or tfix = 0), else tfix.
  struct Case { double l, msu, tfix, hef, length; bool withLength; double expected; };
  const Case cases[] = {
      {120, 15, 10, 70, 0, false, 35},   // 120 - 70 - 15
      {120, 15, 10, 70, 0, true, 10},    // length 0
      {120, 15, 10, 0, 0, false, 10},    // hef 0
      {0, 0, 10, 70, 150, true, 10},     // MSU 0 and tfix set
      {0, 0, 0, 70, 150, true, 80},      // MSU 0 and tfix 0: 150 - 70
      {120, 15, 10, 70, 200, true, 115}, // the given length replaces l
      {120, 15, 10, -5, 0, false, 10},   // negative hef
  };
  for (const auto& c : cases) {
    TDuebelArtikel a;
    a.l = c.l;
    a.MSU = c.msu;
    a.tfix = c.tfix;
    // The flag lets a row pass an explicit length of 0. That is not the same as leaving the length
    // out: with l 120, MSU 15 and hef 70, the short call gives 35 but an explicit 0 gives tfix,
    // 10.
    const double got = c.withLength ? a.GetTfixmax(c.hef, c.length) : a.GetTfixmax(c.hef);
    EXPECT_DOUBLE_EQ(got, c.expected) << "l " << c.l << " MSU " << c.msu << " hef " << c.hef;
  }
}

TEST(BaseTypesArticle, IsPossibleWithTolerance) {
  TDuebelArtikel a;
  a.l = 120;
  a.MSU = 15;
  a.tfix = 10;
  // The limit is 120 - 70 - 15 = 35 and is itself allowed; tfix 10 is not the limit here.
  EXPECT_TRUE(a.IsPossible(35, 70));
  EXPECT_TRUE(a.IsPossible(35 + 1e-11, 70));  // within the relative tolerance of 35
  // The excess of 0.001 is about 3e-5 of 35, far more than the 3e-13 accepted just before.
  EXPECT_FALSE(a.IsPossible(35.001, 70));
  EXPECT_TRUE(a.IsPossible(0, 70));
}

TEST(BaseTypesProfile, DesignationBySeries) {
  struct Case { TProfilType typ; const char* expected; };
  // Three outcomes are covered: prefix plus name, name alone, and an empty text even though Name
  // is set.
  const Case cases[] = {
      {TProfilType::ptHEB, "HEB 200"},  {TProfilType::ptI, "HEB 200"},
      {TProfilType::ptUPE, "HEB 200"},  {TProfilType::ptUC, "HEB 200"},
      {TProfilType::ptRohr, "200"},     {TProfilType::ptFl, "200"},
      {TProfilType::ptQuadratHohl, "200"},
      {TProfilType::ptKreisVoll, ""},   {TProfilType::ptCustom, ""},
      {TProfilType::ptQuadratHohlKalt, ""}, {TProfilType::ptUserDefined, ""},
  };
  for (const auto& c : cases) {
    TDBProfil p;
    p.Typ = c.typ;
    p.Name = "200";
    // The prefix comes from the argument and not from the type, so ptUPE also yields "HEB 200".
    // Its trailing blank is the only separator.
    EXPECT_EQ(p.GetName("HEB "), c.expected) << EnumToName(c.typ);
  }
}

TEST(BaseTypesProfile, DefaultsAndAssign) {
  TDBProfil src, dst;
  EXPECT_EQ(src.ID, 0);
  EXPECT_EQ(src.Typ, TProfilType::ptHEB);
  src.ID = 4;
  // Differs from the ptHEB default that dst starts with, so the check after Assign can only pass
  // if the type was copied.
  src.Typ = TProfilType::ptIPE;
  src.Name = "IPE 100";
  src.Iy = 171;
  src.ey = 2;
  dst.Assign(src);
  EXPECT_EQ(dst.ID, 4);
  EXPECT_EQ(dst.Typ, TProfilType::ptIPE);
  EXPECT_EQ(dst.Name, "IPE 100");
  EXPECT_EQ(dst.Iy, 171);
  EXPECT_EQ(dst.ey, 2);
}

TEST(BaseTypesRanges, SortOrderAndAutoCalculation) {
  // The range called never is not added to the family; it shows what the getters answer for an
  // unknown range.
  TProduktpalette de, pl, never;
  TMoertelFamilie family;
  family.AddProduktpalette(&de, 3, true);
  family.AddProduktpalette(&pl, 1, false);
  family.AddProduktpalette(nullptr, 9, true);
  family.AddProduktpalette(&de, 7, false);  // a range already held changes nothing
  // The list keeps the order of adding, although pl has the lower sort order, and the null pointer
  // left no entry.
  EXPECT_EQ(family.Produktpaletten()->Items(), (std::vector<TProduktpalette*>{&de, &pl}));
  // Still 3 and true: the repeated add with 7 and false did not overwrite the first values.
  EXPECT_EQ(family.GetSortorder(&de), 3);
  EXPECT_TRUE(family.GetUseForAutoCalculation(&de));
  EXPECT_FALSE(family.GetUseForAutoCalculation(&pl));
  EXPECT_FALSE(family.GetUseForAutoCalculation(&never));
  // An unknown range has no sort order at all, whereas its flag reads false, just like that of a
  // range added with false.
  EXPECT_FALSE(family.GetSortorder(&never).has_value());

  family.RemoveProduktpalette(&de);
  EXPECT_EQ(family.Produktpaletten()->Items(), (std::vector<TProduktpalette*>{&pl}));
  // Removing a range must also drop its flag, which was true for de.
  EXPECT_FALSE(family.GetUseForAutoCalculation(&de));
  family.ClearProduktpaletten();
  EXPECT_TRUE(family.Produktpaletten()->IsEmpty());
  // pl was still held with sort order 1, so clearing has to empty the sort orders together with
  // the list.
  EXPECT_TRUE(family.Sortorder().empty());

  TDuebelKopfform head;
  head.AddProduktpalette(&de, 2);
  EXPECT_EQ(head.GetSortorder(&de), 2);
  head.RemoveProduktpalette(&de);
  EXPECT_TRUE(head.Produktpaletten()->IsEmpty());
}

TEST(BaseTypesPictures, FirstPictureOfEachType) {
  // product and product2 keep the default picture type, which the checks below treat as btDuebel.
  TBild product, mounting, selection, product2;
  mounting.BildTyp = TBildType::btMontage;
  selection.BildTyp = TBildType::btAuswahl;
  TDuebelKopfform head;
  EXPECT_EQ(head.Bild(), nullptr);
  head.AddBild(&mounting);
  head.AddBild(nullptr);
  EXPECT_EQ(head.BildKopf(), nullptr);  // other pictures do not count
  head.AddBild(&product);
  head.AddBild(&product2);
  head.AddBild(&selection);
  // The mounting picture was added earlier, so the lookup goes by type and then takes the first
  // match.
  EXPECT_EQ(head.Bild(), &product);
  EXPECT_EQ(head.Montagebild(), &mounting);
  EXPECT_EQ(head.BildKopf(), &selection);
  // Counts product, product2 and selection; the mounting picture is filtered out.
  EXPECT_EQ(head.Bilder()->GetByTyp({TBildType::btDuebel, TBildType::btAuswahl})->Count(), 3);
  head.RemoveBild(&product);
  EXPECT_EQ(head.Bild(), &product2);
}

TEST(BaseTypesArticle, ArticlesFollowTheirFamily) {
  TMoertelFamilie first, second;
  TMoertelArtikel cartridge;
  cartridge.SetMoertelFamilie(&first);
  // Setting another family moves the article: it leaves the first list and enters the second.
  cartridge.SetMoertelFamilie(&second);
  EXPECT_TRUE(first.MoertelArtikel->IsEmpty());
  EXPECT_EQ(second.MoertelArtikel->Items(), (std::vector<TMoertelArtikel*>{&cartridge}));
  // Setting the same family again must not enter the article twice.
  cartridge.SetMoertelFamilie(&second);
  EXPECT_EQ(second.MoertelArtikel->Count(), 1);

  TSchraubenFamilie screws;
  TSchraubenArtikel screw;
  screw.SetSchraubenFamilie(&screws);
  EXPECT_EQ(screws.SchraubenArtikel->Count(), 1);
  // A null family detaches the article, and the old family's list must let go of it.
  screw.SetSchraubenFamilie(nullptr);
  EXPECT_TRUE(screws.SchraubenArtikel->IsEmpty());
}

TEST(BaseTypesSieve, AssignAppendsLists) {
  TBild picture;
  TArtikel article;
  TSiebhuelse src, dst;
  src.Name = "16x85";
  src.Laenge = 85;
  src.Aussendurchmesser = 16;
  src.Bilder()->Add(&picture);
  src.Artikel()->Add(&article);
  // dst already holds the same article, so the count of 2 after Assign also shows that duplicates
  // are kept.
  dst.Artikel()->Add(&article);
  dst.Assign(src);
  EXPECT_EQ(dst.Name, "16x85");
  EXPECT_EQ(dst.Laenge, 85);
  EXPECT_EQ(dst.Bild(), &picture);
  EXPECT_EQ(dst.Artikel()->Count(), 2);  // appended, not replaced
  // Assigning an object to itself must leave it alone; appending its own list would raise the
  // count to 4.
  dst.Assign(dst);
  EXPECT_EQ(dst.Artikel()->Count(), 2);
}
