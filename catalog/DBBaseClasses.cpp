/*
 * Answers queries over languages, countries, documents and their files, and keeps the links
 * between them in step. A query leaves its list unchanged and returns a new list, or for single
 * lookups the first match or null. Language queries on files are reduced to comparing language
 * families by pointer, and the document queries by language or family ask each document's file
 * list in turn. SetLand and SetDokumentNummer update both ends of a link, whereas the Add and
 * Remove methods touch only the list side.
 */
#include "catalog/DBBaseClasses.h"

#include "catalog/TextCompare.h"
#include "core/TextUtils.h"

namespace korvant {

// The copy takes over the row key too, so afterwards both objects stand for the same database row.
void TDBObject::Assign(const TDBObject& aSource) { ID = aSource.ID; }

// ---- lists ------------------------------------------------------------------------------

TEinheit* TEinheitList::GetByTyp(TEinheitenType aEinheitenTyp) const {
  return FirstOrDefault([&](const TEinheit* e) { return e->Value == aEinheitenTyp; });
}

ISprachList TSprachList::GetByLand(const TLand* aLand) const {
  return Select<TSprachList>([&](const TSprache* s) { return s->Land() == aLand; });
}

TSprache* TSprachList::GetByLCID(std::int32_t aLCID) const {
  return FirstOrDefault([&](const TSprache* s) { return s->LCID == aLCID; });
}

ISprachList TSprachList::GetBySprachDllName(std::string_view aSprachDllName) const {
  return Select<TSprachList>([&](const TSprache* s) { return s->SprachDllName == aSprachDllName; });
}

ISprachList TSprachList::GetBySprachfamilie(const TSprachFamilie* aSprachfamilie) const {
  return Select<TSprachList>([&](const TSprache* s) { return s->Sprachfamilie == aSprachfamilie; });
}

ISprachList TSprachList::SortByNameTranslated() const {
  // The sort is stable: languages whose translated names compare equal keep their order from this
  // list.
  return Sorted<TSprachList>([](const TSprache* a, const TSprache* b) {
    return CompareSortText(a->NameTranslated, b->NameTranslated);
  });
}

TLand* TLandList::GetByISO2Code(std::string_view aISO2Code) const {
  // Lowered once outside the predicate, so only the stored code is converted for each country
  // tested.
  const std::string code = LowerCaseAscii(aISO2Code);
  return FirstOrDefault([&](const TLand* l) { return LowerCaseAscii(l->ISO2Code) == code; });
}

TLand* TLandList::GetByISO3Code(std::string_view aISO3Code) const {
  const std::string code = LowerCaseAscii(aISO3Code);
  return FirstOrDefault([&](const TLand* l) { return LowerCaseAscii(l->ISO3Code) == code; });
}

TLand* TLandList::GetByISONumber(std::int32_t aISONumber) const {
  return FirstOrDefault([&](const TLand* l) { return l->ISONumber == aISONumber; });
}

ILandList TLandList::SortByName() const {
  return Sorted<TLandList>(
      [](const TLand* a, const TLand* b) { return CompareSortText(a->Name, b->Name); });
}

ILandList TLandList::SortByNameTranslated() const {
  return Sorted<TLandList>([](const TLand* a, const TLand* b) {
    return CompareSortText(a->NameTranslated(), b->NameTranslated());
  });
}

namespace {

const TSprachFamilie* FamilyOf(const TSprache* s) { return s ? s->Sprachfamilie : nullptr; }

// The language family of the file's document's standard language; nil when the file has no
// document or the document no standard language.
const TSprachFamilie* DefaultFamilyOf(const TDokumentDatei* d, bool& known) {
  const TDokumentNummer* nummer = d->DokumentNummer();
  // A null result has two meanings, and `known` separates them: the standard language has no
  // family (true), or there is no standard language (false). Without it, a file whose language has
  // no family would match a document without a standard language, as null equals null.
  known = nummer != nullptr && nummer->StandardSprache != nullptr;
  return known ? nummer->StandardSprache->Sprachfamilie : nullptr;
}

}  // namespace

IDokumentDateiList TDokumentDateiList::GetBySprachFamilie(const TSprachFamilie* aSprachFamilie) const {
  return Select<TDokumentDateiList>([&](const TDokumentDatei* d) {
    return d->Sprache != nullptr && d->Sprache->Sprachfamilie == aSprachFamilie;
  });
}

IDokumentDateiList TDokumentDateiList::GetBySprachFamilieAndDefaultSprachFamilie(
    const TSprachFamilie* aSprachFamilie) const {
  // One pass with one test per file, so a file that meets both conditions appears once and list
  // order is kept. With files in families A and B and standard family A, asking for B returns
  // both, while the Or variant returns only the B file.
  return Select<TDokumentDateiList>([&](const TDokumentDatei* d) {
    if (d->Sprache == nullptr) return false;
    const TSprachFamilie* own = d->Sprache->Sprachfamilie;
    if (own == aSprachFamilie) return true;
    bool known = false;
    const TSprachFamilie* standard = DefaultFamilyOf(d, known);
    return known && own == standard;
  });
}

IDokumentDateiList TDokumentDateiList::GetBySprachFamilieOrDefaultSprachFamilie(
    const TSprachFamilie* aSprachFamilie) const {
  auto result = GetBySprachFamilie(aSprachFamilie);
  // The fallback is decided for the whole list, not per document: a single file of the wanted
  // family suppresses the standard-language files of all the other documents.
  if (!result->IsEmpty()) return result;
  return Select<TDokumentDateiList>([&](const TDokumentDatei* d) {
    if (d->Sprache == nullptr) return false;
    bool known = false;
    const TSprachFamilie* standard = DefaultFamilyOf(d, known);
    return known && d->Sprache->Sprachfamilie == standard;
  });
}

IDokumentDateiList TDokumentDateiList::GetBySprache(const TSprache* aSprache) const {
  // A null language must give an empty list here. Passed on, it would become a null family, which
  // selects the files whose language has no family.
  if (aSprache == nullptr) return std::make_shared<TDokumentDateiList>();
  return GetBySprachFamilie(FamilyOf(aSprache));
}

IDokumentDateiList TDokumentDateiList::GetBySpracheOrDefaultSprache(const TSprache* aSprache) const {
  if (aSprache == nullptr) return std::make_shared<TDokumentDateiList>();
  return GetBySprachFamilieOrDefaultSprachFamilie(FamilyOf(aSprache));
}

IDokumentDateiList TDokumentDateiList::GetBySpracheAndDefaultSprache(const TSprache* aSprache) const {
  if (aSprache == nullptr) return std::make_shared<TDokumentDateiList>();
  return GetBySprachFamilieAndDefaultSprachFamilie(FamilyOf(aSprache));
}

IDokumentNummerList TDokumentNummerList::GetBySprache(const TSprache* aSprache) const {
  if (aSprache == nullptr) return std::make_shared<TDokumentNummerList>();
  return Select<TDokumentNummerList>([&](const TDokumentNummer* n) {
    // The match is by family, so a document counts even if its file is in another variant of the
    // same language.
    return n->DokumentDateien() && !n->DokumentDateien()->GetBySprache(aSprache)->IsEmpty();
  });
}

IDokumentNummerList TDokumentNummerList::GetBySprachFamilie(
    const TSprachFamilie* aSprachFamilie) const {
  // Unlike GetBySprache there is no null check: a null family is a valid request and finds
  // documents with a file whose language has no family.
  return Select<TDokumentNummerList>([&](const TDokumentNummer* n) {
    return n->DokumentDateien() &&
           !n->DokumentDateien()->GetBySprachFamilie(aSprachFamilie)->IsEmpty();
  });
}

IDokumentNummerList TDokumentNummerList::GetByTyp(TDokumentType aDokumentTyp) const {
  return GetByTyp(TDokumentTypeSet{aDokumentTyp});
}

IDokumentNummerList TDokumentNummerList::GetByTyp(TDokumentTypeSet aDokumentTypen) const {
  return Select<TDokumentNummerList>(
      [&](const TDokumentNummer* n) { return aDokumentTypen.Contains(n->DokumentTyp); });
}

// ---- objects ----------------------------------------------------------------------------

void TSprache::SetLand(TLand* aLand) {
  // Setting the same country again must do nothing; removing and adding would move the language to
  // the end of the country's list.
  if (aLand == FLand) return;
  // RemoveSprache and AddSprache change only the lists, so FLand is set separately below. Calling
  // them directly leaves Land() as it was.
  if (FLand != nullptr) FLand->RemoveSprache(this);
  if (aLand != nullptr) aLand->AddSprache(this);
  FLand = aLand;
}

// Both lists are created once and later only filled or emptied, so a pointer from Sprachen() or
// SprachFamilien() keeps showing the current content.
TLand::TLand()
    : FSprachen(std::make_shared<TSprachList>()),
      FSprachFamilien(std::make_shared<TSprachFamilieList>()) {}

const std::string& TLand::NameTranslated() const {
  // Filled on first use and then kept, so a later change of Name no longer shows here. Only the
  // very first letter is raised: "NEW ZEALAND" becomes "New zealand". An empty Name caches
  // nothing, so the next call tries again.
  if (FNameTranslated.empty() && !Name.empty()) {
    FNameTranslated = LowerCaseAscii(Name);
    char& first = FNameTranslated.front();
    if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
  }
  return FNameTranslated;
}

void TLand::AddSprache(TSprache* aSprache) {
  // Null is dropped here because TExtendedList::Add asserts on it. Duplicates are not filtered: a
  // language added twice is listed twice, and one removal takes out only the first entry.
  if (aSprache != nullptr) FSprachen->Add(aSprache);
}

void TLand::AddSprachFamilie(TSprachFamilie* aSprachFamilie) {
  if (aSprachFamilie != nullptr) FSprachFamilien->Add(aSprachFamilie);
}

void TLand::RemoveSprache(const TSprache* aSprache) {
  if (FSprachen) FSprachen->Remove(aSprache);
}

void TLand::RemoveSprachfamilie(const TSprachFamilie* aSprachFamilie) {
  if (FSprachFamilien) FSprachFamilien->Remove(aSprachFamilie);
}

void TLand::Clear() {
  Name.clear();
  ISO2Code.clear();
  ISO3Code.clear();
  ISONumber = 0;
  // The country owns its flag images, so this frees them and pointers obtained earlier from
  // Flagge16() or Flagge32() become invalid.
  FFlagge16.reset();
  FFlagge32.reset();
  FSprachen->Clear();
  FSprachFamilien->Clear();
  StandardSprache = nullptr;
}

TDokumentNummer::TDokumentNummer() : FDokumentDateien(std::make_shared<TDokumentDateiList>()) {}

void TDokumentNummer::AddDokumentDatei(TDokumentDatei* aDokumentDatei) {
  if (aDokumentDatei != nullptr) FDokumentDateien->Add(aDokumentDatei);
}

void TDokumentNummer::RemoveDokumentDatei(const TDokumentDatei* aDokumentDatei) {
  FDokumentDateien->Remove(aDokumentDatei);
}

void TDokumentDatei::SetDokumentNummer(TDokumentNummer* aDokumentNummer) {
  // As in SetLand, this keeps the file's place in the document's list when nothing changes.
  if (aDokumentNummer == FDokumentNummer) return;
  if (FDokumentNummer != nullptr) FDokumentNummer->RemoveDokumentDatei(this);
  if (aDokumentNummer != nullptr) aDokumentNummer->AddDokumentDatei(this);
  FDokumentNummer = aDokumentNummer;
}

}  // namespace korvant
