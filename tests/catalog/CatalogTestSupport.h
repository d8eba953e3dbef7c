// Test support for the catalogue tests: temporary catalogue files built from SQL text or copied
// from the generated sample catalogue and patched, and the message of a failing action.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace korvant {

// A path in the temporary folder that no other file of this test process uses.
inline std::string UniqueTempCatalogueFile() {
  static std::atomic<int> counter{0};
  return (std::filesystem::temp_directory_path() /
          ("korvant_catalog_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".db"))
      .string();
}

// Runs SQL text on a catalogue file (created if missing); the SQLite result code, with the
// error message in aError.
inline int ExecuteSql(const std::string& aPath, const std::string& aSql, std::string& aError) {
  sqlite3* db = nullptr;
  sqlite3_open(aPath.c_str(), &db);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, aSql.c_str(), nullptr, nullptr, &message);
  aError = message != nullptr ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  return rc;
}

// A temporary catalogue file, removed with the object.
class TTempCatalogueFile {
 public:
  TTempCatalogueFile() : FPath(UniqueTempCatalogueFile()) {}
  ~TTempCatalogueFile() {
    std::error_code ec;
    std::filesystem::remove(FPath, ec);
  }
  TTempCatalogueFile(const TTempCatalogueFile&) = delete;
  TTempCatalogueFile& operator=(const TTempCatalogueFile&) = delete;
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

// A catalogue file built from SQL text for one test, removed afterwards. A failing script
// fails the test.
class TempDb {
 public:
  explicit TempDb(const std::string& sql) {
    std::filesystem::remove(FFile.Path());
    std::string error;
    const std::string script = "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY; " + sql;
    EXPECT_EQ(ExecuteSql(FFile.Path(), script, error), SQLITE_OK) << error;
  }
  const std::string& Path() const { return FFile.Path(); }

 private:
  TTempCatalogueFile FFile;
};

#ifdef KORVANT_SAMPLE_DB
// A copy of the sample catalogue with an SQL patch applied; removed with the object. A failing
// patch throws.
class TPatchedCatalogue {
 public:
  explicit TPatchedCatalogue(const std::string& aPatch) {
    std::filesystem::copy_file(KORVANT_SAMPLE_DB, FFile.Path(), std::filesystem::copy_options::overwrite_existing);
    if (aPatch.empty()) return;
    std::string error;
    if (ExecuteSql(FFile.Path(), aPatch, error) != SQLITE_OK)
      throw std::runtime_error("patch failed: " + error + " in " + aPatch);
  }
  const std::string& Path() const { return FFile.Path(); }

 private:
  TTempCatalogueFile FFile;
};
#endif

// The message of the exception an action throws, "(no error)" when it throws none.
inline std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace korvant
