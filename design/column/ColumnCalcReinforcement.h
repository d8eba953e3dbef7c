#pragma once
// The reinforcement steps of a column run for one mounting or final load case: the stirrups of
// column and base, the splitting reinforcement behind head anchors, the laps of the shoe bars
// with the column bars and of the anchor bars in the foundation, and the base stirrups as
// supplementary reinforcement of head anchors with their steel and bond proofs.
//
// The steps read the position, the column shoe and the anchor of the run and the proofs that
// earlier steps appended to the case (the bolt proof above all); they append their own proofs
// and messages to the case. They are kept apart from the run's class so that a test can run
// each on a hand-made case without a catalogue or a data module.

#include "design/results/ColumnCalcResult.h"

namespace korvant {

class TAnchorParameterPosition;
class TDbColumnShoe;
class TDuebel_EN1992_4Mechanical;

class TColumnCalcReinforcement {
 public:
  // aShoe and aAnchor may be nullptr: the values they would give count as 0 and the steps that
  // cannot do without them add nothing.
  TColumnCalcReinforcement(const TAnchorParameterPosition& aPosition, const TDbColumnShoe* aShoe,
                           const TDuebel_EN1992_4Mechanical* aAnchor)
      : FPosition(aPosition), FShoe(aShoe), FAnchor(aAnchor) {}

  // ---- stirrups and splitting reinforcement ----

  void CalcStirrupsColumn(TCustomColumnCalcResult& aCase) const;
  // Bonded anchor bars: the stirrups of the base around the shoe's bolts.
  void CalcStirrupsBase(TCustomColumnCalcResult& aCase) const;
  // Head anchors.
  void CalcSplittingReinforcement(TCustomColumnCalcResult& aCase) const;

  // ---- lap lengths ----

  // α5 of EN 1992-1-1 8.7.3 (transverse pressure and cover; the German annex's 2/3 for wide
  // spacing and cover); lengths in mm, the hole point in mm.
  double Alpha5AtHole(double aPhi, double aMinSpacing, const TPoint2D& aHole) const;
  double Alpha5ByDistance(double aPhi, double aMinSpacing, double aCover) const;
  // α6 of the share of lapped bars; aPhi mm, aSigmaSd N/mm².
  double Alpha6(double aPhi, double aSigmaSd) const;
  void CalcOverlapJointColumn(TCustomColumnCalcResult& aCase) const;
  // Bonded anchor bars: the lap of the anchor bars with themselves in the foundation.
  void CalcOverlapJointBase(TCustomColumnCalcResult& aCase) const;

  // ---- base stirrups and the supplementary-reinforcement proofs ----

  void CalcBaseStirrup(TCustomColumnCalcResult& aCase) const;
  void CalcStirrupSteelTension(TCustomColumnCalcResult& aCase) const;
  void CalcStirrupSteelCompression(TCustomColumnCalcResult& aCase) const;
  void CheckStirrupSteel(TCustomColumnCalcResult& aCase) const;
  void CalcStirrupBond(TCustomColumnCalcResult& aCase) const;
  void CheckStirrupBond(TCustomColumnCalcResult& aCase) const;

 private:
  template <class TProof>
  void CalcStirrupSteel(TCustomColumnCalcResult& aCase, bool aTension) const;

  const TAnchorParameterPosition& FPosition;
  const TDbColumnShoe* FShoe;
  const TDuebel_EN1992_4Mechanical* FAnchor;
};

}  // namespace korvant
