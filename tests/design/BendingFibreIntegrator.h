#pragma once
// Test-only reference for the concrete compression zone: strips parallel to the neutral axis,
// each cut exactly from the outline, with the stress at the strip's centroid strain. The kinks
// of the law are strip borders, so the error falls with the square of the strip width.

#include <algorithm>
#include <vector>

#include "core/Polygon2D.h"
#include "design/bending/CalcTypeDefs.h"

namespace korvant::testing {

inline bending::TBendingResult2D FibreIntegrateConcrete(const bending::TConcreteMaterial& aConcrete,
                                                        const TPolygon& aPolygon, double aA, double aB, double aC,
                                                        int aStrips = 4000) {
  bending::TBendingResult2D r;
  if (aPolygon.Count() == 0) return r;
  if (aA == 0.0 && aB == 0.0) {
    const TMomentValues m = aPolygon.AllMomentValues(TPoint2D());
    const double s = aConcrete.SpannungByDehnung(aC);
    return {s * m.INTx0y0, s * m.INTx0y1, -s * m.INTx1y0};
  }
  double lo = 1e300, hi = -1e300;
  for (int i = 0; i < aPolygon.Count(); ++i) {
    const double e = aA * aPolygon[i].x + aB * aPolygon[i].y + aC;
    lo = std::min(lo, e);
    hi = std::max(hi, e);
  }
  std::vector<double> borders = {lo, hi};
  for (double kink : {-aConcrete.EpsShift, -aConcrete.EpsShift - aConcrete.SpannungKonstantAb})
    if (kink > lo && kink < hi) borders.push_back(kink);
  std::sort(borders.begin(), borders.end());
  TPolygon strip;
  for (std::size_t b = 0; b + 1 < borders.size(); ++b) {
    const int count = std::max(1, static_cast<int>(aStrips * (borders[b + 1] - borders[b]) / (hi - lo)));
    const double h = (borders[b + 1] - borders[b]) / count;
    for (int i = 0; i < count; ++i) {
      const double s0 = borders[b] + i * h, s1 = s0 + h;
      aPolygon.CutAboveLine(TGerade(-aA, -aB, s0 - aC), strip);
      strip.CutAboveLine(TGerade(aA, aB, aC - s1));
      if (strip.Count() == 0) continue;
      const TMomentValues m = strip.AllMomentValues(TPoint2D());
      if (m.INTx0y0 == 0.0) continue;
      const double xc = m.INTx1y0 / m.INTx0y0, yc = m.INTx0y1 / m.INTx0y0;
      const double sigma = aConcrete.SpannungByDehnung(aA * xc + aB * yc + aC);
      r = r + bending::TBendingResult2D{sigma * m.INTx0y0, sigma * m.INTx0y1, -sigma * m.INTx1y0};
    }
  }
  return r;
}

}  // namespace korvant::testing
