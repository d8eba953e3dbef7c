/*
 * Copies and builds the points, loads and concrete values that the position inputs are made of.
 * Hole and edge points copy through virtual Assign methods that check the source's class before
 * the base copies the coordinates. The list methods create elements owned by the list and hand
 * back a plain pointer, which becomes invalid once the list is cleared, as SetValuesType and
 * Assign do. Concrete strengths are looked up by class in one table, and the elastic modulus is
 * derived from the cylinder strength found there.
 */
#include "design/model/AnchorClasses.h"

#include <array>
#include <utility>

#include "core/FloatCompare.h"

namespace korvant {

void TPoint2d::Assign(const TPoint2d& aSource) {
  Fx = aSource.Fx;
  Fy = aSource.Fy;
}

void THolePoint2d::Assign(const TPoint2d& aSource) {
  // The cast comes before the first write, so a source of another class raises while this hole is
  // still unchanged.
  const auto& source = CastSource<THolePoint2d>(aSource, "THolePoint2d");
  TPoint2d::Assign(source);
  FAngle = source.FAngle;
  FIsSlotted = source.FIsSlotted;
}

void TEdgePoint2d::Assign(const TPoint2d& aSource) {
  const auto& source = CastSource<TEdgePoint2d>(aSource, "TEdgePoint2d");
  TPoint2d::Assign(source);
  FIsEdge = source.FIsEdge;
  FEdgeDistCenter = source.FEdgeDistCenter;
}

THolePoint2d* THolePoint2dList::New(double x, double y, double Angle, bool IsSlotted) {
  THolePoint2d* hole = New(x, y);
  hole->FAngle = Angle;
  hole->FIsSlotted = IsSlotted;
  return hole;
}

void THolePoint2dList::AddPolygonPoint(double x, double y, double aThetaRad) {
  // With theta 0 the hole lies on +x and its angle is 180, facing left to the centre; theta 3π/2
  // gives 450, the same direction as 90.
  New(x, y, aThetaRad * 180 / std::numbers::pi + 180, false);
}

TEdgePoint2d* TEdgePoint2dList::New(double x, double y, bool IsEdge, double EdgeDistCenter) {
  TEdgePoint2d* corner = New(x, y);
  corner->FIsEdge = IsEdge;
  corner->FEdgeDistCenter = EdgeDistCenter;
  return corner;
}

// ---- loads ----

void TLoad::Assign(const TLoad& aSource) {
  FName = aSource.FName;
  FLoadingType = aSource.FLoadingType;
  FValueType = aSource.FValueType;
  FForceX.SetValueAndUnit(aSource.FForceX.FValue, aSource.FForceX.FUnit);
  FForceY.SetValueAndUnit(aSource.FForceY.FValue, aSource.FForceY.FUnit);
  FForceZ.SetValueAndUnit(aSource.FForceZ.FValue, aSource.FForceZ.FUnit);
  FMomentX.SetValueAndUnit(aSource.FMomentX.FValue, aSource.FMomentX.FUnit);
  FMomentY.SetValueAndUnit(aSource.FMomentY.FValue, aSource.FMomentY.FUnit);
  FMomentZ.SetValueAndUnit(aSource.FMomentZ.FValue, aSource.FMomentZ.FUnit);
  FSafety = aSource.FSafety;
}

bool TLoad::IsZero() const {
  // The namespace qualifier is needed because the member IsZero hides the free function inside
  // this class.
  for (const TForceRecord* force : {&FForceX, &FForceY, &FForceZ})
    if (!korvant::IsZero(force->GetValueInGlobalUnit())) return false;
  for (const TMomentRecord* moment : {&FMomentX, &FMomentY, &FMomentZ})
    if (!korvant::IsZero(moment->GetValueInGlobalUnit())) return false;
  return true;
}

TLoad* TLoadList::New(TLoadingType aLoadingType, TLoadType aValueType, double aForceX, double aForceY,
                      double aForceZ, double aMomentX, double aMomentY, double aMomentZ, double aSafety) {
  auto load = std::make_unique<TLoad>();
  load->FLoadingType = aLoadingType;
  load->FValueType = aValueType;
  load->FForceX.SetValueAndUnit(aForceX, TForceUnit::fu_kN);
  load->FForceY.SetValueAndUnit(aForceY, TForceUnit::fu_kN);
  load->FForceZ.SetValueAndUnit(aForceZ, TForceUnit::fu_kN);
  load->FMomentX.SetValueAndUnit(aMomentX, TMomentUnit::mu_kNm);
  load->FMomentY.SetValueAndUnit(aMomentY, TMomentUnit::mu_kNm);
  load->FMomentZ.SetValueAndUnit(aMomentZ, TMomentUnit::mu_kNm);
  load->FSafety = aSafety;
  return Add(std::move(load));
}

void TLoadList::Assign(const TLoadList& aSource) {
  // If source and target were the same list, clearing it would destroy the loads about to be
  // copied.
  if (&aSource == this) return;
  FValuesType = aSource.FValuesType;
  clear();
  for (const auto& load : aSource) {
    auto copy = std::make_unique<TLoad>();
    copy->Assign(*load);
    Add(std::move(copy));
  }
}

bool TLoadList::IsZero() const {
  for (const auto& load : *this)
    if (!load->IsZero()) return false;
  return true;
}

void TLoadList::SetValuesType(TLoadsType aValue) {
  FValuesType = aValue;
  // Loads entered so far are lost here and pointers to them dangle, even when the type stays the
  // same.
  clear();
  // New loads start with zero forces and moments, so IsZero holds right after a rebuild whatever
  // the type; the load types and safety factors differ.
  switch (aValue) {
    case TLoadsType::design:
      New(TLoadingType::static_quasiStatic, TLoadType::design, 0, 0, 0, 0, 0, 0, 1.0);
      break;
    case TLoadsType::characteristic:
      New(TLoadingType::static_quasiStatic, TLoadType::permanent, 0, 0, 0, 0, 0, 0, 1.35);
      New(TLoadingType::static_quasiStatic, TLoadType::variable, 0, 0, 0, 0, 0, 0, 1.5);
      break;
    case TLoadsType::none:
      break;
  }
}

// ---- concrete ----

namespace {

struct TStrengthRow {
  TMemberStrengthClassType Class;
  double Cube;
  double Cylinder;
};

// EN 1992-1-1, Table 3.1: f_ck,cube and f_ck (cylinder) in N/mm².
constexpr std::array<TStrengthRow, 14> kStrengths{{
    {TMemberStrengthClassType::C12_15, 15, 12},   {TMemberStrengthClassType::C16_20, 20, 16},
    {TMemberStrengthClassType::C20_25, 25, 20},   {TMemberStrengthClassType::C25_30, 30, 25},
    {TMemberStrengthClassType::C30_37, 37, 30},   {TMemberStrengthClassType::C35_45, 45, 35},
    {TMemberStrengthClassType::C40_50, 50, 40},   {TMemberStrengthClassType::C45_55, 55, 45},
    {TMemberStrengthClassType::C50_60, 60, 50},   {TMemberStrengthClassType::C55_67, 67, 55},
    {TMemberStrengthClassType::C60_75, 75, 60},   {TMemberStrengthClassType::C70_85, 85, 70},
    {TMemberStrengthClassType::C80_95, 95, 80},   {TMemberStrengthClassType::C90_105, 105, 90},
}};

// Returns nullptr for a class missing from the table, such as msc_Custom, the initial value of
// TConcreteMaterial; fck_cube and fck_cyl turn that into 0.
const TStrengthRow* FindStrength(TMemberStrengthClassType aClass) {
  for (const auto& row : kStrengths)
    if (row.Class == aClass) return &row;
  return nullptr;
}

TStressRecord Stress(double aValue) { return TStressRecord(aValue, TStressUnit::su_N_mm2); }

}  // namespace

TStressRecord TConcreteMaterial::fck_cube() const {
  const TStrengthRow* row = FindStrength(FStrength);
  return Stress(row ? row->Cube : 0.0);
}

TStressRecord TConcreteMaterial::fck_cyl() const {
  const TStrengthRow* row = FindStrength(FStrength);
  return Stress(row ? row->Cylinder : 0.0);
}

TStressRecord TConcreteMaterial::Ecm() const {
  // C25/30 has fck 25, so the modulus is 22000 · 3.3^0.3, about 31,476 N/mm². A class without a
  // row enters with fck 0 and yields about 20,575, not 0.
  const double fck = fck_cyl().GetValueIn(TStressUnit::su_N_mm2);
  return Stress(22000 * std::pow((fck + 8) / 10, 0.3));
}

}  // namespace korvant
