#pragma once
// The design run of the current column position: global checks, load cases, and per load case
// the bending of joint and column followed by the proof steps in a fixed order. The steps are
// members so that each reads the proofs its predecessors appended to the case.

#include <memory>

#include "design/ColumnCalcResult.h"

namespace korvant {

class Tdm;
class TCustomColumnCalcEN1992;

class TColumnCalc {
 public:
  explicit TColumnCalc(Tdm& aDm);
  ~TColumnCalc();
  TColumnCalc(const TColumnCalc&) = delete;
  TColumnCalc& operator=(const TColumnCalc&) = delete;

  // ---- the driver -------------------------------------------------------------------------

  // ---- bending of a load case and its safety factors --------------------------------------

  // ---- proofs of the shoe, the bolts and the joint ----------------------------------------

  // ---- stirrups and splitting reinforcement -------------------------------------------------

  // ---- lap lengths ----------------------------------------------------------------------------

  // ---- base stirrups and the supplementary-reinforcement proofs -----------------------------

 private:
  // Tests run single steps on cases from the test builders.
  friend class TColumnCalcTestAccess;

  Tdm& FDm;
  // The calculation object of the current run; none between runs.
  std::unique_ptr<TCustomColumnCalcEN1992> FCalc;
};

}  // namespace korvant
