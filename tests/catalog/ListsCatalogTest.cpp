// Guards the typed catalogue lists: fixture-thickness choice, head-form and drilling
// intersections, mounting-kind inclusion for screws and accessories, size and seismic
// selections, sort-order ties, and that selections leave their source unchanged.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalog/DuebelBaseClasses.h"
#include "catalog/DuebelDBBaseTypes.h"
#include "catalog/DuebelDBLists.h"

using namespace korvant;

namespace {

template <typename L>
std::vector<std::string> NamesOf(const std::shared_ptr<L>& aList) {
  std::vector<std::string> result;
  for (const auto* item : *aList) result.push_back(item->Name);
  return result;
}

using TNames = std::vector<std::string>;

}  // namespace

TEST(ListsDuebelArtikel, BestArticleByFixtureThickness) {
  // l = 0: the greatest fixture thickness is the article's tfix.
  TDuebelArtikel zero, t10, t25, t30;
  zero.Name = "zero";
  t10.tfix = 10;
  t10.Name = "t10";
  t25.tfix = 25;
  t25.Name = "t25";
  t30.tfix = 30;
  t30.Name = "t30";
  const TDuebelartikelList list{&t10, &t30, &zero, &t25};
  const TDuebelartikelList noZero{&t10, &t30, &t25};
  struct Case { const TDuebelartikelList* list; double tfix; const TDuebelArtikel* expected; };
  const Case cases[] = {
      {&list, 20, &t25}, {&list, 25, &t25}, {&list, 26, &t30}, {&list, 40, &zero},
      {&noZero, 40, nullptr}, {&noZero, 5, &t10},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.list->GetBestArtikelByTFix(c.tfix, 50), c.expected) << c.tfix;
}

TEST(ListsDuebelArtikel, ByFixtureThicknessAndSeismicLength) {
  TDuebelKopfform inner;
  inner.Typ = THeadVersions::hv_I;
  TDuebelArtikel a, b, c;
  a.Name = "a";
  a.tfix = 10;
  b.Name = "b";
  b.tfix = 30;
  c.Name = "c";
  c.tfix = 5;
  c.Kopfform = &inner;  // internal thread: any fixture
  auto list = std::make_shared<TDuebelartikelList>(std::initializer_list<TDuebelArtikel*>{&a, &b, &c});
  EXPECT_EQ(NamesOf(list->GetByTfix(20, 50)), (TNames{"b", "c"}));
  EXPECT_EQ(NamesOf(list->GetByTfix(10, 50)), (TNames{"a", "b", "c"}));
  EXPECT_EQ(NamesOf(list->SortByTfixLaenge(50)), (TNames{"c", "a", "b"}));
  EXPECT_EQ(NamesOf(list), (TNames{"a", "b", "c"}));

  TDuebelArtikel l200, l210;
  l200.Name = "200";
  l200.l = 200;
  l210.Name = "210";
  l210.l = 210;
  auto lengths = std::make_shared<TDuebelartikelList>(std::initializer_list<TDuebelArtikel*>{&l210, &l200});
  EXPECT_EQ(NamesOf(lengths->GetByErdbeben(true)), (TNames{"200"}));
  EXPECT_EQ(NamesOf(lengths->GetByErdbeben(false)), (TNames{"210", "200"}));
}

TEST(ListsKopfform, IntersectionOrEmpty) {
  TDuebelKopfform a, b, c;
  const auto make = [](std::initializer_list<TDuebelKopfform*> items) {
    return std::make_shared<TDuebelKopfformList>(items);
  };
  struct Case { IDuebelKopfformList self; IDuebelKopfformList other; bool expected; };
  const Case cases[] = {
      {make({}), nullptr, true},
      {make({&a}), nullptr, false},
      {make({}), make({}), true},
      {make({}), make({&a}), false},
      {make({&a, &b}), make({&b, &c}), true},
      {make({&a}), make({&c}), false},
      {make({&a}), make({}), false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].self->IntersectionOrEmpty(cases[i].other), cases[i].expected) << i;
}

TEST(ListsKopfform, SortOrderTiesKeepNoPreference) {
  TProduktpalette palette;
  TDuebelKopfform k1, k2, none, k3;
  k1.Name = "k1";
  k2.Name = "k2";
  none.Name = "none";
  k3.Name = "k3";
  k1.AddProduktpalette(&palette, 1);
  k2.AddProduktpalette(&palette, 2);
  k3.AddProduktpalette(&palette, 3);
  // Without sort order "none" compares equal to everything: where it lands is the sort's
  // business, but nothing is lost and the source keeps its order.
  auto list = std::make_shared<TDuebelKopfformList>(
      std::initializer_list<TDuebelKopfform*>{&k2, &k1, &k3});
  EXPECT_EQ(NamesOf(list->SortBySortOrder(&palette, true)), (TNames{"k1", "k2", "k3"}));
  EXPECT_EQ(NamesOf(list->SortBySortOrder(&palette, false)), (TNames{"k3", "k2", "k1"}));
  auto withNone = std::make_shared<TDuebelKopfformList>(
      std::initializer_list<TDuebelKopfform*>{&none, &k2, &k1});
  const auto sorted = withNone->SortBySortOrder(&palette, true);
  EXPECT_EQ(sorted->Count(), 3);
  for (const TDuebelKopfform* k : {&none, &k1, &k2}) EXPECT_TRUE(sorted->Contains(k));
  EXPECT_EQ(NamesOf(withNone), (TNames{"none", "k2", "k1"}));
}

TEST(ListsBohrverfahren, LookupAndIntersection) {
  using BV = TBohrverfahrenType;
  using RT = TReinigungsType;
  TBohrverfahren_Reinigungstyp hs, hp, ds;
  hs.BohrverfahrenTyp = BV::bvtHammerbohren;
  hs.ReinigungsTyp = RT::rtStandard;
  hp.BohrverfahrenTyp = BV::bvtHammerbohren;
  hp.ReinigungsTyp = RT::rtPremium;
  ds.BohrverfahrenTyp = BV::bvtDiamantbohren;
  ds.ReinigungsTyp = RT::rtStandard;
  const TBohrverfahren_ReinigungstypList list{&hp, &hs, &ds};

  struct Case { BV bv; RT rt; const TBohrverfahren_Reinigungstyp* expected; };
  const Case cases[] = {
      {BV::bvtHammerbohren, RT::rtAuto, &hp},   {BV::bvtHammerbohren, RT::rtStandard, &hs},
      {BV::bvtDiamantbohren, RT::rtAuto, &ds},  {BV::bvtDiamantbohren, RT::rtPremium, nullptr},
      {BV::bvtKernbohren, RT::rtAuto, nullptr},
  };
  for (const auto& c : cases)
    EXPECT_EQ(list.GetItemByBohrverfahrenReinigungstyp(c.bv, c.rt), c.expected);

  const auto make = [](std::initializer_list<TBohrverfahren_Reinigungstyp*> items) {
    return std::make_shared<TBohrverfahren_ReinigungstypList>(items);
  };
  struct ICase { IBohrverfahren_ReinigungstypList self; IBohrverfahren_ReinigungstypList other; bool expected; };
  const ICase icases[] = {
      {make({}), nullptr, true},       {make({&hs}), nullptr, false},
      {make({}), make({}), true},      {make({}), make({&hs}), false},
      {make({&hs}), make({&hp, &hs}), true}, {make({&hs}), make({&hp}), false},
  };
  for (std::size_t i = 0; i < std::size(icases); ++i)
    EXPECT_EQ(icases[i].self->IntersectionOrEmpty(icases[i].other), icases[i].expected) << i;
}

TEST(ListsMontageart, ScrewsNeedAllKindsAccessoriesNoOthers) {
  using MA = TMontageArt;
  TSchraubenArtikel sV, sVD, sNone;
  sV.Name = "V";
  sV.MontageArten = {MA::maVorsteck};
  sVD.Name = "VD";
  sVD.MontageArten = {MA::maVorsteck, MA::maDurchsteck};
  sNone.Name = "none";
  auto screws = std::make_shared<TSchraubenartikelList>(
      std::initializer_list<TSchraubenArtikel*>{&sV, &sVD, &sNone});
  TZubehoerArtikel zV, zVD, zNone;
  zV.Name = "V";
  zV.MontageArten = {MA::maVorsteck};
  zVD.Name = "VD";
  zVD.MontageArten = {MA::maVorsteck, MA::maDurchsteck};
  zNone.Name = "none";
  auto accessories = std::make_shared<TZubehoerartikelList>(
      std::initializer_list<TZubehoerArtikel*>{&zV, &zVD, &zNone});

  struct Case { TMontageArten arten; TNames screws; TNames accessories; };
  const Case cases[] = {
      {{MA::maVorsteck}, {"V", "VD"}, {"V", "none"}},
      {{MA::maVorsteck, MA::maDurchsteck}, {"VD"}, {"V", "VD", "none"}},
      {{}, {"V", "VD", "none"}, {"none"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NamesOf(screws->GetByMontageart(c.arten)), c.screws);
    EXPECT_EQ(NamesOf(accessories->GetByMontageart(c.arten)), c.accessories);
  }
}

TEST(ListsProfil, BySizeWithinHalfAMillimetre) {
  TDBProfil near, far, thick;
  near.Name = "near";
  near.Breite = 100.4;
  near.Hoehe = 99.6;
  near.Dicke = 10.5;
  far.Name = "far";
  far.Breite = 100.6;
  far.Hoehe = 100;
  far.Dicke = 10;
  thick.Name = "thick";
  thick.Breite = 100;
  thick.Hoehe = 100;
  thick.Dicke = 10.6;
  auto list = std::make_shared<TProfilList>(std::initializer_list<TDBProfil*>{&near, &far, &thick});
  EXPECT_EQ(NamesOf(list->GetBySize(100, 100, 10)), (TNames{"near"}));
  EXPECT_EQ(NamesOf(list->SortByName(true)), (TNames{"far", "near", "thick"}));
  EXPECT_EQ(NamesOf(list->SortByName(false)), (TNames{"thick", "near", "far"}));
}

TEST(ListsMoertel, DiameterDepthAndVolume) {
  TMoertelArtikel any, m12, m16;
  any.Name = "any";
  m12.Name = "m12";
  m12.Durchmesser = 12;
  m12.hef = 100;
  m12.Volumen = 300;
  m16.Name = "m16";
  m16.Durchmesser = 16;
  m16.hef = 80;
  m16.Volumen = 150;
  auto list = std::make_shared<TMoertelartikelList>(std::initializer_list<TMoertelArtikel*>{&any, &m12, &m16});
  EXPECT_EQ(NamesOf(list->GetByDurchmesser(12)), (TNames{"any", "m12"}));
  EXPECT_EQ(NamesOf(list->GetByHef(90)), (TNames{"any", "m12"}));
  EXPECT_EQ(NamesOf(list->GetByVolumen(150)), (TNames{"m16"}));
  EXPECT_EQ(NamesOf(list->SortByVolumen(false)), (TNames{"m12", "m16", "any"}));
  EXPECT_EQ(list->GetByName("m16"), &m16);
  EXPECT_EQ(list->GetByName("M16"), nullptr);
}

TEST(ListsStrings, DiameterDesignationsSortNaturally) {
  TDurchmesserList list{"M12", "M8", "M16", "M10"};
  list.Sort();
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"M8", "M10", "M12", "M16"}));
  TStringList names{"Alpha", "beta"};
  EXPECT_EQ(names.IndexOf("BETA"), 1);
  EXPECT_TRUE(names.Contains("alpha"));
  names.CaseSensitive = true;
  EXPECT_EQ(names.IndexOf("BETA"), -1);
}
