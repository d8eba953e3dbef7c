// The project file: a new project, the compressed golden form of the default project, plain
// JSON, the application name, keys a file lacks or does not know, texts that look like binary
// data, and hostile files that must be refused with a message while the open project stays
// exactly as it was.

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/design/LanguageScope.h"
#include "tests/design/PositionJsonText.h"
#include "design/model/AnchorParameterProject.h"
#include "design/model/ProgramVersion.h"
#include "persist/PersistFile.h"
#include "persist/PersistObjectFile.h"
#include "persist/TempFolder.h"
#include "persist/xPersBackendJsonAbstract.h"
#include "persist/ZlibTestData.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using namespace designtest;

const std::string cMarker("\xDC\x7F\x41\x02", 4);

std::string EmptyContact() {
  return R"({"FCompany":"","FContactPerson":"","FStreetName":"","FStreetNumber":"","FPostCode":"","FCity":"",)"
         R"("FState":"","FCountry":"","FEMail":"","FWeb":"","FPhone":"","FMobilePhone":"","FFax":""})";
}

// The key and value of the default project's position list.
std::string DefaultPositionsPair() {
  std::string position = DefaultPositionText();
  position.pop_back();
  position += R"(,"@Type":"Anchor.Parameter.Position.TAnchorParameterPosition"})";
  return R"("FPositions":{"@Items":[)" + position + "]}";
}

// The project body after the application name and version.
std::string DefaultProjectFields() {
  return DefaultPositionsPair() + R"(,"FName":"","FNumber":"","FRemarks":"","FClient":)" + EmptyContact() +
         R"(,"FContractor":)" + EmptyContact() + R"(,"FCurrentPositionIndex":0})";
}

std::string DefaultProjectFile(const std::string& aAppName = "Column") {
  return R"({"AppName":")" + aAppName + R"(","AppVersion":")" + cProgramFileVersion + R"(",)" +
         DefaultProjectFields();
}

std::string Json(const TKorvantParameterProject& aProject) {
  return Object_SaveToJsonString(aProject, cProjectInstanceOptions, {pscUncompressed, psoCompact});
}

std::string ReadAll(const fs::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ProjectFile : public ::testing::Test {
 protected:
  fs::path Write(const std::string& aName, const std::string& aBytes) const {
    const fs::path file = FTemp.Root / aName;
    std::ofstream(file, std::ios::binary) << aBytes;
    return file;
  }
  fs::path File(const std::string& aName) const { return FTemp.Root / aName; }

  TTempFolder FTemp{"korvant-project"};
};

TEST_F(ProjectFile, NewProjectHasOneDefaultPositionAndTranslatedNames) {
  TLanguageScope language(R"({"TResCommon": {"NewProject": "New project", "NewPosition": "New position"}})");
  TColumnParameterProject project;
  project.Init();
  ASSERT_EQ(project.FPositions.Count(), 1);
  EXPECT_EQ(project.FCurrentPositionIndex, 0);
  EXPECT_EQ(project.CurrentPosition(), project.FPositions[0].get());
  EXPECT_EQ(project.Name(), "New project");
  const TAnchorParameterPosition& position = *project.FPositions[0];
  EXPECT_EQ(position.Name(), "New position");
  EXPECT_EQ(position.FCount, 1);
  EXPECT_EQ(position.FDesignStandard, TDesignStandardType::EN1992_DEU);
  project.FName = "Hall 4";
  EXPECT_EQ(project.Name(), "Hall 4");
}

TEST_F(ProjectFile, SavedDefaultProjectIsCompressedGoldenJsonAndLoadsBackEqual) {
  TColumnParameterProject project;
  project.Init();
  const fs::path file = File("sub/folder/default.kvl");  // the folder is created
  project.SaveToFile(file.string());

  const std::string bytes = ReadAll(file);
  ASSERT_EQ(bytes.substr(0, 4), cMarker);
  const std::string text = InflateZlib(std::string_view(bytes).substr(4));
  EXPECT_EQ(text.rfind(R"({"AppName":"Column","AppVersion":)", 0), 0u);
  EXPECT_EQ(text, DefaultProjectFile());

  // A constructed project has no position; loading fills it completely.
  TColumnParameterProject loaded;
  std::string error;
  ASSERT_TRUE(loaded.LoadFromFile(file.string(), &error)) << error;
  EXPECT_EQ(Json(loaded), Json(project));

  // The same text, uncompressed, loads the same.
  TColumnParameterProject plain;
  ASSERT_TRUE(plain.LoadFromFile(Write("plain.kvl", DefaultProjectFile()).string(), &error)) << error;
  EXPECT_EQ(Json(plain), Json(project));
}

// The text without the key and value aPair and the comma that joined them to a neighbour.
std::string WithoutPair(std::string aText, const std::string& aPair) {
  std::size_t at = aText.find(aPair + ",");
  if (at == std::string::npos) at = aText.find("," + aPair);
  EXPECT_NE(at, std::string::npos) << aPair;
  if (at != std::string::npos) aText.erase(at, aPair.size() + 1);
  return aText;
}

TEST_F(ProjectFile, KeysAFileLacksTakeANewProjectsValuesNeverTheOpenProjects) {
  // Project A is open with a number, remarks, a contractor and a second, current position;
  // project B's file (older, or edited by hand) lacks some keys. B must show what it shows in
  // a fresh program, and saving it must write none of A's values.
  std::string b = DefaultProjectFile();
  b.replace(b.find(R"(]},"FName":"")"), 13, R"(]},"FName":"B")");  // the project's name, after its positions
  const struct {
    const char* Name;
    std::string Text;
  } files[] = {
      {"no number and remarks", WithoutPair(WithoutPair(b, R"("FNumber":"")"), R"("FRemarks":"")")},
      {"no positions, contractor and current index",
       WithoutPair(WithoutPair(WithoutPair(b, DefaultPositionsPair()), R"("FContractor":)" + EmptyContact()),
                   R"("FCurrentPositionIndex":0)")},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.Name);
    const fs::path file = Write("b.kvl", f.Text);
    TColumnParameterProject fresh;
    std::string error;
    ASSERT_TRUE(fresh.LoadFromFile(file.string(), &error)) << error;

    TColumnParameterProject a;
    a.Init();
    a.FNumber = "A-17";
    a.FRemarks = "remarks of A";
    a.FContractor.FCity = "Lodz";
    a.FPositions.New(nullptr)->FName = "second of A";
    a.FCurrentPositionIndex = 1;
    ASSERT_TRUE(a.LoadFromFile(file.string(), &error)) << error;
    EXPECT_EQ(a.FName, "B");
    EXPECT_EQ(a.FNumber, "");
    EXPECT_EQ(a.FRemarks, "");
    EXPECT_EQ(a.FContractor.FCity, "");
    ASSERT_EQ(a.FPositions.Count(), 1);
    EXPECT_EQ(a.FCurrentPositionIndex, 0);
    EXPECT_EQ(Json(a), Json(fresh));

    a.SaveToFile(File("b-saved.kvl").string());
    const std::string saved = InflateZlib(std::string_view(ReadAll(File("b-saved.kvl"))).substr(4));
    for (const char* value : {"A-17", "remarks of A", "Lodz", "second of A"})
      EXPECT_EQ(saved.find(value), std::string::npos) << value;
  }
}

TEST_F(ProjectFile, ListItemsAreMadeByTheirConstructorNotByInit) {
  // A position whose file lacks its base gets the base of the plain constructor: no outline.
  TColumnParameterProject project;
  std::string error;
  ASSERT_TRUE(project.LoadFromFile(
      Write("bare.kvl", R"({"AppName":"Column","FPositions":{"@Items":[{"FName":"bare",)"
                        R"("@Type":"Anchor.Parameter.Position.TAnchorParameterPosition"}]}})")
          .string(),
      &error))
      << error;
  ASSERT_EQ(project.FPositions.Count(), 1);
  EXPECT_EQ(project.FPositions[0]->FName, "bare");
  EXPECT_EQ(project.FPositions[0]->FBase.FOutline.Count(), 0);
}

TEST_F(ProjectFile, UnknownKeysAreNamedAndTheRestLoads) {
  // A typo at the root, a key of a newer version in a contact and in a position: each named
  // with its object path, one message for the file.
  std::string text = DefaultProjectFile();
  text.replace(text.find(R"(]},"FName":"")"), 13, R"(]},"FName":"Loaded","FRemarkz":"typo")");
  text.replace(text.find(R"("FFax":"")"), 9, R"("FFax":"","FLinkedIn":"x")");
  text.replace(text.find(R"("FCount":1)"), 10, R"("FCount":3,"FFuture":{"a":[1]})");
  const fs::path file = Write("unknown.kvl", text);
  TColumnParameterProject project;
  std::string error, warning = "stale";
  ASSERT_TRUE(project.LoadFromFile(file.string(), &error, &warning)) << error;
  EXPECT_EQ(project.FName, "Loaded");
  EXPECT_EQ(project.FPositions[0]->FCount, 3);
  EXPECT_EQ(warning, "The project file \"" + file.string() +
                         "\" holds data this version does not know: FPositions[0].FFuture, FClient.FLinkedIn, FRemarkz; "
                         "saving will drop it.");

  // A file without such keys gives no message, also one the program wrote earlier.
  const fs::path data = fs::path(__FILE__).parent_path().parent_path() / "data";
  for (const auto& entry : fs::directory_iterator(data)) {
    SCOPED_TRACE(entry.path().filename().string());
    TColumnParameterProject earlier;
    ASSERT_TRUE(earlier.LoadFromFile(entry.path().string(), &error, &warning)) << error;
    EXPECT_EQ(warning, "");
  }
}

TEST_F(ProjectFile, EverySavedTextReopens) {
  // Texts that look like binary data (a pasted data URL) save and reopen as the same text.
  for (const std::string text : {"data:;base64,TWFu", "data:;base64,", "data:;base64,AAEC\r\nmore"}) {
    SCOPED_TRACE(text);
    TColumnParameterProject project;
    project.Init();
    project.FRemarks = text;
    project.FClient.FWeb = text;
    project.FPositions[0]->FName = text;
    project.SaveToFile(File("url.kvl").string());
    TColumnParameterProject loaded;
    std::string error;
    ASSERT_TRUE(loaded.LoadFromFile(File("url.kvl").string(), &error)) << error;
    EXPECT_EQ(loaded.FRemarks, text);
    EXPECT_EQ(Json(loaded), Json(project));
  }
}

// The message of a refused load: the reason given, or the text of what was raised. Empty when
// the file was taken.
std::string Refusal(TColumnParameterProject& aProject, const fs::path& aFile) {
  try {
    std::string error;
    if (aProject.LoadFromFile(aFile.string(), &error)) return {};
    return error.empty() ? "(refused without a message)" : error;
  } catch (const std::exception& e) {
    return std::string(e.what()).empty() ? "(raised without a message)" : e.what();
  }
}

// An open project with two positions, the second current.
void MakeOpenProject(TColumnParameterProject& aProject) {
  aProject.Init();
  aProject.FName = "Open";
  aProject.FRemarks = "kept";
  aProject.FPositions.New(nullptr)->FName = "second";
  aProject.FCurrentPositionIndex = 1;
}

TEST_F(ProjectFile, HostileFilesAreRefusedAndTheOpenProjectStaysAsItWas) {
  TColumnParameterProject reference;
  MakeOpenProject(reference);
  const std::string before = Json(reference);

  const std::string head = R"({"AppName":"Column","AppVersion":"1.0.0.0",)";
  TColumnParameterProject source;
  source.Init();
  source.SaveToFile(File("good.kvl").string());
  const std::string good = ReadAll(File("good.kvl"));

  const struct {
    const char* Name;
    std::string Bytes;
  } cases[] = {
      {"missing file", ""},  // not written
      {"empty file", ""},
      {"blanks only", " \n\t  \r\n"},
      {"array root", "[]"},
      {"marker and garbage", cMarker + "\x01\x02garbage\xff"},
      {"truncated zlib", good.substr(0, good.size() / 2)},
      {"lower-case application name", DefaultProjectFile("column")},
      {"no application name", "{" + DefaultProjectFields()},
      {"empty position list", head + R"("FName":"Other","FPositions":{"@Items":[]}})"},
      {"current index past the list", head + R"("FName":"Other","FCurrentPositionIndex":5})"},
      {"negative current index", head + R"("FCurrentPositionIndex":-1})"},
      {"wrong type part-way", head + R"("FName":"Other","FCurrentPositionIndex":"zero"})"},
      {"wrong type in a position",
       head + R"("FPositions":{"@Items":[{"FCount":"many","@Type":"Anchor.Parameter.Position.TAnchorParameterPosition"}]}})"},
      {"text for a length in a position",
       head + R"("FPositions":{"@Items":[{"FBase":{"FThickness":{"FValue":"650","FUnit":"lu_mm"}},)"
              R"("@Type":"Anchor.Parameter.Position.TAnchorParameterPosition"}]}})"},
      {"positions not a list", head + R"("FPositions":5})"},
      {"items not an array", head + R"("FPositions":{"@Items":5}})"},
      {"contact not an object", head + R"("FName":"Other","FClient":"nobody"})"},
      {"unknown item class", head + R"("FPositions":{"@Items":[{"FName":"x","@Type":"Foreign.TThing"}]}})"},
      {"zlib bomb", cMarker + ZlibOfZeros(cMaxInflatedSize + (1 << 20))},
  };
  reference.SaveToFile(File("before.kvl").string());
  const std::string savedBefore = ReadAll(File("before.kvl"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path file = File(std::string(c.Name) + ".kvl");
    if (std::string(c.Name) != "missing file") Write(file.filename().string(), c.Bytes);
    TColumnParameterProject project;
    MakeOpenProject(project);
    EXPECT_NE(Refusal(project, file), "");
    EXPECT_TRUE(Json(project) == before) << "the open project changed";
    project.SaveToFile(File("after.kvl").string());
    EXPECT_TRUE(ReadAll(File("after.kvl")) == savedBefore) << "the open project saves differently";
  }
}

TEST_F(ProjectFile, RefusalsSayWhy) {
  TColumnParameterProject project;
  project.Init();
  const std::string head = R"({"AppName":"Column",)";
  EXPECT_NE(Refusal(project, Write("a.kvl", DefaultProjectFile("column"))).find("application name \"column\""),
            std::string::npos);
  EXPECT_NE(Refusal(project, Write("b.kvl", head + R"("FPositions":{"@Items":[]}})")).find("no position"),
            std::string::npos);
  EXPECT_NE(Refusal(project, Write("c.kvl", head + R"("FCurrentPositionIndex":3})")).find("outside"),
            std::string::npos);
  EXPECT_NE(Refusal(project, File("none.kvl")).find("does not exist"), std::string::npos);
}

// The bounds on loading hold the program's own projects with room to spare: 400 positions with a
// load each, different from each other as real ones are, inflate less than half the ratio a
// compressed file may and build less than two thirds of the tree a text may.
TEST_F(ProjectFile, AProjectOfManyPositionsLiesWellWithinTheLoadingBounds) {
  TColumnParameterProject project;
  project.Init();
  project.FName = "Hall 7, precast columns";
  project.FPositions.Clear();
  for (int p = 0; p < 400; ++p) {
    TAnchorParameterPosition* position = project.FPositions.New(nullptr);
    position->FName = "Position " + std::to_string(p + 1);
    position->FCount = 1 + p % 4;
    position->FLoad.FValuesFinal.New(TLoadingType::static_quasiStatic, TLoadType::design, 10.0 + p, 5.0, -800.0 - p,
                                     12.5, 40.0 + p, 3.0, 1.0);
  }
  const std::string text = Json(project);
  const std::string stored = DeflateZlib(text);
  EXPECT_LT(text.size() / stored.size(), cMaxInflateRatio / 2) << text.size() << " of " << stored.size();
  const TJsonParseOutcome outcome = ParseJsonText(text, {}, nullptr);
  ASSERT_NE(outcome.Root, nullptr);
  EXPECT_LT(outcome.TreeBytes / text.size(), cJsonTreeBytesPerTextByte * 2 / 3) << outcome.TreeBytes << " for " << text.size();
  project.SaveToFile(File("many.kvl").string());
  TColumnParameterProject loaded;
  std::string error;
  ASSERT_TRUE(loaded.LoadFromFile(File("many.kvl").string(), &error)) << error;
  EXPECT_EQ(loaded.FPositions.Count(), 400);
}

// A number that its whole-number member cannot hold exactly is refused with the member's key,
// never cut to another value: 2^63 and 2^64 lie beyond the 64-bit integers, 2^31 beyond the
// index's 32 bits, and a fraction is no index at all.
TEST_F(ProjectFile, NumbersAWholeNumberCannotHoldAreRefusedNamingTheKey) {
  const std::string head = R"({"AppName":"Column","AppVersion":"1.0.0.0",)";
  const std::string position = R"("FPositions":{"@Items":[{"FCount":)";
  const std::string type = R"(,"@Type":"Anchor.Parameter.Position.TAnchorParameterPosition"}]}})";
  const struct {
    std::string Text;
    const char* Key;
  } cases[] = {
      {head + R"("FCurrentPositionIndex":9223372036854775808})", "FCurrentPositionIndex"},
      {head + R"("FCurrentPositionIndex":18446744073709551615})", "FCurrentPositionIndex"},
      {head + R"("FCurrentPositionIndex":18446744073709551616})", "FCurrentPositionIndex"},
      {head + R"("FCurrentPositionIndex":2147483648})", "FCurrentPositionIndex"},
      {head + R"("FCurrentPositionIndex":0.4})", "FCurrentPositionIndex"},
      {head + R"("FCurrentPositionIndex":-0.5})", "FCurrentPositionIndex"},
      {head + position + "2.5" + type, "FCount"},
      {head + position + "9223372036854775809" + type, "FCount"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    TColumnParameterProject project;
    MakeOpenProject(project);
    const std::string before = Json(project);
    EXPECT_NE(Refusal(project, Write("n.kvl", c.Text)).find(c.Key), std::string::npos);
    EXPECT_TRUE(Json(project) == before) << "the open project changed";
  }
  // A whole number written with a fraction of zero is the same number.
  TColumnParameterProject project;
  project.Init();
  EXPECT_EQ(Refusal(project, Write("w.kvl", head + R"("FCurrentPositionIndex":0.0})")), "");
}

}  // namespace
}  // namespace korvant
