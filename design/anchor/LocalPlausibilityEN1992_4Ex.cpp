#include "design/anchor/LocalPlausibilityEN1992_4Ex.h"

#include <cmath>

#include "catalog/CustomDuebel.h"
#include "core/FloatCompare.h"
#include "core/FormatText.h"
#include "core/KorvantAssert.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/model/CalcParameter.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/LengthValues.h"
#include "design/results/PlausibilityMessages.h"
#include "persist/TranslationProvider.h"

namespace korvant {

namespace {

constexpr double cHminTolerance = 1e-5;
// The bottom cover replaces the 35 mm the anchor's h_min already allows below the anchor.
constexpr double cHminCoverAllowance = 35.0;

std::string ShoeLengthText(double aValueMm) { return Millimetres(aValueMm).AsString(true, true, false); }

}  // namespace

TColumnShoeCheckInputs TColumnShoeCheckInputs::FromDataModule(const Tdm& aDm) {
  TColumnShoeCheckInputs inputs;
  inputs.Position = aDm.CurrentPosition();
  inputs.Shoe = aDm.CurrentColumnShoe();
  const TFamilie* family = aDm.CurrentAnchor() ? aDm.CurrentAnchor()->Familie() : nullptr;
  inputs.Krafteinleitung = family ? family->Krafteinleitung : TKrafteinleitungType::None;
  inputs.FireFactor = aDm.GetFireFactor();
  return inputs;
}

TEN1992_4LocalPlausibilitiesEx::TEN1992_4LocalPlausibilitiesEx(const TCustomCalcParameter& aCalcParameter,
                                                               const TCustomCalcAnchor* aCalcAnchor,
                                                               const TColumnShoeCheckInputs& aInputs)
    : TEN1992_4LocalPlausibilities(aCalcParameter, aCalcAnchor), FInputs(aInputs) {
  KORVANT_ASSERT(FInputs.Position != nullptr, "Column-shoe checks need the column position");
}

void TEN1992_4LocalPlausibilitiesEx::CheckBeforCalc(TDuebelResult& aResult) {
  TEN1992_4LocalPlausibilities::CheckBeforCalc(aResult);
  CheckFireFactor();
  CheckShoeSpacings();
  CheckShoeEdgeDistance();
}

// Bonded anchors do not need the strict edge condition of mechanical anchors.
void TEN1992_4LocalPlausibilitiesEx::CheckStrictEdgeCondition() {
  if (!IsBonded()) TEN1992_4LocalPlausibilities::CheckStrictEdgeCondition();
}

// Base stirrups already act as hanger reinforcement.
void TEN1992_4LocalPlausibilitiesEx::CheckHangerReinforcement(const std::string& aText) {
  if (!IsBonded() && FInputs.Position->FBase.FReinforcement.FStirrupCount == 0)
    TEN1992_4LocalPlausibilities::CheckHangerReinforcement(aText);
}

// A column shoe is never mounted at a distance from the member in the sense of stand-off
// mounting; the joint is grouted.
void TEN1992_4LocalPlausibilitiesEx::CheckStandOffEdgeDistance() {}

// Headed bolts and anchor bars are cast into the foundation: the catalogue gives them no drill
// diameter and no drilling method. Bonded rods are set in drilled holes.
bool TEN1992_4LocalPlausibilitiesEx::IsCastIn() const {
  if (FInputs.Krafteinleitung == TKrafteinleitungType::Kopfbolzen) return true;
  const auto* anchor = dynamic_cast<const TCustomDuebelEU*>(FDuebel);
  return anchor && IsZero(anchor->Bohrernenndurchmesser) && anchor->BohrverfahrenTypeSet.IsEmpty();
}

// No hole is drilled for a cast-in anchor: the hammer drilling the run's parameters name does not
// apply to it.
void TEN1992_4LocalPlausibilitiesEx::CheckDrillingMethod() {
  if (!IsCastIn()) TEN1992_4LocalPlausibilities::CheckDrillingMethod();
}

void TEN1992_4LocalPlausibilitiesEx::CheckHmin(double /*aHef*/) {
  const double h = FCalcParameter->FGeometry.FMember.FThickness;
  const double hef = ResultHef();
  const double tfix = FCalcParameter->FGeometry.GetTfix();
  const double hmin = FCalcAnchor ? Get_hmin(FCalcAnchor, hef, tfix, FList, FDuebel) : Get_hmin(FDuebel, hef, tfix, FList);
  // Without an anchor there is no thickness to require.
  if (!std::isfinite(hmin)) return;
  const double required = InMm(FInputs.Position->FBase.FReinforcement.FCoverBottom) + hmin - cHminCoverAllowance;
  if (CompareValue(h, required, cHminTolerance) < 0)
    AddMessage(TSeverityType::Error, TDuebelPlausibilityType::ptAnchorHmin, 60270,
               {PlausibilityLengthText(h), PlausibilityLengthText(required)},
               {TLengthRecord(h, TLengthUnit::lu_mm), TLengthRecord(required, TLengthUnit::lu_mm)});
}

void TEN1992_4LocalPlausibilitiesEx::CheckFireFactor() {
  if (FInputs.Position->FLoad.FFire.Consider() && IsZero(FInputs.FireFactor))
    FList->AddError(GetResText("TResColumn.ColumnDimensionTooSmallForFire"));
}

void TEN1992_4LocalPlausibilitiesEx::CheckShoeSpacing(double s, double aGeo, double aEta) {
  // The message names the limit that is undercut: the geometric minimum for the error (the
  // shoes do not fit), the approved one for the warning; a spacing that meets the limit named
  // in the text must not be the reason for an error.
  auto text = [&](double aLimit) {
    return Format(GetResText("TResColumn.ColumnShoeSpacingTooSmall"), {ShoeLengthText(s), ShoeLengthText(aLimit)});
  };
  if (s < aGeo - cShoeTolerance)
    FList->AddError(text(aGeo));
  else if (s < aEta - cShoeTolerance)
    FList->AddWarning(text(aEta));
}

void TEN1992_4LocalPlausibilitiesEx::CheckShoeSpacings() {
  const TDbColumnShoe* shoe = FInputs.Shoe;
  if (!shoe) return;
  const TAnchorParameterFixture& column = FInputs.Position->FFixture;
  const TCalcParameterAnchorGroup& group = FCalcParameter->FGeometry.FAnchorGroup;
  const int nx = column.HoleCountX(), ny = column.HoleCountY();
  // A circle, or four shoes at the corners: the spacing of all bolts against the first set.
  if (column.Shape() == TAnchorPlateShape::apsKreis || (nx == 2 && ny == 2)) {
    CheckShoeSpacing(group.GetMinS(), shoe->MinSpacing1Geo(), shoe->MinSpacing1ETA());
    return;
  }
  auto checkRow = [&](int aCount, double aSpacing) {
    if (aCount == 2)
      CheckShoeSpacing(aSpacing, shoe->MinSpacing2Geo(), shoe->MinSpacing2ETA());
    else if (aCount > 2)
      CheckShoeSpacing(aSpacing, shoe->MinSpacing3Geo(), shoe->MinSpacing3ETA());
  };
  checkRow(nx, group.GetMinS_horizontal());
  checkRow(ny, group.GetMinS_vertikal());
}

void TEN1992_4LocalPlausibilitiesEx::CheckShoeEdgeDistance() {
  const TDbColumnShoe* shoe = FInputs.Shoe;
  if (!shoe) return;
  const double distance = FCalcParameter->FGeometry.GetMinSe();
  if (distance < shoe->MinEdgeDistance() - cShoeTolerance)
    FList->AddError(Format(GetResText("TResColumn.ColumnShoeEdgeSpacingTooSmall"),
                           {ShoeLengthText(distance), ShoeLengthText(shoe->MinEdgeDistance())}));
}

}  // namespace korvant
