#pragma once
// The short texts under which the input pages and the report show the values of the input
// model's enumerations. Most are translation keys of the current language (a key the language
// lacks gives an empty text); grades, strength classes, wind zones and fire classes are fixed
// literals. A member without a text of its own shows "???". Stateless; safe from any thread.

#include <string>

#include "design/model/AnchorTypes.h"

namespace korvant {

struct TDesignStandardTypeHelper {
  static std::string ToString(TDesignStandardType aValue);
};
struct TAnchorPlateShapeHelper {
  static std::string ToString(TAnchorPlateShape aValue);
};
struct TBetonTypeHelper {
  static std::string ToString(TBetonType aValue);
};
struct TBondConditionTypeHelper {
  static std::string ToString(TBondConditionType aValue);
};
// fktNone gives the empty text: a material without grade shows no grade part.
struct TFestigkeitsklasseTypeHelper {
  static std::string ToString(TFestigkeitsklasseType aValue);
};
// The material, then a blank and the grade unless the grade is fktNone.
struct TMaterialTypeHelper {
  static std::string ToString(TMaterialType aValue, TFestigkeitsklasseType aGrade);
};
struct TMemberStrengthClassTypeHelper {
  static std::string ToString(TMemberStrengthClassType aValue);
};
struct TStirrupTypeHelper {
  static std::string ToString(TStirrupType aValue);
};
// The count of column shoes, a blank and the singular or the plural noun.
struct TAnchorGroupLayoutHelper {
  static std::string ToString(TAnchorGroupLayout aValue);
};
struct TTerrainCategoryTypeHelper {
  static std::string ToString(TTerrainCategoryType aValue);
};
struct TWindZoneTypeHelper {
  static std::string ToString(TWindZoneType aValue);
};
struct TFireResistanceClassTypeHelper {
  static std::string ToString(TFireResistanceClassType aValue);
};
// None has no text: the caller's current text (aText) comes back unchanged.
struct TShowLoadCaseTypeHelper {
  static std::string ToString(TShowLoadCaseType aValue, const std::string& aText = {});
};

}  // namespace korvant
