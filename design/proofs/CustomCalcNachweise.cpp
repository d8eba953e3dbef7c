/*
 * Implements the behaviour shared by the proof records and the list that holds them. Records are
 * created and copied through their registered class descriptions: ClassType finds the description
 * from the dynamic type, CreateByClass builds an instance from it, and Assign walks the declared
 * fields of the nearest shared class. Clone chains these three, and the list's Assign clones
 * record by record. The list's queries scan in list order and hand out pointers without giving up
 * ownership. They differ in whether they require FNachweisGefuehrt and in how they treat a
 * negative FEta, so one cannot simply replace another.
 */
#include "design/proofs/CustomCalcNachweise.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/CustomUnits.h"
#include "core/FloatCompare.h"
#include "core/KorvantAssert.h"
#include "core/TextUtils.h"

namespace korvant {

namespace {

// The pointer to the part of the most derived object `instance` that `target` describes,
// walking the registered bases from the object's own class `own`.
void* SubObject(void* instance, const TClassType& own, const TClassType& target) {
  const TClassType* c = &own;
  // ToBase turns a pointer to a c object into a pointer to its base part, so instance and c must
  // move together. When own is target the loop does not run and instance comes back unchanged.
  while (c != &target) {
    KORVANT_ASSERT(c->HasBase(), "Class " + target.QualifiedName() + " is no ancestor of " + own.QualifiedName());
    instance = c->ToBase(instance);
    c = c->Base();
  }
  return instance;
}

// Compares descriptions by address and starts at cls itself, whereas TCustomNachweis::IsClass
// compares qualified names.
bool IsAncestorOrSelf(const TClassType& ancestor, const TClassType& cls) {
  for (const TClassType* c = &cls; c; c = c->HasBase() ? c->Base() : nullptr)
    if (c == &ancestor) return true;
  return false;
}

// The nearest class both records are instances of.
const TClassType& CommonClass(const TClassType& a, const TClassType& b) {
  // Climbs from the most derived class of a, so the first hit is the one that shares the most
  // fields. For a fire and a seismic pull-out record it passes the fire classes and stops at
  // TCustomNachweisHerausziehen.
  for (const TClassType* c = &a; c; c = c->HasBase() ? c->Base() : nullptr)
    if (IsAncestorOrSelf(*c, b)) return *c;
  return *TypeOf<TCustomNachweis>().AsClass();
}

// Copies the value fields of `cls` and its ancestors; owned objects are left to the classes
// that own them.
void CopyFields(const TClassType& cls, void* target, const void* source) {
  // Address is called with a non-const pointer, so constness is dropped here; the source is only
  // used as the from side of the copy.
  void* s = const_cast<void*>(source);
  for (const TClassType* c = &cls; c; c = c->HasBase() ? c->Base() : nullptr) {
    for (const auto& m : c->DeclaredFields()) {
      const auto copy = m->Type().Ops().Copy;
      void* to = m->Address(target);
      void* from = m->Address(s);
      // A type without a copy operation, or a field without an address, is skipped silently and
      // the target keeps its old value.
      if (copy && to && from) copy(to, from);
    }
    // The root has no base part to step to. Otherwise both pointers move to the base part before
    // the loop moves c up, because the next round addresses that base's fields from them.
    if (!c->HasBase()) break;
    target = c->ToBase(target);
    s = c->ToBase(s);
  }
}

// Replaces the first "%v" (any case) at or after `from`; returns false when there is none.
bool ReplaceFirstPlaceholder(std::string& text, const std::string& replacement) {
  // Testing i + 1 against the size keeps the two-character look-ahead in bounds and also handles
  // an empty text, where size() - 1 would wrap around.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '%' && (text[i + 1] == 'v' || text[i + 1] == 'V')) {
      text.replace(i, 2, replacement);
      return true;
    }
  }
  return false;
}

}  // namespace

// ---- TCustomNachweis ----

void TCustomNachweis::UpdateReport(TReportFormat /*aReportFormat*/) {
  // An existing result object is emptied and not replaced, so a pointer obtained from ReportResult
  // stays valid across updates.
  if (FReportResult) FReportResult->Clear();
  else FReportResult = std::make_unique<TProofReportResult>();
}

void TCustomNachweis::Assign(const TCustomNachweis& Source) {
  if (&Source == this) return;
  const TClassType& own = ClassType();
  const TClassType& sourceClass = Source.ClassType();
  // Records of different classes exchange only the fields down to their shared class; fields that
  // each declares below it are left untouched, even if their names match.
  const TClassType& common = CommonClass(own, sourceClass);
  // SubObject starts from the complete object. The dynamic_cast to void* yields exactly that
  // address, while this may point to a base part inside it.
  void* target = SubObject(dynamic_cast<void*>(this), own, common);
  const void* source =
      SubObject(const_cast<void*>(dynamic_cast<const void*>(&Source)), sourceClass, common);
  // The declared fields of TCustomNachweis include FNachweisKind, FNachweisType and FLoadType, so
  // between different classes the source's classification replaces what the target's constructor
  // set.
  CopyFields(common, target, source);
}

bool TCustomNachweis::HasCapacity() const { return CompareValue(FCapacity, 0.0) == 1; }

bool TCustomNachweis::IsClass(const TClassType& aClass) const {
  for (const TClassType* c = &ClassType(); c; c = c->HasBase() ? c->Base() : nullptr)
    if (c->QualifiedName() == aClass.QualifiedName()) return true;
  return false;
}

const TClassType& TCustomNachweis::ClassType() const {
  // typeid on the object gives its dynamic type, so a call through a base pointer still finds the
  // derived class. Clone depends on this to avoid producing a mere base record.
  const TTypeInfo* type = TypeRegistry::FindCppType(typeid(*this));
  KORVANT_ASSERT(type && type->AsClass(),
                 std::string("Proof record class not registered: ") + typeid(*this).name());
  return *type->AsClass();
}

std::unique_ptr<TCustomNachweis> TCustomNachweis::CreateByClass(const TClassType& aClass) {
  const TClassType& base = *TypeOf<TCustomNachweis>().AsClass();
  KORVANT_ASSERT(IsAncestorOrSelf(base, aClass), aClass.QualifiedName() + " is no proof record class");
  KORVANT_ASSERT(aClass.CanCreate(), aClass.QualifiedName() + " cannot be created (abstract)");
  void* instance = aClass.CreateInstance();
  // The factory returns the address of an aClass object. It must be moved to the TCustomNachweis
  // part before the static_cast, since a cast from void* adjusts nothing.
  return std::unique_ptr<TCustomNachweis>(static_cast<TCustomNachweis*>(SubObject(instance, aClass, base)));
}

std::vector<const TClassType*> TCustomNachweis::RegisteredClasses() {
  return TypeRegistry::ClassesDerivedFrom(*TypeOf<TCustomNachweis>().AsClass());
}

const TClassType* TCustomNachweis::FindClass(std::string_view aQualifiedName) {
  const TTypeInfo* type = TypeRegistry::FindType(aQualifiedName);
  const TClassType* cls = type ? type->AsClass() : nullptr;
  // An unknown name, a type that is no class and a class outside the proof records all end in
  // nullptr, so callers need only one check.
  return cls && IsAncestorOrSelf(*TypeOf<TCustomNachweis>().AsClass(), *cls) ? cls : nullptr;
}

std::unique_ptr<TCustomNachweis> TCustomNachweis::Clone() const {
  auto copy = CreateByClass(ClassType());
  copy->Assign(*this);
  return copy;
}

std::string TCustomNachweis::ValueStr(const std::string& FormatStr, std::initializer_list<TFormatArg> Values) {
  std::string pattern = FormatStr;
  // The loop ends because the inserted "%.2f" contains no new placeholder. "N = %v kN" becomes "N
  // = %.2f kN", and 3.14159 is then shown with two decimals.
  while (ReplaceFirstPlaceholder(pattern, "%.2f")) {
  }
  return Format(pattern, Values);
}

std::string TCustomNachweis::ValueStr(const std::string& FormatStr, const std::vector<double>& Values,
                                      const std::vector<TFormatUnit>& Units,
                                      const std::vector<int>& AdditionalDecimalPlaces) {
  KORVANT_ASSERT(Units.size() >= Values.size(), "ValueStr needs a unit for every value");
  std::string result = FormatStr;
  for (std::size_t i = 0; i < Values.size(); ++i) {
    // The list of extra decimals may be shorter than the values; missing entries count as 0.
    const int extra = i < AdditionalDecimalPlaces.size() ? AdditionalDecimalPlaces[i] : 0;
    // The search restarts at the front each time, but earlier placeholders are already filled, so
    // value i lands in the next free one. With no placeholder left, the call changes nothing.
    ReplaceFirstPlaceholder(result, TUnitHelper::ConvertedValueAsString(Values[i], Units[i], true, false, extra));
  }
  return result;
}

// ---- TNachweisList ----

TCustomNachweis* TNachweisList::operator[](int aIndex) const {
  KORVANT_ASSERT(aIndex >= 0 && aIndex < Count(), "Proof list index out of range");
  return FItems[static_cast<std::size_t>(aIndex)];
}

void TNachweisList::Clear() {
  if (FOwnsObjects)
    for (TCustomNachweis* item : FItems) delete item;
  FItems.clear();
}

void TNachweisList::Add(std::unique_ptr<TCustomNachweis> aNachweis) {
  KORVANT_ASSERT(FOwnsObjects, "A list that does not own its proofs cannot take one over");
  // Ownership is released only after push_back succeeded; if it throws, the unique_ptr still frees
  // the record. Insert keeps the same order.
  FItems.push_back(aNachweis.get());
  aNachweis.release();
}

void TNachweisList::Add(TCustomNachweis* aNachweis) {
  KORVANT_ASSERT(!FOwnsObjects, "An owning proof list takes its proofs as unique_ptr");
  FItems.push_back(aNachweis);
}

void TNachweisList::Insert(int aIndex, std::unique_ptr<TCustomNachweis> aNachweis) {
  KORVANT_ASSERT(FOwnsObjects, "A list that does not own its proofs cannot take one over");
  // An index equal to Count() is allowed and appends.
  KORVANT_ASSERT(aIndex >= 0 && aIndex <= Count(), "Proof list insert index out of range");
  FItems.insert(FItems.begin() + aIndex, aNachweis.get());
  aNachweis.release();
}

void TNachweisList::Remove(TCustomNachweis* aNachweis) {
  const auto it = std::find(FItems.begin(), FItems.end(), aNachweis);
  if (it == FItems.end()) return;
  // The entry is erased first, so the list never holds a pointer to a freed record.
  FItems.erase(it);
  if (FOwnsObjects) delete aNachweis;
}

TCustomNachweis* TNachweisList::AddNew(const TClassType& aCustomNachweisClass) {
  auto item = TCustomNachweis::CreateByClass(aCustomNachweisClass);
  // The raw pointer is taken before the move, which leaves item empty.
  TCustomNachweis* result = item.get();
  if (FOwnsObjects) Add(std::move(item));
  else KORVANT_ASSERT(false, "AddNew needs an owning proof list");
  return result;
}

void TNachweisList::Assign(const TNachweisList& aSource) {
  // Without this check Clear would free the very records that are to be cloned. For the same
  // reason aSource must not be a selection of this list's own records.
  if (&aSource == this) return;
  KORVANT_ASSERT(FOwnsObjects, "Assign clones the proofs and needs an owning list");
  Clear();
  for (const TCustomNachweis* item : aSource.FItems) Add(item->Clone());
}

double TNachweisList::LargestEta(TNachweisType aType, TCustomNachweis** aNachweis) const {
  double result = 0;
  TCustomNachweis* found = nullptr;
  for (TCustomNachweis* item : FItems) {
    // The strict comparison against a start of 0 keeps the first of equal values and excludes
    // impossible proofs at -1. Performed etas 80, 95, 95 yield 95 and the second record.
    if (item->FNachweisGefuehrt && item->FNachweisType == aType && item->FEta > result) {
      result = item->FEta;
      found = item;
    }
  }
  // The output is written even without a hit, so the caller never keeps a stale pointer.
  if (aNachweis) *aNachweis = found;
  return result;
}

double TNachweisList::betaN(TCustomNachweis** aNachweis) const { return LargestEta(TNachweisType::nwtTension, aNachweis); }
double TNachweisList::betaV(TCustomNachweis** aNachweis) const { return LargestEta(TNachweisType::nwtShear, aNachweis); }
double TNachweisList::betaTensionShear(TCustomNachweis** aNachweis) const {
  return LargestEta(TNachweisType::nwtTensionShear, aNachweis);
}
double TNachweisList::betaMultipleFastening(TCustomNachweis** aNachweis) const {
  return LargestEta(TNachweisType::nwtMultipleFastenings, aNachweis);
}
double TNachweisList::betaNV() const { return LargestEta(TNachweisType::nwtInteraktion, nullptr); }

TCustomNachweis* TNachweisList::GetNachweis(TNachweisKind aNachweisKind) const {
  for (TCustomNachweis* item : FItems)
    if (item->FNachweisKind == aNachweisKind) return item;
  return nullptr;
}

TCustomNachweis* TNachweisList::GetNachweis(TNachweisType aNachweisType) const {
  for (TCustomNachweis* item : FItems)
    if (item->FNachweisType == aNachweisType) return item;
  return nullptr;
}

TCustomNachweis* TNachweisList::GetNachweisMaxEta(TNachweisType aNachweisType, TFailureKindSet aFailureKindSet) const {
  TCustomNachweis* found = nullptr;
  for (TCustomNachweis* item : FItems) {
    if (!item->FNachweisGefuehrt || item->FNachweisType != aNachweisType) continue;
    if (!aFailureKindSet.Contains(item->FFailureKind)) continue;
    // The first match is taken whatever its eta, so unlike LargestEta this can return a record
    // with eta 0 or -1.
    if (!found || item->FEta > found->FEta) found = item;
  }
  return found;
}

TCustomNachweis* TNachweisList::GetNachweisByFailureKind(TNachweisType aNachweistype, TFailureKind aFailureKind) const {
  TCustomNachweis* found = nullptr;
  for (TCustomNachweis* item : FItems) {
    // FNachweisGefuehrt is not checked here, so a proof that was not performed can be returned. A
    // later record wins only when its eta is larger by more than the tolerance.
    if (item->FNachweisType != aNachweistype || item->FFailureKind != aFailureKind) continue;
    if (!found || CompareValue(item->FEta, found->FEta) == 1) found = item;
  }
  return found;
}

int TNachweisList::GetNachweisGefuehrtCount() const {
  int count = 0;
  for (const TCustomNachweis* item : FItems)
    if (item->FNachweisGefuehrt && !IsZero(item->FEta)) ++count;
  return count;
}

TCustomNachweis* TNachweisList::GetNachweisByClass(const TClassType& aNachweisClass) const {
  for (TCustomNachweis* item : FItems)
    if (item->IsClass(aNachweisClass)) return item;
  return nullptr;
}

void TNachweisList::GetNachweiseOfClass(const TClassType& aClass, TNachweisList& aList) const {
  KORVANT_ASSERT(!aList.FOwnsObjects, "The selected proofs stay owned by this list");
  aList.Clear();
  for (TCustomNachweis* item : FItems)
    if (item->IsClass(aClass)) aList.Add(item);
}

double TNachweisList::MaxEta() const {
  double result = 0;
  // Starting at 0 hides impossible proofs: etas 80 and -1 give 80 here, but infinity from
  // MaxAuslastung.
  for (const TCustomNachweis* item : FItems)
    if (item->FNachweisGefuehrt) result = std::max(result, item->FEta);
  return result;
}

double TNachweisList::MaxAuslastung() const {
  double result = 0;
  for (const TCustomNachweis* item : FItems) {
    if (!item->FNachweisGefuehrt) continue;
    // -1 marks a proof that was impossible: the connection cannot be used at all.
    const double eta = SameValue(item->FEta, -1.0) ? std::numeric_limits<double>::infinity() : item->FEta;
    result = std::max(result, eta);
  }
  return result;
}

double TNachweisList::MinEta() const {
  double result = std::numeric_limits<double>::infinity();
  for (const TCustomNachweis* item : FItems)
    if (item->FNachweisGefuehrt) result = std::max(0.0, std::min(result, item->FEta));
  return result;
}

double TNachweisList::MaxVerschiebung() const {
  double result = 0;
  for (const TCustomNachweis* item : FItems) {
    if (!item->FNachweisGefuehrt || item->FNachweisType != TNachweisType::nwtVerschiebung) continue;
    if (const auto* d = dynamic_cast<const TCustomNachweisVerschiebungen*>(item))
      result = std::max(result, d->FVerschiebungNV);
  }
  return result;
}

bool TNachweisList::NachweisNichtMoeglich() const {
  // Looks at every record, performed or not, and takes any negative eta as impossible, not just
  // -1.
  for (const TCustomNachweis* item : FItems)
    if (item->FEta < 0) return true;
  return false;
}

void TNachweisList::UpdateReport(TReportFormat aReportFormat) {
  for (TCustomNachweis* item : FItems) item->UpdateReport(aReportFormat);
}

// ---- comparers ----

int TNachweisComparer::Compare(const TCustomNachweis* Left, const TCustomNachweis* Right) const {
  // Impossible proofs at -1 sort to the front, before an eta of 0.
  return CompareValue(Left->FEta, Right->FEta);
}

int TNachweisVerschiebungComparer::Compare(const TCustomNachweis* Left, const TCustomNachweis* Right) const {
  const auto* l = dynamic_cast<const TCustomNachweisVerschiebungen*>(Left);
  const auto* r = dynamic_cast<const TCustomNachweisVerschiebungen*>(Right);
  // Both casts fail on a null pointer or another record class, so a mixed list must be filtered
  // before it is sorted with this comparer.
  KORVANT_ASSERT(l && r, "The displacement comparer compares displacement proofs only");
  return CompareValue(l->FVerschiebungNV, r->FVerschiebungNV);
}

}  // namespace korvant
