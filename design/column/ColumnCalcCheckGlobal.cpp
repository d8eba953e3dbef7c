/*
 * Checks a column position as a whole before any load case is designed, and collects the findings
 * in one message list. Check empties the list and passes it through a fixed series of small
 * functions, each of which reads the position or the product flags and adds its own messages. The
 * functions share no other state and do not depend on each other's findings. Their severity
 * matters to the caller: TColumnCalc::Run stops when the list holds an error, while hints and
 * warnings let the design go on.
 */
#include "design/column/ColumnCalcCheckGlobal.h"

#include <algorithm>

#include "core/FormatText.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/results/ColumnCalcWindLoads.h"
#include "design/model/LengthValues.h"
#include "persist/TranslationProvider.h"

namespace korvant {

namespace {

// Exactly this thickness still passes; the hint appears only above it.
constexpr double cMaxMortarThicknessMm = 50.0;
constexpr double cMaxStrengthStepNmm2 = 10.0;
const char* const cWindZoneMissing = "Wind ist eingeschaltet, aber keine Windzone oder Geländekategorie gewählt.";
const char* const cWindHeightAbove300m =
    "Der Stützenkopf liegt mehr als 300 m über Gelände, jenseits der Windprofile der EN 1991-1-4; die Windlast "
    "kann nicht ermittelt werden.";

// Plain copy of an outline's extent, which lets the outlines of base, base column and column be
// compared side by side.
struct TOutlineBox {
  double MinX, MaxX, MinY, MaxY;
};

template <class TList>
TOutlineBox BoxOf(const TList& aOutline) {
  return {aOutline.MinX(), aOutline.MaxX(), aOutline.MinY(), aOutline.MaxY()};
}

double FckCyl(const TConcreteMaterial& aConcrete) {
  return aConcrete.fck_cyl().GetValueIn(TStressUnit::su_N_mm2);
}

// Looks at the final loads and fire only. A position with nothing but mounting loads still gets
// the hint.
void CheckLoadsGiven(TDuebelPlausibilityList& aList, const TAnchorParameterPosition& aPosition) {
  if (aPosition.FLoad.FValuesFinal.IsZero() && !aPosition.FLoad.FFire.Consider())
    aList.AddHint(GetResText("TResColumn.NoLoadsSpecifiedFinal"), TDuebelPlausibilityType::ptAllLoadsZero);
}

// The two products are tested separately, so both errors can appear together. Either one ends the
// run before the load cases are created.
void CheckProductsAvailable(TDuebelPlausibilityList& aList, const TColumnCheckProducts& aProducts) {
  if (!aProducts.HasAnchor)
    aList.AddError(GetResText("TResAnchor.NoAnchorAvailable"), TDuebelPlausibilityType::ptDuebelListEmpty);
  if (!aProducts.HasColumnShoe)
    aList.AddError(GetResText("TResColumn.NoColumnShoeAvailable"), TDuebelPlausibilityType::ptDuebelListEmpty);
}

void CheckTwoColumnShoes(TDuebelPlausibilityList& aList, const TAnchorParameterPosition& aPosition) {
  if (aPosition.FFixture.Layout() == TAnchorGroupLayout::agl_2)
    aList.AddHint(GetResText("TResColumn.WarningTwoColumnShoes"));
}

void CheckFireColumnSize(TDuebelPlausibilityList& aList, const TAnchorParameterPosition& aPosition) {
  const TFireLoad& fire = aPosition.FLoad.FFire;
  if (!fire.Consider()) return;
  const auto& outline = aPosition.FFixture.FOutline;
  // Half the smaller side is what the table in MinHalfDimensionForFire is compared with. A 300 x
  // 400 mm column gives 150, enough for R90 (140) but not for R120 (160); an equal value passes.
  const double halfSide = std::min(outline.DiffX(), outline.DiffY()) / 2.0;
  if (halfSide < TColumnCalcCheckGlobal::MinHalfDimensionForFire(fire.FResistanceClass))
    aList.AddError(GetResText("TResColumn.ColumnDimensionTooSmallForFire"));
}

// Compares sizes only, not positions. A base column that is large enough but offset passes here
// and is left to CheckSystemGeometry.
void CheckColumnInsideBaseColumn(TDuebelPlausibilityList& aList, const TAnchorParameterPosition& aPosition) {
  const TBaseColumn& baseColumn = aPosition.FBase.FColumn;
  if (!baseColumn.FUse) return;
  const auto& column = aPosition.FFixture.FOutline;
  if (baseColumn.FOutline.DiffX() < column.DiffX() || baseColumn.FOutline.DiffY() < column.DiffY())
    aList.AddError(GetResText("TResColumn.ColumnOutsideBaseColumn"),
                   TDuebelPlausibilityType::ptAnchorPlateOutsideConcrete);
}

void CheckMortarThickness(TDuebelPlausibilityList& aList, const TAnchorParameterPosition& aPosition) {
  if (InMm(aPosition.FFixture.FMountingDistance) > cMaxMortarThicknessMm)
    aList.AddHint(Format(GetResText("TResColumn.MortarTooThick"),
                         {Millimetres(cMaxMortarThicknessMm).AsString(true, true, false)}),
                  TDuebelPlausibilityType::ptTimber_DickeZwischenschicht);
}

// Compares strengths along the load path, mortar against foundation and column against mortar,
// each in one direction only. With a foundation of 25 N/mm2, a mortar of 35 passes because the
// step is exactly 10, while 36 gives the warning. A mortar weaker than the foundation is not
// reported by the first test.
void CheckStrengths(TDuebelPlausibilityList& aList, const TAnchorParameterPosition& aPosition) {
  const double mortar = FckCyl(aPosition.FFixture.FMortar);
  if (mortar - FckCyl(aPosition.FBase.FConcrete) > cMaxStrengthStepNmm2)
    aList.AddWarning(GetResText("TResColumn.StrengthMortarHigherFoundation"));
  if (FckCyl(aPosition.FFixture.FConcrete) - mortar > cMaxStrengthStepNmm2)
    aList.AddWarning(GetResText("TResColumn.StrengthColumnHigherMortar"));
}

// The column must lie inside the member below it (the base column when one is used) on every
// side. Each side is checked on its own: a product of the four margins would let a column pass
// that sticks out on two or four sides.
void CheckSystemGeometry(TDuebelPlausibilityList& aList, const TAnchorParameterPosition& aPosition) {
  const TBaseColumn& baseColumn = aPosition.FBase.FColumn;
  // Going through BoxOf gives both branches the same type, whichever outline is taken.
  const TOutlineBox base = baseColumn.FUse ? BoxOf(baseColumn.FOutline) : BoxOf(aPosition.FBase.FOutline);
  const TOutlineBox column = BoxOf(aPosition.FFixture.FOutline);
  // The comparisons are strict and have no tolerance: a column flush with the edge passes.
  if (column.MaxX > base.MaxX || column.MinX < base.MinX || column.MaxY > base.MaxY || column.MinY < base.MinY)
    aList.AddError(GetResText("TResCommon.SystemGeometryNotPlausible"));
}

// Wind that the mounting state would compute must be computable: a terrain category, a wind
// zone where the category needs one, and a column top within the profiles.
void CheckWind(TDuebelPlausibilityList& aList, const TAnchorParameterPosition& aPosition) {
  if (!WindLoadsApply(aPosition)) return;
  const TWindLoad& wind = aPosition.FLoad.FWind;
  // A category is always required, a zone for all categories except NorthIsland, which is accepted
  // without one.
  if (wind.FCategory == TTerrainCategoryType::None ||
      (wind.FZone == TWindZoneType::None && wind.FCategory != TTerrainCategoryType::NorthIsland))
    aList.AddError(GetResText("TResColumn.WindZoneMissing", cWindZoneMissing));
  // Tested even when the category or zone is missing, so both errors can be reported in one go.
  if (ColumnTopAboveGround(aPosition) > windloads::cProfileTopM)
    aList.AddError(GetResText("TResColumn.WindHeightAbove300m", cWindHeightAbove300m));
}

}  // namespace

// Without a fire class the result is 0, which no real column side falls below, so
// CheckFireColumnSize then reports nothing.
double TColumnCalcCheckGlobal::MinHalfDimensionForFire(TFireResistanceClassType aClass) {
  switch (aClass) {
    case TFireResistanceClassType::R30: return 80.0;
    case TFireResistanceClassType::R60: return 120.0;
    case TFireResistanceClassType::R90: return 140.0;
    case TFireResistanceClassType::R120: return 160.0;
    case TFireResistanceClassType::R180: return 180.0;
    case TFireResistanceClassType::R240: return 220.0;
    case TFireResistanceClassType::None: break;
  }
  return 0.0;
}

void TColumnCalcCheckGlobal::Check(TDuebelPlausibilityList& aList, const TAnchorParameterPosition& aPosition,
                                   const TColumnCheckProducts& aProducts) {
  // Without this, messages from the previous run would remain, and an old error would go on
  // blocking the design after the input was corrected.
  aList.FItems.clear();
  // No check ends the series early, so the user sees all findings at once, in the order of these
  // calls.
  CheckLoadsGiven(aList, aPosition);
  CheckProductsAvailable(aList, aProducts);
  CheckTwoColumnShoes(aList, aPosition);
  CheckFireColumnSize(aList, aPosition);
  CheckColumnInsideBaseColumn(aList, aPosition);
  CheckMortarThickness(aList, aPosition);
  CheckStrengths(aList, aPosition);
  CheckSystemGeometry(aList, aPosition);
  CheckWind(aList, aPosition);
}

}  // namespace korvant
