/*
 * Implements copying, naming and lookup for the catalogue's anchors and for the groups and
 * families above them. An anchor points to its group and the group to its family; questions such
 * as whether an anchor is bonded climb this chain and yield null or false where a link is missing.
 * SetGruppe and SetFamilie keep these pointers in step with the parents' lists. The Assign methods
 * let their base copy first, then copy their own fields if the source has a matching type.
 */
#include "catalog/CustomDuebel.h"

#include "core/FormatSettings.h"

namespace korvant {

// ---- designation utility ----------------------------------------------------------------

double TDuebelUtils::DiameterToFloat(std::string_view aDiameter) {
  // The number is rebuilt with the separator currently in force, so that TryStrToFloat can read it
  // whichever of comma or point the catalogue text uses.
  const char separator = FormatSettings().DecimalSeparator;
  std::string number;
  bool digitSeen = false;
  // Characters before the first digit are skipped and the first other character after a digit ends
  // the scan. With a decimal comma in force, "M10.5" is collected as "10,5" and returns 10.5;
  // "M10x1.25" returns 10.
  for (const char c : aDiameter) {
    if (c >= '0' && c <= '9') {
      number += c;
      digitSeen = true;
    } else if (c == ',' || c == '.') {
      number += separator;
    } else if (digitSeen) {
      // "M10x1.25": the pitch after the x is no part of the diameter.
      break;
    }
  }
  // A text that does not read as a number gives 0.0 instead of an error, so callers have to treat
  // 0 as unknown.
  return TryStrToFloat(number).value_or(0.0);
}

// ---- TCustomDuebel ----------------------------------------------------------------------

void TCustomDuebel::Assign(const TDBObject& aSource) {
  TDBObject::Assign(aSource);
  const auto* src = dynamic_cast<const TCustomDuebel*>(&aSource);
  // A source of another kind has only its base part copied. Assigning an object to itself stops
  // here.
  if (src == nullptr || src == this) return;
  Bezeichnung = src->Bezeichnung;
  Visible = src->Visible;
  SupervisorOnly = src->SupervisorOnly;
  Material = src->Material;
  Festigkeitsklasse = src->Festigkeitsklasse;
  Montagearten = src->Montagearten;
  DuebelArtikel = src->DuebelArtikel;
  // This assigns the list handle, so both anchors then share one list object.
  FDuebelZubehoerArtikelList = src->FDuebelZubehoerArtikelList;
  DuebelKopfformen = src->DuebelKopfformen;
  SchraubenFamilien = src->SchraubenFamilien;
  Programmeignungen = src->Programmeignungen;
  Ankerstangen = src->Ankerstangen;
  Bohrverfahren_Reinigungstyp = src->Bohrverfahren_Reinigungstyp;
  // GetZubehoerArtikel builds a new list, so the copy can take further articles through
  // AddZubehoerArtikel without changing the source. The articles themselves are still shared
  // pointers to the same objects.
  FZubehoerArtikel = src->GetZubehoerArtikel();
  MoertelFamilie = src->MoertelFamilie;
  FGruppe = src->FGruppe;  // a copy does not join the group's anchor list
  Siebhuelse = src->Siebhuelse;
  GUID = src->GUID;
  IsDemontierbar = src->IsDemontierbar;
  WassergefuelltesBohrloch = src->WassergefuelltesBohrloch;
}

IZubehoerArtikelList TCustomDuebel::GetZubehoerArtikel() const {
  // A fresh list is built on each call, first from the family and then from the anchor's own list.
  // Callers may change the result without touching either of them.
  auto result = std::make_shared<TZubehoerartikelList>();
  if (const TFamilie* familie = Familie()) result->AddAllNew(familie->Zubehoerartikel);
  if (FDuebelZubehoerArtikelList) result->AddAllNew(FDuebelZubehoerArtikelList);
  return result;
}

void TCustomDuebel::SetGruppe(TGruppe* aGruppe) {
  // Without this test, setting the same group again would remove the anchor and append it anew,
  // changing its place in the group's list.
  if (aGruppe == FGruppe) return;
  // Leaves the old group before joining the new one, so that the anchor is not listed in two
  // groups. Passing null only detaches it.
  if (FGruppe != nullptr) FGruppe->RemoveDuebel(this);
  if (aGruppe != nullptr) aGruppe->AddDuebel(this);
  FGruppe = aGruppe;
}

TFamilie* TCustomDuebel::Familie() const { return FGruppe ? FGruppe->Familie() : nullptr; }

IProduktpaletteList TCustomDuebel::Produktpaletten() const {
  // Null means that the anchor has no family, which differs from a family with an empty list;
  // callers must test for it.
  const TFamilie* familie = Familie();
  return familie ? familie->Produktpaletten() : nullptr;
}

void TCustomDuebel::AddZubehoerArtikel(TZubehoerArtikel* aZubehoerArtikel) {
  if (aZubehoerArtikel != nullptr && FZubehoerArtikel) FZubehoerArtikel->Add(aZubehoerArtikel);
}

void TCustomDuebel::AddDuebelZubehoerArtikelList(IZubehoerArtikelList aZubehoerArtikelList) {
  // Replaces the current list rather than extending it; a null argument keeps the list already
  // held.
  if (aZubehoerArtikelList) FDuebelZubehoerArtikelList = std::move(aZubehoerArtikelList);
}

IBildList TCustomDuebel::GetFirstBildList(const TDuebelKopfform* aDuebelKopfform,
                                          TBildType aBildType) const {
  // Turns both a missing list and a list without pictures of the type into null, so that each step
  // below can simply fall through to the next source.
  const auto picturesOf = [aBildType](const IBildList& bilder) -> IBildList {
    if (!bilder) return nullptr;
    auto result = bilder->GetByTyp(aBildType);
    return result->IsEmpty() ? nullptr : result;
  };
  // The sources are tried from the most specific to the most general: the requested head form, the
  // anchor's first head form, the group, the family. If neither head form has a picture of the
  // type but the group has two, the group's two are returned and the family is not asked.
  if (aDuebelKopfform != nullptr && DuebelKopfformen) {
    // Looked up by ID in this anchor's own list, so an equal head form held as another object
    // still matches, and one this anchor does not have is passed over.
    if (const TDuebelKopfform* listed = DuebelKopfformen->GetDuebelKopfformByID(aDuebelKopfform->ID))
      if (auto result = picturesOf(listed->Bilder())) return result;
  }
  if (DuebelKopfformen && !DuebelKopfformen->IsEmpty())
    if (auto result = picturesOf(DuebelKopfformen->First()->Bilder())) return result;
  if (FGruppe != nullptr)
    if (auto result = picturesOf(FGruppe->Bilder())) return result;
  if (const TFamilie* familie = Familie())
    if (auto result = picturesOf(familie->Bilder())) return result;
  return nullptr;
}

TBild* TCustomDuebel::GetFirstBild(const TDuebelKopfform* aDuebelKopfform,
                                   TBildType aBildType) const {
  // Takes the first picture regardless of material; GetBild is the variant that looks at the
  // material.
  const IBildList list = GetFirstBildList(aDuebelKopfform, aBildType);
  return list ? list->FirstOrDefault() : nullptr;
}

TBild* TCustomDuebel::GetBild(const TDuebelKopfform* aDuebelKopfform, TBildType aBildType) const {
  const IBildList list = GetFirstBildList(aDuebelKopfform, aBildType);
  if (!list || list->IsEmpty()) return nullptr;
  // Prefers the picture made for this anchor's material. If none matches, any picture of the right
  // type is better than nothing, so the first one is used.
  if (TBild* byMaterial = list->GetBildByMaterial(Material)) return byMaterial;
  return list->First();
}

bool TCustomDuebel::IsEdelstahl() const {
  using M = TMaterialType;
  return Material == M::matR || Material == M::matHCR || Material == M::matStainlessSteel_F593 ||
         Material == M::matA2;
}

bool TCustomDuebel::IsAdhesiveAnchor() const {
  // Without a family both this and IsMechanicalAnchor return false, so neither may be used as the
  // negation of the other.
  const TFamilie* familie = Familie();
  return familie != nullptr && familie->IsVerbund;
}

bool TCustomDuebel::IsMechanicalAnchor() const {
  const TFamilie* familie = Familie();
  return familie != nullptr && !familie->IsVerbund;
}

// ---- TCustomDuebelEU --------------------------------------------------------------------

TCustomDuebelEU::TCustomDuebelEU()
    : FBaseMaterialStrengths(std::make_shared<TDBBaseMaterialStrengthList>()) {}

void TCustomDuebelEU::Assign(const TDBObject& aSource) {
  // The common fields, including the group pointer, are copied by the base class; this method adds
  // the EU values.
  TCustomDuebel::Assign(aSource);
  const auto* src = dynamic_cast<const TCustomDuebelEU*>(&aSource);
  if (src == nullptr || src == this) return;
  Durchmesser = src->Durchmesser;
  Kerndurchmesser = src->Kerndurchmesser;
  TInst = src->TInst;
  Tmax = src->Tmax;
  Spannungsquerschnitt = src->Spannungsquerschnitt;
  IsMehrfachbefestigung = src->IsMehrfachbefestigung;
  GeeignetFuerAbstandsMontage = src->GeeignetFuerAbstandsMontage;
  IsKlemmung = src->IsKlemmung;
  Bohrernenndurchmesser = src->Bohrernenndurchmesser;
  hef = src->hef;
  le = src->le;
  dfVorsteck = src->GetdfVorsteck();
  dfDurchsteck = src->GetdfDurchsteck();
  hnom = src->hnom;
  BohrverfahrenTypeSet = src->BohrverfahrenTypeSet;
  Feuerwiderstaende = src->Feuerwiderstaende;
  GeeignetFuerSeismic = src->GeeignetFuerSeismic;
  ReinigungsTyp = src->ReinigungsTyp;
  BaseMaterial = src->BaseMaterial;
  PartnerDuebel = src->PartnerDuebel;
  SpezialZubehoerartikel = src->SpezialZubehoerartikel;
  Apr_req = src->Apr_req;
  GeeignetFuerDynamic = src->GeeignetFuerDynamic;
  // The strengths are copied into this anchor's own list, which the constructor created. The self
  // test above is essential: clearing first would otherwise empty the very list that is to be
  // copied.
  FBaseMaterialStrengths->Clear();
  FBaseMaterialStrengths->AddRange(*src->FBaseMaterialStrengths);
  PartnerDuebelVerankerungstiefe = src->PartnerDuebelVerankerungstiefe;
}

IZubehoerArtikelList TCustomDuebelEU::GetZubehoerArtikel() const {
  // Differs from the base version by putting the special accessories ahead of those of the family
  // and the anchor.
  auto result = std::make_shared<TZubehoerartikelList>();
  if (SpezialZubehoerartikel) result->AddAllNew(SpezialZubehoerartikel);
  if (const TFamilie* familie = Familie()) result->AddAllNew(familie->Zubehoerartikel);
  if (GetCustomDuebelZubehoerArtikelList())
    result->AddAllNew(GetCustomDuebelZubehoerArtikelList());
  return result;
}

double TCustomDuebelEU::fukOf(TFestigkeitsklasseType aFestigkeitsklasse) {
  using F = TFestigkeitsklasseType;
  // For bolt classes written as two numbers, the first times 100 is the tensile strength in N/mm²:
  // 8.8 gives 800. The second number plays no part, so 4.6 and 4.8 share 400.
  switch (aFestigkeitsklasse) {
    case F::fkt3_6: return 300;
    case F::fkt4_6: case F::fkt4_8: return 400;
    case F::fkt5_6: case F::fkt5_8: return 500;
    case F::fkt6_6: case F::fkt6_8: case F::fkt6_9: return 600;
    case F::fkt8_8: return 800;
    case F::fkt10_9: return 1000;
    case F::fkt12_9: return 1200;
    case F::fkt14_9: return 1400;
    // The stainless classes 50, 70 and 80 state a tenth of the tensile strength, so 70 gives 700.
    case F::fkt50: return 500;
    case F::fkt70: return 700;
    case F::fkt80: return 800;
    // From here the number in the name is the yield strength returned by fykOf, and the tensile
    // value lies above it: class 500 yields at 500 and has 525 here.
    case F::fkt400: return 450;
    case F::fkt500: return 525;
    case F::fkt550: return 594;
    case F::fkt1_4529: return 650;
    case F::fkt1_4565: return 800;
    case F::fkt600: return 648;
    // Classes without an entry give 0, in fykOf too. A caller that divides by the result must
    // check for it.
    default: return 0;
  }
}

double TCustomDuebelEU::fykOf(TFestigkeitsklasseType aFestigkeitsklasse) {
  using F = TFestigkeitsklasseType;
  // For two-number classes the yield strength is the product of both numbers times 10: 8.8 gives 8
  // x 8 x 10 = 640, and 10.9 gives 900. A new class needs an entry in both tables.
  switch (aFestigkeitsklasse) {
    case F::fkt3_6: return 180;
    case F::fkt4_6: return 240;
    case F::fkt4_8: return 320;
    case F::fkt5_6: return 300;
    case F::fkt5_8: return 400;
    case F::fkt6_6: return 360;
    case F::fkt6_8: return 480;
    case F::fkt6_9: return 540;
    case F::fkt8_8: return 640;
    case F::fkt10_9: return 900;
    case F::fkt12_9: return 1080;
    case F::fkt14_9: return 1260;
    // The yield strengths of the stainless classes do not follow from their names and are plain
    // table values.
    case F::fkt50: return 210;
    case F::fkt70: return 450;
    case F::fkt80: return 600;
    case F::fkt400: return 400;
    case F::fkt500: return 500;
    case F::fkt550: return 550;
    case F::fkt1_4529: return 300;
    case F::fkt1_4565: return 420;
    case F::fkt600: return 600;
    default: return 0;
  }
}

double TCustomDuebelEU::Getfuk() const { return fukOf(Festigkeitsklasse); }

double TCustomDuebelEU::Getfyk() const { return fykOf(Festigkeitsklasse); }

// Joins mortar, name, diameter and sleeve. With mortar "A", group "B", diameter "M12" and sleeve
// "C" the result is "A + B M12 + C". A given aName replaces only the group's name, not the other
// parts.
std::string TCustomDuebelEU::GetName(std::string_view aName) const {
  std::string result;
  if (MoertelFamilie != nullptr) result += MoertelFamilie->Name + " + ";
  if (!aName.empty())
    result += aName;
  else if (Gruppe() != nullptr)
    result += Gruppe()->NameTranslated;
  result += ' ';
  result += Durchmesser;
  // A sleeve named "-" stands for no sleeve and is left out.
  if (Siebhuelse != nullptr && Siebhuelse->Name != "-") result += " + " + Siebhuelse->Name;
  return result;
}

// Unlike GetName, this omits the diameter and falls back to the family's translated name instead
// of the group's, for example "A + F + C".
std::string TCustomDuebelEU::GetShortName(std::string_view aName) const {
  std::string result(aName);
  if (aName.empty() && Familie() != nullptr) result = Familie()->NameTranslated;
  if (MoertelFamilie != nullptr) result = MoertelFamilie->Name + " + " + result;
  if (Siebhuelse != nullptr && Siebhuelse->Name != "-") result += " + " + Siebhuelse->Name;
  return result;
}

bool TCustomDuebelEU::IsBeton() const {
  return BaseMaterial != nullptr && BaseMaterial->GetCategory() == TMemberCategoryType::mc_Concrete;
}

bool TCustomDuebelEU::IsBetonGerissen() const {
  // Without a base material both this and IsBetonUngerissen are false, so a false answer here does
  // not mean uncracked concrete.
  return BaseMaterial != nullptr &&
         (BaseMaterial->MaterialType == TMemberMaterialType::mmt_ConcreteNormalCr ||
          BaseMaterial->MaterialType == TMemberMaterialType::mmt_ConcreteLightCr);
}

bool TCustomDuebelEU::IsBetonUngerissen() const {
  return BaseMaterial != nullptr &&
         (BaseMaterial->MaterialType == TMemberMaterialType::mmt_ConcreteNormalUcr ||
          BaseMaterial->MaterialType == TMemberMaterialType::mmt_ConcreteLightUcr);
}

std::string TCustomDuebelEU::MaterialToString(TMaterialType aMaterial) {
  using M = TMaterialType;
  switch (aMaterial) {
    case M::matOther: return "Other";
    case M::matFV: return "./F";
    case M::matGV: return "./S";
    case M::matR: return "./A4";
    case M::matHCR: return "./HCR";
    case M::matBSt: return "Bst";
    // Materials without a text give an empty string. This includes matA2, although IsEdelstahl
    // counts it as stainless.
    default: return {};
  }
}

std::string TCustomDuebelEU::FestigkeitsklasseToString(TFestigkeitsklasseType aFestigkeitsklasse) {
  // Indexed by the enumerator's ordinal, so the order must match TFestigkeitsklasseType: ordinal 0
  // gives "-" and 9 gives "8.8". A class inserted in the middle of the enumeration needs its text
  // at the same place here.
  static constexpr std::array<std::string_view, 19> Texts{
      "-",   "3.6",  "4.6",  "4.8", "5.6", "5.8", "6.6", "6.8", "6.9", "8.8",
      "10.9", "12.9", "14.9", "50",  "70",  "80",  "400", "500", "550"};
  const auto ordinal = static_cast<std::size_t>(aFestigkeitsklasse);
  // Ordinals from 19 upwards have no text and give an empty string instead of reading past the
  // table.
  return ordinal < Texts.size() ? std::string(Texts[ordinal]) : std::string();
}

bool TCustomDuebelEU::IsVerbund() const { return Gruppe() != nullptr && Gruppe()->IsVerbund(); }

// ---- families and groups ----------------------------------------------------------------

void TFamilie::SetName(std::string aValue) {
  FName = std::move(aValue);
  // Resets the translation to the new name, so a translated name has to be set after SetName.
  // TGruppe::SetName does the same.
  NameTranslated = FName;
}

TBild* TFamilie::Bild() const { return FBilder->GetFirstByTyp(TBildType::btDuebel); }

void TFamilie::AddBild(TBild* aBild) {
  if (aBild != nullptr) FBilder->Add(aBild);
}

void TFamilie::RemoveBild(const TBild* aBild) { FBilder->Remove(aBild); }

void TFamilie::AddGruppe(TGruppe* aGruppe) {
  // A nil group in the list would break every query over the family's groups.
  if (aGruppe != nullptr) FGruppen->Add(aGruppe);
}

void TFamilie::RemoveGruppe(const TGruppe* aGruppe) { FGruppen->Remove(aGruppe); }

void TFamilie::AddProduktpalette(TProduktpalette* aProduktpalette, std::int32_t aSortOrder,
                                 bool aUseForAutoCalculation) {
  // Sort order and calculation flag are handed to the family's own list along with the range, and
  // GetUseForAutoCalculation later asks that list for the flag.
  FProduktpaletten.Add(aProduktpalette, aSortOrder, aUseForAutoCalculation);
}

void TFamilie::RemoveProduktpalette(const TProduktpalette* aProduktpalette) {
  FProduktpaletten.Remove(aProduktpalette);
}

void TFamilie::ClearProduktpaletten() { FProduktpaletten.Clear(); }

void TFamilie::AddZubehoerArtikel(TZubehoerArtikel* aZubehoerArtikel) {
  if (aZubehoerArtikel != nullptr) Zubehoerartikel->Add(aZubehoerArtikel);
}

void TFamilie::RemoveZubehoerArtikel(const TZubehoerArtikel* aZubehoerArtikel) {
  if (Zubehoerartikel) Zubehoerartikel->Remove(aZubehoerArtikel);
}

bool TFamilie::GetUseForAutoCalculation(const TProduktpalette* aProduktpalette) const {
  return FProduktpaletten.GetUseForAutoCalculation(aProduktpalette);
}

void TGruppe::SetName(std::string aValue) {
  FName = std::move(aValue);
  NameTranslated = FName;
}

void TGruppe::SetFamilie(TFamilie* aFamilie) {
  if (aFamilie == FFamilie) return;
  // Same order as in TCustomDuebel::SetGruppe: out of the old family, into the new one, then the
  // pointer. Null detaches the group.
  if (FFamilie != nullptr) FFamilie->RemoveGruppe(this);
  if (aFamilie != nullptr) aFamilie->AddGruppe(this);
  FFamilie = aFamilie;
}

TBild* TGruppe::Bild() const { return FBilder->GetFirstByTyp(TBildType::btDuebel); }

IDuebelKopfformList TGruppe::DuebelKopfformen() const {
  auto result = std::make_shared<TDuebelKopfformList>();
  // Gathered anew from the listed anchors on each call, so later changes to them show up. Anchors
  // without head forms are skipped, and a copy made by Assign adds nothing, as it is not in this
  // list.
  for (const TCustomDuebel* duebel : *FDuebel)
    if (duebel->DuebelKopfformen) result->AddAllNew(duebel->DuebelKopfformen);
  return result;
}

ISchraubenfamilieList TGruppe::SchraubenFamilien() const {
  auto result = std::make_shared<TSchraubenfamilieList>();
  for (const TCustomDuebel* duebel : *FDuebel)
    if (duebel->SchraubenFamilien) result->AddAllNew(duebel->SchraubenFamilien);
  return result;
}

IProduktpaletteList TGruppe::Produktpaletten() const {
  // Null if the group has no family.
  return FFamilie ? FFamilie->Produktpaletten() : nullptr;
}

bool TGruppe::IsVerbund() const { return FFamilie != nullptr && FFamilie->IsVerbund; }

void TGruppe::AddBild(TBild* aBild) {
  if (aBild != nullptr) FBilder->Add(aBild);
}

void TGruppe::RemoveBild(const TBild* aBild) { FBilder->Remove(aBild); }

void TGruppe::AddDuebel(TCustomDuebel* aDuebel) {
  // Does not set the anchor's own group pointer; use SetGruppe on the anchor to change both.
  if (aDuebel != nullptr) FDuebel->Add(aDuebel);
}

void TGruppe::RemoveDuebel(const TCustomDuebel* aDuebel) { FDuebel->Remove(aDuebel); }

// ---- anchor rods ------------------------------------------------------------------------

void TAnkerstange::Assign(const TDBObject& aSource) {
  TDBObject::Assign(aSource);
  const auto* src = dynamic_cast<const TAnkerstange*>(&aSource);
  // The self test also keeps the AddRange calls below from appending a list to itself.
  if (src == nullptr || src == this) return;
  Name = src->Name;
  Gruppe = src->Gruppe;
  Material = src->Material;
  Festigkeitsklasse = src->Festigkeitsklasse;
  // Pictures, diameters and product ranges are appended to this rod's own lists, so the rod does
  // not share list objects with the source.
  FBilder->AddRange(*src->FBilder);
  if (src->Durchmesser) Durchmesser->AddRange(*src->Durchmesser);
  if (src->Produktpaletten) Produktpaletten->AddRange(*src->Produktpaletten);
}

void TAnkerstangeDurchmesser::AddZubehoerArtikel(TZubehoerArtikel* aValue) {
  if (aValue != nullptr) Zubehoerartikel->Add(aValue);
}

void TAnkerstangeDurchmesser::RemoveZubehoerArtikel(const TZubehoerArtikel* aValue) {
  if (Zubehoerartikel) Zubehoerartikel->Remove(aValue);
}

// ---- seismic data -----------------------------------------------------------------------

void TSeismicBetonEC::Assign(const TDBObject& aSource) {
  TDBObject::Assign(aSource);
  const auto* src = dynamic_cast<const TSeismicBetonEC*>(&aSource);
  // No self test is needed, as the method only assigns field by field and clears or extends no
  // list.
  if (src == nullptr) return;
  // The fields are copied one by one, so a field added to the class must be added here as well, or
  // copies keep their previous value for it without any error.
  GeeignetFuerSeismicC1 = src->GeeignetFuerSeismicC1;
  GeeignetFuerSeismicC2 = src->GeeignetFuerSeismicC2;
  NRks0Seis_C1 = src->NRks0Seis_C1;
  NRks0Seis_C2 = src->NRks0Seis_C2;
  AlphaGap_Ns_Lochspiel = src->AlphaGap_Ns_Lochspiel;
  AlphaGap_Ns_KeinLochspiel = src->AlphaGap_Ns_KeinLochspiel;
  AlphaGap_Np_Lochspiel = src->AlphaGap_Np_Lochspiel;
  AlphaGap_Np_KeinLochspiel = src->AlphaGap_Np_KeinLochspiel;
  AlphaGap_Nc_Lochspiel = src->AlphaGap_Nc_Lochspiel;
  AlphaGap_Nc_KeinLochspiel = src->AlphaGap_Nc_KeinLochspiel;
  AlphaGap_Nsp_Lochspiel = src->AlphaGap_Nsp_Lochspiel;
  AlphaGap_Nsp_KeinLochspiel = src->AlphaGap_Nsp_KeinLochspiel;
  AlphaGap_Vs_Lochspiel = src->AlphaGap_Vs_Lochspiel;
  AlphaGap_Vs_KeinLochspiel = src->AlphaGap_Vs_KeinLochspiel;
  AlphaGap_Vc_Lochspiel = src->AlphaGap_Vc_Lochspiel;
  AlphaGap_Vc_KeinLochspiel = src->AlphaGap_Vc_KeinLochspiel;
  AlphaGap_Vcp_Lochspiel = src->AlphaGap_Vcp_Lochspiel;
  AlphaGap_Vcp_KeinLochspiel = src->AlphaGap_Vcp_KeinLochspiel;
  AlphaSeis_Ns_Einzel = src->AlphaSeis_Ns_Einzel;
  AlphaSeis_Ns_Gruppe = src->AlphaSeis_Ns_Gruppe;
  AlphaSeis_Np_Einzel = src->AlphaSeis_Np_Einzel;
  AlphaSeis_Np_Gruppe = src->AlphaSeis_Np_Gruppe;
  AlphaSeis_Nc_Einzel = src->AlphaSeis_Nc_Einzel;
  AlphaSeis_Nc_Gruppe = src->AlphaSeis_Nc_Gruppe;
  AlphaSeis_Nsp_Einzel = src->AlphaSeis_Nsp_Einzel;
  AlphaSeis_Nsp_Gruppe = src->AlphaSeis_Nsp_Gruppe;
  AlphaSeis_Vs_Einzel = src->AlphaSeis_Vs_Einzel;
  AlphaSeis_Vs_Gruppe = src->AlphaSeis_Vs_Gruppe;
  AlphaSeis_Vc_Einzel = src->AlphaSeis_Vc_Einzel;
  AlphaSeis_Vc_Gruppe = src->AlphaSeis_Vc_Gruppe;
  AlphaSeis_Vcp_Einzel = src->AlphaSeis_Vcp_Einzel;
  AlphaSeis_Vcp_Gruppe = src->AlphaSeis_Vcp_Gruppe;
  Bohrverfahren = src->Bohrverfahren;
}

}  // namespace korvant
