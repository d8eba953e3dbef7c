#pragma once
// The EN 1992-4 design of column-shoe anchors (design method Li): the mechanical anchor design
// with its own rows and groups for concrete edge failure. Along each edge every distinct edge
// distance forms a row of all anchors up to it; with an annular gap the fully load-bearing front
// anchors form a row of their own. Rows split into groups whose failure areas overlap, and a
// narrow member is proved with both c1 and c'1, keeping the smaller utilisation.

#include "design/anchor/CalcEN1992_4class.h"

namespace korvant {

class TCalcEN1992_4_LI_Mech : public TCalcEN1992_4_Mech {
 public:
  void GroupByEdgeDistance(const TSchnittkraefte& aGroup, TSchnittkraftList& aRows) const override;
  void CalcEdgeFailure(TSchnittkraftList& aForces) override;
  void CalcEdgeFailureFire(TSchnittkraftList& aForces) override;
  void CalcEdgeFailureSeismic(TSchnittkraftList& aForces) override;
  void CalcEdgeFailureFatigue(TSchnittkraftList& aForces) override;
};

}  // namespace korvant
