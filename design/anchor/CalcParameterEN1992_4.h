/*
 * Holds the inputs of an anchor calculation as plain data with defaults, grouped into small value
 * classes for profile, loads and concrete. The larger parameter classes are built from these
 * groups and copied through a virtual Assign, so code holding only the common base can still copy
 * a complete input. Each enum and class is followed by a persistence macro that names its fields,
 * and the list there has to be kept in step with the members. At the end the three parameter
 * classes are registered by name for creation at run time.
 */
#pragma once
// The inputs of the force distribution and of the EN 1992-4 design run.

#include "design/anchor/CalcDuebel.h"
#include "design/model/CalcParameter.h"

namespace korvant {

// The enumerators are written once, in the list macro, and handed to the defining macro as its
// third argument. New values belong in the list.
#define KORVANT_TERDBEBENVERFAHRENTYPE(X) X(evtETA) X(evtTR045) X(evtCustom)
KORVANT_DEFINE_ENUM(TErdbebenVerfahrenType, std::uint8_t, KORVANT_TERDBEBENVERFAHRENTYPE);
KORVANT_PERSIST_ENUM(CalcParameter, TErdbebenVerfahrenType);

#define KORVANT_TERDBEBENLASTERMITTLUNGSARTTYPE(X) X(elatA1) X(elatA2) X(elatB)
KORVANT_DEFINE_ENUM(TErdbebenLastermittlungsArtType, std::uint8_t, KORVANT_TERDBEBENLASTERMITTLUNGSARTTYPE);
KORVANT_PERSIST_ENUM(CalcParameter, TErdbebenLastermittlungsArtType);

// The fire code has approval fields and steel stresses for R30 to R120. For R180 and R240 its
// calculated steel resistances are zero, while pull-out and concrete cone use the long-exposure
// factors.
#define KORVANT_TFEUERWIDERSTANDSKLASSETYPE(X) X(fwtR30) X(fwtR60) X(fwtR90) X(fwtR120) X(fwtR180) X(fwtR240)
KORVANT_DEFINE_ENUM(TFeuerwiderstandsklasseType, std::uint8_t, KORVANT_TFEUERWIDERSTANDSKLASSETYPE);
KORVANT_PERSIST_ENUM(CalcParameter, TFeuerwiderstandsklasseType);

#define KORVANT_TFEUERARTTYPE(X) X(fatEinseitig) X(fatMehrseitig)
KORVANT_DEFINE_ENUM(TFeuerArtType, std::uint8_t, KORVANT_TFEUERARTTYPE);
KORVANT_PERSIST_ENUM(CalcParameter, TFeuerArtType);

#define KORVANT_TDYNAMICTYPE(X) X(dtschwellend) X(dtwechselnd)
KORVANT_DEFINE_ENUM(TDynamicType, std::uint8_t, KORVANT_TDYNAMICTYPE);
KORVANT_PERSIST_ENUM(CalcParameter, TDynamicType);

#define KORVANT_TWUERFELZYLINDERTYPE(X) X(wzt200_200_200) X(wzt150_150_150) X(wzt150_300) X(wzt100_200)
KORVANT_DEFINE_ENUM(TWuerfelZylinderType, std::uint8_t, KORVANT_TWUERFELZYLINDERTYPE);
KORVANT_PERSIST_ENUM(CalcParameter, TWuerfelZylinderType);

// The steel profile standing on the plate.
class TCalcParameterProfil {
 public:
  TCalcParameterProfil() = default;
  virtual ~TCalcParameterProfil() = default;
  // Not virtual and typed to this class, so it copies without a cast, unlike Assign of the
  // parameter classes.
  void Assign(const TCalcParameterProfil& aSource);

  double FAngle = 0;
  bool FIsVisible = true;
  TCalcParameterPoint2DPolyList FOutlineList;
};
// The third argument names the base class whose fields belong to the object as well; void stands
// for no base.
KORVANT_PERSIST_CLASS(CalcParameter, TCalcParameterProfil, void, FAngle, FIsVisible, FOutlineList);

class TCalcParameterSeismic {
 public:
  virtual ~TCalcParameterSeismic() = default;
  TErdbebenLeistungskategorieType FLeistungskategorie = TErdbebenLeistungskategorieType::elktC1;
  double FDLSZugkraft = 0;
  double FDLSQuerkraft = 0;
  TErdbebenVerfahrenType FErdbebenVerfahren = TErdbebenVerfahrenType::evtETA;
  // Off by default although the other fields already hold valid choices, so a set category or
  // method does not show that a seismic case is present.
  bool FIsSeismic = false;
  bool FLastanteilKleiner20Prozent = false;
  bool FIsVerschiebungBenutzerdefiniert = false;
  TErdbebenLastermittlungsArtType FLastermittlungsart = TErdbebenLastermittlungsArtType::elatA1;
};
KORVANT_PERSIST_CLASS(CalcParameter, TCalcParameterSeismic, void, FLeistungskategorie, FDLSZugkraft, FDLSQuerkraft,
                      FErdbebenVerfahren, FIsSeismic, FLastanteilKleiner20Prozent, FIsVerschiebungBenutzerdefiniert,
                      FLastermittlungsart);

class TCalcParameterFire {
 public:
  virtual ~TCalcParameterFire() = default;
  TFeuerwiderstandsklasseType FFeuerwiderstandsklasse = TFeuerwiderstandsklasseType::fwtR30;
  // This flag, not the class, tells whether fire applies: the class reads R30 even in an input
  // without fire.
  bool FIsFire = false;
  TFeuerArtType FFeuerart = TFeuerArtType::fatEinseitig;
};
KORVANT_PERSIST_CLASS(CalcParameter, TCalcParameterFire, void, FFeuerwiderstandsklasse, FIsFire, FFeuerart);

class TCalcParameterFatique {
 public:
  virtual ~TCalcParameterFatique() = default;
  TDynamicType FDynamicType = TDynamicType::dtschwellend;
  bool FIsFatique = false;
};
KORVANT_PERSIST_CLASS(CalcParameter, TCalcParameterFatique, void, FDynamicType, FIsFatique);

// Adds fatigue, fire and seismic action to the design loads of the base. The three are independent
// members, each with its own switch, so more than one can be on at once.
class TCalcParameterBelastung : public TCustomCalcParameterBelastung {
 public:
  void Assign(const TCalcParameterBelastung& aSource);
  TCalcParameterFatique FFatique;
  TCalcParameterFire FFire;
  TCalcParameterSeismic FSeismic;
};
KORVANT_PERSIST_CLASS(CalcParameter, TCalcParameterBelastung, TCustomCalcParameterBelastung, FFatique, FFire,
                      FSeismic);

// FEs and FEcm exist here and again in TCalcParameterForces. The pairs are separate fields and no
// Assign carries one into the other, so both inputs have to be filled.
class TCalcParameterConcrete {
 public:
  virtual ~TCalcParameterConcrete() = default;
  // Normative prism strength of the old B classes, N/mm²; 0 for every other class.
  double Rbn() const;

  double FEs = 0;
  double FEcm = 0;
  TBetonType FTyp = TBetonType::btGerissen;
  // With the default msc_Custom, Rbn() gives 0; the strengths then have to come from the fields
  // below.
  TMemberStrengthClassType FFestigkeitsklasse = TMemberStrengthClassType::msc_Custom;
  TWuerfelZylinderType FWuerfelZylinderGroesse = TWuerfelZylinderType::wzt200_200_200;
  double FFck = 0;
  double FFck_cube = 0;
};
KORVANT_PERSIST_CLASS(CalcParameter, TCalcParameterConcrete, void, FEs, FEcm, FTyp, FFestigkeitsklasse,
                      FWuerfelZylinderGroesse, FFck, FFck_cube);

// Input of the force distribution.
class TCalcParameterForces : public TCustomCalcParameter {
 public:
  void Assign(const TCustomCalcParameter& aSource) override;

  TCalcParameterProfil FProfile;
  // Both moduli start at zero, so they must be set before a ratio of the two is formed.
  double FEs = 0;
  double FEcm = 0;
  bool FAbweichungQuerkraftUnguenstigsteDuebel = false;
  bool FDuebelCanDruck = false;
};
KORVANT_PERSIST_CLASS(CalcParameter, TCalcParameterForces, TCustomCalcParameter, FProfile, FEs, FEcm,
                      FAbweichungQuerkraftUnguenstigsteDuebel, FDuebelCanDruck);

// Concrete input of the Eurocode family.
class TCalcParameterBetonEC : public TCustomCalcParameter {
 public:
  // A source that is not of this family, such as TCalcParameterForces, passes on only the fields
  // of the common base.
  void Assign(const TCustomCalcParameter& aSource) override;

  TCalcParameterBelastung FBelastung;
  TCalcParameterInstallationsbedingung FInst;
  TCalcParameterReinforcement FReinforcement;
  TCalcParameterConcrete FConcrete;
};
KORVANT_PERSIST_CLASS(CalcParameter, TCalcParameterBetonEC, TCustomCalcParameter, FBelastung, FInst, FReinforcement,
                      FConcrete);

// Input of the EN 1992-4 design.
class TCalcParameterEN1992_4 : public TCalcParameterBetonEC {
 public:
  // Goes through the Assign of TCalcParameterBetonEC, so the five fields below stay unchanged when
  // the source has only the concrete input.
  void Assign(const TCustomCalcParameter& aSource) override;

  double FShortTimeTemperature = 0;
  double FLongTimeTemperature = 0;
  bool FWithSustainedLoads = false;
  bool FCalcAlphaSus = true;
  double FAlphaSus = 0;
};
KORVANT_PERSIST_CLASS(CalcParameter, TCalcParameterEN1992_4, TCalcParameterBetonEC, FShortTimeTemperature,
                      FLongTimeTemperature, FWithSustainedLoads, FCalcAlphaSus, FAlphaSus);

// The parameter classes of the calculations, registered by name so that a class chosen at run
// time can be created.
inline const bool KorvantRegisteredCalcParameterClasses = [] {
  // The variable is inline, so the lambda runs once for the program however many sources include
  // this header. It runs during static initialisation; initialisers in other sources cannot rely
  // on the names being present yet. The string is the lookup key and does not follow when a class
  // is renamed.
  TCalcParameterClasses::Register("TCalcParameterForces", &CreateCalcParameterOf<TCalcParameterForces>);
  TCalcParameterClasses::Register("TCalcParameterBetonEC", &CreateCalcParameterOf<TCalcParameterBetonEC>);
  TCalcParameterClasses::Register("TCalcParameterEN1992_4", &CreateCalcParameterOf<TCalcParameterEN1992_4>);
  return true;
}();

}  // namespace korvant
