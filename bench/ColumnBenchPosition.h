#pragma once
// The bench position of the column design run: a 400 × 400 mm column, 3 m long, on four
// KORVANT CS 24 shoes with KORVANT HB M24 headed studs of the sample catalogue, German annex,
// wind zone 2, five final and two fire load cases. Shared by the benchmarks that run it.

#include "design/model/AnchorParameterPosition.h"
#include "design/model/LengthValues.h"

namespace {

inline void AddColumnBenchLoad(korvant::TLoadList& aList, korvant::TLoadingType aType, double vx, double vy, double n,
                        double mx, double my) {
  aList.New(aType, korvant::TLoadType::design, vx, vy, n, mx, my, 0.0, 1.0);
}

// The default position of a new project is the 400 × 400 mm column on four shoes with the
// headed studs, the German annex and wind; the loads and the base stirrups are the bench's.
inline void ColumnBenchPosition(korvant::TAnchorParameterPosition& p) {
  using korvant::TLoadingType;
  p.FFixture.FPlateThickness = korvant::Millimetres(3000);
  auto& stirrups = p.FBase.FReinforcement;
  stirrups.FStirrupCount = 8;
  stirrups.FStirrupDiameter = korvant::Millimetres(10);
  stirrups.FStirrupType = korvant::TStirrupType::closed;
  auto& finalLoads = p.FLoad.FValuesFinal;
  finalLoads.clear();
  AddColumnBenchLoad(finalLoads, TLoadingType::static_quasiStatic, 15, 0, -600, 0, 40);
  AddColumnBenchLoad(finalLoads, TLoadingType::static_quasiStatic, 0, 12, -400, -30, 0);
  AddColumnBenchLoad(finalLoads, TLoadingType::static_quasiStatic, 10, 10, -900, 20, 20);
  AddColumnBenchLoad(finalLoads, TLoadingType::static_quasiStatic, 0, 10, 80, 5, 0);
  AddColumnBenchLoad(finalLoads, TLoadingType::static_quasiStatic, 20, 0, -150, 0, 35);
  auto& fire = p.FLoad.FFire.FValues;
  fire.clear();
  AddColumnBenchLoad(fire, TLoadingType::fire, 0, 0, -300, 0, 10);
  AddColumnBenchLoad(fire, TLoadingType::fire, 5, 0, -200, 0, 15);
}

}  // namespace
