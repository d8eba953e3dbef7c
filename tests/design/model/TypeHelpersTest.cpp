// The display texts of the input model's enumerations: which members read which key, which are
// fixed literals, and the "???" of members without a text.

#include <gtest/gtest.h>

#include "tests/design/LanguageScope.h"
#include "design/model/TypeHelpers.h"

namespace korvant {
namespace {

// Each text names its key, so a test sees which key a member reads.
const char* cTexts = R"({
  "TResCommon": {"EurocodeWithoutNationalAnnex": "EC", "EurocodeWithNationalAnnexDEU": "EC-DEU",
                 "EurocodeWithNationalAnnexPOL": "EC-POL", "EurocodeWithNationalAnnexDNK": "EC-DNK",
                 "Rectangular": "rect", "Circular": "circ", "Elliptical": "ell", "Closed": "closed",
                 "Opened": "open", "Custom": "custom"},
  "TResAnchor": {"NoAnchorPlate": "no plate", "Cracked": "cracked", "Uncracked": "uncracked",
                 "ElectrogalvanizedSteel": "galv", "StainlessSteel": "stainless",
                 "ReinforcingSteel": "rebar", "DecisiveLoadCase": "decisive", "AllLoadCases": "all"},
  "TResColumn": {"GoodBond": "good", "PoorBond": "poor", "ColumnShoe": "Shoe", "ColumnShoeCounted": "shoe",
                 "ColumnShoes_Plural1": "shoes1", "ColumnShoes_Plural2": "shoes2",
                 "NorthSeaIslands": "north", "CoastalAreasBalticSeaIslands": "baltic", "Inland": "inland"}
})";

// The expected texts are the made-up values of cTexts, so the real wording of a language has no
// influence here. The scope has to be set up before the first ToString, since the lookups read
// from the language it provides.
TEST(TypeHelpers, TranslatedMembersReadTheirKeys) {
  designtest::TLanguageScope language(cTexts);
  EXPECT_EQ(TDesignStandardTypeHelper::ToString(TDesignStandardType::EN1992_Pure), "EC");
  EXPECT_EQ(TDesignStandardTypeHelper::ToString(TDesignStandardType::EN1992_DEU), "EC-DEU");
  EXPECT_EQ(TDesignStandardTypeHelper::ToString(TDesignStandardType::EN1992_POL), "EC-POL");
  EXPECT_EQ(TDesignStandardTypeHelper::ToString(TDesignStandardType::EN1992_DNK), "EC-DNK");
  EXPECT_EQ(TDesignStandardTypeHelper::ToString(TDesignStandardType::None), "???");

  // The shape texts come from two groups: rect, circ and ell from TResCommon, "no plate" from
  // TResAnchor. Moving a key to the other group breaks the lookup.
  EXPECT_EQ(TAnchorPlateShapeHelper::ToString(TAnchorPlateShape::apsViereck), "rect");
  EXPECT_EQ(TAnchorPlateShapeHelper::ToString(TAnchorPlateShape::apsKreis), "circ");
  EXPECT_EQ(TAnchorPlateShapeHelper::ToString(TAnchorPlateShape::apsEllipse), "ell");
  EXPECT_EQ(TAnchorPlateShapeHelper::ToString(TAnchorPlateShape::apsNone), "no plate");
  // apsNone has a text of its own, while apsAchteck, a real shape, has none and ends in the
  // fallback.
  EXPECT_EQ(TAnchorPlateShapeHelper::ToString(TAnchorPlateShape::apsAchteck), "???");

  EXPECT_EQ(TBetonTypeHelper::ToString(TBetonType::btGerissen), "cracked");
  EXPECT_EQ(TBetonTypeHelper::ToString(TBetonType::btUngerissen), "uncracked");
  EXPECT_EQ(TBondConditionTypeHelper::ToString(TBondConditionType::good), "good");
  EXPECT_EQ(TBondConditionTypeHelper::ToString(TBondConditionType::poor), "poor");
  EXPECT_EQ(TBondConditionTypeHelper::ToString(TBondConditionType::none), "???");
  EXPECT_EQ(TStirrupTypeHelper::ToString(TStirrupType::closed), "closed");
  EXPECT_EQ(TStirrupTypeHelper::ToString(TStirrupType::opened), "open");
  EXPECT_EQ(TStirrupTypeHelper::ToString(TStirrupType::none), "???");

  // Member and key names differ here: NorthIsland reads NorthSeaIslands, and CoastalBalticIsland
  // reads CoastalAreasBalticSeaIslands.
  EXPECT_EQ(TTerrainCategoryTypeHelper::ToString(TTerrainCategoryType::NorthIsland), "north");
  EXPECT_EQ(TTerrainCategoryTypeHelper::ToString(TTerrainCategoryType::CoastalBalticIsland), "baltic");
  EXPECT_EQ(TTerrainCategoryTypeHelper::ToString(TTerrainCategoryType::Inland), "inland");
  EXPECT_EQ(TTerrainCategoryTypeHelper::ToString(TTerrainCategoryType::None), "???");
}

// The noun depends on the count: 1 takes ColumnShoeCounted, 2 and 4 take ColumnShoes_Plural1, 6
// and 9 take ColumnShoes_Plural2. Two plural keys are needed for languages such as Polish, where
// the noun after 2 to 4 differs from the noun after 5.
TEST(TypeHelpers, ColumnShoeArrangementsJoinCountAndNoun) {
  designtest::TLanguageScope language(cTexts);
  using L = TAnchorGroupLayout;
  EXPECT_EQ(TAnchorGroupLayoutHelper::ToString(L::agl_Custom), "custom");
  // cTexts also holds ColumnShoe with the capitalised "Shoe". The lower-case result shows that the
  // counted key is read and not that one.
  EXPECT_EQ(TAnchorGroupLayoutHelper::ToString(L::agl_1), "1 shoe");
  EXPECT_EQ(TAnchorGroupLayoutHelper::ToString(L::agl_2), "2 shoes1");
  EXPECT_EQ(TAnchorGroupLayoutHelper::ToString(L::agl_4), "4 shoes1");
  EXPECT_EQ(TAnchorGroupLayoutHelper::ToString(L::agl_6), "6 shoes2");
  EXPECT_EQ(TAnchorGroupLayoutHelper::ToString(L::agl_9), "9 shoes2");
  for (L layout : {L::agl_3C, L::agl_3C2, L::agl_4C, L::agl_6C, L::agl_8C})
    EXPECT_EQ(TAnchorGroupLayoutHelper::ToString(layout), "???");
}

TEST(TypeHelpers, MaterialAndGradeJoinWithABlank) {
  designtest::TLanguageScope language(cTexts);
  using F = TFestigkeitsklasseType;
  EXPECT_EQ(TMaterialTypeHelper::ToString(TMaterialType::matGV, F::fkt5_8), "galv 5.8");
  // Without a grade the blank is dropped too, so the text has no trailing space.
  EXPECT_EQ(TMaterialTypeHelper::ToString(TMaterialType::matGV, F::fktNone), "galv");
  EXPECT_EQ(TMaterialTypeHelper::ToString(TMaterialType::matGV, F::fktGradeA), "galv ???");
  EXPECT_EQ(TMaterialTypeHelper::ToString(TMaterialType::matR, F::fkt70), "stainless 70");
  EXPECT_EQ(TMaterialTypeHelper::ToString(TMaterialType::matBSt, F::fkt500), "rebar B500");
  EXPECT_EQ(TMaterialTypeHelper::ToString(TMaterialType::matHCR, F::fkt70), "??? 70");
}

// No language is set up in this test, because these texts are literals and must not depend on one.
TEST(TypeHelpers, LiteralTables) {
  using F = TFestigkeitsklasseType;
  EXPECT_EQ(TFestigkeitsklasseTypeHelper::ToString(F::fktNone), "");
  EXPECT_EQ(TFestigkeitsklasseTypeHelper::ToString(F::fkt3_6), "3.6");
  EXPECT_EQ(TFestigkeitsklasseTypeHelper::ToString(F::fkt10_9), "10.9");
  EXPECT_EQ(TFestigkeitsklasseTypeHelper::ToString(F::fkt14_9), "14.9");
  EXPECT_EQ(TFestigkeitsklasseTypeHelper::ToString(F::fkt80), "80");
  // Reinforcing steel grades carry a leading B, while 70 and 80 stand bare and the bolt grades are
  // written with a point.
  EXPECT_EQ(TFestigkeitsklasseTypeHelper::ToString(F::fkt400), "B400");
  EXPECT_EQ(TFestigkeitsklasseTypeHelper::ToString(F::fkt550), "B550");
  EXPECT_EQ(TFestigkeitsklasseTypeHelper::ToString(F::fktGradeA), "???");
  // The B texts do not go on for each higher grade: fkt550 has one, fkt600 does not.
  EXPECT_EQ(TFestigkeitsklasseTypeHelper::ToString(F::fkt600), "???");

  using M = TMemberStrengthClassType;
  EXPECT_EQ(TMemberStrengthClassTypeHelper::ToString(M::C20_25), "C20/25");
  EXPECT_EQ(TMemberStrengthClassTypeHelper::ToString(M::C55_67), "C55/67");
  EXPECT_EQ(TMemberStrengthClassTypeHelper::ToString(M::C70_85), "C70/85");
  // Members on both sides of the classes checked above have no text: C12_15 and C16_20 below,
  // C80_95 and C90_105 above, along with the custom and the light-weight member.
  for (M m : {M::msc_Custom, M::C12_15, M::C16_20, M::C80_95, M::C90_105, M::LC20_22})
    EXPECT_EQ(TMemberStrengthClassTypeHelper::ToString(m), "???");

  EXPECT_EQ(TWindZoneTypeHelper::ToString(TWindZoneType::WZ3), "WZ 3");
  EXPECT_EQ(TWindZoneTypeHelper::ToString(TWindZoneType::None), "???");
  EXPECT_EQ(TFireResistanceClassTypeHelper::ToString(TFireResistanceClassType::R120), "R120");
  EXPECT_EQ(TFireResistanceClassTypeHelper::ToString(TFireResistanceClassType::R240), "R240");
  EXPECT_EQ(TFireResistanceClassTypeHelper::ToString(TFireResistanceClassType::None), "???");
}

// The second argument is the text to start from. Selected finds no key and replaces "before" with
// an empty text, whereas None leaves "before" untouched, so an empty result and an unchanged one
// mean different things.
TEST(TypeHelpers, MissingKeysGiveEmptyTextsAndNoneKeepsTheCallersText) {
  designtest::TLanguageScope language(cTexts);
  // CustomLoadCases is missing from the language: empty, also inside a joined text.
  EXPECT_EQ(TShowLoadCaseTypeHelper::ToString(TShowLoadCaseType::Selected, "before"), "");
  EXPECT_EQ(TShowLoadCaseTypeHelper::ToString(TShowLoadCaseType::Decisive), "decisive");
  EXPECT_EQ(TShowLoadCaseTypeHelper::ToString(TShowLoadCaseType::All), "all");
  EXPECT_EQ(TShowLoadCaseTypeHelper::ToString(TShowLoadCaseType::None, "before"), "before");
}

}  // namespace
}  // namespace korvant
