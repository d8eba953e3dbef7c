/*
 * Keeps render callbacks keyed by an owner pointer and runs them in order of registration,
 * allowing for callbacks that change the list meanwhile.
 */
#include "cad/GLRenderPoint.h"

#include <algorithm>
#include <utility>

namespace korvant {

TGLRenderPoint::~TGLRenderPoint() {
  // Emptied first, so a freed callback that unregisters its owner does not alter the list being
  // walked.
  std::vector<TEntry> entries = std::move(FEntries);
  FEntries.clear();
  for (TEntry& e : entries)
    if (e.Freed) e.Freed();
}

void TGLRenderPoint::RegisterCallBack(const void* aOwner, TDirectRenderEvent aRender, std::function<void()> aFreed) {
  FEntries.push_back({aOwner, std::move(aRender), std::move(aFreed)});
}

void TGLRenderPoint::UnRegisterCallBack(const void* aOwner) {
  std::erase_if(FEntries, [aOwner](const TEntry& e) { return e.Owner == aOwner; });
}

void TGLRenderPoint::CallRenderEvent(TRenderContextInfo& rci) {
  // A copy: a callback may unregister itself or another owner while the point runs.
  const std::vector<TEntry> entries = FEntries;
  for (const TEntry& e : entries) {
    // Looked up again before each call, because an earlier callback may have removed this owner;
    // one added during the run waits for the next.
    const bool stillRegistered =
        std::any_of(FEntries.begin(), FEntries.end(), [&e](const TEntry& x) { return x.Owner == e.Owner; });
    if (stillRegistered && e.Render) e.Render(rci);
  }
}

}  // namespace korvant
