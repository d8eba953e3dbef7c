#include "design/model/PositionContext.h"

#include <atomic>

namespace korvant {

namespace {
const TColumnShoeContext kNoShoe;
std::atomic<const IPositionContext*> gContext{nullptr};
}  // namespace

const IPositionContext& PositionContext() {
  const IPositionContext* context = gContext.load(std::memory_order_acquire);
  return context ? *context : kNoShoe;
}

void SetPositionContext(const IPositionContext* aContext) { gContext.store(aContext, std::memory_order_release); }

TPositionContextScope::TPositionContextScope(const IPositionContext& aContext)
    : FPrevious(gContext.exchange(&aContext, std::memory_order_acq_rel)) {}

TPositionContextScope::~TPositionContextScope() { gContext.store(FPrevious, std::memory_order_release); }

}  // namespace korvant
