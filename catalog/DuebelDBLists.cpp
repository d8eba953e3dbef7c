#include "catalog/DuebelDBLists.h"

#include "catalog/DuebelDBBaseTypes.h"
#include "catalog/TextCompare.h"
#include "core/MergeSort.h"

namespace korvant {

IBildList TBildList::GetByTyp(TBildType aBildTyp) const { return GetByTyp(TBildTypeSet{aBildTyp}); }

IBildList TBildList::GetByTyp(TBildTypeSet aBildTypen) const {
  return Select<TBildList>([&](const TBild* b) { return aBildTypen.Contains(b->BildTyp); });
}

TBild* TBildList::GetBildByMaterial(TMaterialType aMaterial) const {
  return FirstOrDefault([&](const TBild* b) { return b->Material == aMaterial; });
}

TBild* TBildList::GetFirstByTyp(TBildType aBildTyp) const {
  return FirstOrDefault([&](const TBild* b) { return b->BildTyp == aBildTyp; });
}

TDuebelKopfform* TDuebelKopfformList::GetDuebelKopfformByID(std::int32_t aID) const {
  return GetByID(aID);
}

int TProgramList::IndexOf(std::string_view aValue) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i] == aValue) return static_cast<int>(i);
  return -1;
}

const std::string& TProgramList::operator[](int index) const {
  KORVANT_ASSERT(index >= 0 && index < Count(), "TProgramList: index out of range");
  return FItems[static_cast<std::size_t>(index)];
}

void TDurchmesserList::Sort() {
  StableMergeSort(FItems, [](const std::string& a, const std::string& b) {
    return TDurchmesserComparer::CompareResult(a, b);
  });
}

}  // namespace korvant
