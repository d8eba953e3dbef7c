// The bending solve against recorded results: a table of column sections, joints with bolts,
// a section under fire and a high-strength column, loaded in many directions and magnitudes up to
// and beyond failure. The recorded codes, utilisations and strains were produced by the solver
// before its iteration was made faster; a faster iteration must land on the same equilibrium,
// within the solver's own force tolerance.
//
// KORVANT_BENDING_REFERENCE_WRITE=<file> writes the table from the solver as it is instead of
// comparing (the loads are drawn from a fixed seed; the boundary cases are found by bisection).
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/FormatText.h"
#include "design/bending/CalculationBending2Axis.h"
#include "design/column/ColumnShoeCalcParameter.h"
#include "tests/design/ColumnBuilders.h"

namespace korvant {
namespace {

using namespace designtest;

const std::filesystem::path cBendingReferenceFile =
    std::filesystem::path(__FILE__).parent_path() / "bending-reference" / "solves.txt";

// One section of the table, built as the column run builds it.
struct TReferenceSection {
  const char* Name;
  std::function<void(TCalcParameter&)> Fill;
};

void FillReferenceSection(TCalcParameter& aTarget, TAnchorParameterPosition& aPosition, std::uint8_t aKind,
                          double aFactor = 1.0, TFireSteelFactors aFire = {}) {
  const auto shoe = ColumnShoe(200);
  const auto bolt = Anchor(353, 254, 1.4);
  FillColumnShoeCalcParameter(aTarget, aPosition, *shoe, *bolt, aKind, 0.85, aFactor, aFire);
}

std::vector<TPoint2D> RingOfBars(double aRadius, int aCount) {
  std::vector<TPoint2D> bars;
  for (int i = 0; i < aCount; ++i) {
    const double t = 2.0 * std::numbers::pi * (i + 0.25) / aCount;
    bars.push_back({aRadius * std::cos(t), aRadius * std::sin(t)});
  }
  return bars;
}

const std::vector<TReferenceSection>& ReferenceSections() {
  static const std::vector<TReferenceSection> sections = {
      {"column 400x400, 8 bars",
       [](TCalcParameter& p) {
         auto position = RectangularColumn(400, 400);
         SetBars(*position, 20, {{150, 150}, {0, 150}, {-150, 150}, {-150, 0}, {-150, -150}, {0, -150}, {150, -150},
                                 {150, 0}});
         FillReferenceSection(p, *position, cskColumn);
       }},
      {"circular column 400, 6 bars",
       [](TCalcParameter& p) {
         auto position = CircularColumn(400);
         SetBars(*position, 16, RingOfBars(150, 6));
         FillReferenceSection(p, *position, cskColumn);
       }},
      {"column C70/85 500x300, 6 bars",
       [](TCalcParameter& p) {
         auto position = RectangularColumn(500, 300);
         position->FFixture.FConcrete.FStrength = TMemberStrengthClassType::C70_85;
         SetBars(*position, 25, {{200, 100}, {0, 100}, {-200, 100}, {-200, -100}, {0, -100}, {200, -100}});
         FillReferenceSection(p, *position, cskColumn);
       }},
      {"grouted joint, 4 bolts",
       [](TCalcParameter& p) {
         auto position = RectangularColumn(400, 400);
         SetCornerHoles(*position, 150, 150);
         position->FFixture.FMortar.FStrength = TMemberStrengthClassType::C25_30;
         FillReferenceSection(p, *position, cskJointGrouted);
       }},
      {"grouted joint 600x400, 6 bolts",
       [](TCalcParameter& p) {
         auto position = RectangularColumn(600, 400);
         SetHoles(*position, {{250, 150}, {0, 150}, {-250, 150}, {-250, -150}, {0, -150}, {250, -150}});
         position->FFixture.FConcrete.FStrength = TMemberStrengthClassType::C50_60;
         position->FFixture.FMortar.FStrength = TMemberStrengthClassType::C45_55;
         FillReferenceSection(p, *position, cskJointGrouted, 1.001);
       }},
      {"joint while mounting, 4 bolts",
       [](TCalcParameter& p) {
         auto position = RectangularColumn(400, 400);
         SetCornerHoles(*position, 150, 150);
         FillReferenceSection(p, *position, cskJointMounting);
       }},
      {"circular joint under fire, 4 bolts",
       [](TCalcParameter& p) {
         auto position = CircularColumn(400);
         SetCornerHoles(*position, 100, 100);
         FillReferenceSection(p, *position, cskJointFire, 1.0, {0.5, 0.7});
       }},
  };
  return sections;
}

// What one solve gives: its code and, when it converged, the utilisation (per cent), the most
// compressive concrete strain and the extreme steel strains (per mille).
struct TSolveOutcome {
  int Code = 0;
  double Utilisation = 0.0;
  double ConcreteStrain = 0.0;
  double SteelMin = 0.0;
  double SteelMax = 0.0;
};

TSolveOutcome SolveReference(std::size_t aSection, double aN, double aMy, double aMz) {
  TCalcParameter p;
  ReferenceSections()[aSection].Fill(p);
  p.Load().NEd = aN;
  p.Load().MyEd = aMy;
  p.Load().MzEd = aMz;
  TCalcBendingResult result;
  TSolveOutcome outcome;
  outcome.Code = TCalculationBending2Axis().Calc(p, result);
  if (outcome.Code == bending::irOK) {
    outcome.Utilisation = result.Utilisation;
    outcome.ConcreteStrain = result.ConcreteResult().MaxStrain;
    outcome.SteelMin = result.SteelResults().MinStrain();
    outcome.SteelMax = result.SteelResults().MaxStrain();
  }
  return outcome;
}

// One row of the table: the section, the load (kN, kNm) and the recorded outcome.
struct TReferenceRow {
  std::size_t Section = 0;
  double N = 0.0, My = 0.0, Mz = 0.0;
  TSolveOutcome Outcome;
};

std::string NumberText(double aValue) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, aValue).ptr;
  return std::string(buffer, end);
}

double NumberOf(const std::string& aText) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(aText.data(), aText.data() + aText.size(), value);
  if (error != std::errc() || end != aText.data() + aText.size()) throw std::runtime_error("bad number " + aText);
  return value;
}

std::string RowText(const TReferenceRow& aRow) {
  const TSolveOutcome& o = aRow.Outcome;
  std::string line = std::to_string(aRow.Section);
  for (double v : {aRow.N, aRow.My, aRow.Mz}) line += " " + NumberText(v);
  line += " " + std::to_string(o.Code);
  for (double v : {o.Utilisation, o.ConcreteStrain, o.SteelMin, o.SteelMax}) line += " " + NumberText(v);
  return line;
}

TReferenceRow RowOf(const std::string& aLine) {
  std::istringstream in(aLine);
  std::vector<std::string> f;
  for (std::string word; in >> word;) f.push_back(word);
  if (f.size() != 9) throw std::runtime_error("bad row " + aLine);
  TReferenceRow row;
  row.Section = static_cast<std::size_t>(std::stoul(f[0]));
  row.N = NumberOf(f[1]);
  row.My = NumberOf(f[2]);
  row.Mz = NumberOf(f[3]);
  row.Outcome.Code = std::stoi(f[4]);
  row.Outcome.Utilisation = NumberOf(f[5]);
  row.Outcome.ConcreteStrain = NumberOf(f[6]);
  row.Outcome.SteelMin = NumberOf(f[7]);
  row.Outcome.SteelMax = NumberOf(f[8]);
  return row;
}

// Capacity scales of a section: the axial compression and tension limits (kN) and a moment of
// the size of its bending capacity (kNm), enough to spread loads over and past failure.
struct TSectionScale {
  double Compression = 0.0, Tension = 0.0, Moment = 0.0;
};

TSectionScale ScaleOf(const TCalcParameter& p) {
  TPolygon outline;
  for (const TPoint2D& q : p.Member().List) outline.Add(q);
  double steel = 0.0, extent = 0.0;
  for (const auto& r : p.Reinforcement().Items) {
    steel += r->As_ * r->fyd();
    extent = std::max(extent, std::hypot(r->Position.x, r->Position.y));
  }
  for (const TPoint2D& q : p.Member().List) extent = std::max(extent, std::hypot(q.x, q.y));
  const double concrete = std::fabs(outline.Flaeche()) * p.Concrete().fcd();
  TSectionScale s;
  s.Compression = (concrete + steel) / 1000.0;
  s.Tension = steel / 1000.0;
  s.Moment = (concrete > 0.0 ? (concrete + steel) * extent / 6.0 : steel * extent / 2.0) / 1e6;
  return s;
}

// Loads drawn from a fixed seed, independent of the library's distributions.
class TLoadDraw {
 public:
  double Uniform(double aLow, double aHigh) {
    return aLow + (aHigh - aLow) * static_cast<double>(fEngine() >> 11) * 0x1.0p-53;
  }

 private:
  std::mt19937_64 fEngine{20261217};
};

std::vector<TReferenceRow> DrawReferenceRows() {
  TLoadDraw draw;
  std::vector<TReferenceRow> rows;
  const auto add = [&](std::size_t aSection, double aN, double aMy, double aMz) {
    TReferenceRow row{aSection, aN, aMy, aMz, {}};
    row.Outcome = SolveReference(aSection, aN, aMy, aMz);
    rows.push_back(row);
    return row.Outcome.Code == bending::irOK;
  };
  for (std::size_t s = 0; s < ReferenceSections().size(); ++s) {
    TCalcParameter p;
    ReferenceSections()[s].Fill(p);
    const TSectionScale scale = ScaleOf(p);
    // Loads spread over the whole interaction surface and beyond it.
    for (int i = 0; i < 110; ++i) {
      const double n = draw.Uniform(-1.1 * scale.Compression, 1.1 * scale.Tension);
      const double m = draw.Uniform(0.0, 1.3) * scale.Moment;
      const double t = draw.Uniform(0.0, 2.0 * std::numbers::pi);
      add(s, n, m * std::cos(t), m * std::sin(t));
    }
    // Loads close to failure: along a random load ray, the last factor that converges is found
    // by bisection, and loads just inside and just beyond it are kept.
    for (int i = 0; i < 10; ++i) {
      const double n = draw.Uniform(-0.9 * scale.Compression, 0.9 * scale.Tension);
      const double m = draw.Uniform(0.05, 1.0) * scale.Moment;
      const double t = draw.Uniform(0.0, 2.0 * std::numbers::pi);
      const auto converges = [&](double f) { return SolveReference(s, f * n, f * m * std::cos(t), f * m * std::sin(t)).Code == bending::irOK; };
      double low = 0.0, high = 1.0;
      while (converges(high) && high < 64.0) {
        low = high;
        high *= 2.0;
      }
      for (int k = 0; k < 24; ++k) {
        const double mid = 0.5 * (low + high);
        (converges(mid) ? low : high) = mid;
      }
      for (double f : {0.9, 0.99, 0.999, 1.001, 1.01})
        add(s, f * low * n, f * low * m * std::cos(t), f * low * m * std::sin(t));
    }
  }
  // A zero load and loads inside the zero plane's tolerance.
  add(0, 0.0, 0.0, 0.0);
  add(3, 0.0005, 0.005, -0.005);
  return rows;
}

TEST(BendingSolverReference, SolvesMatchTheRecordedTable) {
  if (const char* target = std::getenv("KORVANT_BENDING_REFERENCE_WRITE")) {
    std::ofstream out(target, std::ios::binary);
    out << "# section N/kN My/kNm Mz/kNm code utilisation/% concrete-strain steel-min steel-max (per mille)\n";
    for (const TReferenceRow& row : DrawReferenceRows()) out << RowText(row) << "\n";
    ASSERT_TRUE(out.good());
    GTEST_SKIP() << "table written to " << target;
  }
  std::ifstream in(cBendingReferenceFile, std::ios::binary);
  ASSERT_TRUE(in.good()) << cBendingReferenceFile;
  std::vector<TReferenceRow> rows;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') rows.push_back(RowOf(line));
  ASSERT_GT(rows.size(), 1000u);

  // The iteration stops within 1 N and 10 Nm of the load, so two converged states of the same
  // load may differ by that much; the deviations it allows in utilisation and strains are far
  // below these bounds (the largest seen is printed).
  constexpr double cRelative = 1e-3, cAbsolute = 1e-3;
  double largest = 0.0;
  int converged = 0, failed = 0;
  for (const TReferenceRow& row : rows) {
    SCOPED_TRACE(RowText(row) + " (" + ReferenceSections()[row.Section].Name + ")");
    const TSolveOutcome now = SolveReference(row.Section, row.N, row.My, row.Mz);
    ASSERT_EQ(now.Code, row.Outcome.Code);
    if (now.Code != bending::irOK) {
      ++failed;
      continue;
    }
    ++converged;
    const TSolveOutcome& then = row.Outcome;
    const std::pair<double, double> pairs[] = {{now.Utilisation, then.Utilisation},
                                               {now.ConcreteStrain, then.ConcreteStrain},
                                               {now.SteelMin, then.SteelMin},
                                               {now.SteelMax, then.SteelMax}};
    for (const auto& [a, b] : pairs) {
      EXPECT_NEAR(a, b, cAbsolute + cRelative * std::fabs(b));
      largest = std::max(largest, std::fabs(a - b) / (cAbsolute + cRelative * std::fabs(b)));
    }
  }
  EXPECT_GT(failed, 50);
  EXPECT_GT(converged, 500);
  std::cout << Format("bending reference: %d converged, %d failed; largest deviation %.4f of the bound\n",
                      {converged, failed, largest});
}

}  // namespace
}  // namespace korvant
