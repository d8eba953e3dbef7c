// The project file: a new project, the compressed golden form of the default project, plain
// JSON, the application name, loading in place, and hostile files that must be refused with a
// message while the open project stays exactly as it was.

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

// The project body after the application name and version.
std::string DefaultProjectFields() {
  std::string position = DefaultPositionText();
  position.pop_back();
  position += R"(,"@Type":"Anchor.Parameter.Position.TAnchorParameterPosition"})";
  return R"("FPositions":{"@Items":[)" + position + R"(]},"FName":"","FNumber":"","FRemarks":"","FClient":)" +
         EmptyContact() + R"(,"FContractor":)" + EmptyContact() + R"(,"FCurrentPositionIndex":0})";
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

TEST_F(ProjectFile, LoadingFillsInPlace) {
  TColumnParameterProject project;
  project.Init();
  project.FRemarks = "keep these remarks";
  project.FClient.FCity = "Lodz";
  project.FPositions.New(nullptr)->FName = "dropped";  // the stored list replaces the items

  std::string text = DefaultProjectFile();
  const std::string remarks = R"("FRemarks":"",)";
  text.erase(text.find(remarks), remarks.size());
  const std::string name = R"("FName":"","FNumber")";
  text.replace(text.find(name), name.size(), R"("FName":"Loaded","FNumber")");

  std::string error;
  ASSERT_TRUE(project.LoadFromFile(Write("partial.kvl", text).string(), &error)) << error;
  EXPECT_EQ(project.FName, "Loaded");
  EXPECT_EQ(project.FRemarks, "keep these remarks");
  EXPECT_EQ(project.FClient.FCity, "");  // the stored contact replaces the city
  ASSERT_EQ(project.FPositions.Count(), 1);
  EXPECT_EQ(project.FPositions[0]->FName, "");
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
      {"positions not a list", head + R"("FPositions":5})"},
      {"items not an array", head + R"("FPositions":{"@Items":5}})"},
      {"contact not an object", head + R"("FName":"Other","FClient":"nobody"})"},
      {"unknown item class", head + R"("FPositions":{"@Items":[{"FName":"x","@Type":"Foreign.TThing"}]}})"},
      {"zlib bomb", cMarker + ZlibOfZeros(cMaxInflatedSize + (1 << 20))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path file = File(std::string(c.Name) + ".kvl");
    if (std::string(c.Name) != "missing file") Write(file.filename().string(), c.Bytes);
    TColumnParameterProject project;
    MakeOpenProject(project);
    EXPECT_NE(Refusal(project, file), "");
    EXPECT_TRUE(Json(project) == before) << "the open project changed";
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

}  // namespace
}  // namespace korvant
