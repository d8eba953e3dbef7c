#pragma once
// The input of one anchor calculation, independent of the project model: the concrete member
// as a polygon with edges, the anchor plate as a polygon, the anchor group as anchor points
// with their holes, and the general switches. Coordinates are mm in the plane of the plate.
// Every equality of coordinates or angles here is the tolerant comparison of core.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/CADPoints.h"
#include "core/PointLists.h"
#include "design/model/AnchorTypes.h"
#include "design/model/InvalidCast.h"
#include "persist/PersistDeclare.h"
#include "persist/xPersTypes.h"

namespace korvant {

// ---------------------------------------------------------------------------------------------
// Points and point lists.

class TCalcParameterPoint2D {
 public:
  TCalcParameterPoint2D() = default;
  TCalcParameterPoint2D(double aX, double aY) : Fx(aX), Fy(aY) {}
  virtual ~TCalcParameterPoint2D() = default;
  double x() const { return Fx; }
  double y() const { return Fy; }
  virtual void Assign(const TCalcParameterPoint2D& aSource);
  TPoint2D AsPoint2D() const { return {Fx, Fy}; }
  TPoint3D AsPoint3D() const { return {Fx, Fy, 0}; }

  double Fx = 0;
  double Fy = 0;
};
KORVANT_PERSIST_CLASS(CalcParameter, TCalcParameterPoint2D, void, Fx, Fy);

class TCalcParameterAnchorPoint2D : public TCalcParameterPoint2D {
 public:
  using TCalcParameterPoint2D::TCalcParameterPoint2D;
  bool IsSlottedHole() const { return FIsSlottedHole; }
  double HoleAngle() const { return FHoleAngle; }
  // Raises EInvalidCast, copying nothing, for a source that is no anchor point.
  void Assign(const TCalcParameterPoint2D& aSource) override;
  // A slot along the plate's x direction (angle 0, 180 or 360) / its y direction (90 or 270).
  bool IsSlottedHoleDirY() const;
  bool IsSlottedHoleDirZ() const;

  bool FIsSlottedHole = false;
  double FHoleAngle = 0;
};
KORVANT_PERSIST_CLASS(CalcParameter, TCalcParameterAnchorPoint2D, TCalcParameterPoint2D, FIsSlottedHole,
                      FHoleAngle);

// The operations both point lists share.
template <class T>
class TCalcPointListBase : public TObjectList<T> {
 public:
  // Empties the list and appends (x, y) of every point.
  void FromList(const TPointList& aList) {
    this->clear();
    for (const auto& p : aList) this->Add(std::make_unique<T>(p.x, p.y));
  }
  void ToList2D(TPoint2DList& aList) const {
    aList.Clear();
    for (const auto& p : *this) aList.Add(p->AsPoint2D());
  }
  TPointList2D AsPointList2D() const {
    TPointList2D result;
    for (const auto& p : *this) result.push_back(p->AsPoint2D());
    return result;
  }
  void Assign(const TCalcPointListBase& aSource) {
    if (&aSource == this) return;
    this->clear();
    for (const auto& p : aSource) {
      auto copy = std::make_unique<T>();
      copy->Assign(*p);
      this->Add(std::move(copy));
    }
  }
  // All four 0 for an empty list.
  void GetExtrema(double& aMinX, double& aMinY, double& aMaxX, double& aMaxY) const {
    aMinX = aMinY = aMaxX = aMaxY = 0;
    for (std::size_t i = 0; i < this->size(); ++i) {
      const T& p = *(*this)[i];
      if (i == 0 || p.Fx < aMinX) aMinX = p.Fx;
      if (i == 0 || p.Fy < aMinY) aMinY = p.Fy;
      if (i == 0 || p.Fx > aMaxX) aMaxX = p.Fx;
      if (i == 0 || p.Fy > aMaxY) aMaxY = p.Fy;
    }
  }
  // Even-odd test of the point against the polygon.
  bool PointInside(double x, double y) const {
    bool inside = false;
    const std::size_t n = this->size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      const T& pi = *(*this)[i];
      const T& pj = *(*this)[j];
      const bool counted = (pi.Fy <= y && y < pj.Fy) || (pj.Fy <= y && y < pi.Fy);
      if (counted && pi.Fx + (pj.Fx - pi.Fx) * (y - pi.Fy) / (pj.Fy - pi.Fy) > x) inside = !inside;
    }
    return inside;
  }
};

class TCalcParameterPoint2DList : public TCalcPointListBase<TCalcParameterPoint2D> {
 public:
  TCalcParameterPoint2D* NewPoint(double x, double y) { return Add(std::make_unique<TCalcParameterPoint2D>(x, y)); }
};
KORVANT_PERSIST_CLASS(CalcParameter, TCalcParameterPoint2DList, TObjectList<TCalcParameterPoint2D>);

class TCalcParameterDuebelPoint2DList : public TCalcPointListBase<TCalcParameterAnchorPoint2D> {
 public:
  TCalcParameterAnchorPoint2D* NewPoint(double x, double y, bool IsSlottedHole, double HoleAngle);
  bool HasSlottedHole() const;
};
KORVANT_PERSIST_CLASS(CalcParameter, TCalcParameterDuebelPoint2DList, TObjectList<TCalcParameterAnchorPoint2D>);

// A set of polygons.
class TCalcParameterPoint2DPolyList : public TObjectList<TCalcParameterPoint2DList> {
 public:
  void Assign(const TCalcParameterPoint2DPolyList& aSource);
  void GetExtrema(double& aMinX, double& aMinY, double& aMaxX, double& aMaxY) const;
  bool PointInside(double x, double y) const;
};
KORVANT_PERSIST_CLASS(CalcParameter, TCalcParameterPoint2DPolyList, TObjectList<TCalcParameterPoint2DList>);

// A row of an edge's break matrix: stored as an array of numbers, unlike the binary TBytes.
struct TBreakMatrixRow : std::vector<std::uint8_t> {
  using std::vector<std::uint8_t>::vector;
};
inline const TypeRegistry::TRegistration KorvantPersistRegistration_TBreakMatrixRow{
    [] { TypeRegistry::AddSynthesized(persist_detail::MakeDynArray<TBreakMatrixRow>()); }};

// ---------------------------------------------------------------------------------------------
// Edges of the member: the edge from member point P1 to P2; an infinite edge is no real
// concrete edge. The break arrays are left for the calculation's use.

class TCalcEdge {
 public:
  TCalcEdge() = default;
  TCalcEdge(int aP1, int aP2, bool aIsInfinite) : FP1(aP1), FP2(aP2), FIsInfinite(aIsInfinite) {}
  virtual ~TCalcEdge() = default;
  int P1() const { return FP1; }
  int P2() const { return FP2; }
  bool IsInfinite() const { return FIsInfinite; }
  void Assign(const TCalcEdge& aSource) { *this = aSource; }

  int FP1 = 0;
  int FP2 = 1;
  bool FIsInfinite = true;
  std::vector<double> BreakPointsTop;
  std::vector<double> BreakPointsBottom;
  std::vector<TBreakMatrixRow> BreakMatrix;
};
KORVANT_PERSIST_CLASS(CalcParameter, TCalcEdge, void, FP1, FP2, FIsInfinite, BreakPointsTop, BreakPointsBottom,
                      BreakMatrix);

// The edges form a closed ring in list order.
class TCalcEdgeList : public TObjectList<TCalcEdge> {
 public:
  // The index of the new edge.
  int New(int aP1, int aP2, bool aIsInfinite);
  void Assign(const TCalcEdgeList& aSource);
  // The edge before / after i, cyclically.
  TCalcEdge* EdgeLeft(int i) const;
  TCalcEdge* EdgeRight(int i) const;
  bool EdgeIsInfinitLeft(int i) const { return EdgeLeft(i)->FIsInfinite; }
  bool EdgeIsInfinitRight(int i) const { return EdgeRight(i)->FIsInfinite; }
};
KORVANT_PERSIST_CLASS(CalcParameter, TCalcEdgeList, TObjectList<TCalcEdge>);

// ---------------------------------------------------------------------------------------------
// Geometry parts.

class TCalcParameterMember {
 public:
  virtual ~TCalcParameterMember() = default;
  void Assign(const TCalcParameterMember& aSource);
  TCalcParameterPoint2DList& Points() { return FPoints; }
  TCalcEdgeList& Edges() { return FEdges; }

  // The first edge both of whose end points have the member's largest (smallest) x (y), or nil.
  TCalcEdge* GetEdgeMaxX() const;
  TCalcEdge* GetEdgeMinX() const;
  TCalcEdge* GetEdgeMaxY() const;
  TCalcEdge* GetEdgeMinY() const;
  // The rectangle inside the axis-parallel real edges, each moved inwards by aDistanceToEdge.
  TDblRect GetMemberRect(double aDistanceToEdge) const;

  TCalcParameterPoint2DList FPoints;
  TCalcEdgeList FEdges;
  double FThickness = 0;
  double FBevelWidth = 0;

 private:
  TCalcEdge* EdgeAtExtreme(bool aX, bool aMax) const;
};
KORVANT_PERSIST_CLASS(CalcParameter, TCalcParameterMember, void, FPoints, FEdges, FThickness, FBevelWidth);

class TCalcParameterAnchorPlate {
 public:
  virtual ~TCalcParameterAnchorPlate() = default;
  void Assign(const TCalcParameterAnchorPlate& aSource);

  TCalcParameterPoint2DList FPoints;  // not closed: the last point connects to the first
  double FThickness = 0;
  double FHeight = 0;
  double FEccentricityUp = 0;
  TCalcParameterPoint2D FLastangriffspunkt;  // load application point
  bool FIsVisible = true;
  double Fdf = 0;  // hole diameter in the plate
};
KORVANT_PERSIST_CLASS(CalcParameter, TCalcParameterAnchorPlate, void, FPoints, FThickness, FHeight,
                      FEccentricityUp, FLastangriffspunkt, FIsVisible, Fdf);

class TCalcParameterAnchorGroup {
 public:
  virtual ~TCalcParameterAnchorGroup() = default;
  void Assign(const TCalcParameterAnchorGroup& aSource);
  TAnchorGroupLayout Layout() const { return FLayout; }
  TCalcParameterDuebelPoint2DList& Points() { return FPoints; }
  TDuebelBiegungType AnchorBending() const { return FDuebelBiegung; }

  // Smallest distance from aPoint to any other anchor (by identity); +infinity when none.
  double GetMinS(const TCalcParameterAnchorPoint2D* aPoint) const;
  // Smallest distance between any two anchors.
  double GetMinS() const;
  // Smallest |dx| to anchors with the same y but another x / |dy| with the same x, another y.
  double GetMinSx(const TCalcParameterAnchorPoint2D* aPoint) const;
  double GetMinSy(const TCalcParameterAnchorPoint2D* aPoint) const;
  // Smallest |dx| (|dy|) between any two anchors whose x (y) differ.
  double GetMinS_horizontal() const;
  double GetMinS_vertikal() const;
  // Mean of the anchor coordinates, (0, 0) without anchors.
  TPoint2D GetSchwerpunkt() const;
  bool HasDefaultLayout() const;

  TAnchorGroupLayout FLayout = TAnchorGroupLayout::agl_Custom;
  TCalcParameterDuebelPoint2DList FPoints;
  TDuebelBiegungType FDuebelBiegung = TDuebelBiegungType::dbtNone;
  bool FConstructiveMeasures = false;
  bool FRingspalt = false;
  double FMountingDistance = 0;
  double FAlphaM = 1.0;
  double FMortarStrength = 60.0;
  bool FIsUserEinbindetiefe = false;
  double FHefNutzerdefiniert = 0;
  double FFaktorAchslaengeLangloch = 2.0;
  double FFaktorRandabstandRundloch = 1.2;
  double FFaktorRandabstandLangloch = 1.5;
  bool FCalcDuebelbiegung = true;
};
KORVANT_PERSIST_CLASS(CalcParameter, TCalcParameterAnchorGroup, void, FLayout, FPoints, FDuebelBiegung,
                      FConstructiveMeasures, FRingspalt, FMountingDistance, FAlphaM, FMortarStrength,
                      FIsUserEinbindetiefe, FHefNutzerdefiniert, FFaktorAchslaengeLangloch,
                      FFaktorRandabstandRundloch, FFaktorRandabstandLangloch, FCalcDuebelbiegung);

class TCalcParameterGeometry {
 public:
  virtual ~TCalcParameterGeometry() = default;
  void Assign(const TCalcParameterGeometry& aSource);

  // +infinity for an infinite edge, else the distance from the anchor to the edge's segment.
  double GetMinC(const TCalcParameterAnchorPoint2D& aAnchor, const TCalcEdge& aEdge) const;
  // The smallest distance of any anchor to this edge; the (first) anchor at that distance is
  // assigned into aResultAnchor when given.
  double GetMinC_Edge(const TCalcEdge& aEdge, TCalcParameterAnchorPoint2D* aResultAnchor = nullptr) const;
  double GetMinC() const;
  double GetMinC_vertikal() const;
  double GetMinC_horizontal() const;
  int GetAnzahlRaender(double aCLimit) const;
  int GetAnzahlRaender(double aCLimit, double& aMaxC) const;
  // Smallest distance from any anchor to any side of the (closed) plate outline.
  double GetMinSe() const;
  // Smallest distance of the anchor's hole (both slot ends for a slotted hole) to the plate sides.
  double GetMinsr(const TCalcParameterAnchorPoint2D& aAnchorPoint, double aDf) const;
  double GetTfix() const;

  TCalcParameterAnchorGroup FAnchorGroup;
  TCalcParameterAnchorPlate FAnchorPlate;
  TCalcParameterMember FMember;

 private:
  TPoint2D MemberPoint(int aIndex) const;
};
KORVANT_PERSIST_CLASS(CalcParameter, TCalcParameterGeometry, void, FAnchorGroup, FAnchorPlate, FMember);

class TCalcParameterReinforcement {
 public:
  virtual ~TCalcParameterReinforcement() = default;
  TFlaechenbewehrungType FAreaReinforcement = TFlaechenbewehrungType::fbtNone;
  TRandbewehrungType FEdgeReinforcement = TRandbewehrungType::rbtNone;
  TZusatzbewehrungType FSuppReinforcement = TZusatzbewehrungType::zbt_None;
  bool FReinforcementSplitting = false;
  double FZugfestigkeit = 0;
  double FBetondeckung = 0;
};
KORVANT_PERSIST_CLASS(CalcParameter, TCalcParameterReinforcement, void, FAreaReinforcement, FEdgeReinforcement,
                      FSuppReinforcement, FReinforcementSplitting, FZugfestigkeit, FBetondeckung);

class TCalcParameterInstallationsbedingung {
 public:
  virtual ~TCalcParameterInstallationsbedingung() = default;
  TBohrlochType FBohrlochType = TBohrlochType::bltTrocken;
  TBohrverfahrenType FDrillingKind = TBohrverfahrenType::bvtHammerbohren;
  TReinigungsType FReinigungsType = TReinigungsType::rtStandard;
  TAnchorInstallDirection FInstallDirection = TAnchorInstallDirection::aid_Down;
};
KORVANT_PERSIST_CLASS(CalcParameter, TCalcParameterInstallationsbedingung, void, FBohrlochType, FDrillingKind,
                      FReinigungsType, FInstallDirection);

class TCustomCalcParameterBelastung {
 public:
  virtual ~TCustomCalcParameterBelastung() = default;
  bool FBemessungslasten = false;
};
KORVANT_PERSIST_CLASS(CalcParameter, TCustomCalcParameterBelastung, void, FBemessungslasten);

// ---------------------------------------------------------------------------------------------
// The parameters of one run. Subclasses are created through their class (TCalcParameterClass),
// as the calculation picks the class it needs.

class TCustomCalcParameter {
 public:
  TCustomCalcParameter() = default;
  virtual ~TCustomCalcParameter() = default;
  TCustomCalcParameter(const TCustomCalcParameter&) = delete;
  TCustomCalcParameter& operator=(const TCustomCalcParameter&) = delete;

  // Deep copy of the fields of this class; subclasses cast the source for their own fields.
  virtual void Assign(const TCustomCalcParameter& aSource);
  // Compact JSON of the object's fields (its run-time class's own first).
  std::string ToJson() const;
  // Loads such a text into this object in place; keys that are missing keep their values.
  // Raises std::runtime_error for a text that is no JSON object.
  void FromJson(std::string_view aValue);

  TCalcParameterGeometry FGeometry;
  TBemessungsmethodeType FBemessungsmethode = TBemessungsmethodeType::Default;
  bool FConsiderDisplacement = true;
  TUnitSystem FUnitSystem = TUnitSystem::usMetric;
  TMontageArt FInstallationType = TMontageArt::maAuto;
  double FUtilisationMax = 100.0;
};
KORVANT_PERSIST_CLASS(CalcParameter, TCustomCalcParameter, void, FGeometry, FBemessungsmethode,
                      FConsiderDisplacement, FUnitSystem, FInstallationType, FUtilisationMax);

// A class reference: makes a new object of one parameter class.
using TCalcParameterClass = std::unique_ptr<TCustomCalcParameter> (*)();

template <class T>
std::unique_ptr<TCustomCalcParameter> CreateCalcParameterOf() {
  return std::make_unique<T>();
}

// The parameter classes by name, so a class chosen at run time can be created.
class TCalcParameterClasses {
 public:
  static void Register(std::string aName, TCalcParameterClass aClass);
  // nullptr for a name that is not registered.
  static TCalcParameterClass Find(std::string_view aName);
  // Raises std::invalid_argument for a name that is not registered.
  static std::unique_ptr<TCustomCalcParameter> Create(std::string_view aName);
};

}  // namespace korvant
