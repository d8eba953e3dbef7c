#include "catalog/NotifyChangeManager.h"

#include <algorithm>

namespace korvant {

void TNotifyChangeManager::QueueNotifyChange(std::int32_t aLastChangedItem, bool aIsUserAction,
                                             bool aSkipIfAlreadyInQueue) {
  const bool queued =
      aSkipIfAlreadyInQueue && std::any_of(FQueue.begin(), FQueue.end(), [&](const TItem& item) {
        return item.LastChangedItem == aLastChangedItem;
      });
  if (!queued)
    FQueue.push_back(TItem::Create(aLastChangedItem, aIsUserAction && !FNoUserActionOverride));
  if (FInProgress) return;  // the running drain reaches the new item
  Drain();
}

void TNotifyChangeManager::Drain() {
  const std::uint64_t generation = FGeneration;
  FInProgress = true;
  // Clears the flag however the drain ends, unless a Clear has handed the queue to a new drain.
  struct TFlagReset {
    TNotifyChangeManager& Owner;
    std::uint64_t Generation;
    ~TFlagReset() {
      if (Owner.FGeneration == Generation) Owner.FInProgress = false;
    }
  } reset{*this, generation};

  // A change that OnDone reports is handled in this drain too, not left waiting for the next edit.
  do {
    while (!FQueue.empty()) {
      if (FOnChange) {
        // Copies: the handler may queue (moving the deque's items) or replace the handler itself.
        const std::int32_t tag = FQueue.front().LastChangedItem;
        const TNotifyChange handler = FOnChange;
        handler(tag);
        if (FGeneration != generation) return;  // Clear was called from the handler
      }
      FQueue.pop_front();
    }
    if (FOnDone) {
      const TNotifyDone done = FOnDone;
      done();
      if (FGeneration != generation) return;
    }
  } while (!FQueue.empty());
}

void TNotifyChangeManager::Clear() {
  FQueue.clear();
  FInProgress = false;
  FNoUserActionOverride = false;
  ++FGeneration;
}

}  // namespace korvant
