// The update configuration, the channel manifest and the update settings, below a temporary
// root with a settings store held in memory.

#include <unistd.h>

#include <gtest/gtest.h>

#include "persist/KorvantUtils.h"
#include "update/common/RegistryHelpers.h"
#include "update/common/UpdateClock.h"
#include "update/common/UpdateConfig.h"
#include "update/common/UpdateManifest.h"
#include "update/common/UpdateSettings.h"
#include "UpdateTestSupport.h"

namespace korvant {
namespace {

// Shorthand for the direct writes and reads below, which go past the configuration object to the
// values it stores under the update key.
constexpr auto cMachine = TSettingsRoot::LocalMachine;

using UpdateConfigFixture = TUpdateRootFixture;

// All expected paths are built from the fixture's temporary root. Folder paths end in a slash,
// because file names are appended to them directly.
TEST_F(UpdateConfigFixture, FoldersAndNames) {
  const TCustomUpdateConfig& c = UpdateConfig();
  EXPECT_EQ(&c, &UpdateConfig());  // created once
  EXPECT_EQ(c.Paths().InstallDir, Root() + "install/");
  EXPECT_EQ(c.Paths().ProgramDataDir, Root() + "var-lib/");
  EXPECT_EQ(c.Paths().UpdateDownloadDir, Root() + "install/Update/Download/");
  EXPECT_EQ(c.Paths().UpdateLogDir, Root() + "install/Update/Log/");
  EXPECT_EQ(c.Paths().UpdateConfigDir, Root() + "var-lib/KORVANT Suite/Update/");
  // Windows-only folders stay empty, never the file-system root.
  EXPECT_EQ(c.Paths().WindowsDir, "");
  EXPECT_EQ(c.File_UpdateClient(), Root() + "install/Update/KORVANT.Update");
  EXPECT_EQ(c.File_UpdateHelper(), Root() + "install/Update/KORVANT.UpdateUpdater");
  // The same path is computed in two places, so this check keeps them from drifting apart.
  EXPECT_EQ(c.File_UpdateClient(), TKorvantUtils::UpdateClient());
  EXPECT_EQ(c.File_FeaturesToAdd(), Root() + "var-lib/KORVANT Suite/Update/update.features.add.json");
  EXPECT_EQ(c.Mailslot_ServerName_Service(), "KORVANTSuite\\UpdateService\\Main");
  // Each user's client has its own socket, in a folder named by its uid.
  EXPECT_EQ(c.Mailslot_ServerName_Client(), "KORVANTSuite\\UpdateClient\\" + std::to_string(::geteuid()) + "\\Main");
  // The uid is passed in rather than taken from the process, so one process can form the name of
  // another user's client.
  EXPECT_EQ(c.Mailslot_ServerName_ClientOf(65534), "KORVANTSuite\\UpdateClient\\65534\\Main");
  // This is the way back from name to uid. It gives an empty optional for the service, a missing
  // uid, a negative number or trailing letters. Zero could not serve as the failure value, because
  // it is the uid of root.
  EXPECT_EQ(c.Mailslot_ClientUid("KORVANTSuite\\UpdateClient\\65534\\Main"), 65534u);
  for (const char* other : {"KORVANTSuite\\UpdateService\\Main", "KORVANTSuite\\UpdateClient\\Main",
                            "KORVANTSuite\\UpdateClient\\-1\\Main", "KORVANTSuite\\UpdateClient\\1x\\Main"})
    EXPECT_EQ(c.Mailslot_ClientUid(other), std::nullopt) << other;
  EXPECT_EQ(c.ServiceName(), "KORVANTSuiteUpdateSvc");
  // Day 45356 is 2024-03-05 (day 45352 is 1 March 2024).
  EXPECT_EQ(TCustomUpdateConfig::FormatBitsJobName("Files", {45356.5}), "V&N Update - Files (2024-03-05 12:00:00)");
}

TEST_F(UpdateConfigFixture, ResolveSpecialDir) {
  const TCustomUpdateConfig& c = UpdateConfig();
  // Names are matched without regard to case. An unknown name, an empty name and a Windows folder
  // all give an empty text, so a caller cannot tell these cases apart by the result.
  const std::pair<const char*, std::string> cases[] = {
      {"[InstallDir]", Root() + "install/"}, {"[installdir]", Root() + "install/"},
      {"[ProgramDataDir]", Root() + "var-lib/"}, {"[WinDir]", ""}, {"[WinSysDir]", ""},
      {"[ProgramsDir]", ""}, {"[Other]", ""}, {"", ""}};
  for (const auto& [name, expected] : cases) EXPECT_EQ(c.ResolveSpecialDir(name), expected) << name;
}

TEST_F(UpdateConfigFixture, FeedAndMachineSettings) {
  // The same reference is used throughout while the stored values change underneath it, so these
  // properties must be read from the store on each call and not kept from the first one.
  const TUpdateConfig& c = ProductUpdateConfig();
  EXPECT_EQ(c.Url_UpdateFeed(), "https://update.korvant.example/update/release/channels/meta.json");
  // An empty value means the default feed, not an address of its own.
  RegistryWriteString(cMachine, cUpdateKey, "", "UpdateFeed");
  EXPECT_EQ(c.UpdateFeed(), "https://update.korvant.example/update/release/channels/");
  // The host replaces only the host part of the default address; the path stays. It takes effect
  // here because UpdateFeed itself is still empty.
  RegistryWriteString(cMachine, cUpdateKey, "mirror.test", "UpdateFeedHost");
  EXPECT_EQ(c.UpdateFeed(), "https://mirror.test/update/release/channels/");
  // A complete feed address wins over the host stored just before. It has no closing slash, so one
  // is added before meta.json is appended.
  RegistryWriteString(cMachine, cUpdateKey, "https://local.test/feed", "UpdateFeed");
  EXPECT_EQ(c.Url_UpdateFeed(), "https://local.test/feed/meta.json");

  EXPECT_EQ(c.ProxyKey(), "SleepyOtterPurr!");
  // A stored key of 16 characters is used. The five characters written next are not accepted, and
  // the default returns instead of an error.
  RegistryWriteString(cMachine, cUpdateKey, "0123456789abcdef", "ProxyKey");
  EXPECT_EQ(c.ProxyKey(), "0123456789abcdef");
  RegistryWriteString(cMachine, cUpdateKey, "short", "ProxyKey");
  EXPECT_EQ(c.ProxyKey(), "SleepyOtterPurr!");
  EXPECT_EQ(c.UpdateGroup(), "korvant");
  RegistryWriteString(cMachine, cUpdateKey, "staff", "UpdateGroup");
  EXPECT_EQ(c.UpdateGroup(), "staff");
}

TEST_F(UpdateConfigFixture, StoredProperties) {
  const TCustomUpdateConfig& c = UpdateConfig();
  // With nothing stored the two versions differ, 0 against -1, so a user who has accepted nothing
  // does not appear to have accepted version 0.
  EXPECT_EQ(c.EulaVersion(), 0);
  EXPECT_EQ(c.AcceptedEulaVersion(), -1);
  EXPECT_EQ(c.LastUpdateCheck().Value, 0.0);
  EXPECT_FALSE(c.UpdateChannelSwitchPending());
  c.SetUpdateVersion(TFileVersion::Create(1, 2, 3, 4));
  std::string text;
  // The raw values are read past the configuration object to pin their names and their text form
  // in the store.
  ASSERT_TRUE(RegistryReadString(cMachine, cUpdateKey, text, "UpdateVersionPrev"));
  EXPECT_EQ(text, "0.0.0.0");
  ASSERT_TRUE(RegistryReadString(cMachine, cUpdateKey, text, "UpdateVersion"));
  EXPECT_EQ(text, "1.2.3.4");
  c.SetUpdateVersion(TFileVersion::Create(2, 0, 0, 1));
  EXPECT_EQ(c.UpdateVersionPrev(), TFileVersion::Create(1, 2, 3, 4));
  // Timestamps shift in the same way: after "A" and then "B", the current one is "B" and the
  // previous one "A". They are kept as plain text and need not look like dates.
  c.SetUpdateTimestamp("A");
  c.SetUpdateTimestamp("B");
  EXPECT_EQ(c.UpdateTimestamp(), "B");
  EXPECT_EQ(c.UpdateTimestampPrev(), "A");
  c.SetAcceptedEulaVersion(3);
  EXPECT_EQ(c.AcceptedEulaVersion(), 3);
  EXPECT_EQ(c.EulaVersion(), 0);  // the user's value is another hive
  c.SetUpdateChannelSwitchPending(true);
  EXPECT_TRUE(c.UpdateChannelSwitchPending());
  c.SetLastUpdateCheck({45356.25});
  EXPECT_EQ(c.LastUpdateCheck().Value, 45356.25);
  EXPECT_FALSE(c.ApplyOptionalFeaturesPending());
  // The pending state follows from the presence of a feature file, not from a stored setting. One
  // of the files is enough, here the one for removals.
  WriteAll(c.File_FeaturesToRemove(), "{}");
  EXPECT_TRUE(c.ApplyOptionalFeaturesPending());
}

// Shared by three tests, which address channels and modules by index. The bare 7 and the text
// between the channels are deliberate: they must be skipped without shifting those indices. The
// two-part version, the empty type and the two spellings of "optional" are test cases as well.
const char* cManifest = R"({"name":"KORVANT","channels":[
  {"name":"Release","subpath":"release","type":"public","timestamp":"2024-03-01","version":"1.2",
   "eula-version":3,"modules":[{"name":"Core","type":"","manifest":"core/core.zml"},
                               {"name":"Extra","type":"optional","manifest":"x.zml"},
                               {"name":"Big","type":"Optional","manifest":"b.zml"}, 7]},
  "skip me",
  {"name":"Beta","modules":[]}]})";

TEST_F(UpdateConfigFixture, ChannelAndModuleChoice) {
  TUpdateMetaManifest manifest;
  ASSERT_TRUE(manifest.LoadFromJsonString(cManifest));
  const TUpdateConfig& c = ProductUpdateConfig();
  // No channel name has been set yet, and the first channel is chosen. A stored name is matched
  // without regard to case, and one that the manifest lacks, such as "Nightly", leads back to
  // "Release".
  EXPECT_EQ(c.GetUpdateChannel(&manifest)->Name, "Release");
  c.SetUpdateChannelName("beta");
  EXPECT_EQ(c.GetUpdateChannel(&manifest)->Name, "Beta");
  c.SetUpdateChannelName("Nightly");
  EXPECT_EQ(c.GetUpdateChannel(&manifest)->Name, "Release");
  TUpdateMetaManifest empty;
  // With no channels, or no manifest at all, there is nothing to fall back to, so callers have to
  // expect a null pointer.
  EXPECT_EQ(c.GetUpdateChannel(&empty), nullptr);
  EXPECT_EQ(c.GetUpdateChannel(nullptr), nullptr);

  // These pointers lead into the manifest and are valid only while it lives and is not loaded
  // again.
  const TUpdateChannel* release = manifest.Channels().Items(0);
  const TUpdateModule* core = release->Modules().Items(0);
  const TUpdateModule* extra = release->Modules().Items(1);
  const TUpdateModule* big = release->Modules().Items(2);
  // A module that is not optional is updated without having been marked as installed.
  EXPECT_TRUE(c.ShouldUpdateModule(&manifest, release, core));
  EXPECT_FALSE(c.ShouldUpdateModule(&manifest, release, extra));
  EXPECT_TRUE(c.ShouldUpdateModule(&manifest, release, big));  // "Optional" is no optional module
  // The same question that gave false above now gives true: an optional module is updated only
  // once it is recorded as installed.
  c.SetModuleInstalled("Extra", true);
  EXPECT_TRUE(c.ShouldUpdateModule(&manifest, release, extra));
}

// ---- channel manifest

TEST(UpdateManifest, LoadRules) {
  // Loading reports bad input by returning false, unlike the update scripts, which raise an
  // exception.
  TUpdateMetaManifest m;
  ASSERT_TRUE(m.LoadFromJsonString(cManifest));
  EXPECT_EQ(m.Name, "KORVANT");
  ASSERT_EQ(m.Channels().Count(), 2u);  // the text element is skipped
  const TUpdateChannel& r = *m.Channels().Items(0);
  // The manifest says "1.2"; the missing parts are filled with zeros.
  EXPECT_EQ(r.Version, TFileVersion::Create(1, 2, 0, 0));
  EXPECT_EQ(r.EulaVersion, 3);
  EXPECT_EQ(r.Modules().Count(), 3u);  // the number element is skipped
  EXPECT_EQ(r.GetDescription(),
            "Release (SubPath: release, Type: public, Timestamp: 2024-03-01, Version: 1.2.0.0, EulaVersion: 3)");
  // The type of this module is empty, and empty properties are left out of the description.
  EXPECT_EQ(r.Modules().Items(0)->GetDescription(), "Core (Manifest: core/core.zml)");
  EXPECT_EQ(m.Channels().GetByName("release"), &r);
  // With two channels, index 2 is the first one past the end, and it raises instead of giving a
  // null pointer.
  EXPECT_THROW(m.Channels().Items(2), std::out_of_range);

  // The root must be an object and "channels" must be an array. An empty array is fine, but a
  // missing one or an object in its place is not.
  const std::pair<const char*, bool> cases[] = {
      {R"({"name":"x","channels":[]})", true},
      {R"({"name":"x"})", false},
      {R"({"name":"x","channels":{}})", false},
      {R"({"channels":[{"name":"a","modules":[]},{"name":"b"}]})", false},
      {"[1]", false},
      {"not json", false}};
  for (const auto& [text, loads] : cases) EXPECT_EQ(TUpdateMetaManifest().LoadFromJsonString(text), loads) << text;
  // A channel without modules fails the load but stays in the list.
  ASSERT_FALSE(m.LoadFromJsonString(R"({"channels":[{"name":"a","modules":[]},{"name":"b"}]})"));
  // The count is 2 and not 4, so the channels loaded earlier are gone. After a false result the
  // manifest is neither unchanged nor empty and must not be used as if it were.
  EXPECT_EQ(m.Channels().Count(), 2u);
}

TEST(UpdateManifest, SaveLoadAndPaths) {
  TTempFolder temp;
  TUpdateMetaManifest m;
  ASSERT_TRUE(m.LoadFromJsonString(cManifest));
  const auto file = temp.Root / "feed" / "meta.json";
  // The "feed" folder does not exist beforehand, so saving has to create it.
  m.SaveToFile(file);
  EXPECT_NE(ReadAll(file).find("\"1.2.0.0\""), std::string::npos);  // all four parts written
  TUpdateMetaManifest back;
  ASSERT_TRUE(back.LoadFromFile(file));
  EXPECT_EQ(back.SaveToJsonString(false), m.SaveToJsonString(false));
  EXPECT_FALSE(back.LoadFromFile(temp.Root / "missing.json"));

  TUpdateMetaManifest copy;
  copy.Assign(m);
  // Only the file name remains of each manifest path, so "core/core.zml" becomes "core.zml". The
  // change is made on a copy to show that the original keeps its own modules.
  copy.DropPaths();
  EXPECT_EQ(copy.Channels().Items(0)->Modules().Items(0)->ManifestFile, "core.zml");
  EXPECT_EQ(m.Channels().Items(0)->Modules().Items(0)->ManifestFile, "core/core.zml");  // deep copy
}

// ---- update settings

TEST_F(UpdateConfigFixture, SettingsDefaultsAndPartialFile) {
  const TUpdateSettings defaults = TUpdateSettings::Load();  // no file
  EXPECT_EQ(defaults.AllowCheckForUpdates, TSettings_AllowCheckForUpdates::acAutoOnSystemStart);
  EXPECT_EQ(defaults.IntervalCheckForUpdates, TSettings_IntervalCheckForUpdates::icDaily);
  EXPECT_EQ(defaults.AllowDownload, TSettings_AllowDownload::adAutoAlways);
  EXPECT_EQ(defaults.TrayVisible, TSettings_TrayVisible::tvOnUserInteractionRequired);
  // JSON that is not an object counts as no settings at all and gives the same values as a missing
  // file.
  EXPECT_EQ(TUpdateSettings::Create("[1]"), defaults);

  const auto file = UpdateConfig().Paths().UpdateConfigDir + "update.settings.json";
  WriteAll(file, R"({"TrayVisible":"tvNever"})");
  const TUpdateSettings partial = TUpdateSettings::Load();
  // A member missing from an existing file does not get the same value as a missing file. Checking
  // and downloading fall back to "on request" here, while without a file both are automatic. Only
  // the interval is daily in both cases.
  EXPECT_EQ(partial, (TUpdateSettings{TSettings_AllowCheckForUpdates::acOnRequest,
                                      TSettings_IntervalCheckForUpdates::icDaily,
                                      TSettings_AllowDownload::adOnRequest, TSettings_TrayVisible::tvNever}));

  TUpdateSettings s = defaults;
  s.IntervalCheckForUpdates = TSettings_IntervalCheckForUpdates::icMonthly;
  TUpdateSettings::Save(s);
  EXPECT_EQ(TUpdateSettings::Load(), s);
  // Enumerators are written by name and in a fixed member order, so renaming one changes the file
  // format and makes saved settings unreadable under the old name.
  EXPECT_EQ(s.SaveToJson(false),
            R"({"AllowCheckForUpdates":"acAutoOnSystemStart","IntervalCheckForUpdates":"icMonthly",)"
            R"("AllowDownload":"adAutoAlways","TrayVisible":"tvOnUserInteractionRequired"})");
  EXPECT_EQ(ReadAll(file).substr(0, 1), "{");  // no byte-order mark
}

TEST(UpdateSettings, AutoUpdate) {
  using A = TSettings_AllowCheckForUpdates;
  using D = TSettings_AllowDownload;
  // Both conditions are needed: the check must start by itself, at system or program start, and
  // the download must be automatic. Each of the first two rows fails just one of them.
  const std::tuple<A, D, bool> cases[] = {{A::acOnRequest, D::adAutoAlways, false},
                                          {A::acAutoOnSystemStart, D::adOnRequest, false},
                                          {A::acAutoOnSystemStart, D::adAutoAlways, true},
                                          {A::acAutoOnProgramStart, D::adAutoAlways, true}};
  for (const auto& [check, download, expected] : cases) {
    TUpdateSettings s;
    s.AllowCheckForUpdates = check;
    s.AllowDownload = download;
    EXPECT_EQ(s.AutoUpdateEnabled(), expected);
  }
}

TEST(UpdateSettings, IntervalRules) {
  using I = TSettings_IntervalCheckForUpdates;
  // Times are day counts, so one minute is 1/1440 of a day.
  constexpr double day = 45356.0, minute = 1.0 / 1440;
  // Daily compares calendar days, so two minutes across midnight are enough. Weekly measures
  // elapsed time: 7 days less a minute is too short, exactly 7 is enough, and the distance counts
  // in both directions. Monthly is not reached after 30 days but is after 31. A last check of 0
  // means none was made.
  const std::tuple<I, double, double, bool> cases[] = {
      {I::icDaily, day - minute, day + minute, true},       // yesterday 23:59, now 00:01
      {I::icWeekly, day - minute, day + minute, false},
      {I::icWeekly, day - 7 + minute, day, false},          // 7 days minus one minute
      {I::icWeekly, day - 7, day, true},
      {I::icWeekly, day + 7, day, true},                    // a week in the future counts
      {I::icMonthly, day - 30, day, false},
      {I::icMonthly, day - 31, day, true},
      {I::icDaily, day + 1, day, false},                    // a future check never for daily
      {I::icDaily, 0, day, true},                           // no check recorded
      {I::icAlways, day, day, true}};
  // The interval is printed as a number because a scoped enumeration has no stream output of its
  // own.
  for (const auto& [interval, last, now, expected] : cases)
    EXPECT_EQ(IntervalExpired(interval, last, now), expected) << static_cast<int>(interval) << " " << last;
}

TEST_F(UpdateConfigFixture, IntervalUsesStoredLastCheck) {
  // The clock is fixed at noon of day 45356, since this method takes the current time and the last
  // check from outside instead of as arguments.
  TUpdateClockScope clock(TDateTime{45356.5});
  TUpdateSettings s;
  s.IntervalCheckForUpdates = TSettings_IntervalCheckForUpdates::icWeekly;
  // The missing value reads as 0 and therefore counts as expired. After the next line the last
  // check is only half a day old, far below the 7 days of the weekly interval.
  EXPECT_TRUE(s.CheckForUpdatesIntervalExpired());  // nothing stored
  UpdateConfig().SetLastUpdateCheck({45356.0});
  EXPECT_FALSE(s.CheckForUpdatesIntervalExpired());
}

}  // namespace
}  // namespace korvant
