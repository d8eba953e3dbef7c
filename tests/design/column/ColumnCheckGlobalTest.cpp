/*
 * Runs the global plausibility check of a column on a table of small variations of one harmless
 * position and compares the resulting messages. A case starts from a fresh position, applies its
 * change, and hands the position to the check together with two product flags. Severity, text and
 * code must match in the listed order, so a surplus, missing or reordered message fails the case.
 * Several cases sit in pairs, one exactly on a limit and one just past it, to pin down which side
 * of the limit is still accepted.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "design/column/ColumnCalcCheckGlobal.h"
#include "design/model/LengthValues.h"
#include "tests/design/LanguageScope.h"
#include "tests/design/PositionBuilders.h"

namespace korvant {
namespace {

// Short texts replace the real translations, so a case can compare whole strings. The %s stays in
// the joint message to make its argument visible: a limit of 50 mm must come out as "joint thicker
// than 50 mm".
const char* const cCheckTexts = R"({
  "TResColumn": {"NoLoadsSpecifiedFinal": "no loads", "NoColumnShoeAvailable": "no shoe",
                 "WarningTwoColumnShoes": "two shoes", "ColumnDimensionTooSmallForFire": "too small for fire",
                 "ColumnOutsideBaseColumn": "outside base column", "MortarTooThick": "joint thicker than %s",
                 "StrengthMortarHigherFoundation": "mortar stronger", "StrengthColumnHigherMortar": "column stronger",
                 "WindZoneMissing": "no wind zone", "WindHeightAbove300m": "above 300 m"},
  "TResAnchor": {"NoAnchorAvailable": "no anchor"},
  "TResCommon": {"SystemGeometryNotPlausible": "geometry"}})";

// A 400 × 400 mm column on a large base with one final load: no message at all.
std::unique_ptr<TAnchorParameterPosition> PlainColumn() {
  auto position = designtest::PositionWith(designtest::TFixedPositionContext(30.0, 50.0), TAnchorGroupLayout::agl_4,
                                           {{0, 0, -100, 0, 0, 0}});
  auto& fixture = position->FFixture;
  fixture.FOutline.clear();
  for (auto [x, y] : {std::pair{-200.0, -200.0}, {200.0, -200.0}, {200.0, 200.0}, {-200.0, 200.0}})
    fixture.FOutline.New(x, y);
  // 30 mm lies below the 50 mm at which the joint message is still silent.
  fixture.FMountingDistance = Millimetres(30);
  // Mortar, column and base share one strength class, so both strength comparisons start from a
  // difference of zero.
  fixture.FMortar.SetStrength(TMemberStrengthClassType::C30_37);
  fixture.FConcrete.SetStrength(TMemberStrengthClassType::C30_37);
  position->FBase.FConcrete.SetStrength(TMemberStrengthClassType::C30_37);
  position->UpdateBaseOutline();
  return position;
}

struct TExpected {
  TSeverityType Severity;
  std::string Text;
  // The default is compared as well: a case that omits the code demands that the message carries
  // ptNone.
  TDuebelPlausibilityType Code = TDuebelPlausibilityType::ptNone;
};

// Wind that the mounting state computes: German annex, a rectangular column, four shoes.
void SwitchWindOn(TAnchorParameterPosition& aPosition, TWindZoneType aZone, TTerrainCategoryType aCategory,
                  double aFootAboveGroundM) {
  aPosition.FDesignStandard = TDesignStandardType::EN1992_DEU;
  aPosition.FFixture.FShape = TAnchorPlateShape::apsViereck;
  // The plate thickness holds the column length here. The 4 m count towards the wind height, so a
  // foot at 296 m puts the top at exactly 300 m, and a foot at 296.5 m puts it at 300.5 m.
  aPosition.FFixture.FPlateThickness = Millimetres(4000);
  auto& wind = aPosition.FLoad.FWind;
  wind.FConsider = true;
  wind.FZone = aZone;
  wind.FCategory = aCategory;
  wind.FReductionFactor = 1.0;
  wind.FHeightAboveGround = TLengthRecord_Large(aFootAboveGroundM, TLengthUnit_Large::lu_m);
}

void AddFireLoad(TAnchorParameterPosition& aPosition, TFireResistanceClassType aClass) {
  // Fire loads have their own list, so this leaves the final loads untouched and can stand in for
  // them when they are cleared.
  aPosition.FLoad.FFire.FValues.New(TLoadingType::fire, TLoadType::design, 0, 0, -80, 0, 0, 0, 1.0);
  aPosition.FLoad.FFire.FResistanceClass = aClass;
}

// The arguments are full side lengths, centred on the origin: 300 and 250 give corners at ±150 and
// ±125. The old corners are removed first, otherwise the outline would have eight points.
void SetRectangle(TPoint2dList& aOutline, double aX, double aY) {
  aOutline.clear();
  for (auto [x, y] : {std::pair{-aX / 2, -aY / 2}, {aX / 2, -aY / 2}, {aX / 2, aY / 2}, {-aX / 2, aY / 2}})
    aOutline.New(x, y);
}

TEST(ColumnCheckGlobal, EachCheckFiresOnItsConditionAndNotAtItsLimit) {
  designtest::TLanguageScope language(cCheckTexts);
  using E = TExpected;
  using S = TSeverityType;
  using P = TDuebelPlausibilityType;
  struct TCase {
    const char* Name;
    std::function<void(TAnchorParameterPosition&)> Change;
    TColumnCheckProducts Products;
    std::vector<TExpected> Expected;
  };
  const TColumnCheckProducts both{true, true};
  const std::vector<TCase> cases = {
      {"plain", [](auto&) {}, both, {}},
      {"no final load, no fire", [](auto& p) { p.FLoad.FValuesFinal.clear(); }, both,
       {E{S::Hint, "no loads", P::ptAllLoadsZero}}},
      {"no final load but fire",
       [](auto& p) {
         p.FLoad.FValuesFinal.clear();
         AddFireLoad(p, TFireResistanceClassType::R30);
       },
       both, {}},
      {"no anchor and no shoe", [](auto&) {}, {false, false},
       {E{S::Error, "no anchor", P::ptDuebelListEmpty}, E{S::Error, "no shoe", P::ptDuebelListEmpty}}},
      {"two shoes", [](auto& p) { p.FFixture.FLayout = TAnchorGroupLayout::agl_2; }, both, {E{S::Hint, "two shoes"}}},
      {"R90 needs 140 mm half side, 300 x 250 has 125",
       [](auto& p) {
         // The shorter side decides: 250 / 2 = 125 mm, less than the 140 mm for R90, although 300
         // / 2 = 150 mm would do.
         SetRectangle(p.FFixture.FOutline, 300, 250);
         AddFireLoad(p, TFireResistanceClassType::R90);
       },
       both, {E{S::Error, "too small for fire"}}},
      {"R90 with 300 x 280: 140 mm is enough",
       [](auto& p) {
         // 280 / 2 = 140 mm meets the limit exactly and must pass.
         SetRectangle(p.FFixture.FOutline, 300, 280);
         AddFireLoad(p, TFireResistanceClassType::R90);
       },
       both, {}},
      {"base column narrower than the column",
       [](auto& p) {
         p.FBase.FColumn.FUse = true;
         // The column reaches ±200 mm and the base column only ±195 mm in x, so both the size
         // message and the geometry message are due.
         SetRectangle(p.FBase.FColumn.FOutline, 390, 600);
       },
       both, {E{S::Error, "outside base column", P::ptAnchorPlateOutsideConcrete}, E{S::Error, "geometry"}}},
      {"joint of exactly 50 mm", [](auto& p) { p.FFixture.FMountingDistance = Millimetres(50); }, both, {}},
      {"joint of 50.1 mm", [](auto& p) { p.FFixture.FMountingDistance = Millimetres(50.1); }, both,
       {E{S::Hint, "joint thicker than 50 mm", P::ptTimber_DickeZwischenschicht}}},
      {"mortar C50/60 on C30/37", [](auto& p) { p.FFixture.FMortar.SetStrength(TMemberStrengthClassType::C50_60); },
       both, {E{S::Warning, "mortar stronger"}}},
      {"mortar C40/50 on C30/37: exactly 10",
       [](auto& p) {
         // Mortar 40 against base 30 is a difference of exactly 10 and is accepted; C50/60 in the
         // case above differs by 20 and warns.
         p.FFixture.FMortar.SetStrength(TMemberStrengthClassType::C40_50);
         // The column follows the mortar, which keeps their own difference at zero.
         p.FFixture.FConcrete.SetStrength(TMemberStrengthClassType::C40_50);
       },
       both, {}},
      {"column C50/60 on mortar C30/37",
       [](auto& p) { p.FFixture.FConcrete.SetStrength(TMemberStrengthClassType::C50_60); }, both,
       {E{S::Warning, "column stronger"}}},
      // Two sides out: a product of the four margins would stay positive.
      {"column sticks out of the base on two sides",
       [](auto& p) {
         p.FBase.FColumn.FUse = true;
         SetRectangle(p.FBase.FColumn.FOutline, 600, 600);
         // The shifted column spans -50 to 350 mm in both axes against ±300 mm. Right and top
         // margins are -50 mm, the others 250 mm, and the product of all four is positive. The
         // column would still fit by size, so only the geometry message is expected.
         for (auto& point : p.FFixture.FOutline) point->SetX(point->x() + 150), point->SetY(point->y() + 150);
       },
       both, {E{S::Error, "geometry"}}},
      {"column wider than the base column on both sides",
       [](auto& p) {
         p.FBase.FColumn.FUse = true;
         // An overhang of 50 mm left and right again gives two negative margins, this time with
         // the size message as well.
         SetRectangle(p.FBase.FColumn.FOutline, 300, 600);
       },
       both, {E{S::Error, "outside base column", P::ptAnchorPlateOutsideConcrete}, E{S::Error, "geometry"}}},
      {"off-centre base column with the column inside",
       [](auto& p) {
         p.FBase.FColumn.FUse = true;
         SetRectangle(p.FBase.FColumn.FOutline, 600, 600);
         // The base column now spans -210 to 390 mm in x, which leaves the column at ±200 mm a
         // margin of 10 mm on the left.
         for (auto& point : p.FBase.FColumn.FOutline) point->SetX(point->x() + 90);
       },
       both, {}},
      {"wind on, inland, zone 2, 296 m: computable", [](auto& p) { SwitchWindOn(p, TWindZoneType::WZ2, TTerrainCategoryType::Inland, 296); },
       both, {}},
      {"wind on, column top at 300.5 m", [](auto& p) { SwitchWindOn(p, TWindZoneType::WZ2, TTerrainCategoryType::Inland, 296.5); },
       both, {E{S::Error, "above 300 m"}}},
      {"wind on without zone", [](auto& p) { SwitchWindOn(p, TWindZoneType::None, TTerrainCategoryType::Inland, 0); },
       both, {E{S::Error, "no wind zone"}}},
      {"wind on without category", [](auto& p) { SwitchWindOn(p, TWindZoneType::WZ1, TTerrainCategoryType::None, 0); },
       both, {E{S::Error, "no wind zone"}}},
      {"North Sea islands need no zone", [](auto& p) { SwitchWindOn(p, TWindZoneType::None, TTerrainCategoryType::NorthIsland, 0); },
       both, {}},
      {"wind without zone but not used: two shoes",
       [](auto& p) {
         // Missing zone, missing category and 400 m would each be an error if the wind were used.
         // With two shoes it is not, so only the shoe hint may remain.
         SwitchWindOn(p, TWindZoneType::None, TTerrainCategoryType::None, 400);
         p.FFixture.FLayout = TAnchorGroupLayout::agl_2;
       },
       both, {E{S::Hint, "two shoes"}}},
      {"wind without zone but not used: no German annex",
       [](auto& p) {
         SwitchWindOn(p, TWindZoneType::None, TTerrainCategoryType::None, 400);
         // This must come after SwitchWindOn, which sets the German annex itself.
         p.FDesignStandard = TDesignStandardType::EN1992_Pure;
       },
       both, {}},
      {"column sticks out on one side",
       [](auto& p) {
         p.FBase.FColumn.FUse = true;
         SetRectangle(p.FBase.FColumn.FOutline, 600, 600);
         // Only the right margin turns negative: 300 - 350 = -50 mm.
         for (auto& point : p.FFixture.FOutline) point->SetX(point->x() + 150);
       },
       both, {E{S::Error, "geometry"}}},
  };
  for (const TCase& c : cases) {
    // A new position for each case keeps one change from leaking into the next.
    auto position = PlainColumn();
    c.Change(*position);
    TDuebelPlausibilityList list;
    // The check has to empty the list it is given. If this entry survived, every count below would
    // be one too high.
    list.AddError("left over");
    TColumnCalcCheckGlobal::Check(list, *position, c.Products);
    // A fatal assertion, because the loop indexes the expected messages by the count of the actual
    // ones and could run past their end. It also ends the test, so later cases do not run after a
    // mismatch.
    ASSERT_EQ(list.Count(), static_cast<int>(c.Expected.size())) << c.Name;
    for (int i = 0; i < list.Count(); ++i) {
      EXPECT_EQ(list[i].FSeverity, c.Expected[i].Severity) << c.Name;
      EXPECT_EQ(list[i].FText, c.Expected[i].Text) << c.Name;
      EXPECT_EQ(list[i].Typ(), c.Expected[i].Code) << c.Name;
    }
  }
}

}  // namespace
}  // namespace korvant
