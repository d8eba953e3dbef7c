#pragma once
// The EN 1992-4 local checks as the column-shoe anchorage needs them: the inherited checks
// that apply to column shoes, narrowed where bonded anchors or base stirrups make them moot,
// plus the shoe's own checks (fire reduction, bolt spacings, bolt edge distance) and a member
// thickness check that counts the bottom cover.

#include "catalog/ColumnDbProvider.h"
#include "design/anchor/LocalPlausibilityEN1992_4.h"

namespace korvant {

class TAnchorParameterPosition;
class Tdm;

// What the checks read besides the calculation parameter: the column position, its shoe, the
// force transfer of the anchor's family and the bolt steel's fire reduction factor.
struct TColumnShoeCheckInputs {
  const TAnchorParameterPosition* Position = nullptr;
  const TDbColumnShoe* Shoe = nullptr;
  TKrafteinleitungType Krafteinleitung = TKrafteinleitungType::None;
  double FireFactor = 0;

  // The data module's current position, shoe, anchor family and fire factor.
  static TColumnShoeCheckInputs FromDataModule(const Tdm& aDm);
};

class TEN1992_4LocalPlausibilitiesEx : public TEN1992_4LocalPlausibilities {
 public:
  // Spacings and edge distances within this of the shoe's minimum still pass, mm.
  static constexpr double cShoeTolerance = 0.5;

  // aInputs.Position is required.
  TEN1992_4LocalPlausibilitiesEx(const TCustomCalcParameter& aCalcParameter, const TCustomCalcAnchor* aCalcAnchor,
                                 const TColumnShoeCheckInputs& aInputs);

  void CheckBeforCalc(TDuebelResult& aResult) override;
  void CheckStrictEdgeCondition() override;
  void CheckHangerReinforcement(const std::string& aText) override;
  void CheckStandOffEdgeDistance() override;

 protected:
  void CheckHmin(double aHef) override;
  // Only for anchors set in drilled holes.
  void CheckDrillingMethod() override;

 private:
  bool IsBonded() const { return FInputs.Krafteinleitung == TKrafteinleitungType::Verbundanker; }
  bool IsCastIn() const;
  void CheckFireFactor();
  void CheckShoeSpacings();
  // s against the geometric minimum G (error) and the approved minimum E (warning).
  void CheckShoeSpacing(double s, double aGeo, double aEta);
  void CheckShoeEdgeDistance();

  TColumnShoeCheckInputs FInputs;
};

}  // namespace korvant
