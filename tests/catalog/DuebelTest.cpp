// Guards the anchor product model: diameter numbers, display names, steel strengths and
// designations, picture fallback, merged accessories, group and family links, and Assign.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "core/FormatSettings.h"

using namespace korvant;
using F = TFestigkeitsklasseType;

// The parser has to skip a leading letter or symbol, stop at a pitch or length, and take comma or
// point as the decimal sign. Text without a usable number gives 0 and does not raise, so callers
// cannot tell "M" from a real zero.
TEST(DuebelUtils, DiameterToFloat) {
  struct Case { const char* text; double expected; };
  const Case cases[] = {
      {"M12", 12},       {"M12,5", 12.5},  {"12.5", 12.5},
      {"M10x1.25", 10},  // the pitch after the x is no part of the diameter
      {"", 0},           {"M", 0},         {"1.000,5", 0},  // two separators: no number
      {"Ø 16 mm", 16},   {"M8-2", 8},      {"99999999999999999999999", 1e23},
  };
  // The expected numbers are the same under both settings, so the result must not depend on the
  // active decimal separator: "M12,5" and "12.5" give 12.5 in either pass.
  for (const auto& settings : {TFormatSettings::English(), TFormatSettings::German()}) {
    TFormatSettingsScope scope(settings);
    for (const auto& c : cases)
      EXPECT_DOUBLE_EQ(TDuebelUtils::DiameterToFloat(c.text), c.expected)
          << c.text << " with separator " << settings.DecimalSeparator;
  }
}

// For 8.8 the rule gives fuk = 100 * 8 = 800 and fyk = 800 * 8 / 10 = 640. An empty text does not
// imply missing strengths: fkt1_4529 has 650/300 but no text, while fktNone has zeros and the text
// "-".
TEST(DuebelSteel, CharacteristicStrengthsPerClass) {
  // Values of the product standards for bolts (fub = 100 * first number, fyb = fub * second /
  // 10), the stainless and reinforcing classes as tabulated for the catalogue.
  struct Case { F cls; double fuk, fyk; const char* text; };
  const Case cases[] = {
      {F::fktNone, 0, 0, "-"},        {F::fkt3_6, 300, 180, "3.6"},  {F::fkt5_6, 500, 300, "5.6"},
      {F::fkt6_9, 600, 540, "6.9"},   {F::fkt8_8, 800, 640, "8.8"},  {F::fkt10_9, 1000, 900, "10.9"},
      {F::fkt12_9, 1200, 1080, "12.9"}, {F::fkt14_9, 1400, 1260, "14.9"},
      {F::fkt50, 500, 210, "50"},     {F::fkt70, 700, 450, "70"},    {F::fkt80, 800, 600, "80"},
      {F::fkt400, 450, 400, "400"},   {F::fkt500, 525, 500, "500"},  {F::fkt550, 594, 550, "550"},
      {F::fktGrade36, 0, 0, ""},      {F::fkt1_4529, 650, 300, ""},  {F::fkt1_4565, 800, 420, ""},
      {F::fkt600, 648, 600, ""},      {F::fktCW2, 0, 0, ""},
  };
  for (const auto& c : cases) {
    TDuebel_EN1992_4Mechanical anchor;
    anchor.Festigkeitsklasse = c.cls;
    anchor.fuk = 999;  // the catalogue's own value does not reach the class accessors
    // The calls go through a base reference, so they check what code sees that knows an anchor
    // only as TCustomDuebelEU.
    const TCustomDuebelEU& general = anchor;
    EXPECT_EQ(general.Getfuk(), c.fuk) << EnumToName(c.cls);
    EXPECT_EQ(general.Getfyk(), c.fyk) << EnumToName(c.cls);
    EXPECT_EQ(general.FestigkeitsklasseToString(), c.text) << EnumToName(c.cls);
  }
}

// The designation cannot serve as a test for stainless steel: matA2 and matStainlessSteel_F593 are
// stainless with an empty text, and matDP has an empty text too but is not stainless.
TEST(DuebelSteel, MaterialDesignationAndStainless) {
  using M = TMaterialType;
  struct Case { M material; const char* text; bool stainless; };
  const Case cases[] = {
      {M::matOther, "Other", false}, {M::matFV, "./F", false},    {M::matGV, "./S", false},
      {M::matR, "./A4", true},       {M::matHCR, "./HCR", true},  {M::matBSt, "Bst", false},
      {M::matA2, "", true},          {M::matStainlessSteel_F593, "", true},
      {M::matDP, "", false},
  };
  for (const auto& c : cases) {
    // A new anchor for each row keeps a value left by the row before from hiding a class or
    // material that is not handled.
    TDuebel_EN1992_4Mechanical anchor;
    anchor.Material = c.material;
    EXPECT_EQ(anchor.MaterialToString(), c.text) << EnumToName(c.material);
    EXPECT_EQ(anchor.IsEdelstahl(), c.stainless) << EnumToName(c.material);
  }
}

// An anchor in a group of a family, with a mortar family and a sieve sleeve.
class AnchorFixture : public ::testing::Test {
 protected:
  // The group is tied to its family here, but the anchor is left without a group. Each test joins
  // it when needed, so the state before joining can be checked as well.
  void SetUp() override {
    family.SetName("Familie");
    group.SetName("Anker");
    group.SetFamilie(&family);
    mortar.Name = "Mörtel X";
    sleeve.Name = "16x85";
    anchor.Durchmesser = "M12";
  }
  // The objects point to each other by raw pointer. Members are destroyed in reverse order of
  // declaration, so the anchor goes before the group, and the group before the family; keep this
  // order when adding members.
  TFamilie family;
  TGruppe group;
  TMoertelFamilie mortar;
  TSiebhuelse sleeve;
  TDuebel_EN1992_4Mechanical anchor;
};

// The full name joins mortar, name with diameter, and sleeve by " + ". The short name drops the
// diameter and uses the family's name instead of the group's. A name passed in replaces either
// one, and a sleeve called "-" counts as none. Without a group the name part is empty but its
// separators stay, hence " M12" and the double space after the plus sign.
TEST_F(AnchorFixture, DisplayNames) {
  struct Case { bool group, mortar; const char* sleeve; const char* name; const char* full; const char* shortName; };
  const Case cases[] = {
      {true, true, "16x85", "", "Mörtel X + Anker M12 + 16x85", "Mörtel X + Familie + 16x85"},
      {true, true, "-", "", "Mörtel X + Anker M12", "Mörtel X + Familie"},
      {true, false, nullptr, "Eigen", "Eigen M12", "Eigen"},
      {false, false, nullptr, "", " M12", ""},
      {false, true, "16x85", "", "Mörtel X +  M12 + 16x85", "Mörtel X +  + 16x85"},
  };
  for (const auto& c : cases) {
    // One anchor serves all rows, so group, mortar and sleeve are set on every pass, to null where
    // a row has none; otherwise a link from the row before would show up in the name.
    anchor.SetGruppe(c.group ? &group : nullptr);
    anchor.MoertelFamilie = c.mortar ? &mortar : nullptr;
    // A null text in the row means no sleeve at all. It is swapped for "" because a string cannot
    // be assigned from a null pointer.
    sleeve.Name = c.sleeve ? c.sleeve : "";
    anchor.Siebhuelse = c.sleeve ? &sleeve : nullptr;
    EXPECT_EQ(anchor.GetName(c.name), c.full);
    EXPECT_EQ(anchor.GetShortName(c.name), c.shortName);
  }
}

// Family, product ranges and anchor kind are all reached through the group. With no group the
// anchor is neither adhesive nor mechanical, so one answer must not be computed as the plain
// negation of the other.
TEST_F(AnchorFixture, WithoutGroupNothingIsDerived) {
  EXPECT_EQ(anchor.Familie(), nullptr);
  EXPECT_EQ(anchor.Produktpaletten(), nullptr);
  EXPECT_FALSE(anchor.IsVerbund());
  EXPECT_FALSE(anchor.IsAdhesiveAnchor());
  EXPECT_FALSE(anchor.IsMechanicalAnchor());
  // The accessory list is an empty object rather than null, so callers may use it without a check.
  EXPECT_TRUE(anchor.GetZubehoerArtikel()->IsEmpty());

  anchor.SetGruppe(&group);
  EXPECT_EQ(anchor.Familie(), &family);
  EXPECT_EQ(anchor.Produktpaletten(), family.Produktpaletten());
  EXPECT_TRUE(anchor.IsMechanicalAnchor());
  // The flag is changed on the family after the anchor has joined, and the anchor's answer
  // follows. The kind is therefore read through the links at each call and not stored when the
  // group is set.
  family.IsVerbund = true;
  EXPECT_TRUE(anchor.IsAdhesiveAnchor());
  EXPECT_TRUE(anchor.IsVerbund());
}

// Each link is held at both ends: the anchor knows its group and the group lists its anchors, and
// likewise for group and family. The setters have to update both ends together.
TEST_F(AnchorFixture, GroupAndFamilyLinksStayInStep) {
  TGruppe other;
  anchor.SetGruppe(&group);
  // Setting the same group a second time must not list the anchor twice, so the count below stays
  // at 1.
  anchor.SetGruppe(&group);
  EXPECT_EQ(group.Duebel()->Count(), 1);
  // A move takes the anchor out of the old group's list before it counts in the new one; otherwise
  // both groups would report it.
  anchor.SetGruppe(&other);
  EXPECT_TRUE(group.Duebel()->IsEmpty());
  EXPECT_EQ(other.Duebel()->Count(), 1);

  TFamilie second;
  group.SetFamilie(&second);
  EXPECT_TRUE(family.Gruppen()->IsEmpty());
  EXPECT_EQ(second.Gruppen()->Items(), (std::vector<TGruppe*>{&group}));
  family.AddGruppe(nullptr);  // a nil group never enters the list
  EXPECT_TRUE(family.Gruppen()->IsEmpty());
  // SetName also sets the translated name, so a renamed group does not go on showing its old text.
  group.SetName("Neu");
  EXPECT_EQ(group.NameTranslated, "Neu");
}

// The pump comes from both the family and the anchor, and the special article from both the
// anchor's list and its special list. Each must appear once, at the place where it is met first.
TEST_F(AnchorFixture, MergedAccessoriesHoldEachOnce) {
  TZubehoerArtikel brush, pump, special;
  family.AddZubehoerArtikel(&brush);
  family.AddZubehoerArtikel(&pump);
  anchor.AddDuebelZubehoerArtikelList(std::make_shared<TZubehoerartikelList>(
      std::initializer_list<TZubehoerArtikel*>{&pump, &special}));
  anchor.AddDuebelZubehoerArtikelList(nullptr);  // ignored
  anchor.SpezialZubehoerartikel = std::make_shared<TZubehoerartikelList>(
      std::initializer_list<TZubehoerArtikel*>{&special});
  // The group is joined only after the anchor's own lists are in place, yet the family's brush and
  // pump still come ahead of the articles that only the anchor adds.
  anchor.SetGruppe(&group);
  // The special article leads, then the family's brush and pump; the anchor's own pump and special
  // are already present and add nothing. The second check names the base class in the call, which
  // bypasses the override, and there the special article moves to the end.
  EXPECT_EQ(anchor.GetZubehoerArtikel()->Items(),
            (std::vector<TZubehoerArtikel*>{&special, &brush, &pump}));
  // The general anchor's rule leaves out the special accessories' precedence.
  EXPECT_EQ(anchor.TCustomDuebel::GetZubehoerArtikel()->Items(),
            (std::vector<TZubehoerArtikel*>{&brush, &pump, &special}));
}

// The search runs from the head form to the group and then to the family, and stops at the first
// level with a fitting picture. The test removes pictures level by level to expose the next one.
TEST_F(AnchorFixture, PicturesFallBackFromHeadFormToFamily) {
  // The three IDs differ, so the foreign head form cannot be mistaken for one of the listed ones.
  TDuebelKopfform listed, first, foreign;
  listed.ID = 1;
  first.ID = 2;
  foreign.ID = 3;
  TBild headPic, firstPic, groupPic, familyPic, familyA4;
  familyA4.Material = TMaterialType::matR;
  listed.AddBild(&headPic);
  first.AddBild(&firstPic);
  group.AddBild(&groupPic);
  family.AddBild(&familyPic);
  family.AddBild(&familyA4);
  anchor.SetGruppe(&group);
  const auto bt = TBildType::btDuebel;

  EXPECT_EQ(anchor.GetFirstBild(&listed, bt), &groupPic);  // no head form list: the group
  // The requested form is placed second on purpose: the next check would fail if the first entry
  // were taken without looking for the requested one.
  anchor.DuebelKopfformen = std::make_shared<TDuebelKopfformList>(
      std::initializer_list<TDuebelKopfform*>{&first, &listed});
  EXPECT_EQ(anchor.GetFirstBild(&listed, bt), &headPic);
  EXPECT_EQ(anchor.GetFirstBild(&foreign, bt), &firstPic);  // not listed: first head form
  first.RemoveBild(&firstPic);
  // The second listed form still has headPic, but it is not returned. Only the first head form
  // stands in for a foreign one; after that the search goes straight to the group.
  EXPECT_EQ(anchor.GetFirstBild(&foreign, bt), &groupPic);
  group.RemoveBild(&groupPic);
  EXPECT_EQ(anchor.GetFirstBild(nullptr, bt), &familyPic);
  anchor.Material = TMaterialType::matR;
  EXPECT_EQ(anchor.GetBild(nullptr, bt), &familyA4);        // the anchor's material first
  anchor.Material = TMaterialType::matGV;
  // With matGV the answer returns to familyPic, so the picture marked matR is not handed to an
  // anchor of another material.
  EXPECT_EQ(anchor.GetBild(nullptr, bt), &familyPic);
  // Both family pictures are still present, but neither is of the type asked for. A picture of the
  // wrong type is no substitute, and the result is null.
  EXPECT_EQ(anchor.GetFirstBild(nullptr, TBildType::btMontage), nullptr);
}

// Head form b belongs to both anchors and appears once. The order follows the anchors as they
// joined the group, then the order within each anchor's own list.
TEST_F(AnchorFixture, GroupCollectsHeadFormsOfItsAnchors) {
  TDuebelKopfform a, b, c;
  TDuebel_EN1992_4Mechanical second;
  anchor.DuebelKopfformen = std::make_shared<TDuebelKopfformList>(
      std::initializer_list<TDuebelKopfform*>{&a, &b});
  second.DuebelKopfformen = std::make_shared<TDuebelKopfformList>(
      std::initializer_list<TDuebelKopfform*>{&b, &c});
  anchor.SetGruppe(&group);
  second.SetGruppe(&group);
  EXPECT_EQ(group.DuebelKopfformen()->Items(), (std::vector<TDuebelKopfform*>{&a, &b, &c}));
  EXPECT_TRUE(group.SchraubenFamilien()->IsEmpty());
}

// Cracked and uncracked are not opposites: solid clay is neither, so code must not infer one state
// from the absence of the other.
TEST_F(AnchorFixture, ConcreteStateFromTheBaseMaterial) {
  using T = TMemberMaterialType;
  struct Case { T type; bool cracked, uncracked; };
  const Case cases[] = {
      {T::mmt_ConcreteNormalCr, true, false}, {T::mmt_ConcreteLightCr, true, false},
      {T::mmt_ConcreteNormalUcr, false, true}, {T::mmt_SolidClay, false, false},
  };
  // The anchor keeps a pointer to this one object, and the loop changes only the object's type.
  // The answers must follow without setting BaseMaterial again.
  TDBBaseMaterial material;
  anchor.BaseMaterial = &material;
  for (const auto& c : cases) {
    material.MaterialType = c.type;
    EXPECT_EQ(anchor.IsBetonGerissen(), c.cracked) << EnumToName(c.type);
    EXPECT_EQ(anchor.IsBetonUngerissen(), c.uncracked) << EnumToName(c.type);
  }
  // The loop ends with mmt_SolidClay and the answer is still true, so IsBeton does not depend on
  // MaterialType alone. With no base material it is false.
  EXPECT_TRUE(anchor.IsBeton());
  anchor.BaseMaterial = nullptr;
  EXPECT_FALSE(anchor.IsBeton());
  EXPECT_DOUBLE_EQ(anchor.DurchmesserAsFloat(), 12);
  EXPECT_EQ(anchor.GetEinspannstelle(), 0.5);
}

// Assign treats its members in three ways: plain values are copied, catalogue lists such as
// DuebelArtikel are shared as the same object, and the strengths get a list of their own with the
// same entries.
TEST_F(AnchorFixture, AssignSharesCatalogueLists) {
  TDBBaseMaterialStrength strength;
  TCustomDuebelEU* partner = &anchor;
  anchor.ID = 12;
  anchor.Bezeichnung = "FAZ II 12";
  anchor.DuebelArtikel = std::make_shared<TDuebelartikelList>();
  anchor.Programmeignungen = std::make_shared<TProgramList>(std::initializer_list<std::string>{"Column"});
  anchor.SetdfDurchsteck(14);
  anchor.hef = 70;
  anchor.BaseMaterialStrengths()->Add(&strength);
  // The anchor serves as its own partner here, since the test compares only the stored pointers.
  anchor.PartnerDuebelVerankerungstiefe.push_back(partner);
  anchor.GUID = *TGUID::FromString("{01234567-89AB-CDEF-0123-456789ABCDEF}");
  anchor.SetGruppe(&group);

  TDuebel_EN1992_4Mechanical copy;
  copy.Assign(anchor);
  EXPECT_EQ(copy.ID, 12);
  EXPECT_EQ(copy.Bezeichnung, "FAZ II 12");
  EXPECT_EQ(copy.DuebelArtikel, anchor.DuebelArtikel);  // the same list object
  EXPECT_EQ(copy.Programmeignungen->IndexOf("Column"), 0);
  EXPECT_EQ(copy.GetdfDurchsteck(), 14);
  EXPECT_EQ(copy.hef, 70);
  // The two lists are separate objects holding the same pointers. Adding a strength to the copy
  // leaves the source's list alone, but a change to a strength record shows in both.
  EXPECT_NE(copy.BaseMaterialStrengths(), anchor.BaseMaterialStrengths());
  EXPECT_EQ(copy.BaseMaterialStrengths()->Items(), anchor.BaseMaterialStrengths()->Items());
  EXPECT_EQ(copy.PartnerDuebelVerankerungstiefe, anchor.PartnerDuebelVerankerungstiefe);
  EXPECT_EQ(copy.GUID, anchor.GUID);
  // The copy names the group, yet the group does not list the copy. Code that walks the group's
  // anchors will therefore not meet it.
  EXPECT_EQ(copy.Gruppe(), &group);
  EXPECT_EQ(group.Duebel()->Count(), 1);  // the copy does not join the group

  // Clearing the target's list before copying would empty the source too when both are the same
  // object, so this case needs its own guard.
  anchor.Assign(anchor);  // assigning to itself loses nothing
  EXPECT_EQ(anchor.BaseMaterialStrengths()->Count(), 1);
}

// Lower-case digits and a missing pair of braces are accepted on input, while the output is upper
// case with braces.
TEST(DuebelGuid, TextRoundTrip) {
  const auto guid = TGUID::FromString("{01234567-89ab-cdef-0123-456789abcdef}");
  // A hard stop is needed here, because the lines below dereference the optional.
  ASSERT_TRUE(guid.has_value());
  EXPECT_EQ(guid->D1, 0x01234567u);
  EXPECT_EQ(guid->D4[7], 0xEF);
  EXPECT_EQ(guid->ToString(), "{01234567-89AB-CDEF-0123-456789ABCDEF}");
  EXPECT_EQ(TGUID::FromString("01234567-89AB-CDEF-0123-456789ABCDEF"), guid);
  // The second text is one digit short. The third has the right length of 36 characters but
  // misplaced hyphens, so a length check alone is not enough. The last contains G, which is no
  // hexadecimal digit.
  for (const char* bad : {"", "{01234567-89AB-CDEF-0123-456789ABCDE}", "0123456789AB-CDEF-0123-456789ABCDEF-",
                          "{0123456G-89AB-CDEF-0123-456789ABCDEF}"})
    EXPECT_FALSE(TGUID::FromString(bad).has_value()) << bad;
}
