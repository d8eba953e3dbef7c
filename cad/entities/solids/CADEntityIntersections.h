#pragma once
// Where two drawing entities meet: each routine reads the entities' data (entities of a block
// list mapped into world coordinates through the list's matrix; radii and angles unmapped),
// walks polylines segment by segment and faces edge by edge, and appends the crossing points
// (world coordinates) to the caller's list. The default entries of the intersection table.

#include "cad/entities/drafting/CADIntersectionDispatch.h"
#include "core/CADPoints.h"

namespace korvant {

class TCAD_Entity;

// Lines (rays and construction lines as their segment P1–P2) with other entities; bounded: only
// the part between the line's points.
bool Intersect_Line_Line(const TCAD_Entity& A, const TCAD_Entity& B, TPoint3D& aPoint, bool aBounded);
bool Intersect_Line_Plane(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList, bool aBounded);
// Circles and quadric circles alike.
bool Intersect_Line_Circle(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList, bool aBounded);
// The outer circle; the inner one only when the outer gives nothing.
bool Intersect_Line_Disc(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList, bool aBounded);
bool Intersect_Line_Arc(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList, bool aBounded);
// The whole ellipse (an elliptical arc's parameters are not applied).
bool Intersect_Line_Ellipse(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList, bool aBounded);
bool Intersect_Line_LWPolyline(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList, bool aBounded);
bool Intersect_Line_Polyline(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList, bool aBounded);
bool Intersect_Line_3DFace(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList, bool aBounded);

// Circle pairs of either circle class.
bool Intersect_Circle_Circle(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList);
bool Intersect_Circle_Arc(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList);
bool Intersect_Arc_Arc(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList);
bool Intersect_Arc_Polyline(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList);
bool Intersect_Arc_3DFace(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList);
bool Intersect_Circle_LWPolyline(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList);
bool Intersect_Circle_Polyline(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList);
bool Intersect_Circle_3DFace(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList);
bool Intersect_3DFace_3DFace(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList);
bool Intersect_3DFace_LWPolyline(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList);
bool Intersect_3DFace_Polyline(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList);
bool Intersect_Polyline_Polyline(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList);
bool Intersect_LWPolyline_LWPolyline(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList);
// Each segment or edge against the ellipse, bounded by the segment.
bool Intersect_Ellipse_Polyline(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList);
bool Intersect_Ellipse_3DFace(const TCAD_Entity& A, const TCAD_Entity& B, TPointList& aList);

// The table with these routines in every entry.
TCADIntersectionTable DefaultIntersectionTable();

}  // namespace korvant
