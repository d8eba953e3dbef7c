#pragma once
// The base of every anchor calculation: error flag, the proof lists of the load case being
// computed, and the geometric operations on anchor force groups that the failure modes share.

#include <memory>

#include "core/CADPoints.h"
#include "design/model/CalcParameter.h"
#include "design/results/Schnittkraefte.h"

namespace korvant {

class TDuebelResult;
class TNachweisList;

// Point of action of the shear forces with the two sums it was weighted with.
struct TShearResultant {
  TPoint2D Point;
  double SumVy = 0;
  double SumVz = 0;
};

class TCustomCalc {
 public:
  TCustomCalc() = default;
  virtual ~TCustomCalc() = default;
  TCustomCalc(const TCustomCalc&) = delete;
  TCustomCalc& operator=(const TCustomCalc&) = delete;

  // Appends to aRows the owning row groups (copies of the anchors) of aGroup by edge distance:
  // the row nearest the edge, and with a vertical slot in it every wider band as well.
  virtual void GroupByEdgeDistance(const TSchnittkraefte& aGroup, TSchnittkraftList& aRows) const;
  // Keeps the input; True when no proof failed.
  virtual bool Calc(TCustomCalcParameter& aParameter, TDuebelResult& aResult);

  // Appends non-owning groups of anchors linked by spacings not above aLimit.
  static void GroupAnchorsBySpacing(const TSchnittkraefte& aSource, TSchnittkraftList& aGroups, double aLimit);
  // Non-owning groups of the anchors with shear / with tension.
  static std::unique_ptr<TSchnittkraefte> GetShearAnchors(const TSchnittkraefte& aGroup);
  static std::unique_ptr<TSchnittkraefte> GetTensionAnchors(const TSchnittkraefte& aGroup);
  // Lever arm of a shear force for the anchor diameter d from the anchor group's bending kind,
  // mm; needs the parameters of the run.
  double GetLeverArm(double d) const;
  static TShearResultant GetShearResultant(const TSchnittkraefte& aGroup);
  static TPoint2D GetShearCentroid(const TSchnittkraefte& aGroup);
  static TPoint2D GetTensionResultant(const TSchnittkraefte& aGroup);
  static TPoint2D GetTensionCentroid(const TSchnittkraefte& aGroup);
  // Longest side of the convex hull of the anchors that is shorter than aLimit; 0 when none.
  static double GetMaxHullSpacing(const TSchnittkraefte& aGroup, double aLimit);
  // With one row, each anchor of aRow also takes the perpendicular shear of the anchors of
  // aSource at the same place along the edge; a perpendicular shear pulling away from the edge
  // is then dropped.
  static void RedistributeEdgeShear(const TSchnittkraefte& aSource, TSchnittkraefte& aRow, bool aSeveralRows);

  void SetHasError(bool aValue) { FHasError = aValue; }
  bool HasError() const { return FHasError; }

  double FEinschraubtiefe = 0;
  bool FHasError = false;
  TNachweisList* FCurNachweisList = nullptr;         // not owned
  TNachweisList* FCurrentBetonkantenList = nullptr;  // not owned
  TCustomCalcParameter* FCalcParameter = nullptr;    // not owned
};

// Sits between the frame and the concrete calculations; adds nothing.
class TCustomCalcBeton : public TCustomCalc {};

}  // namespace korvant
