#pragma once
// Polyline and mesh vertices and their owning list, which turns a polyline with bulges into the
// point list that is drawn (each bulge segment replaced by points on its arc).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/CADTypes.h"
#include "core/CADPoints.h"

namespace korvant {

// Base of the CAD lists: the list's own ID and its parent's.
class TCAD_List {
 public:
  virtual ~TCAD_List() = default;

  std::int32_t ID() const { return FID; }
  void SetID(std::int32_t aValue) { FID = aValue; }
  std::int32_t ParentID() const { return FParentID; }
  void SetParentID(std::int32_t aValue) { FParentID = aValue; }

 private:
  std::int32_t FID = 0;
  std::int32_t FParentID = 0;
};

// Flag70 value of a vertex that is a spline frame control point.
inline constexpr std::int32_t VertexFlagSplineFrame = 16;
// Flag70 value of a polyline that is closed.
inline constexpr std::int32_t PolylineFlagClosed = 1;

// One vertex with the values of the drawing exchange format's vertex record.
class TDWVertex {
 public:
  TDWVertex() = default;
  virtual ~TDWVertex() = default;

  void assign(const TDWVertex& source) { *this = source; }

  const TPoint3D& P() const { return FP; }
  void SetP(const TPoint3D& aValue) { FP = aValue; }
  double X() const { return FP.x; }
  double Y() const { return FP.y; }
  double Z() const { return FP.z; }
  void SetX(double aValue) { FP.x = aValue; }
  void SetY(double aValue) { FP.y = aValue; }
  void SetZ(double aValue) { FP.z = aValue; }
  const std::string& handle() const { return FHandle; }
  void Sethandle(const std::string& aValue) { FHandle = aValue; }
  double Startwidth() const { return FStartwidth; }
  void SetStartwidth(double aValue) { FStartwidth = aValue; }
  double Endwidth() const { return FEndwidth; }
  void SetEndwidth(double aValue) { FEndwidth = aValue; }
  // Tangent of a quarter of the included angle of the segment starting here; positive turns
  // counter-clockwise, 0 is straight.
  double Bulge() const { return FBulge; }
  void SetBulge(double aValue) { FBulge = aValue; }
  double Tangente() const { return FTangente; }
  void SetTangente(double aValue) { FTangente = aValue; }
  const TPoint3D& Extrusion() const { return FExtrusion; }
  void SetExtrusion(const TPoint3D& aValue) { FExtrusion = aValue; }
  std::int32_t Flag70() const { return FFlag70; }
  void SetFlag70(std::int32_t aValue) { FFlag70 = aValue; }
  std::int32_t Flag71() const { return FFlag71; }
  void SetFlag71(std::int32_t aValue) { FFlag71 = aValue; }
  std::int32_t Flag72() const { return FFlag72; }
  void SetFlag72(std::int32_t aValue) { FFlag72 = aValue; }
  std::int32_t Flag73() const { return FFlag73; }
  void SetFlag73(std::int32_t aValue) { FFlag73 = aValue; }
  std::int32_t Flag74() const { return FFlag74; }
  void SetFlag74(std::int32_t aValue) { FFlag74 = aValue; }

 private:
  TPoint3D FP;
  std::string FHandle;
  double FStartwidth = 0.0;
  double FEndwidth = 0.0;
  double FBulge = 0.0;
  double FTangente = 0.0;
  TPoint3D FExtrusion;  // a bare vertex has none; the list's NewItem gives the Z axis
  std::int32_t FFlag70 = 0;
  std::int32_t FFlag71 = 0;
  std::int32_t FFlag72 = 0;
  std::int32_t FFlag73 = 0;
  std::int32_t FFlag74 = 0;
};

// Points of the arc about Centre from StartAngle to EndAngle (radians), both ends included:
// Segments points for a full turn, else sweep / 2pi * Segments rounded half-even, at least 4.
// Throws std::domain_error when the sweep gives no usable count (NaN, infinite, too many).
TPointList ArcPoints(const TPoint3D& Centre, int Segments, double Radius, double StartAngle, double EndAngle);

class TVertexList : public TCAD_List {
 public:
  TVertexList() = default;

  int Count() const { return static_cast<int>(FItems.size()); }
  TDWVertex& Items(int aIndex) { return *FItems.at(aIndex); }
  const TDWVertex& Items(int aIndex) const { return *FItems.at(aIndex); }

  // Appends a vertex at the origin with the Z axis as extrusion.
  TDWVertex& NewItem();
  // False when appending failed; the list is then as before.
  bool AddPoint(const TPoint3D& P, double Bulge);
  // Index 0 to Count; throws std::out_of_range naming index and count otherwise.
  void Insert(int Index, std::unique_ptr<TDWVertex> Vertex);
  // Copies of the source's vertices (not its IDs); nullptr empties the list.
  void Assign(const TVertexList* source);

  TPointList ToPointList() const;
  TBulgeList ToBulgeList() const;
  void FromOcsToWcs(const TPoint3D& aOcsAxis);
  void FromWcsToOcs(const TPoint3D& aOcsAxis);
  void Move(const TPoint3D& vector);
  // Positions only, about the Z axis through the origin.
  void Rotate(double angleInDeg);

  // The drawn points: bulge segments become arc points, each arc repeating its start point;
  // closed (back to vertex 0) when Flag70 holds PolylineFlagClosed. Bulges within 1e-12 of 0
  // are straight.
  TPointList GetPolylinePoints(std::int32_t Flag70, std::uint8_t Segments) const;
  // The same, but spline frame points are left out unless SPLFrame, and only a bulge of exactly
  // 0 is straight.
  TPointList GetPolylinePoints(std::uint8_t Flag70, bool SPLFrame, std::uint8_t Segments) const;

 private:
  std::vector<std::unique_ptr<TDWVertex>> FItems;
};

}  // namespace korvant
