#pragma once
// Every tolerance of the intersection routines, in one place. All tests include their bound.

namespace korvant::intersect {

// A double, and an 80-bit value, that count as zero.
inline constexpr double ZeroDouble = 1e-12;
inline constexpr long double ZeroExtended = 1e-16L;
// Lines are parallel when det < ParallelDet · min(1, a·c) (a, c: the squared lengths).
inline constexpr long double ParallelDet = 1e-5L;
// Closest points meet when q⁴ <= MeetingQ4, q the squared distance (a distance of about 0.2371).
inline constexpr long double MeetingQ4 = 1e-5L;
// A line lies in a circle's plane when its start's and its direction's z are within this.
inline constexpr long double Coplanar = 1e-5L;
// A line piercing a circle's plane hits the circle when | |C − X| − R | is within this.
inline constexpr double Pierce = 1e-5;
// The line–circle discriminant is taken in steps of this.
inline constexpr double DiscQuantum = 1e-8;
// A root counts on the segment from RootMin to RootMax.
inline constexpr double RootMin = -1e-5;
inline constexpr double RootMax = 1.00001;
// Side test of an arc given by angles, and of a bulge arc.
inline constexpr double ArcSide = 1e-5;
inline constexpr double BulgeArcSide = 1e-10;
// The ray-plane denominator (single precision) that counts as parallel.
inline constexpr float RayDenominator = 1e-30f;
// Distances of circle centres that count as tangency, and equal elevation of parallel circles.
inline constexpr double Tangency = 1e-10;
// Points of two circle–line crossings that coincide.
inline constexpr float Coincidence = 1e-5f;
// A polygon edge's parameter range, and the line tolerance of the polygon routine.
inline constexpr long double EdgeMin = -1e-8L;
inline constexpr long double EdgeMax = 1.00000001L;
inline constexpr long double LineTolerance = 1e-10L;
// Circle normals within this angle (radians) of parallel or opposite count as parallel.
inline constexpr double ParallelNormals = 1e-6;
// The line–circle discriminant counts as zero when |disc| <= TangentScale · max(1, b², a·R²).
inline constexpr long double TangentScale = 1e-12L;

}  // namespace korvant::intersect
