#pragma once
// The convex hull of a set of 2-D points by the monotone chain.

#include "core/CADPoints.h"

namespace korvant {

// Counter-clockwise from the point with the smallest x (smallest y among equal x), without a
// repeated closing point. Points closer than the default tolerance count as one. With
// aKeepCollinear, points on a hull edge stay in the hull. The input is not changed.
TPointList2D ConvexHull2D(const TPointList2D& aPoints, bool aKeepCollinear);
void ConvexHull2D(const TPointList2D& aPoints, bool aKeepCollinear, TPointList2D& aHull);

}  // namespace korvant
