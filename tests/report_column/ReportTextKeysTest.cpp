// Every text key the report code names exists in the English and the German language source, so
// no report line falls back to a bare key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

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

}  // namespace
}  // namespace korvant
