/*
 * Turns a position's wind settings into characteristic forces and moments about the underside of
 * the joint. CreateWindLoadsColumn picks the shape, the constructors copy the inputs, and
 * CalcWindLoads fills the results, which stay at their zero defaults until it has run. It first
 * calls CalcBasicPressure, since PeakPressure reads the FQb set there, and then sums the strips
 * that ForEachStrip delivers. The functions in windloads hold no state and do the table and curve
 * work.
 */
#include "design/results/ColumnCalcWindLoads.h"

#include <algorithm>
#include <cmath>

#include "design/model/AnchorParameterPosition.h"
#include "design/model/LengthValues.h"

namespace korvant {

namespace windloads {

double BasicVelocity(TWindZoneType aZone) {
  switch (aZone) {
    case TWindZoneType::WZ1: return 22.5;
    case TWindZoneType::WZ2: return 25.0;
    case TWindZoneType::WZ3: return 27.5;
    case TWindZoneType::WZ4: return 30.0;
    case TWindZoneType::None: break;
  }
  return 0.0;
}

double BasicVelocityPressure(TWindZoneType aZone) {
  switch (aZone) {
    case TWindZoneType::WZ1: return 0.32;
    case TWindZoneType::WZ2: return 0.39;
    case TWindZoneType::WZ3: return 0.47;
    case TWindZoneType::WZ4: return 0.56;
    case TWindZoneType::None: break;
  }
  return 0.0;
}

double PeakVelocityPressure(TTerrainCategoryType aCategory, double aQb, double aHeight) {
  // Exactly 300 m is still accepted. Without a category the height is not checked, because the
  // result is 0 anyway.
  if (aCategory != TTerrainCategoryType::None && aHeight > cProfileTopM)
    throw EWindLoadError("The wind profiles end at 300 m above ground; the wind load cannot be determined");
  const double zRatio = aHeight / 10.0;
  switch (aCategory) {
    case TTerrainCategoryType::NorthIsland:
      // The North Sea islands have absolute values, independent of the zone.
      if (aHeight <= 2.0) return 1.1;
      // aQb plays no part here. At 20 m this gives 1.5 · 2^0.19 ≈ 1.71 kN/m².
      return 1.5 * std::pow(zRatio, 0.19);
    case TTerrainCategoryType::CoastalBalticIsland:
      if (aHeight <= 4.0) return 1.8 * aQb;
      if (aHeight <= 50.0) return 2.3 * aQb * std::pow(zRatio, 0.27);
      return 2.6 * aQb * std::pow(zRatio, 0.19);
    case TTerrainCategoryType::Inland:
      if (aHeight <= 7.0) return 1.5 * aQb;
      // With aQb = 0.39 at 10 m the ratio is 1, so the pressure is 1.7 · 0.39 ≈ 0.66 kN/m².
      if (aHeight <= 50.0) return 1.7 * aQb * std::pow(zRatio, 0.37);
      return 2.1 * aQb * std::pow(zRatio, 0.24);
    case TTerrainCategoryType::None: break;
  }
  return 0.0;
}

double PsiLambda(double aLambda) {
  // The clamp also keeps the logarithm away from zero and negative arguments. The two fits do not
  // meet exactly at 10 (0.699 and 0.689); 10 itself belongs to the first.
  const double lambda = std::clamp(aLambda, 2.0, 70.0);
  if (lambda <= 10.0) return 0.0435 * std::log(lambda) + 0.5991;
  return 0.1177 * std::log(lambda) + 0.4184;
}

double EffectiveSlenderness(double aHeight, double aWidth, bool aCircular) {
  const double h = aHeight;
  double factor;
  // Between 15 m and 50 m the factor falls linearly, for a rectangle from 2.0 to 1.4: at 32.5 m it
  // is 2.0 - 17.5 · 0.6 / 35 = 1.7. A column 6 m high and 0.4 m wide gets 2.0 · 6 / 0.4 = 30.
  // aWidth must be above zero, which both CalcWindLoads methods check first.
  if (h >= 50.0) factor = aCircular ? 0.7 : 1.4;
  else if (h >= 15.0) factor = aCircular ? 1.0 - (h - 15.0) * 0.3 / 35.0 : 2.0 - (h - 15.0) * 0.6 / 35.0;
  else factor = aCircular ? 1.0 : 2.0;
  return std::min(factor * h / aWidth, 70.0);
}

double RectangleForceCoefficient(double aDepthByWidth) {
  const double ratio = std::clamp(aDepthByWidth, 0.1, 10.0);
  // The branches meet at their limits, at about 2.0 for 0.2, 2.4 for 0.7 and 1.0 for 5, so a small
  // change of the section causes no jump. A change to one constant would break that.
  if (ratio <= 0.2) return 2.0;
  if (ratio <= 0.7) return 0.3193 * std::log(ratio) + 2.5139;
  if (ratio <= 5.0) return -0.7121 * std::log(ratio) + 2.146;
  return -0.1443 * std::log(ratio) + 1.2322;
}

double CircleForceCoefficient(double aReynolds, double aDiameter, double aRoughnessMm) {
  // This return also covers a Reynolds number of 0, for which the power and logarithm below have
  // no usable value. The curve below starts at the same 1.2.
  if (aReynolds <= 181435.0) return 1.2;
  const double re6 = aReynolds / 1.0e6;
  // The roughness comes in mm and the diameter in m: 0.2 mm on 0.4 m gives 0.0005. At a Reynolds
  // number of one million, rough is then about 0.79 and exceeds lower, which is 0.11.
  const double kByB = (aRoughnessMm / 1000.0) / aDiameter;
  const double lower = 0.11 / std::pow(re6, 1.4);
  const double rough = 1.2 + 0.18 * std::log10(10.0 * kByB) / (1.0 + 0.4 * std::log10(re6));
  return std::max(lower, rough);
}

}  // namespace windloads

namespace {

// The fixture's plate thickness carries the column length; the cross-section comes from the
// fixture outline.
double ColumnLengthMm(const TAnchorParameterPosition& aPosition) { return InMm(aPosition.FFixture.FPlateThickness); }

}  // namespace

TCustomWindLoadsColumn::TCustomWindLoadsColumn(const TAnchorParameterPosition& aPosition) {
  const TWindLoad& wind = aPosition.FLoad.FWind;
  Abminderung = wind.FReductionFactor;
  WindLoadZone = wind.FZone;
  Category = wind.FCategory;
  Height = Millimetres(ColumnLengthMm(aPosition));
  MoutingDistance = Millimetres(InMm(aPosition.FFixture.FMountingDistance));
  HeightOverGOK = TLengthRecord_Large(wind.FHeightAboveGround.GetValueIn(TLengthUnit_Large::lu_m),
                                      TLengthUnit_Large::lu_m);
}

// The reduction factor enters here once, so strip forces and the wind speed in CalcCf both use the
// reduced pressure.
double TCustomWindLoadsColumn::PeakPressure(double aHeightAboveGround) const {
  return windloads::PeakVelocityPressure(Category, FQb, aHeightAboveGround) * Abminderung;
}

void TCustomWindLoadsColumn::CalcBasicPressure() {
  Vb0 = windloads::BasicVelocity(WindLoadZone);
  Qb0 = windloads::BasicVelocityPressure(WindLoadZone);
  Vb = Vb0 * Cdir * Cseason;
  // The factor 0.001 turns N/m² into kN/m². For WZ2 this is 0.5 · 1.25 · 25² · 0.001 ≈ 0.391; the
  // tabulated Qb0 does not enter the loads.
  FQb = 0.5 * AirDensity * Vb * Vb * 0.001;
}

template <class F>
void TCustomWindLoadsColumn::ForEachStrip(F&& aStrip) const {
  const double z0 = HeightOverGOK.GetValueIn(TLengthUnit_Large::lu_m);
  const double dz = InMm(Height) / 1000.0 / windloads::cStripCount;
  const double joint = InMm(MoutingDistance) / 1000.0;
  // A fixed strip count: stepping z until it reaches the top could add a 101st strip when the
  // sum of the steps falls short of the top by rounding.
  for (int i = 1; i <= windloads::cStripCount; ++i) {
    const double rise = i * dz;
    const double z = z0 + rise;
    // The pressure is taken at the strip's top but the lever at its middle. For a 6 m column on a
    // 50 mm joint, dz is 0.06 m, the first lever 0.06 + 0.05 - 0.03 = 0.08 m and the last 6.02 m.
    aStrip(z, PeakPressure(z), dz, rise + joint - dz / 2.0);
  }
}

TWindLoadsColumnRect::TWindLoadsColumnRect(const TAnchorParameterPosition& aPosition)
    : TCustomWindLoadsColumn(aPosition) {
  Length = Millimetres(aPosition.FFixture.FOutline.DiffX());
  Width = Millimetres(aPosition.FFixture.FOutline.DiffY());
  ArefX = InMm(Width) * InMm(Height) / 1.0e6;
  ArefY = InMm(Length) * InMm(Height) / 1.0e6;
}

void TWindLoadsColumnRect::CalcWindLoads() {
  CalcBasicPressure();
  const double h = InMm(Height) / 1000.0;
  const double length = InMm(Length) / 1000.0;
  const double width = InMm(Width) / 1000.0;
  // The strips add to these sums, so they must be cleared for a repeated call, and before the
  // early return so that no old result survives it.
  Vxk = Vyk = Mxk = Myk = 0;
  // A column without extent catches no wind (and its ratios have no value).
  if (length <= 0 || width <= 0) return;
  LambdaX = windloads::EffectiveSlenderness(h, width, false);
  LambdaY = windloads::EffectiveSlenderness(h, length, false);
  PsiLambdaX = windloads::PsiLambda(LambdaX);
  PsiLambdaY = windloads::PsiLambda(LambdaY);
  PsiR = 1.0;
  // Wind in x meets Width and runs along Length; in y the roles swap. With Length 0.8 m and Width
  // 0.4 m the ratios are 2 and 0.5, and the coefficients about 1.65 and 2.29.
  Cf0X = windloads::RectangleForceCoefficient(length / width);
  Cf0Y = windloads::RectangleForceCoefficient(width / length);
  CfX = Cf0X * PsiR * PsiLambdaX;
  CfY = PsiR * Cf0Y * PsiLambdaY;
  ForEachStrip([&](double, double q, double dz, double lever) {
    const double fx = q * dz * width * CfX * CsCd;
    const double fy = q * dz * length * CfY * CsCd;
    Vxk += fx;
    Myk += fx * lever;
    Vyk += fy;
    // A force in x turns the column about y, and a force in y about x. The minus sign follows the
    // right-hand rule for a force acting above the reference point.
    Mxk -= fy * lever;
  });
}

TWindLoadsColumnCirc::TWindLoadsColumnCirc(const TAnchorParameterPosition& aPosition)
    : TCustomWindLoadsColumn(aPosition) {
  Diameter = Millimetres(aPosition.FFixture.FOutline.DiffX());
  Aref = InMm(Diameter) * InMm(Height) / 1.0e6;
}

double TWindLoadsColumnCirc::CalcCf(double aHeightAboveGround) {
  const double b = InMm(Diameter) / 1000.0;
  Lambda = windloads::EffectiveSlenderness(InMm(Height) / 1000.0, b, true);
  PsiLambdaR = windloads::PsiLambda(Lambda);
  // Solves q = ½ρv² for v, with q brought from kN/m² to N/m²: 0.5 kN/m² gives about 28.3 m/s. FQb
  // must already be set.
  const double v = std::sqrt(2.0 * PeakPressure(aHeightAboveGround) * 1000.0 / AirDensity);
  Reynold = b * v / Ny;
  Cf = windloads::CircleForceCoefficient(Reynold, b, k) * PsiLambdaR;
  return Cf;
}

void TWindLoadsColumnCirc::CalcWindLoads() {
  CalcBasicPressure();
  const double b = InMm(Diameter) / 1000.0;
  Vk = Mk = 0;
  if (b <= 0) return;
  ForEachStrip([&](double z, double q, double dz, double lever) {
    // CalcCf runs per strip because the Reynolds number grows with the pressure. Its fields
    // therefore end up holding the values of the topmost strip.
    const double force = q * dz * b * CalcCf(z) * CsCd;
    Vk += force;
    Mk += force * lever;
  });
}

bool WindLoadsApply(const TAnchorParameterPosition& aPosition) {
  const TAnchorPlateShape shape = aPosition.FFixture.Shape();
  return aPosition.FLoad.FWind.FConsider && aPosition.FDesignStandard == TDesignStandardType::EN1992_DEU &&
         (shape == TAnchorPlateShape::apsViereck || shape == TAnchorPlateShape::apsKreis) &&
         aPosition.FFixture.Layout() != TAnchorGroupLayout::agl_2;
}

// Matches the height of the last strip's top apart from rounding, so it can be compared with
// cProfileTopM before calculating.
double ColumnTopAboveGround(const TAnchorParameterPosition& aPosition) {
  return aPosition.FLoad.FWind.FHeightAboveGround.GetValueIn(TLengthUnit_Large::lu_m) +
         ColumnLengthMm(aPosition) / 1000.0;
}

std::unique_ptr<TCustomWindLoadsColumn> CreateWindLoadsColumn(const TAnchorParameterPosition& aPosition) {
  // Shapes other than the circle become a rectangle without complaint; WindLoadsApply is what
  // limits the shapes to these two.
  if (aPosition.FFixture.Shape() == TAnchorPlateShape::apsKreis)
    return std::make_unique<TWindLoadsColumnCirc>(aPosition);
  return std::make_unique<TWindLoadsColumnRect>(aPosition);
}

}  // namespace korvant
