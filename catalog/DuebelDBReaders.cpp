/*
 * Loads an anchor catalogue in two steps over one connection: the base tables through a TDBMapper,
 * then the anchors through an exchangeable anchor mapper that resolves base objects by a lookup
 * built on the first. Each step runs in its own read transaction and disconnects at the end,
 * whether it worked or not. The steps report failure differently: base tables return false and
 * leave a text in FLastError, anchor tables raise an assertion failure. Anchors refer to base
 * objects, so they are dropped before the base tables are read again and before the base mapper is
 * destroyed.
 */
#include "catalog/DuebelDBReaders.h"

#include <algorithm>

#include "catalog/DuebelDBDuebelMapper.BaseLookup.h"
#include "core/KorvantAssert.h"

namespace korvant {

namespace {

// Keeps the getters below usable without a mapper: aList is called only when there is one, else a
// default-constructed L is returned.
template <typename L, typename F>
L ListOrNone(const std::unique_ptr<TDBMapper>& aMapper, F aList) {
  return aMapper ? aList(*aMapper) : L();
}

}  // namespace

// The default factory for the base mapper. A caller can pass another one to the constructors to
// have its own TDBMapper subclass created.
TBaseMapperClass DefaultBaseMapperClass() {
  return [](TDuebelDB& aDB, std::vector<std::string> aProgrammeignungen, bool aUseLandFilter) {
    return std::make_unique<TDBMapper>(aDB, std::move(aProgrammeignungen), aUseLandFilter);
  };
}

// The counterpart for the anchor mapper; CreateDuebelMapper calls such a factory again whenever
// the mapper has to be rebuilt.
TAllDuebelDBMapperClass DefaultAllDuebelDBMapperClass() {
  return [](TDuebelDB& aDB, TProduktpalette* aProduktpalette, IDuebelBaseLookup* aBaseMapper,
            std::span<const TDuebelDBMapperClass> aDuebelMapperClasses) {
    return std::make_unique<TAllDuebelDBMapper>(aDB, aProduktpalette, aBaseMapper, aDuebelMapperClasses);
  };
}

// ---------------------------------------------------------------------------------------------

TBaseDBReader::TBaseDBReader(TDBConnection& aConnection, const std::string& aProgrammeignung, bool aUseLandFilter)
    : TDuebelDB(aConnection), FDBMapper(std::make_unique<TDBMapper>(*this, aProgrammeignung, aUseLandFilter)) {}

// The names are copied into a vector for the factory, so the span need only be valid during the
// call. The factory receives *this while construction is still going on: only the TDuebelDB part
// is complete by then.
TBaseDBReader::TBaseDBReader(TDBConnection& aConnection, bool aUseLandFilter,
                             const TBaseMapperClass& aBaseMapperClass, std::span<const std::string> aProgrammeignungen)
    : TDuebelDB(aConnection),
      FDBMapper(aBaseMapperClass(*this, std::vector<std::string>(aProgrammeignungen.begin(), aProgrammeignungen.end()),
                                 aUseLandFilter)) {}

TBaseDBReader::~TBaseDBReader() {
  // The mapper's objects go before the cached statements of the connection wrapper.
  FDBMapper.reset();
}

// Does not let a std::exception out; the result is false and FLastError holds the first message.
// If reading fails with A and disconnecting with B, A is kept.
bool TBaseDBReader::LoadBaseTables() {
  FLastError.clear();
  bool loaded = false;
  try {
    {
      // The inner block ends the transaction before the cached statements are cleared and the
      // connection is closed.
      TReadTransaction transaction(*this);
      if (!FDBMapper) throw EDuebelDBError("No base-table mapper");
      FDBMapper->LoadFromDB();
      loaded = true;
    }
    ClearQueryList();
  } catch (const std::exception& e) {
    FLastError = e.what();
    loaded = false;
  }
  // A separate try, so that the connection is closed after a failed load too. A failure here alone
  // also turns the result to false.
  try {
    Disconnect();
  } catch (const std::exception& e) {
    if (FLastError.empty()) FLastError = e.what();
    loaded = false;
  }
  return loaded;
}

// This getter and the ones after it pass on the mapper's own lists; nothing is read from the
// database here.
IProfilList TBaseDBReader::GetAllProfiles() const {
  return ListOrNone<IProfilList>(FDBMapper, [](const TDBMapper& m) { return m.AllProfiles(); });
}
IArtikelList TBaseDBReader::GetArtikel() const {
  return ListOrNone<IArtikelList>(FDBMapper, [](const TDBMapper& m) { return m.Artikel(); });
}
IBildList TBaseDBReader::GetBilder() const {
  return ListOrNone<IBildList>(FDBMapper, [](const TDBMapper& m) { return m.Bilder(); });
}
ILandList TBaseDBReader::GetLaender() const {
  return ListOrNone<ILandList>(FDBMapper, [](const TDBMapper& m) { return m.Laender(); });
}
ISprachList TBaseDBReader::GetSprachen() const {
  return ListOrNone<ISprachList>(FDBMapper, [](const TDBMapper& m) { return m.Sprachen(); });
}
IDokumentNummerList TBaseDBReader::GetDokumente() const {
  return ListOrNone<IDokumentNummerList>(FDBMapper, [](const TDBMapper& m) { return m.Dokumente(); });
}
IEinheitList TBaseDBReader::GetEinheiten() const {
  return ListOrNone<IEinheitList>(FDBMapper, [](const TDBMapper& m) { return m.Einheiten(); });
}
IMoertelArtikelList TBaseDBReader::GetMoertelArtikel() const {
  return ListOrNone<IMoertelArtikelList>(FDBMapper, [](const TDBMapper& m) { return m.MoertelArtikel(); });
}
IMoertelFamilieList TBaseDBReader::GetMoertelFamilien() const {
  return ListOrNone<IMoertelFamilieList>(FDBMapper, [](const TDBMapper& m) { return m.MoertelFamilien(); });
}
IGruppeList TBaseDBReader::GetGruppen() const {
  return ListOrNone<IGruppeList>(FDBMapper, [](const TDBMapper& m) { return m.Gruppen(); });
}
IFamilieList TBaseDBReader::GetFamilien() const {
  return ListOrNone<IFamilieList>(FDBMapper, [](const TDBMapper& m) { return m.Familien(); });
}
IProduktpaletteList TBaseDBReader::GetProduktpaletten() const {
  return ListOrNone<IProduktpaletteList>(FDBMapper, [](const TDBMapper& m) { return m.Produktpaletten(); });
}
IDBBaseMaterialList TBaseDBReader::GetBaseMaterialList() const {
  return ListOrNone<IDBBaseMaterialList>(FDBMapper, [](const TDBMapper& m) { return m.BaseMaterials(); });
}

// ---------------------------------------------------------------------------------------------

TDuebelDBReader::TDuebelDBReader(TDBConnection& aConnection, const std::string& aProgrammeignung,
                                 std::span<const TDuebelDBMapperClass> aDuebelMapperClasses, bool aUseLandFilter)
    : TDuebelDBReader(aConnection, std::span<const std::string>(&aProgrammeignung, 1), DefaultBaseMapperClass(),
                      DefaultAllDuebelDBMapperClass(), aDuebelMapperClasses, aUseLandFilter) {}

// Standard mappers for several program names; only the anchor classes are chosen by the caller.
TDuebelDBReader::TDuebelDBReader(TDBConnection& aConnection, std::span<const std::string> aProgrammeignungen,
                                 std::span<const TDuebelDBMapperClass> aDuebelMapperClasses, bool aUseLandFilter)
    : TDuebelDBReader(aConnection, aProgrammeignungen, DefaultBaseMapperClass(), DefaultAllDuebelDBMapperClass(),
                      aDuebelMapperClasses, aUseLandFilter) {}

TDuebelDBReader::TDuebelDBReader(TDBConnection& aConnection, const std::string& aProgrammeignung,
                                 const TBaseMapperClass& aBaseMapperClass,
                                 const TAllDuebelDBMapperClass& aDuebelDBLoaderClass,
                                 std::span<const TDuebelDBMapperClass> aDuebelMapperClasses, bool aUseLandFilter)
    : TDuebelDBReader(aConnection, std::span<const std::string>(&aProgrammeignung, 1), aBaseMapperClass,
                      aDuebelDBLoaderClass, aDuebelMapperClasses, aUseLandFilter) {}

// The other three constructors end up here. Names and mapper classes are copied, so the spans may
// end with the call. The base factory must deliver a mapper, as the lookup is built on *FDBMapper
// right away.
TDuebelDBReader::TDuebelDBReader(TDBConnection& aConnection, std::span<const std::string> aProgrammeignungen,
                                 const TBaseMapperClass& aBaseMapperClass,
                                 const TAllDuebelDBMapperClass& aDuebelDBLoaderClass,
                                 std::span<const TDuebelDBMapperClass> aDuebelMapperClasses, bool aUseLandFilter)
    : TBaseDBReader(aConnection, aUseLandFilter, aBaseMapperClass, aProgrammeignungen),
      FDuebelDBLoaderClass(aDuebelDBLoaderClass),
      FDuebelMapperClasses(aDuebelMapperClasses.begin(), aDuebelMapperClasses.end()),
      FBaseLookup(std::make_unique<TDBMapperDuebelLookup>(*FDBMapper)) {
  // Called in the body because it needs the factory, the class list and the lookup to be
  // initialised already.
  CreateDuebelMapper();
}

// Also serves to discard loaded anchors: a fresh mapper replaces the one that holds them.
void TDuebelDBReader::CreateDuebelMapper() {
  // Destroys the old mapper before the new one is created, so the two never exist side by side on
  // this connection.
  FDuebelMapper.reset();
  FDuebelMapper = FDuebelDBLoaderClass(*this, nullptr, FBaseLookup.get(), FDuebelMapperClasses);
  // Set last, so it is not cleared when the factory throws.
  FAnchorsLoaded = false;
}

// Anchors point into the base tables, which are about to be replaced. They are released first,
// while the old base objects still exist; the caller then has to load the anchors again.
bool TDuebelDBReader::LoadBaseTables() {
  if (FAnchorsLoaded) {
    FAllDuebelList.reset();
    CreateDuebelMapper();
  }
  return TBaseDBReader::LoadBaseTables();
}

// Runs before the base destructor, which frees the base mapper and with it the groups. The order
// here is observers, list, anchor mapper.
TDuebelDBReader::~TDuebelDBReader() {
  ClearObservers();
  FAllDuebelList.reset();
  // The anchors leave their groups while the groups still exist.
  FDuebelMapper.reset();
}

// Builds a new list on every call from the visible anchors, in their order, leaving out those that
// are not TCustomDuebelEU. Before a load or after a failed one the list is empty, not null.
IDuebelEUList TDuebelDBReader::AllDuebelListEU() const {
  auto list = std::make_shared<TDuebelEUList>();
  if (!FAllDuebelList) return list;
  for (TCustomDuebel* duebel : *FAllDuebelList)
    if (auto* eu = dynamic_cast<TCustomDuebelEU*>(duebel)) list->Add(eu);
  return list;
}

IDuebelKopfformList TDuebelDBReader::Duebelkopfformen() const {
  return FDBMapper ? FDBMapper->DuebelKopfformen() : nullptr;
}

// The anchors are not attempted when the base tables fail, because the mapper looks up base
// objects while reading them.
bool TDuebelDBReader::LoadFromSQLiteDB() { return LoadBaseTables() && LoadAnchorTables(nullptr); }

// Returns true when a list was loaded, false when the mapper delivers none; an exception ends in
// an assertion failure instead.
bool TDuebelDBReader::LoadAnchorTables(TProduktpalette* aProduktpalette) {
  // Dropped at the start so that a failed load does not leave the previous list standing.
  FAllDuebelList.reset();
  std::string failure;
  try {
    TReadTransaction transaction(*this);
    // Set before reading, not after: even a load that breaks off may leave anchors in the mapper,
    // and LoadBaseTables must then rebuild it.
    FAnchorsLoaded = true;
    // No statement of an earlier load may outlive its transaction.
    ClearQueryList();
    IDuebelList loaded = FDuebelMapper->LoadAllFromDB(aProduktpalette);
    if (loaded) {
      FAllDuebelList = loaded->GetVisible();
      // A copy: an observer may unregister itself while it is told.
      const std::vector<IDuebelDBObserverRef> observers = FDBLoadObservers;
      // Observers run inside the transaction and inside the try. One that throws a std::exception
      // makes the whole load fail, and those after it are not told.
      for (const IDuebelDBObserverRef& observer : observers) observer->DuebelDBLoaded(FAllDuebelList);
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  // By now the transaction has ended with the block above. Clean-up runs after success and failure
  // alike, and its own error counts only if there was none before.
  try {
    ClearQueryList();
    Disconnect();
  } catch (const std::exception& e) {
    if (failure.empty()) failure = e.what();
  }
  if (!failure.empty()) {
    FAllDuebelList.reset();
    AssertionFailed("Fehler beim Laden der DübelDB: " + failure, __FILE__, __LINE__);
  }
  return FAllDuebelList != nullptr;
}

// The classes go to the current mapper and into the reader's own copy. Without the copy, the next
// CreateDuebelMapper would fall back to the earlier set.
void TDuebelDBReader::SetMapperClasses(std::span<const TDuebelDBMapperClass> aDuebelMapperClasses) {
  FDuebelMapperClasses.assign(aDuebelMapperClasses.begin(), aDuebelMapperClasses.end());
  FDuebelMapper->SetMapperClasses(aDuebelMapperClasses);
}

// No check for duplicates: an observer registered twice is told twice per load and has to be
// unregistered twice.
void TDuebelDBReader::RegisterObserver(IDuebelDBObserverRef aObserver) {
  FDBLoadObservers.push_back(std::move(aObserver));
}

// Removes the first match only and returns false when the observer is not registered.
bool TDuebelDBReader::UnregisterObserver(const IDuebelDBObserverRef& aObserver) {
  const auto it = std::find(FDBLoadObservers.begin(), FDBLoadObservers.end(), aObserver);
  if (it == FDBLoadObservers.end()) return false;
  FDBLoadObservers.erase(it);
  return true;
}

}  // namespace korvant
