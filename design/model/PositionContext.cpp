/*
 * Keeps a base context and a list of scoped ones under a mutex and publishes the current one
 * through an atomic pointer, so readers take no lock. Each change to either ends in UpdateCurrent.
 */
#include "design/model/PositionContext.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace korvant {

namespace {
const TColumnShoeContext kNoShoe;
// The context set outside any scope, the living scopes (oldest first) and the current context.
std::mutex gScopesLock;
const IPositionContext* gBase = nullptr;
std::vector<std::pair<const TPositionContextScope*, const IPositionContext*>> gScopes;
std::atomic<const IPositionContext*> gContext{nullptr};

// The caller must hold gScopesLock; the release store pairs with the acquire load in
// PositionContext.
void UpdateCurrent() { gContext.store(gScopes.empty() ? gBase : gScopes.back().second, std::memory_order_release); }
}  // namespace

const IPositionContext& PositionContext() {
  const IPositionContext* context = gContext.load(std::memory_order_acquire);
  return context ? *context : kNoShoe;
}

void SetPositionContext(const IPositionContext* aContext) {
  std::lock_guard<std::mutex> guard(gScopesLock);
  // While a scope lives, the new base stays hidden until the last scope ends.
  gBase = aContext;
  UpdateCurrent();
}

TPositionContextScope::TPositionContextScope(const IPositionContext& aContext) {
  std::lock_guard<std::mutex> guard(gScopesLock);
  gScopes.emplace_back(this, &aContext);
  UpdateCurrent();
}

TPositionContextScope::~TPositionContextScope() {
  std::lock_guard<std::mutex> guard(gScopesLock);
  // Searches by identity from the newest, as scopes may end in any order.
  for (auto it = gScopes.end(); it != gScopes.begin();) {
    --it;
    if (it->first == this) {
      gScopes.erase(it);
      break;
    }
  }
  UpdateCurrent();
}

}  // namespace korvant
