#pragma once
// The first-in first-out queue of change tags through which every edit of the program flows.
// The reactions to a change run one tag after the other, in the order the changes happened, even
// when a reaction reports further changes: those are appended and handled later in the same
// drain, and OnDone runs once when the queue is empty (changes that OnDone itself reports are
// drained after it, followed by OnDone again). Main thread only.

#include <cstdint>
#include <deque>
#include <functional>

namespace korvant {

using TNotifyChange = std::function<void(std::int32_t)>;
using TNotifyDone = std::function<void()>;

class TNotifyChangeManager {
 public:
  struct TItem {
    std::int32_t LastChangedItem = 0;
    bool IsUserAction = false;

    static TItem Create(std::int32_t aLastChangedItem, bool aIsUserAction) {
      return TItem{aLastChangedItem, aIsUserAction};
    }
  };

  TNotifyChangeManager() = default;
  TNotifyChangeManager(const TNotifyChangeManager&) = delete;
  TNotifyChangeManager& operator=(const TNotifyChangeManager&) = delete;

  // Queues the tag (not when aSkipIfAlreadyInQueue finds it queued) and drains the queue unless
  // a drain is already running. When OnChange raises, the exception leaves the call that started
  // the drain; the tag that raised stays at the head for the next drain and OnDone is not called.
  void QueueNotifyChange(std::int32_t aLastChangedItem, bool aIsUserAction,
                         bool aSkipIfAlreadyInQueue);
  // Empties the queue and resets both flags; the handlers stay. Called from a handler, it also
  // ends the running drain once that handler returns, without OnDone.
  void Clear();

  const TNotifyChange& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyChange aValue) { FOnChange = std::move(aValue); }
  const TNotifyDone& OnDone() const { return FOnDone; }
  void SetOnDone(TNotifyDone aValue) { FOnDone = std::move(aValue); }
  bool NoUserActionOverride() const { return FNoUserActionOverride; }
  void SetNoUserActionOverride(bool aValue) { FNoUserActionOverride = aValue; }

  bool InProgress() const { return FInProgress; }
  const std::deque<TItem>& Items() const { return FQueue; }

 private:
  void Drain();

  std::deque<TItem> FQueue;
  bool FInProgress = false;
  bool FNoUserActionOverride = false;
  TNotifyChange FOnChange;
  TNotifyDone FOnDone;
  // Changes with every Clear, so that a drain notices that it was cancelled under its feet.
  std::uint64_t FGeneration = 0;
};

}  // namespace korvant
