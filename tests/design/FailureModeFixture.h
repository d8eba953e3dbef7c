#pragma once
// Calling the steps of one failure mode directly: a design class whose remaining run slots do
// nothing, a small input (member, concrete, anchor) with the proof lists of one combination, and
// a check that no record holds NaN.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <typeinfo>

#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcEN1992_4Li.h"
#include "design/anchor/CalcEN1992_4class.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/proofs/CustomCalcNachweise.h"
#include "design/proofs/NachweisClasses.h"
#include "design/results/Schnittkraefte.h"

namespace korvant {

// TBase with the slots of the design run left empty; the failure-mode steps are the real ones.
template <class TBase>
class TFailureModeTestCalc : public TBase {
 public:
  void CalcSplittingParameters(TSplittingParameters&) override {}
  void CalcConeGeometry(TCustomNachweisBetonausbruch&, const TSchnittkraefte&) override {}
  void CalcConeGeometryCracked(TCustomNachweisBetonausbruch&, const TSchnittkraefte&) override {}
  void CalcCombination(TSchnittkraftList&, DuebelTypes::TLoadType, bool) override {}
  bool Calc(TCalcParameterEN1992_4&, TCustomCalcDuebelEN1992_4&, TDuebelResult&) override { return true; }
};

// Fails the test for every double field of the record (and of the cone record a pry-out record
// owns) that is NaN.
inline void ExpectNoNaN(const TCustomNachweis& aRecord) {
  const TClassType& cls = aRecord.ClassType();
  void* instance = dynamic_cast<void*>(const_cast<TCustomNachweis*>(&aRecord));
  for (const TClassType* c = &cls; c; c = c->HasBase() ? c->Base() : nullptr) {
    for (const auto& m : c->DeclaredFields()) {
      if (m->Type().CppType() != typeid(double)) continue;
      EXPECT_FALSE(std::isnan(*static_cast<double*>(m->Address(instance)))) << cls.QualifiedName() << "." << m->Name();
    }
    if (!c->HasBase()) break;
    instance = c->ToBase(instance);
  }
  if (const auto* pryout = dynamic_cast<const TCustomNachweisPryout*>(&aRecord)) ExpectNoNaN(*pryout->Betonausbruch());
}

inline void ExpectNoNaN(const TNachweisList& aList) {
  for (const TCustomNachweis* record : aList.Items()) ExpectNoNaN(*record);
}

// A mechanical anchor with d_nom 12, l_f = h_ef, c_cr,N = 1.5 h_ef, s_cr,N = 2 c_cr,N, k8 2,
// γ_inst 1.0 in shear (so γ_Mc = 1.5 computed) at h_ef 100 in C25/30; the member is set by the
// tests. The proof lists are those of one combination.
template <class TBase>
class FailureModeFixture : public ::testing::Test {
 protected:
  FailureModeFixture() {
    anchor.FNenndurchmesser = 12;
    anchor.FDurchmesserAsFloat = 12;
    anchor.Flf = "hef";
    anchor.Fccrn = "1.5*hef";
    anchor.Fscrn = "2*ccrn";
    anchor.FFactorPryout = 2;
    anchor.FGammaInst_V = 1.0;
    anchor.FGammaInst_N = 1.0;
    input.FConcrete.FFck = 25;
    input.FConcrete.FTyp = TBetonType::btUngerissen;
    calc.FCalcParameter = &input;
    calc.FDuebel = &anchor;
    calc.FCurNachweisList = &proofs;
    calc.FCurrentBetonkantenList = &edgeProofs;
    calc.FEinschraubtiefe = 100;
  }

  // A rectangular member, counter-clockwise from (x0, y0); edges 0 bottom, 1 right, 2 top,
  // 3 left; aInfinite[i] marks edge i as no real edge.
  void Member(double x0, double y0, double x1, double y1, double h, std::array<bool, 4> aInfinite = {}) {
    TCalcParameterMember& m = input.FGeometry.FMember;
    m.FPoints.NewPoint(x0, y0);
    m.FPoints.NewPoint(x1, y0);
    m.FPoints.NewPoint(x1, y1);
    m.FPoints.NewPoint(x0, y1);
    for (int i = 0; i < 4; ++i) m.FEdges.New(i, (i + 1) % 4, aInfinite[static_cast<std::size_t>(i)]);
    m.FThickness = h;
  }

  // A new edge set of the combination for edge aEdge.
  TSchnittkraefte& EdgeSet(int aEdge) {
    TSchnittkraefte* set = forces.Add();
    set->FSKType.FSKNachweisType = TSKNachweisType::skEdge;
    set->FSKType.FEdgeIndex = aEdge;
    return *set;
  }

  // An anchor of aSet at edge distance c and position p along the edge, with shear aSenk
  // towards the edge and aPar along it (kN); numbered in order of creation.
  TSchnittkraft& EdgeAnchor(TSchnittkraefte& aSet, double c, double p, double aSenk, double aPar = 0) {
    TSchnittkraft* a = aSet.Add();
    a->FAbstandRand = c;
    a->FAbstandP1 = p;
    a->FVsenkRand = aSenk;
    a->FVparRand = aPar;
    a->FVyiVy = aPar;
    a->FVziVz = aSenk;
    a->FVollTragfaehig = true;
    a->FDuebelIndex = ++anchorCount;
    return *a;
  }

  // An anchor of the plate at (x, y) with shear Vy, Vz (kN).
  TSchnittkraft& PlateAnchor(double x, double y, double vy, double vz = 0) {
    TSchnittkraft* a = plate.Add();
    a->Fx = x;
    a->Fy = y;
    a->FVyiVy = vy;
    a->FVziVz = vz;
    a->FDuebelIndex = ++anchorCount;
    input.FGeometry.FAnchorGroup.FPoints.NewPoint(x, y, false, 0);
    return *a;
  }

  TCalcParameterEN1992_4 input;
  TCalcDuebelEN1992_4_Mech anchor;
  TNachweisList proofs;
  TNachweisList edgeProofs;
  TSchnittkraftList forces;
  TSchnittkraefte plate;
  TFailureModeTestCalc<TBase> calc;
  int anchorCount = 0;
};

}  // namespace korvant
