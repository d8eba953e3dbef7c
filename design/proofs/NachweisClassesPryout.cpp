/*
 * Supplies the default cone factory and a copy that leaves each record with its own cone.
 */
#include "design/proofs/NachweisClassesPryout.h"

#include "core/KorvantAssert.h"

namespace korvant {

TCustomNachweisPryout::~TCustomNachweisPryout() = default;

std::unique_ptr<TCustomNachweisBetonausbruch> TCustomNachweisPryout::CreateBetonausbruch() const {
  return std::make_unique<TCustomNachweisBetonausbruch>();
}

void TCustomNachweisPryout::Assign(const TCustomNachweis& Source) {
  if (&Source == this) return;
  TCustomNachweis::Assign(Source);
  const auto* source = dynamic_cast<const TCustomNachweisPryout*>(&Source);
  // With a source that is no pry-out record the copy ends here, leaving the cone untouched.
  if (!source) return;
  KORVANT_ASSERT(FBetonausbruch && source->FBetonausbruch, "A pry-out record always owns its cone record");
  FBetonausbruch->Assign(*source->FBetonausbruch);
}

}  // namespace korvant
