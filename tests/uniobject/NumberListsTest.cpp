// One-dimensional number lists: capacity steps, modes, events, images, files and hostile input.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "uniobject/NumberLists.h"
#include "UniListTestSupport.h"

namespace korvant {
namespace {

std::vector<std::int32_t> Ints(const TIntegerList& l) { return l.Items(); }

// ASSERT_TRUE needs a void function and leaves only Fill, not the calling test. Values the list is
// meant to refuse are therefore added with NewItem directly.
void Fill(TIntegerList& l, std::initializer_list<std::int32_t> values) {
  for (auto v : values) ASSERT_TRUE(l.NewItem(v));
}

TEST(NumberList, CapacityStepsAndClear) {
  TIntegerList l;
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(l.Capacity(), 0);
  EXPECT_TRUE(l.Duplicates());
  EXPECT_FALSE(l.Sorted());
  EXPECT_EQ(l.ListStatus(), TUniListStatus::lsReady);
  std::vector<int> capacities;
  for (int i = 0; i < 17; ++i) {
    l.NewItem(i);
    // Notes a capacity only when it changes, so the vector shows the growth steps: by 4 up to 16,
    // then by 8, when the 17th item no longer fits in 16.
    if (capacities.empty() || capacities.back() != l.Capacity()) capacities.push_back(l.Capacity());
  }
  EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 16, 24}));
  EXPECT_EQ(l.Count(), 17);

  struct Case {
    int Reserve, ClearedCapacity;
  };
  // Clear may keep a little room, depending on what was reserved: after 100 a capacity of 4 stays,
  // after 3 one of 2, after 1 nothing.
  for (const Case c : {Case{100, 4}, Case{3, 2}, Case{1, 0}}) {
    TDoubleList d;
    ASSERT_TRUE(d.ReserveCapacity(c.Reserve));
    d.Clear();
    EXPECT_EQ(d.Capacity(), c.ClearedCapacity) << c.Reserve;
  }
  TDoubleList d;
  EXPECT_FALSE(d.ReserveCapacity(0));
  d.NewItem(1.5);
  EXPECT_TRUE(d.ReserveCapacity(3));  // 4 - 1 covers 3
  EXPECT_EQ(d.Capacity(), 4);
  // The reserve counts one slot less than the capacity: 4 - 1 = 3 does not cover 5, so the list
  // grows to 5 + 1 = 6.
  EXPECT_TRUE(d.ReserveCapacity(5));
  EXPECT_EQ(d.Capacity(), 6);
  // Gives back the spare slots down to the single item held.
  d.ResetAllCapacity();
  EXPECT_EQ(d.Capacity(), 1);
}

TEST(NumberList, IndexChecks) {
  TRecordingHook hook;
  TIntegerList l;
  Fill(l, {1, 2, 3});
  // A bad index is reported and answered with 0, which a caller cannot tell from a stored 0. The
  // limit in the text is Count - 1 = 2.
  EXPECT_EQ(l.Get(5), 0);
  EXPECT_EQ(hook.LastText(),
            "Der angegebene Index liegt außerhalb der Grenzwerte.  -  Index: 5, Maximal möglicher Wert: 2");
  EXPECT_TRUE(l.Insert(3, 9));  // appends
  EXPECT_EQ(Ints(l), (std::vector<std::int32_t>{1, 2, 3, 9}));
  // Insert accepts Count itself as an index, since that appends. With four items the limit in its
  // message is therefore 4, where Get would name 3.
  EXPECT_FALSE(l.Insert(5, 7));
  EXPECT_EQ(hook.LastText(),
            "Der angegebene Index liegt außerhalb der Grenzwerte.  -  Index: 5, Maximal möglicher Wert: 4");
  EXPECT_FALSE(l.Delete(-1));
  // Under the raising settings the same index errors throw instead of answering a default value.
  // Four items are stored, so 4 is the first index out of range.
  TRecordingHook raising(mrOk, RaisingSettings());
  EXPECT_THROW(l.Get(4), EUniListIndexError);
  EXPECT_THROW(l.Exchange(0, 4), EUniListIndexError);
}

TEST(NumberList, DuplicatesSortedAndReplace) {
  TRecordingHook hook;
  TIntegerList l;
  l.SetDuplicates(false);
  EXPECT_TRUE(l.NewItem(7));
  EXPECT_FALSE(l.NewItem(7));  // refused silently
  EXPECT_TRUE(hook.Messages().empty());

  TIntegerList d;
  Fill(d, {3, 1, 3, 2, 1});
  // Switching duplicates off also cleans what is already stored: the first of equal values stays
  // in its place and the later 3 and 1 go.
  d.SetDuplicates(false);
  EXPECT_EQ(Ints(d), (std::vector<std::int32_t>{3, 1, 2}));

  struct Case {
    std::vector<std::int32_t> In, Out;
  };
  for (const auto& c : {Case{{5, 2}, {2, 5}}, Case{{5, 2, 9, 1}, {1, 2, 5, 9}}, Case{{4, 3, 2, 1, 0, -1}, {-1, 0, 1, 2, 3, 4}}}) {
    TIntegerList s;
    for (auto v : c.In) s.NewItem(v);
    // Turning the switch on sorts the items already there, not only those added later.
    s.SetSorted(true);
    EXPECT_EQ(Ints(s), c.Out);
  }

  TIntegerList s;
  Fill(s, {1, 4, 6});
  s.SetSorted(true);
  std::vector<int> newIndexes;
  // An index kept from this event does not lead to the new value afterwards: the 4 is announced at
  // 3, but once it has moved, slot 3 holds the 6.
  s.OnNewItem = [&](TIntegerList*, int aIndex) { newIndexes.push_back(aIndex); };
  s.NewItem(4);
  EXPECT_EQ(Ints(s), (std::vector<std::int32_t>{1, 4, 4, 6}));
  EXPECT_EQ(newIndexes, (std::vector<int>{3}));  // announced at the end, before the move to 2

  TIntegerList r;
  Fill(r, {2, 5, 2});
  // Replacing a value by itself counts as no replacement. The next call changes both 2s at once,
  // so the last one finds none and answers false as well.
  EXPECT_FALSE(r.SearchAndReplace(2, 2));
  EXPECT_TRUE(r.SearchAndReplace(2, 8));
  EXPECT_EQ(Ints(r), (std::vector<std::int32_t>{8, 5, 8}));
  EXPECT_FALSE(r.SearchAndReplace(2, 9));
}

TEST(NumberList, CustomSortKeepsTheShellSortTieOrder) {
  // Descending by the absolute value; equal keys end as the Shell sort leaves them.
  TIntegerList l;
  Fill(l, {1, -1, 2, -2, 1});
  // The callback answers true when the pair has to be exchanged, so "less than" sorts in
  // descending order. Being strict, it leaves a compared pair of equal size, such as 1 and -1, as
  // it stands.
  l.CustomSort([](std::int32_t a, std::int32_t b, int) { return std::abs(a) < std::abs(b); }, 0);
  // Gap 2: (1,2)->swap [2,-1,1,-2,1]; (-1,-2) swap [2,-2,1,-1,1]; (1,1) no.
  // Gap 1: (2,-2) no; (-2,1) no; (1,-1) no; (-1,1) no.
  EXPECT_EQ(Ints(l), (std::vector<std::int32_t>{2, -2, 1, -1, 1}));
}

TEST(NumberList, EventsAndVeto) {
  TIntegerList l;
  Fill(l, {10, 20});
  int changes = 0;
  std::vector<int> newIndexes;
  l.OnChange = [&](TIntegerList*) { ++changes; };
  l.OnNewItem = [&](TIntegerList*, int i) { newIndexes.push_back(i); };
  l.Insert(0, 5);
  // The event names the end slot, 2, although the value was asked for at 0. Adding and moving it
  // together give one change signal.
  EXPECT_EQ(newIndexes, (std::vector<int>{2}));
  EXPECT_EQ(changes, 1);
  l.Put(0, 5);  // same value: no change signal
  EXPECT_EQ(changes, 1);
  l.Put(0, 6);
  EXPECT_EQ(changes, 2);

  std::vector<int> deleting;
  bool allow = false;
  // The handler vetoes through the reference aAllow. The flag allow stays false for the rest of
  // the test, so each deletion asked about below is refused.
  l.OnDeleting = [&](TIntegerList*, int i, bool& aAllow) {
    deleting.push_back(i);
    aAllow = allow;
  };
  EXPECT_FALSE(l.Delete(1));
  EXPECT_EQ(l.Remove(20), 2);  // the index is answered though the deletion was vetoed
  EXPECT_EQ(l.Count(), 3);
  // A vetoed deletion changes nothing and so sends no change signal.
  EXPECT_EQ(changes, 2);
  deleting.clear();
  // Clear still announces each item, 0 to 2, but ignores the handler's refusal and empties the
  // list.
  l.Clear();  // no veto
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(deleting, (std::vector<int>{0, 1, 2}));
}

TEST(NumberList, AssignAppliesTheTargetsSwitches) {
  TIntegerList source;
  Fill(source, {3, 1, 3});
  TIntegerList target;
  target.SetDuplicates(false);
  target.SetSorted(true);
  int changes = 0;
  target.OnChange = [&](TIntegerList*) { ++changes; };
  // The copy follows the target's own switches, not the source's: 3, 1, 3 loses its second 3 and
  // is sorted to 1, 3.
  target.Assign(&source);
  EXPECT_EQ(Ints(target), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(changes, 0);  // Assign yields no change signal
  // Assigning a null list empties the target.
  target.Assign(nullptr);
  EXPECT_EQ(target.Count(), 0);
  EXPECT_TRUE(source.CompareList(source));
  EXPECT_FALSE(source.CompareList(target));
}

TEST(NumberList, ByteExactImagesAndFile) {
  TIntegerList l;
  Fill(l, {1, -2});
  TUniMemoryStream stream;
  l.SaveTo_MemoryStream(stream, true);
  // One tag byte, the count in four bytes, then four bytes for each value, all with the low byte
  // first; -2 is FE FF FF FF in two's complement. That makes 1 + 4 + 2 · 4 = 13 bytes.
  EXPECT_EQ(Hex(stream.AsString()), "15 02 00 00 00 01 00 00 00 FE FF FF FF");
  EXPECT_EQ(l.GetSaveSize(), 13);

  TDoubleList d;
  d.NewItem(1.0);
  TUniMemoryStream ds;
  d.SaveTo_MemoryStream(ds, false);
  // The tag differs from the integer list's, and each value is an eight-byte IEEE double with the
  // low byte first, so 1.0 ends in F0 3F.
  EXPECT_EQ(Hex(ds.AsString()), "18 01 00 00 00 00 00 00 00 00 00 F0 3F");

  // Two pairs: tag, count and 2 x 16 bytes = 37 bytes.
  TIntegerDoubleList p;
  p.NewItem(7, 0.5);
  p.NewItem(-1, 2.0);
  TUniMemoryStream ps;
  p.SaveTo_MemoryStream(ps, true);
  EXPECT_EQ(ps.Size(), 37u);
  // A pair takes 16 bytes: the integer in four, four zero bytes, then the double in eight. The
  // four filler bytes are part of the format and must be written as zeros to keep the image the
  // same each time. The 21 bytes compared are tag, count and the first pair.
  EXPECT_EQ(Hex(ps.AsString().substr(0, 21)), "17 02 00 00 00 07 00 00 00 00 00 00 00 00 00 00 00 00 00 E0 3F");
  ps.SetPosition(1);
  TIntegerDoubleList back;
  ASSERT_TRUE(back.LoadFrom_MemoryStream(ps));
  EXPECT_EQ(back.Items(), p.Items());
}

// Gives each file test a folder of its own and a hook that records the messages. The process id in
// the name keeps test binaries running at the same time apart.
class NumberListFile : public ::testing::Test {
 protected:
  void SetUp() override {
    FDir = std::filesystem::temp_directory_path() / ("korvant_numlist_" + std::to_string(::getpid()));
    std::filesystem::create_directories(FDir);
  }
  void TearDown() override {
    // The error_code overloads keep the clean-up from throwing. The folder's rights are restored
    // first, because its entries cannot be removed without write permission on it.
    std::error_code ec;
    std::filesystem::permissions(FDir, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(FDir, ec);
  }
  std::string Path(const char* aName) const { return (FDir / aName).string(); }
  static std::string ReadAll(const std::string& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    // The empty second argument is the end iterator, so the whole file is read. A file that cannot
    // be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteAll(const std::string& aPath, const std::string& aBytes) {
    std::ofstream(aPath, std::ios::binary) << aBytes;
  }
  std::filesystem::path FDir;
  TRecordingHook FHook;
};

TEST_F(NumberListFile, SaveAndLoad) {
  TIntegerList l;
  Fill(l, {1, -2});
  ASSERT_TRUE(l.SaveTo_File(Path("sub/list.bin")));  // the folder is created
  // The file is the memory image, tag included, behind two leading bytes 01 00: 2 + 13 = 15 bytes.
  EXPECT_EQ(Hex(ReadAll(Path("sub/list.bin"))), "01 00 15 02 00 00 00 01 00 00 00 FE FF FF FF");
  TIntegerList back;
  back.NewItem(99);  // loading clears first
  ASSERT_TRUE(back.LoadFrom_File(Path("sub/list.bin")));
  EXPECT_EQ(Ints(back), (std::vector<std::int32_t>{1, -2}));
  EXPECT_EQ(back.ListStatus(), TUniListStatus::lsReady);
  EXPECT_TRUE(FHook.Messages().empty());
}

TEST_F(NumberListFile, RefusalsAndTheirTexts) {
  TIntegerList l;
  Fill(l, {4});
  EXPECT_FALSE(l.SaveTo_File(""));
  EXPECT_EQ(FHook.LastText(), "Ein Dateiname muß mindestens aus einem Buchstaben bestehen!");

  const std::string missing = Path("missing.bin");
  EXPECT_FALSE(l.LoadFrom_File(missing));
  EXPECT_EQ(FHook.LastText(), "Die Datei >" + missing + "< wurde nicht gefunden!");
  EXPECT_EQ(l.Count(), 1);  // untouched

  // A double list's file is no integer list.
  TDoubleList d;
  d.NewItem(2.5);
  ASSERT_TRUE(d.SaveTo_File(Path("d.bin")));
  // The file exists and is whole, but its tag is 18 where an integer list needs 15. Unlike with
  // the missing file, the list's old content is gone afterwards.
  EXPECT_FALSE(l.LoadFrom_File(Path("d.bin")));
  EXPECT_EQ(FHook.LastText(), "Diese Datei ist keine gültige Integerlist!");
  EXPECT_EQ(l.Count(), 0);

  WriteAll(Path("short.bin"), std::string("\x01", 1));
  EXPECT_FALSE(d.LoadFrom_File(Path("short.bin")));
  // rfind with position 0 tests only how the text begins; what follows the line break is left
  // open.
  EXPECT_EQ(FHook.LastText().rfind("Die Daten der Datei >" + Path("short.bin") + "< wurden nicht ordnungsgemäß geladen.\r\n", 0), 0u);

  // A right tag with a damaged image answers false.
  WriteAll(Path("cut.bin"), std::string("\x01\x00\x18\x02\x00\x00\x00\x00", 8));
  // The count announces two doubles, 16 bytes, but only one byte follows. Prefix and tag are
  // right, so the message is the one for a damaged image, not for a foreign file.
  EXPECT_FALSE(d.LoadFrom_File(Path("cut.bin")));
  EXPECT_EQ(FHook.LastText(), "Beim Laden des Memory-Streams der DoubleListe ist ein Fehler aufgetreten.");
  EXPECT_EQ(d.Count(), 0);
}

TEST_F(NumberListFile, ReadOnlyFileKeepsItsBytes) {
  const std::string file = Path("ro.bin");
  WriteAll(file, "keep");
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  TIntegerList l;
  Fill(l, {1});
  EXPECT_FALSE(l.SaveTo_File(file));
  EXPECT_EQ(FHook.LastText(),
            "Die Datei >" + file + "< ist schreibgeschützt vorhanden und kann nicht überschrieben werden.");
  // The refusal has to come before the file is opened for writing, as opening it would already cut
  // off the old bytes.
  EXPECT_EQ(ReadAll(file), "keep");
  TRecordingHook raising(mrOk, RaisingSettings());
  EXPECT_THROW(l.SaveTo_File(file), EUniListWriteError);
}

TEST(NumberListLoad, HostileImagesAreRefusedAndLeaveTheListEmpty) {
  TRecordingHook hook;
  struct Case {
    const char* Name;
    std::string Bytes;
  };
  // These images start at the count, without a tag: 2147483647 with nothing behind it, -2, and two
  // of the four count bytes. The lengths are given because a zero byte would otherwise end the
  // string early.
  const std::vector<Case> cases = {
      {"huge count without data", std::string("\xFF\xFF\xFF\x7F", 4)},
      {"negative count", std::string("\xFE\xFF\xFF\xFF", 4)},
      {"count cut", std::string("\x02\x00", 2)},
  };
  for (const auto& c : cases) {
    hook.Clear();
    TIntegerList l;
    l.NewItem(5);
    TUniMemoryStream s(c.Bytes);
    EXPECT_FALSE(l.LoadFrom_MemoryStream(s)) << c.Name;
    EXPECT_EQ(l.Count(), 0) << c.Name;
    // The single item added before has already brought the capacity to 4; the count in the image
    // must not raise it.
    EXPECT_LE(l.Capacity(), 4) << c.Name;
    // Each failed load reports once, which is why the hook is cleared at the start of every case.
    ASSERT_EQ(hook.Messages().size(), 1u) << c.Name;
    EXPECT_EQ(hook.LastText(), "Beim Laden des Memory-Streams der IntegerListe ist ein Fehler aufgetreten.");
  }
  // Every cut of a good image fails cleanly; the whole image loads.
  TDoubleList good;
  good.NewItem(1.5);
  good.NewItem(-3.25);
  TUniMemoryStream image;
  good.SaveTo_MemoryStream(image, false);
  const std::string bytes = image.AsString().substr(1);
  // Without the tag the image has 4 + 2 · 8 = 20 bytes, so cuts of 0 to 19 are tried. At 12 the
  // first value is complete, yet the list must not keep it.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    TDoubleList l;
    TUniMemoryStream s(bytes.substr(0, cut));
    EXPECT_FALSE(l.LoadFrom_MemoryStream(s)) << cut;
    EXPECT_EQ(l.Count(), 0) << cut;
  }
  TDoubleList l;
  TUniMemoryStream s(bytes);
  ASSERT_TRUE(l.LoadFrom_MemoryStream(s));
  EXPECT_EQ(l.Items(), (std::vector<double>{1.5, -3.25}));

  TRecordingHook raising(mrOk, RaisingSettings());
  TIntegerList r;
  TUniMemoryStream bad(std::string("\xFF\xFF\xFF\x7F", 4));
  EXPECT_THROW(r.LoadFrom_MemoryStream(bad), EUniListReadError);
}

TEST(IntegerDoubleList, KeyedByTheInteger) {
  TIntegerDoubleList p;
  p.NewItem(1, 0.3);
  p.NewItem(3, 0.1);
  p.NewItem(2, 0.2);
  // An integer that is not stored answers -1 and removes nothing.
  EXPECT_EQ(p.RemoveByIntValue(7), -1);
  EXPECT_EQ(p.Count(), 3);
  // False means descending, here and in the sort by doubles.
  p.SortByIntegerValues(false);
  EXPECT_EQ(p.Get(0).IntValue, 3);
  EXPECT_EQ(p.Get(1).IntValue, 2);
  EXPECT_EQ(p.Get(2).IntValue, 1);
  // The doubles run against the integers, so ascending 0.1, 0.2, 0.3 gives the integers 3, 2, 1
  // once more.
  p.SortByDoubleValues(true);
  EXPECT_EQ(p.Get(0).IntValue, 3);
  EXPECT_EQ(p.Get(2).IntValue, 1);
  EXPECT_TRUE(p.EditDblValue(2, 9.0));
  EXPECT_FALSE(p.EditDblValue(8, 9.0));
  // Only the key changes: the pair keeps its place at index 1 and its edited double.
  EXPECT_TRUE(p.SearchAndReplaceIntValue(2, 5));
  EXPECT_EQ(p.IndexOfIntValue(5), 1);
  p.SetDuplicates(false);
  // Duplicates are judged by the integer alone: 5 is taken, although its double is 9.0 and not
  // 0.0.
  EXPECT_FALSE(p.NewItem(5, 0.0));
  p.Clear();
  EXPECT_EQ(p.Capacity(), 0);
  TRecordingHook hook;
  // On the empty list the answer is a default pair, as Get answers 0 in the integer list.
  EXPECT_EQ(p.Get(0), TIntDbl{});
  // Descending exchanges equal keys: [(1,a),(1,b)] becomes [(1,b),(1,a)].
  TIntegerDoubleList e;
  e.NewItem(1, 1.0);
  e.NewItem(1, 2.0);
  e.SortByIntegerValues(false);
  EXPECT_EQ(e.Get(0).DblValue, 2.0);
}

}  // namespace
}  // namespace korvant
