/*
 * Keeps a fixture's shape, mounting, layout, outline and holes consistent. A setter stores its
 * value and passes control on: SetShape ends in SetOutline, SetOutline in SetHoles, and SetHoles
 * picks column-shoe or plate rules by material. Column-shoe holes are computed from the outline,
 * edge distances and counts, whereas plate holes take their spacings from the holes already in the
 * list. Coordinates are millimetres; sizes and spacings passed to the methods are in the display
 * unit. Writing a field directly updates nothing else until SetOutline or SetHoles runs.
 */
#include "design/model/AnchorParameterFixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/FloatCompare.h"
#include "design/model/AnchorParameterBase.h"
#include "design/model/PositionContext.h"

namespace korvant {

namespace {

// The distinct hole coordinates in ascending order (tolerantly distinct).
std::vector<double> DistinctAscending(const THolePoint2dList& aHoles, bool aX) {
  std::vector<double> values;
  for (const auto& hole : aHoles) values.push_back(aX ? hole->Fx : hole->Fy);
  std::sort(values.begin(), values.end());
  std::vector<double> distinct;
  for (double v : values)
    if (distinct.empty() || (v > distinct.back() && !SameValue(v, distinct.back()))) distinct.push_back(v);
  return distinct;
}

// Value i of the distinct list; the last one repeated when the list is shorter, 0 when empty.
double DistinctAt(const std::vector<double>& aValues, std::size_t i) {
  // Repeating the last value makes the difference of two missing neighbours 0, which SetPlateHoles
  // takes as the sign to use its fallback spacing.
  if (aValues.empty()) return 0;
  return aValues[std::min(i, aValues.size() - 1)];
}

}  // namespace

void TFixtureReinforcement::Init() {
  FCover = Millimetres(30);
  FStirrupDiameter = Millimetres(10);
  FStirrupSpacing = Millimetres(112);
  FStirrupBond = TBondConditionType::good;
  FCornerDiameter = Millimetres(28);
  FBars.clear();
}

void TFixtureReinforcement::Assign(const TFixtureReinforcement& aSource) {
  FCover = aSource.FCover;
  FStirrupDiameter = aSource.FStirrupDiameter;
  FStirrupSpacing = aSource.FStirrupSpacing;
  FStirrupBond = aSource.FStirrupBond;
  FCornerDiameter = aSource.FCornerDiameter;
  FBars.Assign(aSource.FBars);
}

// Shape, outline and edge distances must be in place before SetLayout, which computes the holes
// from them. The outline is cleared first so that SetOutline takes 400 mm instead of an earlier
// extent.
void TAnchorParameterFixture::Init() {
  FMaterial = TAnchorPlateBaseMaterialType::Concrete;
  FShape = TAnchorPlateShape::apsViereck;
  FOutline.clear();
  SetOutline(0, 0, true);
  FPlateThickness = Millimetres(5000);
  // The mounting distance starts from the data module's standard distance (set by the setter).
  FMountingDistance.SetValueInGlobalUnit(0, true);
  SetMountingType(TDuebelBiegungType::dbtUnterfuetterung);
  FMortar.FStrength = TMemberStrengthClassType::C30_37;
  FRestraintFactor = 2.0;
  FHoleEdgeDistanceX.SetValueInGlobalUnit(0, true);
  FHoleEdgeDistanceY.SetValueInGlobalUnit(0, true);
  SetLayout(TAnchorGroupLayout::agl_4);
  FConcrete.FStrength = TMemberStrengthClassType::C30_37;
  FReinforcement.Init();
}

// Copies the fields without the setters, since those would rebuild the holes instead of keeping
// the source's positions.
void TAnchorParameterFixture::Assign(const TAnchorParameterFixture& aSource) {
  FMaterial = aSource.FMaterial;
  FShape = aSource.FShape;
  FOutline.Assign(aSource.FOutline);
  FPlateThickness = aSource.FPlateThickness;
  FMountingType = aSource.FMountingType;
  FMountingDistance = aSource.FMountingDistance;
  FMortar.Assign(aSource.FMortar);
  FRestraintFactor = aSource.FRestraintFactor;
  FLayout = aSource.FLayout;
  FHoleCountX = aSource.FHoleCountX;
  FHoleCountY = aSource.FHoleCountY;
  FHoleEdgeDistanceX = aSource.FHoleEdgeDistanceX;
  FHoleEdgeDistanceY = aSource.FHoleEdgeDistanceY;
  FHoles.Assign(aSource.FHoles);
  FConcrete.Assign(aSource.FConcrete);
  FReinforcement.Assign(aSource.FReinforcement);
}

void TAnchorParameterFixture::SetMaterial(TAnchorPlateBaseMaterialType aValue) {
  FMaterial = aValue;
  // Coming from concrete, the plate rules read their spacings from the column-shoe holes still in
  // the list.
  SetHoles();
}

void TAnchorParameterFixture::SetShape(TAnchorPlateShape aValue) {
  FShape = aValue;
  if (aValue == TAnchorPlateShape::apsNone) {
    FPlateThickness.SetValueInGlobalUnit(0);
    // dbtNone and agl_1 are the values for which SetMountingType and SetLayout do not call
    // SetShape back, so the mutual calls end.
    SetMountingType(TDuebelBiegungType::dbtNone);
    SetLayout(TAnchorGroupLayout::agl_1);
  } else if (IsZero(FPlateThickness.GetValueInGlobalUnit())) {
    FPlateThickness.SetValueAndUnit(5000, TLengthUnit::lu_mm);
  }
  SetOutline(0, 0, false);
}

void TAnchorParameterFixture::SetMountingType(TDuebelBiegungType aValue) {
  FMountingType = aValue;
  if (aValue != TDuebelBiegungType::dbtNone) {
    // A distance already entered is kept. dbtNone resets it to 0, so choosing a type again starts
    // from the standard distance.
    if (IsZero(FMountingDistance.GetValueInGlobalUnit()))
      FMountingDistance.SetValueAndUnit(PositionContext().StdMountingDistance(), TLengthUnit::lu_mm);
    if (FShape == TAnchorPlateShape::apsNone) SetShape(TAnchorPlateShape::apsViereck);
  } else {
    FMountingDistance.SetValueInGlobalUnit(0);
  }
}

void TAnchorParameterFixture::SetLayout(TAnchorGroupLayout aValue) {
  FLayout = aValue;
  // Of the layouts, only agl_1 is accepted without a fixture. Any other turns apsNone into a
  // rectangle, and SetShape then reaches SetHoles through SetOutline with FLayout already stored.
  if (aValue == TAnchorGroupLayout::agl_1 || FShape != TAnchorPlateShape::apsNone) SetHoles();
  else SetShape(TAnchorPlateShape::apsViereck);
}

void TAnchorParameterFixture::SetHoleCountX(int aValue) {
  FHoleCountX = aValue;
  // A single row or column has exactly two holes: from 2 by 1, a value of 3 gives 3 by 2 and a
  // value of 1 gives 1 by 2. For layouts with fixed counts, such as agl_4, the column-shoe rules
  // then overwrite both counts.
  if (aValue < 2 || (aValue > 2 && FHoleCountY < 2)) FHoleCountY = 2;
  SetHoles();
}

void TAnchorParameterFixture::SetHoleCountY(int aValue) {
  FHoleCountY = aValue;
  if (aValue < 2 || (aValue > 2 && FHoleCountX < 2)) FHoleCountX = 2;
  SetHoles();
}

void TAnchorParameterFixture::SetOutline(double aWidth, double aLength, bool aSilent) {
  double width = aWidth;
  double length = aLength;
  if (FShape == TAnchorPlateShape::apsKreis) {
    // A circle has one diameter: a missing width takes the length and the other way round.
    if (!(aWidth > 1e-12)) width = aLength;
    // Both tests read the arguments, not the locals, so with neither given the current extent is
    // kept. With both given the width decides.
    if (!(aLength > 1e-12)) length = aWidth;
  }
  // The current extents must be read before the outline is cleared below.
  const double w = OutlineExtent(width, FOutline.DiffX(), 400);
  const double l = OutlineExtent(length, FOutline.DiffY(), 400);
  FOutline.clear();
  switch (FShape) {
    case TAnchorPlateShape::apsViereck:
      FOutline.New(w / 2, -l / 2);
      FOutline.New(w / 2, l / 2);
      FOutline.New(-w / 2, l / 2);
      FOutline.New(-w / 2, -l / 2);
      break;
    case TAnchorPlateShape::apsKreis:
      FOutline.AddPolygon(w, w, 64, -std::numbers::pi / 4);
      break;
    case TAnchorPlateShape::apsEllipse:
      FOutline.AddPolygon(w, l, 64, -std::numbers::pi / 4);
      break;
    default:
      break;
  }
  if (!aSilent) SetHoles();
}

void TAnchorParameterFixture::SetHoles() {
  switch (FMaterial) {
    case TAnchorPlateBaseMaterialType::Concrete:
      SetColumnShoeHoles();
      break;
    case TAnchorPlateBaseMaterialType::Steel:
    case TAnchorPlateBaseMaterialType::Wood:
    case TAnchorPlateBaseMaterialType::Aluminum:
      SetPlateHoles();
      break;
  }
}

void TAnchorParameterFixture::SetColumnShoeHoles() {
  FHoles.clear();
  if (FShape == TAnchorPlateShape::apsViereck) SetColumnShoeRectangle();
  else if (FShape == TAnchorPlateShape::apsKreis) SetColumnShoeCircle();
}

void TAnchorParameterFixture::SetColumnShoeRectangle() {
  using L = TAnchorGroupLayout;
  switch (FLayout) {
    case L::agl_2: FHoleCountX = 2, FHoleCountY = 1; break;
    case L::agl_4: case L::agl_4C: FHoleCountX = 2, FHoleCountY = 2; break;
    case L::agl_6: case L::agl_6C: FHoleCountX = 3, FHoleCountY = 2; break;
    case L::agl_8: case L::agl_8C: FHoleCountX = 3, FHoleCountY = 3; break;
    default:
      FHoleCountX = std::max(FHoleCountX, 1);
      FHoleCountY = std::max(FHoleCountY, 1);
      break;
  }
  const double eMin = PositionContext().MinAnchorEdgeDistance();
  // The entered distance is added to the minimum, so 0 places the holes exactly at it. With a
  // minimum of 50 and a centred width of 400, xl is -150 and xr is 150.
  const double ex = InMm(FHoleEdgeDistanceX) + eMin;
  const double ey = InMm(FHoleEdgeDistanceY) + eMin;
  const double xl = FOutline.MinX() + ex, xr = FOutline.MaxX() - ex;
  const double yb = FOutline.MinY() + ey, yt = FOutline.MaxY() - ey;
  const int nx = FHoleCountX, ny = FHoleCountY;
  // Intermediate holes are spaced evenly, measured from the origin where the outline is centred.
  auto xAt = [&](int t) { return (t - (nx - 1) / 2.0) * (xr - xl) / (nx - 1); };
  // Called only for ny of 3 or more, so the divisor is never 0; the same holds for xAt and nx.
  // With ny = 4 between -150 and 150, the inner rows lie at -50 and 50.
  auto yAt = [&](int u) { return (u - (ny - 1) / 2.0) * (yt - yb) / (ny - 1); };
  // Only the perimeter is filled: 3 by 3 gives 8 holes, without one in the centre.
  if (nx > 1 && ny > 1) {
    // Counter-clockwise from the bottom-left corner, each hole pointing into the group.
    FHoles.New(xl, yb, 45, false);
    for (int t = 1; t <= nx - 2; ++t) FHoles.New(xAt(t), yb, 90, false);
    FHoles.New(xr, yb, 135, false);
    for (int u = 1; u <= ny - 2; ++u) FHoles.New(xr, yAt(u), 180, false);
    FHoles.New(xr, yt, 225, false);
    for (int t = nx - 2; t >= 1; --t) FHoles.New(xAt(t), yt, 270, false);
    FHoles.New(xl, yt, 315, false);
    for (int u = ny - 2; u >= 1; --u) FHoles.New(xl, yAt(u), 0, false);
  } else if (nx == 1) {
    // A single column gets the bottom and top hole only, whatever ny is.
    const double x = (xl + xr) / 2;
    FHoles.New(x, yb, 90, false);
    FHoles.New(x, yt, 270, false);
  } else {
    const double y = (yb + yt) / 2;
    FHoles.New(xr, y, 180, false);
    FHoles.New(xl, y, 0, false);
  }
}

void TAnchorParameterFixture::SetColumnShoeCircle() {
  using L = TAnchorGroupLayout;
  switch (FLayout) {
    case L::agl_2: FHoleCountX = 2, FHoleCountY = 1; break;
    case L::agl_4: case L::agl_4C: FHoleCountX = 4, FHoleCountY = 2; break;
    case L::agl_6: case L::agl_6C: FHoleCountX = 6, FHoleCountY = 2; break;
    case L::agl_8: case L::agl_8C: FHoleCountX = 8, FHoleCountY = 2; break;
    default:
      // On a circle FHoleCountX is the number of holes around the ring. Odd numbers drop to the
      // next even one, with 2 as the least: 5 becomes 4, 1 becomes 2.
      FHoleCountX = std::max(2, FHoleCountX - FHoleCountX % 2);
      FHoleCountY = std::max(FHoleCountY, 1);
      break;
  }
  const double eMin = PositionContext().MinAnchorEdgeDistance();
  const double ex = InMm(FHoleEdgeDistanceX) + eMin;
  const double diameter = (FOutline.MaxX() - ex) - (FOutline.MinX() + ex);
  FHoles.AddPolygon(diameter, diameter, FHoleCountX, 0);
}

void TAnchorParameterFixture::SetPlateHoles() {
  // The spacings survive the change of layout: taken from the holes before they are rebuilt.
  const auto xs = DistinctAscending(FHoles, true);
  const auto ys = DistinctAscending(FHoles, false);
  // A missing first gap falls back to 300 mm, a missing second one to the first. Columns at -100
  // and 100 give 200 for both, so changing from agl_4 to agl_9 puts the columns at -200, 0 and
  // 200.
  double sx1 = DistinctAt(xs, 1) - DistinctAt(xs, 0);
  if (IsZero(sx1)) sx1 = 300;
  double sx2 = DistinctAt(xs, 2) - DistinctAt(xs, 1);
  if (IsZero(sx2)) sx2 = sx1;
  // The rows ascend, so sy1 is the lower gap and sy2 the upper one.
  double sy1 = DistinctAt(ys, 1) - DistinctAt(ys, 0);
  if (IsZero(sy1)) sy1 = 300;
  double sy2 = DistinctAt(ys, 2) - DistinctAt(ys, 1);
  if (IsZero(sy2)) sy2 = sy1;

  FHoles.clear();
  auto add = [&](double x, double y) { FHoles.New(x, y, 0, false); };
  using L = TAnchorGroupLayout;
  switch (FLayout) {
    case L::agl_1:
      add(0, 0);
      break;
    case L::agl_2:
      add(-sx1 / 2, 0), add(sx1 / 2, 0);
      break;
    case L::agl_3:
      add(-sx1, 0), add(0, 0), add(sx2, 0);
      break;
    case L::agl_4:
      add(-sx1 / 2, sy1 / 2), add(sx1 / 2, sy1 / 2), add(-sx1 / 2, -sy1 / 2), add(sx1 / 2, -sy1 / 2);
      break;
    case L::agl_6:
      add(-sx1, sy1 / 2), add(0, sy1 / 2), add(sx2, sy1 / 2);
      add(-sx1, -sy1 / 2), add(0, -sy1 / 2), add(sx2, -sy1 / 2);
      break;
    case L::agl_8:
      add(-sx1, sy2), add(0, sy2), add(sx2, sy2), add(-sx1, 0), add(sx2, 0);
      add(-sx1, -sy1), add(0, -sy1), add(sx2, -sy1);
      break;
    case L::agl_9:
      add(-sx1, sy2), add(0, sy2), add(sx2, sy2), add(-sx1, 0), add(0, 0), add(sx2, 0);
      add(-sx1, -sy1), add(0, -sy1), add(sx2, -sy1);
      break;
    default:
      break;
  }
  // Unequal gaps are laid out off centre: sx1 = 200 and sx2 = 300 give -200, 0, 300, which becomes
  // -250, -50, 250.
  CenterHoles();
}

void TAnchorParameterFixture::CenterHoles() {
  if (FHoles.empty()) return;  // no extent to centre
  const double dx = (FHoles.MinX() + FHoles.MaxX()) / 2;
  const double dy = (FHoles.MinY() + FHoles.MaxY()) / 2;
  for (auto& hole : FHoles) {
    hole->Fx -= dx;
    hole->Fy -= dy;
  }
}

double TAnchorParameterFixture::GetHoleSpacingX(int aIndex) const {
  const auto xs = DistinctAscending(FHoles, true);
  // The negative test has to come first: -1 cast to an unsigned size and increased by 1 wraps to 0
  // and could pass the second test.
  if (aIndex < 0 || static_cast<std::size_t>(aIndex) + 1 >= xs.size()) return 0;
  return MmToDisplayLength(xs[aIndex + 1] - xs[aIndex]);
}

double TAnchorParameterFixture::GetHoleSpacingY(int aIndex) const {
  const auto ys = DistinctAscending(FHoles, false);
  if (aIndex < 0 || static_cast<std::size_t>(aIndex) + 1 >= ys.size()) return 0;
  return MmToDisplayLength(ys[aIndex + 1] - ys[aIndex]);
}

void TAnchorParameterFixture::SetHoleSpacingX(int aIndex, double aValue) { SetHoleSpacing(true, aIndex, aValue); }
void TAnchorParameterFixture::SetHoleSpacingY(int aIndex, double aValue) { SetHoleSpacing(false, aIndex, aValue); }

void TAnchorParameterFixture::SetHoleSpacing(bool aX, int aIndex, double aValue) {
  const auto values = DistinctAscending(FHoles, aX);
  if (aIndex < 0 || static_cast<std::size_t>(aIndex) + 1 >= values.size()) return;
  const double a = values[aIndex], b = values[aIndex + 1];
  const double shift = DisplayLengthToMm(aValue) - (b - a);
  // All holes at or beyond b move by the change, which keeps the other gaps. Columns -150, 0, 150
  // with the first gap set to 200 mm become -150, 50, 200 and, once centred, -175, 25, 175. A
  // later SetHoles reads the gaps back for plates but recomputes column-shoe holes from the
  // outline.
  for (auto& hole : FHoles) {
    double& v = aX ? hole->Fx : hole->Fy;
    if (v > b || SameValue(v, b)) v += shift;
  }
  CenterHoles();
}

bool TAnchorParameterFixture::IsStandOff() const {
  // A mounting distance alone does not make a stand-off: dbtUnterfuetterung, the type set by Init,
  // has one and returns false here.
  return FMountingType == TDuebelBiegungType::dbtAbstandOhneKlemmung ||
         FMountingType == TDuebelBiegungType::dbtAbstandMitKlemmung;
}

TLengthRecord TAnchorParameterFixture::Thickness() const {
  // The distance is converted to the plate thickness's unit before adding, and the sum keeps that
  // unit.
  return TLengthRecord(FPlateThickness.FValue + FMountingDistance.GetValueIn(FPlateThickness.FUnit),
                       FPlateThickness.FUnit);
}

}  // namespace korvant
