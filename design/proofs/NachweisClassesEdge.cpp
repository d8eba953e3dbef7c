#include "design/proofs/NachweisClassesEdge.h"

namespace korvant {

void TNachweisList::GetNachweiseBetonkantenbruch(TNachweisList& aList) const {
  GetNachweiseOfClass(*TypeOf<TCustomNachweisBetonkantenbruch>().AsClass(), aList);
}

std::vector<TCustomNachweisBetonkantenbruch*> TNachweisList::GetNachweiseBetonkantenbruch() const {
  TNachweisList selection(false);
  GetNachweiseBetonkantenbruch(selection);
  std::vector<TCustomNachweisBetonkantenbruch*> result;
  result.reserve(selection.Items().size());
  // IsClass compares names; the records found are instances of the edge class all the same.
  for (TCustomNachweis* item : selection.Items())
    result.push_back(dynamic_cast<TCustomNachweisBetonkantenbruch*>(item));
  return result;
}

}  // namespace korvant
