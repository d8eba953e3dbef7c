#pragma once
// The project of the project-file benchmarks: default positions made a little different from each
// other, with one final load each. korvant_load_file writes it at any size.

#include <string>

#include "design/model/AnchorParameterProject.h"

namespace {

inline void FillBenchProject(korvant::TColumnParameterProject& aProject, int aPositions) {
  using namespace korvant;
  aProject.Init();
  aProject.FName = "Hall 7, precast columns";
  aProject.FPositions.Clear();
  for (int p = 0; p < aPositions; ++p) {
    TAnchorParameterPosition* position = aProject.FPositions.New(nullptr);
    position->FName = "Position " + std::to_string(p + 1);
    position->FCount = 1 + p % 4;
    position->FLoad.FValuesFinal.New(TLoadingType::static_quasiStatic, TLoadType::design, 10.0 + p, 5.0, -800.0 - p,
                                     12.5, 40.0 + p, 3.0, 1.0);
  }
}

}  // namespace
