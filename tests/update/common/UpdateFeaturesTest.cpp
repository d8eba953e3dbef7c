// Optional features: their JSON, the compressed feature files, and how the two request files
// steer which modules the file check takes.

#include <gtest/gtest.h>

#include "UpdateTestSupport.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateFeatures.h"
#include "update/common/UpdateManifest.h"

namespace korvant {
namespace {

void FillFeatures(TFeatureList& aList) {
  TFeature* f = aList.New();
  f->Name = "Viewer";
  f->Modules = {"Viewer", "ViewerHelp"};
  TSetupAction* a = f->SetupActions().New();
  a->Typ = TSetupActionType::DeleteFile;
  a->Target = "[InstallDir]old.txt";
  TFeature* g = aList.New();
  g->Name = "Legacy";
  g->CleanupActions().New()->Typ = TSetupActionType::DeleteRegistryKey;
}

TEST(FeatureList, JsonForm) {
  TFeatureList list;
  FillFeatures(list);
  EXPECT_EQ(list.SaveToJson(),
            R"({"@Items":[{"name":"Viewer","modules":["Viewer","ViewerHelp"],)"
            R"("setup":[{"type":"DeleteFile","target":"[InstallDir]old.txt"}],"cleanup":[]},)"
            R"({"name":"Legacy","modules":[],"setup":[],"cleanup":[{"type":"DeleteRegistryKey","target":""}]}]})");
  TFeatureList back;
  ASSERT_TRUE(back.LoadFromJson(list.SaveToJson()));
  EXPECT_EQ(back.SaveToJson(), list.SaveToJson());

  EXPECT_TRUE(list.ContainsModule("ViewerHelp"));
  EXPECT_FALSE(list.ContainsModule("viewerhelp"));  // case-sensitive
  EXPECT_FALSE(list.ContainsModule(""));
  EXPECT_EQ(list.Items(0)->SetupActions().Items(0)->GetLogString(), "Type = DeleteFile, Target = [InstallDir]old.txt");
  EXPECT_EQ(TSetupAction::SetupActionTypeToString(TSetupActionType::SetRegistryValue), "SetRegistryValue");
  EXPECT_EQ(TSetupAction::SetupActionTypeToString(static_cast<TSetupActionType>(6)), "Unknown");

  // Tolerant reading: unknown types, missing keys and foreign elements.
  ASSERT_TRUE(back.LoadFromJson(
      R"({"@Items":[{"setup":[{"type":"Format","target":"x"},3]},"text",{"name":"B","modules":["m",1]}]})"));
  ASSERT_EQ(back.Count(), 2u);
  EXPECT_EQ(back.Items(0)->Name, "");
  ASSERT_EQ(back.Items(0)->SetupActions().Count(), 1u);
  EXPECT_EQ(back.Items(0)->SetupActions().Items(0)->Typ, TSetupActionType::None);
  EXPECT_EQ(back.Items(1)->Modules, std::vector<std::string>{"m"});
  EXPECT_FALSE(back.LoadFromJson("not json"));
  EXPECT_EQ(back.Count(), 2u);  // unchanged

  TFeatureList copy;
  copy.Assign(list);
  copy.Assign(list);  // a second copy replaces, it does not pile up
  EXPECT_EQ(copy.SaveToJson(), list.SaveToJson());
  copy.Items(0)->SetupActions().Items(0)->Target = "changed";
  EXPECT_EQ(list.Items(0)->SetupActions().Items(0)->Target, "[InstallDir]old.txt");  // deep copy
}

TEST(FeatureList, CompressedFile) {
  TTempFolder temp;
  TFeatureList list;
  FillFeatures(list);
  const auto file = temp.Root / "Update" / "update.features.add.json";
  list.SaveToFile(file);
  EXPECT_EQ(ReadAll(file).substr(0, 4), "\xDC\x7F\x41\x02");
  TFeatureList back;
  back.New()->Name = "stale";
  ASSERT_TRUE(back.LoadFromFile(file));
  EXPECT_EQ(back.SaveToJson(), list.SaveToJson());

  const std::pair<std::string, bool> cases[] = {
      {R"({"@Items":[{"name":"plain"}]})", true},  // plain JSON is read too
      {"\xDC\x7F\x41\x02not zlib", false},
      {"garbage", false},
      {"", false}};
  for (const auto& [bytes, loads] : cases) {
    WriteAll(file, bytes);
    TFeatureList target;
    target.New()->Name = "kept";
    EXPECT_EQ(target.LoadFromFile(file), loads) << bytes;
    EXPECT_EQ(target.Items(0)->Name, loads ? "plain" : "kept") << bytes;
  }
  EXPECT_FALSE(back.LoadFromFile(temp.Root / "missing.json"));
}

using FeatureRequests = TUpdateRootFixture;

TEST_F(FeatureRequests, SteerTheModuleChoice) {
  TUpdateMetaManifest manifest;
  ASSERT_TRUE(manifest.LoadFromJsonString(
      R"({"channels":[{"name":"Release","modules":[{"name":"Core"},{"name":"Extra","type":"optional"},)"
      R"({"name":"Both","type":"optional"},{"name":""}]}]})"));
  const TUpdateChannel* channel = manifest.Channels().Items(0);
  const auto should = [&](std::size_t index) {
    return ProductUpdateConfig().ShouldUpdateModule(&manifest, channel, channel->Modules().Items(index));
  };
  const TCustomUpdateConfig& c = UpdateConfig();
  auto request = [](const std::string& file, std::vector<std::string> modules) {
    TFeatureList list;
    list.New()->Modules = std::move(modules);
    list.SaveToFile(file);
  };
  EXPECT_FALSE(should(1));
  request(c.File_FeaturesToAdd(), {"Extra", "Both"});
  request(c.File_FeaturesToRemove(), {"Both", "Core"});
  EXPECT_TRUE(should(1));   // added although its flag is false
  EXPECT_FALSE(should(2));  // added and removed: removed
  EXPECT_FALSE(should(0));  // an ordinary module can be removed
  EXPECT_TRUE(should(3));   // a module without a name is never looked up
  WriteAll(c.File_FeaturesToRemove(), "damaged");
  EXPECT_TRUE(should(0));  // a file that does not load changes nothing
  EXPECT_TRUE(c.ApplyOptionalFeaturesPending());

  // This product declares no special actions and no installed-feature hook.
  TFeature feature;
  EXPECT_FALSE(c.IsFeatureInstalled(feature));
  EXPECT_FALSE(c.SpecialActions_IsEnabled());
  EXPECT_TRUE(c.SpecialActions_GetActionsToExecute().empty());
  EXPECT_EQ(c.SpecialActions_MakeAction("Any.TAction"), nullptr);
}

}  // namespace
}  // namespace korvant
