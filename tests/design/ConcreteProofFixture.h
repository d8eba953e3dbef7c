#pragma once
// A small calculation for the concrete tension proofs (cone, blow-out, pull-out, splitting):
// a mechanical anchor with plain formulas (c_cr,N = 1.5 h_ef, s_cr,N = 2 c_cr,N, c_cr,sp =
// 1.5 h_ef, s_cr,sp = 2 c_cr,sp, h_min = 2 h_ef), γ_inst = 1.0 (so every γ_M is 1.5), h_ef 100,
// C25/30, and builders for the member and the tension anchors. The design slots that these
// proofs do not use do nothing.
#include <gtest/gtest.h>

#include <string>

#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcEN1992_4class.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/proofs/NachweisClasses.h"
#include "persist/PersistObjectFile.h"

namespace korvant {
namespace concrete_proof_test {

class TConcreteProofTestCalc : public TCalcEN1992_4_Mech {
 public:
  void CalcCombination(TSchnittkraftList&, DuebelTypes::TLoadType, bool) override {}
  bool Calc(TCalcParameterEN1992_4&, TCustomCalcDuebelEN1992_4&, TDuebelResult&) override { return true; }
  void CalcEdgeFailure(TSchnittkraftList&) override {}
  void CalcEdgeFailureFire(TSchnittkraftList&) override {}
  void CalcEdgeFailureSeismic(TSchnittkraftList&) override {}
  void CalcEdgeFailureFatigue(TSchnittkraftList&) override {}
};

class ConcreteProofFixture : public ::testing::Test {
 protected:
  ConcreteProofFixture() {
    anchor.Fccrn = "1.5*hef";
    anchor.Fscrn = "2*ccrn";
    anchor.Fccrsp = "1.5*hef";
    anchor.Fscrsp = "2*ccrsp";
    anchor.Fmind = "2*hef";
    anchor.FGammaInst_N = 1.0;
    anchor.FFactorConcrete = 1.0;
    anchor.Fhef = 100;
    input.FConcrete.FFck = 25;
    input.FConcrete.FTyp = TBetonType::btGerissen;
    calc.FCalcParameter = &input;
    calc.FDuebel = &anchor;
    calc.FCurNachweisList = &list;
    calc.FEinschraubtiefe = 100;
  }

  // A rectangular member, counter-clockwise; edges 0 bottom, 1 right, 2 top, 3 left.
  void Member(double x0, double y0, double x1, double y1, double h) {
    TCalcParameterMember& m = input.FGeometry.FMember;
    m.FPoints.clear();
    m.FEdges.clear();
    m.FPoints.NewPoint(x0, y0);
    m.FPoints.NewPoint(x1, y0);
    m.FPoints.NewPoint(x1, y1);
    m.FPoints.NewPoint(x0, y1);
    for (int i = 0; i < 4; ++i) m.FEdges.New(i, (i + 1) % 4, false);
    m.FThickness = h;
  }

  // A tension anchor at (x, y) with N (kN), numbered in order; also a point of the layout.
  TSchnittkraft& Anchor(double x, double y, double n) {
    TSchnittkraft* item = anchors.Add();
    item->Fx = x;
    item->Fy = y;
    item->FN = n;
    item->FDuebelIndex = anchors.Count();
    input.FGeometry.FAnchorGroup.FPoints.NewPoint(x, y, false, 0);
    return *item;
  }

  template <class T>
  T* Last() const {
    return list.Count() == 0 ? nullptr : dynamic_cast<T*>(list[list.Count() - 1]);
  }

  // Every record saves as JSON, which refuses a NaN or an infinity in any field.
  void ExpectFiniteRecords() const {
    for (const TCustomNachweis* nachweis : list.Items())
      EXPECT_NO_THROW(Object_SaveToJsonString(*nachweis, cProjectInstanceOptions, {pscUncompressed, psoCompact}))
          << nachweis->ShortName();
  }

  TCalcParameterEN1992_4 input;
  TCalcDuebelEN1992_4_Mech anchor;
  TNachweisList list;
  TSchnittkraefte anchors;
  TConcreteProofTestCalc calc;
};

}  // namespace concrete_proof_test
}  // namespace korvant
