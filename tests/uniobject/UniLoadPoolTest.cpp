// Nodes made while a list loads share blocks of that load; each must still free on its own, in any
// order, on any thread, after the list and the load are gone. Under ASan a block freed too early
// shows as a use after free.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>

#include "uniobject/PropertyList.h"
#include "uniobject/PropertyListShort.h"
#include "uniobject/PropertyNumberKinds.h"
#include "uniobject/PropertyTextKinds.h"
#include "uniobject/UniLoadPool.h"
#include "uniobject/UniversalList.h"
#include "UniListTestSupport.h"

namespace korvant {
namespace {

// Enough objects, properties and children to fill several blocks.
TUniMemoryStream PooledListImage() {
  TUniversalList list;
  for (int i = 0; i < 600; ++i) {
    TUniversalObject* o = list.NewItem(i + 1, 0, 3, u"Objekt mit langem Namen " + std::u16string(1, char16_t(u'A' + i % 26)));
    dynamic_cast<TPr_Text*>(o->PreparePropertyList().NewItem(1, u"Bemerkung", TPropertyKind::pkText))
        ->SetValue_Text(u"Wert " + std::u16string(1, char16_t(u'0' + i % 10)));
    dynamic_cast<TPr_LongInt_Short*>(o->PreparePropertyListShort().NewItem(nullptr, TPropertyKind::pkLongInt))
        ->SetValue_LongInt(i);
    for (int k = 0; k < 4; ++k) o->PrepareChildList().NewItem(-(i * 4 + k + 1), 0, 4, u"Kind");
  }
  TUniMemoryStream image;
  EXPECT_TRUE(list.SaveTo_ExternMemoryStream(image, true, u"", 0));
  return image;
}

std::u16string TextOf(const TUniversalObject& aObject) {
  return dynamic_cast<const TPr_Text*>(aObject.Props()->Get(0))->GetValueAsString();
}

TEST(UniLoadPool, LoadedNodesOutliveTheirListAndFreeAnywhere) {
  TRecordingHook hook(mrOk, RaisingSettings());
  TUniMemoryStream image = PooledListImage();
  std::vector<std::unique_ptr<TUniversalObject>> kept;
  std::unique_ptr<TPropertyList_Short> shortValues;
  TUniversalList other;
  {
    TUniversalList loaded;
    ASSERT_TRUE(loaded.LoadFrom_ExternMemoryStream(image, u"", false));
    ASSERT_EQ(loaded.Count(), 600);
    // Taken out of the loaded tree in several ways before the list goes.
    kept.push_back(loaded.Extract(599));
    kept.push_back(loaded.Put(0, std::make_unique<TUniversalObject>(77, 0, 0, 0, 0, u"ersetzt")));
    kept.push_back(loaded[10]->ChildList()->Extract(2));
    other.Add(loaded.Extract(300));
    other.Add(loaded[5]->ChildList()->Extract(0), false);
    shortValues = std::make_unique<TPropertyList_Short>(nullptr);
    shortValues->CopyItem(loaded[7]->ShortProps()->Get(0));
    loaded.Delete(1);
    loaded[2]->FreeAndNilChildList();
    loaded[3]->FreeAndNilPropertyList();
  }
  EXPECT_EQ(kept[0]->Name(), u"Objekt mit langem Namen B");
  EXPECT_EQ(TextOf(*kept[0]), u"Wert 9");
  EXPECT_EQ(kept[1]->ID(), 1);
  EXPECT_EQ(kept[1]->ChildList()->Count(), 4);
  EXPECT_EQ(kept[2]->ID(), -43);
  EXPECT_EQ(TextOf(*other[0]), u"Wert 0");
  EXPECT_EQ(other[0]->ChildList()->Get(3)->Name(), u"Kind");
  EXPECT_EQ(other[1]->ID(), -21);
  EXPECT_EQ(shortValues->Get(0)->GetValueAsString(), u"7");
  // Freed on another thread, then the rest in a shuffled order.
  std::thread([object = std::move(kept[1])]() mutable { object.reset(); }).join();
  std::shuffle(kept.begin(), kept.end(), std::mt19937(5));
  kept.clear();
  other.Clear();
}

TEST(UniLoadPool, ScopesShareTheOuterPoolAndHeapNodesMixIn) {
  auto before = std::make_unique<TUniversalObject>(1, 0, 0, 0, 0, u"vorher");
  std::vector<std::unique_ptr<TUniversalObject>> made;
  {
    TUniLoadPoolScope outer;
    for (int i = 0; i < 1000; ++i) {
      TUniLoadPoolScope inner;
      made.push_back(std::make_unique<TUniversalObject>(i, 0, 0, 0, 0, u"im Block"));
    }
    before.reset();
    made.erase(made.begin() + 100, made.begin() + 900);
  }
  auto after = std::make_unique<TUniversalObject>(2, 0, 0, 0, 0, u"nachher");
  ASSERT_EQ(made.size(), 200u);
  EXPECT_EQ(made.front()->ID(), 0);
  EXPECT_EQ(made.back()->ID(), 999);
  made.clear();
  EXPECT_EQ(after->Name(), u"nachher");
}

}  // namespace
}  // namespace korvant
