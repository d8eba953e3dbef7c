/*
 * Checks the calculation anchor on its own, without a catalogue entry or a design run. The tests
 * set its public fields directly and read the results back through its methods: the fixture
 * thickness, the stainless steel test and the temperature range lookup. The JSON tests then send a
 * filled anchor with its owned parts through text into a second anchor. Infinity stands for an
 * unlimited length throughout and has to survive that trip.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "design/anchor/CalcDuebelEN1992_4.h"

namespace korvant {
namespace {

constexpr double cUnlimited = std::numeric_limits<double>::infinity();

// Infinity less a finite depth is still infinity, so the thickness stays unlimited at depth 80 as
// well as at 0.
TEST(CalcDuebel, FreshAnchorHasUnlimitedLengthsAndDisabledSpecialCases) {
  TCalcDuebelEN1992_4_Mech anchor;
  EXPECT_EQ(anchor.GetTfixmax(0), cUnlimited);
  EXPECT_EQ(anchor.GetTfixmax(80), cUnlimited);
  EXPECT_TRUE(anchor.Montagearten().IsEmpty());
  EXPECT_EQ(anchor.Krafteinleitung(), TKrafteinleitungType::None);
  EXPECT_FALSE(anchor.IsBonded());
  EXPECT_FALSE(anchor.SonderfallW_FAZ().FEnabled);
  EXPECT_FALSE(anchor.SonderfallW_VIZ().FEnabled);
  EXPECT_TRUE(anchor.Temperaturbereiche().empty());
  // Both accessors must return the same object, so that a value written through one is seen
  // through the other.
  EXPECT_EQ(&anchor.CustomSeismic(), &anchor.Seismic());
}

TEST(CalcDuebel, TfixmaxFromDirectValueOrFromLength) {
  TCalcDuebelEN1992_4_Mech anchor;
  anchor.FLaenge = 150;
  anchor.FLaenge_Unbenutzbar = 20;
  // Zero switches the direct value off, so the thickness comes from the length. A new anchor holds
  // infinity here.
  anchor.FLaenge_Befestigung = 0;
  EXPECT_DOUBLE_EQ(anchor.GetTfixmax(80), 50);  // 150 - 20 - 80
  // A direct value wins over the length: 30 is returned although the length would still give 50.
  anchor.FLaenge_Befestigung = 30;
  EXPECT_DOUBLE_EQ(anchor.GetTfixmax(80), 30);
}

// The grade list decides, not the enumerator's name: the ASTM A 193 entry has StainlessSteel in
// its name and still counts as not stainless.
TEST(CalcDuebel, StainlessMaterials) {
  const struct {
    TMaterialType Material;
    bool Stainless;
  } cases[] = {{TMaterialType::matR, true},
               {TMaterialType::matHCR, true},
               {TMaterialType::matStainlessSteel_F593, true},
               {TMaterialType::matA2, true},
               {TMaterialType::matZlcs, false},
               {TMaterialType::matStainlessSteel_ASTM_A_193_A_193M, false},
               {TMaterialType::matGV, false},
               {TMaterialType::matOther, false}};
  TCalcAnchorEN anchor;
  for (const auto& c : cases) {
    anchor.FMaterial = c.Material;
    EXPECT_EQ(anchor.ISEdelstahl(), c.Stainless) << static_cast<int>(c.Material);
  }
}

// A range is given as long-term, then short-term limit and must cover both temperatures. The list
// owns the ranges; the pointers returned by Add serve only to identify the result.
TEST(CalcDuebel, TemperatureRangeLookup) {
  TTemperatureRangeList ranges;
  const auto* first = ranges.Add(std::make_unique<TTemperatureRange>(50, 80));
  const auto* second = ranges.Add(std::make_unique<TTemperatureRange>(72, 120));
  EXPECT_EQ(ranges.GetByTemperature(TLangzeitTemperatur(40), TKurzzeitTemperatur(70)), first);
  // Short-term 70 would fit the first range, but long-term 60 exceeds its 50, so the range 72/120
  // is taken.
  EXPECT_EQ(ranges.GetByTemperature(TLangzeitTemperatur(60), TKurzzeitTemperatur(70)), second);
  EXPECT_EQ(ranges.GetByTemperature(TLangzeitTemperatur(50), TKurzzeitTemperatur(80)), first);  // the limits themselves are covered
  EXPECT_EQ(ranges.GetByTemperature(TLangzeitTemperatur(40), TKurzzeitTemperatur(130)), nullptr);
  // Same short-term limit of 80 as the first range but a higher long-term one: the tie is decided
  // on the short-term limit alone.
  const auto* twin = ranges.Add(std::make_unique<TTemperatureRange>(90, 80));
  EXPECT_EQ(ranges.GetByTemperature(TLangzeitTemperatur(40), TKurzzeitTemperatur(70)), first);  // a tie keeps the earlier range
  // Long-term 80 is above both 50 and 72, which leaves only the range 90/80.
  EXPECT_EQ(ranges.GetByTemperature(TLangzeitTemperatur(80), TKurzzeitTemperatur(70)), twin);
  EXPECT_EQ(TTemperatureRangeList().GetByTemperature(TLangzeitTemperatur(0), TKurzzeitTemperatur(0)), nullptr);
}

TEST(CalcDuebel, FatigueExponentsAreDistinct) {
  TCalcDuebelEN1992_4_Mech anchor;
  anchor.Fatique().FAlphac = 1.5;
  anchor.Fatique().Falphas = 2.0;
  EXPECT_DOUBLE_EQ(anchor.Fatique().FAlphac, 1.5);
  EXPECT_DOUBLE_EQ(anchor.Fatique().Falphas, 2.0);
}

TEST(CalcDuebel, JsonRoundTripKeepsFieldsOwnedPartsAndUnlimitedLengths) {
  TCalcDuebelEN1992_4_Mech source;
  source.Fhef = 70;
  source.FLaenge_Unbenutzbar = 12;
  source.FMontagearten.Include(TMontageArt::maVorsteck);
  source.FKrafteinleitung = TKrafteinleitungType::Betonschraube;
  source.FMaterial = TMaterialType::matA2;
  source.FFeuerklassen.Include(TFeuerwiderstand::feuR90);
  source.FBetonzustaende.Include(TBetonType::btGerissen);
  source.Fccrn = "1,5*hef";
  source.Fmindred = 80;
  source.Brandbeanspruchung().FNrksfi90 = 1.25;
  source.Brandbeanspruchung().Fcminfi = 100;
  source.Seismic().FNRkp0Seis_C1 = "3.5";
  source.Seismic().FGammaMsNSeis_C1 = 1.4;
  source.Fatique().FAlphac = 1.5;
  source.SonderfallW_FAZ().FEnabled = true;
  source.SonderfallW_VIZ().FNRksp0_hmin = 9.5;
  source.Temperaturbereiche().Add(std::make_unique<TTemperatureRange>(50, 80));

  const std::string json = source.ToJson();
  EXPECT_NE(json.find("\"Fhef\""), std::string::npos);
  EXPECT_NE(json.find("\"FBrandbeanspruchung\""), std::string::npos);
  // JSON has no number for infinity, so -1 is written in its place and must be turned back on
  // loading.
  EXPECT_NE(json.find("\"FLaenge\":-1"), std::string::npos);  // unlimited
  EXPECT_EQ(json.find("FStoredLaenge"), std::string::npos);

  TCalcDuebelEN1992_4_Mech target;
  // A finite length beforehand shows that loading really writes infinity and does not just leave
  // the default standing.
  target.FLaenge = 10;
  target.FromJson(json);
  EXPECT_DOUBLE_EQ(target.Fhef, 70);
  EXPECT_EQ(target.FLaenge, cUnlimited);
  EXPECT_EQ(target.FLaenge_Befestigung, cUnlimited);
  EXPECT_DOUBLE_EQ(target.FLaenge_Unbenutzbar, 12);
  EXPECT_TRUE(target.FMontagearten.Contains(TMontageArt::maVorsteck));
  EXPECT_EQ(target.FKrafteinleitung, TKrafteinleitungType::Betonschraube);
  EXPECT_TRUE(target.ISEdelstahl());
  EXPECT_TRUE(target.FFeuerklassen.Contains(TFeuerwiderstand::feuR90));
  EXPECT_TRUE(target.FBetonzustaende.Contains(TBetonType::btGerissen));
  EXPECT_EQ(target.Fccrn, "1,5*hef");
  EXPECT_DOUBLE_EQ(target.Brandbeanspruchung().FNrksfi90, 1.25);
  EXPECT_EQ(target.Brandbeanspruchung().Fcminfi, 100);
  EXPECT_EQ(target.Seismic().FNRkp0Seis_C1, "3.5");
  EXPECT_DOUBLE_EQ(target.Seismic().FGammaMsNSeis_C1, 1.4);
  EXPECT_DOUBLE_EQ(target.Fatique().FAlphac, 1.5);
  EXPECT_TRUE(target.SonderfallW_FAZ().FEnabled);
  EXPECT_DOUBLE_EQ(target.SonderfallW_VIZ().FNRksp0_hmin, 9.5);
  ASSERT_EQ(target.Temperaturbereiche().Count(), 1);
  EXPECT_DOUBLE_EQ(target.Temperaturbereiche()[0]->ShortTermTemperature(), 80);
  // Writing the loaded anchor again must give the same text, which also covers written fields not
  // compared one by one above.
  EXPECT_EQ(target.ToJson(), json);

  // Loading into an anchor already filled must replace the unlimited length by the finite one.
  source.FLaenge = 150;
  target.FromJson(source.ToJson());
  EXPECT_DOUBLE_EQ(target.FLaenge, 150);
}

TEST(CalcDuebel, FromJsonRefusesTextThatIsNoObject) {
  TCalcDuebelEN1992_4_Mech anchor;
  anchor.Fhef = 70;
  EXPECT_THROW(anchor.FromJson("not json"), std::runtime_error);
  // The failed load must leave the earlier value in place.
  EXPECT_DOUBLE_EQ(anchor.Fhef, 70);
}

}  // namespace
}  // namespace korvant
