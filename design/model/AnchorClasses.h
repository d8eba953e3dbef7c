#pragma once
// The building blocks of the position inputs: plain, hole and edge points in the plane of a
// position (mm; x right, y up, origin at the centre of the fixture), the point lists, one load
// and the load list, and the concrete strength class. All of them are stored in project files.

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>

#include "catalog/DBBaseMaterial.h"
#include "core/CADPoints.h"
#include "design/model/AnchorTypes.h"
#include "design/model/InvalidCast.h"
#include "design/model/PersistedValues.h"
#include "persist/PersistDeclare.h"
#include "persist/xPersTypes.h"

namespace korvant {

// ---------------------------------------------------------------------------------------------
// Points. TPoint2d (lower-case d) is an object of the input model, not the TPoint2D record.

class TPoint2d {
 public:
  TPoint2d() = default;
  TPoint2d(double aX, double aY) : Fx(aX), Fy(aY) {}
  virtual ~TPoint2d() = default;

  double x() const { return Fx; }
  double y() const { return Fy; }
  void SetX(double aValue) { Fx = aValue; }
  void SetY(double aValue) { Fy = aValue; }

  virtual void Assign(const TPoint2d& aSource);
  TPoint2D AsPoint2D() const { return {Fx, Fy}; }
  TPoint3D AsPoint3D(double z) const { return {Fx, Fy, z}; }

  double Fx = 0;
  double Fy = 0;
};
KORVANT_PERSIST_CLASS(Anchor.Classes, TPoint2d, void, Fx, Fy);

// A bolt or anchor hole; the angle (degrees from +x, counter-clockwise) points from the hole
// towards the inside of the group in the generated layouts.
class THolePoint2d : public TPoint2d {
 public:
  using TPoint2d::TPoint2d;
  double Angle() const { return FAngle; }
  bool IsSlotted() const { return FIsSlotted; }
  // Raises EInvalidCast, copying nothing, for a source that is no hole.
  void Assign(const TPoint2d& aSource) override;

  double FAngle = 0;
  bool FIsSlotted = false;
};
KORVANT_PERSIST_CLASS(Anchor.Classes, THolePoint2d, TPoint2d, FAngle, FIsSlotted);

// A corner of the base member's outline; the edge that starts here belongs to it. The
// remembered distance restores the edge when it becomes a real edge again.
class TEdgePoint2d : public TPoint2d {
 public:
  using TPoint2d::TPoint2d;
  bool IsEdge() const { return FIsEdge; }
  double EdgeDistCenter() const { return FEdgeDistCenter; }
  // Raises EInvalidCast, copying nothing, for a source that is no edge point.
  void Assign(const TPoint2d& aSource) override;

  bool FIsEdge = false;
  double FEdgeDistCenter = 0;
};
KORVANT_PERSIST_CLASS(Anchor.Classes, TEdgePoint2d, TPoint2d, FIsEdge, FEdgeDistCenter);

// ---------------------------------------------------------------------------------------------
// The owning point list over an element class derived from TPoint2d.

template <class T>
class TCustomPoint2dList : public TObjectList<T> {
 public:
  T* New(double x, double y) { return this->Add(std::make_unique<T>(x, y)); }
  T* New(const TPoint2D& aP) { return New(aP.x, aP.y); }

  TPointList AsPointList(double z) const {
    TPointList result;
    result.reserve(this->size());
    for (const auto& p : *this) result.push_back(p->AsPoint3D(z));
    return result;
  }
  TPointList2D AsPointList2D() const {
    TPointList2D result;
    result.reserve(this->size());
    for (const auto& p : *this) result.push_back(p->AsPoint2D());
    return result;
  }

  // An empty list gives +infinity for a minimum and -infinity for a maximum.
  double MinX() const { return Scan(&TPoint2d::Fx, true); }
  double MaxX() const { return Scan(&TPoint2d::Fx, false); }
  double MinY() const { return Scan(&TPoint2d::Fy, true); }
  double MaxY() const { return Scan(&TPoint2d::Fy, false); }
  double DiffX() const { return this->empty() ? 0.0 : std::max(0.0, MaxX() - MinX()); }
  double DiffY() const { return this->empty() ? 0.0 : std::max(0.0, MaxY() - MinY()); }

  // New elements of this list's class, each assigned from the source point in order.
  void Assign(const TCustomPoint2dList& aSource) {
    if (&aSource == this) return;
    this->clear();
    for (const auto& p : aSource) {
      auto copy = std::make_unique<T>();
      copy->Assign(*p);
      this->Add(std::move(copy));
    }
  }

  // Vertices points on the ellipse with the axes Width (x) and Length (y) around the origin,
  // the first at StartAngleRad.
  virtual void AddPolygon(double Width, double Length, int Vertices, double StartAngleRad) {
    for (int i = 0; i < Vertices; ++i) {
      const double theta = PolygonAngle(Vertices, StartAngleRad, i);
      AddPolygonPoint(Width * std::cos(theta) / 2, Length * std::sin(theta) / 2, theta);
    }
  }

 protected:
  static double PolygonAngle(int aVertices, double aStart, int i) {
    const double step = 2 * std::numbers::pi / aVertices;
    return aStart + i * step;
  }
  virtual void AddPolygonPoint(double x, double y, double /*aThetaRad*/) { New(x, y); }

 private:
  double Scan(double TPoint2d::*aCoordinate, bool aMinimum) const {
    double result = aMinimum ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    for (const auto& p : *this) {
      const double v = (*p).*aCoordinate;
      if (aMinimum ? v < result : v > result) result = v;
    }
    return result;
  }
};

using TPoint2dList = TCustomPoint2dList<TPoint2d>;
// The generic instance is stored under its generic name; fields holding it are filled in place.
inline const TypeRegistry::TRegistration KorvantPersistRegistration_TPoint2dList{[] {
  TypeRegistry::Class<TPoint2dList, TObjectList<TPoint2d>>("Anchor.Classes.TCustomPoint2dList<Anchor.Classes.TPoint2d>");
}};

class THolePoint2dList : public TCustomPoint2dList<THolePoint2d> {
 public:
  using TCustomPoint2dList<THolePoint2d>::New;
  THolePoint2d* New(double x, double y, double Angle, bool IsSlotted);

 protected:
  // Each hole of a polygon points at the centre: angle theta + 180 degrees, not normalised.
  void AddPolygonPoint(double x, double y, double aThetaRad) override;
};
KORVANT_PERSIST_CLASS(Anchor.Classes, THolePoint2dList, TObjectList<THolePoint2d>);

class TEdgePoint2dList : public TCustomPoint2dList<TEdgePoint2d> {
 public:
  using TCustomPoint2dList<TEdgePoint2d>::New;
  TEdgePoint2d* New(double x, double y, bool IsEdge, double EdgeDistCenter);
};
KORVANT_PERSIST_CLASS(Anchor.Classes, TEdgePoint2dList, TObjectList<TEdgePoint2d>);

// ---------------------------------------------------------------------------------------------
// Loads: forces in kN and moments in kNm when created here.

class TLoad {
 public:
  virtual ~TLoad() = default;
  void Assign(const TLoad& aSource);
  // All six values, each in its display unit, at most 1e-12 in absolute value.
  bool IsZero() const;

  std::string FName;
  TLoadingType FLoadingType = TLoadingType::none;
  TLoadType FValueType = TLoadType::none;
  TForceRecord FForceX, FForceY, FForceZ;
  TMomentRecord FMomentX, FMomentY, FMomentZ;
  double FSafety = 0;
};
KORVANT_PERSIST_CLASS(Anchor.Classes, TLoad, void, FName, FLoadingType, FValueType, FForceX, FForceY, FForceZ,
                      FMomentX, FMomentY, FMomentZ, FSafety);

class TLoadList : public TObjectList<TLoad> {
 public:
  TLoad* New(TLoadingType aLoadingType, TLoadType aValueType, double aForceX, double aForceY, double aForceZ,
             double aMomentX, double aMomentY, double aMomentZ, double aSafety);
  // Copies the values type without rebuilding, then deep copies of the loads.
  void Assign(const TLoadList& aSource);
  // True for an empty list.
  bool IsZero() const;

  TLoadsType ValuesType() const { return FValuesType; }
  // Stores the type and rebuilds the list from scratch, also when the type does not change:
  // design gives one design load, characteristic a permanent (1.35) and a variable (1.5) load.
  void SetValuesType(TLoadsType aValue);

  TLoadsType FValuesType = TLoadsType::none;
};
KORVANT_PERSIST_CLASS_WITH(Anchor.Classes, TLoadList, TObjectList<TLoad>, FValuesType) {
  c.Attr("FValuesType", Persist());
}

// ---------------------------------------------------------------------------------------------
// A concrete strength class with its characteristic strengths after EN 1992-1-1, Table 3.1.

class TConcreteMaterial {
 public:
  virtual ~TConcreteMaterial() = default;
  void Init() { FStrength = TMemberStrengthClassType::C25_30; }
  void Assign(const TConcreteMaterial& aSource) { FStrength = aSource.FStrength; }

  TMemberStrengthClassType Strength() const { return FStrength; }
  void SetStrength(TMemberStrengthClassType aValue) { FStrength = aValue; }

  // N/mm²; 0 for a class without a table entry.
  TStressRecord fck_cube() const;
  TStressRecord fck_cyl() const;
  // E_cm = 22000·((f_ck + 8)/10)^0.3 N/mm².
  TStressRecord Ecm() const;

  TMemberStrengthClassType FStrength = TMemberStrengthClassType::msc_Custom;
};
KORVANT_PERSIST_CLASS(Anchor.Classes, TConcreteMaterial, void, FStrength);

}  // namespace korvant
