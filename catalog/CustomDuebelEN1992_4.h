#pragma once
// The anchor with the assessment data for design to EN 1992-4: partial factors,
// characteristic steel resistances, minimum spacings and edge distances and ψc per concrete
// class. Abstract; the mechanical anchor is its instantiated descendant.

#include <string>

#include "catalog/CustomDuebel.h"
#include "catalog/PsiValueTable.h"

namespace korvant {

class TCustomDuebelEN1992_4 : public TCustomDuebelEU {
 public:
  void Assign(const TDBObject& aSource) override;
  std::string GetVerfahrenAsString() const override { return "EN 1992-4"; }
  // ψc for a cylinder strength fck, from the table of the concrete classes.
  virtual double GetPsiBetonfck(double afck) const { return FPsiValues.InterpolateByFck(afck); }

  double dnom = 0;
  double smin = 0;
  double cminRand = 0;
  double cmin = 0;
  double sminRand = 0;
  double GammaMp = 0;
  double GammaMc = 0;
  double GammaMcpV = 0;
  double GammaMcV = 0;
  double GammaMsp = 0;
  double Vrks = 0;
  double Nrks = 0;
  double Mrks0 = 0;
  double GammaMsV = 0;
  double GammaMsqm = 0;
  double GammaMsN = 0;
  double k1 = 0;
  double k7 = 0;
  double k8 = 0;
  double hefmax = 0;
  // Formula texts of the characteristic edge distance and spacing for splitting.
  std::string ccrsp;
  std::string scrsp;

  const TPsiValueTable& psiValues() const { return FPsiValues; }
  double GetPsiValue(TMemberStrengthClassType aMemberStrengthClassType) const {
    return FPsiValues.GetPsiValue(aMemberStrengthClassType);
  }
  void SetPsiValue(TMemberStrengthClassType aMemberStrengthClassType, double aValue) {
    FPsiValues.SetPsiValue(aMemberStrengthClassType, aValue);
  }
  void ClearPsiValues() { FPsiValues.ClearPsiValues(); }
  double psiC20_25() const { return FPsiValues.psiC20_25(); }
  double psiC25_30() const { return FPsiValues.psiC25_30(); }
  double psiC30_37() const { return FPsiValues.psiC30_37(); }
  double psiC35_45() const { return FPsiValues.psiC35_45(); }
  double psiC40_50() const { return FPsiValues.psiC40_50(); }
  double psiC45_55() const { return FPsiValues.psiC45_55(); }
  double psiC50_60() const { return FPsiValues.psiC50_60(); }

 private:
  TPsiValueTable FPsiValues;
};

}  // namespace korvant
