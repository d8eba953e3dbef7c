/*
 * Fills the load-case lists of a column result item from one position. The mounting step computes
 * the self-weight first, because every generated case reads it back from the list; wind cases
 * start from a self-weight case and then add horizontal force, moment and direction. The wind
 * model that produced them is handed to the item afterwards. User loads pass through one template
 * for mounting, final and fire, which takes the direction from the case's own shear angle.
 */
#include "design/column/ColumnCalcLoadCases.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/FloatCompare.h"
#include "design/model/AnchorParameterPosition.h"

namespace korvant {

namespace {

// In radians, about 0.0006°, so only shear lying practically on an axis counts as axial.
constexpr double cDirectionTolerance = 1e-5;
constexpr double cWindFactor = 1.5;
// Each wind direction is combined with both factors, in this order, which also fixes the order of
// the cases in the list.
constexpr double cSelfWeightFactors[] = {1.00, 1.35};

TForceRecord ScaledForce(const TForceRecord& aValue, double aFactor) {
  return TForceRecord(aValue.FValue * aFactor, aValue.FUnit);
}

TForceRecord Kilonewtons(double aValue) { return TForceRecord(aValue, TForceUnit::fu_kN); }
TMomentRecord KilonewtonMetres(double aValue) { return TMomentRecord(aValue, TMomentUnit::mu_kNm); }

template <class TResult, class TList>
void AddUserCases(TList& aList, const TLoadList& aLoads) {
  for (const auto& load : aLoads) {
    // Zero loads get no case, so positions in the result list need not match positions in aLoads.
    if (load->IsZero()) continue;
    TResult* result = aList.New();
    result->Loads.Assign(*load);
    // The angle is read from the result itself, so the loads must be assigned before this call.
    result->LoadDirection = LoadDirectionOfShear(*result);
  }
}

// aPattern with aNumbers names the case; the name is kept as the calculation writes it and as
// its pattern, which the windows and the report write in their own number settings.
TColumnCalcResultS1& AddSelfWeightCase(TColumnCalcResultS1List& aList, const std::string& aPattern,
                                       const std::vector<double>& aNumbers, double aFactor) {
  TColumnCalcResultS1& result = *aList.New();
  result.GeneratedNamePattern = aPattern;
  result.GeneratedNameNumbers = aNumbers;
  // Needs pattern and numbers already set: "%.2f * G_k + %.2f * Q_xk" with 1.35 and 1.5 stands for
  // 1.35 * G_k + 1.50 * Q_xk.
  result.Loads.FName = result.DisplayName();
  result.Loads.FForceZ = ScaledForce(aList.Gk, aFactor);
  result.LoadDirection = TLoadDirection::diall;
  return result;
}

// Eight cases: both self-weight factors, wind in x and in y, pushing and pulling.
void AddRectangularWindCases(TColumnCalcResultS1List& aList, const TWindLoadsColumnRect& aWind) {
  for (const double sign : {1.0, -1.0}) {
    const char* op = sign > 0 ? "+" : "-";
    for (const double gamma : cSelfWeightFactors) {
      // The sign goes into the loads only; the name shows it through op and keeps the factor
      // positive, as in 1.00 * G_k - 1.50 * Q_xk for a wind factor of -1.5.
      const double wind = sign * cWindFactor;
      TColumnCalcResultS1& x =
          AddSelfWeightCase(aList, std::string("%.2f * G_k ") + op + " %.2f * Q_xk", {gamma, cWindFactor}, gamma);
      x.Loads.FForceX = Kilonewtons(wind * aWind.Vxk);
      x.Loads.FMomentY = KilonewtonMetres(wind * aWind.Myk);
      x.LoadDirection = TLoadDirection::dix;
      TColumnCalcResultS1& y =
          AddSelfWeightCase(aList, std::string("%.2f * G_k ") + op + " %.2f * Q_yk", {gamma, cWindFactor}, gamma);
      y.Loads.FForceY = Kilonewtons(wind * aWind.Vyk);
      y.Loads.FMomentX = KilonewtonMetres(wind * aWind.Mxk);
      y.LoadDirection = TLoadDirection::diy;
    }
  }
}

// Two cases (both self-weight factors) for each of 2n directions φ = π i / n, n bolts.
void AddCircularWindCases(TColumnCalcResultS1List& aList, const TWindLoadsColumnCirc& aWind, int aBolts) {
  // Four bolts give eight directions 45° apart and sixteen cases. The loop stops before 2π, which
  // would repeat φ = 0, and with no bolts it never runs, so the division by aBolts is not reached.
  for (int i = 0; i < 2 * aBolts; ++i) {
    const double phi = std::numbers::pi * i / aBolts;
    const double degrees = phi * 180.0 / std::numbers::pi;
    for (const double gamma : cSelfWeightFactors) {
      TColumnCalcResultS1& c =
          AddSelfWeightCase(aList, "%.2f * G_k + %.2f * Q_k (%.1f°)", {gamma, cWindFactor, degrees}, gamma);
      c.Loads.FForceX = Kilonewtons(cWindFactor * std::cos(phi) * aWind.Vk);
      c.Loads.FForceY = Kilonewtons(cWindFactor * std::sin(phi) * aWind.Vk);
      c.Loads.FMomentY = KilonewtonMetres(cWindFactor * std::cos(phi) * aWind.Mk);
      c.Loads.FMomentX = KilonewtonMetres(-cWindFactor * std::sin(phi) * aWind.Mk);
      // Stays diall even at φ = 0, where a user's case with the same shear would become dix.
      c.LoadDirection = TLoadDirection::diall;
    }
  }
}

}  // namespace

TLoadDirection LoadDirectionOfShear(const TCustomColumnCalcResult& aResult) {
  constexpr double pi = std::numbers::pi;
  const double alpha = aResult.CalcShearAngle();
  auto near = [alpha](double aValue) { return SameValue(alpha, aValue, cDirectionTolerance); };
  // An angle just below a full turn also means the x axis, hence the test against 2π. A negative
  // angle such as -π/2 matches none of the values and ends as diall.
  if (near(0) || near(pi) || near(2 * pi)) return TLoadDirection::dix;
  if (near(pi / 2) || near(3 * pi / 2)) return TLoadDirection::diy;
  return TLoadDirection::diall;
}

void CreateLoadCasesMounting(TColumnCalcResultItem& aItem, const TAnchorParameterPosition& aPosition) {
  TColumnCalcResultS1List& list = aItem.ColumnResultListS1;
  list.CalcWeightForce(aPosition);
  for (const double gamma : cSelfWeightFactors) AddSelfWeightCase(list, "%.2f * G_k", {gamma}, gamma);

  // Drops the wind model of an earlier run, which would otherwise remain when no wind applies now.
  aItem.Windloads.reset();
  const TAnchorParameterLoad& load = aPosition.FLoad;
  if (WindLoadsApply(aPosition)) {
    switch (aPosition.FFixture.Shape()) {
      case TAnchorPlateShape::apsViereck: {
        auto wind = std::make_unique<TWindLoadsColumnRect>(aPosition);
        wind->CalcWindLoads();
        AddRectangularWindCases(list, *wind);
        // Ownership moves to the item only after the cases have been built from the model.
        aItem.Windloads = std::move(wind);
        break;
      }
      case TAnchorPlateShape::apsKreis: {
        auto wind = std::make_unique<TWindLoadsColumnCirc>(aPosition);
        wind->CalcWindLoads();
        AddCircularWindCases(list, *wind, aPosition.FFixture.FHoles.Count());
        aItem.Windloads = std::move(wind);
        break;
      }
      default: break;
    }
  }
  AddUserCases<TColumnCalcResultS1>(list, load.FValuesMounting);
}

void CreateLoadCasesFinal(TColumnCalcResultItem& aItem, const TAnchorParameterPosition& aPosition) {
  AddUserCases<TColumnCalcResultS2>(aItem.ColumnResultListS2, aPosition.FLoad.FValuesFinal);
}

void CreateLoadCasesFire(TColumnCalcResultItem& aItem, const TAnchorParameterPosition& aPosition) {
  AddUserCases<TColumnCalcResultFire>(aItem.ColumnResultListFire, aPosition.FLoad.FFire.FValues);
}

void CreateLoadCases(TColumnCalcResultItem& aItem, const TAnchorParameterPosition& aPosition) {
  // For agl_2 this skips the user's mounting loads too, not just the generated cases.
  if (aPosition.FFixture.Layout() != TAnchorGroupLayout::agl_2) CreateLoadCasesMounting(aItem, aPosition);
  CreateLoadCasesFinal(aItem, aPosition);
  if (aPosition.FLoad.FFire.Consider()) CreateLoadCasesFire(aItem, aPosition);
}

}  // namespace korvant
