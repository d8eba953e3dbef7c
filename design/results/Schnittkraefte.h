#pragma once
// The anchor forces of a load case: one record per anchor, grouped in sets (the whole group, or
// the anchors that one concrete edge concerns), with the sums and maxima the proofs read and the
// compression centroid and neutral line under the plate. Forces in kN, positions in mm.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CADPoints.h"
#include "core/EnumNames.h"
#include "persist/PersistDeclare.h"
#include "persist/xPersTypes.h"

namespace korvant {

KORVANT_PERSIST_RECORD(CADPoints, TPoint2D, x, y);

// The concrete rectangle the edge count measures against; Top is the larger y.
struct TConcreteRect {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
};

// Forces of one anchor.
class TSchnittkraft {
 public:
  TSchnittkraft() = default;
  virtual ~TSchnittkraft() = default;
  TSchnittkraft(const TSchnittkraft&) = delete;
  TSchnittkraft& operator=(const TSchnittkraft&) = delete;

  void Assign(const TSchnittkraft& aSource);

  double Vy() const { return FVyiMx + FVyiVy + FVyiEx; }
  double Vz() const { return FVziMx + FVziVz + FVziEx; }
  double V() const;
  bool HasShearHorizontal() const;
  bool HasShearVertikal() const;
  // Direction of the shear force in degrees, in [0, 360).
  double GetAlpha() const;
  // The number of rectangle sides nearer than aDistance (tolerantly), and the largest of those
  // distances in aCmax (0 when none counts).
  int GetAnzahlRaender(double aDistance, const TConcreteRect& aConcrete) const;
  int GetAnzahlRaender(double aDistance, const TConcreteRect& aConcrete, double& aCmax) const;

  double FVziMx = 0, FVyiMx = 0;  // shear share from the torsion moment
  double FVziVz = 0, FVyiVy = 0;  // shear share from the shear forces
  double FVziEx = 0, FVyiEx = 0;  // shear share from the eccentricity of the shear load
  double FN = 0;                  // tension positive
  double FN_sus = 0;
  double Fx = 0, Fy = 0;
  double FVsenkRand = 0, FVparRand = 0;  // perpendicular and parallel to the edge considered
  double FAbstandRand = 0;               // distance to that edge
  double FAbstandP1 = 0;                 // along the edge from its first point
  bool FVollTragfaehig = false;
  int FDuebelIndex = 0;  // number of the anchor as the engineer sees it
  bool FIsSlottedHoleVertical = false;
  bool FIsSlottedHoleParallel = false;
};
KORVANT_PERSIST_CLASS(Schnittkraefte, TSchnittkraft, void, FVziMx, FVyiMx, FVziVz, FVyiVy, FVziEx, FVyiEx, FN,
                      FN_sus, Fx, Fy, FVsenkRand, FVparRand, FAbstandRand, FAbstandP1, FVollTragfaehig, FDuebelIndex,
                      FIsSlottedHoleVertical, FIsSlottedHoleParallel);

#define KORVANT_TSKNACHWEISTYPE(X) X(skDefault) X(skEdge)
KORVANT_DEFINE_ENUM(TSKNachweisType, std::uint8_t, KORVANT_TSKNACHWEISTYPE);
KORVANT_PERSIST_ENUM(Schnittkraefte, TSKNachweisType);

// What a set of forces stands for.
class TSKType {
 public:
  virtual ~TSKType() = default;
  void Assign(const TSKType& aSource) { *this = aSource; }

  TSKNachweisType FSKNachweisType = TSKNachweisType::skDefault;
  int FEdgeIndex = 0;             // the edge of an skEdge set
  bool FForRandnahOnly = false;   // only the anchors near the edge
};
KORVANT_PERSIST_CLASS(Schnittkraefte, TSKType, void, FSKNachweisType, FEdgeIndex, FForRandnahOnly);

// A set of anchor forces. A set made without ownership refers to anchors of another set (the
// subsets of groups and edges) and leaves them alone when it is freed.
class TSchnittkraefte {
 public:
  explicit TSchnittkraefte(bool aOwnsObjects = true) : FOwnsObjects(aOwnsObjects) {}
  virtual ~TSchnittkraefte() { Clear(); }
  TSchnittkraefte(const TSchnittkraefte&) = delete;
  TSchnittkraefte& operator=(const TSchnittkraefte&) = delete;

  bool OwnsObjects() const { return FOwnsObjects; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TSchnittkraft& operator[](int aIndex) const;
  // A new anchor appended (owning sets only).
  TSchnittkraft* Add();
  // Appends an anchor: an owning set takes it over; a non-owning set only refers to it.
  void Add(std::unique_ptr<TSchnittkraft> aItem);
  void Add(TSchnittkraft* aItem);  // non-owning sets only
  void Clear();
  // Copies of the source's anchors and everything else the set holds.
  void Assign(const TSchnittkraefte& aSource);

  double Nsdg() const;
  double Nsdg_sus() const;
  double Nsdh() const;
  double Nsdh_sus() const;
  double VSdg() const;
  double VSdg_Abs() const;
  double VSdg_Senkrecht() const;
  double VSdg_Parallel() const;
  double Vsdh() const;
  double Fsdg() const;
  double Fsdh() const;
  double GetSum_Vy() const;
  double GetSum_Vz() const;
  double GetSum_VyiMx() const;
  double GetSum_VziMx() const;
  double GetSum_VyiVy() const;
  double GetSum_VziVz() const;
  double GetMaxShearLenght() const;
  int CountZugkraft() const;
  int CountQuerkraft() const;
  // The concrete force plus the anchor forces in compression.
  double GesamtDruckKraft() const;
  // Centroid of the tension forces; (0, 0) when no anchor is in tension.
  TPoint2D GetZugschwerpunkt() const;
  bool GetIsShearAlternating() const;
  // Rectangle of the anchor positions; an empty set gives Left = Bottom = +inf, Right = Top = -inf.
  TConcreteRect GetExtents() const;
  int GetAnzahlRaender(double aDistance, const TConcreteRect& aConcrete) const;
  int GetAnzahlRaender(double aDistance, const TConcreteRect& aConcrete, double& aCmax) const;
  std::string GetDuebelIndicesAsString() const;
  std::string GetDuebelVolltragendIndicesAsString() const;
  bool HasShearHorizontal() const;
  bool HasShearVertikal() const;
  void SetBetonkraft(double aValue) { FBetonKraft = aValue; }
  void SetBetonkraft(const TSchnittkraefte& aSource) { FBetonKraft = aSource.FBetonKraft; }
  double BetonKraft() const { return FBetonKraft; }

  // Owned unless FOwnsObjects is false; then the pointers are given up, never freed.
  std::vector<std::unique_ptr<TSchnittkraft>> FItems;
  TSKType FSKType;
  TPoint2D FSchwerpunktDruck;
  bool FHasSchwerpunktDruck = false;
  std::vector<TPoint2D> FInPointsDruck;  // outline of the compressed area
  TPoint2D FSchwerpunktZug;
  bool FHasSchwerpunktZug = false;
  TPoint2D FNulllinienPunkt1;
  TPoint2D FNulllinienPunkt2;
  double FSigmaB = 0;
  double FBetonKraft = 0;  // written through SetBetonkraft

 private:
  bool FOwnsObjects;

  template <class F>
  double Sum(F aValue) const;
  template <class F>
  double MaxAtLeastZero(F aValue) const;
};
KORVANT_PERSIST_CLASS_WITH(Schnittkraefte, TSchnittkraefte, void, FSKType, FSchwerpunktDruck, FHasSchwerpunktDruck,
                           FInPointsDruck, FSchwerpunktZug, FHasSchwerpunktZug, FNulllinienPunkt1, FNulllinienPunkt2,
                           FSigmaB, FBetonKraft) {
  // The anchors as the item array; the set's own fields are stored beside them.
  c.ObjectList(&TSchnittkraefte::FItems);
  c.TypeAttr(PersistObjectList({.ClearBeforeLoad = true, .Compact = false}));
  for (const char* field : {"FSKType", "FSchwerpunktDruck", "FHasSchwerpunktDruck", "FInPointsDruck", "FSchwerpunktZug",
                            "FHasSchwerpunktZug", "FNulllinienPunkt1", "FNulllinienPunkt2", "FSigmaB", "FBetonKraft"})
    c.Attr(field, Persist());
}

// The sets of one load case; owns them.
class TSchnittkraftList {
 public:
  TSchnittkraftList() = default;
  virtual ~TSchnittkraftList() = default;
  TSchnittkraftList(const TSchnittkraftList&) = delete;
  TSchnittkraftList& operator=(const TSchnittkraftList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  TSchnittkraefte& operator[](int aIndex) const { return *FItems.at(static_cast<std::size_t>(aIndex)); }
  TSchnittkraefte* Add();
  void Assign(const TSchnittkraftList& aSource);
  // The first set of the whole group; nullptr when none.
  TSchnittkraefte* GetDefaultSchnittkraft() const;
  // The last set of a single edge; nullptr when none.
  TSchnittkraefte* GetBetonkantenSchnittkraefte() const;
  // Whether that very object (not an equal one) is in one of the sets.
  bool ContainsSchnittkraft(const TSchnittkraft* aSchnittkraft) const;
  bool HasShearHorizontal() const;
  bool HasShearVertikal() const;

  std::vector<std::unique_ptr<TSchnittkraefte>> FItems;
};
KORVANT_PERSIST_CLASS_WITH(Schnittkraefte, TSchnittkraftList, void) {
  c.ObjectList(&TSchnittkraftList::FItems);
  c.TypeAttr(PersistObjectList({.ClearBeforeLoad = true, .Compact = false}));
}

}  // namespace korvant
