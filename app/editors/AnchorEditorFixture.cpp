/*
 * Adds the tags of the position's FFixture, 2000 to 2103, to those of the base member. The edit,
 * combo and store methods try TAnchorEditorBase first and go on to their own tags when it returns
 * false; GalleryValue goes the other way round and leaves unknown tags to the base. This works
 * because the two classes' tags do not overlap. Some stores also adjust a dependent field, such as
 * the shape or the mounting type, and the strength lists depend on the fire load and on the
 * column's class.
 */
#include "app/editors/AnchorEditorFixture.h"

#include "core/FloatCompare.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/LengthValues.h"
#include "design/model/TypeHelpers.h"

namespace korvant {

namespace {

// The tag minus the first tag is the spacing index: 2013 is X spacing 3, 2023 is Y spacing 3. Ten
// tags each is the most that fits, as the X run ends where the Y run starts and the Y run ends at
// 2030, a hole edge distance.
constexpr int cFirstSpacingXTag = 2010;
constexpr int cFirstSpacingYTag = 2020;
constexpr int cSpacingTags = 10;

}  // namespace

TAnchorEditorFixture::TAnchorEditorFixture(Tdm& aDm) : TAnchorEditorBase(aDm) {}

// Any non-zero fire value lowers the top of both strength lists from C70/85 to C50/60.
int TAnchorEditorFixture::HighestClass() const {
  const bool fire = !Position()->FLoad.FFire.FValues.IsZero();
  return int(fire ? TMemberStrengthClassType::C50_60 : TMemberStrengthClassType::C70_85);
}

bool TAnchorEditorFixture::EditSetup(std::int32_t aTag, TEditSetup& aSetup) const {
  if (TAnchorEditorBase::EditSetup(aTag, aSetup)) return true;
  const TAnchorParameterFixture& fixture = Position()->FFixture;
  // Unlike the base class's limits, this takes a value already in the display unit, and 0 is a
  // real bound that rules out negative input. It too must follow LengthSetup, which replaces the
  // whole setup.
  auto minimum = [&](double aMin) {
    aSetup.Min = aMin;
    aSetup.MinApplies = true;
  };
  switch (aTag) {
    case 2001:
    case 2002:
      aSetup = LengthSetup(MmInDisplayUnit(aTag == 2001 ? fixture.FOutline.DiffX() : fixture.FOutline.DiffY()));
      minimum(MmInDisplayUnit(150));
      return true;
    case 2003:
      aSetup = LengthSetup(fixture.FPlateThickness.GetValueInGlobalUnit());
      // The range is 500 mm to 35 m. The upper bound is given in metres and so is converted
      // directly instead of through MmInDisplayUnit.
      minimum(MmInDisplayUnit(500));
      aSetup.Max = TLengthRecord::ConvertValue(35, TLengthUnit::lu_m, TLengthRecord::GetGlobalUnit());
      aSetup.MaxApplies = true;
      return true;
    case 2005:
      aSetup = LengthSetup(fixture.FMountingDistance.GetValueInGlobalUnit());
      // The lower bound is not fixed but asked from the data module, in mm, each time the field is
      // set up.
      minimum(MmInDisplayUnit(Data().MinMountingDistance()));
      return true;
    case 2008:
    case 2009:
      // A count has no unit, so this setup is filled by hand instead of by LengthSetup.
      aSetup.Integer = true;
      aSetup.Value = aTag == 2008 ? fixture.HoleCountX() : fixture.HoleCountY();
      aSetup.Min = 1;
      aSetup.Max = 99;
      aSetup.MinApplies = aSetup.MaxApplies = true;
      return true;
    case 2030:
    case 2031:
      aSetup = LengthSetup((aTag == 2030 ? fixture.FHoleEdgeDistanceX : fixture.FHoleEdgeDistanceY).GetValueInGlobalUnit());
      minimum(0);
      return true;
    case 2100:
      aSetup = LengthSetup(fixture.FReinforcement.FCover.GetValueInGlobalUnit());
      // Two more decimals than LengthSetup gives; the addition has to come after that assignment
      // or it would be lost.
      aSetup.Decimals += 2;
      minimum(MmInDisplayUnit(20));
      aSetup.Max = MmInDisplayUnit(100);
      aSetup.MaxApplies = true;
      return true;
    default: break;
  }
  if (aTag >= cFirstSpacingXTag && aTag < cFirstSpacingXTag + cSpacingTags) {
    aSetup = LengthSetup(fixture.GetHoleSpacingX(aTag - cFirstSpacingXTag));
    minimum(0);
    return true;
  }
  if (aTag >= cFirstSpacingYTag && aTag < cFirstSpacingYTag + cSpacingTags) {
    aSetup = LengthSetup(fixture.GetHoleSpacingY(aTag - cFirstSpacingYTag));
    minimum(0);
    return true;
  }
  return false;
}

// Keeps the shape in step with the dimensions: a zero extent sets apsNone, and a non-zero one
// turns apsNone into apsViereck. Any other shape already chosen is kept. One zero extent is
// enough, whatever the other dimensions are.
void TAnchorEditorFixture::ApplyShapeRule(double aExtent) {
  TAnchorParameterFixture& fixture = Position()->FFixture;
  if (IsZero(aExtent))
    fixture.SetShape(TAnchorPlateShape::apsNone);
  else if (fixture.Shape() == TAnchorPlateShape::apsNone)
    fixture.SetShape(TAnchorPlateShape::apsViereck);
}

bool TAnchorEditorFixture::StoreEdit(std::int32_t aTag, double aValue) {
  if (TAnchorEditorBase::StoreEdit(aTag, aValue)) return true;
  TAnchorParameterFixture& fixture = Position()->FFixture;
  switch (aTag) {
    case 2001:
      ApplyShapeRule(aValue);
      fixture.SetOutline(aValue, 0, false);
      return true;
    case 2002:
      ApplyShapeRule(aValue);
      fixture.SetOutline(0, aValue, false);
      return true;
    case 2003:
      fixture.FPlateThickness.SetValueInGlobalUnit(aValue);
      ApplyShapeRule(aValue);
      return true;
    case 2005:
      fixture.FMountingDistance.SetValueInGlobalUnit(aValue);
      // The same kind of rule for the mounting type: zero distance means dbtNone, a non-zero one
      // replaces dbtNone with dbtUnterfuetterung, and another type already chosen stays.
      if (IsZero(aValue))
        fixture.SetMountingType(TDuebelBiegungType::dbtNone);
      else if (fixture.MountingType() == TDuebelBiegungType::dbtNone)
        fixture.SetMountingType(TDuebelBiegungType::dbtUnterfuetterung);
      return true;
    // The edit hands over a double; the cast drops any fraction.
    case 2008: fixture.SetHoleCountX(static_cast<int>(aValue)); return true;
    case 2009: fixture.SetHoleCountY(static_cast<int>(aValue)); return true;
    case 2030:
    case 2031:
      (aTag == 2030 ? fixture.FHoleEdgeDistanceX : fixture.FHoleEdgeDistanceY).SetValueInGlobalUnit(aValue);
      // Called after the new distance is stored, so that the holes are not set while the old one
      // is still in the record.
      fixture.SetHoles();
      return true;
    case 2100: fixture.FReinforcement.FCover.SetValueInGlobalUnit(aValue); return true;
    default: break;
  }
  if (aTag >= cFirstSpacingXTag && aTag < cFirstSpacingXTag + cSpacingTags) {
    fixture.SetHoleSpacingX(aTag - cFirstSpacingXTag, aValue);
    return true;
  }
  if (aTag >= cFirstSpacingYTag && aTag < cFirstSpacingYTag + cSpacingTags) {
    fixture.SetHoleSpacingY(aTag - cFirstSpacingYTag, aValue);
    return true;
  }
  return false;
}

// The base leaves the list alone for tags it does not know, so the items below start from what the
// caller passed in.
bool TAnchorEditorFixture::ComboItems(std::int32_t aTag, std::vector<TComboItem>& aItems, int& aSelected) const {
  if (TAnchorEditorBase::ComboItems(aTag, aItems, aSelected)) return true;
  const TAnchorParameterFixture& fixture = Position()->FFixture;
  switch (aTag) {
    case 2032:
      // The column's list starts at C30/37, higher than the base member's C20/25, and ends at the
      // fire-dependent highest class.
      StrengthItems(int(TMemberStrengthClassType::C30_37), HighestClass(), int(fixture.FConcrete.FStrength), aItems,
                    aSelected);
      return true;
    case 2006: {
      // From the column's class up; the column is set up first, so a replaced class is stored.
      const int first = std::max(int(fixture.FConcrete.FStrength), int(TMemberStrengthClassType::C20_25));
      // With a column of C30/37 and a fire load, the list runs from C30/37 to C50/60. A column
      // class above the highest one would leave it empty, which is why the column has to be
      // settled first.
      StrengthItems(first, HighestClass(), int(fixture.FMortar.FStrength), aItems, aSelected);
      return true;
    }
    case 2101:
      DiameterItems({6, 8, 10, 12, 14}, InMm(fixture.FReinforcement.FStirrupDiameter), aItems, aSelected);
      return true;
    case 2103:
      DiameterItems({10, 12, 14, 16, 18, 20, 22, 24, 25, 26, 28, 30, 32, 34, 36, 40},
                    InMm(fixture.FReinforcement.FCornerDiameter), aItems, aSelected);
      return true;
    default: return false;
  }
}

// These are the two lists whose range moves, so a stored class can drop out of them: C70/85 is no
// longer offered once a fire load is set, and a mortar class falls out when the column's class
// rises above it.
bool TAnchorEditorFixture::TakesFirstEntry(std::int32_t aTag) const { return aTag == 2006 || aTag == 2032; }

// Has to run while the old class is still stored: the note's first class is read from the fixture,
// the second from the entry that replaces it.
void TAnchorEditorFixture::NoteFirstEntryTaken(std::int32_t aTag, const TComboItem& aFirst) {
  const TAnchorParameterFixture& fixture = Position()->FFixture;
  if (aTag == 2006)
    Data().AddProjectNote({"TResColumn.MortarClassReplaced",
                           "The joint mortar's class %s in the project is not among the classes offered for this "
                           "column; the program set it to %s.",
                           TMemberStrengthClassTypeHelper::ToString(fixture.FMortar.Strength()), aFirst.Text});
  else if (aTag == 2032)
    Data().AddProjectNote({"TResColumn.ColumnConcreteClassReplaced",
                           "The column concrete's class %s in the project is not among the classes offered for this "
                           "column; the program set it to %s.",
                           TMemberStrengthClassTypeHelper::ToString(fixture.FConcrete.Strength()), aFirst.Text});
}

// A false from the base can also mean that one of its own values did not change; such a tag then
// matches no case below and ends as false too.
bool TAnchorEditorFixture::StoreCombo(std::int32_t aTag, const TComboItem& aItem) {
  if (TAnchorEditorBase::StoreCombo(aTag, aItem)) return true;
  TAnchorParameterFixture& fixture = Position()->FFixture;
  // Only meaningful for 2006 and 2032. For the two diameter tags the item's value is a length in
  // mm, and this variable is not used.
  const auto strength = static_cast<TMemberStrengthClassType>(static_cast<int>(aItem.Value));
  auto diameter = [&](TLengthRecord& aDiameter) {
    if (SameValue(InMm(aDiameter), aItem.Value)) return false;
    aDiameter.SetValueAndUnit(aItem.Value, TLengthUnit::lu_mm);
    return true;
  };
  auto strengthOf = [&](TConcreteMaterial& aMaterial) {
    if (aMaterial.FStrength == strength) return false;
    aMaterial.FStrength = strength;
    return true;
  };
  switch (aTag) {
    case 2006: return strengthOf(fixture.FMortar);
    case 2032: return strengthOf(fixture.FConcrete);
    case 2101: return diameter(fixture.FReinforcement.FStirrupDiameter);
    case 2103: return diameter(fixture.FReinforcement.FCornerDiameter);
    default: return false;
  }
}

// Needs its own check for a missing position, because the fixture is read before the base class
// gets its turn.
int TAnchorEditorFixture::GalleryValue(std::int32_t aTag) const {
  const TAnchorParameterPosition* position = Position();
  if (!position) return -1;
  const TAnchorParameterFixture& fixture = position->FFixture;
  switch (aTag) {
    case 2000: return int(fixture.Shape());
    case 2004: return int(fixture.MountingType());
    case 2007: return int(fixture.Layout());
    case 2102: return int(fixture.FReinforcement.FStirrupBond);
    default: return TAnchorEditorBase::GalleryValue(aTag);
  }
}

bool TAnchorEditorFixture::StoreGallery(std::int32_t aTag, int aValue) {
  if (TAnchorEditorBase::StoreGallery(aTag, aValue)) return true;
  // Stops here when the value is unchanged, so the setters below run only for a real change. For a
  // base tag the base has already compared the same value, and this gives the same answer.
  if (GalleryValue(aTag) == aValue) return false;
  TAnchorParameterFixture& fixture = Position()->FFixture;
  switch (aTag) {
    case 2000: fixture.SetShape(static_cast<TAnchorPlateShape>(aValue)); return true;
    case 2004: fixture.SetMountingType(static_cast<TDuebelBiegungType>(aValue)); return true;
    case 2007: fixture.SetLayout(static_cast<TAnchorGroupLayout>(aValue)); return true;
    // Bond is a plain field and is assigned directly; shape, mounting type and layout go through
    // the fixture's setters.
    case 2102: fixture.FReinforcement.FStirrupBond = static_cast<TBondConditionType>(aValue); return true;
    default: return false;
  }
}

}  // namespace korvant
