// Guards the anchor filters: chaining, wildcards, inclusion rules, the fixture hole, the
// stand-off cases, the test-version flags and the designation patterns.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "catalog/DuebelList.h"

using namespace korvant;

namespace {

using TAnchor = TDuebel_EN1992_4Mechanical;

// A small hand-built catalogue: base materials, one family with one group, anchors.
struct TCatalog {
  // Anchors refer to these objects by address, so they are declared before the anchors and
  // destroyed after them.
  TDBBaseMaterial cracked;
  TDBBaseMaterial uncracked;
  TDBBaseMaterial brick;
  TFamilie familie;
  TGruppe gruppe;
  // The list below holds raw pointers, while this vector owns the anchors. Through unique_ptr
  // their addresses survive a growing vector.
  std::vector<std::unique_ptr<TAnchor>> anchors;
  IDuebelEUList list = std::make_shared<TDuebelEUList>();

  // Concrete state is stored in two places, the material type and the format, and both are set to
  // agree. The brick differs in both, so neither concrete filter should pick it.
  TCatalog() {
    cracked.MaterialType = TMemberMaterialType::mmt_ConcreteNormalCr;
    cracked.VerankerungsgrundFormat = TVerankerungsgrundFormatType::Gerissen;
    uncracked.MaterialType = TMemberMaterialType::mmt_ConcreteNormalUcr;
    uncracked.VerankerungsgrundFormat = TVerankerungsgrundFormatType::Ungerissen;
    brick.MaterialType = TMemberMaterialType::mmt_SolidClay;
    brick.VerankerungsgrundMaterial = TVerankerungsgrundMaterialType::Ziegel;
    brick.VerankerungsgrundFormat = TVerankerungsgrundFormatType::Vollstein;
    gruppe.SetFamilie(&familie);
  }

  TAnchor* Add(std::string aName, std::string aDurchmesser = "M12",
               TDBBaseMaterial* aBaseMaterial = nullptr) {
    auto anchor = std::make_unique<TAnchor>();
    // IDs count from 1 in order of adding, so the third anchor has ID 3; the lookup by ID relies
    // on this.
    anchor->ID = static_cast<int>(anchors.size()) + 1;
    anchor->Bezeichnung = std::move(aName);
    anchor->Durchmesser = std::move(aDurchmesser);
    anchor->BaseMaterial = aBaseMaterial;
    // Every anchor starts in the common group. Tests that need another group, or none, call
    // SetGruppe again on the returned pointer.
    anchor->SetGruppe(&gruppe);
    // The raw pointer has to be taken before the unique_ptr is moved into the vector, since the
    // move leaves it null.
    list->Add(anchor.get());
    anchors.push_back(std::move(anchor));
    return anchors.back().get();
  }
};

// Order and repeats are kept, so a comparison also shows when a filter reorders the list or
// returns an anchor twice.
std::vector<std::string> Names(const IDuebelEUList& aList) {
  std::vector<std::string> result;
  for (const TCustomDuebelEU* d : *aList) result.push_back(d->Bezeichnung);
  return result;
}

using TNames = std::vector<std::string>;

}  // namespace

// A filter returns a new list that can be filtered again: the cracked state leaves a, b and e,
// then 12 mm drops b. The brick anchor d is in neither concrete list.
TEST(FilterDuebel, ChainedConcreteStateAndDiameter) {
  TCatalog c;
  c.Add("a", "M12", &c.cracked);
  c.Add("b", "M16", &c.cracked);
  c.Add("c", "M12", &c.uncracked);
  c.Add("d", "M12", &c.brick);
  c.Add("e", "M12", &c.cracked);
  // The names are saved first, because a filter that worked in place would alter this list for all
  // later queries.
  const TNames before = Names(c.list);

  EXPECT_EQ(Names(c.list->GetDuebelByBetonType(TBetonType::btGerissen)->GetDuebelByDurchmesser(12.0)),
            (TNames{"a", "e"}));
  EXPECT_EQ(Names(c.list->GetDuebelByBetonType(TBetonType::btUngerissen)), (TNames{"c"}));
  EXPECT_EQ(Names(c.list->GetDuebelByDurchmesser(std::string_view("M16"))), (TNames{"b"}));
  EXPECT_EQ(Names(c.list), before);  // the source stays as it was
}

// A "0" anywhere in the list admits every diameter, even next to "M16". An empty list admits none,
// so it must not be used to mean no restriction. The texts are compared with case, hence no match
// for "m16".
TEST(FilterDuebel, DiameterListWildcard) {
  TCatalog c;
  c.Add("a", "M12");
  c.Add("b", "M16");
  c.Add("c", "M16");
  struct Case { std::vector<std::string> diameters; TNames expected; };
  const Case cases[] = {
      {{"0", "M16"}, {"a", "b", "c"}},
      {{"M16"}, {"b", "c"}},
      {{"m16"}, {}},
      {{}, {}},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(Names(c.list->GetDuebelByDurchmesserList(k.diameters)), k.expected);
    // Both ways of passing the diameters have to follow the same rules.
    EXPECT_EQ(Names(c.list->GetDuebelByDurchmesserList(TDurchmesserList(k.diameters))), k.expected);
  }
}

TEST(FilterDuebel, MaterialAndStrengthClass) {
  TCatalog c;
  c.Add("other")->Material = TMaterialType::matOther;
  c.Add("hcr")->Material = TMaterialType::matHCR;
  c.Add("a2")->Material = TMaterialType::matA2;
  // Asked for singly, matOther means any material. Inside a set it is an ordinary member and
  // matches only itself, so replacing one call by the other changes the result.
  EXPECT_EQ(Names(c.list->GetDuebelByMaterial(TMaterialType::matOther)),
            (TNames{"other", "hcr", "a2"}));
  EXPECT_EQ(Names(c.list->GetDuebelByMaterial(TMaterialType::matHCR)), (TNames{"hcr"}));
  EXPECT_EQ(Names(c.list->GetDuebelByMaterial(TMaterialTypeSet{TMaterialType::matOther})),
            (TNames{"other"}));

  TCatalog s;
  s.Add("none")->Festigkeitsklasse = TFestigkeitsklasseType::fktNone;
  s.Add("88")->Festigkeitsklasse = TFestigkeitsklasseType::fkt8_8;
  s.Add("109")->Festigkeitsklasse = TFestigkeitsklasseType::fkt10_9;
  // The set form also lets through anchors without a strength class, while the single form asks
  // for the exact class. This is why "none" appears here but not in the next check.
  EXPECT_EQ(Names(s.list->GetDuebelByFestigkeitsklasse(
                TFestigkeitsklasseTypeSet{TFestigkeitsklasseType::fkt8_8})),
            (TNames{"none", "88"}));
  EXPECT_EQ(Names(s.list->GetDuebelByFestigkeitsklasse(TFestigkeitsklasseType::fkt8_8)),
            (TNames{"88"}));
}

// The result has one entry per way of mounting that fits, so anchor a can appear twice. An empty
// set and maAuto both ask for every way. Callers that need distinct anchors cannot rely on the
// count.
TEST(FilterDuebel, FixtureHole) {
  using MA = TMontageArt;
  TCatalog c;
  TAnchor* a = c.Add("a", "M12");
  a->Bohrernenndurchmesser = 14;
  a->dfVorsteck = 14;
  a->dfDurchsteck = 16;
  // No dfDurchsteck is set for b, so it never counts as through-set, not even with a filled gap.
  TAnchor* b = c.Add("b", "M12");  // pre-positioned only
  b->Bohrernenndurchmesser = 14;
  b->dfVorsteck = 14;
  struct Case { double hole; TMontageArten arten; bool verfuellt; TNames expected; };
  const Case cases[] = {
      {14, {}, false, {"a", "a", "b"}},
      {14, {MA::maVorsteck}, false, {"a", "b"}},
      {14, {MA::maDurchsteck}, false, {"a"}},
      {14, {MA::maAuto}, false, {"a", "a", "b"}},
      {16, {}, false, {"a"}},         // beyond the pre-positioned clearance
      {16, {}, true, {"a", "a", "b"}},  // filled gap: the clearance no longer limits
      {13, {}, false, {"a", "b"}},    // the drill no longer passes
      {11, {}, true, {}},
  };
  // With a 16 mm hole only a's through-setting fits, as 16 exceeds the 14 of pre-positioning. At
  // 13 mm the 14 mm drill does not pass, but an M12 rod does, so one entry each for a and b
  // remains. At 11 mm the rod itself is too thick, and filling the gap does not help.
  for (const auto& k : cases)
    EXPECT_EQ(Names(c.list->GetDuebelByAnbauteilLochDurchmesser(k.hole, k.arten, k.verfuellt)),
              k.expected)
        << k.hole << " " << k.verfuellt;
}

// The first three types do not restrict anything. The next three require
// GeeignetFuerAbstandsMontage, and the last requires IsKlemmung. The two flags are independent: a
// clamping anchor is not accepted for bending, nor a stand-off anchor for clamping.
TEST(FilterDuebel, StandOffCases) {
  using DB = TDuebelBiegungType;
  TCatalog c;
  c.Add("plain");
  c.Add("standoff")->GeeignetFuerAbstandsMontage = true;
  c.Add("clamp")->IsKlemmung = true;
  struct Case { DB type; TNames expected; };
  const Case cases[] = {
      {DB::dbtNone, {"plain", "standoff", "clamp"}},
      {DB::dbtUnterfuetterung, {"plain", "standoff", "clamp"}},
      {DB::dbtOhneUnterfuetterung, {"plain", "standoff", "clamp"}},
      {DB::dbtBiegung, {"standoff"}},
      {DB::dbtAbstandOhneKlemmung, {"standoff"}},
      {DB::dbtAbstandOhneBiegung, {"standoff"}},
      {DB::dbtAbstandMitKlemmung, {"clamp"}},
  };
  for (const auto& k : cases)
    EXPECT_EQ(Names(c.list->GetDuebelByDuebelbiegungType(k.type)), k.expected)
        << EnumToName(k.type);
}

TEST(FilterDuebel, TestVersionGroups) {
  TCatalog c;
  TFamilie testFamilie;
  testFamilie.IsTestversionOnly = true;
  // The two groups cover different routes: the first carries the flag itself but belongs to a
  // released family, the second is unflagged and belongs to a test family.
  TGruppe testGruppe, familyTestGruppe;
  testGruppe.SetFamilie(&c.familie);
  testGruppe.IsTestversionOnly = true;
  familyTestGruppe.SetFamilie(&testFamilie);
  TMoertelFamilie testMoertel;
  testMoertel.IsTestversionOnly = true;

  c.Add("released");
  c.Add("group")->SetGruppe(&testGruppe);
  c.Add("family")->SetGruppe(&familyTestGruppe);
  c.Add("mortar")->MoertelFamilie = &testMoertel;
  c.Add("orphan")->SetGruppe(nullptr);

  // A flag on the group, its family or the mortar family is enough to exclude an anchor. One
  // without a group is excluded as well, since its release cannot be established; with true
  // nothing is filtered.
  EXPECT_EQ(Names(c.list->GetDuebelByIsTestversion(false)), (TNames{"released"}));
  EXPECT_EQ(Names(c.list->GetDuebelByIsTestversion(true)),
            (TNames{"released", "group", "family", "mortar", "orphan"}));
  // The anchors use three groups, and only one is dropped here, although the anchor filter above
  // rejects the anchors of both the flagged group and the flagged family. The two queries do not
  // share one rule. The orphan contributes no group.
  EXPECT_EQ(c.list->GetGruppen(false)->Count(), 2);
  EXPECT_EQ(c.list->GetGruppen()->Count(), 3);
  EXPECT_EQ(c.list->GetFamilien(false)->Count(), 1);
  EXPECT_EQ(c.list->GetMoertelfamilien(false)->Count(), 0);
  EXPECT_EQ(c.list->GetMoertelfamilien(true)->Count(), 1);
}

TEST(FilterDuebel, VisibilityAndSupervisor) {
  TCatalog c;
  c.Add("hidden1");
  c.Add("hidden2");
  // Anchors are not visible until Visible is set, so a catalogue that never sets it yields an
  // empty list.
  EXPECT_TRUE(c.list->GetVisible()->IsEmpty());

  TCatalog s;
  TGruppe supervisorGruppe;
  supervisorGruppe.IsSupervisor = true;
  TMoertelFamilie supervisorMoertel;
  supervisorMoertel.IsSupervisor = true;
  s.Add("open")->Visible = true;
  s.Add("only")->SupervisorOnly = true;
  s.Add("group")->SetGruppe(&supervisorGruppe);
  s.Add("mortar")->MoertelFamilie = &supervisorMoertel;
  s.Add("nogroup")->SetGruppe(nullptr);
  EXPECT_EQ(Names(s.list->GetVisible()), (TNames{"open"}));
  // This filter looks only at the anchor's own SupervisorOnly flag and keeps those whose group or
  // mortar is marked.
  EXPECT_EQ(Names(s.list->GetDuebelByNotSupervisorOnly()),
            (TNames{"open", "group", "mortar", "nogroup"}));
  // Here it is the reverse: group and mortar family decide, while the anchor's own flag is ignored
  // and "only" passes. Excluding both kinds takes both filters.
  EXPECT_EQ(Names(s.list->GetDuebelByNotSupervisor()), (TNames{"open", "only", "nogroup"}));
}

TEST(FilterDuebel, DesignationPatterns) {
  TCatalog c;
  for (const char* name : {"AB 12", "Ab 12", "A 12", "B 12", "AZ", "xAB"}) c.Add(name);
  // "AB 12" and "AZ" go. "Ab 12" and "xAB" stay, so the match respects case and applies at the
  // start of the name.
  EXPECT_EQ(Names(c.list->ExcludeQuenarDuebel()), (TNames{"Ab 12", "A 12", "B 12", "xAB"}));
  // The argument is a regular expression and not plain text: "12$" removes the names that end in
  // 12. A malformed pattern raises an error instead of matching nothing.
  EXPECT_EQ(Names(c.list->ExcludeByName("12$")), (TNames{"AZ", "xAB"}));
  EXPECT_THROW(c.list->ExcludeByName("A("), ERegularExpressionError);
  EXPECT_EQ(c.list->Count(), 6);
}

TEST(FilterDuebel, FamilyGroupAndMountingKinds) {
  using MA = TMontageArt;
  TCatalog c;
  TFamilie verbund;
  verbund.IsVerbund = true;
  verbund.ID = 7;
  verbund.SetName("Verbund");
  c.familie.SetName("Mechanik");
  c.familie.ID = 3;
  TGruppe verbundGruppe;
  verbundGruppe.SetFamilie(&verbund);

  TAnchor* m = c.Add("mech");
  m->Montagearten = {MA::maDurchsteck};
  TAnchor* v = c.Add("bond");
  v->SetGruppe(&verbundGruppe);
  v->Montagearten = {MA::maVorsteck, MA::maAuto};
  c.Add("orphan")->SetGruppe(nullptr);

  // The kind comes from the family, so the orphan is neither mechanical nor bonded and is missing
  // even when both are requested. An empty set selects nothing.
  struct Case { TMontageTypeSet typen; TNames expected; };
  const Case cases[] = {
      {{TMontageType::mtMechanisch}, {"mech"}},
      {{TMontageType::mtVerbund}, {"bond"}},
      {{TMontageType::mtMechanisch, TMontageType::mtVerbund}, {"mech", "bond"}},
      {{}, {}},
  };
  for (const auto& k : cases) EXPECT_EQ(Names(c.list->GetDuebelByMontagetyp(k.typen)), k.expected);

  EXPECT_EQ(Names(c.list->GetDuebelByMontageArt(MA::maAuto)), (TNames{"bond"}));
  // One shared mounting way is enough: the first anchor has only maDurchsteck and still passes.
  EXPECT_EQ(Names(c.list->GetDuebelByMontageArten({MA::maDurchsteck, MA::maVorsteck})),
            (TNames{"mech", "bond"}));
  EXPECT_EQ(Names(c.list->GetDuebelByFamilie(7)), (TNames{"bond"}));
  EXPECT_EQ(Names(c.list->GetDuebelByFamilie(&c.familie)), (TNames{"mech"}));
  EXPECT_EQ(Names(c.list->GetDuebelByGruppe(&verbundGruppe)), (TNames{"bond"}));

  // Family names are compared by the rules of the list passed in: "verbund" finds "Verbund" until
  // CaseSensitive is switched on.
  TStringList names{"verbund"};
  EXPECT_EQ(Names(c.list->GetDuebelByFamilienName(names)), (TNames{"bond"}));
  names.CaseSensitive = true;
  EXPECT_TRUE(c.list->GetDuebelByFamilienName(names)->IsEmpty());
}

// An anchor either lists fixed pairs of drilling and cleaning, or has a set of drilling methods
// plus one cleaning type. The list takes precedence when present, so the first anchor answers only
// to hammer drilling with premium cleaning.
TEST(FilterDuebel, DrillingAndCleaning) {
  using BV = TBohrverfahrenType;
  using RT = TReinigungsType;
  TCatalog c;
  TBohrverfahren_Reinigungstyp hammerPremium;
  hammerPremium.BohrverfahrenTyp = BV::bvtHammerbohren;
  hammerPremium.ReinigungsTyp = RT::rtPremium;

  TAnchor* combo = c.Add("combo");
  combo->Bohrverfahren_Reinigungstyp = std::make_shared<TBohrverfahren_ReinigungstypList>(
      std::initializer_list<TBohrverfahren_Reinigungstyp*>{&hammerPremium});
  combo->BohrverfahrenTypeSet = {BV::bvtDiamantbohren};  // ignored: the combinations rule
  TAnchor* plain = c.Add("plain");
  // Without pairs the method and the cleaning type are checked separately, so both drilling
  // methods are valid with rtStandard and neither with rtPremium.
  plain->BohrverfahrenTypeSet = {BV::bvtHammerbohren, BV::bvtDiamantbohren};
  plain->ReinigungsTyp = RT::rtStandard;

  struct Case { BV bv; RT rt; TNames byBoth; TNames byMethod; };
  const Case cases[] = {
      {BV::bvtHammerbohren, RT::rtPremium, {"combo"}, {"combo", "plain"}},
      {BV::bvtHammerbohren, RT::rtStandard, {"plain"}, {"combo", "plain"}},
      {BV::bvtDiamantbohren, RT::rtStandard, {"plain"}, {"plain"}},
      {BV::bvtKernbohren, RT::rtStandard, {}, {}},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(Names(c.list->GetDuebelByBohrverfahrenReinigungstyp(k.bv, k.rt)), k.byBoth);
    EXPECT_EQ(Names(c.list->GetDuebelByBohrverfahren(k.bv)), k.byMethod);
  }
}

TEST(FilterDuebel, CollectorsAndLookups) {
  TCatalog c;
  c.Add("a", "M12", &c.cracked);
  c.Add("b", "M8", &c.uncracked);
  c.Add("c", "M16", &c.cracked);
  c.Add("d", "M10");
  c.Add("e", "M8");
  const IDurchmesserList diameters = c.list->GetDurchmesser();
  // The diameters are sorted by number and each is listed once. Sorted as text, M10, M12 and M16
  // would come before M8.
  EXPECT_EQ(diameters->Items(), (std::vector<std::string>{"M8", "M10", "M12", "M16"}));
  const auto materials = c.list->GetBaseMaterials();
  // Two anchors share the cracked material and two have none, so two entries remain, in order of
  // first use. The check stops the test before the list is indexed.
  ASSERT_EQ(materials->Count(), 2);
  EXPECT_EQ((*materials)[0], &c.cracked);
  EXPECT_EQ((*materials)[1], &c.uncracked);
  EXPECT_EQ(c.list->GetDuebelByID(3)->Bezeichnung, "c");
  EXPECT_EQ(c.list->GetDuebelByID(99), nullptr);
  EXPECT_EQ(Names(c.list->Where([](TCustomDuebelEU* d) { return d->Durchmesser == "M8"; })),
            (TNames{"b", "e"}));
}

// Four queries ask about the same product range but look at different data: family and mortar
// family, articles, rods, and the automatic calculation flag. The fixture gives them different
// answers on purpose.
TEST(FilterDuebel, ProductRanges) {
  TCatalog c;
  TProduktpalette de, pl;
  c.familie.AddProduktpalette(&de, 1, true);
  c.familie.AddProduktpalette(&pl, 2, false);
  TMoertelFamilie moertelDe;
  moertelDe.AddProduktpalette(&de, 1, false);
  TDuebelArtikel artikelDe, artikelPl;
  artikelDe.Produktpaletten->Add(&de);
  artikelPl.Produktpaletten->Add(&pl);
  TMoertelArtikel moertelArtikelPl;
  moertelArtikelPl.Produktpaletten->Add(&pl);
  // The mortar family is sold in de, but its only article is in pl. So the bonded anchor passes
  // for de by range and fails by articles.
  moertelDe.AddMoertelArtikel(&moertelArtikelPl);
  TAnkerstange stangeDe, stangeOpen;
  stangeDe.Produktpaletten->Add(&de);

  TAnchor* mech = c.Add("mech");
  mech->DuebelArtikel = std::make_shared<TDuebelartikelList>(
      std::initializer_list<TDuebelArtikel*>{&artikelDe, &artikelPl});
  mech->Ankerstangen = std::make_shared<TAnkerstangeList>(
      std::initializer_list<TAnkerstange*>{&stangeDe});
  TAnchor* bond = c.Add("bond");
  bond->MoertelFamilie = &moertelDe;
  bond->DuebelArtikel = std::make_shared<TDuebelartikelList>(
      std::initializer_list<TDuebelArtikel*>{&artikelDe, &artikelPl});
  // The first rod names no range and therefore fits any, which admits this anchor for pl although
  // its other rod is limited to de.
  bond->Ankerstangen = std::make_shared<TAnkerstangeList>(
      std::initializer_list<TAnkerstange*>{&stangeOpen, &stangeDe});
  // With no group, articles or rods, this anchor fails the range, article and automatic queries
  // but passes the rod query, which restricts only anchors that have rods.
  c.Add("orphan")->SetGruppe(nullptr);

  struct Case {
    const TProduktpalette* palette;
    TNames byRange, byArticles, byRods, byAuto;
  };
  const Case cases[] = {
      {&de, {"mech", "bond"}, {"mech"}, {"mech", "bond", "orphan"}, {"mech"}},
      {&pl, {"mech"}, {"mech", "bond"}, {"bond", "orphan"}, {}},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(Names(c.list->GetDuebelByProduktpalette(k.palette)), k.byRange);
    EXPECT_EQ(Names(c.list->GetDuebelByArtikelVerfuegbarkeit(k.palette)), k.byArticles);
    EXPECT_EQ(Names(c.list->GetDuebelByAnkerstangenProduktpalette(k.palette)), k.byRods);
    // For de the family allows automatic calculation but the mortar family does not, so only the
    // anchor without mortar remains. For pl the family's own flag is false and the result is
    // empty.
    EXPECT_EQ(Names(c.list->GetDuebelByUseForAutoCalculation(k.palette)), k.byAuto);
  }

  // The plain anchor list of a group answers the shared queries too.
  const IDuebelList groupList = c.gruppe.Duebel();
  // The orphan left the group when its link was set to null, so two of the three anchors remain
  // here.
  EXPECT_EQ(groupList->GetDuebelByNotSupervisorOnly()->Count(), 2);
  EXPECT_EQ(groupList->GetFamilien()->Count(), 1);
}
