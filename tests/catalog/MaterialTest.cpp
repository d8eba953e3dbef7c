// Guards the base materials: compressive strength per strength class, the material category,
// and the selections and orderings of the base-material lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalog/DBBaseMaterial.h"

using namespace korvant;
using S = TMemberStrengthClassType;

TEST(MaterialStrength, CompressiveStrengthPerClass) {
  // Expected values: the cube strength of the C and LC names, the number of the SFK names with
  // the underscore as decimal point, the number of B25..B55 and the MPa names; 0 otherwise.
  struct Case { S cls; double expected; };
  const Case cases[] = {
      {S::msc_Custom, 0},  {S::C12_15, 15},  {S::C20_25, 25},   {S::C30_37, 37},
      {S::C50_60, 60},     {S::C90_105, 105}, {S::LC12_13, 13}, {S::LC55_60, 60},
      {S::LC80_88, 88},    {S::SFK1_6, 1.6},  {S::SFK2, 2},     {S::SFK2_5, 2.5},
      {S::SFK2_7, 2.7},    {S::SFK60, 60},    {S::SFK9, 9},     {S::B25, 25},
      {S::B35, 35},        {S::B55, 55},      {S::B15, 0},      {S::B30, 0},
      {S::B60, 0},         {S::MPa15, 15},    {S::MPa32, 32},   {S::MPa70, 70},
      {S::PSI4000, 0},     {S::PSI8500, 0},   {S::M15, 0},      {S::M80, 0},
  };
  for (const auto& c : cases) {
    TDBBaseMaterialStrength strength;
    strength.StrengthClass = c.cls;
    EXPECT_DOUBLE_EQ(strength.GetCompressiveStrength(), c.expected) << EnumToName(c.cls);
  }
}

TEST(MaterialCategory, ByMaterialKindAndFormat) {
  using M = TVerankerungsgrundMaterialType;
  using F = TVerankerungsgrundFormatType;
  struct Case { M material; F format; TMemberCategoryType category; bool isBeton; };
  const Case cases[] = {
      {M::PorenbetonBewehrt, F::Vollstein, TMemberCategoryType::mc_AacMasonry, false},
      {M::Porenbeton, F::Gerissen, TMemberCategoryType::mc_AacMasonry, true},
      {M::Ziegel, F::Ungerissen, TMemberCategoryType::mc_Concrete, true},
      {M::Ziegel, F::Lochstein, TMemberCategoryType::mc_PerforatedMasonry, false},
      {M::Kalksandstein, F::Vollstein, TMemberCategoryType::mc_SolidMasonry, false},
      {M::Normalbeton, F::Gerissen, TMemberCategoryType::mc_Concrete, true},
  };
  for (const auto& c : cases) {
    TDBBaseMaterial m;
    m.VerankerungsgrundMaterial = c.material;
    m.VerankerungsgrundFormat = c.format;
    EXPECT_EQ(m.GetCategory(), c.category) << EnumToName(c.material) << "/" << EnumToName(c.format);
    EXPECT_EQ(m.IsBeton(), c.isBeton);
  }
  TDBBaseMaterial clay;
  clay.MaterialType = TMemberMaterialType::mmt_PerforatedClay;
  EXPECT_TRUE(clay.GetIsClay());
  clay.MaterialType = TMemberMaterialType::mmt_SolidCalciumSilicate;
  EXPECT_FALSE(clay.GetIsClay());
}

TEST(MaterialStrength, SortByStrengthThenDensity) {
  TDBBaseMaterialStrength a, b, c;
  a.StrengthClass = S::SFK12;
  a.Density = 1.4;
  b.StrengthClass = S::SFK12;
  b.Density = 1.2;
  c.StrengthClass = S::SFK4;
  c.Density = 2.0;
  TDBBaseMaterialStrengthList list{&a, &b, &c};
  EXPECT_EQ(list.SortByStrengthClass(true)->Items(),
            (std::vector<TDBBaseMaterialStrength*>{&c, &b, &a}));
  EXPECT_EQ(list.SortByStrengthClass(false)->Items(),
            (std::vector<TDBBaseMaterialStrength*>{&a, &b, &c}));
  EXPECT_EQ(list.GetByStrengthClass(S::SFK12)->Count(), 2);
  EXPECT_EQ(list.Items(), (std::vector<TDBBaseMaterialStrength*>{&a, &b, &c}));
}

class BaseMaterialListFixture : public ::testing::Test {
 protected:
  TDBBaseMaterial* Make(const char* name, TMemberMaterialType type,
                        TVerankerungsgrundMaterialType material, TVerankerungsgrundFormatType format,
                        double length = 0) {
    auto m = std::make_unique<TDBBaseMaterial>();
    m->Name = name;
    m->MaterialType = type;
    m->VerankerungsgrundMaterial = material;
    m->VerankerungsgrundFormat = format;
    m->BrickLength = length;
    owned.push_back(std::move(m));
    list.Add(owned.back().get());
    return owned.back().get();
  }
  std::vector<std::string> Names(const IDBBaseMaterialList& l) const {
    std::vector<std::string> names;
    for (const auto* m : *l) names.push_back(m->Name);
    return names;
  }
  std::vector<std::unique_ptr<TDBBaseMaterial>> owned;
  TDBBaseMaterialList list;
};

TEST_F(BaseMaterialListFixture, OrderByKindAndFormatIdentifiers) {
  using M = TVerankerungsgrundMaterialType;
  using F = TVerankerungsgrundFormatType;
  using T = TMemberMaterialType;
  Make("Ziegel", T::mmt_SolidClay, M::Ziegel, F::Vollstein);
  Make("PB bewehrt", T::mmt_AacReinforced, M::PorenbetonBewehrt, F::Vollstein);
  Make("Beton gerissen", T::mmt_ConcreteNormalCr, M::Normalbeton, F::Gerissen);
  Make("Beton ungerissen", T::mmt_ConcreteNormalUcr, M::Normalbeton, F::Ungerissen);
  Make("PB", T::mmt_AacUnreinforced, M::Porenbeton, F::Vollstein);
  Make("KS", T::mmt_SolidCalciumSilicate, M::Kalksandstein, F::Vollstein);
  Make("LC", T::mmt_ConcreteLightCr, M::Leichtbeton, F::Gerissen);
  // Alphabetical by identifier: Kalksandstein, Leichtbeton, Normalbeton (Gerissen before
  // Ungerissen), Porenbeton, PorenbetonBewehrt, Ziegel.
  EXPECT_EQ(Names(list.SortByVerankerungsgrundMaterialAndFormat(true)),
            (std::vector<std::string>{"KS", "LC", "Beton gerissen", "Beton ungerissen", "PB",
                                      "PB bewehrt", "Ziegel"}));
  EXPECT_EQ(Names(list.SortByVerankerungsgrundMaterialAndFormat(false)).front(), "Ziegel");
  EXPECT_EQ(Names(list.GetByVerankerungsgrundTypen({F::Gerissen})),
            (std::vector<std::string>{"Beton gerissen", "LC"}));
  EXPECT_EQ(Names(list.GetByVerankerungsgrundMaterialien({M::Porenbeton, M::PorenbetonBewehrt})),
            (std::vector<std::string>{"PB bewehrt", "PB"}));
  EXPECT_EQ(list.GetByMaterialType(T::mmt_SolidClay)->Count(), 1);
  EXPECT_EQ(list.GetByMaterialTypes({T::mmt_ConcreteNormalCr, T::mmt_ConcreteNormalUcr})->Count(), 2);
}

TEST_F(BaseMaterialListFixture, OrderByTypeNameAndBrickSize) {
  using M = TVerankerungsgrundMaterialType;
  using F = TVerankerungsgrundFormatType;
  using T = TMemberMaterialType;
  Make("Hlz 12, 2DF", T::mmt_PerforatedClay, M::Ziegel, F::Lochstein, 240);
  Make("Hlz 12, NF", T::mmt_PerforatedClay, M::Ziegel, F::Lochstein, 115);
  Make("Hlz 8", T::mmt_PerforatedClay, M::Ziegel, F::Lochstein, 300);
  Make("Mz", T::mmt_SolidClay, M::Ziegel, F::Vollstein, 500);
  // Solid clay (ordinal 4) before perforated clay (8); Hlz 8 before Hlz 12 (natural); the two
  // Hlz 12 differ only after the comma and go by brick length.
  EXPECT_EQ(Names(list.SortByMaterial_Name_Size(true)),
            (std::vector<std::string>{"Mz", "Hlz 8", "Hlz 12, NF", "Hlz 12, 2DF"}));
  EXPECT_EQ(Names(list.SortByMaterial_Name_Size(false)),
            (std::vector<std::string>{"Hlz 12, 2DF", "Hlz 12, NF", "Hlz 8", "Mz"}));
  EXPECT_EQ(Names(list.SortByName(true)),
            (std::vector<std::string>{"Hlz 8", "Hlz 12, 2DF", "Hlz 12, NF", "Mz"}));
}

TEST(MaterialAssign, CopiesDescriptionAndSharesStrengths) {
  TDBBaseMaterialStrength s1, s2;
  TDBBaseMaterial src, dst;
  src.ID = 7;
  src.Name = "C20/25";
  src.VerankerungsgrundFormat = TVerankerungsgrundFormatType::Gerissen;
  src.StandardStossfugenBreite = 10;
  src.Strengths()->Add(&s1);
  dst.Strengths()->Add(&s2);
  dst.Assign(src);
  EXPECT_EQ(dst.ID, 7);
  EXPECT_EQ(dst.Name, "C20/25");
  EXPECT_EQ(dst.VerankerungsgrundFormat, TVerankerungsgrundFormatType::Gerissen);
  EXPECT_EQ(dst.StandardStossfugenBreite, 10);
  EXPECT_EQ(dst.Strengths()->Items(), (std::vector<TDBBaseMaterialStrength*>{&s1}));
  dst.Assign(dst);  // assigning to itself loses nothing
  EXPECT_EQ(dst.Strengths()->Count(), 1);
}
