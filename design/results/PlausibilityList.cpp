/*
 * Keeps lists of severity-tagged messages without duplicates, and sorts, copies and merges them.
 * The generic list owns its items and handles severity and text; the anchor list adds a type and
 * values to each message. Message values are converted to a tagged record on the way in and back
 * on the way out. Adding and merging share ContainsMessage, so both apply the same idea of a
 * duplicate.
 */
#include "design/results/PlausibilityList.h"

#include <algorithm>

#include "core/MergeSort.h"
#include "core/TextUtils.h"

namespace korvant {

// ---- values ----

TPlausibilityValue TPlausibilityValue::FromValue(const TMessageValue& aValue) {
  TPlausibilityValue result;
  if (const auto* length = std::get_if<TLengthRecord>(&aValue)) {
    result.FKind = TPlausibilityValueKind::pvkLength;
    result.FLength = *length;
  } else if (const auto* number = std::get_if<double>(&aValue)) {
    result.FKind = TPlausibilityValueKind::pvkNumber;
    result.FNumber = *number;
  } else {
    result.FKind = TPlausibilityValueKind::pvkText;
    // Text is the last alternative expected; std::get throws std::bad_variant_access if the
    // variant holds something else.
    result.FText = std::get<std::string>(aValue);
  }
  return result;
}

TMessageValue TPlausibilityValue::AsValue() const {
  switch (FKind) {
    case TPlausibilityValueKind::pvkLength: return FLength;
    case TPlausibilityValueKind::pvkText: return FText;
    // Numbers leave the switch and use the final return, so the function returns a value on every
    // path.
    case TPlausibilityValueKind::pvkNumber: break;
  }
  return FNumber;
}

// ---- items ----

void TPlausibilityItem::Assign(const TPlausibilityItem& Source) {
  FSeverity = Source.FSeverity;
  FText = Source.FText;
}

void TDuebelPlausibilityItem::Assign(const TPlausibilityItem& Source) {
  TPlausibilityItem::Assign(Source);
  if (const auto* source = dynamic_cast<const TDuebelPlausibilityItem*>(&Source)) {
    FType = source->FType;
    FValues = source->FValues;
  } else {
    // A source without type and values must not leave this item's former ones standing beside the
    // new text.
    Reset();
  }
}

void TDuebelPlausibilityItem::Reset() {
  FType = TDuebelPlausibilityType::ptNone;
  FValues.clear();
}

TValueArray TDuebelPlausibilityItem::Values() const {
  TValueArray result;
  result.reserve(FValues.size());
  for (const auto& value : FValues) result.push_back(value.AsValue());
  return result;
}

void TDuebelPlausibilityItem::SetValues(const TValueArray& aValues) {
  FValues.clear();
  // Values keep their order, so Values() returns them in the positions given here.
  for (const auto& value : aValues) FValues.push_back(TPlausibilityValue::FromValue(value));
}

// ---- generic list ----

template <class T>
int TCustomPlausibilityList<T>::CompareTexts(const std::string& aLeft, const std::string& aRight) {
  // Character codes of UTF-16, with only the ASCII letters folded, as the messages were always sorted.
  const std::u16string left = Utf8ToUtf16(aLeft);
  const std::u16string right = Utf8ToUtf16(aRight);
  // "bolt" and "Bolt" compare as equal, but "ä" and "Ä" stay different. Subtracting 32 maps 'a'
  // (97) to 'A' (65).
  const auto fold = [](char16_t c) -> char16_t { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
  const std::size_t n = std::min(left.size(), right.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t l = fold(left[i]);
    const char16_t r = fold(right[i]);
    if (l != r) return l < r ? -1 : 1;
  }
  // With an equal common part the shorter text comes first: "Bolt" before "Bolts".
  if (left.size() == right.size()) return 0;
  return left.size() < right.size() ? -1 : 1;
}

template <class T>
int TCustomPlausibilityList<T>::Compare(const T& Left, const T& Right) const {
  // The higher severity sorts first, hence the reversed result.
  if (Left.FSeverity != Right.FSeverity) return Left.FSeverity > Right.FSeverity ? -1 : 1;
  return CompareTexts(Left.FText, Right.FText);
}

template <class T>
void TCustomPlausibilityList<T>::AddItem(TSeverityType aSeverity, const std::string& aText) {
  // Texts are compared exactly here, so two messages that differ only in case are both kept
  // although CompareTexts ranks them as equal.
  const bool present = std::any_of(FItems.begin(), FItems.end(), [&](const std::unique_ptr<T>& item) {
    return item->FSeverity == aSeverity && item->FText == aText;
  });
  if (present) return;
  auto item = std::make_unique<T>();
  item->FSeverity = aSeverity;
  item->FText = aText;
  Append(std::move(item));
}

template <class T>
bool TCustomPlausibilityList<T>::HasSeverities(TSeverityTypes aSeverities) const {
  return std::any_of(FItems.begin(), FItems.end(),
                     [&](const std::unique_ptr<T>& item) { return aSeverities.Contains(item->FSeverity); });
}

template <class T>
bool TCustomPlausibilityList<T>::HasSeverityOrHigher(TSeverityType aSeverity) const {
  // Relies on the enumerators of TSeverityType being declared in ascending severity, as do the
  // Compare methods.
  return std::any_of(FItems.begin(), FItems.end(),
                     [&](const std::unique_ptr<T>& item) { return item->FSeverity >= aSeverity; });
}

template <class T>
std::vector<T*> TCustomPlausibilityList<T>::GetErrors() const {
  // The pointers remain owned by the list. They survive Sort, which rearranges the same objects,
  // but not Assign, which destroys them.
  std::vector<T*> result;
  for (const auto& item : FItems)
    if (item->FSeverity == TSeverityType::Error) result.push_back(item.get());
  return result;
}

template <class T>
void TCustomPlausibilityList<T>::Assign(const TCustomPlausibilityList& aSource) {
  // Without this check, clearing FItems would destroy the source before it is copied.
  if (&aSource == this) return;
  FItems.clear();
  for (const auto& source : aSource.FItems) {
    auto item = std::make_unique<T>();
    item->Assign(*source);
    Append(std::move(item));
  }
}

template <class T>
void TCustomPlausibilityList<T>::Sort() {
  std::vector<T*> order;
  // The sort works on plain pointers, and FItems keeps its length with empty slots meanwhile, so a
  // comparison must not look into FItems. The loop below hands ownership back in the new order.
  // Messages that compare as equal keep their former sequence.
  for (auto& item : FItems) order.push_back(item.release());
  StableMergeSort(order, [this](const T* l, const T* r) { return Compare(*l, *r); });
  for (std::size_t i = 0; i < order.size(); ++i) FItems[i].reset(order[i]);
}

// The template's members are defined in this source file, so this line provides their code to
// other files. A list of another item type needs its own instantiation.
template class TCustomPlausibilityList<TDuebelPlausibilityItem>;

// ---- anchor messages ----

int TDuebelPlausibilityList::Compare(const TDuebelPlausibilityItem& Left, const TDuebelPlausibilityItem& Right) const {
  if (Left.FSeverity != Right.FSeverity) return Left.FSeverity > Right.FSeverity ? -1 : 1;
  // Within one severity the messages are grouped by type, in the order of the enumerators, and
  // only then sorted by text.
  if (Left.FType != Right.FType) return Left.FType < Right.FType ? -1 : 1;
  return CompareTexts(Left.FText, Right.FText);
}

bool TDuebelPlausibilityList::ContainsMessage(TSeverityType aSeverity, const std::string& aText,
                                              TDuebelPlausibilityType aType) const {
  // The values are not part of the comparison: severity, type and text alone identify a message.
  return std::any_of(FItems.begin(), FItems.end(), [&](const std::unique_ptr<TDuebelPlausibilityItem>& item) {
    return item->FSeverity == aSeverity && item->FType == aType && item->FText == aText;
  });
}

void TDuebelPlausibilityList::AddItem(TSeverityType aSeverity, const std::string& aText, const TValueArray& aValues,
                                      TDuebelPlausibilityType aType) {
  // A repeated message with different values is dropped, and the first one keeps its values.
  if (ContainsMessage(aSeverity, aText, aType)) return;
  auto item = std::make_unique<TDuebelPlausibilityItem>();
  item->FSeverity = aSeverity;
  item->FText = aText;
  item->FType = aType;
  item->SetValues(aValues);
  Append(std::move(item));
}

bool TDuebelPlausibilityList::HasType(TDuebelPlausibilityType aType) const {
  return std::any_of(FItems.begin(), FItems.end(),
                     [&](const std::unique_ptr<TDuebelPlausibilityItem>& item) { return item->FType == aType; });
}

void TDuebelPlausibilityList::Merge(const TDuebelPlausibilityList& aOther) {
  if (&aOther == this) return;
  for (const auto& source : aOther.FItems) {
    // Messages already here win over those of aOther, including their values. Appended copies are
    // seen by the later checks, so repeats within aOther are also taken once.
    if (ContainsMessage(source->FSeverity, source->FText, source->FType)) continue;
    auto item = std::make_unique<TDuebelPlausibilityItem>();
    item->Assign(*source);
    Append(std::move(item));
  }
}

}  // namespace korvant
