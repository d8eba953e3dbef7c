// Guards the change queue: order of notifications, nested changes, skipping, exceptions, Clear.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "catalog/NotifyChangeManager.h"

using namespace korvant;

namespace {

// What a handler does the first time it sees a tag (later times it only logs).
struct TReaction {
  std::vector<std::pair<int, bool>> Queue;  // tag, skip if already queued
  // The exception comes last in a reaction, after the follow-up tags were queued.
  bool Raise = false;
  // The Clear comes before the queueing, so tags from the same reaction survive it. That is how
  // one row gets "1", "9", "done".
  bool ClearFirst = false;
};

// One call from outside any handler. Throws tells whether the handler's exception is expected to
// come out of that call.
struct TCall {
  int Tag;
  bool Skip;
  bool Throws;
};

// Ties a manager to scripted handlers and one log of tags and "done" in the order they happen. The
// handlers capture this, so a script must stay where it is once Install has run.
struct TScript {
  TNotifyChangeManager Manager;
  std::map<int, TReaction> Reactions;
  std::vector<std::pair<int, bool>> OnDoneQueues;  // queued by the first OnDone
  std::vector<std::string> Log;

  void Install(bool withOnChange) {
    if (withOnChange)
      Manager.SetOnChange([this](std::int32_t tag) {
        // Logged before anything else, so a call that raises still shows in the log.
        Log.push_back(std::to_string(tag));
        const auto it = Reactions.find(tag);
        if (it == Reactions.end()) return;
        // Copied because the erase below destroys the element. The entry is erased before the
        // reaction acts, so a tag delivered again after its exception is only logged; otherwise it
        // would raise on each new attempt.
        const TReaction reaction = it->second;
        Reactions.erase(it);
        if (reaction.ClearFirst) Manager.Clear();
        for (const auto& [next, skip] : reaction.Queue) Manager.QueueNotifyChange(next, true, skip);
        if (reaction.Raise) throw std::runtime_error("handler failed");
      });
    Manager.SetOnDone([this] {
      Log.push_back("done");
      // The list is emptied before its tags are queued. The drain for tag 8 ends in an OnDone of
      // its own, which would otherwise queue 8 again without end.
      const auto queues = std::exchange(OnDoneQueues, {});
      for (const auto& [next, skip] : queues) Manager.QueueNotifyChange(next, true, skip);
    });
  }
};

// Gives the tags still queued, head first.
std::vector<int> Left(const TNotifyChangeManager& manager) {
  std::vector<int> tags;
  for (const auto& item : manager.Items()) tags.push_back(item.LastChangedItem);
  return tags;
}

}  // namespace

TEST(NotifyChangeManager, NestingAndExceptionTable) {
  using Log = std::vector<std::string>;
  // In the rows, {1, {{{2, false}, {3, false}}}} means that tag 1 queues 2 and 3. Booleans after
  // the queue fill Raise and then ClearFirst.
  struct Case {
    const char* what;
    bool withOnChange;
    std::map<int, TReaction> reactions;
    std::vector<std::pair<int, bool>> onDoneQueues;
    std::vector<TCall> calls;
    Log log;
    std::vector<int> left;
  };
  // Trace of the raising row: call 1 logs "1" and queues 2 and 3, then 2 raises and stays at the
  // head. Call 4 joins behind them, and its drain logs "2", "3", "4" and a single "done".
  const Case cases[] = {
      {"no handler: nothing notified, OnDone per call", false, {}, {},
       {{1, false, false}, {2, false, false}}, {"done", "done"}, {}},
      {"nested changes come after, OnDone once", true, {{1, {{{2, false}, {3, false}}}}}, {},
       {{1, false, false}}, {"1", "2", "3", "done"}, {}},
      {"the running tag is still queued: skipped", true, {{1, {{{1, true}}}}}, {},
       {{1, false, false}}, {"1", "done"}, {}},
      {"without skip the running tag comes again", true, {{1, {{{1, false}}}}}, {},
       {{1, false, false}}, {"1", "1", "done"}, {}},
      {"the same tag twice without skip", true, {{1, {{{5, false}, {5, false}}}}}, {},
       {{1, false, false}}, {"1", "5", "5", "done"}, {}},
      {"the same tag twice with skip", true, {{1, {{{5, true}, {5, true}}}}}, {},
       {{1, false, false}}, {"1", "5", "done"}, {}},
      {"a raising tag stays at the head", true,
       {{1, {{{2, false}, {3, false}}}}, {2, {{}, true}}}, {},
       {{1, false, true}, {4, false, false}},
       {"1", "2", "2", "3", "4", "done"}, {}},
      {"a skipped tag still drains what an exception left", true,
       {{1, {{{2, false}, {3, false}}}}, {2, {{}, true}}}, {},
       {{1, false, true}, {3, true, false}},
       {"1", "2", "2", "3", "done"}, {}},
      {"Clear in a handler ends the drain without OnDone", true,
       {{1, {{{2, false}, {3, false}}}}, {2, {{}, false, true}}}, {},
       {{1, false, false}, {7, false, false}}, {"1", "2", "7", "done"}, {}},
      {"a change after Clear gets a drain of its own", true, {{1, {{{9, false}}, false, true}}},
       {}, {{1, false, false}}, {"1", "9", "done"}, {}},
      {"a change reported by OnDone is handled too", true, {}, {{8, false}},
       {{1, false, false}}, {"1", "done", "8", "done"}, {}},
  };
  for (const auto& c : cases) {
    TScript script;
    script.Reactions = c.reactions;
    script.OnDoneQueues = c.onDoneQueues;
    script.Install(c.withOnChange);
    for (const auto& call : c.calls) {
      if (call.Throws)
        EXPECT_THROW(script.Manager.QueueNotifyChange(call.Tag, true, call.Skip), std::runtime_error)
            << c.what;
      else
        script.Manager.QueueNotifyChange(call.Tag, true, call.Skip);
      // This must hold after an exception too. A flag left set could make the next outside call
      // look like a nested one, and nothing would drain the queue.
      EXPECT_FALSE(script.Manager.InProgress()) << c.what;
    }
    EXPECT_EQ(script.Log, c.log) << c.what;
    EXPECT_EQ(Left(script.Manager), c.left) << c.what;
  }
}

TEST(NotifyChangeManager, ExceptionLeavesTheRestQueued) {
  TScript script;
  script.Reactions = {{1, {{{2, false}, {3, false}}}}, {2, {{}, true}}};
  script.Install(true);
  EXPECT_THROW(script.Manager.QueueNotifyChange(1, true, false), std::runtime_error);
  // Tag 1 was finished and removed before 2 ran. The raising tag 2 was not removed, so it is still
  // ahead of 3.
  EXPECT_EQ(Left(script.Manager), (std::vector<int>{2, 3}));
  EXPECT_EQ(script.Log, (std::vector<std::string>{"1", "2"}));  // no OnDone
}

TEST(NotifyChangeManager, UserActionFlagAndOverride) {
  TNotifyChangeManager manager;
  std::vector<bool> seen;
  // Reading the front item works because the tag being handled stays at the head until its handler
  // returns.
  manager.SetOnChange([&](std::int32_t) { seen.push_back(manager.Items().front().IsUserAction); });
  manager.QueueNotifyChange(1, true, false);
  manager.QueueNotifyChange(2, false, false);
  // The override wins over the argument: change 3 is passed as a user action but is seen as false.
  // Clear resets the override.
  manager.SetNoUserActionOverride(true);
  manager.QueueNotifyChange(3, true, false);
  EXPECT_EQ(seen, (std::vector<bool>{true, false, false}));
  manager.Clear();
  EXPECT_FALSE(manager.NoUserActionOverride());
  EXPECT_TRUE(manager.OnChange() != nullptr);  // the handlers stay
}

TEST(NotifyChangeManager, DestroyingDropsQueuedItemsSilently) {
  int calls = 0;
  {
    // Held by pointer so that the manager dies at the closing brace, before calls is read. The
    // item left by the exception must be dropped there without another notification.
    auto manager = std::make_unique<TNotifyChangeManager>();
    manager->SetOnChange([&](std::int32_t tag) {
      ++calls;
      if (tag == 1) throw std::runtime_error("stop");
    });
    EXPECT_THROW(manager->QueueNotifyChange(1, true, false), std::runtime_error);
    EXPECT_EQ(manager->Items().size(), 1U);
  }
  EXPECT_EQ(calls, 1);
}
