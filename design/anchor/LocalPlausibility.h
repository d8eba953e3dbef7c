#pragma once
// The local plausibility checks of one anchor product: before and after its calculation they
// test the input and the result against the anchor's approval and add a message with a fixed
// code and text to the anchor result's plausibility list for every check that fails. Checks
// never raise. Where a check can consult the calculation anchor and the catalogue anchor, each
// one present must allow the layout.

#include <string>

#include "design/anchor/CalcParameterEN1992_4.h"
#include "design/results/PlausibilityList.h"

namespace korvant {

class TCustomCalcAnchor;
class TCalcAnchorEN;
class TCalcAnchorEN_Concrete;
class TCustomCalcParameter;
class TCalcParameterBetonEC;
class TCustomDuebel;
class TCustomDuebelEU;
class TDuebelResult;
class TLastfallResult;

// Minimum edge distances and spacings, mm.
struct TMinValues {
  double c1 = 0;
  double c2 = 0;
  double s1 = 0;
  double s2 = 0;
  double Minc() const;
  double Mins() const;
};

// Adds the Error that a catalogue formula of the anchor could not be evaluated; the check or
// conversion that needed it goes on without its value.
void AddCatalogueFormulaError(TDuebelPlausibilityList& aList, const TCustomDuebel& aDuebel, const std::string& aFormula);

// The edge situation the concrete edge proofs of the governing load case found: the smallest
// c1 (+infinity without proofs) and d_nom and hef of the last proof (0 without proofs).
struct TEdgeProofSituation {
  double c = 0;
  double dnom = 0;
  double hef = 0;
  bool HasProofs = false;
};
TEdgeProofSituation GetEdgeProofSituation(const TLastfallResult& aLastfallResult);

class TCustomLocalPlausibilities {
 public:
  // Neither object is owned; the calculation anchor may be nil.
  TCustomLocalPlausibilities(const TCustomCalcParameter& aCalcParameter, const TCustomCalcAnchor* aCalcAnchor);
  virtual ~TCustomLocalPlausibilities() = default;
  TCustomLocalPlausibilities(const TCustomLocalPlausibilities&) = delete;
  TCustomLocalPlausibilities& operator=(const TCustomLocalPlausibilities&) = delete;

  virtual void CheckStandOffMounting();
  virtual void CheckPlateEdgeDistance();
  // Targets the result (its list and catalogue anchor), then runs the checks of each stage.
  virtual void CheckBeforCalc(TDuebelResult& aResult);
  virtual void CheckAfterCalc(TDuebelResult& aResult);
  // Gives the force calculation's messages of aList their current texts.
  void CheckAfterCalcForces(TDuebelPlausibilityList& aList);
  static void DoCheckAfterCalcForces(TDuebelPlausibilityList& aList);

  TDuebelResult* DuebelResult() const { return FDuebelResult; }
  TDuebelPlausibilityList* List() const { return FList; }
  const TCustomCalcParameter& CalcParameter() const { return *FCalcParameter; }

 protected:
  void SetTarget(TDuebelResult& aResult);
  void CheckInstallationType();
  // The installation kinds of the calculation anchor, else of the catalogue anchor, else none.
  TMontageArten AnchorMontagearten() const;
  // Raises message aType with the built-in text aId, its "%s" filled with aTexts.
  void AddMessage(TSeverityType aSeverity, TDuebelPlausibilityType aType, int aId,
                  std::initializer_list<std::string> aTexts = {}, const TValueArray& aValues = {});
  // The result's user embedment depth, mm.
  double ResultHef() const;

  TDuebelResult* FDuebelResult = nullptr;
  TDuebelPlausibilityList* FList = nullptr;
  const TCustomDuebel* FDuebel = nullptr;
  const TCustomCalcAnchor* FCalcAnchor = nullptr;
  const TCustomCalcParameter* FCalcParameter = nullptr;
};

// Anchors with a European approval.
class TCustomLocalPlausibilitiesEU : public TCustomLocalPlausibilities {
 public:
  using TCustomLocalPlausibilities::TCustomLocalPlausibilities;

  void CheckBeforCalc(TDuebelResult& aResult) override;
  void CheckAfterCalc(TDuebelResult& aResult) override;
  virtual void CheckStrictEdgeCondition();
  // The splitting area the anchors' edge distances and spacings leave must reach the area the
  // approval requires.
  virtual void CheckCminSmin();

  static TMinValues CalcCminSmin(const TCalcAnchorEN& aAnchor);
  // (3c + min(3c, s)) · (min(1.5c, h − hef) + min(1.5c, hef)), mm².
  static double CalcAspEf(double c, double s, double hef, double h);

  // Typed views; an object of another class is a programming error, nil stays nil.
  const TCalcAnchorEN* CalcAnchor() const;
  const TCustomDuebelEU* GetDuebel() const;

 protected:
  void CheckClampingSuitable();
  void CheckStandOffSuitable();
};

// Anchors in concrete, Eurocode family.
class TCustomLocalPlausibilitiesBetonEC : public TCustomLocalPlausibilitiesEU {
 public:
  TCustomLocalPlausibilitiesBetonEC(const TCustomCalcParameter& aCalcParameter, const TCustomCalcAnchor* aCalcAnchor);

  void CheckBeforCalc(TDuebelResult& aResult) override;
  // At most one warning: the first load case of the decisive combination whose tension under
  // N_Sd,g / 1.4 exceeds 60 kN.
  virtual void CheckHangerReinforcement(const std::string& aText);

  const TCalcAnchorEN_Concrete* CalcAnchor() const;
  const TCalcParameterBetonEC& CalcParameter() const;

 protected:
  void CheckFireResistance(TFeuerwiderstandsklasseType aClass);
  virtual void CheckDrillingMethod();
  void CheckConcreteCondition();
  void CheckDrillHoleCondition();
};

}  // namespace korvant
