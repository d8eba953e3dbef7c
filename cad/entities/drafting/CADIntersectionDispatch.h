#pragma once
// The one table through which the drafting entities reach the intersection routines of the solids
// and meshes. An empty entry finds no point; tests put in recording routines. Each routine
// appends the crossing points in world coordinates and answers
// whether it found any.

#include <cstdint>
#include <functional>

#include "core/CADPoints.h"

namespace korvant {

class TCAD_Entity;

// What an entity is for the intersection routines: its class, ancestors included where the
// routines treat a family alike (a solid is a face, a disc is checked before the light-weight
// circle it is, meshes are polylines).
enum class TIntersectClass : std::uint8_t {
  icNone,
  icLine,  // lines, rays and construction lines
  icFace,
  icEllipse,
  icArc,
  icDisc,
  icLWCircle,
  icCircle,
  icLWPolyline,
  icPolyline,
  icPlane
};
TIntersectClass IntersectClassOf(const TCAD_Entity& aEntity);

// A line with a line, each given as the segment it stands for; one point.
using TIntersectSegmentsRoutine = std::function<bool(const TPoint3D& A1, const TPoint3D& A2, const TPoint3D& B1,
                                                     const TPoint3D& B2, TPoint3D& aPoint, bool aBounded)>;
// A line (A) with another entity; bounded: only the part between the line's points.
using TIntersectLineRoutine =
    std::function<bool(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList, bool aBounded)>;
// Two entities, the first the one asking.
using TIntersectPairRoutine = std::function<bool(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList)>;

struct TCADIntersectionTable {
  TIntersectSegmentsRoutine Line_Line;
  TIntersectLineRoutine Line_3DFace, Line_Ellipse, Line_Arc, Line_Disc, Line_LWCircle, Line_Circle, Line_LWPolyline,
      Line_Polyline, Line_Plane;
  TIntersectPairRoutine Circle_Circle, Circle_Arc, Circle_LWPolyline, Circle_Polyline, Circle_3DFace;
  TIntersectPairRoutine Arc_Arc, Arc_3DFace, Arc_Polyline;
  TIntersectPairRoutine Ellipse_3DFace, Ellipse_Polyline;
  TIntersectPairRoutine Polyline_Polyline, LWPolyline_LWPolyline;
};

// The process-wide table, the intersection routines of the solids in every entry.
TCADIntersectionTable& CADIntersectionTable();

// Runs an entry: false and no point for an empty one.
bool RunIntersection(const TIntersectLineRoutine& aRoutine, const TCAD_Entity& A, const TCAD_Entity& B,
                     TPointList& aList, bool aBounded);
bool RunIntersection(const TIntersectPairRoutine& aRoutine, const TCAD_Entity& A, const TCAD_Entity& B,
                     TPointList& aList);

// Puts a table in place for a scope and restores the one before (tests).
class TIntersectionTableScope {
 public:
  explicit TIntersectionTableScope(TCADIntersectionTable aTable);
  ~TIntersectionTableScope();
  TIntersectionTableScope(const TIntersectionTableScope&) = delete;
  TIntersectionTableScope& operator=(const TIntersectionTableScope&) = delete;

 private:
  TCADIntersectionTable FSaved;
};

}  // namespace korvant
