/*
 * Turns enumeration values into display text with one switch per enumeration, without a table or
 * any state. Words that depend on the language are fetched through Res at each call, so nothing
 * here has to be refreshed after a language change. Symbols such as C30/37 or R90 bypass the
 * translation and read the same in every language. A value outside the listed cases, for instance
 * one cast from a bad number, lands in the default branch and still yields a string. The material
 * text is the one that builds on another conversion, the grade.
 */
#include "design/model/TypeHelpers.h"

#include "persist/TranslationProvider.h"

namespace korvant {

namespace {
// Shared by the default branches, so that an unlisted value stands out on a page or in the report.
// A blank would not do: for fktNone it is a regular result.
const std::string cUnknown = "???";

// The single route to translated text in this unit. The keys are plain literals that no compiler
// checks, so a mistyped one shows itself only at run time, as missing text.
std::string Res(const char* aKey) { return GetResText(aKey); }
}  // namespace

std::string TDesignStandardTypeHelper::ToString(TDesignStandardType aValue) {
  switch (aValue) {
    case TDesignStandardType::EN1992_Pure: return Res("TResCommon.EurocodeWithoutNationalAnnex");
    case TDesignStandardType::EN1992_DEU: return Res("TResCommon.EurocodeWithNationalAnnexDEU");
    case TDesignStandardType::EN1992_POL: return Res("TResCommon.EurocodeWithNationalAnnexPOL");
    case TDesignStandardType::EN1992_DNK: return Res("TResCommon.EurocodeWithNationalAnnexDNK");
    default: return cUnknown;
  }
}

std::string TAnchorPlateShapeHelper::ToString(TAnchorPlateShape aValue) {
  switch (aValue) {
    case TAnchorPlateShape::apsViereck: return Res("TResCommon.Rectangular");
    case TAnchorPlateShape::apsKreis: return Res("TResCommon.Circular");
    case TAnchorPlateShape::apsEllipse: return Res("TResCommon.Elliptical");
    case TAnchorPlateShape::apsNone: return Res("TResAnchor.NoAnchorPlate");
    default: return cUnknown;
  }
}

std::string TBetonTypeHelper::ToString(TBetonType aValue) {
  switch (aValue) {
    case TBetonType::btGerissen: return Res("TResAnchor.Cracked");
    case TBetonType::btUngerissen: return Res("TResAnchor.Uncracked");
    default: return cUnknown;
  }
}

std::string TBondConditionTypeHelper::ToString(TBondConditionType aValue) {
  switch (aValue) {
    case TBondConditionType::good: return Res("TResColumn.GoodBond");
    case TBondConditionType::poor: return Res("TResColumn.PoorBond");
    default: return cUnknown;
  }
}

std::string TFestigkeitsklasseTypeHelper::ToString(TFestigkeitsklasseType aValue) {
  using F = TFestigkeitsklasseType;
  switch (aValue) {
    // Must stay apart from the default: question marks would suggest an unknown grade where there
    // is none.
    case F::fktNone: return {};
    case F::fkt3_6: return "3.6";
    case F::fkt4_6: return "4.6";
    case F::fkt4_8: return "4.8";
    case F::fkt5_6: return "5.6";
    case F::fkt5_8: return "5.8";
    case F::fkt6_6: return "6.6";
    case F::fkt6_8: return "6.8";
    case F::fkt6_9: return "6.9";
    case F::fkt8_8: return "8.8";
    case F::fkt10_9: return "10.9";
    case F::fkt12_9: return "12.9";
    case F::fkt14_9: return "14.9";
    case F::fkt50: return "50";
    case F::fkt70: return "70";
    case F::fkt80: return "80";
    // The enumerator holds just the number. The B is added here so that B500 reads as a
    // reinforcing steel and not as a bolt grade.
    case F::fkt400: return "B400";
    case F::fkt500: return "B500";
    case F::fkt550: return "B550";
    default: return cUnknown;
  }
}

std::string TMaterialTypeHelper::ToString(TMaterialType aValue, TFestigkeitsklasseType aGrade) {
  std::string material;
  switch (aValue) {
    case TMaterialType::matGV: material = Res("TResAnchor.ElectrogalvanizedSteel"); break;
    case TMaterialType::matR: material = Res("TResAnchor.StainlessSteel"); break;
    case TMaterialType::matBSt: material = Res("TResAnchor.ReinforcingSteel"); break;
    default: material = cUnknown; break;
  }
  // Tested before joining, so that a missing grade leaves no trailing blank. With matBSt and
  // fkt500 the result is the translated steel name followed by " B500".
  if (aGrade == TFestigkeitsklasseType::fktNone) return material;
  return material + " " + TFestigkeitsklasseTypeHelper::ToString(aGrade);
}

std::string TMemberStrengthClassTypeHelper::ToString(TMemberStrengthClassType aValue) {
  using M = TMemberStrengthClassType;
  // The two numbers are the characteristic cylinder and cube strengths in N/mm², as EN 1992-1-1
  // names its classes. The slash takes the place of the underscore in the enumerator.
  switch (aValue) {
    case M::C20_25: return "C20/25";
    case M::C25_30: return "C25/30";
    case M::C30_37: return "C30/37";
    case M::C35_45: return "C35/45";
    case M::C40_50: return "C40/50";
    case M::C45_55: return "C45/55";
    case M::C50_60: return "C50/60";
    case M::C55_67: return "C55/67";
    case M::C60_75: return "C60/75";
    case M::C70_85: return "C70/85";
    default: return cUnknown;
  }
}

std::string TStirrupTypeHelper::ToString(TStirrupType aValue) {
  switch (aValue) {
    case TStirrupType::closed: return Res("TResCommon.Closed");
    case TStirrupType::opened: return Res("TResCommon.Opened");
    default: return cUnknown;
  }
}

std::string TAnchorGroupLayoutHelper::ToString(TAnchorGroupLayout aValue) {
  using L = TAnchorGroupLayout;
  // Counts 2 to 4 take the first plural form, 6 to 9 the second.
  switch (aValue) {
    case L::agl_Custom: return Res("TResCommon.Custom");
    // The number is set in front by the code and the key supplies just the noun, so a translation
    // cannot move the number.
    case L::agl_1: return "1 " + Res("TResColumn.ColumnShoeCounted");
    case L::agl_2: return "2 " + Res("TResColumn.ColumnShoes_Plural1");
    case L::agl_3: return "3 " + Res("TResColumn.ColumnShoes_Plural1");
    case L::agl_4: return "4 " + Res("TResColumn.ColumnShoes_Plural1");
    case L::agl_6: return "6 " + Res("TResColumn.ColumnShoes_Plural2");
    case L::agl_8: return "8 " + Res("TResColumn.ColumnShoes_Plural2");
    case L::agl_9: return "9 " + Res("TResColumn.ColumnShoes_Plural2");
    default: return cUnknown;
  }
}

std::string TTerrainCategoryTypeHelper::ToString(TTerrainCategoryType aValue) {
  switch (aValue) {
    case TTerrainCategoryType::NorthIsland: return Res("TResColumn.NorthSeaIslands");
    case TTerrainCategoryType::CoastalBalticIsland: return Res("TResColumn.CoastalAreasBalticSeaIslands");
    case TTerrainCategoryType::Inland: return Res("TResColumn.Inland");
    default: return cUnknown;
  }
}

std::string TWindZoneTypeHelper::ToString(TWindZoneType aValue) {
  switch (aValue) {
    case TWindZoneType::WZ1: return "WZ 1";
    case TWindZoneType::WZ2: return "WZ 2";
    case TWindZoneType::WZ3: return "WZ 3";
    case TWindZoneType::WZ4: return "WZ 4";
    default: return cUnknown;
  }
}

std::string TFireResistanceClassTypeHelper::ToString(TFireResistanceClassType aValue) {
  switch (aValue) {
    case TFireResistanceClassType::R30: return "R30";
    case TFireResistanceClassType::R60: return "R60";
    case TFireResistanceClassType::R90: return "R90";
    case TFireResistanceClassType::R120: return "R120";
    case TFireResistanceClassType::R180: return "R180";
    case TFireResistanceClassType::R240: return "R240";
    default: return cUnknown;
  }
}

std::string TShowLoadCaseTypeHelper::ToString(TShowLoadCaseType aValue, const std::string& aText) {
  switch (aValue) {
    case TShowLoadCaseType::Decisive: return Res("TResAnchor.DecisiveLoadCase");
    case TShowLoadCaseType::All: return Res("TResAnchor.AllLoadCases");
    case TShowLoadCaseType::Selected: return Res("TResAnchor.CustomLoadCases");
    // The default is a regular result here, so cUnknown is not used: a value outside the three
    // cases above hands back aText, which is empty when the caller omits it.
    default: return aText;
  }
}

}  // namespace korvant
