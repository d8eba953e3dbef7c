// The bending model: input assignment, material laws, the compression-zone integral against
// hand calculations and a strip integration, and the result lists.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "design/bending/CalcBendingParameter.h"
#include "design/bending/CalcBendingResult.h"
#include "design/bending/CalcTypeDefs.h"
#include "tests/design/BendingFibreIntegrator.h"

namespace korvant {
namespace {

using BendingForces = bending::TBendingResult2D;
using BendingConcrete = bending::TConcreteMaterial;

constexpr double kBendingFcd = 17e6;  // C30/37, alpha_cc 0.85, gamma_c 1.5, in Pa
// eps_c2 of C70/85 = 2.0 + 0.085 * 20^0.53 per mille, n = 1.4 + 23.4 * 0.2^4.
const double kBendingC70Eps = 0.002 + 0.000085 * std::pow(20.0, 0.53);
const double kBendingC70N = 1.4 + 23.4 * std::pow(0.2, 4);

TPolygon BendingSquare400() { return TPolygon({{-0.2, -0.2}, {0.2, -0.2}, {0.2, 0.2}, {-0.2, 0.2}}); }

TPolygon BendingCircle33(double aRadius) {
  TPolygon p;
  for (int i = 0; i < 33; ++i) {
    const double a = 2.0 * std::numbers::pi * i / 33.0;
    p.Add({aRadius * std::cos(a) + 0.03, aRadius * std::sin(a) - 0.02});
  }
  return p;
}

// An L: not convex, and off the origin.
TPolygon BendingLShape() {
  return TPolygon({{0.0, 0.0}, {0.5, 0.0}, {0.5, 0.15}, {0.2, 0.15}, {0.2, 0.45}, {0.0, 0.45}});
}

BendingConcrete BendingLaw(double aEpsC2 = 0.002, double aN = 2.0, double aShift = 0.0) {
  BendingConcrete c;
  c.InitValues(kBendingFcd, aEpsC2, 0.0035, aShift, aN);
  return c;
}

TEST(BendingConcreteLaw, BranchPoints) {
  const BendingConcrete c = BendingLaw();
  EXPECT_DOUBLE_EQ(c.SpannungByDehnung(-0.002), -kBendingFcd);
  EXPECT_DOUBLE_EQ(c.SpannungByDehnung(-0.001), -0.75 * kBendingFcd);
  EXPECT_DOUBLE_EQ(c.SpannungByDehnung(-0.01), -kBendingFcd);  // no cut-off beyond eps_cu2
  EXPECT_EQ(c.SpannungByDehnung(0.0), 0.0);
  EXPECT_EQ(c.SpannungByDehnung(0.001), 0.0);
  EXPECT_FALSE(c.UseTension);
  EXPECT_DOUBLE_EQ(c.ecu2(), 0.0035);

  // The shift moves the whole law: -0.0015 shifted by -0.0005 is the crown of the parabola.
  const BendingConcrete shifted = BendingLaw(0.002, 2.0, -0.0005);
  EXPECT_DOUBLE_EQ(shifted.SpannungByDehnung(-0.0015), -kBendingFcd);
  EXPECT_DOUBLE_EQ(shifted.SpannungByDehnung(0.0005), 0.0);
  EXPECT_DOUBLE_EQ(shifted.ecu2(), 0.003);

  // The high-strength exponent at half the crown strain.
  const BendingConcrete high = BendingLaw(kBendingC70Eps, kBendingC70N);
  EXPECT_NEAR(high.SpannungByDehnung(-0.5 * kBendingC70Eps), -kBendingFcd * (1.0 - std::pow(0.5, kBendingC70N)), 1e-6);
  EXPECT_DOUBLE_EQ(high.SpannungByDehnung(-kBendingC70Eps), -kBendingFcd);
}

TEST(BendingSteelLaw, ElasticHardeningAndPlastic) {
  bending::TSteelMaterial s;
  const double fyd = 500.0 / 1.15, ftd = 525.0 / 1.15;
  s.InitValues(200000e6, fyd * 1e6, ftd * 1e6, 0.025, fyd);
  const double eps1 = fyd / 200000.0;
  EXPECT_DOUBLE_EQ(s.Eps1, eps1);
  EXPECT_DOUBLE_EQ(s.SpannungByDehnung(eps1), fyd * 1e6);  // the yield strain is elastic
  EXPECT_DOUBLE_EQ(s.SpannungByDehnung(-0.001), -200e6);
  const double slope = (ftd - fyd) * 1e6 / (0.025 - eps1);
  EXPECT_NEAR(s.SpannungByDehnung(-0.025), -ftd * 1e6, 1e-3);
  // The hardening line goes on beyond eps_ud.
  EXPECT_NEAR(s.SpannungByDehnung(0.045), fyd * 1e6 + slope * (0.045 - eps1), 1e-3);

  bending::TSteelMaterial plastic;
  plastic.InitValues(200000e6, fyd * 1e6, fyd * 1e6, 0.025, fyd);
  EXPECT_EQ(plastic.EModul2, 0.0);
  EXPECT_DOUBLE_EQ(plastic.SpannungByDehnung(0.02), fyd * 1e6);
  bending::TSteelMaterial flat;
  flat.InitValues(200000e6, fyd * 1e6, ftd * 1e6, eps1, fyd);
  EXPECT_EQ(flat.EModul2, 0.0);
}

// Rectangle 400 x 400 mm, neutral axis at mid-depth, top fibre at eps_cu2 = 3.5 per mille:
// the stress block has alpha_R = 1 - eps_c2 / (3 eps_cu2) = 17/21 and its resultant lies
// k_a = 99/238 of the depth below the top fibre.
TEST(BendingCompressionZone, RectangleStressBlockByHand) {
  const BendingConcrete c = BendingLaw();
  const BendingForces r = c.CalcKraftUndMomentDruck(BendingSquare400(), 0.0, -0.0175, 0.0);
  const double n = -17.0 / 21.0 * 0.4 * 0.2 * kBendingFcd;
  EXPECT_NEAR(r.N, n, 1e-6);
  EXPECT_NEAR(r.Mx, n * (0.2 - 99.0 / 238.0 * 0.2), 1e-6);
  EXPECT_NEAR(r.My, 0.0, 1e-6);

  // The same block turned by 90 degrees: compression at x = +0.2 gives My = -N * x_c.
  const BendingForces t = c.CalcKraftUndMomentDruck(BendingSquare400(), -0.0175, 0.0, 0.0);
  EXPECT_NEAR(t.N, n, 1e-6);
  EXPECT_NEAR(t.My, -n * (0.2 - 99.0 / 238.0 * 0.2), 1e-6);
}

// Uniform strains and an all-parabolic zone, for n = 2 and the exponent of C70/85:
// a zone from 0 to -eps_c2 across the depth h carries f b h n/(n+1).
TEST(BendingCompressionZone, UniformAndParabolicByHand) {
  for (const double n : {2.0, kBendingC70N}) {
    SCOPED_TRACE(n);
    const double k = n == 2.0 ? 0.002 : kBendingC70Eps;
    const BendingConcrete c = BendingLaw(k, n);
    EXPECT_NEAR(c.CalcKraftUndMomentDruck(BendingSquare400(), 0.0, 0.0, -k).N, -kBendingFcd * 0.16, 1e-6);
    EXPECT_NEAR(c.CalcKraftUndMomentDruck(BendingSquare400(), 0.0, 0.0, -0.5 * k).N,
                -kBendingFcd * 0.16 * (1.0 - std::pow(0.5, n)), 1e-6);
    EXPECT_EQ(c.CalcKraftUndMomentDruck(BendingSquare400(), 0.0, 0.0, 0.001).N, 0.0);

    // eps = 0 at y = -0.2, -k at y = +0.2; with u = (0.2 - y)/0.4:
    // Mx = -f b 0.4 [0.2 n/(n+1) - 0.4 (1/2 - 1/(n+2))].
    const BendingForces r = c.CalcKraftUndMomentDruck(BendingSquare400(), 0.0, -k / 0.4, -k / 2.0);
    EXPECT_NEAR(r.N, -kBendingFcd * 0.16 * n / (n + 1.0), 1e-6);
    EXPECT_NEAR(r.Mx, -kBendingFcd * 0.4 * 0.4 * (0.2 * n / (n + 1.0) - 0.4 * (0.5 - 1.0 / (n + 2.0))), 1e-6);
  }
}

TEST(BendingCompressionZone, DiagonalPlaneIsSymmetric) {
  for (const double n : {2.0, kBendingC70N}) {
    const BendingConcrete c = BendingLaw(0.002, n);
    const BendingForces r = c.CalcKraftUndMomentDruck(BendingSquare400(), -0.006, -0.006, -0.0005);
    EXPECT_LT(r.N, 0.0);
    EXPECT_NEAR(r.My, -r.Mx, 1e-6 * std::fabs(r.Mx));
    // Mirrored plane: mirrored moments.
    const BendingForces m = c.CalcKraftUndMomentDruck(BendingSquare400(), 0.006, -0.006, -0.0005);
    EXPECT_NEAR(m.N, r.N, 1e-6 * std::fabs(r.N));
    EXPECT_NEAR(m.Mx, r.Mx, 1e-6 * std::fabs(r.N));
    EXPECT_NEAR(m.My, -r.My, 1e-6 * std::fabs(r.N));
  }
}

TEST(BendingCompressionZone, EmptyOutlineAndTensionAreZero) {
  const BendingConcrete c = BendingLaw();
  const BendingForces r = c.CalcKraftUndMomentDruck(TPolygon(), 0.01, 0.0, -0.003);
  EXPECT_EQ(r.N, 0.0);
  EXPECT_EQ(r.Mx, 0.0);
  EXPECT_EQ(r.My, 0.0);
  EXPECT_EQ(c.CalcKraftUndMomentZug(BendingSquare400(), 0.01, 0.0, 0.003).N, 0.0);
}

// The closed form against strips, relative to the section's scale f_cd * area (and * extent
// for the moments).
struct TBendingZoneCase {
  const char* Name;
  TPolygon Outline;
  double A, B, C;
};

TEST(BendingCompressionZone, MatchesStripIntegration) {
  const std::vector<TBendingZoneCase> cases = {
      {"rectangle, axis parallel to an edge, all zones", BendingSquare400(), 0.0, -0.02, 0.0005},
      {"rectangle, 30 degrees", BendingSquare400(), -0.01 * std::sin(0.5236), -0.01 * std::cos(0.5236), -0.0004},
      {"rectangle, through a vertex", BendingSquare400(), -0.01, -0.01, -0.004},
      {"rectangle, all parabolic", BendingSquare400(), 0.001, 0.0015, -0.0009},
      {"rectangle, all constant", BendingSquare400(), 0.001, -0.001, -0.0035},
      {"circle, 75 degrees", BendingCircle33(0.18), -0.003, -0.011, -0.0003},
      {"circle, partly constant", BendingCircle33(0.18), 0.012, 0.004, -0.0021},
      {"L, through the inner corner", BendingLShape(), -0.004, -0.006, 0.0017},
      {"L, steep", BendingLShape(), 0.009, -0.002, -0.0031},
  };
  for (const double n : {2.0, kBendingC70N})
    for (const double shift : {0.0, -0.0006})
      for (const TBendingZoneCase& z : cases) {
        SCOPED_TRACE(::testing::Message() << z.Name << ", n " << n << ", shift " << shift);
        const BendingConcrete c = BendingLaw(n == 2.0 ? 0.002 : kBendingC70Eps, n, shift);
        const BendingForces r = c.CalcKraftUndMomentDruck(z.Outline, z.A, z.B, z.C);
        const BendingForces f = testing::FibreIntegrateConcrete(c, z.Outline, z.A, z.B, z.C);
        const double scale = kBendingFcd * std::fabs(z.Outline.Flaeche());
        EXPECT_NEAR(r.N, f.N, 1e-6 * scale);
        EXPECT_NEAR(r.Mx, f.Mx, 1e-6 * scale * 0.45);
        EXPECT_NEAR(r.My, f.My, 1e-6 * scale * 0.45);
        EXPECT_LT(r.N, -0.01 * scale);  // every case has a compression zone worth checking
      }
}

// The closed-form slopes of the zone's forces against central differences of the closed-form
// forces, on the zone cases above and a uniform plane, with and without the fire shift.
TEST(BendingCompressionZone, SlopesMatchDifferences) {
  const std::vector<TBendingZoneCase> cases = {
      {"rectangle, all zones", BendingSquare400(), 0.0, -0.02, 0.0005},
      {"rectangle, 30 degrees", BendingSquare400(), -0.01 * std::sin(0.5236), -0.01 * std::cos(0.5236), -0.0004},
      {"rectangle, all parabolic", BendingSquare400(), 0.001, 0.0015, -0.0009},
      {"circle, partly constant", BendingCircle33(0.18), 0.012, 0.004, -0.0021},
      {"L, through the inner corner", BendingLShape(), -0.004, -0.006, 0.0017},
      {"rectangle, uniform parabolic strain", BendingSquare400(), 0.0, 0.0, -0.0008},
  };
  for (const double shift : {0.0, -0.0006})
    for (const TBendingZoneCase& z : cases) {
      SCOPED_TRACE(::testing::Message() << z.Name << ", shift " << shift);
      const BendingConcrete c = BendingLaw(0.002, 2.0, shift);
      ASSERT_TRUE(c.HasExactSlopes(z.A, z.B, z.C));
      bending::TZoneBuffers buffers;
      bending::TBendingSlopes slopes;
      const BendingForces r = c.CalcKraftUndMomentDruck(z.Outline, z.A, z.B, z.C, buffers, slopes);
      const BendingForces plain = c.CalcKraftUndMomentDruck(z.Outline, z.A, z.B, z.C);
      EXPECT_EQ(r.N, plain.N);
      EXPECT_EQ(r.Mx, plain.Mx);
      EXPECT_EQ(r.My, plain.My);
      constexpr double h = 1e-7;
      const double scale = kBendingFcd * std::fabs(z.Outline.Flaeche()) / 0.002;
      auto central = [&](double dA, double dB, double dC) {
        const BendingForces up = c.CalcKraftUndMomentDruck(z.Outline, z.A + dA, z.B + dB, z.C + dC);
        const BendingForces down = c.CalcKraftUndMomentDruck(z.Outline, z.A - dA, z.B - dB, z.C - dC);
        return (1.0 / (2.0 * h)) * (up - down);
      };
      const std::pair<BendingForces, BendingForces> columns[] = {
          {slopes.A, central(h, 0, 0)}, {slopes.B, central(0, h, 0)}, {slopes.C, central(0, 0, h)}};
      for (const auto& [exact, difference] : columns) {
        EXPECT_NEAR(exact.N, difference.N, 1e-5 * scale);
        EXPECT_NEAR(exact.Mx, difference.Mx, 1e-5 * scale * 0.45);
        EXPECT_NEAR(exact.My, difference.My, 1e-5 * scale * 0.45);
      }
      EXPECT_GT(std::fabs(slopes.C.N), 0.01 * scale);
    }
  // No closed form on the kink of the zero plane (it depends on the direction of the change) nor
  // for an exponent other than 2.
  EXPECT_FALSE(BendingLaw().HasExactSlopes(0.0, 0.0, 0.0));
  EXPECT_TRUE(BendingLaw(0.002, 2.0, -0.0006).HasExactSlopes(0.0, 0.0, 0.0));
  EXPECT_FALSE(BendingLaw(kBendingC70Eps, kBendingC70N).HasExactSlopes(0.001, 0.0, 0.0));
}

TEST(BendingRecords, ArithmeticAndCentroid) {
  const BendingForces a{-10.0, 2.0, 4.0};
  const BendingForces b{1.0, 1.0, 1.0};
  const BendingForces s = a + b;
  EXPECT_EQ(s.N, -9.0);
  EXPECT_EQ((a - b).Mx, 1.0);
  EXPECT_EQ((-a).N, 10.0);
  EXPECT_EQ((2.0 * a).My, 8.0);
  EXPECT_EQ(a.Schwerpunkt(), TPoint2D(-0.2, -0.4));
  EXPECT_EQ((BendingForces{0.0, 5.0, 5.0}).Schwerpunkt(), TPoint2D());

  bending::TBendingResults2D plane;
  plane.NulllinieA = 1.0;
  plane.NulllinieB = 2.0;
  plane.NulllinieC = 3.0;
  plane.BetonDruckresult = a;
  plane.BewehrungDruckResult = b;
  plane.BewehrungZugResult = b;
  plane.SummeResult = s;
  EXPECT_EQ(plane.DruckResult().N, -9.0);
  EXPECT_EQ(plane.GetDehnung({1.0, 1.0}), 6.0);
  plane.Clear();
  EXPECT_EQ(plane.BetonDruckresult.N, 0.0);
  EXPECT_EQ(plane.ZugResult().N, 0.0);
  EXPECT_EQ(plane.SummeResult.N, -9.0);  // the sum and the plane stay
  EXPECT_EQ(plane.NulllinieC, 3.0);
}

TEST(BendingSteelItems, UtilisationTakesTheLargest) {
  bending::TSteelItemList list;
  EXPECT_EQ(list.Utilisation(), 0.0);
  for (const double force : {-100.0, 218.5}) {
    bending::TSteelItem& item = list.Add();
    item.CrossSection = 314.159e-6;
    item.Force = force;
    item.Steel().InitValues(200000e6, 434.78e6, 456.5e6, 0.025, 434.78);
  }
  // 218.5 kN on 314.159 mm² = 695.5 N/mm²: 159.97 % of 434.78.
  EXPECT_NEAR(list.Utilisation(), 218.5e3 / 314.159 / 434.78 * 100.0, 1e-9);
}

TEST(BendingResultList, ExtentsStrainsAndLookup) {
  TSteelResultList list;
  for (const auto& [x, y, strain] : {std::tuple{-0.1, -0.2, 1.5}, {-0.3, -0.05, -2.0}, {-0.1, -0.2, 0.5}}) {
    TSteelResult& r = list.Add();
    r.Position = {x, y};
    r.Strain = strain;
  }
  EXPECT_EQ(list.Maxx(), 0.0);  // all negative: the origin is the extent
  EXPECT_EQ(list.Minx(), -0.3);
  EXPECT_EQ(list.Miny(), -0.2);
  EXPECT_EQ(list.Maxy(), 0.0);
  EXPECT_EQ(list.MaxStrain(), 1.5);
  EXPECT_EQ(list.MinStrain(), -2.0);
  EXPECT_EQ(list.GetByPosition({-0.1, -0.2}), list[2].get());  // the later of two
  EXPECT_EQ(list.GetByPosition({-0.1, -0.2000001}), nullptr);
  EXPECT_THROW(TSteelResultList().MaxStrain(), std::out_of_range);
}

TEST(BendingParameter, AssignCopiesPartsAndKeepsTheShift) {
  TCalcParameter source;
  TParameterConcrete& c = source.Concrete();
  c.Alphacc = 0.85;
  c.GammaMc = 1.5;
  c.fck = 30.0;
  c.epsilonc2 = 0.002;
  c.epsiloncu2 = 0.0035;
  c.n = 2.0;
  c.DeltaEpsilonStart = -0.001;
  source.Load().NEd = -500.0;
  source.Load().MyEd = 20.0;
  source.Reinforcement().Add().As_ = 314.0;
  source.Reinforcement().Add().As_ = 201.0;
  source.Member().List = {{0, 0}, {400, 0}, {400, 400}};
  EXPECT_DOUBLE_EQ(c.fcd(), 17.0);

  TCalcParameter target;
  target.Concrete().DeltaEpsilonStart = 0.0002;
  target.Reinforcement().Add().As_ = 1.0;
  target.Assign(source);
  EXPECT_EQ(target.Concrete().DeltaEpsilonStart, 0.0002);
  EXPECT_EQ(target.Concrete().epsiloncu2, 0.0035);
  EXPECT_EQ(target.Concrete().fck, 30.0);
  EXPECT_EQ(target.Load().MyEd, 20.0);
  ASSERT_EQ(target.Reinforcement().Items.size(), 2u);
  EXPECT_EQ(target.Reinforcement().Items[1]->As_, 201.0);
  EXPECT_NE(target.Reinforcement().Items[0].get(), source.Reinforcement().Items[0].get());
  EXPECT_EQ(target.Member().List.size(), 3u);
}

}  // namespace
}  // namespace korvant
