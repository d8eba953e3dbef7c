// The EN 1992-4 computations every anchor kind shares (factors, partial factors, steel failure,
// grout-layer test, splitting reinforcement, interaction), the steel steps of mechanical anchors
// and the displacement and variant-reduction steps, checked against hand calculations.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>

#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcEN1992_4class.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/results/CalcResult.h"
#include "design/proofs/NachweisClasses.h"
#include "tests/design/ReportLineTable.h"

namespace korvant {
namespace {

using report_table::Report;
using report_table::Table;

// A design class whose resistance slots read the calculation anchor as given: N_Rk,s = A_s · f_uk,
// V0_Rk,s and M0_Rk,s as stored, α_gap = α_seis = 1.
class TSharedTestCalc : public TCalcEN1992_4_Mech {
 public:
  double GetNRks() const override { return Duebel()->FSpannungsquerschnitt * Duebel()->Ffuf / 1000; }
  double GetVRks() const override { return Duebel()->FVrks; }
  double GetMRks0() const override { return Duebel()->FMrks0; }
  double GetAlphaGap(TNachweisKind) const override { return 1; }
  double GetAlphaSeis(TNachweisKind) const override { return 1; }
  void CalcSplittingParameters(TSplittingParameters&) override {}
  void CalcVRkc0(TCustomNachweisBetonkantenbruch&, double, double) override {}
  void CalcConeGeometry(TCustomNachweisBetonausbruch&, const TSchnittkraefte&) override {}
  void CalcConeGeometryCracked(TCustomNachweisBetonausbruch&, const TSchnittkraefte&) override {}
  void CalcCombination(TSchnittkraftList&, DuebelTypes::TLoadType, bool) override {}
  double GetNRkp() const override { return 0; }
  int GetMaxHef() override { return 100; }
  bool Calc(TCalcParameterEN1992_4&, TCustomCalcDuebelEN1992_4&, TDuebelResult&) override { return true; }
  void CalcEdgeFailure(TSchnittkraftList&) override {}
  void CalcEdgeFailureFire(TSchnittkraftList&) override {}
  void CalcEdgeFailureSeismic(TSchnittkraftList&) override {}
  void CalcEdgeFailureFatigue(TSchnittkraftList&) override {}
};

// An M12 anchor of steel 8.8 (A_s 84.3 mm², f_uk 800, f_yk 640) at h_ef 100 in uncracked C20/25.
class CalcEN1992_4Shared : public ::testing::Test {
 protected:
  CalcEN1992_4Shared() {
    anchor.FDurchmesserAsFloat = 12;
    anchor.FSpannungsquerschnitt = 84.3;
    anchor.Ffuf = 800;
    anchor.Ffyf = 640;
    anchor.FFactorDuctility = 1.0;
    anchor.FGammaInst_N = 1.2;
    anchor.FGammaInst_V = 1.0;
    input.FConcrete.FFck = 20;
    input.FConcrete.FTyp = TBetonType::btUngerissen;
    input.FGeometry.FAnchorPlate.FThickness = 20;
    input.FGeometry.FAnchorGroup.FCalcDuebelbiegung = false;
    calc.FCalcParameter = &input;
    calc.FDuebel = &anchor;
    calc.FCurNachweisList = &list;
    calc.FEinschraubtiefe = 100;
  }

  // An anchor of the group at (x, y) with tension N and shear Vy, Vz (kN).
  TSchnittkraft& AddAnchor(double x, double y, double n, double vy = 0, double vz = 0) {
    TSchnittkraft* item = group.Add();
    item->Fx = x;
    item->Fy = y;
    item->FN = n;
    item->FVyiVy = vy;
    item->FVziVz = vz;
    item->FDuebelIndex = group.Count();
    return *item;
  }

  void SetGrout(double t) {
    input.FGeometry.FAnchorGroup.FDuebelBiegung = TDuebelBiegungType::dbtUnterfuetterung;
    input.FGeometry.FAnchorGroup.FMountingDistance = t;
  }

  // A performed record of class T with utilisation aEta, appended to the proof list.
  template <class T>
  T& AddProof(double aEta) {
    auto* nachweis = list.AddNew<T>();
    nachweis->FNachweisGefuehrt = true;
    nachweis->FEta = aEta;
    return *nachweis;
  }

  TCalcParameterEN1992_4 input;
  TCalcDuebelEN1992_4_Mech anchor;
  TNachweisList list;
  TSchnittkraefte group;
  TSharedTestCalc calc;
};

TEST_F(CalcEN1992_4Shared, FactorsFromTheAnchorOrTheStandard) {
  // k1 of EN 1992-4 7.2.1.4 unless the approval gives its own.
  EXPECT_EQ(calc.GetK1(true), 7.7);
  EXPECT_EQ(calc.GetK1(false), 11.0);
  anchor.Fkcr = 8.9;
  EXPECT_EQ(calc.GetK1(true), 8.9);
  // d_nom falls back to d.
  EXPECT_EQ(calc.GetDnom(), 12);
  anchor.FNenndurchmesser = 14;
  EXPECT_EQ(calc.GetDnom(), 14);
  // ψ_α,V = √(1 / (cos² α + (0.5 sin α)²)): 2.0 at 90°.
  EXPECT_NEAR(calc.GetPsiAlphaV(std::acos(-1.0) / 2), 2.0, 1e-12);

  // ψ_re,V: hanger reinforcement counts from c1 = 50 and with h_ef ≥ 2.5 · cover (100 ≥ 75).
  input.FConcrete.FTyp = TBetonType::btGerissen;
  input.FReinforcement.FEdgeReinforcement = TRandbewehrungType::rbtAufhaenge;
  input.FReinforcement.FBetondeckung = 30;
  EXPECT_EQ(calc.GetPsiReV(49.9), 1.0);
  EXPECT_EQ(calc.GetPsiReV(50), 1.4);
  input.FReinforcement.FBetondeckung = 50;  // 125 > 100
  EXPECT_EQ(calc.GetPsiReV(50), 1.0);
  input.FReinforcement.FBetondeckung = 30;
  input.FReinforcement.FEdgeReinforcement = TRandbewehrungType::rbtGerade;
  EXPECT_EQ(calc.GetPsiReV(50), 1.0);

  // ψ_h,sp: h = h_min gives 1; h = 3 h_min is capped by ((1.5 · 50 + 60) / 100)^(2/3) = 1.35^(2/3) = 1.22148.
  TNachweisSpaltenEN1992_4_Mech splitting;
  splitting.Fhmin = 100;
  splitting.FCmin = 50;
  splitting.Fhef = 60;
  splitting.Fh = 100;
  EXPECT_NEAR(calc.GetPsiHSp(splitting), 1.0, 1e-12);
  splitting.Fh = 300;
  EXPECT_NEAR(calc.GetPsiHSp(splitting), 1.22148, 1e-5);
  splitting.FCmin = 1000;  // the edge cap would exceed 2
  EXPECT_NEAR(calc.GetPsiHSp(splitting), 2.0, 1e-12);
}

TEST_F(CalcEN1992_4Shared, PartialFactors) {
  struct Row {
    double Fuk, Fyk, GammaN, GammaV;
  };
  // γ_Ms,N = max(1.4, 1.2 f_uk / f_yk); γ_Ms,V = 1.5 above f_uk 800 or f_yk / f_uk 0.8, else
  // max(1.25, f_uk / f_yk) (EN 1992-4 Table 4.1).
  const Row rows[] = {{800, 640, 1.5, 1.25},  // ratio exactly 0.8: not brittle
                      {1000, 900, 1.4, 1.5},  // 1.2 · 1000 / 900 = 1.333
                      {500, 400, 1.5, 1.25},
                      {400, 240, 2.0, 1.6667}};
  for (const Row& row : rows) {
    anchor.Ffuf = row.Fuk;
    anchor.Ffyf = row.Fyk;
    TSteelGamma n, v, vh;
    calc.GetGammaMsN(n);
    calc.GetGammaMsV(v);
    calc.GetGammaMsVH(vh);
    EXPECT_NEAR(n.Gamma, row.GammaN, 1e-4) << row.Fuk;
    EXPECT_NEAR(v.Gamma, row.GammaV, 1e-4) << row.Fuk;
    EXPECT_NEAR(vh.Gamma, row.GammaV, 1e-4) << row.Fuk;
    EXPECT_TRUE(n.IsCalced && v.IsCalced && vh.IsCalced);
  }
  anchor.FGammaMsV = 1.33;
  TSteelGamma v;
  calc.GetGammaMsV(v);
  EXPECT_EQ(v.Gamma, 1.33);
  EXPECT_FALSE(v.IsCalced);

  // γ_inst 2.1 without an approved factor: 3.15; pull-out, cone and pry-out flag it, splitting not.
  anchor.FGammaInst_N = 2.1;
  TConcreteGamma sp;
  calc.GetGammaMsp(sp);
  EXPECT_NEAR(sp.GammaM, 3.15, 1e-12);
  EXPECT_TRUE(sp.IsCalced);
  EXPECT_FALSE(calc.HasError());
  TConcreteGamma c;
  calc.GetGammaMc(c);
  EXPECT_NEAR(c.GammaM, 3.15, 1e-12);
  EXPECT_EQ(c.GammaInst, 2.1);
  EXPECT_EQ(c.GammaC, 1.5);
  EXPECT_TRUE(calc.HasError());
  // An approved factor is taken as it is.
  anchor.FGammaMcN = 1.8;
  calc.GetGammaMc(c);
  EXPECT_EQ(c.GammaM, 1.8);
  EXPECT_FALSE(c.IsCalced);
}

// Hand calculation, one M12 8.8 anchor with N_Ed = 20 kN:
//   N_Rk,s = A_s · f_uk = 84.3 mm² · 800 N/mm² = 67 440 N = 67.44 kN        (EN 1992-4 7.2.1.3)
//   γ_Ms,N = 1.2 · f_uk / f_yk = 1.2 · 800 / 640 = 1.5 ≥ 1.4                (Table 4.1)
//   N_Rd,s = 67.44 / 1.5 = 44.96 kN;  β_N,s = 20 / 44.96 = 44.484 %
TEST_F(CalcEN1992_4Shared, StaticSteelTensionByHand) {
  AddAnchor(0, 0, 20);
  calc.AddSteelTensionProof(group);
  ASSERT_EQ(list.Count(), 1);
  auto& n = dynamic_cast<TNachweisStahlversagenEN1992_4_Mech&>(*list[0]);
  EXPECT_TRUE(n.FNachweisGefuehrt);
  EXPECT_NEAR(n.FNrks, 67.44, 1e-9);
  EXPECT_NEAR(n.FGammaMs, 1.5, 1e-12);
  EXPECT_TRUE(n.FIsCalcedGammaMs);
  EXPECT_NEAR(n.FCapacity, 44.96, 1e-9);
  EXPECT_NEAR(n.FEta, 44.484, 1e-3);

  // Below the 1e-6 kN threshold no proof is made; the record stays in the list.
  group[0].FN = 1e-7;
  calc.AddSteelTensionProof(group);
  EXPECT_FALSE(list[1]->FNachweisGefuehrt);
  EXPECT_EQ(list[1]->FEta, 0);
  EXPECT_FALSE(calc.HasError());
}

TEST_F(CalcEN1992_4Shared, SplittingOmittedOnlyWithRoomAndThickness) {
  // A 600 × 600 member, counter-clockwise, the anchor in its middle: 300 mm from every edge.
  TCalcParameterMember& member = input.FGeometry.FMember;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {600.0, 0.0}, {600.0, 600.0}, {0.0, 600.0}}) member.FPoints.NewPoint(x, y);
  for (int i = 0; i < 4; ++i) member.FEdges.New(i, (i + 1) % 4, false);
  AddAnchor(300, 300, 10);
  member.FThickness = 250;
  EXPECT_TRUE(calc.IsSplittingOmitted(group, 250));
  member.FThickness = 240;
  EXPECT_FALSE(calc.IsSplittingOmitted(group, 250));
  EXPECT_FALSE(calc.IsSplittingOmitted(group, 320));  // the edges lie within c_cr,sp
  // Splitting reinforcement in cracked concrete takes the splitting forces.
  input.FConcrete.FTyp = TBetonType::btGerissen;
  input.FReinforcement.FReinforcementSplitting = true;
  EXPECT_TRUE(calc.IsSplittingOmitted(group, 320));
}

TEST_F(CalcEN1992_4Shared, GroutLayerReducesTheShearResistance) {
  // Two anchors 200 mm apart along x (> 10 d = 120), 10 kN shear in y each, grout 10 mm, k7 0.8.
  anchor.FFactorDuctility = 0.8;
  anchor.FVrks = 30;
  SetGrout(10);
  AddAnchor(0, 0, 0, 10);
  AddAnchor(200, 0, 0, 10);
  EXPECT_TRUE(calc.IsGroutReductionCase(group));
  calc.AddSteelShearProof(group);
  auto& v = dynamic_cast<TNachweisStahlVersagenVEN1992_4_Mech&>(*list[0]);
  // V_Rk,s = (1 − 0.01 · 10) · 0.8 · 30 = 21.6; γ_Ms,V 1.25; β = 10 / 17.28 = 57.870 %.
  EXPECT_TRUE(v.FAbminderungUnterfuetterung);
  EXPECT_EQ(v.Ft_grout, 10);
  EXPECT_NEAR(v.FVrks, 21.6, 1e-9);
  EXPECT_NEAR(v.FEta, 57.870, 1e-3);

  // Any anchor in tension: no grout case, V_Rk,s = k7 · V0 = 24.
  group[1].FN = 5;
  EXPECT_FALSE(calc.IsGroutReductionCase(group));
  calc.AddSteelShearProof(group);
  EXPECT_NEAR(dynamic_cast<TNachweisStahlVersagenVEN1992_4_Mech&>(*list[1]).FVrks, 24, 1e-9);
  group[1].FN = 0;

  // A grout layer not above d / 2 only takes k7; short anchors in weak concrete lose 20 %.
  SetGrout(6);
  calc.FEinschraubtiefe = 50;  // h_ef / d = 4.17 < 5
  input.FConcrete.FFck = 16;
  calc.AddSteelShearProof(group);
  auto& thin = dynamic_cast<TNachweisStahlVersagenVEN1992_4_Mech&>(*list[2]);
  EXPECT_TRUE(thin.FAbminderungDuktilitaet);
  EXPECT_TRUE(thin.FAbminderungEinschraubtiefe);
  EXPECT_NEAR(thin.FVrks, 0.8 * 0.8 * 30, 1e-9);

  // Cracked concrete, a slotted hole or computed anchor bending rule the reduction out.
  SetGrout(10);
  input.FConcrete.FTyp = TBetonType::btGerissen;
  EXPECT_FALSE(calc.IsGroutReductionCase(group));
}

TEST_F(CalcEN1992_4Shared, GroutLayerOnADiagonalLine) {
  SetGrout(10);
  const double s = 10 / std::sqrt(2.0);  // 10 kN along the diagonal
  for (double p : {0.0, 200.0, 400.0, 600.0}) AddAnchor(p, p, 0, s, s);
  input.FGeometry.FAnchorPlate.FLastangriffspunkt.Fx = 300;
  input.FGeometry.FAnchorPlate.FLastangriffspunkt.Fy = 300;
  EXPECT_TRUE(calc.IsGroutReductionCase(group));
  input.FGeometry.FAnchorPlate.FLastangriffspunkt.Fy = 0;  // beside the line
  EXPECT_FALSE(calc.IsGroutReductionCase(group));
  // An anchor off the line makes it a case again.
  group[3].Fy = 500;
  EXPECT_TRUE(calc.IsGroutReductionCase(group));
}

TEST_F(CalcEN1992_4Shared, LeverArmKeepsTheDecisiveAnchor) {
  // Stand-off without clamping, t = 10: e = d/2 + t + t_fix/2 = 6 + 10 + 10 = 26 mm. M0_Rk,s = 0.105 kN·m,
  // α_M 1, γ_Ms,VH 1.25. N_Rd,s = 44.96 kN.
  input.FGeometry.FAnchorGroup.FDuebelBiegung = TDuebelBiegungType::dbtAbstandOhneKlemmung;
  input.FGeometry.FAnchorGroup.FMountingDistance = 10;
  anchor.FMrks0 = 0.105;
  AddAnchor(0, 0, 0, 2);      // V_Rk,s,M = 0.105 / 0.026 = 4.03846; β = 2 / 3.23077 = 61.905 %
  AddAnchor(200, 0, 22.48, 2);  // β_N,s 0.5: half the moment, β = 123.810 %
  calc.AddSteelShearLeverArmProof(group);
  ASSERT_EQ(list.Count(), 1);
  auto& decisive = dynamic_cast<TNachweisStahlversagenVHEN1992_4_Mech&>(*list[0]);
  EXPECT_NEAR(decisive.Fe, 26, 1e-12);
  EXPECT_NEAR(decisive.FBetaN_s, 0.5, 1e-12);
  EXPECT_NEAR(decisive.FVrksh, 2.01923, 1e-5);
  EXPECT_NEAR(decisive.FEta, 123.810, 1e-3);

  // An anchor whose tension uses up N_Rd,s has no bending capacity left: utilisation ∞.
  group[1].FN = 44.96;
  calc.AddSteelShearLeverArmProof(group);
  auto& full = dynamic_cast<TNachweisStahlversagenVHEN1992_4_Mech&>(*list[1]);
  EXPECT_TRUE(std::isinf(full.FEta));
  EXPECT_EQ(full.FCapacity, 0);
  EXPECT_NEAR(full.FNsd, 44.96, 1e-12);

  // A grout layer up to d / 2 and a grout case make no lever-arm proof.
  SetGrout(6);
  calc.AddSteelShearLeverArmProof(group);
  EXPECT_EQ(list.Count(), 2);
}

TEST_F(CalcEN1992_4Shared, SeismicTensionIsCappedByTheConcrete) {
  anchor.Seismic().FNRks0Seis_C1 = 50;
  anchor.Seismic().FGammaMsNSeis_C1 = 1.4;
  input.FBelastung.FSeismic.FLastermittlungsart = TErdbebenLastermittlungsArtType::elatB;
  AddAnchor(0, 0, 10);
  calc.AddSteelTensionProof(group);  // a record already in the list
  // No performed seismic concrete proof: nothing caps.
  calc.AddSteelTensionProofSeismic(group);
  auto* first = dynamic_cast<TNachweisStahlversagenSeismicEN1992_4_Mech*>(list[0]);
  ASSERT_NE(first, nullptr);  // inserted first
  EXPECT_EQ(first->FNrks, 50);

  // N_Rk,p,eq = 60, γ_inst 1.2, one anchor in tension: min(50, 0.7 · 60 / 1.2 = 35) = 35; β = 10 / 25 = 40 %.
  AddProof<TNachweisHerausziehenSeismicEN1992_Mech>(20).FNrkp = 60;
  calc.AddSteelTensionProofSeismic(group);
  auto& capped = dynamic_cast<TNachweisStahlversagenSeismicEN1992_4_Mech&>(*list[0]);
  EXPECT_NEAR(capped.FNrks, 35, 1e-12);
  EXPECT_NEAR(capped.FRkconcSeis, 60, 1e-12);
  EXPECT_TRUE(capped.FDeckelungBetontragfaehigkeit);
  EXPECT_EQ(capped.FGammaMs, 1.4);
  EXPECT_NEAR(capped.FEta, 40, 1e-9);

  // A load share below 20 % needs no capping.
  input.FBelastung.FSeismic.FLastanteilKleiner20Prozent = true;
  calc.AddSteelTensionProofSeismic(group);
  EXPECT_EQ(dynamic_cast<TNachweisStahlversagenSeismicEN1992_4_Mech&>(*list[0]).FNrks, 50);
}

TEST_F(CalcEN1992_4Shared, SeismicC2ReducesByTheDisplacementLimit) {
  // TR 045 fixes δ_N,req = 3 mm whatever the approval says; the user's value overrides.
  input.FBelastung.FSeismic.FErdbebenVerfahren = TErdbebenVerfahrenType::evtTR045;
  EXPECT_EQ(calc.GetSeismicDisplacementLimitN(7), 3.0);
  input.FBelastung.FSeismic.FIsVerschiebungBenutzerdefiniert = true;
  input.FBelastung.FSeismic.FDLSQuerkraft = 4;
  EXPECT_EQ(calc.GetSeismicDisplacementLimitV(7), 4.0);
  input.FBelastung.FSeismic.FIsVerschiebungBenutzerdefiniert = false;

  // C2: N_Rk,s,eq = 40; δ_N,eq 3 = δ_N,req keeps it, δ_N,eq 6 halves it (C.11a); γ_Ms,N 1.5.
  input.FBelastung.FSeismic.FLeistungskategorie = TErdbebenLeistungskategorieType::elktC2;
  anchor.Seismic().FNRks0Seis_C2 = 40;
  AddAnchor(0, 0, 10);
  anchor.Seismic().FDeltaNSeis_C2 = "3";
  calc.AddSteelTensionProofSeismic(group);
  auto& same = dynamic_cast<TNachweisStahlversagenSeismicEN1992_4_Mech&>(*list[0]);
  EXPECT_TRUE(same.FIsC2);
  EXPECT_EQ(same.FNRkseqred, 40);
  anchor.Seismic().FDeltaNSeis_C2 = "6";
  calc.AddSteelTensionProofSeismic(group);
  auto& halved = dynamic_cast<TNachweisStahlversagenSeismicEN1992_4_Mech&>(*list[0]);
  EXPECT_NEAR(halved.FNRkseqred, 20, 1e-12);
  EXPECT_NEAR(halved.FEta, 10 * 100 / (20 / 1.5), 1e-9);
}

TEST_F(CalcEN1992_4Shared, FatigueShearOfAnAlternatingLoadCountsTwice) {
  // One anchor: k7 = 1, ψ_F,V = 1. ΔV_Rk,s = 20, γ_Ms,V,fat 1.35: ΔV_Rd = 14.815;
  // alternating ΔV_Ek = 2 · 10 = 20, β = 135 %.
  anchor.Fatique().FDeltaVRks0Inf = 20;
  anchor.Fatique().FGammaMsVFat = 1.35;
  input.FBelastung.FFatique.FDynamicType = TDynamicType::dtwechselnd;
  AddAnchor(0, 0, 0, 10);
  calc.AddSteelShearProofFatigue(group);
  auto& v = dynamic_cast<TNachweisStahlVersagenVDynamicEN1992_4_Mech&>(*list[0]);
  EXPECT_EQ(v.FDeltaVek, 20);
  EXPECT_NEAR(v.FEta, 135, 1e-9);
  input.FBelastung.FFatique.FDynamicType = TDynamicType::dtschwellend;
  calc.AddSteelShearProofFatigue(group);
  EXPECT_NEAR(list[1]->FEta, 67.5, 1e-9);
}

TEST_F(CalcEN1992_4Shared, ZeroResistanceFlagsAndGoesOn) {
  // Every variant with a zero resistance: utilisation 0, error flag, a message naming the proof,
  // and never an exception.
  anchor.FSpannungsquerschnitt = 0;
  anchor.FVrks = 0;
  AddAnchor(0, 0, 10, 10);
  AddAnchor(200, 0, 10, 10);
  input.FGeometry.FAnchorGroup.FDuebelBiegung = TDuebelBiegungType::dbtAbstandOhneKlemmung;
  input.FGeometry.FAnchorGroup.FMountingDistance = 10;
  input.FBelastung.FFire.FFeuerwiderstandsklasse = TFeuerwiderstandsklasseType::fwtR180;  // no steel values
  using Step = void (TCalcEN1992_4_Mech::*)(const TSchnittkraefte&);
  const Step steps[] = {&TCalcEN1992_4_Mech::AddSteelTensionProof,        &TCalcEN1992_4_Mech::AddSteelShearProof,
                        &TCalcEN1992_4_Mech::AddSteelShearLeverArmProof,  &TCalcEN1992_4_Mech::AddSteelTensionProofFire,
                        &TCalcEN1992_4_Mech::AddSteelShearProofFire,      &TCalcEN1992_4_Mech::AddSteelShearLeverArmProofFire,
                        &TCalcEN1992_4_Mech::AddSteelTensionProofSeismic, &TCalcEN1992_4_Mech::AddSteelShearProofSeismic,
                        &TCalcEN1992_4_Mech::AddSteelTensionProofFatigue, &TCalcEN1992_4_Mech::AddSteelShearProofFatigue};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    const Step step = steps[i];
    TSharedTestCalc fresh;
    TNachweisList proofs;
    fresh.FCalcParameter = &input;
    fresh.FDuebel = &anchor;
    fresh.FCurNachweisList = &proofs;
    fresh.FEinschraubtiefe = 100;
    EXPECT_NO_THROW((fresh.*step)(group));
    ASSERT_EQ(proofs.Count(), 1);
    EXPECT_TRUE(proofs[0]->FEta == 0 || proofs[0]->FEta == -1) << proofs[0]->FEta;
    EXPECT_TRUE(fresh.HasError());
    ASSERT_FALSE(fresh.Diagnostics().empty());
    EXPECT_NE(fresh.Diagnostics().front().find("Widerstand = 0"), std::string::npos);
  }

  // A seismic formula that cannot be evaluated makes the proof impossible, names the formula
  // and ends the run as failed, without an exception.
  anchor.Seismic().FVRks0Seis_C1 = "hef*(";
  TNachweisList proofs;
  calc.FCurNachweisList = &proofs;
  EXPECT_NO_THROW(calc.AddSteelShearProofSeismic(group));
  EXPECT_EQ(proofs[0]->FEta, -1);
  EXPECT_TRUE(calc.HasError());
  ASSERT_EQ(calc.Diagnostics().size(), 1u);
  EXPECT_NE(calc.Diagnostics()[0].find("hef*("), std::string::npos);
}

// The bars work at their design yield strength f_sy / γ_Ms,re, so the partial factor enlarges the
// area: A_s,re = k_4 · N^h_Ed,re / (f_sy / γ_Ms,re).
//   k_4 0.5, N 60 + 40 = 100 kN, f_sy 500 N/mm², γ_Ms,re 1.15:
//     A_s,re = 0.5 · 100 000 N / (500 / 1.15) N/mm² = 50 000 / 434.78 = 115 mm²
//     (dividing by the factor instead gave 86.96 mm², too little steel)
//   fire, γ_Ms,re 1.0: A_s,re = 0.5 · 100 000 / 500 = 100 mm², less than the normal design.
TEST_F(CalcEN1992_4Shared, SplittingReinforcement) {
  anchor.Fk4 = 0.5;
  input.FReinforcement.FZugfestigkeit = 500;
  AddAnchor(0, 0, 60);
  AddAnchor(200, 0, 40);
  calc.AddSplittingReinforcementProof(group);
  calc.AddSplittingReinforcementProofFire(group);
  ASSERT_EQ(list.Count(), 2);
  auto& normal = dynamic_cast<TNachweisSpaltZugbewehrungEN1992_4&>(*list[0]);
  auto& fire = dynamic_cast<TNachweisSpaltZugbewehrungFireEN1992_4&>(*list[1]);
  EXPECT_NEAR(normal.FA_s, 115, 1e-9);
  EXPECT_NEAR(fire.FA_s, 100, 1e-9);
  EXPECT_TRUE(normal.FNachweisGefuehrt);
  EXPECT_EQ(Report(normal), Table(R"(
A_s,re | = | k_4 * N^h_Ed,re * γ_Ms,re / f_sy | - | ltEN1992_4 | 7.2.1.7 (7.22)
N^h_Ed,re | = | - | 100.00 kN | ltBemessungswert | -
k_4 | = | 0.50 | - | ltEN1992_4 | 7.2.1.7 (2)
γ_Ms,re | = | 1.15 | - | ltEN1992_4 | 4.2.2.1
f_sy | = | 500.00 N/mm² | - | ltInput | -
A_s,re | = | - | 115 mm² | ltFinalResult | -
)"));
  EXPECT_EQ(Report(fire), Table(R"(
A_s,re | = | k_4 * N^h_Ed,re * γ_Ms,re / f_sy | - | ltEN1992_4 | 7.2.1.7 (7.22)
N^h_Ed,re | = | - | 100.00 kN | ltBemessungswert | -
k_4 | = | 0.50 | - | ltEN1992_4 | 7.2.1.7 (2)
γ_Ms,re | = | 1.00 | - | ltEN1992_4 | 4.2.2.1
f_sy | = | 500.00 N/mm² | - | ltInput | -
A_s,re | = | - | 100 mm² | ltFinalResult | -
)"));
  EXPECT_FALSE(calc.HasError());

  // Without tension no record.
  TSchnittkraefte none;
  calc.AddSplittingReinforcementProof(none);
  EXPECT_EQ(list.Count(), 2);

  // Without a yield strength of the bars no area follows: the record keeps 0, the run fails and
  // says why, and no infinity reaches the record.
  input.FReinforcement.FZugfestigkeit = 0;
  calc.AddSplittingReinforcementProof(group);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(dynamic_cast<TNachweisSpaltZugbewehrungEN1992_4&>(*list[2]).FA_s, 0);
  EXPECT_TRUE(calc.HasError());
  ASSERT_EQ(calc.Diagnostics().size(), 1u);
  EXPECT_EQ(calc.Diagnostics()[0], "Fehler: Nachweis Spaltzugbewehrung f_sy = 0");
}

TEST_F(CalcEN1992_4Shared, InteractionOfTensionAndShear) {
  // Steel, static: (0.6² + 0.5²) · 100 = 61.
  auto& tension = AddProof<TNachweisStahlversagenEN1992_4_Mech>(60);
  auto& shear = AddProof<TNachweisStahlVersagenVEN1992_4_Mech>(50);
  TNachweisInteraktionSteelEN1992_4 steel;
  calc.CalcInteractionSteel(steel);
  EXPECT_TRUE(steel.FNachweisGefuehrt);
  EXPECT_EQ(steel.FAlpha, 2.0);
  EXPECT_NEAR(steel.FEta, 61, 1e-9);

  // Concrete, static: 0.6^1.5 + 0.5^1.5 = 0.81831 against (0.6 + 0.5) / 1.2 = 0.91667.
  auto& cone = AddProof<TNachweisBetonausbruchGerissenEN1992_4_Mech>(60);
  auto& edge = AddProof<TNachweisBetonkantenbruchEN1992_4_Mech>(50);
  TNachweisInteraktionConcreteEN1992_4 concrete;
  calc.CalcInteractionConcrete(concrete);
  EXPECT_NEAR(concrete.FEta, 81.831, 1e-3);
  EXPECT_FALSE(concrete.FInteraktion120Prozent);
  // 0.9^1.5 + 0.1^1.5 = 0.88544 against 1.0 / 1.2 = 0.83333: the linear form governs.
  cone.FEta = 90;
  edge.FEta = 10;
  calc.CalcInteractionConcrete(concrete);
  EXPECT_NEAR(concrete.FEta, 83.333, 1e-3);
  EXPECT_TRUE(concrete.FInteraktion120Prozent);
  // Seismic concrete adds the two.
  TNachweisInteraktionConcreteSeismicEN1992_4 seismic;
  calc.CalcInteractionConcrete(seismic);
  EXPECT_NEAR(seismic.FEta, 100, 1e-9);

  // Without shear there is nothing to combine; an impossible proof makes the interaction impossible.
  shear.FEta = 0;
  calc.CalcInteractionSteel(steel);
  EXPECT_FALSE(steel.FNachweisGefuehrt);
  tension.FEta = -1;
  calc.CalcInteractionSteel(steel);
  EXPECT_TRUE(steel.FNachweisGefuehrt);
  EXPECT_EQ(steel.FEta, -1);
}

TEST_F(CalcEN1992_4Shared, DisplacementOfTheLargestAnchor) {
  // Design loads are characteristic · 1.4: δ_N = 14 / 1.4 / 10 · 0.5 = 0.5 mm.
  input.FBelastung.FBemessungslasten = true;
  anchor.FN_Verschiebung = 10;
  anchor.FDelta_N_0 = 0.5;
  anchor.FDelta_N_unendlich = 1.0;
  anchor.FV_Verschiebung = 10;
  anchor.FDelta_V_0 = 0.6;
  anchor.FDelta_V_unendlich = 0.9;
  AddAnchor(0, 0, 14);
  AddAnchor(200, 0, -5, 7);  // compression: δ_N 0, δ_V = 7 / 1.4 / 10 · 0.6 = 0.3
  AddAnchor(400, 0, 1.4);
  calc.CalcDisplacementShortTerm(group);
  calc.CalcDisplacementLongTerm(group);
  ASSERT_EQ(list.Count(), 2);
  auto& shortTerm = dynamic_cast<TNachweisKurzzeitVerschiebungenEN1992_4_Mech&>(*list[0]);
  EXPECT_EQ(shortTerm.FDuebelIndex, 1);
  EXPECT_NEAR(shortTerm.FVerschiebungN, 0.5, 1e-12);
  EXPECT_NEAR(shortTerm.FVerschiebungNV, 0.5, 1e-12);
  EXPECT_EQ(shortTerm.FEta, 0);
  auto& longTerm = dynamic_cast<TNachweisLangzeitVerschiebungenEN1992_4_Mech&>(*list[1]);
  EXPECT_NEAR(longTerm.FVerschiebungNV, 1.0, 1e-12);

  TNachweisKurzzeitVerschiebungenEN1992_4_Mech compression;
  compression.FN = -5;
  compression.FNRk = 10;
  compression.FDeltaN = 0.5;
  calc.CalcDisplacementN(compression);
  EXPECT_EQ(compression.FVerschiebungN, 0);
  EXPECT_FALSE(calc.HasError());
  // A missing reference load leaves the record unperformed and flags the run.
  anchor.FN_Verschiebung = 0;
  calc.CalcDisplacementShortTerm(group);
  EXPECT_FALSE(list[2]->FNachweisGefuehrt);
  EXPECT_TRUE(calc.HasError());
}

TEST_F(CalcEN1992_4Shared, ReductionKeepsTheGoverningConcreteVariant) {
  auto fill = [&](double aCrackedCone) {
    list.Clear();
    AddProof<TNachweisHerausziehenEN1992_4>(30);
    AddProof<TNachweisBetonausbruchEN1992_4_mech>(40);
    AddProof<TNachweisSpaltenEN1992_4_Mech>(20);
    AddProof<TNachweisBetonausbruchGerissenEN1992_4_Mech>(aCrackedCone);
  };
  fill(80);
  calc.ReduceCombinationProofs(DuebelTypes::TLoadType::ltNormal, false);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0]->FNachweisKind, TNachweisKind::nkBetonausbruchGerissenEN1992_4_Mech);
  fill(120);
  calc.ReduceCombinationProofs(DuebelTypes::TLoadType::ltNormal, false);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetNachweis(TNachweisKind::nkBetonausbruchGerissenEN1992_4_Mech), nullptr);
  fill(80);
  calc.ReduceCombinationProofs(DuebelTypes::TLoadType::ltFire, false);
  EXPECT_EQ(list.Count(), 4);

  // Equal group and single-anchor pry-out: the single one goes, once there is shear.
  list.Clear();
  AddProof<TNachweisPryoutDuebelEN1992_4_Mech>(64.3);
  auto& pryGroup = AddProof<TNachweisPryoutGruppeEN1992_4_Mech>(64.3);
  calc.ReduceCombinationProofs(DuebelTypes::TLoadType::ltNormal, false);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0], &pryGroup);
}

}  // namespace
}  // namespace korvant
