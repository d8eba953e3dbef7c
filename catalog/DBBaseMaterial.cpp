/*
 * Derives a strength figure from a strength class, sorts base materials into categories, and
 * filters and orders their lists. The figure is read from the enumerator's name, so those names
 * act as data and renaming one can change a result. Both Assign methods copy the row key first and
 * their own fields only from a source of matching class. The sorts build new lists and reverse
 * direction by flipping the sign of the comparison, so entries that compare equal keep their list
 * order either way.
 */
#include "catalog/DBBaseMaterial.h"

#include <charconv>

#include "catalog/TextCompare.h"
#include "core/FloatCompare.h"

namespace korvant {

namespace {

// Reads the digit run at the start of `text` and removes it.
int TakeInt(std::string_view& text) {
  int value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Without a leading number, or with one too large for int, the result is 0 and `text` stays
  // unchanged.
  if (ec != std::errc()) return 0;
  text.remove_prefix(static_cast<std::size_t>(ptr - text.data()));
  return value;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  // substr stops at the end of the text, so a text shorter than the prefix simply compares
  // unequal.
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

double GetCompressiveStrength(TMemberStrengthClassType aStrengthClass) {
  using S = TMemberStrengthClassType;
  switch (aStrengthClass) {
    // These need their own case because the "B" branch below would read a number from their names,
    // for instance 15 from B15.
    case S::B15: case S::B20: case S::B30: case S::B40: case S::B50: case S::B60:
      return 0;
    default:
      break;
  }
  // The member names carry the value: C20_25 and LC55_60 their cube strength after the
  // underscore, SFK1_6 its value with the underscore as decimal point, B25 and MPa15 theirs.
  std::string_view name = EnumToName(aStrengthClass);
  if (StartsWith(name, "C") || StartsWith(name, "LC")) {
    // C20_25 is cut to "25" and LC55_60 to "60". Without an underscore, find returns npos and npos
    // + 1 wraps to 0, so nothing is cut and TakeInt returns 0 at the leading letter.
    name.remove_prefix(name.find('_') + 1);
    return TakeInt(name);
  }
  if (StartsWith(name, "SFK")) {
    name.remove_prefix(3);
    const int whole = TakeInt(name);
    if (StartsWith(name, "_")) {
      name.remove_prefix(1);
      // SFK1_6 gives 1 + 6 / 10.0 = 1.6. The division by 10 requires exactly one digit after the
      // underscore; a name without one returns its whole number.
      return whole + TakeInt(name) / 10.0;
    }
    return whole;
  }
  if (StartsWith(name, "MPa")) {
    name.remove_prefix(3);
    return TakeInt(name);
  }
  if (StartsWith(name, "B")) {
    name.remove_prefix(1);
    return TakeInt(name);
  }
  return 0;  // msc_Custom, the PSI and the M classes
}

void TDBBaseMaterialStrength::Assign(const TDBObject& aSource) {
  TDBObject::Assign(aSource);
  const auto* src = dynamic_cast<const TDBBaseMaterialStrength*>(&aSource);
  if (src == nullptr) return;
  BaseMaterial_ID = src->BaseMaterial_ID;
  StrengthClass = src->StrengthClass;
  Density = src->Density;
}

void TDBBaseMaterial::Assign(const TDBObject& aSource) {
  TDBObject::Assign(aSource);
  const auto* src = dynamic_cast<const TDBBaseMaterial*>(&aSource);
  // Assigning a material to itself must stop here, since clearing FStrengths below would lose its
  // own entries before they are copied.
  if (src == nullptr || src == this) return;
  Name = src->Name;
  ResID = src->ResID;
  Standard = src->Standard;
  MaterialType = src->MaterialType;
  VerankerungsgrundMaterial = src->VerankerungsgrundMaterial;
  VerankerungsgrundFormat = src->VerankerungsgrundFormat;
  BrickLength = src->BrickLength;
  BrickWidth = src->BrickWidth;
  BrickHeight = src->BrickHeight;
  IsBrickSizeMinimum = src->IsBrickSizeMinimum;
  IsStrengthAndDensityMinimum = src->IsStrengthAndDensityMinimum;
  IsOnlyStretcherBond = src->IsOnlyStretcherBond;
  StandardStossfugenBreite = src->StandardStossfugenBreite;
  FStrengths->Clear();
  // Copies the list entries, not the strength objects, so both materials then refer to the same
  // strengths.
  FStrengths->AddRange(*src->FStrengths);
}

TMemberCategoryType TDBBaseMaterial::GetCategory() const {
  using M = TVerankerungsgrundMaterialType;
  using F = TVerankerungsgrundFormatType;
  // The material is tested before the format, so aerated concrete is mc_AacMasonry in every
  // format. What matches none of the tests ends as mc_Concrete.
  if (VerankerungsgrundMaterial == M::Porenbeton || VerankerungsgrundMaterial == M::PorenbetonBewehrt)
    return TMemberCategoryType::mc_AacMasonry;
  if (VerankerungsgrundFormat == F::Vollstein) return TMemberCategoryType::mc_SolidMasonry;
  if (VerankerungsgrundFormat == F::Lochstein) return TMemberCategoryType::mc_PerforatedMasonry;
  return TMemberCategoryType::mc_Concrete;
}

bool TDBBaseMaterial::GetIsClay() const {
  return MaterialType == TMemberMaterialType::mmt_SolidClay ||
         MaterialType == TMemberMaterialType::mmt_PerforatedClay;
}

bool TDBBaseMaterial::IsBeton() const {
  // Looks at the format alone and can differ from GetCategory: Porenbeton with format Gerissen is
  // true here, yet its category is mc_AacMasonry.
  return VerankerungsgrundFormat == TVerankerungsgrundFormatType::Ungerissen ||
         VerankerungsgrundFormat == TVerankerungsgrundFormatType::Gerissen;
}

// ---- lists ------------------------------------------------------------------------------

IDBBaseMaterialStrengthList TDBBaseMaterialStrengthList::GetByStrengthClass(
    TMemberStrengthClassType aStrengthClass) const {
  return Select<TDBBaseMaterialStrengthList>(
      [&](const TDBBaseMaterialStrength* s) { return s->StrengthClass == aStrengthClass; });
}

IDBBaseMaterialStrengthList TDBBaseMaterialStrengthList::SortByStrengthClass(bool aAscending) const {
  const int sign = aAscending ? 1 : -1;
  return Sorted<TDBBaseMaterialStrengthList>(
      [sign](const TDBBaseMaterialStrength* a, const TDBBaseMaterialStrength* b) {
        // Density decides only between equal strengths. Two C20_25 entries with densities 2.0 and
        // 2.4 come in that order ascending and swapped descending. Classes without a figure count
        // as 0 and lead the ascending order.
        int r = CompareValue(a->GetCompressiveStrength(), b->GetCompressiveStrength());
        if (r == 0) r = CompareValue(a->Density, b->Density);
        return sign * r;
      });
}

IDBBaseMaterialList TDBBaseMaterialList::GetByMaterialType(TMemberMaterialType aMaterialType) const {
  return Select<TDBBaseMaterialList>(
      [&](const TDBBaseMaterial* m) { return m->MaterialType == aMaterialType; });
}

IDBBaseMaterialList TDBBaseMaterialList::GetByMaterialTypes(
    TMemberMaterialTypeSet aMaterialTypes) const {
  return Select<TDBBaseMaterialList>(
      [&](const TDBBaseMaterial* m) { return aMaterialTypes.Contains(m->MaterialType); });
}

IDBBaseMaterialList TDBBaseMaterialList::GetByVerankerungsgrundMaterialien(
    TVerankerungsgrundMaterialTypeSet aValues) const {
  return Select<TDBBaseMaterialList>(
      [&](const TDBBaseMaterial* m) { return aValues.Contains(m->VerankerungsgrundMaterial); });
}

IDBBaseMaterialList TDBBaseMaterialList::GetByVerankerungsgrundTypen(
    TVerankerungsgrundFormatTypeSet aValues) const {
  return Select<TDBBaseMaterialList>(
      [&](const TDBBaseMaterial* m) { return aValues.Contains(m->VerankerungsgrundFormat); });
}

IDBBaseMaterialList TDBBaseMaterialList::SortByMaterial_Name_Size(bool aAscending) const {
  const auto nameKey = [](const std::string& name) {
    // The key ends at the first comma, or is the whole name if there is none. "Brick, 240" and
    // "Brick, 115" therefore tie on "Brick" and are ordered by the size fields. The view points
    // into the material's own string, so nothing is copied.
    return std::string_view(name).substr(0, name.find(','));
  };
  const int sign = aAscending ? 1 : -1;
  return Sorted<TDBBaseMaterialList>([=](const TDBBaseMaterial* a, const TDBBaseMaterial* b) {
    // Material types follow their declaration order in the enum, so rearranging the enumerators
    // changes this sort.
    int r = CompareOrdinal(EnumOrdinal(a->MaterialType), EnumOrdinal(b->MaterialType));
    if (r == 0) r = TDuebelDBUtils::CompareNatural(nameKey(a->Name), nameKey(b->Name));
    if (r == 0) r = CompareValue(a->BrickLength, b->BrickLength);
    if (r == 0) r = CompareValue(a->BrickWidth, b->BrickWidth);
    if (r == 0) r = CompareValue(a->BrickHeight, b->BrickHeight);
    return sign * r;
  });
}

IDBBaseMaterialList TDBBaseMaterialList::SortByVerankerungsgrundMaterialAndFormat(
    bool aAscending) const {
  const int sign = aAscending ? 1 : -1;
  return Sorted<TDBBaseMaterialList>([sign](const TDBBaseMaterial* a, const TDBBaseMaterial* b) {
    // Compares the enumerators' names, not their ordinals: here a rename changes the order and a
    // rearrangement does not.
    int r = TDuebelDBUtils::CompareNatural(EnumToName(a->VerankerungsgrundMaterial),
                                           EnumToName(b->VerankerungsgrundMaterial));
    if (r == 0)
      r = TDuebelDBUtils::CompareNatural(EnumToName(a->VerankerungsgrundFormat),
                                         EnumToName(b->VerankerungsgrundFormat));
    return sign * r;
  });
}

IDBBaseMaterialList TDBBaseMaterialList::SortByName(bool aAscending) const {
  const int sign = aAscending ? 1 : -1;
  return Sorted<TDBBaseMaterialList>([sign](const TDBBaseMaterial* a, const TDBBaseMaterial* b) {
    // Uses the full name, including the part after a comma that SortByMaterial_Name_Size leaves
    // out.
    return sign * TDuebelDBUtils::CompareNatural(a->Name, b->Name);
  });
}

}  // namespace korvant
