/*
 * Holds the assessment values as plain public fields in two layers and routes the ψc requests to
 * one private table. The base layer carries the first spacings, edge distances and steel bending
 * values; the derived layer adds the splitting data, partial factors and deviation flags. The ψc
 * methods keep no state of their own: setting, clearing and interpolating act on the same table,
 * so a lookup sees what was set last. Numbers start at 0 and flags at false, so a 0 does not tell
 * whether a value was ever filled in.
 */
#pragma once
// The concrete anchors of the older European assessment: minimum spacings and edge distances,
// splitting data, partial factors and ψc per concrete class interpolated by cube strength.
// Both classes are abstract; the catalogue loader creates no anchor of this branch.

#include <cstdint>
#include <string>

#include "catalog/CustomDuebel.h"
#include "catalog/PsiValueTable.h"

namespace korvant {

class TCustomDuebelSimpleConcreteEC : public TCustomDuebelEU {
 public:
  void Assign(const TDBObject& aSource) override;

  double GammaMsqm = 0;
  // Whole numbers here, while the fields of the same names in TCustomDuebelEN1992_4 are doubles;
  // moving values from there to here drops fractions.
  std::int32_t smin = 0;
  std::int32_t cmin = 0;
  std::int32_t cminRand = 0;
  std::int32_t sminRand = 0;
  double Mrks0 = 0;
  double scrn = 0;
  double ccrn = 0;
};

class TCustomDuebelBetonEC : public TCustomDuebelSimpleConcreteEC {
 public:
  void Assign(const TDBObject& aSource) override;
  std::string GetVerfahrenAsString() const override { return {}; }

  const TPsiValueTable& psiValues() const { return FPsiValues; }
  double GetPsiValue(TMemberStrengthClassType aMemberStrengthClassType) const {
    return FPsiValues.GetPsiValue(aMemberStrengthClassType);
  }
  void SetPsiValue(TMemberStrengthClassType aMemberStrengthClassType, double aValue) {
    FPsiValues.SetPsiValue(aMemberStrengthClassType, aValue);
  }
  void ClearPsiValues() { FPsiValues.ClearPsiValues(); }
  // ψc by cube strength and by cylinder strength.
  double GetPsiBeton(double fck_cube) const { return FPsiValues.InterpolateByCube(fck_cube); }
  // Expects the cylinder strength: for C20/25 pass 20 here but 25 to GetPsiBeton. Both parameters
  // are doubles, so the compiler does not notice a swap.
  double GetPsiBetonfck(double fck) const { return FPsiValues.InterpolateByFck(fck); }
  double psiC20_25() const { return FPsiValues.psiC20_25(); }
  double psiC25_30() const { return FPsiValues.psiC25_30(); }
  double psiC30_37() const { return FPsiValues.psiC30_37(); }
  double psiC35_45() const { return FPsiValues.psiC35_45(); }
  double psiC40_50() const { return FPsiValues.psiC40_50(); }
  double psiC45_55() const { return FPsiValues.psiC45_55(); }
  double psiC50_60() const { return FPsiValues.psiC50_60(); }

  bool Abweichungfckcube = false;
  bool AbweichungSpaltenNachW_VI = false;
  bool AbweichungSpaltenNachW_FAZ = false;
  bool AbweichungSpaltenNachW_VIZ = false;
  bool AbweichungBetonausbruch = false;
  bool AbweichungQuerkraftUnguenstigsteDuebel = false;
  std::int32_t cmin2 = 0;
  std::int32_t smin2 = 0;
  // Numeric, whereas ccrsp and scrsp in TCustomDuebelEN1992_4 hold formula texts, so code for one
  // branch cannot read these fields of the other.
  double scrsp = 0;
  double ccrsp = 0;
  double scrsp_maxN = 0;
  double ccrsp_maxN = 0;
  double ccrsp_mind = 0;
  double scrsp_mind_maxN = 0;
  double scrsp_mind = 0;
  double ccrsp_mind_maxN = 0;
  std::int32_t sminRand2 = 0;
  std::int32_t cminRand2 = 0;
  double GammaMsp = 0;
  std::int32_t mind = 0;
  std::int32_t mindred = 0;
  double Nrksp0 = 0;
  double Nrksp0_maxN = 0;
  double Nrksp0_mind = 0;
  double GammaMc_Wassergefuellt = 0;
  double GammaMsp_Wassergefuellt = 0;
  double GammaMp_Wassergefuellt = 0;
  double GammaMs = 0;
  double Nrks = 0;
  double GammaMsq = 0;
  double Vrks = 0;
  double GammaMp = 0;
  double GammaMc = 0;
  double dnom = 0;
  std::int32_t lf = 0;
  double GammaMcq2 = 0;
  double GammaMcpq = 0;
  bool AbminderungStahlversagenQuer = false;
  bool ErhoehtesDfZulaessig = false;
  double Bohrlochtiefe = 0;

 private:
  // Changed only through SetPsiValue and ClearPsiValues from outside; psiValues() hands out a
  // const reference that is valid only while this anchor lives.
  TPsiValueTable FPsiValues;
};

}  // namespace korvant
