/*
 * Sorts entities into the classes the intersection routines work on and holds the process-wide
 * table of those routines. A caller classifies an entity, picks the table entry for the pair and
 * hands it to RunIntersection, which lets the routine fill the caller's point list. A table scope
 * swaps the shared table for a while, so lookups made in between reach the swapped entries.
 */
#include "cad/entities/drafting/CADIntersectionDispatch.h"

#include <utility>

#include "cad/entities/CADEntity.h"
#include "cad/entities/drafting/CADLine.h"
#include "cad/entities/solids/CADEntityIntersections.h"

namespace korvant {

TIntersectClass IntersectClassOf(const TCAD_Entity& aEntity) {
  // Temporary lines of the routines carry kind 0: the class decides for them.
  if (dynamic_cast<const TLine_*>(&aEntity) != nullptr) return TIntersectClass::icLine;
  switch (aEntity.EntityKind()) {
    case 13:
    case 14:
      return TIntersectClass::icFace;
    case 8:
      return TIntersectClass::icEllipse;
    case 4:
      return TIntersectClass::icArc;
    case 39:
      return TIntersectClass::icDisc;
    case 38:
      return TIntersectClass::icLWCircle;
    case 3:
      return TIntersectClass::icCircle;
    case 12:
      return TIntersectClass::icLWPolyline;
    case 15:
    case 16:
    case 21:
      return TIntersectClass::icPolyline;
    case 34:
    case 35:
      return TIntersectClass::icPlane;
    default:
      return TIntersectClass::icNone;
  }
}

TCADIntersectionTable& CADIntersectionTable() {
  // Built on the first call and handed out by reference, so assigning to the result replaces the
  // table for later callers.
  static TCADIntersectionTable table = DefaultIntersectionTable();
  return table;
}

bool RunIntersection(const TIntersectLineRoutine& aRoutine, const TCAD_Entity& A, const TCAD_Entity& B,
                     TPointList& aList, bool aBounded) {
  return aRoutine ? aRoutine(A, B, aList, aBounded) : false;
}

bool RunIntersection(const TIntersectPairRoutine& aRoutine, const TCAD_Entity& A, const TCAD_Entity& B,
                     TPointList& aList) {
  return aRoutine ? aRoutine(A, B, aList) : false;
}

// Nested scopes must end in reverse order, since each one puts back the table it found.
TIntersectionTableScope::TIntersectionTableScope(TCADIntersectionTable aTable)
    : FSaved(std::exchange(CADIntersectionTable(), std::move(aTable))) {}

TIntersectionTableScope::~TIntersectionTableScope() { CADIntersectionTable() = std::move(FSaved); }

}  // namespace korvant
