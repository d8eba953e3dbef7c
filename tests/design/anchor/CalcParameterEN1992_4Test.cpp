/*
 * Pins the prism strength that belongs to a concrete class, and checks that a parameter tree keeps
 * its nested values when it is copied or stored as JSON.
 */
#include <gtest/gtest.h>

#include "design/anchor/CalcParameterEN1992_4.h"

namespace korvant {
namespace {

TEST(CalcParameterEN1992_4, PrismStrengthOfTheOldClassesOnly) {
  const struct {
    TMemberStrengthClassType Class;
    double Rbn;
  } cases[] = {{TMemberStrengthClassType::B15, 11.0}, {TMemberStrengthClassType::B25, 18.5},
               {TMemberStrengthClassType::B55, 39.5}, {TMemberStrengthClassType::B60, 43.0},
               {TMemberStrengthClassType::C30_37, 0},  {TMemberStrengthClassType::msc_Custom, 0}};
  // One object serves all rows, so the result must follow the class set last; a class without a
  // tabulated value, such as C30_37 or the custom one, yields 0.
  TCalcParameterConcrete concrete;
  for (const auto& c : cases) {
    concrete.FFestigkeitsklasse = c.Class;
    EXPECT_DOUBLE_EQ(concrete.Rbn(), c.Rbn) << static_cast<int>(c.Class);
  }
}

TEST(CalcParameterEN1992_4, DefaultsAndDeepCopyThroughTheBaseClass) {
  TCalcParameterEN1992_4 source;
  EXPECT_TRUE(source.FCalcAlphaSus);
  EXPECT_FALSE(source.FBelastung.FFire.FIsFire);
  EXPECT_FALSE(source.FBelastung.FSeismic.FIsSeismic);
  EXPECT_FALSE(source.FBelastung.FFatique.FIsFatique);
  source.FLongTimeTemperature = 50;
  source.FBelastung.FFire.FIsFire = true;
  source.FBelastung.FFire.FFeuerwiderstandsklasse = TFeuerwiderstandsklasseType::fwtR90;
  source.FConcrete.FFck = 25;
  source.FUtilisationMax = 90;

  TCalcParameterEN1992_4 copy;
  // The cast makes this a call through the base type, so the fire, concrete and temperature values
  // below arrive only if the copy works on the real type.
  static_cast<TCustomCalcParameter&>(copy).Assign(source);
  EXPECT_DOUBLE_EQ(copy.FLongTimeTemperature, 50);
  EXPECT_TRUE(copy.FBelastung.FFire.FIsFire);
  EXPECT_EQ(copy.FBelastung.FFire.FFeuerwiderstandsklasse, TFeuerwiderstandsklasseType::fwtR90);
  EXPECT_DOUBLE_EQ(copy.FConcrete.FFck, 25);
  EXPECT_DOUBLE_EQ(copy.FUtilisationMax, 90);

  TCalcParameterEN1992_4 loaded;
  // A fresh object starts with fire off, so the flag read back as true can only come from the
  // JSON.
  loaded.FromJson(source.ToJson());
  EXPECT_TRUE(loaded.FBelastung.FFire.FIsFire);
  EXPECT_DOUBLE_EQ(loaded.FLongTimeTemperature, 50);

  TCalcParameterForces forces;
  EXPECT_TRUE(forces.FProfile.FIsVisible);
  EXPECT_FALSE(forces.FDuebelCanDruck);
}

}  // namespace
}  // namespace korvant
