#pragma once
// The fixture of a position: in this program the precast column, whose holes are the
// column-shoe positions; the class also serves steel, wood and aluminium plates. The setters
// keep shape, mounting, layout, hole counts and holes consistent.

#include "design/model/AnchorClasses.h"
#include "design/model/LengthValues.h"

namespace korvant {

class TFixtureReinforcement {
 public:
  virtual ~TFixtureReinforcement() = default;
  void Init();
  void Assign(const TFixtureReinforcement& aSource);

  TLengthRecord FCover;
  TLengthRecord FStirrupDiameter;
  TLengthRecord FStirrupSpacing;
  TBondConditionType FStirrupBond = TBondConditionType::none;
  TLengthRecord FCornerDiameter;
  TPoint2dList FBars;
};
KORVANT_PERSIST_CLASS(Anchor.Parameter.Fixture, TFixtureReinforcement, void, FCover, FStirrupDiameter,
                      FStirrupSpacing, FStirrupBond, FCornerDiameter, FBars);

class TAnchorParameterFixture {
 public:
  virtual ~TAnchorParameterFixture() = default;
  void Init();
  void Assign(const TAnchorParameterFixture& aSource);

  TAnchorPlateBaseMaterialType Material() const { return FMaterial; }
  void SetMaterial(TAnchorPlateBaseMaterialType aValue);
  TAnchorPlateShape Shape() const { return FShape; }
  void SetShape(TAnchorPlateShape aValue);
  TDuebelBiegungType MountingType() const { return FMountingType; }
  void SetMountingType(TDuebelBiegungType aValue);
  TAnchorGroupLayout Layout() const { return FLayout; }
  void SetLayout(TAnchorGroupLayout aValue);
  int HoleCountX() const { return FHoleCountX; }
  void SetHoleCountX(int aValue);
  int HoleCountY() const { return FHoleCountY; }
  void SetHoleCountY(int aValue);

  // Rebuilds the outline for the shape (width and length in the display unit; not above 0
  // keeps the current extent, 400 mm when there is none); unless aSilent, then the holes.
  void SetOutline(double aWidth, double aLength, bool aSilent);
  // Rebuilds the holes for the current material, shape, layout and counts.
  void SetHoles();
  // Moves the holes so that their extent is centred at the origin.
  void CenterHoles();

  // Spacing between the distinct hole columns (rows) aIndex and aIndex+1, display unit.
  double GetHoleSpacingX(int aIndex) const;
  void SetHoleSpacingX(int aIndex, double aValue);
  double GetHoleSpacingY(int aIndex) const;
  void SetHoleSpacingY(int aIndex, double aValue);

  bool IsStandOff() const;
  // Fixture thickness plus mounting distance.
  TLengthRecord Thickness() const;

  TAnchorPlateBaseMaterialType FMaterial = TAnchorPlateBaseMaterialType::Steel;
  TAnchorPlateShape FShape = TAnchorPlateShape::apsCustom;
  TPoint2dList FOutline;
  TLengthRecord FPlateThickness;
  TDuebelBiegungType FMountingType = TDuebelBiegungType::dbtNone;
  TLengthRecord FMountingDistance;
  TConcreteMaterial FMortar;
  double FRestraintFactor = 0;
  TAnchorGroupLayout FLayout = TAnchorGroupLayout::agl_Custom;
  int FHoleCountX = 0;
  int FHoleCountY = 0;
  TLengthRecord FHoleEdgeDistanceX;
  TLengthRecord FHoleEdgeDistanceY;
  THolePoint2dList FHoles;
  TConcreteMaterial FConcrete;
  TFixtureReinforcement FReinforcement;

 private:
  void SetColumnShoeHoles();
  void SetColumnShoeRectangle();
  void SetColumnShoeCircle();
  void SetPlateHoles();
  void SetHoleSpacing(bool aX, int aIndex, double aValue);
};
KORVANT_PERSIST_CLASS(Anchor.Parameter.Fixture, TAnchorParameterFixture, void, FMaterial, FShape, FOutline,
                      FPlateThickness, FMountingType, FMountingDistance, FMortar, FRestraintFactor, FLayout,
                      FHoleCountX, FHoleCountY, FHoleEdgeDistanceX, FHoleEdgeDistanceY, FHoles, FConcrete,
                      FReinforcement);

}  // namespace korvant
