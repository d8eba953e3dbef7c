/*
 * Gives a three-way order of two edge-failure proofs by comparing their indices directly; a
 * subtraction would be shorter but could overflow for extreme values.
 */
#include "design/proofs/ColumnCalcTypes.h"

#include "design/proofs/NachweisClassesEdge.h"

namespace korvant {

int TNachweisBetonkantenbruchComparer::Compare(const TCustomNachweis* Left, const TCustomNachweis* Right) const {
  const auto* l = dynamic_cast<const TCustomNachweisBetonkantenbruch*>(Left);
  const auto* r = dynamic_cast<const TCustomNachweisBetonkantenbruch*>(Right);
  if (!l || !r) return 0;
  return l->FEdgeIndex < r->FEdgeIndex ? -1 : (l->FEdgeIndex > r->FEdgeIndex ? 1 : 0);
}

}  // namespace korvant
