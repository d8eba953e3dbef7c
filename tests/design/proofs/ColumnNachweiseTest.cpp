// The proof records of a column-shoe connection: list queries with their tie rules, the exact
// class lookup, bolt forces, laps, copies of the anchor proof records with their formula texts,
// the presets from the position worked by hand, persistence and the display names.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "tests/design/LanguageScope.h"
#include "core/FormatSettings.h"
#include "design/proofs/ColumnNachweiseReinforcement.h"
#include "design/results/ColumnUtils.h"
#include "persist/PersistObjectFile.h"
#include "persist/xPersBackendJsonJdo.h"
#include "tests/design/ColumnBuilders.h"

namespace korvant {
namespace {

using namespace designtest;

// Reads the force in kN whatever unit the record was filled in, so the expectations can be
// compared with plain numbers.
double NachweisKN(const TForceRecord& aForce) { return aForce.GetValueIn(TForceUnit::fu_kN); }
double NachweisMm(const TLengthRecord& aLength) { return aLength.GetValueIn(TLengthUnit::lu_mm); }

// Adds a proof of class T and sets its utilisation directly, without any calculation. The list
// queries can then be tested on class, order and value alone. The returned pointer is for reading
// and comparing; the list keeps the proof, and the callers never delete it.
template <class T>
T* AddColumnProofWithUtilisation(TNachweisListColumnShoe& aList, double aUtilisation) {
  T* proof = aList.New<T>();
  proof->FUtilisation = aUtilisation;
  return proof;
}

// Two kinds of query are set against each other. The kind queries count the compression cone as a
// tension cone, while GetProof compares the exact class and finds nothing under
// TNachweisBetonausbruchZug. Code that needs either cone has to ask for both classes or use a kind
// query.
TEST(ColumnShoeProofList, CompressionConeCountsAsTensionButNotAsExactClass) {
  TNachweisListColumnShoe list;
  auto* cone = AddColumnProofWithUtilisation<TNachweisBetonausbruchDruck>(list, 120.0);
  EXPECT_TRUE(list.HasTensionProof());
  EXPECT_EQ(list.GetProof<TNachweisBetonausbruchZug>(), nullptr);
  EXPECT_EQ(list.GetProof<TNachweisBetonausbruchDruck>(), cone);
  EXPECT_EQ(list.GetDecisiveConcreteProof_N(true), cone);  // by kind it is a tension cone
  // With false the cone is left out, and as the list holds nothing else the answer is null.
  EXPECT_EQ(list.GetDecisiveConcreteProof_N(false), nullptr);
  EXPECT_EQ(list.GetDecisiveConcreteProof_Concrete(), cone);
  EXPECT_DOUBLE_EQ(list.Utilisation(), 120.0);
  EXPECT_EQ(cone->ClassName(), "TNachweisBetonausbruchDruck");
}

TEST(ColumnShoeProofList, WarningsAndZeroUtilisations) {
  designtest::TLanguageScope texts(R"({"TResAnchor": {"FailureAnchorPullOut": "Pull-out"},
                                       "TResColumn": {"FailurePunching": "Punching"}})");
  TNachweisListColumnShoe list;
  // An empty list gives 0 and an empty name, so these three need no check beforehand.
  EXPECT_DOUBLE_EQ(list.Utilisation(), 0.0);
  EXPECT_DOUBLE_EQ(list.GetWarningProofUtilisation(), 0.0);
  EXPECT_EQ(list.GetWarningProofName(), "");
  AddColumnProofWithUtilisation<TNachweisHerausziehen>(list, 150.0);
  AddColumnProofWithUtilisation<TNachweisBetonDurchstanzen>(list, 130.0);
  // The warning value is not the maximum: of 150 and 130 the 130 is reported, and the name has to
  // belong to that same proof.
  EXPECT_DOUBLE_EQ(list.GetWarningProofUtilisation(), 130.0);
  EXPECT_EQ(list.GetWarningProofName(), "Punching");
  // Of two at 130 the name of the first.
  AddColumnProofWithUtilisation<TNachweisHerausziehen>(list, 130.0);
  EXPECT_EQ(list.GetWarningProofName(), "Punching");

  TNachweisListColumnShoe single;
  // Value and name can part: 1200 is still reported, but without a name. The pull-out text is
  // present in the language, so the empty name does not come from a missing key. Whoever shows the
  // warning must expect an empty name beside a non-zero value.
  AddColumnProofWithUtilisation<TNachweisHerausziehen>(single, 1200.0);
  EXPECT_DOUBLE_EQ(single.GetWarningProofUtilisation(), 1200.0);
  EXPECT_EQ(single.GetWarningProofName(), "");

  // Exactly 0 does not count as a proof of its kind; the smallest non-zero does.
  TNachweisListColumnShoe zeros;
  AddColumnProofWithUtilisation<TNachweisZugStahlbruch>(zeros, 0.0);
  AddColumnProofWithUtilisation<TNachweisQmH>(zeros, 0.0);
  AddColumnProofWithUtilisation<TNachweisBetonInteraktion>(zeros, 0.0);
  EXPECT_FALSE(zeros.HasTensionProof());
  EXPECT_FALSE(zeros.HasShearProof());
  EXPECT_FALSE(zeros.HasCombinedProof());
  // The records stay in the list and only their values change, so the queries have to look at the
  // values on each call and not at something noted when a proof was added.
  zeros[0]->FUtilisation = 1e-9;
  zeros[1]->FUtilisation = 1e-9;
  zeros[2]->FUtilisation = 1e-9;
  EXPECT_TRUE(zeros.HasTensionProof());
  EXPECT_TRUE(zeros.HasShearProof());
  EXPECT_TRUE(zeros.HasCombinedProof());
}

// Within a query the search starts at 0 and a later proof replaces an earlier one of equal
// utilisation. The order in which proofs are added therefore decides ties: bolts and QmH both have
// 80, and QmH, added second, is returned.
TEST(ColumnShoeProofList, DecisiveQueriesTakeTheLaterOfEquals) {
  TNachweisListColumnShoe list;
  auto* bolts = AddColumnProofWithUtilisation<TNachweisBolzen>(list, 80.0);
  auto* qmh = AddColumnProofWithUtilisation<TNachweisQmH>(list, 80.0);
  auto* pryout = AddColumnProofWithUtilisation<TNachweisPryoutGruppe>(list, 60.0);
  auto* edge = AddColumnProofWithUtilisation<TNachweisBetonkantenbruch>(list, 60.0);
  auto* shear = AddColumnProofWithUtilisation<TNachweisQuerkraftUebertragung>(list, 50.0);
  auto* joint = AddColumnProofWithUtilisation<TNachweisConcreteJoint>(list, 95.0);  // concrete in bending
  AddColumnProofWithUtilisation<TNachweisBetonSpalten>(list, -1.0);                   // below 0: never decisive
  EXPECT_EQ(list.GetDecisiveConcreteProof_Steel(), qmh);
  // Pry-out and edge failure tie at 60 and the later one wins. QmH with its 80 would beat both, so
  // this also shows that the steel proof is not part of the concrete shear query.
  EXPECT_EQ(list.GetDecisiveConcreteProof_V(), edge);
  EXPECT_EQ(list.GetDecisiveConcreteProof_Concrete(), joint);
  // The splitting proof is the candidate here, but its -1 does not reach the starting value 0, so
  // the result is null although such a proof exists.
  EXPECT_EQ(list.GetDecisiveConcreteProof_N(false), nullptr);
  EXPECT_DOUBLE_EQ(list.Utilisation(), 95.0);
  EXPECT_EQ(list.GetProof<TNachweisBolzen>(), bolts);
  EXPECT_EQ(list.GetProof<TNachweisPryoutGruppe>(), pryout);
  EXPECT_EQ(list.GetProof<TNachweisQuerkraftUebertragung>(), shear);
  EXPECT_EQ(list.GetProof<TNachweisConcreteJoint>(), joint);
  // TNachweisConcreteJoint is in the list, yet asking for TNachweisConcrete gives null: the class
  // has to match exactly.
  EXPECT_EQ(list.GetProof<TNachweisConcrete>(), nullptr);
  EXPECT_EQ(list.GetProof<TNachweisStahlbetonquerkraftbemessung>(), nullptr);
}

// Tension is positive and compression negative. The force queries look at FNedh, while the
// decisive item is chosen by FUtilisation, so the two need not point to the same bolt.
TEST(ColumnShoeProofs, BoltForces) {
  TNachweisBolzen bolts;
  // Without items the forces are 0 but the decisive item is null, so a caller has to check the
  // pointer before using it.
  EXPECT_EQ(bolts.GetDecisiveBolzenItem(), nullptr);
  EXPECT_DOUBLE_EQ(NachweisKN(bolts.GetMaxForce()), 0.0);
  EXPECT_DOUBLE_EQ(NachweisKN(bolts.GetMaxTensionForce()), 0.0);
  for (const auto& [n, u] : {std::pair{30.0, 40.0}, {-45.0, 60.0}, {45.0, 60.0}}) {
    auto* item = bolts.FList.Add(std::make_unique<TNachweisBolzenItem>());
    item->FNedh = TForceRecord(n, TForceUnit::fu_kN);
    item->FUtilisation = u;
  }
  EXPECT_DOUBLE_EQ(NachweisKN(bolts.GetMaxForce()), 45.0);  // the later of |-45| and |45|
  EXPECT_DOUBLE_EQ(NachweisKN(bolts.GetMaxTensionForce()), 45.0);
  EXPECT_DOUBLE_EQ(NachweisKN(bolts.GetMaxCompressForce()), -45.0);
  // The items at index 1 and 2 both have 60, and the later one is taken.
  EXPECT_EQ(bolts.GetDecisiveBolzenItem(), bolts.FList[2].get());
  // Removes the bolt with -45 kN, which leaves 30 and 45. The largest compression must then be 0
  // and not the smallest tension force, 30.
  bolts.FList.erase(bolts.FList.begin() + 1);
  EXPECT_DOUBLE_EQ(NachweisKN(bolts.GetMaxCompressForce()), 0.0);  // none in compression
  // A force in newtons compares by its value in kN.
  bolts.FList[0]->FNedh = TForceRecord(50000.0, TForceUnit::fu_N);
  EXPECT_DOUBLE_EQ(NachweisKN(bolts.GetMaxTensionForce()), 50.0);
}

// The choice of a decisive case starts at 0 and lets the later of equals win: of -5, 70 and 70 the
// third item is returned.
TEST(ColumnShoeProofs, CasesTakeTheLaterOfEqualsFromZero) {
  TNachweisQmH qmh;
  EXPECT_EQ(qmh.GetDecisiveCase(), nullptr);
  for (const double u : {-5.0, 70.0, 70.0}) qmh.FList.Add(std::make_unique<TNachweisQmHItem>())->FUtilisation = u;
  EXPECT_EQ(qmh.GetDecisiveCase(), qmh.FList[2].get());
  TNachweisBetonkantenbruch edge;
  EXPECT_DOUBLE_EQ(edge.GetUtilisation(), 0.0);
  for (const double u : {-5.0, -2.0}) edge.FList.Add(std::make_unique<TNachweisBetonkantenbruchItem>())->FUtilisation = u;
  // Case and utilisation treat negative values differently. Neither -5 nor -2 reaches 0, so there
  // is no decisive case, but GetUtilisation still returns the larger of them, -2.
  EXPECT_EQ(edge.GetDecisiveCase(), nullptr);
  EXPECT_DOUBLE_EQ(edge.GetUtilisation(), -2.0);
  // GetUtilisation also stores its result in FUtilisation, so this line holds only after the call
  // above.
  EXPECT_DOUBLE_EQ(edge.FUtilisation, -2.0);
  TNachweisBaseStirrup stirrups;
  // Here the required length decides in place of the utilisation, with the same tie rule: 0, 250,
  // 250 gives the third item.
  for (const double l : {0.0, 250.0, 250.0}) stirrups.FList.Add(std::make_unique<TNachweisBaseStirrupItem>())->Flbd_erf = Millimetres(l);
  EXPECT_EQ(stirrups.GetDecisivelbdCase(), stirrups.FList[2].get());
}

// An item's l0 is the larger of its bar and anchor values, and the proof's l0 is the largest of
// its items. Two queries pick an item by that length but settle ties in opposite ways, so they
// cannot be swapped or merged.
TEST(ColumnReinforcementProofs, LapQueriesAndTieRules) {
  TNachweisOverlapJointColumn laps;
  EXPECT_DOUBLE_EQ(NachweisMm(laps.l0()), 0.0);
  EXPECT_EQ(laps.GetCriticalOverlapJointItem(), nullptr);
  struct TLapCase {
    double L0Bar, L0Anchor, LbBar, LbAnchor;
  };
  // The items' l0 values are 0, 650, 650 and 640 mm. In the second item the 650 comes from the
  // anchor bar, in the third from the reinforcement, so both sides have to be looked at.
  for (const TLapCase& c : {TLapCase{0, 0, 0, 0}, {600, 650, 400, 380}, {650, 500, 300, 420}, {640, 640, 0, 0}}) {
    auto* item = laps.FList.Add(std::make_unique<TNachweisOverlapJointItem>());
    item->FL0_Reinforcement = Millimetres(c.L0Bar);
    item->FL0_AnchorBar = Millimetres(c.L0Anchor);
    item->Fl_brqd_Reinforcement = Millimetres(c.LbBar);
    item->Fl_brqd_AnchorBar = Millimetres(c.LbAnchor);
  }
  EXPECT_DOUBLE_EQ(NachweisMm(laps.FList[1]->l0()), 650.0);
  EXPECT_DOUBLE_EQ(NachweisMm(laps.l0()), 650.0);
  // The largest basic length is found separately from l0: the first item with 650 has only 400 at
  // most, and the 420 comes from the anchor bar of the next one.
  EXPECT_DOUBLE_EQ(NachweisMm(laps.lbrqd()), 420.0);
  EXPECT_EQ(laps.GetCriticalOverlapJointItem(), laps.FList[2].get());  // the later of the two 650
  EXPECT_EQ(laps.GetDecisiveReinforcement(), laps.FList[1].get());     // the first of the two 650
  TNachweisOverlapJointBase none;
  none.FList.Add(std::make_unique<TNachweisOverlapJointItem>());
  // One item with all lengths at zero shows the difference in the comparison.
  // GetDecisiveReinforcement wants more than 0 and returns null, while GetCriticalOverlapJointItem
  // accepts 0 and returns the item. A non-empty list is therefore no guarantee for the first
  // query.
  EXPECT_EQ(none.GetDecisiveReinforcement(), nullptr);
  EXPECT_EQ(none.GetCriticalOverlapJointItem(), none.FList[0].get());

  TNachweisListColumnReinforcement list;
  auto* asv = list.New<TNachweisAsvColumn>();
  EXPECT_FALSE(list.HasTensionProof());
  // No utilisation is set here, and the proof still counts. In this list the class alone is
  // enough, unlike the column-shoe list, where a utilisation of 0 does not count.
  list.New<TNachweisSpaltZugBewehrung>();
  EXPECT_TRUE(list.HasTensionProof());
  EXPECT_EQ(list.GetProof<TNachweisAsvColumn>(), asv);
  // Column and base proofs are separate classes, so one is not found in place of the other.
  EXPECT_EQ(list.GetProof<TNachweisAsvBase>(), nullptr);
}

// A cone record of the anchor design: N0_Rk,c = 250.5 kN, A_c,N = 600 × 600 mm = 360000 mm²,
// A0_c,N = s_cr,N² = 900² mm² = 810000 mm² (the anchor design keeps areas in cm²: 3600 and
// 8100), psi values 0.96, 1.0, 0.84, 1.0, gamma_Mc 1.5, N_Ed,g = 60 kN, N_Rk,c = 88.8 kN,
// N_Rd,c = 59.2 kN, 101.35 %.
void FillColumnTestAnchorCone(TNachweisBetonausbruchEN1992_4_mech& aCone) {
  aCone.FNrkc0 = 250.5;
  aCone.FAcn = 3600;
  aCone.FAcn0 = 8100;
  aCone.FPsisn = 0.96;
  aCone.FPsiren = 1.0;
  aCone.FPsiecn = 0.84;
  aCone.FPsiMN = 1.0;
  aCone.FGammaMc = 1.5;
  aCone.FNsdg = 60;
  // The last three results hang together: 88.8 / 1.5 = 59.2 kN, and 60 / 59.2 = 101.35 %. Whoever
  // changes one of them should change the others and the expectations of the copy test too.
  aCone.FNrkc = 88.8;
  aCone.FCapacity = 59.2;
  aCone.FEta = 101.35;
}

// CopyResult takes over finished results and calculates none anew. Plain numbers in kN and cm²
// become records with units, and the factors are put together as a formula text. A wrong unit at
// this point would shift each area by a factor of 100.
TEST(ColumnShoeProofs, CopiesOfAnchorRecordsWithFormulaTexts) {
  TNachweisList anchorRecords;
  auto* anchorCone = anchorRecords.AddNew<TNachweisBetonausbruchEN1992_4_mech>();
  FillColumnTestAnchorCone(*anchorCone);
  TNachweisBetonausbruchDruck cone;
  cone.CopyResult(*anchorCone);
  EXPECT_DOUBLE_EQ(NachweisKN(cone.FNRkc0), 250.5);
  // 3600 cm² of the anchor design = 360000 mm²; 810000 mm² = 8100 cm².
  EXPECT_NEAR(cone.FAcN.GetValueIn(TSurfaceUnit::su_mm2), 360000.0, 1e-6);
  EXPECT_NEAR(cone.FAcN0.GetValueIn(TSurfaceUnit::su_mm2), 810000.0, 1e-6);
  EXPECT_NEAR(cone.FAcN0.GetValueIn(TSurfaceUnit::su_cm2), 8100.0, 1e-9);
  EXPECT_DOUBLE_EQ(NachweisKN(cone.FNEdg), 60.0);
  EXPECT_DOUBLE_EQ(NachweisKN(cone.FNRdc), 59.2);
  EXPECT_DOUBLE_EQ(cone.FUtilisation, 101.35);
  // In the text the areas stand in mm² and the psi factors are rounded to one decimal: 0.96
  // becomes 1.0 and 0.84 becomes 0.8. The basic resistance keeps its own decimals.
  EXPECT_EQ(cone.FFormel, "250.5 * (360000 / 810000) * 1.0 * 1.0 * 0.8 * 1.0");
  {
    // The text is built with the number format in force during CopyResult and then stored, so the
    // record has to be copied again to get decimal commas. The block ends the German scope before
    // the next record, whose text is expected with points.
    TFormatSettingsScope german(TFormatSettings::German());
    cone.CopyResult(*anchorCone);
    EXPECT_EQ(cone.FFormel, "250,5 * (360000 / 810000) * 1,0 * 1,0 * 0,8 * 1,0");
  }

  auto* split = anchorRecords.AddNew<TNachweisSpaltenEN1992_4_Mech>();
  split->FNrk0 = 120;
  split->FAcn = 10;  // cm²: 1000 mm²
  split->FAcn0 = 20;  // cm²: 2000 mm²
  split->FPsisn = 1;
  split->FPsiren = 1;
  split->FPsiecn = 1;
  split->FPsihsp = 1.26;
  // 75.6 = 120 * (10 / 20) * 1.26, and 50.4 = 75.6 / 1.5.
  split->FNrksp = 75.6;
  split->FCapacity = 50.4;
  split->FEta = 40;
  TNachweisBetonSpalten splitting;
  splitting.CopyResult(*split);
  // The fourth factor is FPsihsp, 1.26 shown as 1.3. A whole basic resistance is written without
  // decimals, while the factors keep theirs even at 1.0.
  EXPECT_EQ(splitting.FFormel, "120 * (1000 / 2000) * 1.0 * 1.0 * 1.0 * 1.3");
  EXPECT_DOUBLE_EQ(NachweisKN(splitting.FNRksp0), 120.0);
  EXPECT_DOUBLE_EQ(splitting.FUtilisation, 40.0);

  auto* blowOut = anchorRecords.AddNew<TNachweisBetonausbruchZugLokalEN1992_4_Mech>();
  blowOut->FNRkcb0 = 300.25;
  // cm² as the anchor design keeps them: A_c,Nb = 40000 mm², A0_c,Nb = (4 c1)² = 300² mm² =
  // 90000 mm² for c1 = 75 mm.
  blowOut->FAcNb = 400;
  blowOut->FAcNb0 = 900;
  blowOut->FpsisNb = 0.87;
  blowOut->FpsigNb = 1.0;
  blowOut->FpsiecNb = 1.0;
  blowOut->FEta = 12.5;
  TNachweisLokalerBetonausbruch local;
  local.CopyResult(*blowOut);
  // 300.25 keeps both decimals while 0.87 is shown as 0.9, so resistance and factors follow
  // different formats.
  EXPECT_EQ(local.Fformel, "300.25 * (40000 / 90000) * 0.9 * 1.0 * 1.0");
  EXPECT_NEAR(local.FAcNb0.GetValueIn(TSurfaceUnit::su_mm2), 90000.0, 1e-6);
  EXPECT_DOUBLE_EQ(local.FUtilisation, 12.5);

  auto* pryout = anchorRecords.AddNew<TNachweisPryoutGruppeEN1992_4_Mech>();
  pryout->FVrkcp = 177.6;
  pryout->Fk = 2.0;
  // The cone resistance of a pry-out record sits in its nested cone record, and the copy has to
  // fetch it from there. The numbers fit together: 2.0 * 88.8 = 177.6 kN.
  pryout->Betonausbruch()->FNrkc = 88.8;
  pryout->FEta = 33.0;
  TNachweisPryoutGruppe group;
  group.CopyResult(*pryout);
  EXPECT_DOUBLE_EQ(NachweisKN(group.FNRkc), 88.8);
  EXPECT_DOUBLE_EQ(group.Fk, 2.0);
  EXPECT_DOUBLE_EQ(group.FUtilisation, 33.0);

  auto* pullOut = anchorRecords.AddNew<TNachweisHerausziehenEN1992_4>();
  pullOut->FNrkp = 95;
  pullOut->FNsdh = 20;
  // 63.33 = 95 / 1.5, and 20 / 63.33 = 31.58 %.
  pullOut->FCapacity = 63.33;
  pullOut->FEta = 31.58;
  TNachweisHerausziehen pull;
  pull.CopyResult(*pullOut);
  EXPECT_DOUBLE_EQ(NachweisKN(pull.FNEdh), 20.0);
  EXPECT_DOUBLE_EQ(NachweisKN(pull.FNRdp), 63.33);
  EXPECT_DOUBLE_EQ(pull.FUtilisation, 31.58);
}

// Edge records sorted by edge index, then copied: one item per record, the proof's own
// utilisation only through GetUtilisation.
TEST(ColumnShoeProofs, EdgeFailureItemsInEdgeOrder) {
  TNachweisList anchorRecords;
  // The records are added in the order 2, 0, 1 on purpose, so that the index check below fails if
  // sorting is left out. Edges 0 and 1 share 75 to test the tie as well.
  for (const auto& [edgeIndex, eta] : {std::pair{2, 40.0}, {0, 75.0}, {1, 75.0}}) {
    auto* record = anchorRecords.AddNew<TNachweisBetonkantenbruchEN1992_4_Mech>();
    record->FEdgeIndex = edgeIndex;
    record->FEta = eta;
    record->FVrkc0 = 20.5;
    record->FAcv = 1000;  // cm²: 100000 mm²
    record->FAcv0 = 1250;  // cm²: 125000 mm²
    record->FPsisv = 0.9;
    record->FPsihv = 1.0;
    record->FPsiecv = 1.0;
    record->FPsiav = 1.0;
    record->FPsirev = 1.0;
    record->FalphaV = 90.0;
  }
  anchorRecords.AddNew<TNachweisBetonausbruchEN1992_4_mech>();  // no edge record: not copied
  // Sorting has to come before the copy, which takes the records in list order. The comparer also
  // has to cope with the cone record, since the list holds both classes at this point.
  anchorRecords.Sort(TNachweisBetonkantenbruchComparer());
  TNachweisBetonkantenbruch edge;
  edge.CopyResult(anchorRecords);
  // ASSERT stops the test here, because the lines below index into the list.
  ASSERT_EQ(edge.FList.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(edge.FList[i]->FEdgeIndex, i);
  // Copying does not fill the proof's own utilisation. This check must stand before
  // GetUtilisation, which would write the 75 into the field.
  EXPECT_DOUBLE_EQ(edge.FUtilisation, 0.0);
  // Edges 0 and 1 tie at 75 and the later one is taken. What counts as later follows from the
  // sorting above.
  EXPECT_EQ(edge.GetDecisiveCase(), edge.FList[1].get());
  EXPECT_DOUBLE_EQ(edge.GetUtilisation(), 75.0);
  EXPECT_DOUBLE_EQ(edge.FList[0]->FAngriffswinkel, 90.0);
  // The load angle is copied to FAngriffswinkel but does not appear among the factors. The five
  // factors follow the two areas, and 0.9 in first place is FPsisv.
  EXPECT_EQ(edge.FList[0]->FFormel, "20.5 * (100000 / 125000) * 0.9 * 1.0 * 1.0 * 1.0 * 1.0");
  EXPECT_NEAR(edge.FList[0]->FAcv.GetValueIn(TSurfaceUnit::su_mm2), 100000.0, 1e-6);
}

// Base C25/30: f_ctd = 0.21 * 25^(2/3) / 1.5 = 1.19698 N/mm², f_bd = 2.25 f_ctd = 2.69321
// N/mm² for good bond and eta2 = 1 (EN 1992-1-1 8.4.2: 2.7 N/mm² in the usual tables).
TEST(ColumnProofPresets, BondOfTheSupplementaryReinforcement) {
  auto position = RectangularColumn(400, 400);
  SetBaseStirrups(*position, 12, TStirrupType::closed, 4, TBondConditionType::poor);
  // The base is given poor bond and the stirrups good bond. FEta1 = 1.0 below is thus only
  // possible if the record reads FStirrupBond and not the bond condition of the base.
  position->FFixture.FReinforcement.FStirrupBond = TBondConditionType::good;
  TNachweisVerbundversagen bond(*position);
  // pi * 12² / 4 = 113.097 mm², the area of one 12 mm bar.
  EXPECT_NEAR(bond.FAsre.GetValueIn(TSurfaceUnit::su_mm2), 113.097, 0.001);
  EXPECT_NEAR(bond.FNRdah0_max.GetValueIn(TForceUnit::fu_N), 49172.75, 0.01);  // 113.097 * 500 / 1.15
  EXPECT_DOUBLE_EQ(bond.Falpha1, 0.7);
  EXPECT_DOUBLE_EQ(bond.Falpha2, 1.0);
  EXPECT_DOUBLE_EQ(bond.FEta1, 1.0);
  EXPECT_DOUBLE_EQ(bond.FEta2, 1.0);
  EXPECT_NEAR(bond.FFfctd.GetValueIn(TStressUnit::su_N_mm2), 1.19698, 1e-5);
  EXPECT_NEAR(bond.Ffbd.GetValueIn(TStressUnit::su_N_mm2), 2.69321, 1e-5);
  EXPECT_EQ(bond.FStirrupType, TStirrupType::closed);

  struct TBondCase {
    double Diameter;
    TBondConditionType Bond;
    TStirrupType Type;
    double Eta1, Eta2, Alpha1;
  };
  // eta2 falls above 32 mm: (132 - 40) / 100 = 0.92, while 32 mm itself still gives 1.0. A bond
  // condition of none is treated like poor, 0.7. alpha1 is 0.7 for closed, 1.0 for opened and 0
  // for no stirrups.
  for (const TBondCase& c : {TBondCase{40, TBondConditionType::good, TStirrupType::opened, 1.0, 0.92, 1.0},
                             {32, TBondConditionType::poor, TStirrupType::none, 0.7, 1.0, 0.0},
                             {16, TBondConditionType::none, TStirrupType::closed, 0.7, 1.0, 0.7}}) {
    SetBaseStirrups(*position, c.Diameter, c.Type, 4, TBondConditionType::good);
    position->FFixture.FReinforcement.FStirrupBond = c.Bond;
    // The presets are taken in the constructor, so each case needs a new record after the position
    // has been changed.
    TNachweisVerbundversagen p(*position);
    EXPECT_DOUBLE_EQ(p.FEta1, c.Eta1) << c.Diameter;
    EXPECT_NEAR(p.FEta2, c.Eta2, 1e-12) << c.Diameter;
    EXPECT_DOUBLE_EQ(p.Falpha1, c.Alpha1) << c.Diameter;
    // Even without a stirrup type, where alpha1 is 0, the bond strength must stay above 0.
    EXPECT_GT(p.Ffbd.GetValueIn(TStressUnit::su_N_mm2), 0.0);
  }
  // C70/85: f_ctk,0.05 held at C60/75: 0.7 * 2.12 ln(7.8) / 1.5 = 2.0322 (not 2.378).
  position->FBase.FConcrete.FStrength = TMemberStrengthClassType::C70_85;
  // The 7.8 is 1 + 68 / 10, with a mean strength of 60 + 8 = 68 N/mm² for C60/75. Without the
  // limit the tensile strength would go on rising with the class.
  EXPECT_NEAR(TNachweisVerbundversagen(*position).FFfctd.GetValueIn(TStressUnit::su_N_mm2), 2.0322, 1e-4);
}

TEST(ColumnProofPresets, BaseStirrupsAndSplittingBars) {
  auto position = RectangularColumn(400, 400);
  SetBaseStirrups(*position, 12, TStirrupType::opened, 4, TBondConditionType::good, 45);
  // The first hole is given twice. Its distance to its double is 0 and would otherwise be the
  // smallest.
  SetHoles(*position, {{150, 150}, {150, 150}, {-150, 150}, {-150, -150}, {150, -150}});
  TNachweisBaseStirrup stirrups(*position);
  // l_b,rqd,min = 12 / 4 * 434.78 / 2.69321 = 484.31 mm.
  EXPECT_NEAR(NachweisMm(stirrups.Flbrqd_min), 484.309, 0.001);
  EXPECT_DOUBLE_EQ(NachweisMm(stirrups.FminDistance), 300.0);  // the hole at the same point skipped
  // 4 * 12 mm, four bar diameters.
  EXPECT_DOUBLE_EQ(NachweisMm(stirrups.Fl1_min), 48.0);
  // The cover is the 45 passed to SetBaseStirrups above.
  EXPECT_DOUBLE_EQ(NachweisMm(stirrups.Fcnom), 45.0);
  EXPECT_DOUBLE_EQ(NachweisMm(stirrups.Fain), 75.0);
  EXPECT_DOUBLE_EQ(NachweisMm(stirrups.Faout), 100.0);
  EXPECT_EQ(stirrups.FCountre, 8);
  EXPECT_DOUBLE_EQ(stirrups.FAlpha1, 1.0);
  EXPECT_DOUBLE_EQ(stirrups.FAlpha4, 1.0);
  SetHoles(*position, {{0, 0}});
  // A single hole has no neighbour, so the smallest distance stays at infinity and does not become
  // 0. Code that goes on calculating with it has to allow for that.
  EXPECT_EQ(NachweisMm(TNachweisBaseStirrup(*position).FminDistance), std::numeric_limits<double>::infinity());

  SetCornerHoles(*position, 150, 100);
  TNachweisSpaltZugBewehrung splitting(*position);
  EXPECT_EQ(splitting.FAnzahl, 8);
  EXPECT_DOUBLE_EQ(splitting.Fk4, 0.5);
  EXPECT_DOUBLE_EQ(splitting.FGammaMsre, 1.15);
  // Coordinates equal within the relative tolerance are one row.
  SetHoles(*position, {{150, 100}, {150 * (1 + 1e-14), -100}, {-150, 100}});
  EXPECT_EQ(TNachweisSpaltZugBewehrung(*position).FAnzahl, 8);
}

// Punching of an M24 head anchor, h_ef = 300 mm, through a C25/30 base of 800 mm with 40 mm
// covers and good bond: f_bd = 2.69321 N/mm²,
//   F_lv,Rd = pi * 24 * 300 * 2.69321 = 60919.0 N,
//   h_u = 800 - 40 - 40 - 300 = 420 mm, F_c,Rd = 17/3 * sqrt(30) * 420^1.5 = 267154.3 N.
TEST(ColumnProofPresets, PunchingByHand) {
  // The constructor fills in the resistances from position and anchor: a bond part along the shaft
  // and a concrete cone below the head, added up to FFRd. The cone depends on the height h_u left
  // under the head, which is why the thin base below is a case of its own.
  auto position = RectangularColumn(400, 400);
  SetBaseStirrups(*position, 12, TStirrupType::closed, 4, TBondConditionType::good);
  auto anchor = Anchor(353, 254, 1.4, 24, 300);
  TNachweisBetonDurchstanzen punching(*position, *anchor);
  EXPECT_NEAR(punching.FFlvrd.GetValueIn(TForceUnit::fu_N), 60919.0, 0.1);
  EXPECT_NEAR(punching.FFcrd.GetValueIn(TForceUnit::fu_N), 267154.3, 0.1);
  EXPECT_NEAR(punching.FFRd.GetValueIn(TForceUnit::fu_N), 328073.4, 0.1);
  EXPECT_DOUBLE_EQ(NachweisMm(punching.Fhu), 420.0);
  // The acting force is not among the presets and stays 0 here.
  EXPECT_DOUBLE_EQ(punching.FFEdg.GetValueIn(TForceUnit::fu_N), 0.0);
  // Poor bond: eta1 0.7.
  SetBaseStirrups(*position, 12, TStirrupType::closed, 4, TBondConditionType::poor);
  // Only the bond part is compared: 0.7 * 60919.0 = 42643.3 N.
  EXPECT_NEAR(TNachweisBetonDurchstanzen(*position, *anchor).FFlvrd.GetValueIn(TForceUnit::fu_N), 0.7 * 60919.0, 0.1);
  // The head below the bottom reinforcement: no cone, no NaN; the bond part alone.
  position->FBase.FThickness = Millimetres(300);
  TNachweisBetonDurchstanzen thin(*position, *anchor);
  // 300 - 40 - 40 - 300 = -80 mm. The record keeps the negative height, but a negative number to
  // the power of 1.5 would be NaN and spoil the sum, so the cone part has to be set to 0
  // beforehand.
  EXPECT_DOUBLE_EQ(NachweisMm(thin.Fhu), -80.0);
  EXPECT_EQ(thin.FFcrd.GetValueIn(TForceUnit::fu_N), 0.0);
  EXPECT_DOUBLE_EQ(thin.FFRd.GetValueIn(TForceUnit::fu_N), thin.FFlvrd.GetValueIn(TForceUnit::fu_N));
}

// Each list holds proofs of different classes, so the text has to carry the class of each one for
// loading to build the same objects again. Nested item lists, a formula text and an enumeration
// are checked along the way.
TEST(ColumnProofRecords, ListsTravelThroughJsonWithTheirClasses) {
  TNachweisListColumnShoe source;
  auto* bolts = source.New<TNachweisBolzen>();
  bolts->FUtilisation = 88.5;
  bolts->FList.Add(std::make_unique<TNachweisBolzenItem>())->FNedh = TForceRecord(45.0, TForceUnit::fu_kN);
  auto* cone = source.New<TNachweisBetonausbruchDruck>();
  cone->FFormel = "1 * (2 / 3)";
  source.New<TNachweisBetonInteraktion>()->FNachweisForm = TNachweisForm::Form2;
  // Saved uncompressed, so that the class name can be searched for in the text below.
  const std::string json = Object_SaveToJsonString(source, cProjectInstanceOptions, {pscUncompressed, psoCompact});
  // The name in the text has a prefix in front of the class name, so it is not the same as what
  // ClassName() returns. Changing it would change the stored form.
  EXPECT_NE(json.find("Column.Calc.Nachweise.TNachweisBetonausbruchDruck"), std::string::npos);
  TNachweisListColumnShoe loaded;
  std::string error;
  // The checks below read from the loaded list, so a failed load ends the test here and shows the
  // reader's message.
  ASSERT_TRUE(Object_LoadFromJsonString(TPersist_Json_Jdo(), json, loaded, cProjectInstanceOptions, &error)) << error;
  ASSERT_EQ(loaded.size(), 3u);
  ASSERT_NE(loaded.GetProof<TNachweisBetonausbruchDruck>(), nullptr);
  EXPECT_EQ(loaded.GetProof<TNachweisBetonausbruchDruck>()->FFormel, "1 * (2 / 3)");
  ASSERT_NE(loaded.GetProof<TNachweisBolzen>(), nullptr);
  EXPECT_DOUBLE_EQ(NachweisKN(loaded.GetProof<TNachweisBolzen>()->GetMaxForce()), 45.0);
  EXPECT_EQ(loaded.GetProof<TNachweisBetonInteraktion>()->FNachweisForm, TNachweisForm::Form2);
  // Saving the loaded list again must give the same text. This also covers fields that are not
  // compared one by one, for example a value that is written but not read back.
  EXPECT_EQ(Object_SaveToJsonString(loaded, cProjectInstanceOptions, {pscUncompressed, psoCompact}), json);

  TNachweisListColumnReinforcement reinforcement;
  reinforcement.New<TNachweisOverlapJointBase>()->FList.Add(std::make_unique<TNachweisOverlapJointItem>())->FnRebar = 3;
  reinforcement.New<TNachweisSpaltZugBewehrung>()->FAnzahl = 8;
  const std::string text =
      Object_SaveToJsonString(reinforcement, cProjectInstanceOptions, {pscUncompressed, psoCompact});
  TNachweisListColumnReinforcement back;
  // The second list type takes the same path. Its items sit one level deeper, so FnRebar = 3 shows
  // that the nested list was filled as well.
  ASSERT_TRUE(Object_LoadFromJsonString(TPersist_Json_Jdo(), text, back, cProjectInstanceOptions, &error)) << error;
  ASSERT_NE(back.GetProof<TNachweisOverlapJointBase>(), nullptr);
  EXPECT_EQ(back.GetProof<TNachweisOverlapJointBase>()->FList[0]->FnRebar, 3);
  EXPECT_EQ(back.GetProof<TNachweisSpaltZugBewehrung>()->FAnzahl, 8);
}

TEST(ColumnProofRecords, DisplayNames) {
  // The scope has to exist before the first proof is created, because FProofName is already read
  // from freshly constructed objects.
  designtest::TLanguageScope texts(R"({
    "TResColumn": {"ProofBendingDesignJoint": "Joint", "Compression": "compression"},
    "TResAnchor": {"FailureConcreteCone": "Concrete cone", "TensionLoad": "tension",
                   "FailureAnchorSteel": "Steel"}})");
  EXPECT_EQ(TNachweisBolzen().FProofName, "Joint");
  // Two texts joined with a blank. They may come from different groups: "Concrete cone" stands in
  // TResAnchor, while "compression" in the next line stands in TResColumn.
  EXPECT_EQ(TNachweisBetonausbruchZug().FProofName, "Concrete cone tension");
  EXPECT_EQ(TNachweisBetonausbruchDruck().FProofName, "Concrete cone compression");
  EXPECT_EQ(TNachweisDruckStahlbruch().FProofName, "Steel compression");
  EXPECT_EQ(TNachweisConcrete().FProofName, "");  // key missing
  // The class name does not follow the language, unlike the display name "Joint" of the same
  // proof.
  EXPECT_EQ(TNachweisBolzen().ClassName(), "TNachweisBolzen");

  struct TNameCase {
    std::unique_ptr<TCustomNachweisColumnReinforcement> Proof;
    const char* Name;
  };
  // A plain array, because the entries own their proofs through unique_ptr and cannot be copied,
  // as filling a vector from a braced list would require. The first three classes have short names
  // of their own, while the last two give the class name. None of these names is in the language
  // above, so they do not depend on it.
  TNameCase cases[] = {{std::make_unique<TNachweisOverlapJointColumn>(), "OverlapJointColumn"},
                       {std::make_unique<TNachweisAsvColumn>(), "AsvColumn"},
                       {std::make_unique<TNachweisAswColumn>(), "AswColumn"},
                       {std::make_unique<TNachweisOverlapJointBase>(), "TNachweisOverlapJointBase"},
                       {std::make_unique<TNachweisBaseStirrup>(), "TNachweisBaseStirrup"}};
  for (const TNameCase& c : cases) EXPECT_EQ(TColumnUtils::ProofName(*c.Proof), c.Name);
}

}  // namespace
}  // namespace korvant
