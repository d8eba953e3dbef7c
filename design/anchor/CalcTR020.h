#pragma once
// Characteristic resistances of an anchor under fire: the approval's value where it gives one,
// else the simplified method of TR 020. Forces kN, moments kN·m, lengths mm, stresses N/mm².

#include "design/anchor/CalcDuebelEN1992_4.h"
#include "design/anchor/CalcParameterEN1992_4.h"

namespace korvant {

class TCustomDuebelEU;
class TBrandbeanspruchungEC;

class TTR020 {
 public:
  static double GetNRksfi(const TCalcAnchorEN_Concrete& aAnchor, const TBrandbeanspruchung& aFire,
                          TFeuerwiderstandsklasseType aClass);
  static double GetNRkpfi(const TCalcAnchorEN_Concrete& aAnchor, const TBrandbeanspruchung& aFire,
                          TFeuerwiderstandsklasseType aClass, double aNrkp);
  static double GetNRkcfi(const TCalcAnchorEN_Concrete& aAnchor, const TBrandbeanspruchung& aFire,
                          TFeuerwiderstandsklasseType aClass, double aNrkc0, double aHef);
  static double GetVRksfi(const TCalcAnchorEN_Concrete& aAnchor, const TBrandbeanspruchung& aFire,
                          TFeuerwiderstandsklasseType aClass);
  static double GetMrks0fi(const TCalcAnchorEN_Concrete& aAnchor, const TBrandbeanspruchung& aFire,
                           TFeuerwiderstandsklasseType aClass);

  // The same rules on the catalogue's objects (every catalogue anchor of the Eurocode family).
  static double GetNRksfi(const TCustomDuebelEU& aAnchor, const TBrandbeanspruchungEC& aFire,
                          TFeuerwiderstandsklasseType aClass);
  static double GetNRkpfi(const TCustomDuebelEU& aAnchor, const TBrandbeanspruchungEC& aFire,
                          TFeuerwiderstandsklasseType aClass, double aNrkp);
  static double GetNRkcfi(const TCustomDuebelEU& aAnchor, const TBrandbeanspruchungEC& aFire,
                          TFeuerwiderstandsklasseType aClass, double aNrkc0, double aHef);
  static double GetVRksfi(const TCustomDuebelEU& aAnchor, const TBrandbeanspruchungEC& aFire,
                          TFeuerwiderstandsklasseType aClass);
  static double GetMrks0fi(const TCustomDuebelEU& aAnchor, const TBrandbeanspruchungEC& aFire,
                           TFeuerwiderstandsklasseType aClass);

  // σ_Rk,s,fi by size group (d, hef) and steel; 0 for R180 and R240.
  static int GetSigmark_s_fi(double aDurchmesser, TFeuerwiderstandsklasseType aClass, double aHef, bool aEdelstahl);
  static int GetTaurk_s_fi(double aDurchmesser, TFeuerwiderstandsklasseType aClass, double aHef, bool aEdelstahl);
};

}  // namespace korvant
