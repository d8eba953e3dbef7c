// Every text key the report code names exists in the English and the German language source, so
// no report line falls back to a bare key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
