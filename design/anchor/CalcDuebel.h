#pragma once
// The calculation anchor: a flat copy of the catalogue anchor's values for one design run, so
// the calculation never reads the catalogue. Lengths mm, areas mm², forces kN, moments N·m,
// strengths N/mm², temperatures °C. A string field holds the text of a catalogue formula that the
// proofs evaluate with TCalcFormula; an empty text means there is none.

#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "catalog/NamedArguments.h"
#include "design/model/AnchorTypes.h"
#include "persist/PersistDeclare.h"
#include "persist/xPersTypes.h"

namespace korvant {

KORVANT_PERSIST_ENUM(DuebelDB.Types, TKrafteinleitungType);
KORVANT_PERSIST_ENUM(DuebelDB.Types, TFeuerwiderstand);
KORVANT_PERSIST_ENUM(DuebelDB.Types, TErdbebenLeistungskategorieType);

using TBetonTypeSet = TEnumSet<TBetonType>;

// One temperature range of a bonded anchor's approval.
class TTemperatureRange {
 public:
  TTemperatureRange() = default;
  TTemperatureRange(double aLongTerm, double aShortTerm)
      : FLongTermTemperature(aLongTerm), FShortTermTemperature(aShortTerm) {}
  virtual ~TTemperatureRange() = default;
  double LongTermTemperature() const { return FLongTermTemperature; }
  double ShortTermTemperature() const { return FShortTermTemperature; }

  double FLongTermTemperature = 0;
  double FShortTermTemperature = 0;
};
KORVANT_PERSIST_CLASS(CalcDuebel, TTemperatureRange, void, FLongTermTemperature, FShortTermTemperature);

class TTemperatureRangeList : public TObjectList<TTemperatureRange> {
 public:
  // The range that covers both temperatures with the smallest short-term temperature (the
  // earlier one on a tie); nullptr when no range covers them.
  // Distinct argument types: both are temperatures, and a swap must not compile.
  const TTemperatureRange* GetByTemperature(TLangzeitTemperatur aLongTerm, TKurzzeitTemperatur aShortTerm) const;
};
KORVANT_PERSIST_CLASS(CalcDuebel, TTemperatureRangeList, TObjectList<TTemperatureRange>);

// Lengths, installation kinds and force introduction that every calculation anchor has.
class TCustomCalcAnchor {
 public:
  TCustomCalcAnchor() = default;
  virtual ~TCustomCalcAnchor() = default;
  TCustomCalcAnchor(const TCustomCalcAnchor&) = delete;
  TCustomCalcAnchor& operator=(const TCustomCalcAnchor&) = delete;

  // Largest fixture thickness for the embedment depth aHef: the thickness the approval gives
  // directly, else what the length leaves after the unusable part and the embedment.
  double GetTfixmax(double aHef) const;

  // Compact JSON of the object's fields, owned parts included.
  std::string ToJson() const;
  // Loads such a text in place; missing keys keep their values, owned parts are never created.
  // Raises std::runtime_error for a text that is no JSON object.
  void FromJson(std::string_view aValue);

  double df() const { return Fdf; }
  const TMontageArten& Montagearten() const { return FMontagearten; }
  double Laenge() const { return FLaenge; }
  double Laenge_Unbenutzbar() const { return FLaenge_Unbenutzbar; }
  double Laenge_Befestigung() const { return FLaenge_Befestigung; }
  bool IsBonded() const { return FIsBonded; }
  TKrafteinleitungType Krafteinleitung() const { return FKrafteinleitung; }

  double Fdf = 0;
  TMontageArten FMontagearten;
  double FLaenge = std::numeric_limits<double>::infinity();
  double FLaenge_Unbenutzbar = 0;
  double FLaenge_Befestigung = std::numeric_limits<double>::infinity();
  bool FIsBonded = false;
  TKrafteinleitungType FKrafteinleitung = TKrafteinleitungType::None;

  // JSON has no infinity: the two lengths are stored under their own keys through these copies,
  // an unlimited length as -1 (no real length is negative); any negative stored length loads as
  // unlimited.
  mutable double FStoredLaenge = -1;
  mutable double FStoredLaenge_Befestigung = -1;
};
KORVANT_PERSIST_CLASS_WITH(CalcDuebel, TCustomCalcAnchor, void, Fdf, FMontagearten, FStoredLaenge,
                           FLaenge_Unbenutzbar, FStoredLaenge_Befestigung, FIsBonded, FKrafteinleitung) {
  c.Attr("FStoredLaenge", std::make_shared<PersistAttribute>("FLaenge"));
  c.Attr("FStoredLaenge_Befestigung", std::make_shared<PersistAttribute>("FLaenge_Befestigung"));
}

// The calculation anchor of the force distribution.
class TCalcDuebelForces : public TCustomCalcAnchor {
 public:
  double FCoreDiameter = 0;
};
KORVANT_PERSIST_CLASS(CalcDuebel, TCalcDuebelForces, TCustomCalcAnchor, FCoreDiameter);

// Steel data, partial factors (0 = computed by the calculation) and minimum distances of the
// Eurocode family.
class TCalcAnchorEN : public TCustomCalcAnchor {
 public:
  // True for the stainless steels.
  bool ISEdelstahl() const;
  const TTemperatureRangeList& Temperaturbereiche() const { return FTemperaturbereiche; }
  TTemperatureRangeList& Temperaturbereiche() { return FTemperaturbereiche; }

  double Fhef = 0;
  double FNrks = 0;
  double FGammaMsN = 0;
  double FGammaMsV = 0;
  double FGammaMsVH = 0;
  double Fcmin_N = 0;
  double Fcmin_V = 0;
  double Fcmin_smin = 0;
  double Fsmin = 0;
  double Fsmin_cmin = 0;
  double FAspmin = 0;
  double FVrks = 0;
  double FDurchmesserAsFloat = 0;
  double FNenndurchmesser = 0;
  double FMrks0 = 0;
  TMaterialType FMaterial = TMaterialType::matOther;
  double FSpannungsquerschnitt = 0;
  double FKerndurchmesser = 0;
  double FBohrernenndurchmesser = 0;
  TBohrverfahrenTypeSet FBohrverfahren;
  TBohrlochTypeSet FNutzungskategorien;
  TFeuerwiderstaende FFeuerklassen;
  TEnumSet<TErdbebenLeistungskategorieType> FErdbebenkategorien;
  TTemperatureRangeList FTemperaturbereiche;
  bool FFuerAbstandsmontage = false;
  bool FFuerAbstandsmontageKlemmung = false;
};
KORVANT_PERSIST_CLASS(CalcDuebel, TCalcAnchorEN, TCustomCalcAnchor, Fhef, FNrks, FGammaMsN, FGammaMsV,
                      FGammaMsVH, Fcmin_N, Fcmin_V, Fcmin_smin, Fsmin, Fsmin_cmin, FAspmin, FVrks,
                      FDurchmesserAsFloat, FNenndurchmesser, FMrks0, FMaterial, FSpannungsquerschnitt,
                      FKerndurchmesser, FBohrernenndurchmesser, FBohrverfahren, FNutzungskategorien,
                      FFeuerklassen, FErdbebenkategorien, FTemperaturbereiche, FFuerAbstandsmontage,
                      FFuerAbstandsmontageKlemmung);

// Concrete-related factors; a partial factor 0 is computed from γ_inst.
class TCalcAnchorEN_Concrete : public TCalcAnchorEN {
 public:
  TBetonTypeSet FBetonzustaende;
  double FFactorConcrete = 0;
  double FFactorDuctility = 0;
  double FFactorPryout = 0;
  double FGammaMcN = 0;
  double FGammaMspN = 0;
  double FGammaMpN = 0;
  double FGammaMcpV = 0;
  double FGammaMcV = 0;
};
KORVANT_PERSIST_CLASS(CalcDuebel, TCalcAnchorEN_Concrete, TCalcAnchorEN, FBetonzustaende, FFactorConcrete,
                      FFactorDuctility, FFactorPryout, FGammaMcN, FGammaMspN, FGammaMpN, FGammaMcpV, FGammaMcV);

}  // namespace korvant
