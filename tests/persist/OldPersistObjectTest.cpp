// The older JSON persistence on registered test classes: member choice, nesting options, type
// names, value texts (dates, sets, non-finite numbers), tolerant reading, and file handling.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "TempFolder.h"
#include "core/FormatSettings.h"
#include "persist/PersistFile.h"
#include "persist/PersistObjectFile.h"
#include "persist/PersistDeclare.h"
#include "persist/xPersConvert.h"
#include "persist/xPersistence.h"

// Inside the persistence's namespace its own option types and attributes win over the newer
// framework's namesakes.
namespace korvant::xPersistence {

namespace fs = std::filesystem;

namespace {

// The order sets the ordinals, with a as 0, b as 1 and c as 2. The tests that load a letter from a
// number depend on it.
#define OLDPERSISTTEST_TLETTER(X) X(a) X(b) X(c)
KORVANT_DEFINE_ENUM(TLetter, int, OLDPERSISTTEST_TLETTER);

// The defaults are part of the tests. Count stays 3 when a load fails, and the slash in Name shows
// how the writer escapes it.
struct TSample {
  virtual ~TSample() = default;
  int Count = 3;
  std::string Name = "A/B";
  bool Sticky = true;
};

struct TChild {
  virtual ~TChild() = default;
  int FValue = 0;
};

// Derives from TChild so that tests can tell, by dynamic_cast or by FExtra, whether the real class
// of an object was written and created again.
struct TSpecialChild : TChild {
  std::string FExtra;
};

// Unrelated to TChild, so a file that names this class for a TChild member asks for an impossible
// assignment.
struct TOther {
  virtual ~TOther() = default;
  int FX = 0;
};

// Three members of one type that differ in their attributes: FChild has none, FNamed gets a new
// key and FEmpty is marked without a name.
struct TOwner {
  virtual ~TOwner() = default;
  std::unique_ptr<TChild> FChild;
  std::unique_ptr<TChild> FNamed;
  std::unique_ptr<TChild> FEmpty;
};

struct TChildren {
  TChildren() = default;
  // Copying is deleted explicitly because a vector of unique_ptr passes for copyable in type
  // traits and fails to compile once the copy is really made.
  TChildren(const TChildren&) = delete;
  TChildren& operator=(const TChildren&) = delete;
  virtual ~TChildren() = default;
  std::vector<std::unique_ptr<TChild>> FItems;
};

struct TNumbers {
  virtual ~TNumbers() = default;
  std::vector<int> FItems;
};

struct THolder {
  virtual ~THolder() = default;
  std::unique_ptr<TChildren> FList;
  std::unique_ptr<TNumbers> FNumbers;
  // The default serves as a check: the member is marked DoNotPersist, so 7 has to survive a load.
  int FSkipped = 7;
};

struct TValues {
  virtual ~TValues() = default;
  TDateTime FStamp;
  TDate FDay;
  double FRatio = 0;
  TSet<TLetter> FLetters;
  // Starts as b, which is neither the first nor the last letter, so an unchanged value differs
  // from ordinal 0 and from the letters the tests load.
  TLetter FLetter = TLetter::b;
  int FCount = 0;
  std::string FText;
  TGUID FId;
  std::vector<double> FSeries;
};

// Both images start as existing but empty objects, so loading needs no permission to create
// instances.
struct TWithImages {
  virtual ~TWithImages() = default;
  std::unique_ptr<TPicture> FPicture = std::make_unique<TPicture>();
  std::unique_ptr<TGraphic> FGraphic = std::make_unique<TGraphic>();
};

KORVANT_PERSIST_LOCAL_CLASS(OldPersistTest, TWithImages, void, FPicture, FGraphic);
KORVANT_PERSIST_LOCAL_ENUM(OldPersistTest, TLetter);
// The order of the names here is the order of the keys in the saved text.
KORVANT_PERSIST_LOCAL_CLASS(OldPersistTest, TSample, void, Count, Name, Sticky);
KORVANT_PERSIST_LOCAL_CLASS(OldPersistTest, TChild, void, FValue);
// The third argument names the base class, through which FValue is written after FExtra.
KORVANT_PERSIST_LOCAL_CLASS(OldPersistTest, TSpecialChild, TChild, FExtra);
KORVANT_PERSIST_LOCAL_CLASS(OldPersistTest, TOther, void, FX);
KORVANT_PERSIST_LOCAL_CLASS_WITH(OldPersistTest, TOwner, void, FChild, FNamed, FEmpty) {
  // The attribute replaces the key FNamed by "Child". Persist without a name, on the next line,
  // keeps the key but still marks the member for saving.
  c.Attr("FNamed", xPersistence::Persist("Child"));
  c.Attr("FEmpty", xPersistence::Persist());
}
// No members are listed, as the items are announced through ObjectList and travel under "@Items".
// The value list of TNumbers works the same way.
KORVANT_PERSIST_LOCAL_CLASS_WITH(OldPersistTest, TChildren, void) { c.ObjectList(&TChildren::FItems); }
KORVANT_PERSIST_LOCAL_CLASS_WITH(OldPersistTest, TNumbers, void) { c.ValueList(&TNumbers::FItems); }
KORVANT_PERSIST_LOCAL_CLASS_WITH(OldPersistTest, THolder, void, FList, FNumbers, FSkipped) {
  c.Attr("FList", xPersistence::PersistObjectList());
  c.Attr("FNumbers", xPersistence::PersistList());
  c.Attr("FSkipped", xPersistence::DoNotPersist());
}
KORVANT_PERSIST_LOCAL_CLASS(OldPersistTest, TValues, void, FStamp, FDay, FRatio, FLetters, FLetter, FCount, FText, FId,
                      FSeries);

// The parameters stand in the order in which the tests change them, which is not the order of the
// fields: create comes before typeName in the braces. Check both orders before adding a parameter.
constexpr TPersistInstanceOptions Options(TPersistInstanceNested nested = pinIncludedNestedInstances,
                                          TPersistInstanceTypeName typeName = pitSaveTypeInObjectList,
                                          TPersistInstanceCreate create = picNeverCreate) {
  return {pidFields, nested, create, typeName};
}

constexpr TPersistSaveOptions cCompact{pscUncompressed, psoCompact};

template <class T>
std::string Compact(T& object, TPersistInstanceOptions options = Options()) {
  // The save options are fixed to uncompressed compact text, so a test varies the instance options
  // alone.
  return TPersistUtils::Object_ToJson(object, options, cCompact);
}

template <class T>
bool Load(std::string_view json, T& object, TPersistInstanceOptions options = Options()) {
  // Fills the existing object in place and returns false when the text gives no usable root.
  // pibObject reads the root as one object's members; the list tests pass pibObjectList instead.
  return TPersistUtils::Object_LoadFromJson(json, ObjectRefOf(object), options, pibObject);
}

// 1 May 2024 counted from 30 December 1899: 45413 days (by the civil-date count of both).
constexpr double cMay1st2024 = 45413.0;

}  // namespace

TEST(OldPersistObject, CompactAndIndentedTextOfFields) {
  TSample s;
  // This writer escapes the slash as \/, which JSON permits. EscapeString of the newer printers
  // leaves it alone.
  EXPECT_EQ(Compact(s), R"({"Count":3,"Name":"A\/B","Sticky":true})");
  EXPECT_EQ(TPersistUtils::Object_ToJson(s, Options(), TPersistSaveOptions{pscUncompressed, psoPrettyPrint}),
            "{\r\n  \"Count\" : 3,\r\n  \"Name\" : \"A\\/B\",\r\n  \"Sticky\" : true\r\n}");
  EXPECT_EQ(TPersistUtils::Object_ToJson(s, Options(), TPersistSaveOptions{pscUncompressed, TPersistSaveOutput(7)}), "");
  TPersistInstanceOptions none = Options();
  // With no instance data selected the object is still written, but as empty braces.
  none.PersistInstanceData = pidNone;
  EXPECT_EQ(Compact(s, none), "{}");
}

// A derived class writes its own fields first, then its base's.
TEST(OldPersistObject, NestedObjectsFollowTheNestingOptionAndPersistAttribute) {
  TOwner o;
  o.FChild = std::make_unique<TChild>();
  // The member is declared as TChild but holds the subclass. FExtra in the text below shows that
  // the writer goes by the object's real class.
  o.FNamed = std::make_unique<TSpecialChild>();
  o.FNamed->FValue = 5;
  // Excluding nested instances drops FChild, which has no attribute. A Persist attribute overrides
  // the exclusion, so "Child" is written, and so is FEmpty as null.
  EXPECT_EQ(Compact(o, Options(pinExcludeNestedInstances)), R"({"Child":{"FExtra":"","FValue":5},"FEmpty":null})");
  EXPECT_EQ(Compact(o), R"({"FChild":{"FValue":0},"Child":{"FExtra":"","FValue":5},"FEmpty":null})");
  // The nested objects get a type name, placed first, but the root does not, even with
  // pitAlwaysSaveType.
  EXPECT_EQ(Compact(o, Options(pinIncludedNestedInstances, pitAlwaysSaveType)),
            R"({"FChild":{"@Type":"OldPersistTest.TChild","FValue":0},)"
            R"("Child":{"@Type":"OldPersistTest.TSpecialChild","FExtra":"","FValue":5},"FEmpty":null})");
}

// Both persistences read the same attributes: a renamed key is the same key in both files.
TEST(OldPersistObject, AttributesAreSharedWithTheNewerPersistence) {
  TOwner o;
  o.FNamed = std::make_unique<TChild>();
  o.FNamed->FValue = 5;
  const std::string newer = korvant::Object_SaveToJsonString(o, cProjectInstanceOptions, cCompact);
  EXPECT_EQ(newer, R"({"FChild":null,"Child":{"FValue":5},"FEmpty":null})");
  // The texts can be compared directly since no string here holds a slash, which the two writers
  // escape differently.
  EXPECT_EQ(Compact(o), newer);
}

TEST(OldPersistObject, ListsCarryTheirItemsAndTypeNamesOnlyInObjectLists) {
  THolder h;
  h.FList = std::make_unique<TChildren>();
  h.FList->FItems.push_back(std::make_unique<TChild>());
  auto special = std::make_unique<TSpecialChild>();
  special->FExtra = "x";
  h.FList->FItems.push_back(std::move(special));
  h.FNumbers = std::make_unique<TNumbers>();
  h.FNumbers->FItems = {1, 2};
  const std::string json = Compact(h);
  // The type name appears in the elements of the object list but not on FList, on FNumbers or on
  // the root. FSkipped is missing because of its attribute.
  EXPECT_EQ(json, R"({"FList":{"@Items":[{"@Type":"OldPersistTest.TChild","FValue":0},)"
                  R"({"@Type":"OldPersistTest.TSpecialChild","FExtra":"x","FValue":0}]},)"
                  R"("FNumbers":{"@Items":[1,2]}})");
  THolder back;
  // The default options contain picNeverCreate, so the two containers must exist before the load.
  // The elements inside the object list are created nevertheless, as FItems starts empty.
  back.FList = std::make_unique<TChildren>();
  back.FNumbers = std::make_unique<TNumbers>();
  ASSERT_TRUE(Load(json, back));
  ASSERT_EQ(back.FList->FItems.size(), 2u);
  // The cast succeeds because "@Type" was saved with the element; the declared item class alone
  // would give a TChild.
  auto* loaded = dynamic_cast<TSpecialChild*>(back.FList->FItems[1].get());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->FExtra, "x");
  EXPECT_EQ(back.FNumbers->FItems, (std::vector<int>{1, 2}));
  EXPECT_EQ(back.FSkipped, 7);
}

TEST(OldPersistObject, ValueTexts) {
  TValues v;
  // The fraction of the day is 12 * 3600 + 30 * 60 + 5.12 = 45005.12 seconds out of 86400. The
  // milliseconds follow a third colon, so .12 is written as 120.
  v.FStamp.Value = cMay1st2024 + (12 * 3600 + 30 * 60 + 5.12) / 86400.0;
  v.FDay.Value = cMay1st2024;
  // JSON has no infinity, and this writer puts null in its place where the newer printer throws.
  v.FRatio = std::numeric_limits<double>::infinity();
  v.FLetters.Include(TLetter::a);
  // Leaving b out gives a set with a gap, which is written as the names in brackets without
  // blanks.
  v.FLetters.Include(TLetter::c);
  // The first three parts are numbers and are printed as such in hexadecimal. The eight bytes
  // follow in array order, split after the second by a dash.
  v.FId = TGUID{0x0123ABCD, 0x4567, 0x89EF, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x01, 0x02}};
  v.FSeries = {0.5, 1e20};
  EXPECT_EQ(Compact(v), R"({"FStamp":"2024-05-01 12:30:05:120","FDay":"2024-05-01","FRatio":null,)"
                        R"("FLetters":"[a,c]","FLetter":"b","FCount":0,"FText":"",)"
                        R"("FId":"{0123ABCD-4567-89EF-AABB-CCDDEEFF0102}","FSeries":[0.5,1E20]})");
  v.FStamp.Value = cMay1st2024;  // midnight: the date alone
  v.FId = TGUID{};
  // The closing quote directly after the day proves that no time part follows.
  EXPECT_NE(Compact(v).find(R"("FStamp":"2024-05-01","FDay")"), std::string::npos);
  EXPECT_NE(Compact(v).find(R"("FId":null)"), std::string::npos);
}

TEST(OldPersistObject, ReadingIsTolerantPerMember) {
  // The check is a plain function pointer. The lambdas in the table convert to it because they
  // capture nothing.
  struct Case { const char* json; const char* why; void (*check)(const TValues&); };
  // The fallback depends on the kind of member. Numbers that cannot be read become zero, an
  // unknown enumeration name or ordinal keeps the old value, unknown names in a set are dropped
  // and an impossible date becomes day 0. Conversion is not symmetric either: text accepts a
  // number, but an integer does not accept a string.
  const Case cases[] = {
      {R"({"FCount":"12"})", "integer from a string is zero", [](const TValues& v) { EXPECT_EQ(v.FCount, 0); }},
      {R"({"FText":1.5})", "string from a number is its text", [](const TValues& v) { EXPECT_EQ(v.FText, "1.5"); }},
      {R"({"FRatio":null})", "null float is zero", [](const TValues& v) { EXPECT_EQ(v.FRatio, 0.0); }},
      {R"({"FLetters":"[a,x,c]"})", "unknown set names dropped",
       [](const TValues& v) { EXPECT_TRUE(v.FLetters.Contains(TLetter::a) && v.FLetters.Contains(TLetter::c) &&
                                          !v.FLetters.Contains(TLetter::b)); }},
      {R"({"FLetter":"C"})", "enumeration name ignores case", [](const TValues& v) { EXPECT_EQ(v.FLetter, TLetter::c); }},
      {R"({"FLetter":"z"})", "unknown name keeps the value", [](const TValues& v) { EXPECT_EQ(v.FLetter, TLetter::b); }},
      {R"({"FLetter":7})", "ordinal out of range keeps the value",
       [](const TValues& v) { EXPECT_EQ(v.FLetter, TLetter::b); }},
      {R"({"FLetter":0})", "ordinal", [](const TValues& v) { EXPECT_EQ(v.FLetter, TLetter::a); }},
      {R"({"FDay":"2024-05-01"})", "date", [](const TValues& v) { EXPECT_EQ(v.FDay.Value, cMay1st2024); }},
      {R"({"FStamp":"2024-05-01 12:30:05:120"})", "date and time with the colon form",
       [](const TValues& v) { EXPECT_NEAR(v.FStamp.Value, cMay1st2024 + 45005.12 / 86400.0, 1e-9); }},
      {R"({"FDay":"2024-02-30"})", "impossible date is empty", [](const TValues& v) { EXPECT_EQ(v.FDay.Value, 0.0); }},
      {R"({"FId":"{0123ABCD-4567-89EF-AABB-CCDDEEFF0102}"})", "GUID",
       [](const TValues& v) { EXPECT_EQ(v.FId.D1, 0x0123ABCDu); EXPECT_EQ(v.FId.D4[7], 0x02); }},
      {R"({"FSeries":[1,"x",3]})", "array elements of the wrong kind are zero",
       [](const TValues& v) { EXPECT_EQ(v.FSeries, (std::vector<double>{1, 0, 3})); }},
      {R"({"Other":1})", "missing keys leave members unchanged", [](const TValues& v) { EXPECT_EQ(v.FCount, 9); }},
  };
  for (const auto& c : cases) {
    TValues v;
    // 9 differs from the zero that a failed conversion gives, so a member set to zero can be told
    // from one left alone.
    v.FCount = 9;
    // The load reports success even when a member could not be converted; failure is reserved for
    // input that cannot be read as a whole.
    ASSERT_TRUE(Load(c.json, v)) << c.why;
    SCOPED_TRACE(c.why);
    c.check(v);
  }
  TValues v;
  // A malformed GUID is an exception to the tolerance and ends the load with EConvertError.
  EXPECT_THROW(Load(R"({"FId":"{not-a-guid}"})", v), EConvertError);
}

TEST(OldPersistObject, TypeNamesFromAFile) {
  const std::string json = R"({"FChild":{"@Type":"OldPersistTest.TSpecialChild","FValue":4,"FExtra":"e"}})";
  TOwner created;
  // pitNeverSaveType governs writing. On loading, the "@Type" in the file is still followed, and
  // picCreateIfNil allows the missing child to be created.
  ASSERT_TRUE(Load(json, created, Options(pinIncludedNestedInstances, pitNeverSaveType, picCreateIfNil)));
  auto* special = dynamic_cast<TSpecialChild*>(created.FChild.get());
  ASSERT_NE(special, nullptr);
  EXPECT_EQ(special->FExtra, "e");

  TOwner notCreated;
  // The load succeeds although the child in the file is passed over.
  ASSERT_TRUE(Load(json, notCreated));  // picNeverCreate
  EXPECT_EQ(notCreated.FChild, nullptr);

  TOwner unknown;
  ASSERT_TRUE(Load(R"({"FChild":{"@Type":"Gone.TClass","FValue":2}})", unknown,
                   Options(pinIncludedNestedInstances, pitNeverSaveType, picCreateIfNil)));
  ASSERT_NE(unknown.FChild, nullptr);  // the declared class stands in
  EXPECT_EQ(unknown.FChild->FValue, 2);

  TOwner foreign;
  // The type name is known here but its class does not derive from TChild, so the load throws. An
  // unknown name, as in the case above, is tolerated.
  EXPECT_THROW(Load(R"({"FChild":{"@Type":"OldPersistTest.TOther","FX":1}})", foreign,
                    Options(pinIncludedNestedInstances, pitNeverSaveType, picCreateIfNil)),
               EPersistTypeError);
  // The member stays null after the exception, with no object of the wrong class left in it.
  EXPECT_EQ(foreign.FChild, nullptr);
}

TEST(OldPersistObject, TypeMappingLoadsARenamedClass) {
  // The class name in the text is not registered under this name. The tree is parsed once and then
  // loaded twice, with and without a mapping.
  std::unique_ptr<TPersistValue_Object> root = TPersistUtils::TryParseJsonObject(
      R"({"@Items":[{"@Type":"OldUnit.TSpecial","FValue":1,"FExtra":"m"}]})");
  ASSERT_NE(root, nullptr);
  TChildren list;
  {
    TJsonPersist persist;
    // The mapping is registered on this persist object and must be in place before the load
    // starts. The second load below does not see it.
    persist.Register_TypeMapping("OldUnit.TSpecial", "OldPersistTest.TSpecialChild");
    // root is used again after persist is gone, so its ownership has to stay with this test.
    persist.SetRootObject(root.get())->SetObjectListInstanceValues(ObjectRefOf(list), Options(), false);
  }
  ASSERT_EQ(list.FItems.size(), 1u);
  EXPECT_NE(dynamic_cast<TSpecialChild*>(list.FItems[0].get()), nullptr);

  TChildren unmapped;
  ASSERT_TRUE(TPersistUtils::Object_LoadFromJson(root.get(), ObjectRefOf(unmapped), Options(), pibObjectList));
  ASSERT_EQ(unmapped.FItems.size(), 1u);
  // Without the mapping the name leads to no class, so the element becomes a TChild and its
  // "FExtra" is passed over.
  EXPECT_EQ(dynamic_cast<TSpecialChild*>(unmapped.FItems[0].get()), nullptr);  // the item class stands in
}

TEST(OldPersistObject, FilesAndStreams) {
  TTempFolder tmp("korvant-oldpersist");
  TSample s;
  s.Count = 42;
  // The test does not create the folder "Column", so saving has to do it.
  const fs::path file = tmp.Root / "Column" / "recent.files";
  TPersistUtils::Object_SaveToFile(ObjectRefOf(s), file, Options(), TPersistSaveOptions{pscCompressed, psoCompact},
                                   pibObject);
  EXPECT_TRUE(TPersistUtils::IsCompressed(file));
  TSample back;
  // Moves the count off its default, so 42 can come from nowhere but the file.
  back.Count = 0;
  ASSERT_TRUE(TPersistUtils::Object_LoadFromFile(file, ObjectRefOf(back), Options(), pibObject));
  EXPECT_EQ(back.Count, 42);

  struct Case { std::string bytes; const char* why; };
  // The marker strings carry an explicit length of 4, and the body is appended separately. A file
  // of just the marker counts as plain text, while one byte more makes it a compressed file whose
  // body must then be valid.
  const Case cases[] = {
      {std::string("\xDC\x7F\x41\x02", 4), "exactly the marker: plain text, not JSON"},
      {"", "empty file"},
      {"{\"Count\":", "truncated"},
      {"[1]", "array root"},
      {std::string("\xDC\x7F\x41\x02", 4) + "garbage", "marker with a broken body"},
      {"{\"Count\": \"\xFF\"}", "not UTF-8"},
  };
  for (const auto& c : cases) {
    const fs::path bad = tmp.Root / "bad.json";
    // Opening the file again truncates it, so nothing of the row before remains. The temporary
    // stream closes at the end of the statement, ahead of the load.
    std::ofstream(bad, std::ios::binary) << c.bytes;
    TSample target;
    EXPECT_FALSE(TPersistUtils::Object_LoadFromFile(bad, ObjectRefOf(target), Options(), pibObject)) << c.why;
    // A failed load leaves the default, so the target is not changed halfway.
    EXPECT_EQ(target.Count, 3) << c.why;
  }
  TSample target;
  EXPECT_FALSE(TPersistUtils::Object_LoadFromFile(tmp.Root / "missing.json", ObjectRefOf(target), Options(), pibObject));

  std::stringstream stream;
  TPersistUtils::Object_SaveToStream(ObjectRefOf(s), &stream, Options(), cCompact, pibObject);
  EXPECT_EQ(stream.str(), R"({"Count":42,"Name":"A\/B","Sticky":true})");
  // Moves the read position to the start, so the check for the marker looks at the first bytes of
  // the text.
  stream.seekg(0);
  EXPECT_FALSE(TPersistUtils::IsCompressed(stream, true));
}

TEST(OldPersistObject, Base64OfStreams) {
  // 100 bytes need more than one Base64 line, as a line holds 57 bytes in 76 characters. The
  // decoder therefore has to accept the line break in its input too.
  std::stringstream source(std::string(100, 'x'));
  source.seekg(50);  // the whole stream counts, not the rest
  const std::string text = TPersistUtils::Stream_SaveToBase64String(&source);
  // The first line fills positions 0 to 75, so the CR LF sits at 76 and 77.
  EXPECT_EQ(text.substr(76, 2), "\r\n");
  std::stringstream target;
  EXPECT_TRUE(TPersistUtils::Stream_LoadFromBase64String(text, &target));
  EXPECT_EQ(target.str(), std::string(100, 'x'));
  // A null stream is answered with false when loading and with empty text when saving; neither
  // call throws.
  EXPECT_FALSE(TPersistUtils::Stream_LoadFromBase64String(text, nullptr));
  EXPECT_EQ(TPersistUtils::Stream_SaveToBase64String(nullptr), "");
}

TEST(OldPersistObject, DateTexts) {
  // Day numbers by hand: 1899-12-30 is day 0, 1900-01-01 day 2, 2000-01-01 day 36526.
  struct Case { double value; const char* text; };
  // For a negative value the whole part counts days and the size of the fraction is the time of
  // day. So -1.25 is day -1, 1899-12-29, plus a quarter of a day, 06:00, and not 18:00 of the day
  // before. Whole numbers print as the date alone.
  const Case cases[] = {
      {0, "1899-12-30"}, {2, "1900-01-01"}, {36526, "2000-01-01"}, {36526.5, "2000-01-01 12:00:00:000"},
      {36526.75, "2000-01-01 18:00:00:000"}, {-1.25, "1899-12-29 06:00:00:000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateTimeToText(c.value), c.text);
    const auto back = TextToDateTime(c.text);
    ASSERT_TRUE(back.has_value()) << c.text;
    // The tolerance of 1e-9 days is about 0.09 milliseconds, finer than the one millisecond that
    // the text can express.
    EXPECT_NEAR(*back, c.value, 1e-9) << c.text;
  }
  // The texts fail for different reasons: month 13, a stray letter, a two-digit year, hour 25 and
  // no text at all.
  for (const char* bad : {"2024-13-01", "2024-1-1x", "24-01-01", "2024-01-01 25:00", ""})
    EXPECT_FALSE(TextToDateTime(bad).has_value()) << bad;
}

}  // namespace korvant::xPersistence

namespace korvant::xPersistence {

TEST(OldPersistObject, ImagesTravelAsBase64Bytes) {
  TWithImages w;
  w.FGraphic->LoadFromBytes({1, 2, 3});  // Base64 of 01 02 03 is "AQID"
  // An empty picture still writes its "ImageData" key, with empty text.
  EXPECT_EQ(Compact(w), R"({"FPicture":{"ImageData":""},"FGraphic":{"ImageData":"AQID"}})");
  TWithImages back;
  ASSERT_TRUE(Load(R"({"FPicture":{"ImageData":"AQID"},"FGraphic":{}})", back));
  ASSERT_NE(back.FPicture->Graphic(), nullptr);  // an empty picture gets a graphic
  EXPECT_EQ(back.FPicture->Graphic()->SaveToBytes(), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_TRUE(back.FGraphic->Empty());  // an absent "ImageData" counts as empty
  // Invalid Base64 is not tolerated like a wrong number; it throws, as a malformed GUID does.
  EXPECT_THROW(Load(R"({"FGraphic":{"ImageData":"!!"}})", back), EConvertError);
}

}  // namespace korvant::xPersistence

namespace korvant::xPersistence {

namespace {

// A plain record without virtual functions, held by value, which is why it is registered as a
// record and handled by a record interceptor.
struct TPoint2 {
  double X = 0, Y = 0;
};

// FAt and FPlain share a type, but the interceptor attribute sits on FAt alone, so one is written
// as text and the other member by member.
struct TShape {
  virtual ~TShape() = default;
  TPoint2 FAt;
  TPoint2 FPlain;
  std::unique_ptr<TChild> FChild = std::make_unique<TChild>();
};

// Writes a point as "x;y" and reads it back.
class TPointAsText final : public TRecordInterceptor {
 public:
  using TRecordInterceptor::TRecordInterceptor;
  // A static factory with the signature that the attribute takes; the new interceptor receives the
  // running persist object.
  static std::unique_ptr<TRecordInterceptor> Create(TJsonPersist* p) { return std::make_unique<TPointAsText>(p); }
  std::unique_ptr<TPersistValue> RecordToJson(const TValue& aRecord, const TRttiMember*) override {
    const auto& p = aRecord.AsType<TPoint2>();
    // The value is made without a parent and handed over by unique_ptr. {1.5, -2} becomes
    // "1.5;-2".
    return std::make_unique<TPersistValue_String>(nullptr, fmt::format("{};{}", p.X, p.Y));
  }
  TValue JsonToRecord(const TPersistValue* aSource, const TTypeInfo& aType, const TRttiMember*) override {
    const auto* s = dynamic_cast<const TPersistValue_String*>(aSource);
    // Anything but a string yields an empty value of the record's type, with no attempt to convert
    // it.
    if (s == nullptr) return TValue(aType);
    const auto semi = s->Value().find(';');
    return TValue::From(TPoint2{*TryStrToFloat(s->Value().substr(0, semi)), *TryStrToFloat(s->Value().substr(semi + 1))});
  }
};

// Writes a child as its bare value.
class TChildAsNumber final : public TInstanceInterceptor {
 public:
  using TInstanceInterceptor::TInstanceInterceptor;
  static std::unique_ptr<TInstanceInterceptor> Create(TJsonPersist* p) { return std::make_unique<TChildAsNumber>(p); }
  void AddInstanceValue(TJsonObjectProxy& aParent, const std::string& aName, TObjectRef aInstance, const TRttiMember*,
                        TPersistInstanceOptions) override {
    // An instance interceptor writes into the parent object itself, so it must add the value under
    // the member's name. No nested object is created for the child.
    aParent.JsonObject()->Add_Number(aName, aInstance.As<TChild>()->FValue);
  }
  void SetInstanceValue(TJsonObjectProxy& aParent, const std::string& aName, TObjectRef aInstance, const TRttiMember*,
                        TPersistInstanceOptions) override {
    // When the parent holds no number under this name the child keeps its value. The instance must
    // already exist, as it is changed in place.
    if (auto* n = aParent.JsonObject()->Get_Number(aName)) aInstance.As<TChild>()->FValue = n->AsInteger();
  }
};

KORVANT_PERSIST_LOCAL_RECORD(OldPersistTest, TPoint2, X, Y);
KORVANT_PERSIST_LOCAL_CLASS_WITH(OldPersistTest, TShape, void, FAt, FPlain, FChild) {
  c.Attr("FAt", xPersistence::PersistInterceptor(&TPointAsText::Create));
}

}  // namespace

TEST(OldPersistObject, InterceptorsFromAttributesAndRegistrations) {
  TShape shape;
  shape.FAt = {1.5, -2};
  shape.FPlain = {3, 4};
  shape.FChild->FValue = 8;
  // The attribute takes effect without any registration, while FChild is still written as a nested
  // object.
  EXPECT_EQ(Compact(shape), R"({"FAt":"1.5;-2","FPlain":{"X":3,"Y":4},"FChild":{"FValue":8}})");

  TPersistValue_Object root(nullptr);
  {
    TJsonPersist persist;
    // Registered for the class and not for a member, so it applies to FChild without an attribute.
    // It has to precede AddInstanceValues.
    persist.Register_InstanceInterceptor(TypeOf<TChild>(), &TChildAsNumber::Create);
    persist.SetRootObject(&root)->AddInstanceValues(ObjectRefOf(shape), Options());
  }
  EXPECT_EQ(TPersistUtils::JsonObjectToString(&root, psoCompact), R"({"FAt":"1.5;-2","FPlain":{"X":3,"Y":4},"FChild":8})");

  TShape back;
  {
    TJsonPersist persist;
    // The reading side is a new persist object and needs the same registration, because "FChild"
    // is now the bare number 8.
    persist.Register_InstanceInterceptor(TypeOf<TChild>(), &TChildAsNumber::Create);
    persist.SetRootObject(&root)->SetInstanceValues(ObjectRefOf(back), Options());
  }
  EXPECT_EQ(back.FAt.X, 1.5);
  EXPECT_EQ(back.FAt.Y, -2);
  EXPECT_EQ(back.FPlain.Y, 4);
  EXPECT_EQ(back.FChild->FValue, 8);

  TJsonPersist::Register_Global_TypeMapping("A.TX", "a.tx");  // the same name: not stored
  TChildren list;
  // No class in this file is registered as "A.TX", so the element is created as the item class
  // TChild and its FValue is still read.
  ASSERT_TRUE(TPersistUtils::Object_LoadFromJson(R"({"@Items":[{"@Type":"A.TX","FValue":1}, 5]})", ObjectRefOf(list),
                                                 Options(), pibObjectList));
  ASSERT_EQ(list.FItems.size(), 1u);  // the number element is passed over
  EXPECT_EQ(list.FItems[0]->FValue, 1);
}

}  // namespace korvant::xPersistence
