/*
 * Describes the catalogue as records joined by pointers and lists, which mappers built on
 * TGenericMapper can fill row by row. The enumerations come first because the classes use them as
 * field types and table columns can hold their ordinals. Objects refer to each other by raw
 * pointer or through shared lists, while the mapper that loaded an object owns it, so such a
 * reference is good only until that mapper clears or reloads. Ranges with a sort order are kept by
 * one helper class that mortar families and head forms both contain. The link between an article
 * and its family exists on both sides and is set through the article.
 */
#pragma once
// What the catalogue sells and shows around an anchor: pictures, product ranges, profiles,
// head forms, mortar and screw families with their articles, anchor articles, accessories,
// sieve sleeves and the material / strength-class / force-transfer lookup rows.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "catalog/DBBaseClasses.h"
#include "catalog/DuebelDBLists.h"
#include "core/EnumSet.h"

namespace korvant {

// A member's ordinal is its place in the list, counted from 0, and ReadEnumeration turns a stored
// ordinal back into the member. For an enumeration read that way, a member inserted in the middle
// would change the meaning of rows already stored, so new members belong at the end. Names count
// as well wherever CheckEnumerationTable compares them with a lookup table.
#define KORVANT_TBILDTYPE(X)                                                       \
  X(btDuebel) X(btMontage) X(btAuswahl) X(btMontageConcrete) X(btMontageSolid) \
  X(btMontagePerforated) X(btMontageAac)
KORVANT_DEFINE_ENUM(TBildType, std::uint8_t, KORVANT_TBILDTYPE);
using TBildTypeSet = TEnumSet<TBildType>;

// matOther has ordinal 0 and is the start value of the Material fields of pictures and screw
// articles.
#define KORVANT_TMATERIALTYPE(X)                                                              \
  X(matOther) X(matFV) X(matGV) X(matR) X(matHCR) X(matBSt) X(matCarbonSteel_ASTM_F_1554)     \
  X(matCarbonSteel_ASTM_A_193) X(matStainlessSteel_F593) X(matCarbonSteel_ASTM_A307)          \
  X(matCarbonSteel_ASTM_A_615) X(matCAN_CSA_G30_18) X(matZlcs) X(matDP)                       \
  X(matZincDiffusionCoating) X(matA2) X(matDV) X(matCarbonSteel_ASTM_A_449)                   \
  X(matCarbonSteel_F568M) X(matStainlessSteel_ASTM_A_193_A_193M) X(matASTM_A767)              \
  X(matASTM_A996) X(matASTM_A706) X(matASTM_B633_SC1_type3)
KORVANT_DEFINE_ENUM(TMaterialType, std::uint8_t, KORVANT_TMATERIALTYPE);
using TMaterialTypeSet = TEnumSet<TMaterialType>;

// The order is not one of strength: fkt550 has ordinal 18, fkt600 stands last with 32, and the
// Grade members lie between them. Comparing ordinals therefore says nothing about which class is
// stronger.
#define KORVANT_TFESTIGKEITSKLASSETYPE(X)                                                     \
  X(fktNone) X(fkt3_6) X(fkt4_6) X(fkt4_8) X(fkt5_6) X(fkt5_8) X(fkt6_6) X(fkt6_8) X(fkt6_9)  \
  X(fkt8_8) X(fkt10_9) X(fkt12_9) X(fkt14_9) X(fkt50) X(fkt70) X(fkt80) X(fkt400) X(fkt500)   \
  X(fkt550) X(fktGradeA) X(fktGradeB7) X(fktGrade36) X(fktGrade40) X(fktGrade60) X(fktCW)     \
  X(fktSH) X(fkt1_4529) X(fkt1_4565) X(fktGrade55) X(fktGrade105) X(fktGradeB8_B8M2)          \
  X(fktCW2) X(fkt600)
KORVANT_DEFINE_ENUM(TFestigkeitsklasseType, std::uint8_t, KORVANT_TFESTIGKEITSKLASSETYPE);
using TFestigkeitsklasseTypeSet = TEnumSet<TFestigkeitsklasseType>;

#define KORVANT_TMONTAGEART(X) X(maDurchsteck) X(maVorsteck) X(maAuto)
KORVANT_DEFINE_ENUM(TMontageArt, std::uint8_t, KORVANT_TMONTAGEART);
using TMontageArten = TEnumSet<TMontageArt>;

// Tells the article classes apart without a cast; each class derived from TArtikel sets its own
// member in its constructor.
#define KORVANT_TARTIKELTYPE(X) \
  X(atDuebelartikel) X(atZubehoerartikel) X(atSchraubenartikel) X(atMoertelartikel)
KORVANT_DEFINE_ENUM(TArtikelType, std::uint8_t, KORVANT_TARTIKELTYPE);

#define KORVANT_TMOERTELARTIKELTYPE(X) X(matKartusche) X(matPatrone)
KORVANT_DEFINE_ENUM(TMoertelartikelType, std::uint8_t, KORVANT_TMOERTELARTIKELTYPE);

// zatNone has ordinal 12, not 0. A zero value means zatReinigungsbuerste, so a field of this type
// needs an explicit start value, as TZubehoerArtikel gives it.
#define KORVANT_TZUBEHOERARTIKELTYPE(X)                                                        \
  X(zatReinigungsbuerste) X(zatMaschinenaufnahmeSechskant) X(zatMaschinenaufnahmeSDSPlus)      \
  X(zatVerlaengerungReinigungsbuerste) X(zatBuerstenschablone) X(zatMaschinensetzwerkzeug)     \
  X(zatReduzierstueck) X(zatAusblaspumpe) X(zatAuspresspistole) X(zatStatikmischer)            \
  X(zatMischerverlaengerung) X(zatInjektionsadapter) X(zatNone) X(zatSchraube)                 \
  X(zatAuspresspistolePneumatisch) X(zatDrehmomentschluessel) X(zatBohrerSDSplus)              \
  X(zatBohrerSDSmax) X(zatSiebhuelse) X(zatSystemkoffer) X(zatVerfuellset)                     \
  X(zatAuspresspistoleElektrisch) X(zatHutmutter) X(zatAbsaugglocke) X(zatHandgriff)           \
  X(zatAkkuBohrhammer)
KORVANT_DEFINE_ENUM(TZubehoerartikelType, std::uint8_t, KORVANT_TZUBEHOERARTIKELTYPE);

#define KORVANT_TWASHERUSAGETYPE(X) X(NichtErlaubt) X(Erlaubt) X(Erforderlich)
KORVANT_DEFINE_ENUM(TWasherUsageType, std::uint8_t, KORVANT_TWASHERUSAGETYPE);

#define KORVANT_THEADVERSIONS(X)                                                            \
  X(hv_None) X(hv_S) X(hv_SS) X(hv_Z) X(hv_SK_F) X(hv_P) X(hv_L) X(hv_ST_B) X(hv_ST_S)     \
  X(hv_ST_SK) X(hv_H) X(hv_I)
KORVANT_DEFINE_ENUM(THeadVersions, std::uint8_t, KORVANT_THEADVERSIONS);

// TDBProfil::GetName tests ranges of these ordinals, ptI to ptHD, ptFl to ptQuadratHohl and ptUPE
// to ptZ. A member placed inside a range takes on that range's form of designation; one added at
// the end gets an empty designation until GetName handles it.
#define KORVANT_TPROFILTYPE(X)                                                                \
  X(ptCustom) X(ptI) X(ptHEA) X(ptHEB) X(ptHEM) X(ptIPE) X(ptIPEo) X(ptIPEv) X(ptHD) X(ptFl)  \
  X(ptVierkant) X(ptRohr) X(ptRechteckHohl) X(ptQuadratHohl) X(ptUPE) X(ptU) X(ptL) X(ptZ)    \
  X(ptQuadratHohlKalt) X(ptQuadratHohlWarm) X(ptRechteckHohlKalt) X(ptRechteckHohlWarm)       \
  X(ptKreisVoll) X(ptQuadratVoll) X(ptDoppelFlachstahl) X(ptT) X(ptUserDefined) X(ptUC)
KORVANT_DEFINE_ENUM(TProfilType, std::uint8_t, KORVANT_TPROFILTYPE);
using TProfilTypes = TEnumSet<TProfilType>;

#define KORVANT_TKRAFTEINLEITUNGTYPE(X)                                                  \
  X(None) X(Wegkontrolliert) X(Kraftkontrolliert) X(Betonschraube) X(Verbundanker) \
  X(Kopfbolzen)
KORVANT_DEFINE_ENUM(TKrafteinleitungType, std::uint8_t, KORVANT_TKRAFTEINLEITUNGTYPE);

// A picture; owns its two images.
class TBild : public TDBObject {
 public:
  std::string Name;
  // Null when no image is set, which is what the blob decoders return for NULL, empty or
  // unrecognised data. The picture keeps ownership, so the pointer is good only until SetImage
  // replaces the image or the picture is destroyed.
  const TCatalogImage* Image() const { return FImage.get(); }
  const TCatalogImage* ImageSmall() const { return FImageSmall.get(); }
  // Takes ownership and frees the image held before; an empty pointer just removes it.
  void SetImage(std::unique_ptr<TCatalogImage> aImage) { FImage = std::move(aImage); }
  void SetImageSmall(std::unique_ptr<TCatalogImage> aImage) { FImageSmall = std::move(aImage); }
  // A picture whose type is never set counts as btDuebel and can therefore be the one that Bild
  // returns.
  TBildType BildTyp = TBildType::btDuebel;
  TMaterialType Material = TMaterialType::matOther;

 private:
  std::unique_ptr<TCatalogImage> FImage;
  std::unique_ptr<TCatalogImage> FImageSmall;
};

// A product range (the sales programme of some countries).
class TProduktpalette : public TDBObject {
 public:
  std::string Name;
  std::int32_t ResID = 0;
  // The initialiser runs for each object, so every range starts with an empty list of its own.
  ILandList Laender = std::make_shared<TLandList>();
  bool IsStandard = false;
};

// A connection thread diameter of an anchor article. The mapper sets ID from the row key.
class TAnschlussgewindeDurchmesser : public TDBObject {
 public:
  // Held as text, so comparing two values gives text order and not size: "10" sorts before "8".
  std::string Durchmesser;
};

// Adds nothing to the base list; it gives the element type a named list class that can serve as
// TList in TGenericMapper.
class TAnschlussgewindeDurchmesserList : public TExtendedList<TAnschlussgewindeDurchmesser> {
 public:
  using TExtendedList::TExtendedList;
};
using IAnschlussgewindeDurchmesserList = std::shared_ptr<TAnschlussgewindeDurchmesserList>;

// The product ranges of a family or head form with the sort order (and, for families, the
// automatic-selection flag) that the object has within each range.
class TProduktpaletteAssignments {
 public:
  // The reference protects the shared pointer, not the list behind it. Adding or removing through
  // it would bypass the two maps, so changes go through Add, Remove and Clear.
  const IProduktpaletteList& List() const { return FList; }
  // The map has no useful order of its own; for a sorted display, walk the list and look up each
  // range's number.
  const std::unordered_map<const TProduktpalette*, std::int32_t>& Sortorder() const {
    return FSortorder;
  }
  std::optional<std::int32_t> GetSortorder(const TProduktpalette* aProduktpalette) const;
  // False for a range that was never added.
  bool GetUseForAutoCalculation(const TProduktpalette* aProduktpalette) const;

  // Nil is ignored; a range already held keeps its entries.
  void Add(TProduktpalette* aProduktpalette, std::int32_t aSortOrder, bool aUseForAutoCalculation);
  void Remove(const TProduktpalette* aProduktpalette);
  // Drops the assignments only; the ranges themselves stay alive.
  void Clear();

 private:
  IProduktpaletteList FList = std::make_shared<TProduktPaletteList>();
  // Keyed by address, so two range objects with equal content are two entries. A range has to be
  // removed here before it is freed, or its entry would stay behind and could match a later object
  // at the same address.
  std::unordered_map<const TProduktpalette*, std::int32_t> FSortorder;
  std::unordered_map<const TProduktpalette*, bool> FUseForAutoCalculation;
};

// Base of every catalogue class with pictures.
class TPicturedDBObject : public TDBObject {
 public:
  // Holds pictures of all types in one list. Bild and Montagebild look only for btDuebel and
  // btMontage; for btMontageConcrete, btMontageSolid, btMontagePerforated or btMontageAac a caller
  // has to search this list.
  const IBildList& Bilder() const { return FBilder; }
  // The first picture of type btDuebel, nil when there is none.
  virtual TBild* Bild() const;
  // The first picture of type btMontage, nil when there is none.
  virtual TBild* Montagebild() const;
  // Null is ignored. When several pictures share a type, the accessors return the first in the
  // list, so the order of adding can decide which one is shown.
  void AddBild(TBild* aBild);
  void RemoveBild(const TBild* aBild);

 private:
  // Private, so derived classes reach the pictures through Bilder() and cannot swap the list for
  // another.
  IBildList FBilder = std::make_shared<TBildList>();
};

class TMoertelFamilie : public TPicturedDBObject {
 public:
  std::string Name;
  std::string DisplayName;
  // The family's side of the link to its articles. TMoertelArtikel::SetMoertelFamilie maintains it
  // together with the article's pointer.
  IMoertelArtikelList MoertelArtikel = std::make_shared<TMoertelartikelList>();
  const IProduktpaletteList& Produktpaletten() const { return FProduktpaletten.List(); }
  const std::unordered_map<const TProduktpalette*, std::int32_t>& Sortorder() const {
    return FProduktpaletten.Sortorder();
  }
  // Empty when the family is not assigned to that range. The number belongs to the pair of family
  // and range, so one family can stand at 1 in one range and at 7 in another.
  std::optional<std::int32_t> GetSortorder(const TProduktpalette* aProduktpalette) const {
    return FProduktpaletten.GetSortorder(aProduktpalette);
  }
  IZubehoerArtikelList ZubehoerArtikel = std::make_shared<TZubehoerartikelList>();
  bool IsSupervisor = false;
  bool IsTestversionOnly = false;

  // Changes the list only and leaves the article's own family pointer as it is. SetMoertelFamilie
  // calls it; calling it directly would leave the two sides in disagreement.
  void AddMoertelArtikel(TMoertelArtikel* aValue);
  void RemoveMoertelArtikel(const TMoertelArtikel* aValue);
  // Null is ignored, and a range already assigned keeps its first sort order and flag.
  void AddProduktpalette(TProduktpalette* aProduktpalette, std::int32_t aSortOrder,
                         bool aUseForAutoCalculation);
  void RemoveProduktpalette(const TProduktpalette* aProduktpalette);
  void ClearProduktpaletten();
  void AddZubehoerArtikel(TZubehoerArtikel* aZubehoerArtikel);
  void RemoveZubehoerArtikel(const TZubehoerArtikel* aZubehoerArtikel);
  // False both for a range assigned without the flag and for one not assigned; GetSortorder tells
  // the two cases apart.
  bool GetUseForAutoCalculation(const TProduktpalette* aProduktpalette) const;

 private:
  TProduktpaletteAssignments FProduktpaletten;
};

class TSchraubenFamilie : public TPicturedDBObject {
 public:
  std::string Name;
  ISchraubenArtikelList SchraubenArtikel = std::make_shared<TSchraubenartikelList>();

  // Called by TSchraubenArtikel::SetSchraubenFamilie, which also sets the article's pointer; on
  // its own it changes the list only.
  void AddSchraubenArtikel(TSchraubenArtikel* aValue);
  void RemoveSchraubenArtikel(const TSchraubenArtikel* aValue);
};

// An anchor head form.
class TDuebelKopfform : public TPicturedDBObject {
 public:
  std::string Name;
  TWasherUsageType WasherUsage = TWasherUsageType::NichtErlaubt;
  THeadVersions Typ = THeadVersions::hv_None;
  const IProduktpaletteList& Produktpaletten() const { return FProduktpaletten.List(); }
  const std::unordered_map<const TProduktpalette*, std::int32_t>& Sortorder() const {
    return FProduktpaletten.Sortorder();
  }
  std::optional<std::int32_t> GetSortorder(const TProduktpalette* aProduktpalette) const {
    return FProduktpaletten.GetSortorder(aProduktpalette);
  }
  bool IsStandard = false;
  // The first picture of type btAuswahl, nil when there is none.
  TBild* BildKopf() const;

  // Has no flag parameter, unlike the mortar family's method; otherwise the same rules hold for
  // null and for a range already assigned.
  void AddProduktpalette(TProduktpalette* aProduktpalette, std::int32_t aSortOrder);
  void RemoveProduktpalette(const TProduktpalette* aProduktpalette);
  void ClearProduktpaletten();

 private:
  TProduktpaletteAssignments FProduktpaletten;
};

// A steel profile.
class TDBProfil : public TDBObject {
 public:
  // The ID is 0 until it is assigned; the base LoadFromDataSet of a mapper writes the row's key
  // into it.
  TDBProfil() { ID = 0; }
  void Assign(const TDBObject& aSource) override;

  // A profile that is not loaded already counts as ptHEB, so GetName puts the series name in front
  // of its name.
  TProfilType Typ = TProfilType::ptHEB;
  double Breite = 0;
  double Hoehe = 0;
  double Dicke = 0;
  std::string Name;
  double A = 0;
  double Wy = 0;
  double Wz = 0;
  double Iy = 0;
  double Iz = 0;
  double ey = 0;

  // The designation: series name and name for the rolled series, the name alone for flats
  // and hollow sections, empty for the others.
  std::string GetName(std::string_view aProfiltypName) const;
};

// A sales article.
class TArtikel : public TDBObject {
 public:
  TArtikel() { ID = 0; }

  // A field separate from the inherited ID, which a mapper's base LoadFromDataSet fills from its
  // key column.
  std::int32_t ArtikelID = 0;
  TArtikelType ArtikelTyp = TArtikelType::atDuebelartikel;
  // Text and not a number, so leading zeros and letters are kept.
  std::string ArtikelNummer;
  std::string Name;
  std::int32_t VE = 0;
  // A plain list without sort order or flag, in contrast to the assignments that families and head
  // forms hold.
  IProduktpaletteList Produktpaletten = std::make_shared<TProduktPaletteList>();
  std::int32_t ResID = 0;
  double Gewicht = 0;
};

class TDuebelArtikel : public TArtikel {
 public:
  // Repeats the default of the base, so the tag stays right even if that default is changed.
  TDuebelArtikel() { ArtikelTyp = TArtikelType::atDuebelartikel; }

  // Read by GetTfixmax, which returns it when the thickness is not to be worked out from the
  // length.
  double tfix = 0;
  double l = 0;
  double MSU = 0;
  double dh = 0;
  double AnforderungErfuelltAb = 0;
  // Not owned and null until set, so test it before use.
  TDuebelKopfform* Kopfform = nullptr;
  IZubehoerArtikelList ZubehoerArtikelList = std::make_shared<TZubehoerartikelList>();
  IAnschlussgewindeDurchmesserList AnschlussgewindeDurchmesserList =
      std::make_shared<TAnschlussgewindeDurchmesserList>();
  double DurchmesserUScheibe = 0;
  double HoeheUScheibe = 0;

  // The greatest fixture thickness for the embedment depth, with the article's length.
  double GetTfixmax(double ahef) const;
  // Takes the length as an argument, so another length can be tried without changing the article.
  // A length or ahef of 0 or less gives the stored tfix.
  double GetTfixmax(double ahef, double aLength) const;
  // Uses the article's own length; there is no variant for another one.
  bool IsPossible(double atfix, double ahef) const;
  void AddZubehoerArtikel(TZubehoerArtikel* aValue);
  void AddAnschlussgewindeDurchmesser(TAnschlussgewindeDurchmesser* aValue);
};

class TMoertelArtikel : public TArtikel {
 public:
  TMoertelArtikel() { ArtikelTyp = TArtikelType::atMoertelartikel; }

  double Durchmesser = 0;
  std::string DurchmesserPrefix;
  // Null for an article that belongs to no family.
  TMoertelFamilie* MoertelFamilie() const { return FMoertelFamilie; }
  // Moves the article from the old family's article list to the new one's.
  void SetMoertelFamilie(TMoertelFamilie* aValue);
  double Volumen = 0;
  TMoertelartikelType MoertelTyp = TMoertelartikelType::matKartusche;
  double hef = 0;

 private:
  // Private so that the setter is the only way to change it; a direct write would leave the
  // article in the old family's list.
  TMoertelFamilie* FMoertelFamilie = nullptr;
};

class TSchraubenArtikel : public TArtikel {
 public:
  TSchraubenArtikel() { ArtikelTyp = TArtikelType::atSchraubenartikel; }

  double Durchmesser = 0;
  std::string DurchmesserPrefix;
  TMaterialType Material = TMaterialType::matOther;
  // A set, since one screw article can allow several kinds of mounting; the accessory class has
  // the same field.
  TMontageArten MontageArten;
  TSchraubenFamilie* SchraubenFamilie() const { return FSchraubenFamilie; }
  // Moves the article from the old family's article list to the new one's.
  void SetSchraubenFamilie(TSchraubenFamilie* aValue);
  double tfix = 0;
  double TInst = 0;

 private:
  TSchraubenFamilie* FSchraubenFamilie = nullptr;
};

class TZubehoerArtikel : public TArtikel {
 public:
  TZubehoerArtikel() { ArtikelTyp = TArtikelType::atZubehoerartikel; }

  double DurchmesserMin = 0;
  double DurchmesserMax = 0;
  std::string DurchmesserPrefix;
  // This class derives from TArtikel and not from TPicturedDBObject, so it carries its own picture
  // list and methods. A change to the picture handling there does not reach this class.
  const IBildList& Bilder() const { return FBilder; }
  TMontageArten MontageArten;
  TZubehoerartikelType ZubehoerTyp = TZubehoerartikelType::zatNone;
  double Groesse = 0;
  double ScheibenDicke = 0;
  // Accessories of this accessory. Nothing prevents a chain that leads back to its start, so a
  // recursive walk has to remember what it has visited.
  IZubehoerArtikelList ZubehoerartikelList = std::make_shared<TZubehoerartikelList>();
  // The first picture of type btDuebel, nil when there is none.
  TBild* Bild() const;

  void AddBild(TBild* aBild);
  void RemoveBild(const TBild* aBild);
  void AddZubehoerArtikel(TZubehoerArtikel* aValue);

 private:
  IBildList FBilder = std::make_shared<TBildList>();
};

// A sieve sleeve.
class TSiebhuelse : public TDBObject {
 public:
  TSiebhuelse() { ID = 0; }
  // Copies name and sizes and appends the source's articles, pictures and ranges.
  void Assign(const TDBObject& aSource) override;

  // The class has no Add methods; its three lists are filled through these getters or by Assign.
  // The getters give the shared pointer itself, so whoever copies it sees later changes.
  const IArtikelList& Artikel() const { return FArtikel; }
  double Aussendurchmesser = 0;
  const IBildList& Bilder() const { return FBilder; }
  double Laenge = 0;
  std::string Name;
  const IProduktpaletteList& Produktpaletten() const { return FProduktpaletten; }
  // The first picture of type btDuebel, nil when there is none.
  TBild* Bild() const;

 private:
  // Each sleeve creates its own three lists, which is why Assign copies entries and not list
  // pointers.
  IArtikelList FArtikel = std::make_shared<TArtikelList>();
  IBildList FBilder = std::make_shared<TBildList>();
  IProduktpaletteList FProduktpaletten = std::make_shared<TProduktPaletteList>();
};

// Like the other list classes here, a named type for the element class and no behaviour of its
// own.
class TSiebhuelseList : public TExtendedList<TSiebhuelse> {
 public:
  using TExtendedList::TExtendedList;
};
using ISiebhuelseList = std::shared_ptr<TSiebhuelseList>;

// Lookup rows mirroring catalogue tables: Value is the member's ordinal.
class TDBMaterial : public TDBObject {
 public:
  // Separate from the inherited ID. EnumFromOrdinal<TMaterialType> turns it into the member: 3 is
  // matR.
  std::int32_t Value = 0;
  std::string Name;
};

class TDBFestigkeitsklasse : public TDBObject {
 public:
  // An ordinal of TFestigkeitsklasseType, not a strength: 9 is fkt8_8.
  std::int32_t Value = 0;
  std::string Name;
};

class TKrafteinleitung : public TDBObject {
 public:
  // An ordinal of TKrafteinleitungType: 0 is None and 3 is Betonschraube.
  std::int32_t Value = 0;
  std::string Name;
};

class TKrafteinleitungList : public TExtendedList<TKrafteinleitung> {
 public:
  using TExtendedList::TExtendedList;
};
using IKrafteinleitungList = std::shared_ptr<TKrafteinleitungList>;

}  // namespace korvant
