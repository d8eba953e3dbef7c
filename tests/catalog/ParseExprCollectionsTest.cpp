// Guards the collections under the parser: ownership policies and the sorted binary search.
#include <gtest/gtest.h>

#include <vector>

#include "catalog/ParseExpr.OObjects.h"

using namespace korvant;

namespace {

// The destructor records the key, so a freed item can be told from a kept one. The Freed vector
// must outlive all items that point to it.
struct TCounted {
  int Key;
  std::vector<int>* Freed;
  ~TCounted() { Freed->push_back(Key); }
};

class TCountedList : public TSortedCollection<TCounted, int> {
 public:
  int KeyOf(const TCounted* Item) const override { return Item->Key; }
  // Gives -1, 0 or 1 without subtracting, so extreme keys cannot overflow.
  int Compare(int Key1, int Key2) const override { return (Key1 > Key2) - (Key1 < Key2); }
};

std::vector<int> Keys(const TCountedList& list) {
  std::vector<int> keys;
  for (const TCounted* item : list.Items()) keys.push_back(item->Key);
  return keys;
}

}  // namespace

TEST(ParseExprCollections, SortedInsertSearchAndReplace) {
  std::vector<int> freed;
  {
    TCountedList list;
    for (const int key : {5, 1, 9, 3}) EXPECT_TRUE(list.Add(new TCounted{key, &freed}));
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 3, 5, 9}));

    struct Case { int key; bool found; std::size_t index; };
    // On a miss the index is the insertion point: 4 belongs between 3 and 5, at index 2, and 10
    // belongs at the end, at 4.
    const Case cases[] = {{0, false, 0}, {1, true, 0}, {4, false, 2}, {9, true, 3}, {10, false, 4}};
    for (const auto& c : cases) {
      // 99 is no possible result, so a search that leaves the index unset is noticed.
      std::size_t index = 99;
      EXPECT_EQ(list.Search(c.key, index), c.found) << c.key;
      EXPECT_EQ(index, c.index) << c.key;
    }

    EXPECT_FALSE(list.Add(new TCounted{3, &freed}));  // a duplicate key is refused and freed
    EXPECT_EQ(freed, std::vector<int>{3});
    TCounted* old = list.At(1);
    TCounted* replaced = list.AddReplace(new TCounted{3, &freed});
    EXPECT_EQ(replaced, old);  // handed back, not freed
    // AddReplace passes ownership of the old item to the caller, who has to delete it.
    delete replaced;
    EXPECT_EQ(list.IndexOf(list.At(2)), 2);

    list.Duplicates = true;
    EXPECT_TRUE(list.Add(new TCounted{5, &freed}));
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 3, 5, 5, 9}));
    EXPECT_EQ(list.IndexOf(list.At(3)), 3);  // walks to the identical reference
    freed.clear();
    list.AtFree(0);
    EXPECT_EQ(freed, std::vector<int>{1});
  }
  EXPECT_EQ(freed.size(), 5U);  // 1 by AtFree, then the four left by the destructor
}

TEST(ParseExprCollections, NoOwnerCollectionNeverFrees) {
  std::vector<int> freed;
  // The item lives on the stack, so a collection that deleted it would be in error. DoFree,
  // FreeAll and the destructor may only drop the pointer.
  TCounted item{7, &freed};
  {
    TNoOwnerCollection<TCounted> list;
    list.Insert(&item);
    list.DoFree(&item);
    EXPECT_EQ(list.Count(), 0U);
    list.Insert(&item);
    list.FreeAll();
    list.Insert(&item);
  }
  EXPECT_TRUE(freed.empty());
}
