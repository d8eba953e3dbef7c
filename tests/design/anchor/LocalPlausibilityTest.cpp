// Local plausibility checks before and after an anchor calculation: each check's trigger and
// non-trigger as rows of a table over one bench (a member of 1000 × 1000 mm, a plate of
// 400 × 400 mm, two anchors 200 mm apart, the canonical test anchors), then the checks with
// their own hand calculations: plate edge distance, splitting area, thin-member minimums,
// hanger reinforcement and the texts of the force calculation's messages.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "design/results/CalcResult.h"
#include "design/anchor/LocalPlausibility.h"
#include "design/anchor/LocalPlausibilityEN1992_4.h"
#include "design/proofs/NachweisClassesEdge.h"
#include "design/proofs/NachweisClassesSteel.h"
#include "design/results/PlausibilityMessages.h"
#include "tests/design/CalcAnchorBuilders.h"

namespace korvant {
namespace {

using LocalCode = TDuebelPlausibilityType;

// Edges of the rectangular member in list order: bottom (y = 0), right, top, left (x = 0).
enum TLocalBenchEdge { beBottom = 0, beRight = 1, beTop = 2, beLeft = 3 };

// The constructor sets up a state that raises no message, and a test then changes only what its
// check needs. The helpers write to three places: Input for what the user enters, Catalogue for
// what the anchor allows and Result for what the calculation would have left behind. RunChecks
// reads all three, so changes have to be made before it is called.
struct TLocalCheckBench {
  TLocalCheckBench() : Catalogue(MakeTestHeadedAnchor()) {
    TCalcParameterMember& member = Input.FGeometry.FMember;
    // The first element is spelled out as std::pair because the list's element type is deduced
    // from it; the bare braces that follow are converted to that type.
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1000.0, 0.0}, {1000.0, 1000.0}, {0.0, 1000.0}})
      member.FPoints.NewPoint(x, y);
    // The modulo closes the outline: edge 3 runs from point 3 back to point 0. The list order
    // gives the values of TLocalBenchEdge, so both must change together. The edges start out
    // infinite and limit nothing until a test calls SetFinite.
    for (int i = 0; i < 4; ++i) member.FEdges.New(i, (i + 1) % 4, true);
    member.FThickness = 300;
    TCalcParameterAnchorPlate& plate = Input.FGeometry.FAnchorPlate;
    for (const auto& [x, y] : {std::pair{300.0, 300.0}, {700.0, 300.0}, {700.0, 700.0}, {300.0, 700.0}})
      plate.FPoints.NewPoint(x, y);
    plate.FThickness = 20;
    // Both anchors stand 100 mm inside the nearest plate side (x 400 against 300, x 600 against
    // 700) and on one horizontal line. Rows that need a free layout move the second anchor off
    // that line.
    Input.FGeometry.FAnchorGroup.FPoints.NewPoint(400, 500, false, 0);
    Input.FGeometry.FAnchorGroup.FPoints.NewPoint(600, 500, false, 0);
    Input.FConcrete.FTyp = TBetonType::btGerissen;
    Input.FConcrete.FFck = 20;
    Input.FShortTimeTemperature = 20;
    Input.FLongTimeTemperature = 20;
    // The effective depth of 70 is both the lower and the upper limit of the default anchor, so a
    // change in either direction, such as 60 or 71, leaves the permitted range.
    SetResultHef(70);
  }

  // Takes over the new anchor and destroys the old one together with any change made to it. Call
  // it before altering Catalogue; references into the former anchor are dangling afterwards.
  void UseAnchor(std::unique_ptr<TTestCatalogueAnchor> aCatalogue) { Catalogue = std::move(aCatalogue); }
  void SetResultHef(double aHef) { Result.fHefNutzerdefiniert = TLengthRecord(aHef, TLengthUnit::lu_mm); }
  // Clears the infinite flag of one edge so that its distance counts. The cast relies on the enum
  // having the same order as the edges built in the constructor.
  void SetFinite(TLocalBenchEdge aEdge) { Input.FGeometry.FMember.FEdges[static_cast<std::size_t>(aEdge)]->FIsInfinite = false; }
  void MoveAnchor(int aIndex, double x, double y) {
    auto& point = *Input.FGeometry.FAnchorGroup.FPoints[static_cast<std::size_t>(aIndex)];
    point.Fx = x;
    point.Fy = y;
  }
  // Shrinks the list from the back, so anchor 0 at x 400 remains and MoveAnchor may then be called
  // with index 0 only.
  void KeepOneAnchor() { Input.FGeometry.FAnchorGroup.FPoints.resize(1); }
  // The governing load case, made on first use.
  TLastfallResult& LoadCase() {
    // Creating the combination only when the list is empty lets the Add helpers be called in any
    // order and number, all filling the same first load case. Calling LoadCase alone gives a load
    // case without proofs or forces.
    if (Result.FLastkombinationen.Count() == 0) Result.FLastkombinationen.NewLastkombination();
    return *Result.FLastkombinationen[0].LastfallResult();
  }
  // The three values decide whether the edge counts as near: c1 is held against max(60 · dnom; 10
  // · hef), which is 720 for dnom 12 and hef 70.
  void AddEdgeProof(double c1, double dnom, double hef) {
    auto* proof = LoadCase().FBetonkantenNachweise.AddNew<TCustomNachweisBetonkantenbruch>();
    proof->Fc1 = c1;
    proof->Fdnom = dnom;
    proof->Fhef = hef;
  }
  void AddStandOffSteelProof() { LoadCase().FNachweise.AddNew<TCustomNachweisStahlVersagenVH>()->FNachweisGefuehrt = true; }
  // Each call adds a group of its own holding a single anchor force, so two calls give two
  // tensioned groups in one load case, not two anchors in one group.
  void AddTension(double aNsdg) {
    TSchnittkraefte* group = LoadCase().FSchnittkraftList.Add();
    group->Add()->FN = aNsdg;
  }

  // Both stages of the EN 1992-4 checker; the messages' codes in list order.
  void RunChecks(const TCustomCalcAnchor* aCalcAnchor = nullptr) {
    // The pointer is set here and not in the constructor because UseAnchor may have replaced the
    // object in the meantime. Result only points to the anchor; Catalogue keeps owning it.
    Result.FCustomDuebel = &Catalogue->Anchor;
    TEN1992_4LocalPlausibilities checks(Input, aCalcAnchor);
    // Both stages write to the list in Result, the input checks first and the checks on calculated
    // values second. Has, HasText and Texts therefore see the messages of both and cannot tell
    // which stage a message came from.
    checks.CheckBeforCalc(Result);
    checks.CheckAfterCalc(Result);
  }
  bool Has(LocalCode aType) const { return Result.FPlausibilityList.HasType(aType); }
  // For messages that carry no type of their own. The comparison is for the whole text, so it
  // suits texts without inserted values; a message with a number in it needs a search in Texts.
  bool HasText(int aId) const {
    const std::string text = PlausibilityText(aId);
    for (const auto& item : Result.FPlausibilityList.FItems)
      if (item->FText == text) return true;
    return false;
  }
  std::string Texts() const {
    std::string all;
    for (const auto& item : Result.FPlausibilityList.FItems) all += item->FText + "\n";
    return all;
  }

  // Declared before Result so that it is destroyed after it, as Result holds a raw pointer to the
  // anchor inside.
  std::unique_ptr<TTestCatalogueAnchor> Catalogue;
  TCalcParameterEN1992_4 Input;
  TDuebelResult Result;
};

// The rows below rest on this test. If the unchanged bench raised a message, a row expecting that
// message would pass without its change having any effect.
TEST(LocalPlausibility, BenchPassesEveryCheck) {
  TLocalCheckBench bench;
  bench.RunChecks();
  EXPECT_EQ(bench.Result.FPlausibilityList.Count(), 0) << bench.Texts();
}

// A row looks at one code only. Its change may raise other messages too, as a stand-off with
// push-through does on an anchor that is not suitable for stand-off, and these do not make the row
// fail.
struct TLocalCheckRow {
  const char* Name;
  std::function<void(TLocalCheckBench&)> Change;
  LocalCode Code;
  bool Fires;
};

void RunLocalCheckRows(const std::vector<TLocalCheckRow>& aRows) {
  for (const TLocalCheckRow& row : aRows) {
    // A fresh bench for each row keeps changes and messages from leaking into the next. EXPECT
    // instead of ASSERT lets the remaining rows run after a failure, and the row's name and the
    // texts found identify the failing one.
    TLocalCheckBench bench;
    row.Change(bench);
    bench.RunChecks();
    EXPECT_EQ(bench.Has(row.Code), row.Fires) << row.Name << "\n" << bench.Texts();
  }
}

TEST(LocalPlausibility, InstallationAndStandOffChecks) {
  // The rows capture these helpers by reference. That holds because RunLocalCheckRows calls the
  // rows before it returns, while the helpers are still alive in this test.
  auto kinds = [](TLocalCheckBench& b, TMontageArten k) { b.Catalogue->Anchor.Montagearten = k; };
  auto chosen = [](TLocalCheckBench& b, TMontageArt m) { b.Input.FInstallationType = m; };
  auto bending = [](TLocalCheckBench& b, TDuebelBiegungType t) { b.Input.FGeometry.FAnchorGroup.FDuebelBiegung = t; };
  // The first two rows leave the installation type at the bench's default and empty the anchor's
  // list. A check that looked at the list without a definite choice by the user would fire there.
  RunLocalCheckRows({
      {"auto never checks", [&](auto& b) { kinds(b, {}); }, LocalCode::ptAnchorMontageartDurchsteck, false},
      {"auto never checks (pre)", [&](auto& b) { kinds(b, {}); }, LocalCode::ptAnchorMontageartVorsteck, false},
      {"push-through, pre-positioned only", [&](auto& b) { chosen(b, TMontageArt::maDurchsteck); },
       LocalCode::ptAnchorMontageartDurchsteck, true},
      {"push-through, anchor auto",
       [&](auto& b) {
         chosen(b, TMontageArt::maDurchsteck);
         // The automatic entry in the anchor's own list is enough to accept push-through, although
         // push-through itself is not listed.
         kinds(b, {TMontageArt::maAuto});
       },
       LocalCode::ptAnchorMontageartDurchsteck, false},
      {"pre-positioned allowed", [&](auto& b) { chosen(b, TMontageArt::maVorsteck); }, LocalCode::ptAnchorMontageartVorsteck,
       false},
      {"pre-positioned, push-through only",
       [&](auto& b) {
         chosen(b, TMontageArt::maVorsteck);
         kinds(b, {TMontageArt::maDurchsteck});
       },
       LocalCode::ptAnchorMontageartVorsteck, true},
      {"stand-off with push-through, whatever the anchor allows",
       [&](auto& b) {
         bending(b, TDuebelBiegungType::dbtAbstandOhneKlemmung);
         chosen(b, TMontageArt::maDurchsteck);
         // Both installation types are allowed here, so the message can only come from combining
         // stand-off with push-through and not from a missing permission.
         kinds(b, {TMontageArt::maDurchsteck, TMontageArt::maVorsteck});
       },
       LocalCode::ptAnchorAbstandsmontageMontagearten, true},
      {"stand-off pre-positioned",
       [&](auto& b) {
         bending(b, TDuebelBiegungType::dbtAbstandOhneKlemmung);
         chosen(b, TMontageArt::maVorsteck);
         // With the anchor marked suitable, the installation type is the one thing left to judge:
         // pre-positioned goes with a stand-off where push-through did not.
         b.Catalogue->Anchor.GeeignetFuerAbstandsMontage = true;
       },
       LocalCode::ptAnchorAbstandsmontageMontagearten, false},
      {"stand-off, anchor not suitable", [&](auto& b) { bending(b, TDuebelBiegungType::dbtAbstandOhneKlemmung); },
       LocalCode::ptAnchorAbstandsmontageNichtGeeignet, true},
      {"stand-off, anchor suitable",
       [&](auto& b) {
         bending(b, TDuebelBiegungType::dbtAbstandOhneKlemmung);
         b.Catalogue->Anchor.GeeignetFuerAbstandsMontage = true;
       },
       LocalCode::ptAnchorAbstandsmontageNichtGeeignet, false},
      {"clamping, anchor not suitable", [&](auto& b) { bending(b, TDuebelBiegungType::dbtAbstandMitKlemmung); },
       LocalCode::ptAnchorKlemmungNichtGeeignet, true},
      {"clamping, anchor suitable",
       [&](auto& b) {
         bending(b, TDuebelBiegungType::dbtAbstandMitKlemmung);
         // Clamping has its own suitability flag; the rows with a stand-off without clamping use
         // GeeignetFuerAbstandsMontage instead.
         b.Catalogue->Anchor.IsKlemmung = true;
       },
       LocalCode::ptAnchorKlemmungNichtGeeignet, false},
  });
}

TEST(LocalPlausibility, ApprovalChecksOfTheConcreteFamily) {
  // Sets the fire flag and the class together; the rows then narrow the anchor's approved classes
  // to provoke the message.
  auto fire = [](TLocalCheckBench& b, TFeuerwiderstandsklasseType c) {
    b.Input.FBelastung.FFire.FIsFire = true;
    b.Input.FBelastung.FFire.FFeuerwiderstandsklasse = c;
  };
  RunLocalCheckRows({
      {"R60 approved", [&](auto& b) { fire(b, TFeuerwiderstandsklasseType::fwtR60); }, LocalCode::ptAnchorFireR60, false},
      {"R60 not approved",
       [&](auto& b) {
         fire(b, TFeuerwiderstandsklasseType::fwtR60);
         // Approval for R30 alone does not cover R60: the required class itself has to be in the
         // set.
         b.Catalogue->Anchor.Feuerwiderstaende = {TFeuerwiderstand::feuR30};
       },
       LocalCode::ptAnchorFireR60, true},
      {"R120 not approved",
       [&](auto& b) {
         fire(b, TFeuerwiderstandsklasseType::fwtR120);
         b.Catalogue->Anchor.Feuerwiderstaende = {};
       },
       LocalCode::ptAnchorFireR120, true},
      {"R180 is never checked",
       [&](auto& b) {
         fire(b, TFeuerwiderstandsklasseType::fwtR180);
         b.Catalogue->Anchor.Feuerwiderstaende = {};
       },
       LocalCode::ptAnchorFireR30, false},
      {"diamond drilling not available",
       [](auto& b) { b.Input.FInst.FDrillingKind = TBohrverfahrenType::bvtDiamantbohren; },
       LocalCode::ptAnchorBohrverfahrenNichtGeeignet, true},
      {"cracked concrete, uncracked anchor", [](auto& b) { b.Catalogue->SetCracked(false); }, LocalCode::ptConcreteCondition,
       true},
      {"uncracked concrete, uncracked anchor",
       [](auto& b) {
         b.Catalogue->SetCracked(false);
         // The anchor stays approved for uncracked concrete only, and the user's concrete now
         // matches it. Together with the row before, this shows that the pairing matters and not
         // the anchor's property alone.
         b.Input.FConcrete.FTyp = TBetonType::btUngerissen;
       },
       LocalCode::ptConcreteCondition, false},
      {"hole under water always fails",
       [](auto& b) {
         // The approval for water-filled holes is given on purpose, so the message shows that it
         // does not extend to a hole under water.
         b.Catalogue->Anchor.WassergefuelltesBohrloch = true;
         b.Input.FInst.FBohrlochType = TBohrlochType::bltUnterWasser;
       },
       LocalCode::ptDrillHoleCondition, true},
      {"water-filled hole not approved", [](auto& b) { b.Input.FInst.FBohrlochType = TBohrlochType::bltWassergefuellt; },
       LocalCode::ptDrillHoleCondition, true},
      {"water-filled hole approved",
       [](auto& b) {
         b.Catalogue->Anchor.WassergefuelltesBohrloch = true;
         b.Input.FInst.FBohrlochType = TBohrlochType::bltWassergefuellt;
       },
       LocalCode::ptDrillHoleCondition, false},
  });
  // No fire class message at all for R180.
  TLocalCheckBench bench;
  // The R180 row above can rule out one code only. Counting the whole list makes sure that no
  // message appears under another class either.
  fire(bench, TFeuerwiderstandsklasseType::fwtR180);
  bench.Catalogue->Anchor.Feuerwiderstaende = {};
  bench.RunChecks();
  EXPECT_EQ(bench.Result.FPlausibilityList.Count(), 0) << bench.Texts();
}

TEST(LocalPlausibility, MinimumDistancesAndThicknessesOfEN1992_4) {
  // The headed test anchor: cmin = smin = 70, no edge values, h_min = max(2 hef; 100) = 140 at
  // hef 70 (h0 = hef + 20 is not used by the formula), fire minimum cminfi 140 of the expansion
  // anchor, fatigue cmin 100 and smin 120.
  RunLocalCheckRows({
      {"c 60 < cmin 70",
       [](auto& b) {
         // The left edge lies at x = 0, so with this edge finite the x passed to MoveAnchor is the
         // edge distance c itself. The other three edges stay infinite and do not interfere.
         b.SetFinite(beLeft);
         b.MoveAnchor(0, 60, 500);
       },
       LocalCode::ptAnchorCmin, true},
      {"c 69.999995 within 1e-5 of cmin",
       [](auto& b) {
         b.SetFinite(beLeft);
         b.MoveAnchor(0, 69.999995, 500);
       },
       LocalCode::ptAnchorCmin, false},
      {"multi-sided fire raises cmin to 300",
       [](auto& b) {
         b.SetFinite(beLeft);
         // 250 is well above the normal cmin of 70, so only the raised minimum of 300 can cause
         // the message.
         b.MoveAnchor(0, 250, 500);
         b.Input.FBelastung.FFire.FIsFire = true;
         b.Input.FBelastung.FFire.FFeuerart = TFeuerArtType::fatMehrseitig;
       },
       LocalCode::ptAnchorCmin, true},
      {"one-sided fire: cminfi of the approval",
       [](auto& b) {
         b.UseAnchor(MakeTestExpansionAnchor());
         b.SetFinite(beLeft);
         // 130 is just below the 140 of the approval for fire and would pass if the 300 of
         // multi-sided fire were the only fire rule tested; the fire type is left at its default
         // here.
         b.MoveAnchor(0, 130, 500);
         b.Input.FBelastung.FFire.FIsFire = true;
       },
       LocalCode::ptAnchorCmin, true},
      {"fatigue cmin 100",
       [](auto& b) {
         b.UseAnchor(MakeTestExpansionAnchor());
         b.SetFinite(beLeft);
         // 90 mm lies between the normal minimum of 70 and the fatigue minimum of 100, so the
         // fatigue value has to be the one that decides.
         b.MoveAnchor(0, 90, 500);
         b.Input.FBelastung.FFatique.FIsFatique = true;
       },
       LocalCode::ptAnchorCmin, true},
      {"s 60 < smin 70", [](auto& b) { b.MoveAnchor(1, 460, 500); }, LocalCode::ptAnchorSmin, true},
      {"s 70", [](auto& b) { b.MoveAnchor(1, 470, 500); }, LocalCode::ptAnchorSmin, false},
      {"a single anchor has no spacing",
       [](auto& b) {
         // Fatigue is switched on although its smin of 120 is the stricter value: with one anchor
         // there is no pair to measure, so even that limit has to stay silent.
         b.KeepOneAnchor();
         b.Input.FBelastung.FFatique.FIsFatique = true;
       },
       LocalCode::ptAnchorSmin, false},
      {"cminRand 0: the line requires cmin everywhere",
       [](auto& b) {
         b.SetFinite(beBottom);
         // The bottom edge lies at y = 0, so c is 65 against a required 70. Without a separate
         // edge value the line of permitted c and s pairs has no relief to offer, and the combined
         // check fires as well.
         b.MoveAnchor(0, 400, 65);
       },
       LocalCode::ptAnchorCminSmin, true},
      {"h 100 < hmin 140", [](auto& b) { b.Input.FGeometry.FMember.FThickness = 100; }, LocalCode::ptAnchorHmin, true},
      {"h 140 = hmin", [](auto& b) { b.Input.FGeometry.FMember.FThickness = 140; }, LocalCode::ptAnchorHmin, false},
      {"user hef 100 before the calculation: hmin 200",
       [](auto& b) {
         // 150 would satisfy the 140 that belongs to hef 70. The user's depth of 100 gives max(2 ·
         // 100; 100) = 200, so the row fires only if the check before the calculation uses the
         // user's depth and not the 70 in Result.
         b.Input.FGeometry.FMember.FThickness = 150;
         b.Input.FGeometry.FAnchorGroup.FIsUserEinbindetiefe = true;
         b.Input.FGeometry.FAnchorGroup.FHefNutzerdefiniert = 100;
       },
       LocalCode::ptAnchorHmin, true},
      {"hef 60 below the approval's 70", [](auto& b) { b.SetResultHef(60); }, LocalCode::ptHefKleinerZulassung, true},
      {"hef 70.000005 equals hef,max within 1e-5", [](auto& b) { b.SetResultHef(70.000005); },
       LocalCode::ptHefGroesserZulassung, false},
      {"hef 71 above hef,max 70", [](auto& b) { b.SetResultHef(71); }, LocalCode::ptHefGroesserZulassung, true},
      {"tfix 20 vs article 19.999995",
       [](auto& b) {
         b.Result.FSelectedAnchorArticleID = 7;
         // The plate of 20 exceeds the article's limit by 0.000005, which is inside the tolerance
         // of 1e-5. The next row exceeds it by 0.1 and has to fire.
         b.Catalogue->AddArticle(7, 19.999995);
       },
       LocalCode::ptArticle_tfixmax, false},
      {"tfix 20 vs article 19.9",
       [](auto& b) {
         b.Result.FSelectedAnchorArticleID = 7;
         b.Catalogue->AddArticle(7, 19.9);
       },
       LocalCode::ptArticle_tfixmax, true},
      {"article not found: unlimited",
       [](auto& b) {
         // Article 8 is selected but only article 7 is in the catalogue. Its limit of 19.9 would
         // reject the plate of 20, so silence shows that no other article's limit is used in its
         // place.
         b.Result.FSelectedAnchorArticleID = 8;
         b.Catalogue->AddArticle(7, 19.9);
       },
       LocalCode::ptArticle_tfixmax, false},
      {"fatigue tfix 20 >= tfix,min 10",
       [](auto& b) {
         b.UseAnchor(MakeTestExpansionAnchor());
         b.Input.FBelastung.FFatique.FIsFatique = true;
       },
       LocalCode::ptFatiquetfixmin, false},
      {"fatigue tfix 5 < tfix,min 10",
       [](auto& b) {
         b.UseAnchor(MakeTestExpansionAnchor());
         b.Input.FBelastung.FFatique.FIsFatique = true;
         // The plate thickness serves as tfix. Fatigue sets a lower limit for it, whereas the
         // article rows above test an upper one.
         b.Input.FGeometry.FAnchorPlate.FThickness = 5;
       },
       LocalCode::ptFatiquetfixmin, true},
  });
}

TEST(LocalPlausibility, TemperatureSeismicAndDrillingChecksOfEN1992_4) {
  // The helper replaces the anchor first, so a row that changes the anchor must do so after
  // calling it; otherwise the change is lost with the old object.
  auto seismic = [](TLocalCheckBench& b, TErdbebenLeistungskategorieType c) {
    b.UseAnchor(MakeTestExpansionAnchor());
    b.Input.FBelastung.FSeismic.FIsSeismic = true;
    b.Input.FBelastung.FSeismic.FLeistungskategorie = c;
  };
  // The order is short-term, then long-term. Each of the two is held against its own limit of a
  // range: 100/60 fits 120/72, while 130/60 fails on the first value and 100/80 on the second.
  auto temperature = [](TLocalCheckBench& b, double aShort, double aLong) {
    b.Input.FShortTimeTemperature = aShort;
    b.Input.FLongTimeTemperature = aLong;
  };
  RunLocalCheckRows({
      {"100/60 °C in the 120/72 range", [&](auto& b) { temperature(b, 100, 60); }, LocalCode::ptAnchorTemperature, false},
      {"130 °C above every range", [&](auto& b) { temperature(b, 130, 60); }, LocalCode::ptAnchorTemperature, true},
      {"long-term 80 °C above every range", [&](auto& b) { temperature(b, 100, 80); }, LocalCode::ptAnchorTemperature, true},
      {"C1 approved", [&](auto& b) { seismic(b, TErdbebenLeistungskategorieType::elktC1); }, LocalCode::ptAnchorSeismicC1,
       false},
      {"C1, anchor without seismic data",
       [&](auto& b) {
         seismic(b, TErdbebenLeistungskategorieType::elktC1);
         // Puts the headed anchor back after the helper has installed the expansion anchor. The
         // seismic input stays, so the anchor's missing seismic data is what the check meets.
         b.UseAnchor(MakeTestHeadedAnchor());
       },
       LocalCode::ptAnchorSeismicC1, true},
      {"C2 not approved", [&](auto& b) { seismic(b, TErdbebenLeistungskategorieType::elktC2); }, LocalCode::ptAnchorSeismicC2,
       true},
      {"option B needs C2",
       [&](auto& b) {
         seismic(b, TErdbebenLeistungskategorieType::elktC1);
         // The category stays C1, which the anchor is approved for, so the message concerns the
         // design option and not the approval.
         b.Input.FBelastung.FSeismic.FLastermittlungsart = TErdbebenLastermittlungsArtType::elatB;
       },
       LocalCode::ptSeismicDesignOptionB, true},
      {"option B with a seismic share below 20 %",
       [&](auto& b) {
         seismic(b, TErdbebenLeistungskategorieType::elktC1);
         b.Input.FBelastung.FSeismic.FLastermittlungsart = TErdbebenLastermittlungsArtType::elatB;
         b.Input.FBelastung.FSeismic.FLastanteilKleiner20Prozent = true;
       },
       LocalCode::ptSeismicDesignOptionB, false},
      // hef 70 at 20 °C: 0.5 · hef = 35 > −1, valid.
      {"seismic pull-out valid at hef", [&](auto& b) { seismic(b, TErdbebenLeistungskategorieType::elktC1); },
       LocalCode::ptSeismichefmin, false},
      // 100 °C: the 72–120 formula if(hef >= 80; 20; −1) gives −1 at hef 70 and 20 at 80.
      {"100 °C, hef 70",
       [&](auto& b) {
         seismic(b, TErdbebenLeistungskategorieType::elktC1);
         temperature(b, 100, 60);
       },
       LocalCode::ptSeismichefmin, true},
      {"100 °C, hef 80",
       [&](auto& b) {
         seismic(b, TErdbebenLeistungskategorieType::elktC1);
         temperature(b, 100, 60);
         // Raising hefmax keeps the depth of 80 within the anchor's range. The case then differs
         // from the row before only in depth, and the formula yields 20 instead of −1.
         b.Catalogue->Anchor.hefmax = 100;
         b.SetResultHef(80);
       },
       LocalCode::ptSeismichefmin, false},
      {"130 °C is never valid",
       [&](auto& b) {
         seismic(b, TErdbebenLeistungskategorieType::elktC1);
         temperature(b, 130, 60);
       },
       LocalCode::ptSeismichefmin, true},
  });

  // The two untyped messages, by their texts.
  TLocalCheckBench drilling;
  seismic(drilling, TErdbebenLeistungskategorieType::elktC1);
  // The seismic data has its own list of drilling methods, apart from the anchor's general one.
  // Narrowing it to diamond drilling leaves the method of the bench's input without seismic
  // approval.
  drilling.Catalogue->Seismic.Bohrverfahren = {TBohrverfahrenType::bvtDiamantbohren};
  drilling.RunChecks();
  EXPECT_TRUE(drilling.HasText(cResSeismicBohrverfahren)) << drilling.Texts();
  TLocalCheckBench drillingOk;
  seismic(drillingOk, TErdbebenLeistungskategorieType::elktC1);
  drillingOk.Catalogue->Seismic.Bohrverfahren = {TBohrverfahrenType::bvtHammerbohren};
  drillingOk.RunChecks();
  EXPECT_FALSE(drillingOk.HasText(cResSeismicBohrverfahren)) << drillingOk.Texts();

  // Same anchor and same water-filled hole in both passes; only the cleaning differs, so the
  // message has to depend on it. The first element again fixes the type of the pairs.
  for (const auto& [cleaning, fires] : {std::pair{TReinigungsType::rtPremium, true}, {TReinigungsType::rtStandard, false}}) {
    TLocalCheckBench water;
    water.UseAnchor(MakeTestBondedAnchor());
    water.Input.FInst.FBohrlochType = TBohrlochType::bltWassergefuellt;
    water.Input.FInst.FReinigungsType = cleaning;
    water.RunChecks();
    EXPECT_EQ(water.HasText(cResWassergefuelltesBohrloch), fires) << water.Texts();
  }
}

TEST(LocalPlausibility, ChecksOnTheProofsOfTheGoverningLoadCase) {
  // Edge proofs with c1 100, d_nom 12, hef 70: max(60 · 12; 10 · 70) = 720 ≥ 100.
  RunLocalCheckRows({
      // Two anchors off one line are no default layout.
      {"strict edge condition, free layout",
       [](auto& b) {
         b.AddEdgeProof(100, 12, 70);
         // The anchors now stand at (400, 500) and (600, 600), so they share neither x nor y.
         b.MoveAnchor(1, 600, 600);
       },
       LocalCode::ptStrictEdgeCondition, true},
      {"strict edge condition, default layout",
       [](auto& b) {
         b.AddEdgeProof(100, 12, 70);
         // The anchors keep their places and only the layout is named as a default one, which is
         // enough to lift the condition even though the edge at 100 is far inside the limit.
         b.Input.FGeometry.FAnchorGroup.FLayout = TAnchorGroupLayout::agl_2;
       },
       LocalCode::ptStrictEdgeCondition, false},
      {"no edge proofs", [](auto& b) { b.LoadCase(); }, LocalCode::ptStrictEdgeCondition, false},
      {"edge beyond the limit", [](auto& b) { b.AddEdgeProof(720.5, 12, 70); }, LocalCode::ptStrictEdgeCondition, false},
      {"stand-off steel proof and an edge within 720",
       [](auto& b) {
         // Both proofs are needed for this message: the edge at 300 is within 720, and the steel
         // proof is marked as carried out. The two rows that follow leave out one of them each.
         b.AddEdgeProof(300, 12, 70);
         b.AddStandOffSteelProof();
       },
       LocalCode::ptAbstandsmontageAmRand, true},
      {"edge proofs without stand-off steel proof", [](auto& b) { b.AddEdgeProof(300, 12, 70); },
       LocalCode::ptAbstandsmontageAmRand, false},
      {"stand-off steel proof without edge proofs", [](auto& b) { b.AddStandOffSteelProof(); },
       LocalCode::ptAbstandsmontageAmRand, false},
      // N_Sd,g / 1.4 against 60 kN.
      {"hanger: 84 kN", [](auto& b) { b.AddTension(84); }, LocalCode::ptHangerReinforcementRequired, false},
      {"hanger: 84.1 kN", [](auto& b) { b.AddTension(84.1); }, LocalCode::ptHangerReinforcementRequired, true},
  });

  // One bench brings the three conditions together, since the rows above look at types alone and
  // would not notice a wrong text or a repeated message.
  TLocalCheckBench bench;
  bench.MoveAnchor(1, 600, 600);
  bench.AddEdgeProof(300, 12, 70);
  bench.AddStandOffSteelProof();
  // Both groups exceed the limit by themselves (90 / 1.4 = 64.3 and 100 / 1.4 = 71.4), so a check
  // that reported each group would add two warnings.
  bench.AddTension(90);
  bench.AddTension(100);
  bench.RunChecks();
  // The EN 1992-4 texts; one hanger warning only; the stand-off limit in the text.
  EXPECT_TRUE(bench.HasText(60267)) << bench.Texts();
  EXPECT_FALSE(bench.HasText(60263));
  int hangerWarnings = 0;
  for (const auto& item : bench.Result.FPlausibilityList.FItems)
    hangerWarnings += item->FType == LocalCode::ptHangerReinforcementRequired;
  EXPECT_EQ(hangerWarnings, 1);
  // The length is formatted by the same function that builds the messages, so the test fixes the
  // limit of 720 without depending on how numbers are written.
  EXPECT_TRUE(bench.Texts().find("max(10 · hef; 60 · d) = " + PlausibilityLengthText(720) + " entfernt") !=
              std::string::npos)
      << bench.Texts();
}

TEST(LocalPlausibility, PlateEdgeDistanceNamesTheLargestRequiredDistance) {
  // df 20 from the plate; round holes need 1.1 · 20 = 22, slotted holes 1.35 · 20 = 27. Both
  // anchors are 10 mm from the plate's left side (the slot runs along y, so its ends are too).
  TLocalCheckBench bench;
  bench.Input.FGeometry.FAnchorPlate.Fdf = 20;
  bench.Input.FGeometry.FAnchorGroup.FFaktorRandabstandRundloch = 1.1;
  bench.Input.FGeometry.FAnchorGroup.FFaktorRandabstandLangloch = 1.35;
  // The plate starts at x = 300, which leaves 10 mm for each anchor, less than 22 and less than
  // 27. The y values keep 100 mm to the bottom and top, so only the left side is critical.
  bench.MoveAnchor(0, 310, 400);
  bench.MoveAnchor(1, 310, 600);
  auto& slotted = *bench.Input.FGeometry.FAnchorGroup.FPoints[1];
  slotted.FIsSlottedHole = true;
  slotted.FHoleAngle = 90;
  bench.RunChecks();
  ASSERT_TRUE(bench.Has(LocalCode::ptAnchorSr)) << bench.Texts();
  int count = 0;
  // Both anchors violate their own minimum, yet one message is expected, and it has to name 27,
  // the larger requirement. Meeting the smaller value would still leave the slotted hole too
  // close.
  for (const auto& item : bench.Result.FPlausibilityList.FItems) {
    if (item->FType != LocalCode::ptAnchorSr) continue;
    ++count;
    EXPECT_EQ(item->FText, "Der Abstand zwischen Dübeln und dem Ankerplattenrand muss mindestens " +
                               PlausibilityLengthText(27, 1) + " betragen.");
    // The length is also checked as a value with a unit, because the rounded text could hide a
    // small deviation.
    const TValueArray values = item->Values();
    ASSERT_EQ(values.size(), 1u);
    EXPECT_DOUBLE_EQ(std::get<TLengthRecord>(values[0]).GetValueIn(TLengthUnit::lu_mm), 27);
  }
  EXPECT_EQ(count, 1);

  // No anchor at all and df 0: nothing required.
  TLocalCheckBench none;
  // The anchor sits exactly on the plate's side, at distance 0. With no hole diameter the
  // requirement is 0 as well, and 0 is not below 0.
  none.MoveAnchor(0, 300, 400);
  TDuebelResult result;
  TCustomLocalPlausibilities checks(none.Input, nullptr);
  checks.CheckBeforCalc(result);
  EXPECT_FALSE(result.FPlausibilityList.HasType(LocalCode::ptAnchorSr));
}

// The splitting-area check alone, through the Eurocode checker after the calculation.
struct TSplittingAreaRow {
  const char* Name;
  std::vector<std::pair<double, double>> Anchors;
  std::vector<TLocalBenchEdge> FiniteEdges;
  double Thickness;
  double Required;
  LocalCode Code;  // ptNone: no message
  std::string Text;
};

TEST(LocalPlausibility, SplittingAreaByRoundedEdgeDistanceAndSpacing) {
  // A = (3c + min(3c, s)) · (min(1.5c, h − hef) + min(1.5c, hef)), hef 70 from the result.
  const std::vector<TSplittingAreaRow> rows = {
      // c 100, s 100, h 500: A = 400 · (150 + 70) = 88000 < 100000. Proposals: c' 110 gives
      // 430 · (165 + 70) = 101050; s' 155 gives 455 · 220 = 100100; hef' 100 gives
      // 400 · (150 + 100) = 100000; 43 steps.
      {"detail with the three proposals", {{100, 400}, {100, 500}}, {beLeft}, 500, 100000,
       LocalCode::ptAnchorCminSminDetail,
       "Ungültiger Achs- oder Randabstand. Minimal erforderlich sind cmin = " + PlausibilityLengthText(110) +
           " oder smin = " + PlausibilityLengthText(155) + " oder hef = " + PlausibilityLengthText(100) + "."},
      // A single anchor: s = 3c = 300, A = 600 · 220 = 132000; the spacing search cannot reach
      // 140000 and spends the budget.
      {"budget spent", {{100, 500}}, {beLeft}, 500, 140000, LocalCode::ptAnchorCminSmin, ""},
      // c 42.5 rounds to 40 (half to even): A = 240 · (60 + 60) = 28800 < 30000 (unrounded
      // 32512.5 would pass).
      {"42.5 rounds to 40", {{42.5, 500}}, {beLeft}, 500, 30000, LocalCode::ptAnchorCminSmin, ""},
      // c 47.5 rounds to 50: A = 300 · (75 + 70) = 43500 > 42000 (unrounded 40256.25 fails).
      {"47.5 rounds to 50", {{47.5, 500}}, {beLeft}, 500, 42000, LocalCode::ptNone, ""},
      // The critical bottom edge (c 100, A 132000) comes before the top edge (c 900).
      {"critical edge is not the last", {{500, 100}}, {beBottom, beTop}, 500, 140000, LocalCode::ptAnchorCminSmin, ""},
      {"all edges infinite", {{100, 500}}, {}, 500, 140000, LocalCode::ptNone, ""},
      {"no required area", {{100, 500}}, {beLeft}, 500, 0, LocalCode::ptNone, ""},
  };
  for (const TSplittingAreaRow& row : rows) {
    TLocalCheckBench bench;
    // The required area is what switches the check on: with 0 nothing is compared, as the last row
    // shows.
    bench.Catalogue->Anchor.Apr_req = row.Required;
    bench.Input.FGeometry.FMember.FThickness = row.Thickness;
    // The bench's two anchors have to go first; otherwise they would take part in the spacing and
    // edge distance of the row.
    bench.Input.FGeometry.FAnchorGroup.FPoints.clear();
    for (const auto& [x, y] : row.Anchors) bench.Input.FGeometry.FAnchorGroup.FPoints.NewPoint(x, y, false, 0);
    for (TLocalBenchEdge edge : row.FiniteEdges) bench.SetFinite(edge);
    // RunChecks is bypassed here, so the pointer it would set has to be set by hand.
    bench.Result.FCustomDuebel = &bench.Catalogue->Anchor;
    TCustomLocalPlausibilitiesEU checks(bench.Input, nullptr);
    // Running this one stage of the Eurocode checker keeps the checks on minimum distances out of
    // the list, which is why the rows can demand exactly one message or none.
    checks.CheckAfterCalc(bench.Result);
    const auto& list = bench.Result.FPlausibilityList;
    if (row.Code == LocalCode::ptNone) {
      EXPECT_EQ(list.Count(), 0) << row.Name << "\n" << bench.Texts();
      continue;
    }
    // ASSERT is needed before list[0] is read, since an empty list has no first element. It ends
    // the whole test, so later rows do not run after such a failure.
    ASSERT_EQ(list.Count(), 1) << row.Name << "\n" << bench.Texts();
    EXPECT_EQ(list[0].FType, row.Code) << row.Name;
    if (!row.Text.empty()) {
      EXPECT_EQ(list[0].FText, row.Text) << row.Name;
    }
  }
}

TEST(LocalPlausibility, ThinMemberMinimumsInterpolateTowardsTheReducedValues) {
  // h_min 200 (formula), mindred 100; normal c 100 / 120 (edge) / s 150 / 180, reduced 50 /
  // 60 / 80 / 90. f = 1 − (h − 100) / (200 − 100).
  auto catalogue = MakeTestHeadedAnchor();
  TDuebel_EN1992_4Mechanical& d = catalogue->Anchor;
  // The minimum thickness is a formula given as text, even when it is a plain number; the reduced
  // thickness below is a number.
  d.mind = "200";
  d.mindred = 100;
  d.cmin = 100, d.cminRand = 120, d.smin = 150, d.sminRand = 180;
  d.cminred = 50, d.cminRandred = 60, d.sminred = 80, d.sminRandred = 90;
  struct Row {
    double Thickness;
    TMinValues Expected;
  };
  const Row rows[] = {
      {150, {75, 90, 115, 135}},   // f = 0.5: halfway
      {80, {50, 60, 80, 90}},      // f = 1.2 capped at 1
      {250, {100, 120, 150, 180}}, // thicker than h_min: normal values
  };
  // For h 150 the factor is 1 − 50 / 100 = 0.5, so c1 = 100 − 0.5 · (100 − 50) = 75. At h 80 it
  // would be 1.2 and push c1 down to 40, below the reduced 50, if it were not capped at 1.
  for (const Row& row : rows) {
    const TMinValues values = TEN1992_4LocalPlausibilities::CalcCminSmin(&d, row.Thickness, 0);
    EXPECT_DOUBLE_EQ(values.c1, row.Expected.c1) << row.Thickness;
    EXPECT_DOUBLE_EQ(values.c2, row.Expected.c2) << row.Thickness;
    EXPECT_DOUBLE_EQ(values.s1, row.Expected.s1) << row.Thickness;
    EXPECT_DOUBLE_EQ(values.s2, row.Expected.s2) << row.Thickness;
  }
  // Without edge values the general ones stand in.
  d.mindred = 0;
  // Only the edge value for c is cleared and sminRand still holds 180, yet s2 is expected to be
  // 150: the edge values for c and s count as a pair and drop out together. A reduced thickness of
  // 0 turns the interpolation off, so a thickness of 150 below the 200 changes nothing.
  d.cminRand = 0;
  const TMinValues plain = TEN1992_4LocalPlausibilities::CalcCminSmin(&d, 150, 0);
  EXPECT_EQ(plain.c2, 100);
  EXPECT_EQ(plain.s2, 150);
  EXPECT_EQ(plain.Minc(), 100);
  EXPECT_EQ(plain.Mins(), 150);

  // Reduced thickness not below h_min: the reduced values and a clear message, no NaN.
  d.mindred = 200;
  // With the reduced thickness equal to h_min the divisor h_min − h_red becomes 0. The function
  // has to notice this before dividing and falls back to the reduced values, hence c1 = 50.
  d.cminRand = 120;
  TDuebelPlausibilityList messages;
  const TMinValues equal = TEN1992_4LocalPlausibilities::CalcCminSmin(&d, 150, 0, &messages);
  EXPECT_EQ(equal.c1, 50);
  EXPECT_EQ(messages.Count(), 1);
  // A formula that fails: reported, the normal values hold.
  d.mindred = 100;
  d.mind = "max(hef;";
  // A new list, because the message of the case before is still in the other one and would spoil
  // the count.
  TDuebelPlausibilityList failed;
  EXPECT_EQ(TEN1992_4LocalPlausibilities::CalcCminSmin(&d, 150, 0, &failed).c1, 100);
  ASSERT_EQ(failed.Count(), 1);
  // Only the formula is looked for, so that the reader of the message can find the faulty entry;
  // the rest of the wording is left open here.
  EXPECT_NE(failed[0].FText.find("max(hef;"), std::string::npos);
}

TEST(LocalPlausibility, ThinMemberMinimumsFollowTheAnchorsRealHmin) {
  // The catalogue's h_min formula uses the drill-hole depth h0 and the drill diameter d0; the
  // interpolation takes them as the thickness check does, not as 0. Test anchor: hef 70,
  // h_nom 80, d0 12. h0 = h_nom + tfix, h_min = h0 + 5 d0, hmin,red 100; normal c 100 / 120
  // (edge) / s 150 / 180, reduced 50 / 60 / 80 / 90; f = 1 − (h − 100) / (h_min − 100).
  //   tfix 10: h0 = 90, h_min = 90 + 60 = 150; h 125: f = 1 − 25/50 = 0.5
  //     c1 = 100 − 0.5·50 = 75, c2 = 120 − 0.5·60 = 90, s1 = 150 − 0.5·70 = 115, s2 = 180 − 0.5·90 = 135
  //   tfix 0: h0 = 80, h_min = 140; h 125: f = 1 − 25/40 = 0.375
  //     c1 = 100 − 18.75 = 81.25, c2 = 120 − 22.5 = 97.5, s1 = 150 − 26.25 = 123.75, s2 = 180 − 33.75 = 146.25
  //   tfix 10, h 150: not thinner than h_min 150, the normal values.
  // (With h0 = d0 = 0 the formula gives h_min = 0 and every row would keep the normal values.)
  auto catalogue = MakeTestHeadedAnchor();
  TDuebel_EN1992_4Mechanical& d = catalogue->Anchor;
  // The hand calculation above is built on these three catalogue values. If the builder ever
  // changes them, the test stops here instead of reporting wrong minimums further down.
  ASSERT_EQ(d.hef, 70);
  ASSERT_EQ(d.hnom, 80);
  ASSERT_EQ(d.Bohrernenndurchmesser, 12);
  // The formulas form a chain: h_nom and tfix give h0, and h0 with d0 gives h_min. A missing link
  // would show up as a wrong h_min and so as a wrong factor.
  d.Bohrlochtiefe = "hnom+tfix";
  d.mind = "h0+5*d0";
  d.mindred = 100;
  d.cmin = 100, d.cminRand = 120, d.smin = 150, d.sminRand = 180;
  d.cminred = 50, d.cminRandred = 60, d.sminred = 80, d.sminRandred = 90;
  const struct {
    double Thickness, Tfix;
    TMinValues Expected;
  } rows[] = {
      {125, 10, {75, 90, 115, 135}},
      {125, 0, {81.25, 97.5, 123.75, 146.25}},
      {150, 10, {100, 120, 150, 180}},
  };
  for (const auto& row : rows) {
    // The four comparisons carry no row name of their own, so the trace adds thickness and tfix to
    // each failure.
    SCOPED_TRACE(testing::Message() << "h " << row.Thickness << ", tfix " << row.Tfix);
    const TMinValues values = TEN1992_4LocalPlausibilities::CalcCminSmin(&d, row.Thickness, row.Tfix);
    EXPECT_DOUBLE_EQ(values.c1, row.Expected.c1);
    EXPECT_DOUBLE_EQ(values.c2, row.Expected.c2);
    EXPECT_DOUBLE_EQ(values.s1, row.Expected.s1);
    EXPECT_DOUBLE_EQ(values.s2, row.Expected.s2);
  }
  // The checks take tfix from the geometry: plate 10 mm on the member of 125 mm; the edge 400
  // mm from the anchors needs c1 = 600 − 0.5·(600 − 300) = 450 (normal 600, reduced 300).
  TLocalCheckBench bench;
  // A reference into the bench's anchor, so UseAnchor must not be called on this bench from here
  // on.
  TDuebel_EN1992_4Mechanical& checked = bench.Catalogue->Anchor;
  checked.Bohrlochtiefe = "hnom+tfix";
  checked.mind = "h0+5*d0";
  checked.mindred = 100;
  // The numbers are chosen so that the message appears with or without interpolation, because 400
  // is below both 450 and 600. The value inside the message is therefore what tells the two apart.
  checked.cmin = 600, checked.cminRand = 700, checked.smin = 150, checked.sminRand = 180;
  checked.cminred = 300, checked.cminRandred = 350, checked.sminred = 80, checked.sminRandred = 90;
  bench.Input.FGeometry.FMember.FThickness = 125;
  // The plate's 10 mm is tfix: h0 = 80 + 10 = 90, h_min = 90 + 60 = 150, and the member of 125
  // lies halfway between 100 and 150.
  bench.Input.FGeometry.FAnchorPlate.FThickness = 10;
  bench.SetFinite(beLeft);
  bench.RunChecks();
  const TDuebelPlausibilityItem* cmin = nullptr;
  for (const auto& item : bench.Result.FPlausibilityList.FItems)
    if (item->FType == LocalCode::ptAnchorCmin) cmin = item.get();
  // Stops the test before the pointer is used if no such message was found. The item belongs to
  // the list in Result and remains valid as long as the list is not changed.
  ASSERT_NE(cmin, nullptr) << bench.Texts();
  ASSERT_EQ(cmin->FValues.size(), 2u);
  // The second value is the required distance. 600 here would mean that the normal minimum was
  // used and tfix or the drill-hole depth did not reach the formula.
  EXPECT_DOUBLE_EQ(cmin->FValues[1].FLength.FValue, 450);
}

TEST(LocalPlausibility, RequiredMemberThicknessFromTheFormulas) {
  // Catalogue anchor: h_nom stored 80, h0 = hef + 20 = 90, h_min = max(2 · 70; 100) = 140.
  auto catalogue = MakeTestHeadedAnchor();
  catalogue->Anchor.mind = "h0+d0*5";
  // h_min = h0 + 5 d0 = 90 + 60 = 150.
  EXPECT_DOUBLE_EQ(TEN1992_4LocalPlausibilities::Get_hmin(&catalogue->Anchor, 70, 0), 150);
  // A reduced thickness takes precedence over the formula: the requirement falls from 150 to 120,
  // since a member may be as thin as that if the larger distances are kept to.
  catalogue->Anchor.mindred = 120;
  EXPECT_DOUBLE_EQ(TEN1992_4LocalPlausibilities::Get_hmin(&catalogue->Anchor, 70, 0), 120);
  // The calculation anchor: h_nom = hef + 10, h0 = h_nom + tfix, h_min = h0 + 2 d0.
  TCalcDuebelEN1992_4_Mech calc;
  calc.Fhnom = "hef+10";
  calc.Fh0 = "hnom+tfix";
  calc.Fmind = "h0+2*d0";
  calc.FBohrernenndurchmesser = 12;
  // Worked through the chain: h_nom = 70 + 10 = 80, h0 = 80 + 15 = 95, h_min = 95 + 2 · 12 = 119.
  // The depth and tfix come from the arguments and not from fields of the anchor.
  EXPECT_DOUBLE_EQ(TEN1992_4LocalPlausibilities::Get_hmin(&calc, 70, 15), 70 + 10 + 15 + 24);
  // Empty formulas give no requirement; another class gives +infinity.
  calc.Fhnom.clear();
  calc.Fh0.clear();
  calc.Fmind.clear();
  EXPECT_EQ(TEN1992_4LocalPlausibilities::Get_hmin(&calc, 70, 15), 0);
  // An anchor class without these formulas cannot state a requirement. Infinity makes every real
  // member too thin, whereas the 0 for empty formulas lets every member pass.
  TCalcDuebelForces forces;
  EXPECT_EQ(TEN1992_4LocalPlausibilities::Get_hmin(&forces, 70, 15), std::numeric_limits<double>::infinity());

  // An empty h_nom formula matters only to a drill-hole depth that uses it; a faulty h_min
  // formula is reported with the anchor's name.
  calc.Fh0 = "hef+20";
  // h0 = 70 + 20 = 90 and h_min = 90 + 10 = 100; the empty h_nom formula is not needed on the way.
  calc.Fmind = "h0+10";
  EXPECT_DOUBLE_EQ(TEN1992_4LocalPlausibilities::Get_hmin(&calc, 70, 15), 100);
  calc.Fh0 = "hnom+5";
  TDuebelPlausibilityList messages;
  // Now h0 does depend on the empty h_nom, so there is no requirement and the result is 0. An
  // empty formula is not an error, hence no message.
  EXPECT_EQ(TEN1992_4LocalPlausibilities::Get_hmin(&calc, 70, 15, &messages, &catalogue->Anchor), 0);
  EXPECT_EQ(messages.Count(), 0);
  calc.Fmind = "max(h0;";
  EXPECT_EQ(TEN1992_4LocalPlausibilities::Get_hmin(&calc, 70, 15, &messages, &catalogue->Anchor), 0);
  // The list was still empty after the call before, so this one message comes from the broken
  // formula. The anchor's name in it is taken from the catalogue anchor passed as the last
  // argument.
  ASSERT_EQ(messages.Count(), 1);
  EXPECT_EQ(messages[0].FText, "Die Formel \"max(h0;\" des Dübels TEST HB M12 kann nicht ausgewertet werden.");
}

TEST(LocalPlausibility, CalculationAnchorDecidesWhereItIsGiven) {
  // With a calculation anchor its temperature ranges and minimums decide; the catalogue
  // anchor's temperature ranges are checked as well.
  TLocalCheckBench bench;
  TCalcDuebelEN1992_4_Mech calc;
  // These sets match what the bench asks for, such as cracked concrete, so that the calculation
  // anchor differs from the catalogue anchor where the test wants it to: in spacing and
  // temperature.
  calc.FMontagearten = {TMontageArt::maVorsteck};
  calc.FBohrverfahren = {TBohrverfahrenType::bvtHammerbohren};
  calc.FNutzungskategorien = {TBohrlochType::bltTrocken};
  calc.FBetonzustaende = {TBetonType::btGerissen};
  calc.Fhef = 70;
  // The spacing of 200 satisfies the catalogue anchor's 70 but not this 250, so the message proves
  // which of the two anchors decides.
  calc.Fsmin = 250;
  calc.Temperaturbereiche().Add(std::make_unique<TTemperatureRange>(50, 80));
  bench.RunChecks(&calc);
  EXPECT_TRUE(bench.Has(LocalCode::ptAnchorSmin)) << bench.Texts();  // 200 < 250
  EXPECT_FALSE(bench.Has(LocalCode::ptAnchorTemperature)) << bench.Texts();

  TLocalCheckBench hot;
  // 100 °C is beyond the range of the calculation anchor but inside the 120/72 range of the
  // catalogue anchor. Exactly one message is expected, the one from the calculation anchor.
  hot.Input.FShortTimeTemperature = 100;
  hot.RunChecks(&calc);
  int temperatureMessages = 0;
  for (const auto& item : hot.Result.FPlausibilityList.FItems)
    temperatureMessages += item->FType == LocalCode::ptAnchorTemperature;
  EXPECT_EQ(temperatureMessages, 1);

  // Typed views refuse objects of other classes.
  TCalcDuebelForces forces;
  // The cast is made in the constructor, so a wrong class is reported when the checker is created
  // and not in the middle of a check. The second case does the same for the input parameters.
  EXPECT_THROW(TEN1992_4LocalPlausibilities(bench.Input, &forces), EInvalidCast);
  TCalcParameterForces forceInput;
  EXPECT_THROW(TCustomLocalPlausibilitiesBetonEC(forceInput, nullptr), EInvalidCast);
}

TEST(LocalPlausibility, ForceCalculationMessagesGetTheirCurrentTexts) {
  TDuebelPlausibilityList list;
  // Items with a type but an empty text stand for messages that the force calculation leaves to be
  // worded later. The third item has a text and a type unrelated to that calculation.
  list.AddItem(TSeverityType::Error, "", {}, LocalCode::ptCalcSchnittkraftZug);
  list.AddItem(TSeverityType::Error, "", {}, LocalCode::ptAnchorKerndurchmesser);
  list.AddItem(TSeverityType::Error, "other", {}, LocalCode::ptAnchorSr);
  // The force calculation already said why: that text stays.
  list.AddItem(TSeverityType::Error, "tension with its reason", {}, LocalCode::ptCalcSchnittkraftZug);
  TCalcParameterForces input;
  TCustomLocalPlausibilitiesEU checks(input, nullptr);
  // The texts are filled in by type and in the caller's own list, so the order and number of items
  // stay as they were. The first and the last item share a type, and only the one without a text
  // is changed.
  checks.CheckAfterCalcForces(list);
  EXPECT_EQ(list[0].FText, "Berechnung der Zugkräfte nicht möglich.");
  EXPECT_EQ(list[1].FText, "Dübel benötigt Kerndurchmesser.");
  EXPECT_EQ(list[2].FText, "other");
  EXPECT_EQ(list[3].FText, "tension with its reason");
  // The checker hands out the very list it was given and not a copy, so that list has to outlive
  // any use of List().
  EXPECT_EQ(checks.List(), &list);
}

}  // namespace
}  // namespace korvant
