#pragma once
// Wind on a free-standing precast column in the mounting state, after EN 1991-1-4 with the
// German national annex: basic and peak velocity pressure, force coefficients with the
// end-effect factor, and the characteristic force and its moment about the underside of the
// joint, summed over 100 horizontal strips of the column.
//
// Units: column dimensions and the joint in mm, heights above ground in m, velocities in m/s,
// pressures in kN/m², density in kg/m³, forces in kN, moments in kNm.

#include <memory>
#include <stdexcept>

#include "core/CustomUnitsRecords.h"
#include "design/model/AnchorTypes.h"

namespace korvant {

class TAnchorParameterPosition;

class EWindLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace windloads {

inline constexpr int cStripCount = 100;

// Basic wind velocity v_b,0 (m/s) and basic velocity pressure q_b,0 (kN/m²) of a wind zone;
// both 0 for no zone.
double BasicVelocity(TWindZoneType aZone);
double BasicVelocityPressure(TWindZoneType aZone);
inline constexpr double cProfileTopM = 300.0;

// Peak velocity pressure q_p(z) in kN/m² at aHeight m above ground (the annex's simplified
// mixed profiles), before any reduction; 0 for no category. The profiles end at 300 m: above
// that EWindLoadError is raised (the global checks refuse such a column before).
double PeakVelocityPressure(TTerrainCategoryType aCategory, double aQb, double aHeight);
// End-effect factor ψ_λ of the effective slenderness. Below λ = 2 the fit's value at 2 is
// taken (the standard's curve falls towards smaller λ, so this is on the safe side); from 70 on
// the value at 70.
double PsiLambda(double aLambda);
// Effective slenderness λ of a rectangular (aCircular false) or circular column of height h and
// width b across the wind (both m), at most 70.
double EffectiveSlenderness(double aHeight, double aWidth, bool aCircular);
// Force coefficient c_f,0 of a rectangular section without rounded corners, d/b the ratio of
// the depth along the wind to the width across it. Outside 0.1 … 10 the value at the nearer
// limit (the curve is flat below 0.1 and falls beyond 10, so both are on the safe side).
double RectangleForceCoefficient(double aDepthByWidth);
// Force coefficient c_f,0 of a circular cylinder of diameter b (m) and surface roughness k
// (mm) at the Reynolds number aReynolds.
double CircleForceCoefficient(double aReynolds, double aDiameter, double aRoughnessMm);

}  // namespace windloads

// The common part: what the position says about wind and where the column stands.
class TCustomWindLoadsColumn {
 public:
  explicit TCustomWindLoadsColumn(const TAnchorParameterPosition& aPosition);
  virtual ~TCustomWindLoadsColumn() = default;

  virtual void CalcWindLoads() = 0;

  double Qb() const { return FQb; }
  // q_p(z) with the position's reduction factor applied, kN/m².
  double PeakPressure(double aHeightAboveGround) const;

  TLengthRecord_Large HeightOverGOK;  // foot of the column above ground
  TLengthRecord MoutingDistance;      // thickness of the joint
  TWindZoneType WindLoadZone = TWindZoneType::None;
  TTerrainCategoryType Category = TTerrainCategoryType::None;
  TLengthRecord Height;  // length of the column
  double Vb0 = 0;        // m/s
  double Qb0 = 0;        // kN/m², shown only
  double Cdir = 1.0;
  double Cseason = 1.0;
  double AirDensity = 1.25;  // kg/m³
  double Vb = 0;             // m/s
  double FQb = 0;            // kN/m²
  double CsCd = 1.0;
  double Abminderung = 1.0;

 protected:
  // v_b and q_b from the zone.
  void CalcBasicPressure();
  // Calls aStrip(z, q, Δz, e) for each of the 100 strips from the foot upwards: the height of
  // the strip's top above ground (m), the peak pressure there (kN/m²), the strip height (m) and
  // the lever arm of the strip's middle about the underside of the joint (m).
  template <class F>
  void ForEachStrip(F&& aStrip) const;
};

class TWindLoadsColumnRect : public TCustomWindLoadsColumn {
 public:
  explicit TWindLoadsColumnRect(const TAnchorParameterPosition& aPosition);
  void CalcWindLoads() override;

  TLengthRecord Length;  // x extent of the column
  TLengthRecord Width;   // y extent of the column
  double ArefX = 0;      // m², reference area of wind in x: Width · Height
  double ArefY = 0;      // m², reference area of wind in y: Length · Height
  double LambdaX = 0;
  double LambdaY = 0;
  double PsiLambdaX = 0;
  double PsiLambdaY = 0;
  double PsiR = 1.0;
  double Cf0X = 0;
  double CfX = 0;
  double Cf0Y = 0;
  double CfY = 0;
  double Vxk = 0;  // kN
  double Vyk = 0;  // kN
  double Mxk = 0;  // kNm
  double Myk = 0;  // kNm
};

class TWindLoadsColumnCirc : public TCustomWindLoadsColumn {
 public:
  explicit TWindLoadsColumnCirc(const TAnchorParameterPosition& aPosition);
  void CalcWindLoads() override;
  // Coefficient at the height z above ground (m); sets Lambda, PsiLambdaR and Reynold.
  double CalcCf(double aHeightAboveGround);

  TLengthRecord Diameter;
  double Aref = 0;  // m², Diameter · Height
  double Lambda = 0;
  double PsiLambdaR = 0;
  double Cf = 0;
  double k = 0.2;      // equivalent surface roughness, mm
  double Ny = 1.5e-5;  // kinematic viscosity of air, m²/s
  double Reynold = 0;
  double Vk = 0;  // kN
  double Mk = 0;  // kNm
};

// Whether the mounting state of the position gets wind cases: wind on, German annex, a
// rectangular or circular column, and not two column shoes (which have no mounting state).
bool WindLoadsApply(const TAnchorParameterPosition& aPosition);
// Height of the column's top above ground, m.
double ColumnTopAboveGround(const TAnchorParameterPosition& aPosition);

// The wind object for the position's column: circular for a circular outline, else rectangular.
std::unique_ptr<TCustomWindLoadsColumn> CreateWindLoadsColumn(const TAnchorParameterPosition& aPosition);

}  // namespace korvant
