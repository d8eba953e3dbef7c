/*
 * Classifies base materials and carries them as catalogue objects. Each classification is one list
 * macro that KORVANT_DEFINE_ENUM turns into an enumeration; all but the strength classes also get
 * a set type, which the list filters take as an argument. A base material combines three such
 * classifications with its brick sizes and a shared list of strengths. The filter and sort methods
 * are const and return a shared list, so they can be chained, for example by filtering on material
 * kind, then on format, then sorting by name.
 */
#pragma once
// The base materials an anchor is assessed for (concrete, masonry, aerated concrete), with
// their admissible strength classes and densities, and the typed lists that select and sort
// them.

#include <cstdint>
#include <memory>
#include <string>

#include "catalog/DBBaseClasses.h"
#include "catalog/DuebelDBBaseTypes.h"
#include "core/EnumSet.h"

namespace korvant {

// The order matters: lookup rows such as TDBMaterialType store a member's ordinal, so inserting or
// moving an entry would make stored numbers stand for another member. The last entry is a member
// like the others and has to be expected in a switch or a loop over the type.
#define KORVANT_TMEMBERMATERIALTYPE(X)                                                         \
  X(mmt_ConcreteNormalUcr) X(mmt_ConcreteNormalCr) X(mmt_ConcreteLightUcr)                     \
  X(mmt_ConcreteLightCr) X(mmt_SolidClay) X(mmt_SolidCalciumSilicate) X(mmt_SolidConcreteNormal) \
  X(mmt_SolidConcreteLight) X(mmt_PerforatedClay) X(mmt_PerforatedCalciumSilicate)             \
  X(mmt_PerforatedConcreteNormal) X(mmt_PerforatedConcreteLight) X(mmt_AacUnreinforced)        \
  X(mmt_AacReinforced) X(mmt_MaterialTypeDataField_Not_Used)
KORVANT_DEFINE_ENUM(TMemberMaterialType, std::uint8_t, KORVANT_TMEMBERMATERIALTYPE);
using TMemberMaterialTypeSet = TEnumSet<TMemberMaterialType>;

// Says nothing about cracked, solid or perforated; that is left to TVerankerungsgrundFormatType.
// Renaming a member changes the result of SortByVerankerungsgrundMaterialAndFormat, which compares
// identifiers: ascending, Kalksandstein comes before Normalbeton although Normalbeton is listed
// first.
#define KORVANT_TVERANKERUNGSGRUNDMATERIALTYPE(X) \
  X(Normalbeton) X(Leichtbeton) X(Ziegel) X(Kalksandstein) X(Porenbeton) X(PorenbetonBewehrt)
KORVANT_DEFINE_ENUM(TVerankerungsgrundMaterialType, std::uint8_t,
                    KORVANT_TVERANKERUNGSGRUNDMATERIALTYPE);
using TVerankerungsgrundMaterialTypeSet = TEnumSet<TVerankerungsgrundMaterialType>;

// One list serves two groups of materials: the first two members describe concrete, the last two
// describe bricks. Which of them make sense therefore depends on the material kind stored beside
// the format.
#define KORVANT_TVERANKERUNGSGRUNDFORMATTYPE(X) X(Ungerissen) X(Gerissen) X(Vollstein) X(Lochstein)
KORVANT_DEFINE_ENUM(TVerankerungsgrundFormatType, std::uint8_t,
                    KORVANT_TVERANKERUNGSGRUNDFORMATTYPE);
using TVerankerungsgrundFormatTypeSet = TEnumSet<TVerankerungsgrundFormatType>;

// Coarser than TMemberMaterialType, with four members against fifteen. TDBBaseMaterial has no
// field for it and returns it from GetCategory.
#define KORVANT_TMEMBERCATEGORYTYPE(X) \
  X(mc_Concrete) X(mc_SolidMasonry) X(mc_PerforatedMasonry) X(mc_AacMasonry)
KORVANT_DEFINE_ENUM(TMemberCategoryType, std::uint8_t, KORVANT_TMEMBERCATEGORYTYPE);
using TMemberCategoryTypeSet = TEnumSet<TMemberCategoryType>;

// The order is not one of rising strength: SFK9 follows B55, and SFK2_7 follows MPa70. Compare
// classes through GetCompressiveStrength, never by ordinal. Different classes can tie there, as
// C20_25 counts with its cube strength of 25 and B25 with its number, also 25.
#define KORVANT_TMEMBERSTRENGTHCLASSTYPE(X)                                                   \
  X(msc_Custom) X(C12_15) X(C16_20) X(C20_25) X(C25_30) X(C30_37) X(C35_45) X(C40_50)         \
  X(C45_55) X(C50_60) X(C55_67) X(C60_75) X(C70_85) X(C80_95) X(C90_105) X(LC12_13)           \
  X(LC16_18) X(LC20_22) X(LC25_28) X(LC30_33) X(LC35_38) X(LC40_44) X(LC45_50) X(LC50_55)     \
  X(LC55_60) X(LC60_66) X(LC70_77) X(LC80_88) X(SFK1_6) X(SFK2) X(SFK3) X(SFK4) X(SFK5)       \
  X(SFK6) X(SFK7) X(SFK8) X(SFK10) X(SFK12) X(SFK16) X(SFK20) X(SFK28) X(SFK36) X(SFK48)      \
  X(SFK60) X(B25) X(B35) X(B45) X(B55) X(SFK9) X(SFK14) X(SFK27) X(MPa15) X(MPa20) X(MPa25)   \
  X(MPa28) X(MPa30) X(MPa32) X(MPa35) X(MPa40) X(MPa50) X(MPa60) X(MPa70) X(SFK2_7) X(B15)    \
  X(B20) X(B30) X(B40) X(B50) X(B60) X(PSI2500) X(PSI3000) X(PSI3500) X(PSI4000) X(PSI4500)   \
  X(PSI5000) X(PSI5500) X(PSI6000) X(PSI6500) X(PSI7000) X(PSI7500) X(PSI8000) X(PSI8500)     \
  X(SFK2_5) X(M15) X(M20) X(M25) X(M30) X(M35) X(M40) X(M45) X(M50) X(M55) X(M60) X(M65)      \
  X(M70) X(M75) X(M80)
KORVANT_DEFINE_ENUM(TMemberStrengthClassType, std::uint8_t, KORVANT_TMEMBERSTRENGTHCLASSTYPE);

// Compressive strength of a strength class in N/mm²: the cube strength of the concrete
// classes, the number of the masonry, B and MPa classes; 0 for the rest.
double GetCompressiveStrength(TMemberStrengthClassType aStrengthClass);

// Lookup rows mirroring catalogue tables: Value is the ordinal of the member.
class TDBVerankerungsgrundMaterial : public TDBObject {
 public:
  // A plain integer, so the compiler does not check it against the enumeration it refers to.
  std::int32_t Value = 0;
  std::string Name;
};

// Has the same fields as the other lookup rows but is a type of its own, so that a list of one
// lookup table cannot be passed where another is expected.
class TDBVerankerungsgrundTyp : public TDBObject {
 public:
  std::int32_t Value = 0;
  std::string Name;
};

class TDBMaterialType : public TDBObject {
 public:
  std::int32_t Value = 0;
  std::string Name;
};

// One admissible strength class of a base material.
class TDBBaseMaterialStrength : public TDBObject {
 public:
  void Assign(const TDBObject& aSource) override;

  // A key and not a pointer: the row neither keeps its material alive nor leads to it without a
  // lookup.
  std::int32_t BaseMaterial_ID = 0;
  // A row whose class was never set has a compressive strength of 0, because msc_Custom is not
  // among the classes that carry a number.
  TMemberStrengthClassType StrengthClass = TMemberStrengthClassType::msc_Custom;
  double Density = 0;

  // The namespace qualifier is required: inside the class the member hides the free function of
  // the same name, and an unqualified call with an argument would not compile. The value is worked
  // out on each call and so follows a change of StrengthClass.
  double GetCompressiveStrength() const { return korvant::GetCompressiveStrength(StrengthClass); }
};

// Declared ahead because TDBBaseMaterialList derives from TExtendedList<TDBBaseMaterial> before
// the class is defined. The definition of that base must therefore not need the complete type.
class TDBBaseMaterial;

class TVerankerungsgrundMaterialList : public TExtendedList<TDBVerankerungsgrundMaterial> {
 public:
  using TExtendedList::TExtendedList;
};
using IDBVerankerungsgrundMaterialList = std::shared_ptr<TVerankerungsgrundMaterialList>;

class TVerankerungsgrundTypList : public TExtendedList<TDBVerankerungsgrundTyp> {
 public:
  using TExtendedList::TExtendedList;
};
using IDBVerankerungsgrundTypList = std::shared_ptr<TVerankerungsgrundTypList>;

class TDBMaterialTypeList : public TExtendedList<TDBMaterialType> {
 public:
  using TExtendedList::TExtendedList;
};
using IDBMaterialTypeList = std::shared_ptr<TDBMaterialTypeList>;

class TDBBaseMaterialStrengthList : public TExtendedList<TDBBaseMaterialStrength> {
 public:
  using TExtendedList::TExtendedList;
  std::shared_ptr<TDBBaseMaterialStrengthList> GetByStrengthClass(
      TMemberStrengthClassType aStrengthClass) const;
  // By compressive strength, then density; descending reverses both keys.
  std::shared_ptr<TDBBaseMaterialStrengthList> SortByStrengthClass(bool aAscending) const;
};
using IDBBaseMaterialStrengthList = std::shared_ptr<TDBBaseMaterialStrengthList>;

class TDBBaseMaterialList : public TExtendedList<TDBBaseMaterial> {
 public:
  using TExtendedList::TExtendedList;
  std::shared_ptr<TDBBaseMaterialList> GetByMaterialType(TMemberMaterialType aMaterialType) const;
  std::shared_ptr<TDBBaseMaterialList> GetByMaterialTypes(TMemberMaterialTypeSet aMaterialTypes) const;
  std::shared_ptr<TDBBaseMaterialList> GetByVerankerungsgrundMaterialien(
      TVerankerungsgrundMaterialTypeSet aValues) const;
  std::shared_ptr<TDBBaseMaterialList> GetByVerankerungsgrundTypen(
      TVerankerungsgrundFormatTypeSet aValues) const;
  // Material type, name up to its first comma (natural order), brick length, width, height.
  std::shared_ptr<TDBBaseMaterialList> SortByMaterial_Name_Size(bool aAscending) const;
  // Alphabetically by the identifiers of material kind and format (not by ordinal).
  std::shared_ptr<TDBBaseMaterialList> SortByVerankerungsgrundMaterialAndFormat(
      bool aAscending) const;
  std::shared_ptr<TDBBaseMaterialList> SortByName(bool aAscending) const;
};
using IDBBaseMaterialList = std::shared_ptr<TDBBaseMaterialList>;

// A base material.
class TDBBaseMaterial : public TPicturedDBObject {
 public:
  // Copies the description and shares the source's strength objects; pictures stay.
  void Assign(const TDBObject& aSource) override;

  std::string Name;
  std::int32_t ResID = 0;
  std::string Standard;
  // The defaults of the three classifications agree: each describes uncracked normal concrete.
  // Nothing in the class ties the fields together, so code that changes one has to keep the others
  // in step.
  TMemberMaterialType MaterialType = TMemberMaterialType::mmt_ConcreteNormalUcr;
  TVerankerungsgrundMaterialType VerankerungsgrundMaterial =
      TVerankerungsgrundMaterialType::Normalbeton;
  TVerankerungsgrundFormatType VerankerungsgrundFormat = TVerankerungsgrundFormatType::Ungerissen;
  // The sizes are the last sort keys of SortByMaterial_Name_Size, compared in this order:
  // ascending, and with equal type and name, 240 x 115 comes before 240 x 175 whatever the heights
  // are.
  double BrickLength = 0;
  double BrickWidth = 0;
  double BrickHeight = 0;
  // The const applies to the pointer and not to the list: a caller can add strengths through it
  // but cannot put another list in its place.
  const IDBBaseMaterialStrengthList& Strengths() const { return FStrengths; }
  bool IsBrickSizeMinimum = false;
  bool IsStrengthAndDensityMinimum = false;
  bool IsOnlyStretcherBond = false;
  double StandardStossfugenBreite = 0;

  TMemberCategoryType GetCategory() const;
  bool GetIsClay() const;
  bool IsBeton() const;

 private:
  // Each new material gets an empty list of its own instead of a null pointer, so strengths can be
  // added straight after construction.
  IDBBaseMaterialStrengthList FStrengths = std::make_shared<TDBBaseMaterialStrengthList>();
};

}  // namespace korvant
