#include "catalog/PsiValueTable.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "core/FloatCompare.h"

namespace korvant {

namespace {

// Equality with a relative tolerance of 1e-16: in effect the stored catalogue value itself.
bool SameMarker(double value, double marker) { return SameValue(value, marker, marker * 1e-16); }

// Linear interpolation over the class points (x[i], y[i]); x ascending, value within range.
double Interpolate(const std::array<double, 7>& x, const std::array<double, 7>& y, double at) {
  for (std::size_t i = 1; i < x.size(); ++i)
    if (at <= x[i]) return (y[i] - y[i - 1]) * (at - x[i - 1]) / (x[i] - x[i - 1]) + y[i - 1];
  return y.back();
}

void RequireFinite(double strength) {
  if (!std::isfinite(strength))
    throw std::domain_error("psi_c: the concrete strength is not a finite number");
}

}  // namespace

double TPsiValueTable::GetPsiValue(TMemberStrengthClassType aMemberStrengthClassType) const {
  const auto it = FValues.find(aMemberStrengthClassType);
  return it == FValues.end() ? 0.0 : it->second;
}

void TPsiValueTable::SetPsiValue(TMemberStrengthClassType aMemberStrengthClassType, double aValue) {
  FValues[aMemberStrengthClassType] = aValue;
}

double TPsiValueTable::InterpolateByFck(double fck) const {
  RequireFinite(fck);
  const double p20 = psiC20_25(), p50 = psiC50_60();
  const double sqrt06 = std::sqrt(0.6);
  if (SameMarker(p50, 1.58)) return std::sqrt(fck / 20.0);
  if (fck <= 20) return (p20 - sqrt06) * (fck - 12.0) / 8.0 + sqrt06;
  if (SameMarker(p50, 1.0)) return 1.0;
  // Above C50/60 the table gives no value; C20/25's is the lower one for rising tables.
  if (fck > 50) return p20;
  return Interpolate({20, 25, 30, 35, 40, 45, 50},
                     {p20, psiC25_30(), psiC30_37(), psiC35_45(), psiC40_50(), psiC45_55(), p50},
                     fck);
}

double TPsiValueTable::InterpolateByCube(double fck_cube) const {
  RequireFinite(fck_cube);
  const double p20 = psiC20_25(), p50 = psiC50_60();
  const double sqrt06 = std::sqrt(0.6);
  if (SameMarker(p50, 1.55)) return std::sqrt(fck_cube / 25.0);
  if (SameMarker(p50, 1.0)) return 1.0;
  if (fck_cube <= 25) return (p20 - sqrt06) * (fck_cube - 15.0) / 10.0 + sqrt06;
  if (fck_cube > 60) return p20;
  return Interpolate({25, 30, 37, 45, 50, 55, 60},
                     {p20, psiC25_30(), psiC30_37(), psiC35_45(), psiC40_50(), psiC45_55(), p50},
                     fck_cube);
}

}  // namespace korvant
