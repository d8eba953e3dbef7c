#pragma once
// Runs single steps of a column run on cases from the test builders: the run's inputs come from
// the builders instead of the data module, which only has to exist.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "design/column/ColumnCalc.h"
#include "design/column/ColumnCalcEN1992.h"
#include "design/datamodule/CustomDataModule.h"
#include "persist/KorvantUtils.h"
#include "persist/TempFolder.h"
#include "tests/design/ColumnBuilders.h"

namespace korvant {

class TColumnCalcTestAccess {
 public:
  static TColumnCalcInputs& Inputs(TColumnCalc& aCalc) { return aCalc.FInputs; }
  static void SetCalc(TColumnCalc& aCalc, std::unique_ptr<TCustomColumnCalcEN1992> aObject) {
    aCalc.FCalc = std::move(aObject);
  }

  static void Run(TColumnCalc& aCalc, TColumnCalcResult& aResult) { aCalc.Run(aResult); }
  static bool PassesGate(TCustomColumnCalcResult& aCase, bool aMounting) {
    return TColumnCalc::PassesGate(aCase, aMounting);
  }
  static bool HasCalc(const TColumnCalc& aCalc) { return aCalc.FCalc != nullptr; }
  static void SetAnchorCalcs(TColumnCalc& aCalc, std::function<std::unique_ptr<TColumnAnchorCalcs>()> aMake) {
    aCalc.FAnchorCalcs = std::move(aMake);
  }

  static void CalcBendingS1(TColumnCalc& aCalc, TColumnCalcResultS1& aCase) { aCalc.CalcBendingS1(aCase); }
  static void CalcBendingS2(TColumnCalc& aCalc, TColumnCalcResultS2& aCase) { aCalc.CalcBendingS2(aCase); }
  static void CalcBendingFire(TColumnCalc& aCalc, TColumnCalcResultFire& aCase) { aCalc.CalcBendingFire(aCase); }

  static void CalcShearTransfer(TColumnCalc& aCalc, TColumnCalcResultS1& aCase) { aCalc.CalcShearTransfer(aCase); }
  static void CalcBoltsMounting(TColumnCalc& aCalc, TColumnCalcResultS1& aCase) { aCalc.CalcBoltsMounting(aCase); }
  static void CalcShearDesign(TColumnCalc& aCalc, TColumnCalcResultS2& aCase) { aCalc.CalcShearDesign(aCase); }
  static void CalcJointFinal(TColumnCalc& aCalc, TColumnCalcResultS2& aCase) { aCalc.CalcJointFinal(aCase); }
  static void CalcJointFire(TColumnCalc& aCalc, TColumnCalcResultFire& aCase) { aCalc.CalcJointFire(aCase); }
  static void CalcShearLeverArm(TColumnCalc& aCalc, TColumnCalcResultS1& aCase) { aCalc.CalcShearLeverArm(aCase); }
  static void CalcPunching(TColumnCalc& aCalc, TCustomColumnCalcResult& aCase) { aCalc.CalcPunching(aCase); }
  static void CalcInteraction(TColumnCalc& aCalc, TColumnCalcResultS1& aCase) { aCalc.CalcInteraction(aCase); }
};

namespace designtest {

// A column run whose inputs are a builder position, shoe and anchor: a 400 × 400 mm column,
// C30/37 on C25/30 mortar, M24 bolts at (±150, ±150) with A_s = 353 mm², the shoe carrying
// 200 kN, the anchor N_Rk,s = 254 kN with γ_Ms,N = 1.4.
struct TColumnRunBench {
  TTempFolder Temp{"korvant-colrun"};
  TPlatformFoldersScope Folders{TPlatformFolders::BelowRoot(Temp.Root)};
  std::unique_ptr<Tdm> Dm = std::make_unique<Tdm>(std::vector<std::string>{}, KORVANT_SAMPLE_DB);
  std::unique_ptr<TAnchorParameterPosition> Position = RectangularColumn(400, 400);
  std::unique_ptr<TDbColumnShoe> Shoe = ColumnShoe(200);
  std::unique_ptr<TDuebel_EN1992_4Mechanical> Bolt = Anchor(353, 254, 1.4);
  std::unique_ptr<TColumnCalc> Run = std::make_unique<TColumnCalc>(*Dm);

  TColumnRunBench() {
    SetCornerHoles(*Position, 150, 150);
    SetBars(*Position, 20, {{150, 150}, {-150, 150}, {-150, -150}, {150, -150}});
    Position->FFixture.FMortar.FStrength = TMemberStrengthClassType::C25_30;
    Use();
  }
  // Hands the builders to the run again, with the fire factors of the bolt steel.
  void Use(TFireSteelFactors aFire = {0.5, 0.7}) {
    TColumnCalcTestAccess::Inputs(*Run) = {Position.get(), Shoe.get(), Bolt.get(), aFire};
  }
  void SetObject(bool aGermanAnnex) {
    if (aGermanAnnex)
      TColumnCalcTestAccess::SetCalc(*Run, std::make_unique<TColumnCalcEN1992_NAD>(*Position));
    else
      TColumnCalcTestAccess::SetCalc(*Run, std::make_unique<TCustomColumnCalcEN1992>(*Position));
  }
};

inline void SetCaseLoads(TCustomColumnCalcResult& aCase, const TLoadValues& l) {
  aCase.Loads.FForceX = TForceRecord(l.Vx, TForceUnit::fu_kN);
  aCase.Loads.FForceY = TForceRecord(l.Vy, TForceUnit::fu_kN);
  aCase.Loads.FForceZ = TForceRecord(l.N, TForceUnit::fu_kN);
  aCase.Loads.FMomentX = TMomentRecord(l.Mx, TMomentUnit::mu_kNm);
  aCase.Loads.FMomentY = TMomentRecord(l.My, TMomentUnit::mu_kNm);
  aCase.Loads.FMomentZ = TMomentRecord(l.Mz, TMomentUnit::mu_kNm);
}

// The proof classes of a case's lists in order, and whether a message list holds a text: what
// the run's step order is checked by.
inline std::vector<std::string> ShoeProofNames(const TCustomColumnCalcResult& aCase) {
  std::vector<std::string> names;
  for (const auto& proof : aCase.ColumnShoeProofs) names.push_back(proof->ClassName());
  return names;
}

inline std::vector<std::string> ReinforcementProofNames(const TCustomColumnCalcResult& aCase) {
  std::vector<std::string> names;
  for (const auto& proof : aCase.ColumnReinforcement) names.push_back(proof->ClassName());
  return names;
}

inline bool HasMessageText(const TDuebelPlausibilityList& aList, const std::string& aText) {
  for (const auto& item : aList.FItems)
    if (item->FText == aText) return true;
  return false;
}

}  // namespace designtest
}  // namespace korvant
