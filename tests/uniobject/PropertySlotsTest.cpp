// The slot array keeps its first slots inside itself and moves the items to a block of its own
// when it grows beyond them (and back when trimmed): the items and the capacities must survive
// every such move.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "uniobject/PropertySlots.h"

namespace korvant {
namespace {

std::vector<int> SlotValues(const TPropertySlots<int>& aSlots) {
  std::vector<int> out;
  for (int i = 0; i < aSlots.Count(); ++i) out.push_back(*aSlots.At(i));
  return out;
}

TEST(PropertySlots, ItemsSurviveMovesBetweenInlineAndOwnStorage) {
  TPropertySlots<int> slots;
  std::vector<int> capacities;
  for (int i = 0; i < 18; ++i) {
    slots.Append(std::make_unique<int>(i));
    if (capacities.empty() || capacities.back() != slots.Capacity()) capacities.push_back(slots.Capacity());
  }
  EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 16, 24}));
  EXPECT_EQ(SlotValues(slots), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));

  for (int i = 0; i < 15; ++i) slots.TakeAt(0);
  slots.Trim();  // three items: back to the inline slots
  EXPECT_EQ(slots.Capacity(), 3);
  EXPECT_EQ(SlotValues(slots), (std::vector<int>{15, 16, 17}));
  slots.InsertAt(0, std::make_unique<int>(14));
  slots.InsertAt(2, std::make_unique<int>(99));  // five items: out of the inline slots again
  EXPECT_EQ(slots.Capacity(), 7);
  EXPECT_EQ(SlotValues(slots), (std::vector<int>{14, 15, 99, 16, 17}));
  slots.MoveItem(4, 0);
  slots.Swap(1, 2);
  EXPECT_EQ(SlotValues(slots), (std::vector<int>{17, 15, 14, 99, 16}));

  const auto released = slots.ReleaseAll();
  ASSERT_EQ(released.size(), 5u);
  EXPECT_EQ(*released[4], 16);
  EXPECT_EQ(slots.Count(), 0);
  EXPECT_EQ(slots.Capacity(), 4);
  slots.Reserve(10);
  EXPECT_EQ(slots.Capacity(), 10);
  slots.Append(std::make_unique<int>(1));
  slots.DropAllSlots();
  EXPECT_EQ(slots.Capacity(), 0);
  slots.Append(std::make_unique<int>(2));
  EXPECT_EQ(SlotValues(slots), (std::vector<int>{2}));
}

}  // namespace
}  // namespace korvant
