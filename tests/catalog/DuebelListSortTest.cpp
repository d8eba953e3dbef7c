// Guards the anchor sorts (alphabet with A last, family order with and without ties, the
// preset order, the required family order) and the pairing of partner anchors.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "catalog/DuebelList.h"

using namespace korvant;

namespace {

using TAnchor = TDuebel_EN1992_4Mechanical;
using TNames = std::vector<std::string>;

// Owns the whole object graph of a test. The anchor list receives raw pointers, as do groups and
// anchors for the objects they refer to, so the catalogue must outlive any sorted list taken from
// it. Holding the objects by unique_ptr keeps their addresses valid when the vectors grow.
struct TSortCatalog {
  TDBBaseMaterial cracked;
  TDBBaseMaterial uncracked;
  TProduktpalette palette;
  std::vector<std::unique_ptr<TFamilie>> familien;
  std::vector<std::unique_ptr<TGruppe>> gruppen;
  std::vector<std::unique_ptr<TAnchor>> anchors;
  IDuebelEUList list = std::make_shared<TDuebelEUList>();

  // The two base materials differ in ID, material type and cracked or uncracked format. The
  // partner tests rely on that difference to tell the two sides of a pair apart.
  TSortCatalog() {
    cracked.ID = 1;
    uncracked.ID = 2;
    cracked.MaterialType = TMemberMaterialType::mmt_ConcreteNormalCr;
    cracked.VerankerungsgrundFormat = TVerankerungsgrundFormatType::Gerissen;
    uncracked.MaterialType = TMemberMaterialType::mmt_ConcreteNormalUcr;
    uncracked.VerankerungsgrundFormat = TVerankerungsgrundFormatType::Ungerissen;
  }

  // A group in a family of that sort order in the range (none: no order).
  TGruppe* Gruppe(std::optional<int> aSortorder) {
    familien.push_back(std::make_unique<TFamilie>());
    // Without a sort order the family is never linked to the range, which is a different state
    // from having the order 0.
    if (aSortorder) familien.back()->AddProduktpalette(&palette, *aSortorder, false);
    gruppen.push_back(std::make_unique<TGruppe>());
    // Taken after the push, so the groups of one catalogue are numbered 1, 2, 3 and no two share
    // an ID.
    gruppen.back()->ID = static_cast<int>(gruppen.size());
    gruppen.back()->SetFamilie(familien.back().get());
    return gruppen.back().get();
  }

  TAnchor* Add(std::string aName, std::string aDurchmesser = "M12", TGruppe* aGruppe = nullptr,
               TDBBaseMaterial* aBaseMaterial = nullptr) {
    auto anchor = std::make_unique<TAnchor>();
    anchor->Bezeichnung = std::move(aName);
    anchor->Durchmesser = std::move(aDurchmesser);
    anchor->BaseMaterial = aBaseMaterial;
    anchor->SetGruppe(aGruppe);
    // The list stores the bare address. Moving the unique_ptr into anchors afterwards hands over
    // ownership but leaves the anchor where it is.
    list->Add(anchor.get());
    anchors.push_back(std::move(anchor));
    return anchors.back().get();
  }
};

TNames SortNames(const IDuebelEUList& aList) {
  TNames result;
  for (const TCustomDuebelEU* d : *aList) result.push_back(d->Bezeichnung);
  return result;
}

}  // namespace

TEST(DuebelListSort, AlphabetPutsALast) {
  struct Case { TNames source; bool ascending; TNames expected; };
  // Names starting with A or a go behind the others, and descending reverses the complete order,
  // so Anker moves to the front. An empty name sorts first. Names that differ only in case put the
  // capital first: B before b, AB before Ab.
  const Case cases[] = {
      {{"B1", "Anker", "C2"}, true, {"B1", "C2", "Anker"}},
      {{"B1", "Anker", "C2"}, false, {"Anker", "C2", "B1"}},
      {{"anker", "", "Z", "a"}, true, {"", "Z", "a", "anker"}},
      {{"b", "B", "Ab", "AB"}, true, {"B", "b", "AB", "Ab"}},
  };
  for (const auto& k : cases) {
    TSortCatalog c;
    for (const auto& name : k.source) c.Add(name);
    EXPECT_EQ(SortNames(c.list->SortByWAlphabet(k.ascending)), k.expected);
    // The sort returns a new list; the source must keep its order.
    EXPECT_EQ(SortNames(c.list), k.source);
  }
}

TEST(DuebelListSort, FamilyOrder) {
  TSortCatalog c;
  TGruppe* g1 = c.Gruppe(1);
  TGruppe* g2 = c.Gruppe(2);
  TGruppe* g3 = c.Gruppe(3);
  // Added in the family order 2, 3, 1, so neither direction matches the order of insertion.
  c.Add("two", "M12", g2);
  c.Add("three", "M12", g3);
  c.Add("one", "M12", g1);
  EXPECT_EQ(SortNames(c.list->SortByFamilySortorder(&c.palette, true)), (TNames{"one", "two", "three"}));
  EXPECT_EQ(SortNames(c.list->SortByFamilySortorder(&c.palette, false)), (TNames{"three", "two", "one"}));

  // An anchor whose family has no order in the range has no preference: it is kept, and the
  // order of the others among themselves is the sort's business.
  TSortCatalog t;
  TGruppe* none = t.Gruppe(std::nullopt);
  TGruppe* t1 = t.Gruppe(1);
  t.Add("none", "M12", none);
  t.Add("orphan", "M12", nullptr);
  t.Add("one", "M12", t1);
  const auto sorted = t.list->SortByFamilySortorder(&t.palette, true);
  // Only the number of anchors is checked, because the place of those without an order is not
  // fixed. Neither the missing order nor the missing group may drop an anchor or raise an error
  // here.
  EXPECT_EQ(sorted->Count(), 3);
  EXPECT_EQ(SortNames(t.list), (TNames{"none", "orphan", "one"}));
}

TEST(DuebelListSort, FamilyOrderAndDiameter) {
  TSortCatalog c;
  TGruppe* g1 = c.Gruppe(1);
  TGruppe* g2 = c.Gruppe(2);
  // The smallest diameter, M8, is in the later family. It must still come last when ascending,
  // which shows that the family decides first and the diameter only within it: M10 before M16.
  c.Add("b16", "M16", g1);
  c.Add("c8", "M8", g2);
  c.Add("a10", "M10", g1);
  EXPECT_EQ(SortNames(c.list->SortByFamilySortorderAndDurchmesser(&c.palette, true)),
            (TNames{"a10", "b16", "c8"}));
  EXPECT_EQ(SortNames(c.list->SortByFamilySortorderAndDurchmesser(&c.palette, false)),
            (TNames{"c8", "b16", "a10"}));

  c.Add("none", "M12", c.Gruppe(std::nullopt));
  // Unlike the sort by family alone, this one refuses an anchor whose family has no order in the
  // range.
  EXPECT_THROW(c.list->SortByFamilySortorderAndDurchmesser(&c.palette, true), EDuebelListError);
  // The failed sort must leave the source list as it was, including the anchor that caused the
  // error.
  EXPECT_EQ(SortNames(c.list), (TNames{"b16", "c8", "a10", "none"}));
}

TEST(DuebelListSort, PresetOrder) {
  TSortCatalog c;
  TGruppe* g1 = c.Gruppe(1);
  TGruppe* g2 = c.Gruppe(2);
  // Same diameter: the family order decides before the material.
  TAnchor* second = c.Add("fam2", "M12", g2);
  // The materials are set to differ, so that the result would depend on them if they were compared
  // before the family.
  second->Material = TMaterialType::matFV;
  TAnchor* first = c.Add("fam1", "M12", g1);
  first->Material = TMaterialType::matHCR;
  // This anchor is in the later family and yet comes first, because the diameter is the leading
  // key.
  c.Add("m10", "M10", g2);
  // Same diameter and family: strength class ordinal, then hef.
  TAnchor* deep = c.Add("deep", "M16", g1);
  deep->Festigkeitsklasse = TFestigkeitsklasseType::fkt8_8;
  deep->hef = 100;
  TAnchor* shallow = c.Add("shallow", "M16", g1);
  shallow->Festigkeitsklasse = TFestigkeitsklasseType::fkt8_8;
  shallow->hef = 80;
  // Has the greatest depth (200) but the lower strength class, so it must precede both 8.8
  // anchors. Between those two the depth decides, 80 before 100.
  TAnchor* weak = c.Add("weak", "M16", g1);
  weak->Festigkeitsklasse = TFestigkeitsklasseType::fkt5_8;
  weak->hef = 200;
  EXPECT_EQ(SortNames(c.list->SortByWVorgabe(&c.palette, true)),
            (TNames{"m10", "fam1", "fam2", "weak", "shallow", "deep"}));
  // The exact reverse of the ascending result, so the direction applies to every key and not just
  // to the diameter.
  EXPECT_EQ(SortNames(c.list->SortByWVorgabe(&c.palette, false)),
            (TNames{"deep", "shallow", "weak", "fam2", "fam1", "m10"}));
}

TEST(DuebelListSort, DiameterAndHef) {
  TSortCatalog c;
  c.Add("m16", "M16")->hef = 50;
  c.Add("m8", "M8")->hef = 70;
  c.Add("m10", "M10")->hef = 60;
  // Diameters compare by size: as plain text M10 would come before M8.
  EXPECT_EQ(SortNames(c.list->SortByDurchmesser(true)), (TNames{"m8", "m10", "m16"}));
  EXPECT_EQ(SortNames(c.list->SortByDurchmesser(false)), (TNames{"m16", "m10", "m8"}));
  // The depths 50, 60 and 70 run against the diameters, so a sort that used the wrong key would
  // give the opposite order.
  EXPECT_EQ(SortNames(c.list->SortByHef(true)), (TNames{"m16", "m10", "m8"}));
}

TEST(DuebelListPartner, PairsCrackedWithUncrackedTwin) {
  TSortCatalog c;
  TGruppe* g = c.Gruppe(1);
  TAnchor* cr12 = c.Add("FAZ", "M12", g, &c.cracked);
  TAnchor* cr16 = c.Add("FAZ", "M16", g, &c.cracked);
  TAnchor* un12 = c.Add("FAZ", "M12", g, &c.uncracked);
  TAnchor* un16 = c.Add("FAZ", "M16", g, &c.uncracked);
  for (TAnchor* a : {cr12, cr16, un12, un16}) a->hef = 70;
  // Differs from un12 in depth alone. It has no cracked counterpart at 100, so it must stay
  // without a partner, and without raising an error.
  TAnchor* un12deep = c.Add("FAZ", "M12", g, &c.uncracked);
  un12deep->hef = 100;
  c.list->UpdatePartnerDuebel();

  struct Case { const TAnchor* anchor; const TCustomDuebelEU* partner; };
  // The pairing is mutual: where one anchor points to its twin, the twin points back. M12 pairs
  // with M12 and M16 with M16.
  const Case cases[] = {
      {cr12, un12}, {un12, cr12}, {cr16, un16}, {un16, cr16}, {un12deep, nullptr},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].anchor->PartnerDuebel, cases[i].partner) << i;

  // Same group, diameter, class, method, base material: only the embedment depth differs.
  EXPECT_EQ(un12->PartnerDuebelVerankerungstiefe, (std::vector<TCustomDuebelEU*>{un12deep}));
  EXPECT_EQ(un12deep->PartnerDuebelVerankerungstiefe, (std::vector<TCustomDuebelEU*>{un12}));
  // The other M12 anchors sit in uncracked concrete. A different base material rules them out as
  // depth variants, even though un12 is the partner.
  EXPECT_TRUE(cr12->PartnerDuebelVerankerungstiefe.empty());
}

TEST(DuebelListPartner, DifferentKeysNeverPair) {
  TSortCatalog c;
  TAnchor* cr = c.Add("FAZ", "M12", nullptr, &c.cracked);
  // The names agree but the diameters do not, so the cracked anchor finds no partner and the
  // update throws.
  c.Add("FAZ", "M16", nullptr, &c.uncracked);
  EXPECT_THROW(
      {
        try {
          c.list->UpdatePartnerDuebel();
        } catch (const EDuebelListError& e) {
          // The message is checked in this inner handler, then the exception is thrown on so that
          // EXPECT_THROW can check its type.
          EXPECT_STREQ(e.what(), "Partnerduebel for FAZ not assigned");
          throw;
        }
      },
      EDuebelListError);
  EXPECT_EQ(cr->PartnerDuebel, nullptr);

  // Head forms must meet; drilling sets are ignored for anchors with combinations.
  TSortCatalog h;
  TDuebelKopfform k1, k2;
  TAnchor* a = h.Add("X", "M10", nullptr, &h.cracked);
  TAnchor* b = h.Add("X", "M10", nullptr, &h.uncracked);
  TAnchor* d = h.Add("X", "M10", nullptr, &h.uncracked);
  // a and d share the head form k1, b has only k2. Since b stands before d in the list, an update
  // that ignored head forms would meet b first and pair it with a.
  a->DuebelKopfformen = std::make_shared<TDuebelKopfformList>(std::initializer_list<TDuebelKopfform*>{&k1});
  b->DuebelKopfformen = std::make_shared<TDuebelKopfformList>(std::initializer_list<TDuebelKopfform*>{&k2});
  d->DuebelKopfformen = std::make_shared<TDuebelKopfformList>(std::initializer_list<TDuebelKopfform*>{&k1});
  h.list->UpdatePartnerDuebel();
  EXPECT_EQ(a->PartnerDuebel, d);
  // An uncracked anchor without a partner is no error, in contrast to the cracked one in the first
  // part.
  EXPECT_EQ(b->PartnerDuebel, nullptr);

  // A second run starts afresh; anchors outside concrete are only reset.
  a->BaseMaterial = nullptr;
  h.list->UpdatePartnerDuebel();
  EXPECT_EQ(a->PartnerDuebel, nullptr);
  // d still pointed to a from the first run. With a out of the pairing, that old link has to be
  // cleared on d's side as well.
  EXPECT_EQ(d->PartnerDuebel, nullptr);
}
