// The persisted file form: marker + zlib or plain UTF-8, load attempts, hostile files, atomic
// saves and the text file helpers.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "JsonBackends.h"
#include "ZlibTestData.h"
#include "persist/PersistFile.h"
#include "persist/xPersBackendJson.h"
#include "persist/xPersBackendJsonJdo.h"

using namespace korvant;
namespace fs = std::filesystem;

namespace {

const std::string cMarker = "\xDC\x7F\x41\x02";

class Envelope : public ::testing::Test {
 protected:
  void SetUp() override {
    fFolder = fs::temp_directory_path() /
              ("korvant-envelope-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(fFolder);
    fs::create_directories(fFolder);
  }
  void TearDown() override { fs::remove_all(fFolder); }

  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path file = fFolder / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  static std::string Read(const fs::path& file) { return ReadFileBytes(file).value_or("<missing>"); }

  fs::path fFolder;
};

struct TLoad {
  bool ok = false;
  std::string error;
  std::unique_ptr<TPersistValue_Object> root;
};

TLoad LoadFile(const TPersist_Json_Abstract& backend, const fs::path& file) {
  TLoad r;
  r.ok = backend.PersistObject_LoadFromFile(file, nullptr, r.root, &r.error);
  return r;
}

std::unique_ptr<TPersistValue_Object> SampleTree() {
  auto root = std::make_unique<TPersistValue_Object>(nullptr);
  root->Add_String("name", "Säule 1");
  root->Add_Number("b", 0.4);
  root->Add_Array("items")->Add_Number(1);
  return root;
}

}  // namespace

TEST_F(Envelope, CompressedFileIsMarkerPlusZlibOfTheCompactText) {
  const auto tree = SampleTree();
  const fs::path file = fFolder / "sub" / "dir" / "p.kvl";  // missing folders are created
  TPersist_Json_Abstract::PersistObject_SaveToFile(tree.get(), file, {pscCompressed, psoCompact});
  const std::string bytes = Read(file);
  ASSERT_GE(bytes.size(), 6u);
  EXPECT_EQ(bytes.substr(0, 4), cMarker);
  EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 0x78);  // zlib header at the default level
  EXPECT_EQ(static_cast<unsigned char>(bytes[5]), 0x9C);
  EXPECT_EQ(InflateZlib(bytes.substr(4)), "{\"name\":\"S\xC3\xA4ule 1\",\"b\":0.4,\"items\":[1]}");
  EXPECT_TRUE(TPersist_Json_Abstract::IsCompressed(file));

  for (const TPersist_Json_Abstract* backend : {static_cast<const TPersist_Json_Abstract*>(&cJson),
                                                 static_cast<const TPersist_Json_Abstract*>(&cJdo)}) {
    const TLoad load = LoadFile(*backend, file);
    ASSERT_TRUE(load.ok) << load.error;
    EXPECT_EQ(load.root->Get_String("name")->Value(), "Säule 1");
  }
}

TEST_F(Envelope, PlainFilesAndStreams) {
  const auto tree = SampleTree();
  const fs::path file = fFolder / "plain.json";
  TPersist_Json_Abstract::PersistObject_SaveToFile(tree.get(), file, {pscUncompressed, psoPrettyPrint});
  EXPECT_EQ(Read(file), TPersist_Json_Abstract::PersistObject_SaveToJsonString(tree.get(), {pscUncompressed, psoPrettyPrint}));
  EXPECT_FALSE(TPersist_Json_Abstract::IsCompressed(file));
  EXPECT_TRUE(LoadFile(cJdo, file).ok);

  // Streams carry the same bytes as files; the marker test can leave the position unchanged.
  std::stringstream stream;
  TPersist_Json_Abstract::PersistObject_SaveToStream(tree.get(), &stream, {pscCompressed, psoCompact});
  stream.seekg(0);
  EXPECT_TRUE(TPersist_Json_Abstract::IsCompressed(stream, true));
  EXPECT_EQ(stream.tellg(), 0);
  EXPECT_TRUE(TPersist_Json_Abstract::IsCompressed(stream, false));
  EXPECT_EQ(stream.tellg(), 4);
  stream.seekg(0);
  std::unique_ptr<TPersistValue_Object> root;
  EXPECT_TRUE(cJson.PersistObject_LoadFromStream(&stream, nullptr, root));
  EXPECT_EQ(root->Count(), 3u);
  EXPECT_FALSE(cJson.PersistObject_LoadFromStream(nullptr, nullptr, root));

  std::stringstream untouched;
  TPersist_Json_Abstract::PersistObject_SaveToStream(nullptr, &untouched, {});
  TPersist_Json_Abstract::PersistObject_SaveToStream(tree.get(), nullptr, {});
  EXPECT_TRUE(untouched.str().empty());
}

TEST_F(Envelope, UnknownSaveOptionsFailInsteadOfWritingNothing) {
  const auto tree = SampleTree();
  const fs::path file = Write("keep.json", "{\"old\":1}");
  EXPECT_THROW(TPersist_Json_Abstract::PersistObject_SaveToFile(
                   tree.get(), file, {static_cast<TPersistSaveCompressed>(2), psoCompact}),
               std::invalid_argument);
  EXPECT_THROW(TPersist_Json_Abstract::PersistObject_SaveToFile(
                   tree.get(), file, {pscUncompressed, static_cast<TPersistSaveOutput>(2)}),
               std::invalid_argument);
  EXPECT_EQ(Read(file), "{\"old\":1}");
}

TEST_F(Envelope, SmallAndSpecialFiles) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case { const char* name; std::string bytes; bool json; bool jdo; const char* why; };
  const Case cases[] = {
      {"marker-only", cMarker, false, false, "truncated"},  // the compressed attempt's reason comes first
      {"three-bytes", cMarker.substr(0, 3), false, false, "not valid UTF-8"},
      {"empty", "", false, false, "empty"},
      {"bom", bom + "{\"a\":1}", true, false, "parse error"},
      {"array-root", "[{\"a\":1}]", false, false, "not an object"},
      {"string-root", "\"a\"", false, false, ""},
      {"plain-ok", "{\"a\":1}", true, true, ""},
  };
  for (const auto& c : cases) {
    const fs::path file = Write(c.name, c.bytes);
    const TLoad strict = LoadFile(cJson, file);
    const TLoad tolerant = LoadFile(cJdo, file);
    EXPECT_EQ(strict.ok, c.json) << c.name << ": " << strict.error;
    EXPECT_EQ(tolerant.ok, c.jdo) << c.name << ": " << tolerant.error;
    if (!c.json) {
      EXPECT_EQ(strict.root, nullptr) << c.name;
    }
    if (!c.jdo) {
      EXPECT_EQ(tolerant.root, nullptr) << c.name;
      EXPECT_NE(tolerant.error.find(c.why), std::string::npos) << c.name << ": " << tolerant.error;
      EXPECT_NE(tolerant.error.find(c.name), std::string::npos) << "names the file: " << tolerant.error;
    }
  }
  // A missing file is simply not loaded.
  const TLoad missing = LoadFile(cJdo, fFolder / "missing.kvl");
  EXPECT_FALSE(missing.ok);
  EXPECT_TRUE(missing.error.empty());
  EXPECT_FALSE(TPersist_Json_Abstract::IsCompressed(fFolder / "missing.kvl"));
}

TEST_F(Envelope, TwentyDigitIntegerInAFile) {
  const fs::path file = Write("big.json", "{\"n\":12345678901234567890,\"k\":true}");
  const TLoad strict = LoadFile(cJson, file);
  ASSERT_TRUE(strict.ok);
  EXPECT_EQ(strict.root->Get_Number("n")->Value(), 12345678901234567890.0);
  const TLoad tolerant = LoadFile(cJdo, file);
  ASSERT_TRUE(tolerant.ok);
  EXPECT_EQ(tolerant.root->Keys(), (std::vector<std::string>{"k"}));
}

TEST_F(Envelope, DamagedAndHostileFilesLoadNothingAndSayWhy) {
  const std::string text = "{\"a\":[1,2,3],\"b\":\"text\"}";
  const std::string good = cMarker + DeflateZlib(text);
  const std::string latin1 = "{\"a\":\"\xE4\"}";  // Windows-1252, not UTF-8
  std::string flipped = good;
  flipped[10] = static_cast<char>(flipped[10] ^ 0x55);
  std::string badChecksum = good;
  badChecksum.back() = static_cast<char>(badChecksum.back() ^ 1);
  struct Case { const char* name; std::string bytes; const char* why; };
  const Case cases[] = {
      {"truncated-zlib", good.substr(0, good.size() / 2), "truncated"},
      {"marker-garbage", cMarker + "garbage!", "damaged"},
      {"flipped-byte", flipped, "compressed data"},
      {"bad-checksum", badChecksum, "damaged"},
      {"compressed-latin1", cMarker + DeflateZlib(latin1), "not valid UTF-8"},
      {"compressed-array", cMarker + DeflateZlib("[1]"), "not an object"},
      {"compressed-syntax", cMarker + DeflateZlib("{\"a\":"), "parse error"},
      {"plain-latin1", latin1, "not valid UTF-8"},
      {"plain-truncated", text.substr(0, 9), "parse error"},
      {"plain-number-root", "12", ""},
      {"deep-nesting", "{\"a\":" + std::string(5000, '[') + std::string(5000, ']') + "}", "deeper"},
      {"nul-byte-outside", std::string("{\"a\":1}\0", 8), "parse error"},
  };
  for (const auto& c : cases) {
    const fs::path file = Write(c.name, c.bytes);
    for (const TPersist_Json_Abstract* backend : {static_cast<const TPersist_Json_Abstract*>(&cJson),
                                                   static_cast<const TPersist_Json_Abstract*>(&cJdo)}) {
      const TLoad load = LoadFile(*backend, file);
      EXPECT_FALSE(load.ok) << c.name;
      EXPECT_EQ(load.root, nullptr) << c.name;
      EXPECT_FALSE(load.error.empty()) << c.name;
      EXPECT_NE(load.error.find(c.why), std::string::npos) << c.name << ": " << load.error;
    }
  }
}

// Everything the printer accepts must load again: what no loader would read back is refused on
// save, before the target file is touched; a text that only looks like binary data reads back
// as that text.
TEST_F(Envelope, HostileContentReadsBackOrIsRefusedBeforeTheFileIsTouched) {
  auto withString = [](std::string key, std::string text) {
    auto root = std::make_unique<TPersistValue_Object>(nullptr);
    root->Add_String("before", "x");
    root->Add_String(std::move(key), std::move(text));
    return root;
  };
  // A chain of `depth` nested containers, the root included.
  auto nested = [](std::size_t depth) {
    auto root = std::make_unique<TPersistValue_Object>(nullptr);
    TPersistValue_Array* array = root->Add_Array("a");
    for (std::size_t k = 2; k < depth; ++k) array = array->Add_Array();
    return root;
  };
  struct Case {
    const char* name;
    std::unique_ptr<TPersistValue_Object> tree;
    const char* refusal;  // empty: saves and reads back to the same text
  };
  Case cases[] = {
      {"binary-prefix-no-base64", withString("s", "data:;base64,hello world"), ""},
      {"binary-prefix-dangling", withString("s", "data:;base64,A"), ""},
      {"binary-prefix-only", withString("s", "data:;base64,"), ""},
      {"binary-prefix-valid-base64", withString("s", "data:;base64,TWFu"), ""},  // a pasted data URL stays text
      {"latin1-text", withString("s", "Gr\xFC\xDF"), "under the key \"s\" is not valid UTF-8"},
      {"truncated-sequence", withString("s", "\xE2\x82"), "not valid UTF-8"},
      {"surrogate-half", withString("s", "\xED\xA0\x80"), "not valid UTF-8"},
      {"latin1-key", withString("k\xE4y", "x"), "a key is not valid UTF-8"},
      {"nesting-at-the-limit", nested(cMaxJsonNesting), ""},
      {"nesting-one-too-deep", nested(cMaxJsonNesting + 1), "nested deeper than 512 levels"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto form : {TPersistSaveOptions{pscCompressed, psoCompact}, TPersistSaveOptions{pscUncompressed, psoPrettyPrint}}) {
      const fs::path file = Write(c.name, "{\"old\":1}");
      if (*c.refusal != '\0') {
        try {
          TPersist_Json_Abstract::PersistObject_SaveToFile(c.tree.get(), file, form);
          ADD_FAILURE() << "saved";
        } catch (const EPersistJsonError& e) {
          EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
        }
        EXPECT_EQ(Read(file), "{\"old\":1}");
        continue;
      }
      TPersist_Json_Abstract::PersistObject_SaveToFile(c.tree.get(), file, form);
      const std::string text = TPersist_Json_Abstract::PrintValue(c.tree.get(), psoCompact);
      for (const TPersist_Json_Abstract* backend : {static_cast<const TPersist_Json_Abstract*>(&cJson),
                                                     static_cast<const TPersist_Json_Abstract*>(&cJdo)}) {
        const TLoad load = LoadFile(*backend, file);
        ASSERT_TRUE(load.ok) << load.error;
        EXPECT_EQ(TPersist_Json_Abstract::PrintValue(load.root.get(), psoCompact), text);
      }
    }
  }
  EXPECT_NE(LoadFile(cJdo, Write("text", "{\"s\":\"data:;base64,hello world\"}")).root->Get_String("s"), nullptr);
}

TEST_F(Envelope, TreesOfAnyDepthAreFreedWithoutRecursion) {
  // Far deeper than any stack would allow for a recursive release.
  auto root = std::make_unique<TPersistValue_Object>(nullptr);
  TPersistValue_Object* object = root->Add_Object("o");
  for (int k = 0; k < 100000; ++k) object = object->Add_Array("a")->Add_Object();
  EXPECT_THROW(TPersist_Json_Abstract::PrintValue(root.get(), psoCompact), EPersistJsonError);
  root->Get_Object("o")->Clear();  // clearing a deep subtree is as safe
  root.reset();
}

TEST_F(Envelope, ZlibBombIsRefused) {
  // Some 260 KB that inflate past the cap.
  const fs::path file = Write("bomb.kvl", cMarker + ZlibOfZeros(cMaxInflatedSize + (1 << 20)));
  const TLoad load = LoadFile(cJdo, file);
  EXPECT_FALSE(load.ok);
  EXPECT_NE(load.error.find("inflates to more than"), std::string::npos) << load.error;
  // The cap itself is exact.
  const std::string small = DeflateZlib(std::string(1000, 'x'));
  EXPECT_EQ(InflateZlib(small, 1000).size(), 1000u);
  EXPECT_THROW(InflateZlib(small, 999), EPersistFileError);
  // The buffer grows up to the cap, never past it: content of exactly the cap (not a power of
  // two) fits a buffer of the cap, so refusing more never needs one twice as large.
  const std::size_t cap = 300000;
  const std::string exact = InflateZlib(ZlibOfZeros(cap), cap);
  EXPECT_EQ(exact.size(), cap);
  EXPECT_LE(exact.capacity(), cap);
  EXPECT_THROW(InflateZlib(ZlibOfZeros(cap + 1), cap), EPersistFileError);
}

// JSON that packs as many nodes into as few bytes as it can: an object whose array holds the
// item aCount times.
std::string DenseJson(const std::string& aItem, std::size_t aCount) {
  std::string text = R"({"a":[)";
  text.reserve(aCount * (aItem.size() + 1) + 16);
  for (std::size_t k = 0; k < aCount; ++k) {
    if (k > 0) text += ',';
    text += aItem;
  }
  return text + "]}";
}

TEST_F(Envelope, CompressedTextInflatesToABoundedMultipleOfItsSize) {
  // 6 MB of empty arrays compress to some 6 KB, which may inflate to 1 MiB + 512 times that.
  const std::string bomb = DenseJson("[]", 2'000'000);
  const std::string stored = DeflateZlib(bomb);
  ASSERT_LT(stored.size(), std::size_t{10000});
  for (const TPersist_Json_Abstract* backend : {static_cast<const TPersist_Json_Abstract*>(&cJson),
                                                static_cast<const TPersist_Json_Abstract*>(&cJdo)}) {
    const TLoad load = LoadFile(*backend, Write("bomb.kvl", cMarker + stored));
    EXPECT_FALSE(load.ok);
    EXPECT_NE(load.error.find("inflates to more than " + std::to_string(MaxInflatedSizeFor(stored.size()))),
              std::string::npos)
        << load.error;
  }
  EXPECT_EQ(MaxInflatedSizeFor(1000), (std::size_t{1} << 20) + 512'000);
  EXPECT_EQ(MaxInflatedSizeFor(std::size_t{1} << 20), cMaxInflatedSize);
  // A text that compresses as the program's files do loads.
  std::string project = R"({"Positions":[)";
  for (int k = 0; k < 20000; ++k)
    project += (k > 0 ? "," : "") + std::string(R"({"Name":"Pos )") + std::to_string(k) + R"(","N":)" +
               std::to_string(-350.25 * k) + "}";
  project += "]}";
  EXPECT_TRUE(LoadFile(cJdo, Write("fine.kvl", cMarker + DeflateZlib(project))).ok);
}

TEST_F(Envelope, TreeMemoryIsBoundedByTheTextSize) {
  // Each case builds far more tree per byte than the budget allows once past its base: 2 MB of
  // text would take 70 to 120 MB.
  const struct {
    const char* Name;
    std::string Item;
  } cases[] = {{"empty arrays", "[]"}, {"empty objects", "{}"}, {"digits", "0"}, {"empty texts", R"("")"},
               {"objects of one key", R"({"":0})"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string text = DenseJson(c.Item, (std::size_t{2} << 20) / (c.Item.size() + 1));
    const TJsonParseOutcome outcome = ParseJsonText(text, {}, nullptr);
    EXPECT_EQ(outcome.Root, nullptr);
    EXPECT_TRUE(outcome.SyntaxError);
    EXPECT_NE(outcome.Error.find("would make a tree of more than"), std::string::npos) << outcome.Error;
  }
  // Both backends refuse it so (project, settings and language files alike).
  const std::string text = DenseJson("[]", 700'000);
  for (const TPersist_Json_Abstract* backend : {static_cast<const TPersist_Json_Abstract*>(&cJson),
                                                static_cast<const TPersist_Json_Abstract*>(&cJdo)}) {
    std::string error;
    std::unique_ptr<TPersistValue_Object> root;
    EXPECT_FALSE(backend->PersistObject_LoadFromJsonString(text, nullptr, root, &error));
    EXPECT_EQ(root, nullptr);
    EXPECT_NE(error.find("would make a tree of more than"), std::string::npos) << error;
  }
  // The budget: 16 MiB and 16 bytes per byte, at most 768 MiB.
  EXPECT_EQ(JsonTreeBudget(1000), (std::size_t{16} << 20) + 16'000);
  EXPECT_EQ(JsonTreeBudget(std::size_t{100} << 20), cMaxJsonTreeBytes);
  // The same counting of text of the program's kind stays well within it.
  const std::string fine = DenseJson(
      R"({"FForceX":{"FValue":12.5,"FUnit":"fu_kN"},"FList":[16,20,25],"FName":"a name longer than fifteen"})", 2000);
  const TJsonParseOutcome outcome = ParseJsonText(fine, {}, nullptr);
  ASSERT_NE(outcome.Root, nullptr);
  EXPECT_GT(outcome.TreeBytes, fine.size());
  EXPECT_LT(outcome.TreeBytes, cJsonTreeBytesPerTextByte * fine.size());
}

TEST_F(Envelope, AtomicSaveReplacesAndLeavesNoTemporaryFiles) {
  const fs::path file = Write("target.json", "old");
  SaveBytesToFileAtomic(file, "new content");
  EXPECT_EQ(Read(file), "new content");
  // A target that cannot be replaced (a non-empty folder) throws and leaves everything as it was.
  fs::create_directories(fFolder / "folder" / "inner");
  EXPECT_THROW(SaveBytesToFileAtomic(fFolder / "folder", "x"), EPersistFileError);
  EXPECT_TRUE(fs::is_directory(fFolder / "folder" / "inner"));
  // A file in the way of the folder to create.
  EXPECT_THROW(SaveBytesToFileAtomic(file / "below.json", "x"), EPersistFileError);
  EXPECT_EQ(Read(file), "new content");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fFolder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"folder", "target.json"}));
}

TEST_F(Envelope, AtomicSaveWithModeAndGroup) {
  const fs::path file = fFolder / "secret.json";
  SaveBytesToFileAtomic(file, "first", 0640u, static_cast<unsigned>(::getegid()));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_gid, ::getegid());
  // A group the saving process may not hand the file to: an error, and the old file stays. Root
  // may give a file to any group, so as root the save runs in a child that dropped to an
  // unprivileged user owning the folder.
  if (::geteuid() != 0) {
    EXPECT_THROW(SaveBytesToFileAtomic(file, "second", 0640u, 0u), EPersistFileError);
  } else {
    constexpr uid_t cNobody = 65534;
    ASSERT_EQ(::chown(fFolder.c_str(), cNobody, cNobody), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // 3: could not drop root, 0: refused as it should be, 1: saved, 2: another failure.
      if (::setgroups(0, nullptr) != 0 || ::setgid(cNobody) != 0 || ::setuid(cNobody) != 0 || ::geteuid() == 0) ::_exit(3);
      try {
        SaveBytesToFileAtomic(file, "second", 0640u, 0u);
        ::_exit(1);
      } catch (const EPersistFileError&) {
        ::_exit(0);
      } catch (...) {
        ::_exit(2);
      }
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: could not drop root, 1: saved, 2: another failure";
  }
  EXPECT_EQ(Read(file), "first");
}

TEST_F(Envelope, LoadStringFromFileDecodesByMarkOrContent) {
  struct Case { const char* name; std::string bytes; std::string text; };
  const Case cases[] = {
      {"utf8", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", "Grüße €"},
      {"cp1252", "Gr\xFC\xDF" "e \x80", "Grüße €"},          // not valid UTF-8: Windows-1252
      {"utf8-bom", "\xEF\xBB\xBF" "a\xC3\xA4", "aä"},
      {"utf16le", std::string("\xFF\xFE" "a\0\xE4\0\xAC\x20", 8), "aä€"},
      {"utf16be", std::string("\xFE\xFF\0a\0\xE4\x20\xAC", 8), "aä€"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadStringFromFile(Write(c.name, c.bytes)), c.text) << c.name;
  EXPECT_EQ(LoadStringFromFile(fFolder / "missing.txt"), "");

  const fs::path saved = fFolder / "new" / "text.txt";
  SaveStringToFile(saved, "Grüße €");
  EXPECT_EQ(Read(saved), "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC");  // UTF-8, no mark
  EXPECT_EQ(LoadStringFromFile(saved), "Grüße €");
}

TEST_F(Envelope, ConcurrentSavesAndLoads) {
  std::vector<std::thread> threads;
  std::vector<int> failures(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([this, t, &failures] {
      TPersistValueContext context;
      TPersistValue_Object tree(&context);
      tree.Add_Number("thread", t);
      tree.Meta_Add("SortObjectKeys", "");
      const fs::path file = fFolder / ("shared-" + std::to_string(t % 2) + ".kvl");
      for (int round = 0; round < 20; ++round) {
        TPersist_Json_Abstract::PersistObject_SaveToFile(&tree, file, {pscCompressed, psoCompact});
        std::unique_ptr<TPersistValue_Object> back;
        // Another thread may have replaced the file, but never with a partial one.
        if (!cJdo.PersistObject_LoadFromFile(file, &context, back) || !back->Get_Number("thread")) ++failures[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(8, 0));
}
