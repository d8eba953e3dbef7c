#pragma once
// The anchor product model: the abstract anchors TCustomDuebel and TCustomDuebelEU (one
// diameter, one embedment depth, sold as articles, in a group of a family), the families and
// groups, anchor rods, the seismic data of the concrete assessment and the designation utility.

#include <array>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/DBBaseMaterial.h"
#include "catalog/DuebelDBBaseTypes.h"
#include "catalog/DuebelList.h"
#include "core/ValueTypes.h"

namespace korvant {

#define KORVANT_TBOHRVERFAHRENTYPE(X)                                                      \
  X(bvtHammerbohren) X(bvtDiamantbohren) X(bvtDrehbohren) X(bvtHohlbohren)                 \
  X(bvtPressluftbohren) X(bvtSchlagbohren) X(bvtHammerbohrenMitPorenbetonstoeszel)         \
  X(bvtSaugbohren) X(bvtKernbohren)
KORVANT_DEFINE_ENUM(TBohrverfahrenType, std::uint8_t, KORVANT_TBOHRVERFAHRENTYPE);
using TBohrverfahrenTypeSet = TEnumSet<TBohrverfahrenType>;

#define KORVANT_TREINIGUNGSTYPE(X) X(rtStandard) X(rtPremium) X(rtNone) X(rtAuto)
KORVANT_DEFINE_ENUM(TReinigungsType, std::uint8_t, KORVANT_TREINIGUNGSTYPE);

#define KORVANT_TERDBEBENLEISTUNGSKATEGORIETYPE(X) X(elktC1) X(elktC2)
KORVANT_DEFINE_ENUM(TErdbebenLeistungskategorieType, std::uint8_t,
                    KORVANT_TERDBEBENLEISTUNGSKATEGORIETYPE);

#define KORVANT_TFEUERWIDERSTAND(X) \
  X(feuNone) X(feuR30) X(feuR60) X(feuR90) X(feuR120) X(feuR180) X(feuR240)
KORVANT_DEFINE_ENUM(TFeuerwiderstand, std::uint8_t, KORVANT_TFEUERWIDERSTAND);
using TFeuerwiderstaende = TEnumSet<TFeuerwiderstand>;

#define KORVANT_TVERFAHRENSELECT(X)                                                           \
  X(veAll) X(veKappa) X(veCCDeutsch) X(veCCEuropa) X(veCCEuropaB) X(veCCEuropaC)              \
  X(veOhneZulassung) X(veETAG020) X(veTR029) X(veCenTS_1992_4_4A) X(veETAG029A) X(veNone)     \
  X(veCenTS_1992_4_2) X(veCenTS_1992_4_5) X(veACI318) X(veSA_TS_101_Mechanisch)               \
  X(veSA_TS_101_Chemisch) X(veEN1992_4Mechanisch) X(veEN1992_4Chemisch) X(veRebar)            \
  X(veEN1992_4_G3)
KORVANT_DEFINE_ENUM(TVerfahrenSelect, std::uint8_t, KORVANT_TVERFAHRENSELECT);
using TVerfahrenSet = TEnumSet<TVerfahrenSelect>;

class TDuebelUtils {
 public:
  // The number in a diameter designation ("M12" -> 12, "M12,5" -> 12.5). Reading stops at the
  // first character after the number that is neither a digit nor a separator, so "M10x1.25"
  // gives 10. 0 when there is no number.
  static double DiameterToFloat(std::string_view aDiameter);
};

class TCustomTemperaturbereich;
class TFamilie;
class TGruppe;

// An anchor product. Abstract: only the assessment-specific descendants are instantiated.
class TCustomDuebel : public TDBObject {
 public:
  TCustomDuebel() { ID = 0; }

  // Copies the anchor's data; the catalogue lists are shared with the source.
  void Assign(const TDBObject& aSource) override;
  virtual double GetdfDurchsteck() const = 0;
  virtual double GetdfVorsteck() const = 0;
  virtual void SetdfDurchsteck(double) {}
  virtual void SetdfVorsteck(double) {}
  virtual double GetKerndurchmesser() const = 0;
  virtual TVerfahrenSelect GetVerfahren() const = 0;
  // The accessories of the family and the anchor-specific ones, without repetition; a new list.
  virtual IZubehoerArtikelList GetZubehoerArtikel() const;

  std::string Bezeichnung;
  bool Visible = false;
  bool SupervisorOnly = false;
  TMaterialType Material = TMaterialType::matOther;
  TFestigkeitsklasseType Festigkeitsklasse = TFestigkeitsklasseType::fktNone;
  TMontageArten Montagearten;
  IDuebelArtikelList DuebelArtikel;
  IDuebelKopfformList DuebelKopfformen;
  TMoertelFamilie* MoertelFamilie = nullptr;
  ISchraubenfamilieList SchraubenFamilien;
  IProgrammList Programmeignungen;
  TGruppe* Gruppe() const { return FGruppe; }
  // Moves the anchor from the old group's anchor list to the new one's.
  void SetGruppe(TGruppe* aGruppe);
  TGUID GUID;
  IAnkerstangeList Ankerstangen;
  TSiebhuelse* Siebhuelse = nullptr;
  IBohrverfahren_ReinigungstypList Bohrverfahren_Reinigungstyp;
  bool IsDemontierbar = false;
  bool WassergefuelltesBohrloch = false;

  // The group's family; nil without group.
  TFamilie* Familie() const;
  // The family's product ranges; nil without family.
  IProduktpaletteList Produktpaletten() const;

  // Appends to the anchor's own accessory list when it exists.
  void AddZubehoerArtikel(TZubehoerArtikel* aZubehoerArtikel);
  const IZubehoerArtikelList& GetOwnZubehoerArtikelList() const { return FZubehoerArtikel; }
  // Makes the list the anchor-specific accessory list; nil is ignored.
  void AddDuebelZubehoerArtikelList(IZubehoerArtikelList aZubehoerArtikelList);
  const IZubehoerArtikelList& GetCustomDuebelZubehoerArtikelList() const {
    return FDuebelZubehoerArtikelList;
  }

  // Pictures of a type from the given head form (when the anchor lists it), the anchor's first
  // head form, its group or its family, whichever has some first; nil when none has.
  IBildList GetFirstBildList(const TDuebelKopfform* aDuebelKopfform, TBildType aBildType) const;
  TBild* GetFirstBild(const TDuebelKopfform* aDuebelKopfform, TBildType aBildType) const;
  // As GetFirstBild, preferring a picture of the anchor's material.
  TBild* GetBild(const TDuebelKopfform* aDuebelKopfform, TBildType aBildType) const;

  bool IsEdelstahl() const;
  // The family is a bonded-anchor family; false without family.
  bool IsAdhesiveAnchor() const;
  // The family is not a bonded-anchor family; false without family.
  bool IsMechanicalAnchor() const;

 private:
  IZubehoerArtikelList FZubehoerArtikel;
  IZubehoerArtikelList FDuebelZubehoerArtikelList;
  TGruppe* FGruppe = nullptr;
};

// A factory of one anchor class: the anchor mappers create anchors of the class that a
// catalogue row names through it, and register their mapper under it.
using TCustomDuebelClass = std::unique_ptr<TCustomDuebel> (*)();

template <typename T>
std::unique_ptr<TCustomDuebel> CreateDuebel() {
  return std::make_unique<T>();
}

// An anchor with the data of the European assessments. Still abstract.
class TCustomDuebelEU : public TCustomDuebel {
 public:
  TCustomDuebelEU();

  void Assign(const TDBObject& aSource) override;
  double GetdfDurchsteck() const override { return dfDurchsteck; }
  double GetdfVorsteck() const override { return dfVorsteck; }
  void SetdfDurchsteck(double aValue) override { dfDurchsteck = aValue; }
  void SetdfVorsteck(double aValue) override { dfVorsteck = aValue; }
  double GetKerndurchmesser() const override { return Kerndurchmesser; }
  // Special accessories, then those of the family, then the anchor-specific ones.
  IZubehoerArtikelList GetZubehoerArtikel() const override;

  // Characteristic ultimate and yield strength of the strength class, N/mm²; 0 when unknown.
  virtual double Getfuk() const;
  virtual double Getfyk() const;
  virtual double GetEinspannstelle() const { return 0.5; }
  virtual void SetEinspannstelle(double) {}
  virtual std::string GetVerfahrenAsString() const = 0;
  virtual bool GetIsGeeignetFuerSeismicKategorie(TErdbebenLeistungskategorieType) const {
    return false;
  }
  virtual TBohrverfahrenTypeSet GetSeismicBohrverfahren() const { return {}; }
  virtual const TCustomTemperaturbereich* GetTemperaturbereich(double) const { return nullptr; }
  // Display name: mortar family, name (or the group's), diameter and sieve sleeve.
  virtual std::string GetName(std::string_view aName) const;

  std::string Durchmesser;
  double Kerndurchmesser = 0;
  double TInst = 0;
  double Tmax = 0;
  double Spannungsquerschnitt = 0;
  bool IsMehrfachbefestigung = false;
  bool GeeignetFuerAbstandsMontage = false;
  bool IsKlemmung = false;
  double Bohrernenndurchmesser = 0;
  double hef = 0;
  double le = 0;
  double dfVorsteck = 0;
  double dfDurchsteck = 0;
  double hnom = 0;
  TBohrverfahrenTypeSet BohrverfahrenTypeSet;
  TDBBaseMaterial* BaseMaterial = nullptr;
  const IDBBaseMaterialStrengthList& BaseMaterialStrengths() const { return FBaseMaterialStrengths; }
  TFeuerwiderstaende Feuerwiderstaende;
  bool GeeignetFuerSeismic = false;
  TCustomDuebelEU* PartnerDuebel = nullptr;
  std::vector<TCustomDuebelEU*> PartnerDuebelVerankerungstiefe;
  TReinigungsType ReinigungsTyp = TReinigungsType::rtStandard;
  IZubehoerArtikelList SpezialZubehoerartikel;
  double Apr_req = 0;
  bool GeeignetFuerDynamic = false;

  // Short display name: mortar family, name (or the family's) and sieve sleeve.
  std::string GetShortName(std::string_view aName) const;
  double DurchmesserAsFloat() const { return TDuebelUtils::DiameterToFloat(Durchmesser); }
  bool IsBeton() const;
  bool IsBetonGerissen() const;
  bool IsBetonUngerissen() const;
  // "./S", "./A4" ... for the materials that have a short designation, else empty.
  std::string MaterialToString() const { return MaterialToString(Material); }
  static std::string MaterialToString(TMaterialType aMaterial);
  // "-" for none, "8.8", "10.9", "500" ... up to fkt550, empty for the later classes.
  std::string FestigkeitsklasseToString() const {
    return FestigkeitsklasseToString(Festigkeitsklasse);
  }
  static std::string FestigkeitsklasseToString(TFestigkeitsklasseType aFestigkeitsklasse);
  // The group's bonded flag; false without group.
  bool IsVerbund() const;

  // Characteristic strengths of a strength class, N/mm²; 0 for the classes without values.
  static double fukOf(TFestigkeitsklasseType aFestigkeitsklasse);
  static double fykOf(TFestigkeitsklasseType aFestigkeitsklasse);

 private:
  IDBBaseMaterialStrengthList FBaseMaterialStrengths;
};

// An anchor family.
class TFamilie : public TDBObject {
 public:
  const std::string& Name() const { return FName; }
  // Sets the translated name to the same text.
  void SetName(std::string aValue);
  std::string NameTranslated;
  const IGruppeList& Gruppen() const { return FGruppen; }
  const IBildList& Bilder() const { return FBilder; }
  bool IsInnengewinde = false;
  bool IsVerbund = false;
  const IProduktpaletteList& Produktpaletten() const { return FProduktpaletten.List(); }
  const std::unordered_map<const TProduktpalette*, std::int32_t>& Sortorder() const {
    return FProduktpaletten.Sortorder();
  }
  std::optional<std::int32_t> GetSortorder(const TProduktpalette* aProduktpalette) const {
    return FProduktpaletten.GetSortorder(aProduktpalette);
  }
  IZubehoerArtikelList Zubehoerartikel = std::make_shared<TZubehoerartikelList>();
  TKrafteinleitungType Krafteinleitung = TKrafteinleitungType::None;
  std::string DisplayName;
  bool IsTestversionOnly = false;
  // The first picture of type btDuebel, nil when there is none.
  TBild* Bild() const;

  void AddBild(TBild* aBild);
  void RemoveBild(const TBild* aBild);
  void AddGruppe(TGruppe* aGruppe);
  void RemoveGruppe(const TGruppe* aGruppe);
  void AddProduktpalette(TProduktpalette* aProduktpalette, std::int32_t aSortOrder,
                         bool aUseForAutoCalculation);
  void RemoveProduktpalette(const TProduktpalette* aProduktpalette);
  void ClearProduktpaletten();
  void AddZubehoerArtikel(TZubehoerArtikel* aZubehoerArtikel);
  void RemoveZubehoerArtikel(const TZubehoerArtikel* aZubehoerArtikel);
  bool GetUseForAutoCalculation(const TProduktpalette* aProduktpalette) const;

 private:
  std::string FName;
  IGruppeList FGruppen = std::make_shared<TGruppeList>();
  IBildList FBilder = std::make_shared<TBildList>();
  TProduktpaletteAssignments FProduktpaletten;
};

// An anchor group within a family.
class TGruppe : public TDBObject {
 public:
  const std::string& Name() const { return FName; }
  // Sets the translated name to the same text.
  void SetName(std::string aValue);
  std::string NameTranslated;
  TFamilie* Familie() const { return FFamilie; }
  // Moves the group from the old family's group list to the new one's.
  void SetFamilie(TFamilie* aFamilie);
  const IBildList& Bilder() const { return FBilder; }
  std::string DisplayName;
  IDokumentNummerList Dokumente = std::make_shared<TDokumentNummerList>();
  const IDuebelList& Duebel() const { return FDuebel; }
  bool IsSupervisor = false;
  bool IsTestversionOnly = false;

  // The first picture of type btDuebel, nil when there is none.
  TBild* Bild() const;
  // The head forms (screw families) of the group's anchors, without repetition; a new list.
  IDuebelKopfformList DuebelKopfformen() const;
  ISchraubenfamilieList SchraubenFamilien() const;
  // The family's; nil (false) without family.
  IProduktpaletteList Produktpaletten() const;
  bool IsVerbund() const;

  void AddBild(TBild* aBild);
  void RemoveBild(const TBild* aBild);
  void AddDuebel(TCustomDuebel* aDuebel);
  void RemoveDuebel(const TCustomDuebel* aDuebel);

 private:
  std::string FName;
  TFamilie* FFamilie = nullptr;
  IBildList FBilder = std::make_shared<TBildList>();
  IDuebelList FDuebel = std::make_shared<TDuebelList>();
};

// An anchor rod that goes with anchors.
class TAnkerstange : public TDBObject {
 public:
  TAnkerstange() { ID = 0; }
  // Copies name, group, material and class; appends the source's lists to its own.
  void Assign(const TDBObject& aSource) override;

  std::string Name;
  TGruppe* Gruppe = nullptr;
  TMaterialType Material = TMaterialType::matOther;
  TFestigkeitsklasseType Festigkeitsklasse = TFestigkeitsklasseType::fktNone;
  const IBildList& Bilder() const { return FBilder; }
  IAnkerstangeDurchmesserList Durchmesser = std::make_shared<TAnkerstangeDurchmesserList>();
  IProduktpaletteList Produktpaletten = std::make_shared<TProduktPaletteList>();

 private:
  IBildList FBilder = std::make_shared<TBildList>();
};

// One diameter of an anchor rod.
class TAnkerstangeDurchmesser : public TDBObject {
 public:
  TAnkerstangeDurchmesser() { ID = 0; }

  std::int32_t AnkerstangeID = 0;
  std::string Durchmesser;
  double Kerndurchmesser = 0;
  double Spannungsquerschnitt = 0;
  double NRks = 0;
  double VRks = 0;
  double MRks = 0;
  double dnom = 0;
  IDuebelArtikelList DuebelArtikel = std::make_shared<TDuebelartikelList>();
  IZubehoerArtikelList Zubehoerartikel = std::make_shared<TZubehoerartikelList>();

  double DurchmesserAsFloat() const { return TDuebelUtils::DiameterToFloat(Durchmesser); }
  void AddZubehoerArtikel(TZubehoerArtikel* aValue);
  void RemoveZubehoerArtikel(const TZubehoerArtikel* aValue);
};

// Seismic data of the concrete assessment.
class TSeismicBetonEC : public TDBObject {
 public:
  void Assign(const TDBObject& aSource) override;

  bool GeeignetFuerSeismicC1 = false;
  bool GeeignetFuerSeismicC2 = false;
  double NRks0Seis_C1 = 0;
  double NRks0Seis_C2 = 0;
  // Annular-gap reduction factors, with and without hole clearance.
  double AlphaGap_Ns_Lochspiel = 0;
  double AlphaGap_Ns_KeinLochspiel = 0;
  double AlphaGap_Np_Lochspiel = 0;
  double AlphaGap_Np_KeinLochspiel = 0;
  double AlphaGap_Nc_Lochspiel = 0;
  double AlphaGap_Nc_KeinLochspiel = 0;
  double AlphaGap_Nsp_Lochspiel = 0;
  double AlphaGap_Nsp_KeinLochspiel = 0;
  double AlphaGap_Vs_Lochspiel = 0;
  double AlphaGap_Vs_KeinLochspiel = 0;
  double AlphaGap_Vc_Lochspiel = 0;
  double AlphaGap_Vc_KeinLochspiel = 0;
  double AlphaGap_Vcp_Lochspiel = 0;
  double AlphaGap_Vcp_KeinLochspiel = 0;
  // Seismic reduction factors for a single anchor and a group.
  double AlphaSeis_Ns_Einzel = 0;
  double AlphaSeis_Ns_Gruppe = 0;
  double AlphaSeis_Np_Einzel = 0;
  double AlphaSeis_Np_Gruppe = 0;
  double AlphaSeis_Nc_Einzel = 0;
  double AlphaSeis_Nc_Gruppe = 0;
  double AlphaSeis_Nsp_Einzel = 0;
  double AlphaSeis_Nsp_Gruppe = 0;
  double AlphaSeis_Vs_Einzel = 0;
  double AlphaSeis_Vs_Gruppe = 0;
  double AlphaSeis_Vc_Einzel = 0;
  double AlphaSeis_Vc_Gruppe = 0;
  double AlphaSeis_Vcp_Einzel = 0;
  double AlphaSeis_Vcp_Gruppe = 0;
  TBohrverfahrenTypeSet Bohrverfahren;
};

}  // namespace korvant
