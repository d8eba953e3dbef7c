/*
 * Keeps the links between catalogue objects in step and works out the few values that are not
 * stored: the first picture of a type, a profile's designation, the greatest fixture thickness.
 * The Add methods ignore null, and product ranges go through one assignments object that changes
 * its list and its two maps together. Family membership of an article is set from the article,
 * because that setter updates the old family's list, the new family's list and the article's own
 * pointer in one call. The Assign overrides copy the base part first and their own fields only
 * when the source is of their class.
 */
#include "catalog/DuebelDBBaseTypes.h"

#include "core/FloatCompare.h"

namespace korvant {

// ---- product ranges with sort order -----------------------------------------------------

std::optional<std::int32_t> TProduktpaletteAssignments::GetSortorder(
    const TProduktpalette* aProduktpalette) const {
  // The empty optional marks a range that is not assigned, so it cannot be mistaken for a stored
  // sort order of 0.
  const auto it = FSortorder.find(aProduktpalette);
  if (it == FSortorder.end()) return std::nullopt;
  return it->second;
}

bool TProduktpaletteAssignments::GetUseForAutoCalculation(
    const TProduktpalette* aProduktpalette) const {
  // A lookup with find leaves the map unchanged for an unknown range; operator[] would insert one
  // and cannot be used in a const method.
  const auto it = FUseForAutoCalculation.find(aProduktpalette);
  return it != FUseForAutoCalculation.end() && it->second;
}

void TProduktpaletteAssignments::Add(TProduktpalette* aProduktpalette, std::int32_t aSortOrder,
                                     bool aUseForAutoCalculation) {
  // A second entry for one range would make the list and the maps disagree.
  if (aProduktpalette == nullptr || FSortorder.count(aProduktpalette) != 0) return;
  // The list and both maps change together, so each range in the list has one entry in either map.
  // For a range r, Add(r, 3, true) followed by Add(r, 5, false) leaves 3 and true; new values need
  // a Remove first.
  FList->Add(aProduktpalette);
  FSortorder.emplace(aProduktpalette, aSortOrder);
  FUseForAutoCalculation.emplace(aProduktpalette, aUseForAutoCalculation);
}

void TProduktpaletteAssignments::Remove(const TProduktpalette* aProduktpalette) {
  if (aProduktpalette == nullptr) return;
  FList->Remove(aProduktpalette);
  // Erasing a key that is absent does nothing, so the maps accept a range that was never added.
  FSortorder.erase(aProduktpalette);
  FUseForAutoCalculation.erase(aProduktpalette);
}

void TProduktpaletteAssignments::Clear() {
  FList->Clear();
  FSortorder.clear();
  FUseForAutoCalculation.clear();
}

// ---- pictured objects and families ------------------------------------------------------

TBild* TPicturedDBObject::Bild() const { return FBilder->GetFirstByTyp(TBildType::btDuebel); }

TBild* TPicturedDBObject::Montagebild() const {
  return FBilder->GetFirstByTyp(TBildType::btMontage);
}

void TPicturedDBObject::AddBild(TBild* aBild) {
  if (aBild != nullptr) FBilder->Add(aBild);
}

void TPicturedDBObject::RemoveBild(const TBild* aBild) { FBilder->Remove(aBild); }

void TMoertelFamilie::AddMoertelArtikel(TMoertelArtikel* aValue) {
  if (aValue != nullptr) MoertelArtikel->Add(aValue);
}

void TMoertelFamilie::RemoveMoertelArtikel(const TMoertelArtikel* aValue) {
  if (MoertelArtikel) MoertelArtikel->Remove(aValue);
}

void TMoertelFamilie::AddProduktpalette(TProduktpalette* aProduktpalette, std::int32_t aSortOrder,
                                        bool aUseForAutoCalculation) {
  FProduktpaletten.Add(aProduktpalette, aSortOrder, aUseForAutoCalculation);
}

void TMoertelFamilie::RemoveProduktpalette(const TProduktpalette* aProduktpalette) {
  FProduktpaletten.Remove(aProduktpalette);
}

void TMoertelFamilie::ClearProduktpaletten() { FProduktpaletten.Clear(); }

void TMoertelFamilie::AddZubehoerArtikel(TZubehoerArtikel* aZubehoerArtikel) {
  if (aZubehoerArtikel != nullptr) ZubehoerArtikel->Add(aZubehoerArtikel);
}

void TMoertelFamilie::RemoveZubehoerArtikel(const TZubehoerArtikel* aZubehoerArtikel) {
  if (ZubehoerArtikel) ZubehoerArtikel->Remove(aZubehoerArtikel);
}

bool TMoertelFamilie::GetUseForAutoCalculation(const TProduktpalette* aProduktpalette) const {
  return FProduktpaletten.GetUseForAutoCalculation(aProduktpalette);
}

void TSchraubenFamilie::AddSchraubenArtikel(TSchraubenArtikel* aValue) {
  if (aValue != nullptr) SchraubenArtikel->Add(aValue);
}

void TSchraubenFamilie::RemoveSchraubenArtikel(const TSchraubenArtikel* aValue) {
  if (SchraubenArtikel) SchraubenArtikel->Remove(aValue);
}

TBild* TDuebelKopfform::BildKopf() const { return Bilder()->GetFirstByTyp(TBildType::btAuswahl); }

void TDuebelKopfform::AddProduktpalette(TProduktpalette* aProduktpalette, std::int32_t aSortOrder) {
  // The shared assignments object stores a flag for every range; a head form offers no way to set
  // or read it, so false fills the place.
  FProduktpaletten.Add(aProduktpalette, aSortOrder, false);
}

void TDuebelKopfform::RemoveProduktpalette(const TProduktpalette* aProduktpalette) {
  FProduktpaletten.Remove(aProduktpalette);
}

void TDuebelKopfform::ClearProduktpaletten() { FProduktpaletten.Clear(); }

// ---- profiles ---------------------------------------------------------------------------

void TDBProfil::Assign(const TDBObject& aSource) {
  // The base part is copied whatever the class of the source. If the source is no profile, the
  // cast gives null and the profile fields keep their values. A field added to the class has to be
  // added to this list too.
  TDBObject::Assign(aSource);
  const auto* src = dynamic_cast<const TDBProfil*>(&aSource);
  if (src == nullptr) return;
  Typ = src->Typ;
  Breite = src->Breite;
  Hoehe = src->Hoehe;
  Dicke = src->Dicke;
  Name = src->Name;
  A = src->A;
  Wy = src->Wy;
  Wz = src->Wz;
  Iy = src->Iy;
  Iz = src->Iz;
  ey = src->ey;
}

std::string TDBProfil::GetName(std::string_view aProfiltypName) const {
  // The tests compare ordinals and so depend on the member order in TProfilType. Ordinals 1 to 8,
  // 14 to 17 and ptUC at 27 join series and name without a separator: "HEB" and "200" give
  // "HEB200".
  const int t = EnumOrdinal(Typ);
  const auto in = [t](TProfilType lo, TProfilType hi) {
    return t >= EnumOrdinal(lo) && t <= EnumOrdinal(hi);
  };
  if (in(TProfilType::ptI, TProfilType::ptHD) || in(TProfilType::ptUPE, TProfilType::ptZ) ||
      Typ == TProfilType::ptUC)
    return std::string(aProfiltypName) + Name;
  // Ordinals 9 to 13. ptCustom at 0 and the ordinals 18 to 26, among them the Kalt and Warm hollow
  // types, end in the empty string.
  if (in(TProfilType::ptFl, TProfilType::ptQuadratHohl)) return Name;
  return {};
}

// ---- articles ---------------------------------------------------------------------------

double TDuebelArtikel::GetTfixmax(double ahef) const { return GetTfixmax(ahef, l); }

double TDuebelArtikel::GetTfixmax(double ahef, double aLength) const {
  // The length left after ahef and MSU: 120 - 70 - 15 = 35. With MSU 0 a stored tfix of 20 wins
  // and gives 20, while a tfix of 0 gives 120 - 70 = 50. The result is not clamped, so an ahef
  // greater than the length makes it negative.
  if (aLength > 0 && ahef > 0 && (MSU > 0 || IsZero(tfix))) return aLength - ahef - MSU;
  return tfix;
}

bool TDuebelArtikel::IsPossible(double atfix, double ahef) const {
  // The limit itself counts as possible: with a maximum of 35, 35 passes and 40 does not.
  return CompareValue(atfix, GetTfixmax(ahef)) <= 0;
}

void TDuebelArtikel::AddZubehoerArtikel(TZubehoerArtikel* aValue) {
  if (aValue != nullptr) ZubehoerArtikelList->Add(aValue);
}

void TDuebelArtikel::AddAnschlussgewindeDurchmesser(TAnschlussgewindeDurchmesser* aValue) {
  if (aValue != nullptr) AnschlussgewindeDurchmesserList->Add(aValue);
}

void TMoertelArtikel::SetMoertelFamilie(TMoertelFamilie* aValue) {
  // Without this return, setting the same family again would take the article out of its list and
  // add it anew.
  if (aValue == FMoertelFamilie) return;
  // Null is valid on both sides: a new article has no old family, and a null argument only
  // detaches the article.
  if (FMoertelFamilie != nullptr) FMoertelFamilie->RemoveMoertelArtikel(this);
  if (aValue != nullptr) aValue->AddMoertelArtikel(this);
  FMoertelFamilie = aValue;
}

void TSchraubenArtikel::SetSchraubenFamilie(TSchraubenFamilie* aValue) {
  if (aValue == FSchraubenFamilie) return;
  // The old list is updated before the pointer changes, because FSchraubenFamilie is the article's
  // only record of which family lists it.
  if (FSchraubenFamilie != nullptr) FSchraubenFamilie->RemoveSchraubenArtikel(this);
  if (aValue != nullptr) aValue->AddSchraubenArtikel(this);
  FSchraubenFamilie = aValue;
}

TBild* TZubehoerArtikel::Bild() const { return FBilder->GetFirstByTyp(TBildType::btDuebel); }

void TZubehoerArtikel::AddBild(TBild* aBild) {
  if (aBild != nullptr) FBilder->Add(aBild);
}

void TZubehoerArtikel::RemoveBild(const TBild* aBild) { FBilder->Remove(aBild); }

void TZubehoerArtikel::AddZubehoerArtikel(TZubehoerArtikel* aValue) {
  if (aValue != nullptr) ZubehoerartikelList->Add(aValue);
}

// ---- sieve sleeves ----------------------------------------------------------------------

void TSiebhuelse::Assign(const TDBObject& aSource) {
  TDBObject::Assign(aSource);
  const auto* src = dynamic_cast<const TSiebhuelse*>(&aSource);
  // Assigning a sleeve to itself stops here; AddRange would otherwise read from the list it is
  // extending.
  if (src == nullptr || src == this) return;
  Name = src->Name;
  Aussendurchmesser = src->Aussendurchmesser;
  Laenge = src->Laenge;
  // The entries go into this sleeve's own lists, which keep what they already held. The list
  // objects are not shared, so adding to one sleeve later leaves the other's lists alone.
  FArtikel->AddRange(*src->FArtikel);
  FBilder->AddRange(*src->FBilder);
  FProduktpaletten->AddRange(*src->FProduktpaletten);
}

TBild* TSiebhuelse::Bild() const { return FBilder->GetFirstByTyp(TBildType::btDuebel); }

}  // namespace korvant
