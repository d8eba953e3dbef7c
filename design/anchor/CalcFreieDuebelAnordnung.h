#pragma once
// Shear arrangements of a free anchor layout: which anchors take shear in y and in z, their
// torsion centre and polar moment, and the elastic distribution of shear and torsion onto the
// anchor force records. For each finite member edge, the anchors seen from that edge (distance,
// position along it, the front anchors next to it) and the arrangements to check for it.
// Plate x and y are the structural y and z axes; lengths mm, forces kN, moments kNm.

#include <memory>
#include <vector>

#include "core/CADPoints.h"
#include "design/model/CalcParameter.h"
#include "design/results/Schnittkraefte.h"

namespace korvant {

class TFreieDuebelAnordnung {
 public:
  TFreieDuebelAnordnung() = default;
  TFreieDuebelAnordnung(const TFreieDuebelAnordnung&) = delete;
  TFreieDuebelAnordnung& operator=(const TFreieDuebelAnordnung&) = delete;

  // Counts, torsion centre and polar moment from the two lists.
  void UpdateWerte();
  // Both lists := every anchor; without aAlle an anchor slotted in a direction leaves that list.
  void InitAlle(bool aAlle);
  // The edge takes its shear in y through aIndex (and aIndex2 when ≥ 0); every anchor not
  // slotted in z takes z.
  void InitRandVy(int aIndex, int aIndex2);
  void InitRandVz(int aIndex, int aIndex2);
  // Direct shear and the torsion of its eccentricity about the torsion centre; False, writing
  // nothing, when the arrangement cannot take the load.
  bool VerteileQuerkraft(const TPoint2D& P, TSchnittkraefte& aList, double Vy, double Vz) const;
  // The torsion moment Mx (kNm); False, writing nothing, without polar moment.
  bool VerteileTorsion(TSchnittkraefte& aList, double Mx) const;

  int FAnzahlVy = 0;
  int FAnzahlVz = 0;
  TPoint2D FTorsionsSchwerpunkt;
  double FIP = 0;
  double FIPy = 0;
  double FIPz = 0;
  std::vector<int> FVyIntList;
  std::vector<int> FVzIntList;
  const TCalcParameterDuebelPoint2DList* FDuebelList = nullptr;  // not owned
  const std::vector<int>* FVRandIntList = nullptr;               // one of the two lists, or none

 private:
  static bool Contains(const std::vector<int>& aList, int aIndex);
  TPoint2D Position(int aIndex) const;
};

// An anchor as seen from one edge (only the fields of its own are filled).
class TGeometryPointDuebel2DToEdge : public TCalcParameterAnchorPoint2D {
 public:
  double FDistanceToEdge = 0;  // positive inside a counter-clockwise member
  double FPosition = 0;        // along the edge from its first point
  bool FIsFrontAnchor = false;
  int FIndexInList = 0;
};

// Orders by position along the edge.
class TPositionComparer {
 public:
  int Compare(const TGeometryPointDuebel2DToEdge& Left, const TGeometryPointDuebel2DToEdge& Right) const;
};

class TFreieDuebelEdge {
 public:
  explicit TFreieDuebelEdge(int aIndex) : FIndex(aIndex) {}
  TFreieDuebelEdge(const TFreieDuebelEdge&) = delete;
  TFreieDuebelEdge& operator=(const TFreieDuebelEdge&) = delete;

  // P1, P2: the edge's end points in mm in the member's order. With aArrangements, one
  // arrangement per neighbouring pair of front anchors (or the single front anchor); without,
  // one arrangement in which every anchor counts as fully effective.
  void InitEdge(const TPoint2D& P1, const TPoint2D& P2, bool aArrangements,
                const TCalcParameterDuebelPoint2DList& aAnchors);
  // The shear of each record split into the components towards and along this edge.
  void CalcRandkraefte(TSchnittkraefte& aList, const std::vector<int>* aFullList) const;

  int FIndex;
  TPoint2D FNormale;
  std::vector<std::unique_ptr<TGeometryPointDuebel2DToEdge>> FAllAncohors;
  std::vector<std::unique_ptr<TFreieDuebelAnordnung>> FDuebelAnordnungen;

 private:
  static bool IsAdmitted(const TCalcParameterAnchorPoint2D& aAnchor, const TPoint2D& aNormale);
  void KeepNearestFrontAnchors();
  void AddArrangement(const TCalcParameterDuebelPoint2DList& aAnchors, int aIndex, int aIndex2);
};

// Distributes the torsion share Mt (kNm) over the two edge anchors a and b as a couple in edge
// coordinates; a coordinate along which the hole is slotted does not count.
void VerteileTorsionZweiDuebel(TSchnittkraft& a, TSchnittkraft& b, double Mt);

}  // namespace korvant
