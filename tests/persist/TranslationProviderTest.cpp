// The translation provider on a temporary installation tree: which file a language reads, what
// a language file contributes, reloading only on a real language change, and the redirection of
// built-in strings that follows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "persist/KorvantRegistry.h"
#include "persist/KorvantUtils.h"
#include "persist/SettingsStore.h"
#include "persist/TranslationProvider.h"
#include "persist/xPersBackendJson.h"
#include "persist/xResStringUtils.h"

using namespace korvant;
namespace fs = std::filesystem;

namespace {

// A temporary root with the installation below it and the settings beside it; every file the
// provider reads or writes lies inside.
class TInstallTree {
 public:
  // The body creates both folders up front, because an ofstream makes a missing file but not a
  // missing directory.
  TInstallTree() : FTemp("korvant-install"), FFolders(TPlatformFolders::BelowRoot(FTemp.Root)), FScope(FFolders) {
    fs::create_directories(FFolders.ExecutableFile.parent_path());
    fs::create_directories(Common());
  }

  fs::path Common() const { return FTemp.Root / "install" / "Common"; }
  fs::path UserSettings() const { return FFolders.UserConfigHome / "KORVANT" / "settings.json"; }
  // Binary mode passes the bytes through unchanged, which the cases with a byte order mark or
  // broken content rely on. A second call for the same file replaces its content, as a new
  // ofstream truncates.
  void WriteLanguage(const std::string& file, const std::string& json) const {
    std::ofstream(Common() / file, std::ios::binary) << json;
  }
  // A provider takes its language from this value when it loads, so the tests store it before they
  // construct or update one.
  void StoreLanguage(std::int32_t language) const {
    TKorvantRegistry().WriteIntegerValue(TKorvantRegistry::BaseKey(), "Language", language);
  }
  const fs::path& Root() const { return FTemp.Root; }

 private:
  // Members are built in this order and destroyed in reverse: the folders need the root path, and
  // the scope ends before TTempFolder deletes the tree.
  TTempFolder FTemp;
  TPlatformFolders FFolders;
  TPlatformFoldersScope FScope;
};

// The "Cancel" text differs in each of the three, so one lookup tells which file was read. The
// Polish one has no TResAnchor section, which the redirection test depends on.
const char* cGerman = R"({"TResCommon": {"OK": "OK", "Cancel": "Abbrechen"}, "TResAnchor": {"Loads": "Lasten"}})";
const char* cEnglish = R"({"TResCommon": {"OK": "OK", "Cancel": "Cancel"}, "TResAnchor": {"Loads": "Loads"}})";
const char* cPolish = R"({"TResCommon": {"OK": "OK", "Cancel": "Anuluj"}})";

void WriteAllThree(const TInstallTree& tree) {
  tree.WriteLanguage("KORVANT.de-DE.lng", cGerman);
  tree.WriteLanguage("KORVANT.en-GB.lng", cEnglish);
  tree.WriteLanguage("KORVANT.pl.lng", cPolish);
}

}  // namespace

TEST(TranslationProvider, TheTranslationFolderIsCommonOfTheInstallation) {
  TInstallTree tree;
  // Paths compare element by element and a trailing slash adds an empty last element, so this
  // holds only when TranslationPath ends with the separator.
  EXPECT_EQ(fs::path(TKorvantUtils::TranslationPath()), tree.Root() / "install" / "Common/");
  EXPECT_EQ(fs::path(TKorvantUtils::DbFile()), tree.Root() / "install" / "Common" / "KORVANT.db");
}

TEST(TranslationProvider, TheLanguageChoosesTheFile) {
  // An empty optional leaves the settings untouched, while 0 is really stored; both must come out
  // as 2057.
  struct Case { std::optional<std::int32_t> stored; TLanguageId language; const char* cancel; };
  const Case cases[] = {
      {std::nullopt, 2057, "Cancel"},  // nothing stored anywhere: English
      {1031, 1031, "Abbrechen"},
      {1045, 1045, "Anuluj"},
      {1033, 1033, "Cancel"},          // any other language reads English but stays itself
      {0, 2057, "Cancel"},
  };
  for (const auto& c : cases) {
    // A new tree for each case keeps a language stored by one case out of the next.
    TInstallTree tree;
    WriteAllThree(tree);
    if (c.stored) tree.StoreLanguage(*c.stored);
    TResProvider provider;
    EXPECT_EQ(provider.GetLanguage(), c.language);
    EXPECT_EQ(provider.GetRes("TResCommon.Cancel", "?"), c.cancel) << c.language;
  }
}

TEST(TranslationProvider, OnlyStringMembersOfObjectSectionsAreTexts) {
  TInstallTree tree;
  tree.WriteLanguage("KORVANT.en-GB.lng",
                     R"({"TResCommon": {"OK": "OK", "Cancel": "Cancel", "Count": 3, "Deep": {"X": "y"},
                         "List": ["a"]}, "Version": "1.0", "Flags": [1]})");
  TResProvider provider;
  const std::map<TResName, std::string> expected = {{"TResCommon.Cancel", "Cancel"}, {"TResCommon.OK", "OK"}};
  // Comparing the whole map also catches surplus entries: the number, the nested "Deep.X", the
  // list and the two members outside an object section must all be absent.
  EXPECT_EQ(provider.CurrentResPairs(), expected);
  EXPECT_EQ(provider.GetRes("TResCommon.ok", "fallback"), "fallback");  // names compare exactly
  EXPECT_EQ(provider.GetRes("TResCommon.Count", ""), "");
}

TEST(TranslationProvider, CoincidingJoinedNamesKeepTheLaterText) {
  TInstallTree tree;
  // Section and member are joined with a dot, so "A.B" + "C" and "A" + "B.C" both give A.B.C, and
  // the one further down the file wins.
  tree.WriteLanguage("KORVANT.en-GB.lng", R"({"A.B": {"C": "first"}, "A": {"B.C": "second", "D": "d"}})");
  TResProvider provider;
  EXPECT_EQ(provider.GetRes("A.B.C", ""), "second");
  EXPECT_EQ(provider.GetRes("A.D", ""), "d");  // the table was built to the end
}

TEST(TranslationProvider, UnusableFilesGiveAnEmptyTable) {
  struct Case { const char* content; const char* why; };
  const Case cases[] = {
      {nullptr, "no file"}, {"", "empty file"}, {"{\"TResCommon\": {\"OK\": \"OK\"", "truncated"},
      {"[{\"TResCommon\": {}}]", "array root"}, {"\xDC\x7F\x41\x02xyz!", "marker with a broken body"},
  };
  for (const auto& c : cases) {
    TInstallTree tree;
    // A null content writes no file at all, whereas "" leaves one of zero length.
    if (c.content != nullptr) tree.WriteLanguage("KORVANT.en-GB.lng", c.content);
    TResProvider provider;
    EXPECT_TRUE(provider.CurrentResPairs().empty()) << c.why;
    EXPECT_EQ(provider.GetRes("TResCommon.OK", ""), "") << c.why;
  }
}

TEST(TranslationProvider, CompressedLanguageFilesAndByteOrderMarksLoad) {
  TInstallTree tree;
  // The compressed file is made by parsing the Polish text and saving the tree with pscCompressed,
  // so the provider reads what the program's own writer produces.
  std::unique_ptr<TPersistValue_Object> root;
  ASSERT_TRUE(TPersist_Json().PersistObject_LoadFromJsonString(cPolish, nullptr, root));
  TPersist_Json::PersistObject_SaveToFile(root.get(), tree.Common() / "KORVANT.pl.lng",
                                          TPersistSaveOptions{pscCompressed, psoCompact});
  tree.WriteLanguage("KORVANT.de-DE.lng", std::string("\xEF\xBB\xBF") + cGerman);
  tree.StoreLanguage(1045);
  TResProvider provider;
  EXPECT_EQ(provider.GetRes("TResCommon.Cancel", ""), "Anuluj");
  provider.SetLanguage(1031);
  EXPECT_EQ(provider.GetRes("TResCommon.Cancel", ""), "Abbrechen");
}

TEST(TranslationProvider, SettingTheCurrentLanguageNeitherWritesNorReloads) {
  TInstallTree tree;
  WriteAllThree(tree);
  TResProvider provider;
  // The provider has loaded its table by now. Were SetLanguage(2057) to read the file again, the
  // lookup below would give "edited".
  tree.WriteLanguage("KORVANT.en-GB.lng", R"({"TResCommon": {"Cancel": "edited"}})");
  provider.SetLanguage(2057);
  EXPECT_EQ(provider.GetRes("TResCommon.Cancel", ""), "Cancel");  // not reread
  // A missing entry shows that neither the default taken at construction nor the repeated choice
  // of it was written to the settings.
  EXPECT_EQ(TFileSettingsScope(tree.UserSettings(), true).Read().FindValue("Software\\KORVANT", "Language"), nullptr);
}

TEST(TranslationProvider, MissingFileLeavesTextsEmptyUntilALanguageWithAFile) {
  TInstallTree tree;
  tree.WriteLanguage("KORVANT.de-DE.lng", cGerman);  // no English file
  TResProvider provider;
  EXPECT_EQ(provider.GetRes("TResCommon.Cancel", ""), "");
  provider.SetLanguage(1031);
  EXPECT_EQ(provider.GetRes("TResCommon.Cancel", ""), "Abbrechen");
  EXPECT_EQ(TKorvantRegistry().GetLanguage(), 1031);  // stored for the next start
}

TEST(TranslationProvider, LanguageChangesRedirectBuiltInStrings) {
  TInstallTree tree;
  WriteAllThree(tree);
  // Both records exist before the provider does, so constructing it must already redirect them.
  TResStringRec loads("TResAnchor.Loads", "Lasten");
  TResStringRec unknown("TResAnchor.NotInAnyFile", "Nur deutsch");
  TResProvider provider;  // English
  EXPECT_EQ(loads.Text(), "Loads");
  EXPECT_EQ(unknown.Text(), "Nur deutsch");
  provider.SetLanguage(1045);  // the Polish file lacks the key: the English text stays
  EXPECT_EQ(loads.Text(), "Loads");
  provider.SetLanguage(1031);
  EXPECT_EQ(loads.Text(), "Lasten");
}

TEST(TranslationProvider, ProcessWideProviderAnswersGetResText) {
  TInstallTree tree;
  WriteAllThree(tree);
  tree.StoreLanguage(1031);
  // The process-wide provider is not tied to this tree's lifetime, so it is told to load again
  // once the files and the stored language are in place.
  ResProvider().UpdateCurrentResPairs();
  EXPECT_EQ(GetResText("TResCommon.Cancel"), "Abbrechen");
  EXPECT_EQ(GetResText("TResCommon.Missing", "fb"), "fb");
  EXPECT_EQ(ResNameAsString("TResCommon.Cancel"), "TResCommon.Cancel");
}
