// Anchor calculation results: the decisive load case, combination and product with their tie
// rules, Minimize, load sums and the load-combination texts.
#include <gtest/gtest.h>

#include "core/FormatSettings.h"
#include "design/results/CalcResult.h"
#include "design/proofs/NachweisClasses.h"

using namespace korvant;
using ResultLoadType = DuebelTypes::TLoadType;

namespace {

// A proof of the given utilisation, executed.
void AddResultProof(TLastfallResult& aResult, double aEta) {
  auto* proof = aResult.FNachweise.AddNew<TNachweisBetonausbruchEN1992_4_mech>();
  // A percentage, typed in without a calculation. The value -1 is not a small utilisation but the
  // mark for an infinite one.
  proof->FEta = aEta;
  proof->FNachweisGefuehrt = true;
}

// Puts all proofs into the first load case result, which a new combination already contains. An
// empty list of utilisations gives a combination without proofs.
TLastKombination* AddKombination(TLastKombinationList& aList, std::initializer_list<double> aEtas,
                                 ResultLoadType aLoadType = ResultLoadType::ltNormal) {
  TLastKombination* kombination = aList.NewLastkombination();
  kombination->FLoadType = aLoadType;
  for (const double eta : aEtas) AddResultProof(kombination->FLastfallResultList[0], eta);
  return kombination;
}

TDuebelResult* AddProduct(TDuebelResultList& aList, double aEta) {
  TDuebelResult* result = aList.NewItem();
  AddKombination(result->FLastkombinationen, {aEta});
  return result;
}

std::string WithMarks(std::string aText) {
  // "~" marks a no-break space, "@" a middle dot.
  std::string result;
  // Both marks take two bytes in UTF-8, so the result is built from strings and not from single
  // characters. The bytes of Greek letters pass unchanged, since no byte of a multi-byte character
  // equals an ASCII sign.
  for (const char c : aText) result += c == '~' ? std::string("\u00A0") : c == '@' ? std::string("\u00B7") : std::string(1, c);
  return result;
}

}  // namespace

// The order of criteria is the largest utilisation, then the number of proofs, then the earlier
// position. Empty lists give a null pointer that callers have to expect.
TEST(CalcResult, DecisiveLoadCaseAndCombination) {
  TLastfallResultList results;
  results.NewItem();
  results.NewItem();
  EXPECT_EQ(results.GetLastfallResultMaxEta(), &results[0]);  // all 0: the first
  AddResultProof(results[1], 40);
  EXPECT_EQ(results.GetLastfallResultMaxEta(), &results[1]);
  EXPECT_EQ(TLastfallResultList().GetLastfallResultMaxEta(), nullptr);

  TLastKombinationList list;
  EXPECT_EQ(list.GetLastKombinationMaxEta(), nullptr);
  // The pointers are compared after further items were added, so the list must keep its items at
  // their addresses while it grows.
  TLastKombination* one = AddKombination(list, {50});
  TLastKombination* two = AddKombination(list, {50, 20});     // same utilisation, more proofs
  TLastKombination* three = AddKombination(list, {50, 10});   // a full tie keeps the earlier
  EXPECT_EQ(list.GetLastKombinationMaxEta(), two);
  EXPECT_EQ(list.GetLastKombinationMaxAuslastung(), two);
  // Here single proofs count: the 10 in the third combination wins although that combination's
  // largest value is 50.
  EXPECT_EQ(list.GetLastKombinationMinEta(), three);          // the smallest executed eta, 10
  static_cast<void>(one);

  TLastKombinationList impossible;
  TLastKombination* normal = AddKombination(impossible, {50});
  TLastKombination* failed = AddKombination(impossible, {30, -1});  // -1: infinitely utilised
  EXPECT_EQ(impossible.GetLastKombinationMaxEta(), failed);
  // With a load type filter this method compares the plain numbers, so -1 does not count as
  // infinite and 50 beats 30. GetLastKombinationMaxAuslastung with the same filter does treat -1
  // as infinite and returns the failed combination.
  EXPECT_EQ(impossible.GetLastKombinationMaxEta(TLoadTypes{ResultLoadType::ltNormal}), normal);
  EXPECT_EQ(impossible.GetLastKombinationMaxAuslastung(TLoadTypes{ResultLoadType::ltNormal}), failed);
  EXPECT_EQ(impossible.GetLastKombinationMaxEta(TLoadTypes{ResultLoadType::ltFire}), nullptr);

  TLastKombinationList zeros;
  AddKombination(zeros, {0});
  AddKombination(zeros, {});
  // The filtered search wants a utilisation above 0 and otherwise returns null, while the
  // unfiltered one still returns a combination.
  EXPECT_EQ(zeros.GetLastKombinationMaxEta(TLoadTypes{ResultLoadType::ltNormal}), nullptr);
  EXPECT_EQ(zeros.GetLastKombinationMaxEta(), &zeros[0]);
}

// A product is possible if it has no plausibility error and a utilisation of at most 100. Among
// possible products the highest utilisation is best, among overloaded ones the lowest.
TEST(CalcResult, ProductSelection) {
  TDuebelResultList list;
  EXPECT_EQ(list.GetBestPossibleResult(), nullptr);
  TDuebelResult* low = AddProduct(list, 60);
  TDuebelResult* high = AddProduct(list, 98);
  TDuebelResult* heavy = AddProduct(list, 130);
  AddProduct(list, 105);
  TDuebelResult* later = AddProduct(list, 105);
  TDuebelResult* faulty = AddProduct(list, 50);
  // Its 50 % would make it possible; the error alone excludes it, from the best choice as well as
  // from the list of possible results.
  faulty->FPlausibilityList.AddError("Fehler");
  TDuebelResult* warned = AddProduct(list, 99);
  warned->FPlausibilityList.AddWarning("Hinweis");
  // 99 is closer to full use than 98 or 60, and a warning does not exclude a product.
  EXPECT_EQ(list.GetBestPossibleResult(), warned);
  EXPECT_EQ(list.GetBestOverloadResult(), later);  // the later of two equal overloads
  EXPECT_EQ(list.GetFirstPossibleResult(), low);
  // The order is that of the list, not of the utilisation.
  EXPECT_EQ(list.GetAllPossibleResults(), (std::vector<TDuebelResult*>{low, high, warned}));
  static_cast<void>(heavy);
  // The warning is still there, so one error among several entries is enough to exclude the
  // product.
  warned->FPlausibilityList.AddError("Fehler");
  EXPECT_EQ(list.GetBestPossibleResult(), high);  // 98 over 60

  TResult result;
  EXPECT_EQ(result.GetCurrentDuebelResult(), nullptr);
  AddProduct(result.FDuebelResultList, 130);
  AddProduct(result.FDuebelResultList, 105);
  // Neither product is possible, so the choice falls back to the smallest overload, 105 rather
  // than 130.
  EXPECT_EQ(result.GetCurrentDuebelResult(), &result.FDuebelResultList[1]);

  TDuebelResult edge;
  AddKombination(edge.FLastkombinationen, {100});
  EXPECT_TRUE(edge.IsAcceptable());
  // The limit of 100 has a small tolerance for rounding in the calculation: an excess of 5e-11
  // passes, one of 0.001 does not.
  edge.FLastkombinationen[0].FLastfallResultList[0].FNachweise[0]->FEta = 100 + 5e-11;
  EXPECT_TRUE(edge.IsAcceptable());
  edge.FLastkombinationen[0].FLastfallResultList[0].FNachweise[0]->FEta = 100.001;
  EXPECT_FALSE(edge.IsAcceptable());
  // Having a result and being acceptable are separate questions: an overloaded product has a
  // result.
  EXPECT_TRUE(edge.HasResult());
  EXPECT_NEAR(edge.MaxAuslastung(), 100.001, 1e-12);
  // Without combinations nothing exceeds the limit, but a product that was not calculated must not
  // pass as acceptable.
  EXPECT_FALSE(TDuebelResult().IsAcceptable());
  EXPECT_FALSE(TDuebelResult().HasResult());
}

TEST(CalcResult, MinimizeKeepsTheDecisiveCombinations) {
  TLastKombinationList single;
  AddKombination(single, {10});
  // The largest and the smallest utilisation are the same combination here, and it must stay in
  // the list once.
  single.Minimize();
  EXPECT_EQ(single.Count(), 1);

  TLastKombinationList list;
  for (int i = 0; i < 10; ++i) {
    // Multiplying by 3 modulo 10 visits each step from 0 to 9 once, so the ten utilisations 10,
    // 31, 52, 73, 24, 45, 66, 17, 38 and 59 are distinct and unsorted. The largest is neither
    // first nor last.
    TLastKombination* k = AddKombination(list, {10.0 + 7 * ((i * 3) % 10)});
    // Positions shift when combinations are removed, so the number identifies the survivors.
    k->FLastkombinationsnummer = i;
  }
  list.Minimize();
  EXPECT_LE(list.Count(), 5);
  // Stops the test on a wrong count, as the lines below would otherwise index past the end.
  ASSERT_EQ(list.Count(), 2);  // the largest (i = 3: 73) and the smallest (i = 0: 10), in their order
  EXPECT_EQ(list[0].FLastkombinationsnummer, 0);
  EXPECT_EQ(list[1].FLastkombinationsnummer, 3);
}

TEST(CalcResult, LoadsOfACombination) {
  TLastKombination kombination;
  EXPECT_EQ(kombination.FLastfallResultList.Count(), 1);  // one empty result from the start
  // A permanent load also fills the sustained components, which is why My_sus gets 10 · 1.35 =
  // 13.5. The ψ values are passed with their flags off and do not take part.
  kombination.Init(5, 0, 0, 0, 10, 0, TLoadKind::lkEigengewicht, ResultLoadType::ltStaendig, 1, 1.35, true, 1, false, 1,
                   false, 1, false);
  EXPECT_NEAR(kombination.CalcLoad(TLastfallItemType::litMy_sus), 13.5, 1e-12);
  EXPECT_NEAR(kombination.CalcLoad(TLastfallItemType::litN), 6.75, 1e-12);
  EXPECT_EQ(kombination.CalcLoad(TLastfallItemType::litNone), 0);
  // Init adds an item to the combination and does not replace the first one; the copy below has
  // two.
  kombination.Init(0, 2, 0, 0, 0, 0, TLoadKind::lkWind, ResultLoadType::ltVeraenderlich, 2, 1.5, true, 0.6, true, 1,
                   false, 1, false);
  EXPECT_NEAR(kombination.CalcLoad(TLastfallItemType::litVy), 1.8, 1e-12);  // 2 * 1.5 * 0.6
  // Shear comes from the wind item and tension from the dead load, so both questions look at the
  // whole item list.
  EXPECT_TRUE(kombination.FLastfallItemList.HasShear());
  EXPECT_TRUE(kombination.FLastfallItemList.HasTension());

  TLastKombination copy;
  copy.Assign(kombination);
  EXPECT_EQ(copy.FLastfallItemList.Count(), 2);
  EXPECT_NEAR(copy.CalcLoad(TLastfallItemType::litMy_sus), 13.5, 1e-12);
}

// One combination is written in four forms: with factor symbols or with their values, and with
// numbered loads such as G_1 or the symbols of the load kinds such as F_G. The argument selects
// plain text or RTF subscripts.
TEST(CalcResult, LoadCombinationTexts) {
  // The settings are shared by the whole program, so the copy is needed to put them back at the
  // end. EXPECT does not leave the test, and a failed comparison still reaches that step.
  const TFormatSettings saved = FormatSettings();
  TLastKombination kombination;
  kombination.Init(5, 0, 0, 0, 10, 0, TLoadKind::lkEigengewicht, ResultLoadType::ltStaendig, 1, 1.35, true, 1, false, 1,
                   false, 1, false);
  kombination.Init(0, 2, 0, 0, 0, 0, TLoadKind::lkWind, ResultLoadType::ltVeraenderlich, 2, 1.5, true, 0.6, true, 1,
                   false, 1, false);
  // This load has no partial factor, so the text shows a fixed 1.0 in place of γ. Its kind has no
  // symbol either, and the default forms end with a middle dot.
  kombination.Init(1, 0, 0, 0, 0, 0, TLoadKind::lkSonstige, ResultLoadType::ltNormal, 3, 1, false, 1, false, 0.7, true,
                   1, false);
  EXPECT_EQ(kombination.AsFormulaStringDefault(false), WithMarks("E_d = γ_G~@~F_G + γ_Q~@~ψ_0~@~F_W + 1.0~@~ψ_1~@~"));
  EXPECT_EQ(kombination.AsValueString(false),
            WithMarks("E_d = 1.35~@~G_1 + 1.50~@~0.60~@~Q_2 + 1.0~@~0.70~@~S_d_3"));
  EXPECT_EQ(kombination.AsValueStringDefault(false), WithMarks("E_d = 1.35~@~F_G + 1.50~@~0.60~@~F_W + 1.0~@~0.70~@~"));
  EXPECT_EQ(kombination.AsFormulaString(false), WithMarks("E_d = γ_G~@~G_1 + γ_Q~@~ψ_0~@~Q_2 + 1.0~@~ψ_1~@~S_d_3"));
  // In RTF each part after an underscore becomes a subscript group of its own, so S_d_3 yields two
  // groups in succession.
  EXPECT_EQ(kombination.AsFormulaString(true),
            WithMarks("E{\\sub\\dn5d} = γ{\\sub\\dn5~G}~@~G{\\sub\\dn5~1} + γ{\\sub\\dn5~Q}~@~ψ{\\sub\\dn5~0}~@~"
                      "Q{\\sub\\dn5~2} + 1.0~@~ψ{\\sub\\dn5~1}~@~S{\\sub\\dn5~d}{\\sub\\dn5~3}"));
  EXPECT_EQ(kombination.AsValueString(true),
            WithMarks("E{\\sub\\dn5d} = 1.35~@~G{\\sub\\dn5~1} + 1.50~@~0.60~@~Q{\\sub\\dn5~2} + "
                      "1.0~@~0.70~@~S{\\sub\\dn5~d}{\\sub\\dn5~3}"));
  EXPECT_EQ(kombination.AsFormulaStringDefault(true),
            WithMarks("E{\\sub\\dn5d} = γ{\\sub\\dn5~G}~@~F{\\sub\\dn5~G} + γ{\\sub\\dn5~Q}~@~ψ{\\sub\\dn5~0}~@~"
                      "F{\\sub\\dn5~W} + 1.0~@~ψ{\\sub\\dn5~1}~@~"));
  FormatSettings() = TFormatSettings::German();
  // The same combination now gives commas, so the text is built from the current settings at the
  // call and not stored by Init.
  EXPECT_EQ(kombination.AsValueString(false),
            WithMarks("E_d = 1,35~@~G_1 + 1,50~@~0,60~@~Q_2 + 1,0~@~0,70~@~S_d_3"));
  FormatSettings() = saved;

  TLastKombination fire;
  fire.FLoadType = ResultLoadType::ltFire;
  // The fire load type changes the symbol to A_d, followed by the load case number 4, while the
  // default form writes F_n without a number.
  fire.Init(1, 0, 0, 0, 0, 0, TLoadKind::lkNone, ResultLoadType::ltFire, 4, 1, false, 1, false, 1, false, 1, false);
  EXPECT_EQ(fire.AsValueString(false), "E_d = A_d_4");  // no factor part in a fire combination
  EXPECT_EQ(fire.AsFormulaStringDefault(false), "E_d = F_n");

  // The space after \dn5 ends the RTF control word and is not displayed. The short form simply
  // drops the underscore.
  EXPECT_EQ(TLoadShortCut::SchortcutAsRTF("F_Add"), "F{\\sub\\dn5 Add}");
  EXPECT_EQ(TLoadShortCut::SchortcutShort("F_Add"), "FAdd");
  EXPECT_EQ(TLoadShortCut::SchortcutShort("γ_G"), "γG");
}

// Fills one value or more at each level of the result tree, writes it as JSON, reads it back and
// copies it. The full text is compared, so a renamed, reordered or added field makes the test fail
// and points to a changed storage format.
TEST(CalcResult, AnchorResultRoundTripsThroughJson) {
  TDuebelResult source;
  source.FSelectedAnchorID = 7;
  source.FSelectedAnchorArticleID = 70;
  // Its counterpart fHefNutzerdefiniert is left alone and is still written, with value 0 and the
  // unit.
  source.FHefOptimiert = TLengthRecord(80, TLengthUnit::lu_mm);
  source.FPlausibilityList.AddWarning("Rand", TDuebelPlausibilityType::ptStrictEdgeCondition);
  TLastKombination* kombination = source.FLastkombinationen.NewLastkombination();
  kombination->FLastkombinationsnummer = 2;
  kombination->Init(5, 0, 0, 0, 0, 0, TLoadKind::lkEigengewicht, ResultLoadType::ltStaendig, 1, 1.35, true, 1, false, 1, false, 1,
                    false);
  TLastfallResult& lastfall = kombination->FLastfallResultList[0];
  AddResultProof(lastfall, 42.5);
  // The first Add creates a set of forces, the second a single force inside it, which gives the
  // nested item lists in the JSON.
  TSchnittkraft* force = lastfall.FSchnittkraftList.Add()->Add();
  force->FN = 3.25;
  force->FDuebelIndex = 1;
  auto test = std::make_unique<TBaustellenTestResultAuszug>();
  test->FAnzahlTestwerte = 20;
  test->FN1 = 30;
  // Ownership passes to the result, so the local pointer is empty from here on.
  source.FBaustellenTestResult = std::move(test);

  const std::string json = source.ToJson();
  // Field names as keys, own fields before the base's, item classes under "@Type".
  const std::string expected =
      R"JSON({"FLastkombinationen":{"@Items":[{"FLastfallResultList":{"@Items":[{"FSchnittkraftList":{"@Items":[{)JSON"
      R"JSON("@Items":[{"FVziMx":0,"FVyiMx":0,"FVziVz":0,"FVyiVy":0,"FVziEx":0,"FVyiEx":0,"FN":3.25,"FN_sus":0,"F)JSON"
      R"JSON(x":0,"Fy":0,"FVsenkRand":0,"FVparRand":0,"FAbstandRand":0,"FAbstandP1":0,"FVollTragfaehig":false,"FD)JSON"
      R"JSON(uebelIndex":1,"FIsSlottedHoleVertical":false,"FIsSlottedHoleParallel":false,"@Type":"Schnittkraefte.)JSON"
      R"JSON(TSchnittkraft"}],"FSKType":{"FSKNachweisType":"skDefault","FEdgeIndex":0,"FForRandnahOnly":false},"F)JSON"
      R"JSON(SchwerpunktDruck":{"x":0,"y":0},"FHasSchwerpunktDruck":false,"FInPointsDruck":[],"FSchwerpunktZug":{)JSON"
      R"JSON("x":0,"y":0},"FHasSchwerpunktZug":false,"FNulllinienPunkt1":{"x":0,"y":0},"FNulllinienPunkt2":{"x":0)JSON"
      R"JSON(,"y":0},"FSigmaB":0,"FBetonKraft":0,"@Type":"Schnittkraefte.TSchnittkraefte"}]},"FNachweise":{"@Item)JSON"
      R"JSON(s":[{"FPsiMN":0,"FIsCalcedGammaMc":false,"FGammac":0,"FGammaInst":0,"fz":0,"FPsiMNConditions":"[]",")JSON"
      R"JSON(FGammaMc":0,"FNrkc":0,"FNsdg":0,"Fscr_N":0,"Fccr_N":0,"FSchmalesBauteil":false,"FSmax":0,"FCmax":0,")JSON"
      R"JSON(Fscr_N_ETA":0,"Fccr_N_ETA":0,"FMassgebendeDuebel":"","FAcn":0,"FAcn0":0,"FCmin":0,"FeNx":0,"FeNy":0,)JSON"
      R"JSON("Ffck":0,"Ffck_cube":0,"Fhef":0,"Fk1":0,"FNrkc0":0,"FPsiecn":0,"FPsiecnx":0,"FPsiecny":0,"FPsiren":0)JSON"
      R"JSON(,"FPsisn":0,"FEta":42.5,"FNachweisGefuehrt":true,"FNachweisType":"nwtTension","FNachweisKind":"nkBet)JSON"
      R"JSON(onausbruchEN1992_4_Mech","FLoad":0,"FCapacity":0,"FFailureKind":"fkConcrete","FLoadType":"ltNormal",)JSON"
      R"JSON("@Type":"CalcNachweiseEN1992_4.TNachweisBetonausbruchEN1992_4_mech"}]},"FBetonkantenNachweise":{"@It)JSON"
      R"JSON(ems":[]},"FKombinationsindex":0,"@Type":"CalcResult.TLastfallResult"}]},"FLastfallItemList":{"@Items)JSON"
      R"JSON(":[{"FGamma":1.35,"FLoadKind":"lkEigengewicht","FLoadType":"ltStaendig","FPsi0":1,"FPsi1":1,"FPsi2":)JSON"
      R"JSON(1,"FHasPsi0":false,"FHasPsi1":false,"FHasPsi2":false,"FHasGamma":true,"FLF":1,"FN":5,"FN_sus":5,"FVz)JSON"
      R"JSON(":0,"FVy":0,"FMx":0,"FMy":0,"FMy_sus":0,"FMz":0,"FMz_sus":0,"@Type":"CalcResult.TLastfallItem"}]},"F)JSON"
      R"JSON(LoadType":"ltNormal","FGrenzZustand":"gzNone","FLastkombinationsnummer":2,"FLastanteilKleiner20Proze)JSON"
      R"JSON(nt":false,"@Type":"CalcResult.TLastKombination"}]},"FSelectedAnchorID":7,"FSelectedAnchorArticleID":)JSON"
      R"JSON(70,"FSelectedSrewArticleID":0,"FSelectedKopfformID":0,"FPlausibilityList":{"@Items":[{"FType":"ptStr)JSON"
      R"JSON(ictEdgeCondition","FValues":[],"FSeverity":"Warning","FText":"Rand","@Type":"PlausibilityList.TDuebe)JSON"
      R"JSON(lPlausibilityItem"}]},"FHefOptimiert":{"FValue":80,"FUnit":"lu_mm"},"fHefNutzerdefiniert":{"FValue":)JSON"
      R"JSON(0,"FUnit":"lu_mm"},"FBaustellenTestResult":{"FNRm":0,"FN1":30,"Fv":0,"FVRkc_par":0,"FVRkc_perp":0,"F)JSON"
      R"JSON(AnzahlTestwerte":20,"FWiderstandsermittlungType":"ETAG029","Fbeta":0,"FNRk_ETA":0,"FVRk_ETA":0,"FRes)JSON"
      R"JSON(ult_NRk":0,"FResult_VRk":0}})JSON";
  // This comparison pins the key order too.
  EXPECT_EQ(json, expected);
  // A failure of the long comparison is hard to read; these searches name the part that is
  // missing.
  for (const char* key : {"\"FSelectedAnchorID\":7", "\"FSelectedAnchorArticleID\":70", "\"FPlausibilityList\"",
                          "\"FHefOptimiert\":{\"FValue\":80,\"FUnit\":\"lu_mm\"}", "\"fHefNutzerdefiniert\"",
                          "\"FBaustellenTestResult\":{", "\"FN1\":30", "\"ptStrictEdgeCondition\"", "\"FEta\":42.5"})
    EXPECT_NE(json.find(key), std::string::npos) << key;
  EXPECT_EQ(json.find("FCustomDuebel"), std::string::npos);

  TDuebelResult loaded;
  // The stored object carries no @Type entry, unlike the list items, so the reader cannot tell
  // which class to create and the target must be prepared.
  loaded.FBaustellenTestResult = std::make_unique<TBaustellenTestResultAuszug>();  // loads fill, never create
  loaded.FromJson(json);
  // Writing the loaded result again compares all stored fields at once, without listing them.
  EXPECT_EQ(loaded.ToJson(), json);
  ASSERT_EQ(loaded.FLastkombinationen.Count(), 1);
  EXPECT_EQ(loaded.FLastkombinationen[0].FLastfallResultList[0].FNachweise.Count(), 1);
  EXPECT_EQ(loaded.FLastkombinationen[0].FLastfallResultList[0].FNachweise.MaxEta(), 42.5);
  // The top level must be an object; an array is refused with an exception.
  EXPECT_THROW(loaded.FromJson("[1]"), std::runtime_error);

  TDuebelResult copy;
  copy.Assign(source);
  // The target has no site test result of its own, so Assign has to create one, which FromJson
  // does not do.
  EXPECT_EQ(copy.ToJson(), json);
  // Each result owns its site test through a unique pointer, so a shared address would be deleted
  // twice.
  EXPECT_NE(copy.FBaustellenTestResult.get(), source.FBaustellenTestResult.get());
}
