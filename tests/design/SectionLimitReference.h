#pragma once
// Test-only reference for the limit of a rectangular reinforced section under a normal force and
// a moment about one of its axes, worked independently of the solver: the EN 1992-1-1 laws written out
// again (parabola-rectangle concrete (3.17) with n = 2 and an optional strain shift, bilinear
// steel with its hardening line), strips across the depth and point bars that displace the
// concrete they sit in. A limit is found along the section's own equilibrium path: for each
// curvature the centre strain that carries the normal force is bisected (the force rises with
// that strain), and the curvature is bisected until the utilisation reaches the threshold. The
// utilisation counts as the column calculation counts it: the steel stress against f_yd, the
// concrete's extreme shortening against eps_cu2 and, where the whole section is compressed, the
// strain at the pivot (1 - eps_c2/eps_cu2 of the depth) against eps_c2; the concrete's strains
// taken in the shifted law.

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "design/bending/CalcBendingParameter.h"

namespace korvant::testing {

struct TLimitBar {
  double Y = 0.0;      // m
  double As = 0.0;     // m²
  double E = 0.0;      // Pa
  double Fyd = 0.0;    // Pa
  double Fud = 0.0;    // Pa, the stress at EpsUd
  double EpsUd = 0.0;
};

struct TLimitSection {
  double Width = 0.0;  // m, extent in x
  double YMin = 0.0, YMax = 0.0;  // m
  double Fcd = 0.0;    // Pa
  double EpsC2 = 0.002, EpsCu2 = 0.0035, Shift = 0.0;
  std::vector<TLimitBar> Bars;

  // The section of a bending input (mm, N/mm²); its outline must be an axis-parallel rectangle.
  // With aAboutY the moment is the one about the y axis (the section turned by a right angle:
  // x takes the place of y).
  static TLimitSection From(const TCalcParameter& aParameter, bool aAboutY = false) {
    TLimitSection s;
    const auto& outline = aParameter.Member().List;
    if (outline.size() != 4) throw std::runtime_error("the reference takes rectangles only");
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    auto turned = [&](const TPoint2D& p) { return aAboutY ? TPoint2D(p.y, p.x) : p; };
    for (const TPoint2D& q : outline) {
      const TPoint2D p = turned(q);
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    for (const TPoint2D& q : outline) {
      const TPoint2D p = turned(q);
      if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) throw std::runtime_error("not a rectangle");
    }
    s.Width = (x1 - x0) / 1000.0;
    s.YMin = y0 / 1000.0;
    s.YMax = y1 / 1000.0;
    const TParameterConcrete& c = aParameter.Concrete();
    s.Fcd = c.Alphacc * c.fck / c.GammaMc * 1e6;
    s.EpsC2 = c.epsilonc2;
    s.EpsCu2 = c.epsiloncu2;
    s.Shift = c.DeltaEpsilonStart;
    for (const auto& item : aParameter.Reinforcement().Items)
      s.Bars.push_back({turned(item->Position).y / 1000.0, item->As_ / 1e6, item->E * 1e6, item->fyk / item->GammaS * 1e6,
                        item->ftkcal / item->GammaS * 1e6, item->Epsolonud});
    return s;
  }

  double ConcreteStress(double aEps) const {
    const double shortening = -(aEps + Shift);  // positive in compression, EN 1992-1-1 (3.17)
    if (shortening <= 0.0) return 0.0;
    if (shortening >= EpsC2) return -Fcd;
    const double r = 1.0 - shortening / EpsC2;
    return -Fcd * (1.0 - r * r);
  }
  static double SteelStress(const TLimitBar& aBar, double aEps) {
    const double epsY = aBar.Fyd / aBar.E;
    const double e = std::fabs(aEps);
    const double sigma = e <= epsY ? aBar.E * e : aBar.Fyd + (aBar.Fud - aBar.Fyd) * (e - epsY) / (aBar.EpsUd - epsY);
    return aEps < 0.0 ? -sigma : sigma;
  }

  // N (kN) and Mx = integral of sigma * y (kNm) of the plane eps(y) = aK * y + aC.
  void Forces(double aK, double aC, double& aN, double& aM, int aStrips = 1000) const {
    double n = 0.0, m = 0.0;
    const double h = (YMax - YMin) / aStrips;
    for (int i = 0; i < aStrips; ++i) {
      const double y = YMin + (i + 0.5) * h;
      const double f = ConcreteStress(aK * y + aC) * Width * h;
      n += f;
      m += f * y;
    }
    for (const TLimitBar& bar : Bars) {
      const double eps = aK * bar.Y + aC;
      const double f = (SteelStress(bar, eps) - ConcreteStress(eps)) * bar.As;
      n += f;
      m += f * bar.Y;
    }
    aN = n / 1000.0;
    aM = m / 1000.0;
  }

  // The centre strain at which the plane of curvature aK carries aN (kN).
  double CentreStrain(double aK, double aN) const {
    double lo = -0.2, hi = 0.2;
    for (int i = 0; i < 64; ++i) {
      const double c = 0.5 * (lo + hi);
      double n, m;
      Forces(aK, c, n, m);
      (n < aN ? lo : hi) = c;
    }
    return 0.5 * (lo + hi);
  }

  // Per cent.
  double Utilisation(double aK, double aC) const {
    double u = 0.0;
    for (const TLimitBar& bar : Bars) u = std::max(u, std::fabs(SteelStress(bar, aK * bar.Y + aC)) / bar.Fyd);
    // The law's own strains at the most (y min for aK > 0) and the least compressed edge.
    const double most = std::min(aK * YMin, aK * YMax) + aC + Shift;
    const double least = std::max(aK * YMin, aK * YMax) + aC + Shift;
    u = std::max(u, -most / EpsCu2);
    if (least <= 0.0) u = std::max(u, -(most + (1.0 - EpsC2 / EpsCu2) * (least - most)) / EpsC2);
    return u * 100.0;
  }

  // The largest moment (kNm, positive: compression at y min) at which the section carries aN (kN)
  // with the utilisation at aThreshold (per cent); NaN where aN alone exceeds it.
  double MomentCapacity(double aN, double aThreshold = 100.0) const {
    auto along = [&](double aK, double& aM) {
      const double c = CentreStrain(aK, aN);
      double n;
      Forces(aK, c, n, aM);
      return Utilisation(aK, c);
    };
    double m = 0.0;
    if (along(0.0, m) > aThreshold) return std::numeric_limits<double>::quiet_NaN();
    double lo = 0.0, hi = 1e-4;
    while (along(hi, m) <= aThreshold) {
      lo = hi;
      hi *= 2.0;
      if (hi > 10.0) throw std::runtime_error("no limit along the path");
    }
    for (int i = 0; i < 44; ++i) {
      const double k = 0.5 * (lo + hi);
      (along(k, m) <= aThreshold ? lo : hi) = k;
    }
    along(lo, m);
    return m;
  }
};

}  // namespace korvant::testing
