#pragma once
// Positions for tests: the default position of a new project, and a position with a given
// column shoe (its two values), hole layout and loads.

#include <memory>
#include <vector>

#include "design/model/AnchorParameterPosition.h"
#include "design/model/PositionContext.h"

namespace korvant::designtest {

// A column shoe's values as the data module would answer them.
class TFixedPositionContext : public IPositionContext {
 public:
  TFixedPositionContext(double aStdMountingDistance, double aMinAnchorEdgeDistance)
      : FMounting(aStdMountingDistance), FEdge(aMinAnchorEdgeDistance) {}
  double StdMountingDistance() const override { return FMounting; }
  double MinAnchorEdgeDistance() const override { return FEdge; }

 private:
  double FMounting;
  double FEdge;
};

// A position initialised under the current context (no shoe: 50 mm mounting distance, holes at
// the outline's corners).
inline std::unique_ptr<TAnchorParameterPosition> DefaultPosition() {
  auto position = std::make_unique<TAnchorParameterPosition>();
  position->Init();
  return position;
}

// One final load in kN and kNm.
struct TLoadValues {
  double Vx = 0, Vy = 0, N = 0, Mx = 0, My = 0, Mz = 0;
};

// A position built under the shoe's values with the given layout and final design loads.
inline std::unique_ptr<TAnchorParameterPosition> PositionWith(const IPositionContext& aShoe, TAnchorGroupLayout aLayout,
                                                             const std::vector<TLoadValues>& aLoads) {
  TPositionContextScope scope(aShoe);
  auto position = DefaultPosition();
  position->FFixture.SetLayout(aLayout);
  auto& loads = position->FLoad.FValuesFinal;
  loads.clear();
  for (const auto& l : aLoads)
    loads.New(TLoadingType::static_quasiStatic, TLoadType::design, l.Vx, l.Vy, l.N, l.Mx, l.My, l.Mz, 1.0);
  position->UpdateBaseOutline();
  return position;
}

}  // namespace korvant::designtest
