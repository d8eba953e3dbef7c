// Projected areas, ψ factors and edge geometry of the concrete proofs, and the values of a
// mechanical anchor that the EN 1992-4 proofs share. Expected values are worked by hand from
// EN 1992-4 (clause numbers in the comments).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "catalog/CalcFormula.h"
#include "core/KorvantAssert.h"
#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcEN1992_4class.h"
#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/proofs/NachweisClassesConcrete.h"
#include "design/proofs/NachweisClassesEdge.h"

namespace korvant {
namespace {

// A design class whose remaining slots do nothing; the bodies under test are the real ones.
class TConcreteBaseTestCalc : public TCalcEN1992_4_Mech {
 public:
  void CalcDisplacementShortTerm(const TSchnittkraefte&) override {}
  void CalcDisplacementLongTerm(const TSchnittkraefte&) override {}
  void ReduceCombinationProofs(DuebelTypes::TLoadType, bool) override {}
  double GetPsiHSp(const TCustomNachweisSpalten&) const override { return 1; }
  void GetGammaMsN(TSteelGamma&) override {}
  void GetGammaMp(TConcreteGamma&) override {}
  void GetGammaMsV(TSteelGamma&) override {}
  void GetGammaMsVH(TSteelGamma&) override {}
  void GetGammaMc(TConcreteGamma&) override {}
  void GetGammaMsp(TConcreteGamma&) override {}
  void GetGammaMcV(TConcreteGamma&) override {}
  void GetGammaMcp(TConcreteGamma&) override {}
  double GetDnom() const override { return 12; }
  void CalcSplittingParameters(TSplittingParameters&) override {}
  void CalcConeGeometry(TCustomNachweisBetonausbruch&, const TSchnittkraefte&) override {}
  void CalcConeGeometryCracked(TCustomNachweisBetonausbruch&, const TSchnittkraefte&) override {}
  void CalcCombination(TSchnittkraftList&, DuebelTypes::TLoadType, bool) override {}
  void CalcInteractionSteel(TCustomNachweisInteraktion&) override {}
  void CalcInteractionConcrete(TCustomNachweisInteraktion&) override {}
  bool Calc(TCalcParameterEN1992_4&, TCustomCalcDuebelEN1992_4&, TDuebelResult&) override { return true; }
  void CalcEdgeFailure(TSchnittkraftList&) override {}
  void CalcEdgeFailureFire(TSchnittkraftList&) override {}
  void CalcEdgeFailureSeismic(TSchnittkraftList&) override {}
  void CalcEdgeFailureFatigue(TSchnittkraftList&) override {}
};

struct ConcreteBase : ::testing::Test {
  TConcreteBaseTestCalc calc;
  TCalcParameterEN1992_4 input;
  TCalcDuebelEN1992_4_Mech anchor;
  TSchnittkraefte group;

  ConcreteBase() {
    calc.FCalcParameter = &input;
    calc.FDuebel = &anchor;
  }
  // A rectangular member, counter-clockwise; edges 0 bottom, 1 right, 2 top, 3 left.
  void Member(double x0, double y0, double x1, double y1, double h, bool aAllFinite = true) {
    TCalcParameterMember& m = input.FGeometry.FMember;
    m.FPoints.NewPoint(x0, y0);
    m.FPoints.NewPoint(x1, y0);
    m.FPoints.NewPoint(x1, y1);
    m.FPoints.NewPoint(x0, y1);
    for (int i = 0; i < 4; ++i) m.FEdges.New(i, (i + 1) % 4, !aAllFinite);
    m.FThickness = h;
  }
  TSchnittkraft* Anchor(double x, double y, double n = 0) {
    TSchnittkraft* a = group.Add();
    a->Fx = x;
    a->Fy = y;
    a->FN = n;
    return a;
  }
};

// EN 1992-4 7.2.1.4: A_c,N is the union of the squares of side s_cr,N (here 200) within the member.
TEST_F(ConcreteBase, ProjectedConeAreaOfAGroup) {
  Anchor(0, 0);
  EXPECT_DOUBLE_EQ(calc.CalcAcN(group, 200), 40000);  // A0_c,N = 200²
  Anchor(100, 0);
  EXPECT_DOUBLE_EQ(calc.CalcAcN(group, 200), 60000);  // (100 + 100 + 100) · 200
  EXPECT_EQ(calc.CalcAcN(TSchnittkraefte(), 200), 0);
  // An edge 50 from the first anchor: (50 + 100 + 100) · 200.
  Member(-50, -1000, 1000, 1000, 300);
  EXPECT_DOUBLE_EQ(calc.CalcAcN(group, 200), 50000);
}

TEST_F(ConcreteBase, ConeAreaOfSeparateAnchorsAndTheShareOfOne) {
  TSchnittkraft* first = Anchor(0, 0);
  TSchnittkraft* second = Anchor(300, 0);
  // 300 apart: two whole squares, 2 · 200²; each anchor's share is its whole square.
  EXPECT_DOUBLE_EQ(calc.CalcAcN(group, 200), 80000);
  EXPECT_DOUBLE_EQ(calc.CalcAcNAnchor(*first, group, 200), 40000);
  // 100 apart: the overlap [0, 100] is split at x = 50, so each keeps 150 · 200.
  second->Fx = 100;
  EXPECT_DOUBLE_EQ(calc.CalcAcNAnchor(*first, group, 200), 30000);
  EXPECT_DOUBLE_EQ(calc.CalcAcNAnchor(*second, group, 200), 30000);
}

// EN 1992-4 (7.4) ψ_s,N = 0.7 + 0.3 c / c_cr,N ≤ 1; (7.5) ψ_re,N = 0.5 + h_ef / 200 ≤ 1.
TEST_F(ConcreteBase, EdgeAndReinforcementFactors) {
  double c = 0;
  Anchor(500, 500);
  EXPECT_EQ(calc.CalcPsiSN(group, 150, c), 1);  // no edge
  EXPECT_TRUE(std::isinf(c));
  Member(350, 0, 1000, 1000, 300);  // c = 150 = c_cr,N
  EXPECT_DOUBLE_EQ(calc.CalcPsiSN(group, 150, c), 1);
  EXPECT_DOUBLE_EQ(c, 150);
  group[0].Fx = 425;  // c = 75: 0.7 + 0.3 · 0.5
  EXPECT_DOUBLE_EQ(calc.CalcPsiSN(group, 150, c), 0.85);
  group[0].Fx = 350;  // on the edge
  EXPECT_DOUBLE_EQ(calc.CalcPsiSN(group, 150, c), 0.7);

  EXPECT_EQ(calc.CalcPsiReN(60), 1);  // no dense reinforcement
  input.FReinforcement.FAreaReinforcement = TFlaechenbewehrungType::fbtDicht;
  EXPECT_DOUBLE_EQ(calc.CalcPsiReN(60), 0.8);
  EXPECT_EQ(calc.CalcPsiReN(120), 1);
}

// EN 1992-4 (7.6) ψ_ec,N = 1 / (1 + 2 e_N / s_cr,N) ≤ 1.
TEST_F(ConcreteBase, EccentricityFactor) {
  Anchor(0, 0, 3);
  TSchnittkraft* right = Anchor(400, 0, 3);
  double ex = 0, ey = 0, px = 0, py = 0;
  EXPECT_DOUBLE_EQ(calc.CalcPsiEcN(group, 200, ex, ey, px, py), 1);  // symmetric
  // N 3 and 1: the resultant lies at x = 100, the centroid at 200, e_N,x = 100 → 1 / (1 + 1).
  right->FN = 1;
  EXPECT_DOUBLE_EQ(calc.CalcPsiEcN(group, 200, ex, ey, px, py), 0.5);
  EXPECT_DOUBLE_EQ(ex, 100);
  EXPECT_DOUBLE_EQ(px, 0.5);
  EXPECT_DOUBLE_EQ(py, 1);
}

// ψ_ec,N of an eccentric shear load (pry-out of a group): the offset of the line of action from
// the centroid of the sheared anchors. V_z 9 at x = 0 and 3 at x = 200: the line of action is
// x = (200 · 3) / 12 = 50, the centroid x = 100, e = 50 → 1 / (1 + 2 · 50 / 200) = 2/3.
TEST_F(ConcreteBase, EccentricityFactorOfShear) {
  Anchor(0, 0)->FVziVz = 9;
  TSchnittkraft* right = Anchor(200, 0);
  right->FVziVz = 3;
  double ex = 0, ey = 0;
  EXPECT_NEAR(calc.CalcPsiEcNShear(group, 200, ex, ey), 2.0 / 3.0, 1e-12);
  EXPECT_DOUBLE_EQ(ex, 50);
  EXPECT_DOUBLE_EQ(ey, 0);
  right->FVziVz = 9;  // symmetric
  EXPECT_DOUBLE_EQ(calc.CalcPsiEcNShear(group, 200, ex, ey), 1);
}

// EN 1992-4 (7.7): ψ_M,N = 2 − z / (1.5 h_ef) ≥ 1 when c ≥ 1.5 h_ef, C/N ≥ 0.8 and z/h_ef < 1.5.
TEST_F(ConcreteBase, CompressionZoneFactor) {
  group.FHasSchwerpunktDruck = true;
  group.FSchwerpunktDruck = {0, 0};
  TSchnittkraft* tension = Anchor(50, 0, 10);
  struct Row {
    double c, compression, z;
    double psi;
    bool a, b, cc;
  };
  const Row rows[] = {
      {100, 5, 50, 1, true, false, false},     // c < 150: a only, although C/N = 0.5 < 0.8
      {200, 5, 50, 1, false, true, false},     // C/N = 0.5
      {200, 10, 120, 1.2, false, false, false},  // 2 − 120/150
      {200, 10, 150, 1, false, false, true},   // z/h_ef = 1.5
  };
  for (const Row& row : rows) {
    tension->Fx = row.z;
    group.SetBetonkraft(-row.compression);
    const TPsiMNResult r = calc.CalcPsiMN(group, 100, row.c);
    EXPECT_NEAR(r.PsiMN, row.psi, 1e-12) << row.c << " " << row.z;
    EXPECT_EQ(r.Conditions.Contains(TPsiMnCondition::a), row.a);
    EXPECT_EQ(r.Conditions.Contains(TPsiMnCondition::b), row.b);
    EXPECT_EQ(r.Conditions.Contains(TPsiMnCondition::c), row.cc);
    EXPECT_DOUBLE_EQ(r.z, row.z);
  }
  group.FHasSchwerpunktDruck = false;
  EXPECT_EQ(calc.CalcPsiMN(group, 100, 100).PsiMN, 1);
}

// EN 1992-4 7.2.2.5: A_c,V spreads 1.5 c1 along the edge each side and 1.5 c1 (≤ h) deep.
TEST_F(ConcreteBase, ProjectedEdgeArea) {
  Member(0, 0, 1000, 1000, 400);
  group.FSKType.FEdgeIndex = 0;
  TSchnittkraft* a = Anchor(500, 100);
  a->FAbstandP1 = 500;
  a->FAbstandRand = 100;
  double left = 0, right = 0;
  bool narrow = true;
  // 350 … 650, 300 · 150.
  EXPECT_DOUBLE_EQ(calc.Calc_Acv_Betonkantenbruch(group, 1000, left, right, narrow), 45000);
  EXPECT_DOUBLE_EQ(left, 500);
  EXPECT_DOUBLE_EQ(right, 500);
  EXPECT_FALSE(narrow);
  // Two anchors at 400 and 600: (1.5 c1 + s + 1.5 c1) · 1.5 c1 = 500 · 150.
  a->FAbstandP1 = 400;
  TSchnittkraft* b = Anchor(600, 100);
  b->FAbstandP1 = 600;
  b->FAbstandRand = 100;
  EXPECT_DOUBLE_EQ(calc.Calc_Acv_Betonkantenbruch(group, 1000, left, right, narrow), 75000);
  EXPECT_DOUBLE_EQ(left, 400);
  EXPECT_DOUBLE_EQ(right, 400);
  // A thin narrow member: the zone reaches over both ends and 1.5 c1 = 600 > h = 400.
  TSchnittkraefte thin(false);
  thin.FSKType.FEdgeIndex = 0;
  TSchnittkraft wide;
  wide.FAbstandP1 = 250;
  wide.FAbstandRand = 400;
  thin.Add(&wide);
  // (500 − 0) · min(600, 400), the zone cut at both ends of the 500 long edge.
  EXPECT_DOUBLE_EQ(calc.Calc_Acv_Betonkantenbruch(thin, 500, left, right, narrow), 200000);
  EXPECT_TRUE(narrow);
}

// EN 1992-4 7.2.1.8: local blow-out is only verified for c ≤ 0.5 h_ef; s_cr,Nb = 4 c1.
TEST_F(ConcreteBase, LocalBlowOutGeometry) {
  Member(0, 0, 1000, 1000, 400);
  calc.FEinschraubtiefe = 100;
  Anchor(500, 40)->FDuebelIndex = 1;
  TCustomNachweisBetonausbruchZugLokalEN1992_4 proof;
  calc.CalcBlowOutGeometry(*input.FGeometry.FMember.FEdges[0], group, proof);
  // 4 c1 = 160 wide, min(100, 80) + min(80, 300) = 160 high: 25 600 mm² = 256 cm².
  EXPECT_TRUE(proof.FNachweisGefuehrt);
  EXPECT_DOUBLE_EQ(proof.Fc1, 40);
  EXPECT_DOUBLE_EQ(proof.FAcNb, 256);
  EXPECT_DOUBLE_EQ(proof.Fc2, 500);
  group[0].Fy = 60;  // 0.6 h_ef: not required
  calc.CalcBlowOutGeometry(*input.FGeometry.FMember.FEdges[0], group, proof);
  EXPECT_FALSE(proof.FNachweisGefuehrt);
  EXPECT_EQ(proof.FEta, 0);
}

TEST_F(ConcreteBase, AnchorsAlongAnEdgeAndEdgeShear) {
  for (double p : {0.0, 250.0, 1000.0}) {
    TSchnittkraft* a = Anchor(p, 50);
    a->FAbstandP1 = p;
    a->FAbstandRand = 50;
  }
  // Neighbours when the spacing along the edge is ≤ 1.5 (c1 + c1'): 250 > 150 gives three
  // groups; with c1 = 100 for the first two, 250 ≤ 300 joins them.
  TSchnittkraftList groups;
  TCustomCalcBetonEC::GroupAnchorsAlongEdge(group, groups);
  EXPECT_EQ(groups.Count(), 3);
  group[0].FAbstandRand = 100;
  group[1].FAbstandRand = 100;
  TSchnittkraftList joined;
  TCustomCalcBetonEC::GroupAnchorsAlongEdge(group, joined);
  ASSERT_EQ(joined.Count(), 2);
  EXPECT_EQ(joined[0].Count(), 2);

  struct Row {
    double senk, par;
    bool positive;
    double senkAfter, parAfter;
  };
  const Row rows[] = {{-1, 2, true, 0, 2}, {1, -2, true, 1, 0}, {1, -2, false, 1, -2}, {1, 0, false, 1, 0},
                      {1, 2, false, 1, 0}};
  for (const Row& row : rows) {
    TSchnittkraft s;
    s.FVsenkRand = row.senk;
    s.FVparRand = row.par;
    TCustomCalcBetonEC::ClipEdgeShear(s, row.positive);
    EXPECT_EQ(s.FVsenkRand, row.senkAfter);
    EXPECT_EQ(s.FVparRand, row.parAfter);
  }
}

TEST_F(ConcreteBase, SeismicDisplacementLimits) {
  TCalcParameterSeismic& seismic = input.FBelastung.FSeismic;
  seismic.FDLSZugkraft = 2;
  seismic.FDLSQuerkraft = 4;
  seismic.FErdbebenVerfahren = TErdbebenVerfahrenType::evtTR045;
  EXPECT_EQ(calc.GetSeismicDisplacementLimitN(7), 3.0);
  EXPECT_EQ(calc.GetSeismicDisplacementLimitV(7), 3.0);
  seismic.FErdbebenVerfahren = TErdbebenVerfahrenType::evtETA;
  EXPECT_EQ(calc.GetSeismicDisplacementLimitN(7), 7);
  seismic.FIsVerschiebungBenutzerdefiniert = true;
  EXPECT_EQ(calc.GetSeismicDisplacementLimitN(7), 2);
  EXPECT_EQ(calc.GetSeismicDisplacementLimitV(7), 4);
}

// ---- values of a mechanical anchor ----

TEST_F(ConcreteBase, CatalogueResistancesAndFireDistances) {
  anchor.FNrks = 30;
  anchor.FVrks = 20;
  anchor.FMrks0 = 60000;  // the anchor stores N·m; the proofs work in kN·m
  anchor.FNRkp_cr = 12;
  anchor.FNRkp_ucr = 16;
  EXPECT_EQ(calc.GetNRks(), 30);
  EXPECT_EQ(calc.GetVRks(), 20);
  EXPECT_EQ(calc.GetMRks0(), 60);
  EXPECT_EQ(calc.GetNRkp(), 12);
  input.FConcrete.FTyp = TBetonType::btUngerissen;
  EXPECT_EQ(calc.GetNRkp(), 16);
  calc.FEinschraubtiefe = 100;
  EXPECT_EQ(calc.GetCcrNfi(), 200);  // 2 h_ef
  EXPECT_EQ(calc.GetScrNfi(), 400);  // 4 h_ef
  anchor.Brandbeanspruchung().Fccrnfi = 150;
  anchor.Brandbeanspruchung().Fscrnfi = 300;
  EXPECT_EQ(calc.GetCcrNfi(), 150);
  EXPECT_EQ(calc.GetScrNfi(), 300);
  EXPECT_EQ(calc.GetGammaFfat(), 1.0);
}

TEST_F(ConcreteBase, SeismicFactorsByGapAndAnchorCount) {
  TCustomSeismicEN1992_4& s = *anchor.FSeismic;
  s.FAlphaGap_Ns_Lochspiel = 0.5;
  s.FAlphaGap_Ns_KeinLochspiel = 1.0;
  s.FAlphaSeis_Vcp_Einzel = 1.0;
  s.FAlphaSeis_Vcp_Gruppe = 0.85;
  EXPECT_EQ(calc.GetAlphaSeis(TNachweisKind::nkPryoutGruppeSeismicEN1992_4_Mech), 0);  // no anchor point
  input.FGeometry.FAnchorGroup.FPoints.NewPoint(0, 0, false, 0);
  EXPECT_EQ(calc.GetAlphaSeis(TNachweisKind::nkPryoutGruppeSeismicEN1992_4_Mech), 1.0);
  input.FGeometry.FAnchorGroup.FPoints.NewPoint(100, 0, false, 0);
  EXPECT_EQ(calc.GetAlphaSeis(TNachweisKind::nkPryoutGruppeSeismicEN1992_4_Mech), 0.85);
  EXPECT_EQ(calc.GetAlphaSeis(TNachweisKind::nkPryoutDuebelSeismicEN1992_4_Mech), 1.0);
  EXPECT_EQ(calc.GetAlphaSeis(TNachweisKind::nkStahlversagenEN1992_4_Mech), 0);
  EXPECT_EQ(calc.GetAlphaGap(TNachweisKind::nkStahlversagenSeismicEN1992_4_Mech), 1.0);
  input.FGeometry.FAnchorGroup.FRingspalt = true;
  EXPECT_EQ(calc.GetAlphaGap(TNachweisKind::nkStahlversagenSeismicEN1992_4_Mech), 0.5);
  calc.FDuebel = nullptr;
  EXPECT_EQ(calc.GetAlphaGap(TNachweisKind::nkStahlversagenSeismicEN1992_4_Mech), 0);
}

// EN 1992-4 (7.41): V0_Rk,c = k9 d_nom^α l_f^β √f_ck c1^1.5 with α = 0.1 (l_f/c1)^0.5 and
// β = 0.1 (d_nom/c1)^0.2. k9 1.7, d_nom 12, l_f 96, c1 100, f_ck 25:
// α = 0.1 · √0.96 = 0.097980, β = 0.1 · 0.12^0.2 = 0.065439, 12^α = 1.275668, 96^β = 1.348086,
// V0 = 1.7 · 1.275668 · 1.348086 · 5 · 1000 / 1000 = 14.6175 kN.
TEST_F(ConcreteBase, BasicEdgeResistance) {
  anchor.Flf = "min(hef;96)";
  calc.FEinschraubtiefe = 100;
  input.FConcrete.FFck = 25;
  TNachweisBetonkantenbruchEN1992_4_Mech proof;
  proof.Fdnom = 12;
  calc.CalcVRkc0(proof, 1.7, 100);
  EXPECT_EQ(proof.Flf, 96);
  EXPECT_NEAR(proof.Falpha, 0.097980, 1e-6);
  EXPECT_NEAR(proof.Fbeta, 0.065439, 1e-6);
  EXPECT_NEAR(proof.FVrkc0, 14.6175, 1e-4);
  // The approval's formula may use d_nom: bound to the record's d_nom, 12 · 8 = 96 again.
  anchor.Flf = "min(hef;8*dnom)";
  TNachweisBetonkantenbruchEN1992_4_Mech withDnom;
  withDnom.Fdnom = 12;
  calc.CalcVRkc0(withDnom, 1.7, 100);
  EXPECT_NEAR(withDnom.FVrkc0, 14.6175, 1e-4);
  // Under fire f_ck = 20: √20 / √25 of the value.
  TNachweisBetonkantenbruchFireEN1992_4_Mech fire;
  fire.Fdnom = 12;
  calc.CalcVRkc0(fire, 1.7, 100);
  EXPECT_EQ(fire.Ffck, 20);
  EXPECT_NEAR(fire.FVrkc0, 14.6175 * std::sqrt(0.8), 1e-4);
}

TEST_F(ConcreteBase, EmbedmentDepthBounds) {
  Member(0, 0, 1000, 1000, 250.7);
  anchor.Fmind = "hef";
  anchor.FHefmax = 400;
  EXPECT_EQ(calc.GetMaxHef(), 250);  // starts at the truncated thickness
  anchor.Fmind = "hef+100";          // h_min ≤ 250.7 first at h_ef = 150
  EXPECT_EQ(calc.GetMaxHef(), 150);
  anchor.FHefmax = 120.9;
  EXPECT_EQ(calc.GetMaxHef(), 120);
  // d0 is the anchor's drill diameter, not 0: 2 · 14 + h_ef ≤ 250.7 first at 222.
  anchor.Fmind = "max(hef+2*d0;100)";
  anchor.FHefmax = 400;
  anchor.FBohrernenndurchmesser = 14;
  EXPECT_EQ(calc.GetMaxHef(), 222);
  anchor.Fmind = "hef+300";  // never fits: a clear error, no endless search
  EXPECT_THROW(calc.GetMaxHef(), ECalcFormulaError);
  // An h_min that falls with h_ef (400 − h_ef) fits above 149.3 only; the search starts at the
  // approval's maximum 200, which fits, and never answers a depth whose h_min is too large.
  anchor.Fmind = "400-hef";
  anchor.FHefmax = 200;
  EXPECT_EQ(calc.GetMaxHef(), 200);
  // 500 − h_ef above 100 fits only from 249.3 on, beyond the maximum: no admissible depth (a
  // search from the thickness found 250 and answered the maximum 200, whose h_min is 300).
  anchor.Fmind = "300+hef-2*max(hef-100;0)";
  EXPECT_THROW(calc.GetMaxHef(), ECalcFormulaError);

  anchor.Fhef = 70;
  EXPECT_EQ(calc.GetStartHef(), 70);  // without seismic loading
  input.FBelastung.FSeismic.FIsSeismic = true;
  anchor.Seismic().FNRkp0Seis_C1 = "if(hef<75;-1;hef/10)";
  EXPECT_EQ(calc.GetStartHef(), 75);
  anchor.Seismic().FNRkp0Seis_C1 = "-1";
  EXPECT_THROW(calc.GetStartHef(), ECalcFormulaError);
}

TEST_F(ConcreteBase, SeismicPullOutFormulaByTemperature) {
  calc.FEinschraubtiefe = 100;
  anchor.Seismic().FNRkp0Seis_C1 = "hef/10";
  anchor.Seismic().FNRkp0Seis_C1_72_120 = "hef/20";
  anchor.Seismic().FNRkp0Seis_C2 = "hef/25";
  struct Row {
    TErdbebenLeistungskategorieType category;
    double t, value;
  };
  const Row rows[] = {{TErdbebenLeistungskategorieType::elktC1, 80, 10},
                      {TErdbebenLeistungskategorieType::elktC1, 120, 5},
                      {TErdbebenLeistungskategorieType::elktC1, 121, 0},
                      {TErdbebenLeistungskategorieType::elktC2, 24, 4},
                      {TErdbebenLeistungskategorieType::elktC2, 100, 0}};  // no formula given
  for (const Row& row : rows) {
    input.FBelastung.FSeismic.FLeistungskategorie = row.category;
    input.FShortTimeTemperature = row.t;
    EXPECT_DOUBLE_EQ(calc.GetNRkp0Seis(anchor), row.value) << row.t;
  }
}

}  // namespace
}  // namespace korvant
