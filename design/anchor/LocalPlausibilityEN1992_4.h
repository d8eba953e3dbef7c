#pragma once
// The local plausibility checks of anchors designed to EN 1992-4: minimum edge distance and
// spacing (reduced for thin members, raised for fire and fatigue), embedment depth, member and
// fixture thickness, temperature range, seismic suitability, drilling and cleaning, the strict
// edge condition and the edge distance of stand-off mounting.

#include <string>

#include "design/anchor/LocalPlausibility.h"

namespace korvant {

class TCustomCalcDuebelEN1992_4;
class TCustomDuebelEN1992_4;
class TCalcParameterEN1992_4;

class TEN1992_4LocalPlausibilities : public TCustomLocalPlausibilitiesBetonEC {
 public:
  TEN1992_4LocalPlausibilities(const TCustomCalcParameter& aCalcParameter, const TCustomCalcAnchor* aCalcAnchor);

  void CheckBeforCalc(TDuebelResult& aResult) override;
  void CheckAfterCalc(TDuebelResult& aResult) override;
  void CheckStrictEdgeCondition() override;
  virtual void CheckHminAfterCalc();
  virtual void CheckHminBeforCalc();
  virtual void CheckHefMax();
  virtual void CheckStandOffEdgeDistance();

  // Minimum edge distances and spacings of a catalogue anchor for a member of aThickness mm:
  // interpolated towards the reduced values for a member thinner than h_min, which is the
  // anchor's h_min at its hef for the fixture thickness aTfix (mm), as Get_hmin evaluates it but
  // without the cap by the reduced thickness. A formula of the anchor that cannot be evaluated,
  // or reduced data that leave no interpolation, is reported to aMessages when given.
  static TMinValues CalcCminSmin(const TCustomDuebel* aDuebel, double aThickness, double aTfix,
                                 TDuebelPlausibilityList* aMessages = nullptr);
  // Required member thickness at aHef for the fixture thickness aTfix, mm: +infinity for an
  // anchor of another class, 0 when the anchor's formulas give none.
  static double Get_hmin(const TCustomCalcAnchor* aAnchor, double aHef, double aTfix,
                         TDuebelPlausibilityList* aMessages = nullptr, const TCustomDuebel* aNamedBy = nullptr);
  static double Get_hmin(const TCustomDuebel* aDuebel, double aHef, double aTfix,
                         TDuebelPlausibilityList* aMessages = nullptr);

  const TCustomCalcDuebelEN1992_4* CalcAnchor() const;
  const TCalcParameterEN1992_4& CalcParameter() const;
  const TCustomDuebelEN1992_4* Duebel() const;

 protected:
  // The member thickness against h_min at aHef.
  virtual void CheckHmin(double aHef);
  void CheckCminSminLine();
  void CheckCmin();
  void CheckSmin();
  void CheckTemperature();
  void CheckSeismicC1();
  void CheckSeismicC2();
  void CheckSeismicOptionB();
  void CheckSeismicDrilling();
  void CheckWaterFilledHole();
  void CheckFatigueTfixMin();
  void CheckHefMin();
  void CheckTfixMax();
  void CheckSeismicHef();

 private:
  // (c1, c2, s1, s2) of the calculation anchor, else of the catalogue anchor; infinite
  // without either.
  TMinValues MinValues() const;
  // The anchor's embedment depth, mm (calculation anchor first); 0 without an anchor.
  double AnchorHef() const;
};

}  // namespace korvant
