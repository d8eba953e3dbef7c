/*
 * Sets the starting values of a position's loads and product, copies the loads member by member,
 * and looks up two derived items: the current load and the nut height. The current final and
 * mounting loads are stored as indices, so they must be brought back into range with
 * UpdateCurrentLoad after loads are removed.
 */
#include "design/model/AnchorParameterLoad.h"

#include "core/FloatCompare.h"
#include "design/model/LengthValues.h"

namespace korvant {

void TWindLoad::Init() {
  FConsider = true;
  FZone = TWindZoneType::WZ2;
  FCategory = TTerrainCategoryType::Inland;
  FReductionFactor = 0.5;
  FHeightAboveGround.SetValueInGlobalUnit(0, true);
}

void TWindLoad::Assign(const TWindLoad& aSource) {
  FConsider = aSource.FConsider;
  FZone = aSource.FZone;
  FCategory = aSource.FCategory;
  FReductionFactor = aSource.FReductionFactor;
  FHeightAboveGround = aSource.FHeightAboveGround;
}

void TFireLoad::Init() {
  FValues.SetValuesType(TLoadsType::design);
  // Needs SetValuesType to have left at least one load in the list.
  FValues[0]->FLoadingType = TLoadingType::fire;
  FResistanceClass = TFireResistanceClassType::R90;
}

void TFireLoad::Assign(const TFireLoad& aSource) {
  FValues.Assign(aSource.FValues);
  FResistanceClass = aSource.FResistanceClass;
}

void TAnchorParameterLoad::Init() {
  FValuesFinal.SetValuesType(TLoadsType::design);
  FValuesMounting.SetValuesType(TLoadsType::design);
  FCenter.Fx = 0;
  FCenter.Fy = 0;
  FWind.Init();
  FFire.Init();
  FCurrentLoadFinalIndex = 0;
  FCurrentLoadMountingIndex = 0;
}

void TAnchorParameterLoad::Assign(const TAnchorParameterLoad& aSource) {
  FValuesFinal.Assign(aSource.FValuesFinal);
  FValuesMounting.Assign(aSource.FValuesMounting);
  FCenter.Assign(aSource.FCenter);
  FWind.Assign(aSource.FWind);
  FFire.Assign(aSource.FFire);
  FCurrentLoadFinalIndex = aSource.FCurrentLoadFinalIndex;
  FCurrentLoadMountingIndex = aSource.FCurrentLoadMountingIndex;
}

namespace {
TLoad* LoadAt(const TLoadList& aList, int aIndex) {
  if (aIndex < 0 || aIndex >= aList.Count()) return nullptr;
  // The list keeps ownership, so the pointer must not outlive its entry.
  return aList[aIndex].get();
}
}  // namespace

TLoad* TAnchorParameterLoad::CurrentLoadFinal() const { return LoadAt(FValuesFinal, FCurrentLoadFinalIndex); }
TLoad* TAnchorParameterLoad::CurrentLoadMounting() const {
  return LoadAt(FValuesMounting, FCurrentLoadMountingIndex);
}

void TAnchorParameterLoad::UpdateCurrentLoad() {
  // With two loads left and index 2, the index becomes 0. For an empty list the current load is
  // still nullptr afterwards, so callers must test it.
  if (!CurrentLoadFinal()) FCurrentLoadFinalIndex = 0;
  if (!CurrentLoadMounting()) FCurrentLoadMountingIndex = 0;
}

void TAnchorParameterProduct::Init() {
  FFamilyId = 1;
  FMaterial = TMaterialType::matBSt;
  FStrengthClass = TFestigkeitsklasseType::fkt500;
  FSize = 24.0;
  FColumnShoeId = 3;
}

TLengthRecord TAnchorParameterProduct::ThicknessNut() const {
  // Nut heights in mm by thread size.
  constexpr std::pair<double, double> kNuts[] = {{16, 21.8}, {20, 24}, {24, 27.5}, {30, 33.6}, {36, 39}, {39, 41.4}};
  // Sizes match within a tolerance and are not interpolated: 24 gives 27.5 mm, 27 gives 0.
  for (const auto& [size, height] : kNuts)
    if (SameValue(FSize, size)) return Millimetres(height);
  TLengthRecord none;
  none.SetValueInGlobalUnit(0, true);
  return none;
}

}  // namespace korvant
