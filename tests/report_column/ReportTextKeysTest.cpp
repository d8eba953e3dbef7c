// Every text key the report code names exists in the English and the German language source, so
// no report line falls back to a bare key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ReportColumnTestSupport.h"

namespace korvant {
namespace {

TEST(ReportTextKeys, EveryKeyOfTheReportCodeIsTranslated) {
  std::set<std::string> keys;
  const std::regex literal(R"re("(TRes[A-Za-z]+\.[A-Za-z0-9_]+)")re");
  for (const auto& entry : std::filesystem::directory_iterator(KORVANT_REPORT_COLUMN_DIR)) {
    std::ifstream in(entry.path());
    std::stringstream source;
    source << in.rdbuf();
    const std::string text = source.str();
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) keys.insert((*it)[1]);
  }
  ASSERT_FALSE(keys.empty()) << "the report code names its texts by key";
  for (const char* language : {"en-GB", "de-DE"}) {
    const auto& texts = LanguageTexts(language);
    for (const std::string& key : keys) EXPECT_TRUE(texts.count(key)) << language << ": " << key;
  }
}

// Every text key the programs' code names anywhere (pages, editors, messages, design, catalogue,
// update programs) is in each language the program offers, so that no window or message falls
// back to a bare key or to the text built into the code.
TEST(ReportTextKeys, EveryKeyOfTheProgramsIsInEveryLanguage) {
  const std::filesystem::path root = std::filesystem::path(KORVANT_REPORT_COLUMN_DIR).parent_path().parent_path();
  const std::regex literal(R"re("(TRes[A-Za-z]+\.[A-Za-z0-9_&]+)")re");
  std::map<std::string, std::string> keys;  // key -> the first file naming it
  for (const char* folder : {"app", "cad", "catalog", "core", "design", "persist", "report", "uniobject", "update"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
      std::ifstream in(entry.path());
      std::stringstream source;
      source << in.rdbuf();
      const std::string text = source.str();
      for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
        keys.emplace((*it)[1], std::filesystem::relative(entry.path(), root).string());
    }
  }
  // The plausibility messages of the anchor design are among them.
  ASSERT_TRUE(keys.count("TResAnchor.Message_Cmin"));
  ASSERT_GT(keys.size(), 300u);
  for (const char* language : {"en-GB", "de-DE", "pl"}) {
    const auto& texts = LanguageTexts(language);
    for (const auto& [key, file] : keys) EXPECT_TRUE(texts.count(key)) << language << ": " << key << " (" << file << ")";
  }
}

// The report in Polish speaks Polish: no text the report code names is left as the English one,
// except names, addresses and symbols that read the same in both.
TEST(ReportTextKeys, ThePolishReportTextsAreNotTheEnglishOnes) {
  const std::set<std::string> alike = {"TResColumn.AppName",       "TResColumn.MountingLoadCaseShort",
                                       "TResCommon.EMail",          "TResCommon.KorvantCompany",
                                       "TResCommon.KorvantEMail",   "TResCommon.KorvantPhone",
                                       "TResCommon.KorvantWeb",     "TResCommon.OK",
                                       "TResCommon.Status"};
  const std::regex literal(R"re("(TRes[A-Za-z]+\.[A-Za-z0-9_&]+)")re");
  std::set<std::string> keys;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(
           std::filesystem::path(KORVANT_REPORT_COLUMN_DIR).parent_path())) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::stringstream source;
    source << in.rdbuf();
    const std::string text = source.str();
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) keys.insert((*it)[1]);
  }
  ASSERT_GT(keys.size(), 100u);
  const auto& english = LanguageTexts("en-GB");
  const auto& polish = LanguageTexts("pl");
  for (const std::string& key : keys) {
    if (alike.count(key) || !english.count(key) || !polish.count(key)) continue;
    EXPECT_NE(polish.at(key), english.at(key)) << key;
  }
}

// A key given twice in one section keeps only its later text when the file is read; in a source
// edited by several hands that silently drops a translation.
TEST(ReportTextKeys, NoLanguageSourceGivesAKeyTwice) {
  for (const char* language : {"en-GB", "de-DE", "pl"}) {
    std::ifstream in(std::string(KORVANT_TRANSLATIONS_DIR) + "/KORVANT." + language + ".json");
    std::vector<std::set<std::string>> seen;  // the keys met so far, one set per open object
    std::vector<std::string> repeated;
    const auto callback = [&](int, nlohmann::json::parse_event_t aEvent, nlohmann::json& aParsed) {
      using E = nlohmann::json::parse_event_t;
      if (aEvent == E::object_start) seen.emplace_back();
      if (aEvent == E::object_end) seen.pop_back();
      if (aEvent == E::key && !seen.back().insert(aParsed.get<std::string>()).second)
        repeated.push_back(aParsed.get<std::string>());
      return true;
    };
    const nlohmann::json parsed = nlohmann::json::parse(in, callback);
    EXPECT_TRUE(parsed.is_object()) << language;
    EXPECT_TRUE(repeated.empty()) << language << ": " << ::testing::PrintToString(repeated);
  }
}

}  // namespace
}  // namespace korvant
