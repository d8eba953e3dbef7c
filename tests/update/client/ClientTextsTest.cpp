// The client's texts: the keys and their German texts in patching order, and what a language
// switch does to them.
#include <fstream>
#include <sstream>

#include "ControllerTestSupport.h"
#include <map>

#include "update/client/ClientTexts.h"

namespace korvant {
namespace {

TEST(ClientTexts, TheKeysAndTheirGermanTextsMatchTheGoldenList) {
  std::ifstream golden(std::string(KORVANT_CLIENT_TEST_DIR) + "/ClientTexts.golden.tsv");
  ASSERT_TRUE(golden.is_open());
  std::vector<std::pair<std::string, std::string>> expected;
  for (std::string line; std::getline(golden, line);) {
    const auto tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    expected.emplace_back("TResUpdate." + line.substr(0, tab), line.substr(tab + 1));
  }
  ASSERT_EQ(expected.size(), 97u);
  ASSERT_EQ(TResUpdate::All().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(TResUpdate::All()[i]->Name(), expected[i].first) << i;
    EXPECT_EQ(TResUpdate::All()[i]->DefaultText(), expected[i].second) << i;
  }
}

TEST(ClientTexts, AMissingKeyKeepsTheTextOfTheLanguageBeforeAndAnEmptyOneWritesNothing) {
  EXPECT_EQ(LoadResString(&TResUpdate::Caption_Options), "Optionen");
  const std::map<std::string, std::string> english{{"TResUpdate.Caption_Options", "Options"},
                                                   {"TResUpdate.Act_Show", ""},
                                                   {"TResUpdate.Caption_DaysAgo", "%d days ago"},
                                                   {"TResUpdate.FileCheck_Progress", "%s broken"}};
  const std::map<std::string, std::string> polish{{"TResUpdate.Act_Exit", "Zakończ"}};
  ChangeClientResStrings(LookupIn(english));
  EXPECT_EQ(LoadResString(&TResUpdate::Caption_Options), "Options");
  EXPECT_EQ(LoadResString(&TResUpdate::Act_Show), "Öffnen");  // empty translation: nothing written
  EXPECT_EQ(LoadResString(&TResUpdate::Caption_DaysAgo), "%d days ago");
  // A translation whose placeholders differ would break the formatting: not taken.
  EXPECT_EQ(LoadResString(&TResUpdate::FileCheck_Progress), "%d von %d Dateien überprüft");

  ChangeClientResStrings(LookupIn(polish));
  EXPECT_EQ(LoadResString(&TResUpdate::Caption_Options), "Options");  // kept from English
  EXPECT_EQ(LoadResString(&TResUpdate::Act_Exit), "Zakończ");
  // The caption is no keyed text.
  EXPECT_EQ(TUpdateClientConfig().ClientCaption(), "KORVANT Suite Update");

  // Back to the built-in texts for the other tests of this binary.
  RestoreBuiltInClientTexts();
  EXPECT_EQ(LoadResString(&TResUpdate::Caption_Options), "Optionen");
  EXPECT_EQ(LoadResString(&TResUpdate::Act_Exit), "Beenden");
}

}  // namespace
}  // namespace korvant
