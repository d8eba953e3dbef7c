// Guards saving and loading whole objects through JSON text, streams and files, and concurrent
// saves and loads in several threads.

#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "EngineTestTypes.h"

namespace enginetest {
namespace {

// Gives each test a folder path of its own under the system's temporary directory and removes that
// folder before and after the test. The folder is not created here, so a test that writes directly
// into it has to create it first.
class ObjectFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("korvant-objectfile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Covers cases that are easily lost on the way: text outside ASCII, a set, and a subclass in an
  // object list, which needs its type name to come back as TSpecialItem.
  static void Fill(TRoot& root) {
    root.FName = "Projekt Ü";
    root.FCount = 12;
    root.FKinds = {TKind::k_Green};
    auto item = std::make_unique<TSpecialItem>();
    item->FName = "shoe";
    item->FFactor = 0.75;
    root.FItems.Add(std::move(item));
  }

  std::filesystem::path folder;
};

TEST_F(ObjectFile, FilesRoundTripCompressedAndPlain) {
  TRoot source;
  Fill(source);
  // Loaded objects are compared through their saved text, which covers the persisted members in
  // one comparison.
  const std::string expected = SaveText(source, cAll);
  struct Case {
    TPersistSaveOptions Save;
    bool Compressed;
  };
  const Case cases[] = {{{pscCompressed, psoCompact}, true},
                        {{pscUncompressed, psoCompact}, false},
                        {{pscUncompressed, psoPrettyPrint}, false}};
  int n = 0;
  for (const auto& c : cases) {
    // Neither folder nor "sub" exists at the first pass, so saving has to create the missing
    // directories.
    const auto file = folder / "sub" / ("project" + std::to_string(n++) + ".kvl");
    Object_SaveToFile(source, file, cAll, c.Save);
    EXPECT_EQ(TPersist_Json_Abstract::IsCompressed(file), c.Compressed);
    for (const TPersist_Json_Abstract* backend :
         std::initializer_list<const TPersist_Json_Abstract*>{new TPersist_Json(), new TPersist_Json_Jdo()}) {
      // Takes over the backend at the start of the pass, so it is deleted when the pass ends.
      std::unique_ptr<const TPersist_Json_Abstract> owned(backend);
      TRoot loaded;
      std::string error;
      ASSERT_TRUE(Object_LoadFromFile(*backend, file, loaded, cAll, &error)) << error;
      EXPECT_EQ(SaveText(loaded, cAll), expected);
    }
  }
}

TEST_F(ObjectFile, MissingAndDamagedInputLeaveTheObject) {
  TRoot target;
  target.FName = "kept";
  std::string error;
  EXPECT_FALSE(Object_LoadFromFile(TPersist_Json_Jdo(), folder / "none.kvl", target, cAll, &error));
  // A std::ofstream does not create directories, so without this line the damaged file would not
  // be written.
  std::filesystem::create_directories(folder);
  const auto damaged = folder / "damaged.kvl";
  // The file begins with the marker of compressed files but has no valid compressed body. The
  // temporary stream closes at the end of the statement, so the bytes are written out before the
  // load reads them.
  std::ofstream(damaged, std::ios::binary) << "\xDC\x7F\x41\x02garbage";
  EXPECT_FALSE(Object_LoadFromFile(TPersist_Json_Jdo(), damaged, target, cAll, &error));
  EXPECT_FALSE(error.empty());
  // The rows are empty text, an array as root, a cut-off object and a bare null. None of them
  // yields a root object, and both readers must report that by returning false.
  for (const char* text : {"", "[1,2]", "{\"FName\":", "null"}) {
    EXPECT_FALSE(Object_LoadFromJsonString(TPersist_Json_Jdo(), text, target, cAll, &error)) << text;
    EXPECT_FALSE(Object_LoadFromJsonString(TPersist_Json(), text, target, cAll, &error)) << text;
  }
  // The target is reused through the failed loads and its name is not set again, so one check at
  // the end covers them together.
  EXPECT_EQ(target.FName, "kept");
}

TEST_F(ObjectFile, JsonStringsOfObjects) {
  TItem item;
  item.FName = "a\"b";
  item.FCount = 2;
  EXPECT_EQ(Object_SaveToJsonString(item, cAll, {pscUncompressed, psoCompact}), R"({"FName":"a\"b","FCount":2})");
  EXPECT_EQ(Object_SaveToJsonString(item, cAll, {pscUncompressed, psoPrettyPrint}),
            "{\r\n  \"FName\" : \"a\\\"b\",\r\n  \"FCount\" : 2\r\n}");
  TItem loaded;
  ASSERT_TRUE(Object_LoadFromJsonString(TPersist_Json(), R"({"FName":"x","FCount":3})", loaded, cAll));
  EXPECT_EQ(loaded.FName, "x");
  EXPECT_EQ(loaded.FCount, 3);
}

TEST_F(ObjectFile, SeveralThreadsSaveAndLoadAtOnce) {
  TRoot source;
  Fill(source);
  const std::string expected = SaveText(source, cAll);
  // Sized before the threads start, so the vector does not reallocate and each thread writes its
  // own slot without a lock.
  std::vector<std::string> results(8);
  std::vector<std::thread> threads;
  // The index is captured by copy, because the loop changes it while threads already run. The
  // source is shared by reference and just read.
  for (std::size_t t = 0; t < results.size(); ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        TRoot loaded;
        std::string error;
        const std::string text = Object_SaveToJsonString(source, cAll, {pscUncompressed, psoCompact});
        if (!Object_LoadFromJsonString(TPersist_Json_Jdo(), text, loaded, cAll, &error)) {
          // An error text in the slot differs from the expected JSON, so the comparison after the
          // join fails and prints the reason.
          results[t] = error;
          return;
        }
        results[t] = SaveText(loaded, cAll);
      }
    });
  // The joins must come before the results are read. They also keep source and results alive for
  // as long as the threads refer to them.
  for (auto& thread : threads) thread.join();
  for (const auto& r : results) EXPECT_EQ(r, expected);
}

}  // namespace
}  // namespace enginetest
