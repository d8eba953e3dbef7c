// The client's ".config": defaults and their resolution against the executable's folder, the
// order in which placeholders see earlier values, registry keys, the program list, a file that
// does not load, and the scan for running watched programs.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ClientTestSupport.h"
#include "update/client/ClientStartup.h"
#include "update/client/SingleInstance.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

using TClientConfigTest = TClientRootFixture;

// The object has no sections, so each value below is a default: the program folder is the
// executable's own, the install folder its parent. The data folders come from the platform folders
// the fixture moved below the temporary root.
TEST_F(TClientConfigTest, AnEmptyObjectGivesTheDefaultsResolvedBesideTheExecutable) {
  WriteConfig("{}");
  const TUpdateAppConfig config(ClientExe());
  const std::string install = Root() + "install/";
  const std::string suiteData = Root() + "data/Korvant Suite/";
  EXPECT_EQ(config.KorvantPaths().InstallDir, install);
  EXPECT_EQ(config.KorvantPaths().ProgramDir, install + "Update/");
  EXPECT_EQ(config.KorvantPaths().CommonDir, install + "Common/");
  EXPECT_EQ(config.KorvantPaths().LanguageDir, install + "Common/data/");
  EXPECT_EQ(config.KorvantPaths().KorvantAppDataDir, suiteData);
  EXPECT_EQ(config.KorvantPaths().AppDataDir, suiteData);
  EXPECT_EQ(config.KorvantPaths().ProgramDataDir, Root() + "var-lib/Korvant Suite/");
  // Folders end with a separator, so a file name can be appended directly: ".../Korvant Suite/" +
  // "ribbon.state".
  EXPECT_EQ(config.KorvantFiles().RibbonState, suiteData + "ribbon.state");
  EXPECT_EQ(config.KorvantFiles().RecentFiles, suiteData + "recent.files");
  // Registry keys keep their backslashes on Linux, while paths are turned to forward slashes.
  EXPECT_EQ(config.KorvantRegistry().KorvantKey, "Software\\Korvant Suite\\");
  EXPECT_EQ(config.KorvantRegistry().ProgramKey, "Software\\Korvant Suite\\");
  EXPECT_FALSE(config.KorvantFlags().IsTestVersion);
  EXPECT_TRUE(config.AppInfoList().empty());
}

TEST_F(TClientConfigTest, PlaceholdersSeeOnlyEarlierKeysAndIgnoreCase) {
  // "%PROGRAMDIR%" in LanguageDir is the resolved program folder; in InstallDir (resolved
  // before it) it is "", so "x" stays relative to the executable's folder. A section that is
  // not an object and a value of the wrong kind give the defaults.
  WriteConfig(R"({"paths": {"InstallDir": "%LanguageDir%x", "LanguageDir": "%PROGRAMDIR%lang",
                            "CommonDir": 7, "ProgramDir": "sub\\..\\.\\"},
                  "files": "no object",
                  "registry": {"KorvantKey": "Software\\\\KORVANT", "ProgramKey": "%korvantkey%Column"},
                  "flags": {"IsTestVersion": true}})");
  // The order of resolution is the class's own, not the file's: LanguageDir stands before
  // ProgramDir in the JSON and still sees its resolved value. "sub\..\.\" collapses to the
  // executable's folder.
  const TKorvantAppConfig config(ClientExe());
  const std::string program = Root() + "install/Update/";
  EXPECT_EQ(config.KorvantPaths().InstallDir, program + "x/");
  EXPECT_EQ(config.KorvantPaths().ProgramDir, program);
  // The wrong-kind 7 falls back to the default, which does not follow the configured InstallDir:
  // it is install/Common/, not install/Update/x/Common/.
  EXPECT_EQ(config.KorvantPaths().CommonDir, Root() + "install/Common/");
  EXPECT_EQ(config.KorvantPaths().LanguageDir, program + "lang/");
  EXPECT_EQ(config.KorvantFiles().RibbonState, Root() + "data/Korvant Suite/ribbon.state");
  // The raw string's four backslashes are two after JSON decoding, and the key comes out with one:
  // repeated separators are merged and a closing one is added.
  EXPECT_EQ(config.KorvantRegistry().KorvantKey, "Software\\KORVANT\\");
  // "%korvantkey%" yields "Software\KORVANT\" with its closing backslash, so "Column" follows
  // without a separator of its own.
  EXPECT_EQ(config.KorvantRegistry().ProgramKey, "Software\\KORVANT\\Column\\");
  EXPECT_TRUE(config.KorvantFlags().IsTestVersion);
  // %CommonFiles% has no Linux folder; the current folder plays no part.
  EXPECT_EQ(config.ResolvePath("%CommonFiles%tool", false), program + "tool");
  // An empty path stays empty; it is not taken as the executable's folder.
  EXPECT_EQ(config.ResolvePath("", true), "");
}

TEST_F(TClientConfigTest, ProgramEntriesComeBackAbsoluteInFileOrder) {
  WriteConfig(R"({"comment": "test build",
                  "appInfo": [{"name": "Column", "nameResId": 12, "filePath": "..\\bin\\KORVANT.Plinthos"},
                              "not an entry",
                              {"name": "Viewer", "filePath": "/opt/viewer"}]})");
  const TUpdateAppConfig config(ClientExe());
  // The string between the two objects is skipped without failing the load or leaving a gap in the
  // list.
  ASSERT_EQ(config.AppInfoList().size(), 2u);
  EXPECT_EQ(config.AppInfoList()[0].Name, "Column");
  EXPECT_EQ(config.AppInfoList()[0].NameResId, 12);
  // Relative to install/Update/, "..\bin" climbs to install/ and then enters bin/. The absolute
  // path of the second entry is left as it is.
  EXPECT_EQ(config.AppInfoList()[0].FilePath, Root() + "install/bin/KORVANT.Plinthos");
  EXPECT_EQ(config.AppInfoList()[1].FilePath, "/opt/viewer");
  const std::string report = config.GetConfigReport(false);
  EXPECT_TRUE(report.starts_with("test build\r\n\r\nTKorvantAppConfig\r\n\tpaths\r\n\t\tInstallDir: " + Root() + "install/\r\n"));
  // The searched text runs from the base class's last section into the derived class's first,
  // which pins their order. Viewer has no nameResId and reports 0.
  EXPECT_NE(report.find("\tflags\r\n\t\tIsTestVersion: False\r\nTUpdateAppConfig\r\n\tappInfo\r\n\t\tColumn, 12, " + Root() +
                        "install/bin/KORVANT.Plinthos\r\n\t\tViewer, 0, /opt/viewer"),
            std::string::npos);
}

TEST_F(TClientConfigTest, AFileThatDoesNotLoadShowsItsBoxAndEndsWithFailure) {
  const std::string file = TKorvantAppConfig::ConfigFileOf(ClientExe()).string();
  // The four rounds are a missing file, cut-off JSON, valid JSON whose root is no object, and no
  // JSON. The cast gives the braced list one element type; a bare nullptr would not compile here.
  for (const char* content : {static_cast<const char*>(nullptr), "{\"paths\": ", "[1, 2]", "<html></html>"}) {
    SCOPED_TRACE(content ? content : "(missing)");
    // Removing first keeps the null round truly without a file. The last round leaves
    // "<html></html>" behind, which the start below then fails on.
    fs::remove(file);
    if (content) WriteConfig(content);
    // The braces matter: with parentheses the statement would declare a function named ClientExe
    // instead of building a configuration.
    EXPECT_THROW(TUpdateAppConfig{ClientExe()}, EClientConfigError);
  }
  // Through the start: the box shows the file's name and the client ends with exit code 1.
  TPlatformFolders moved = TPlatformFolders::BelowRoot(temp.Root);
  moved.ExecutableFile = ClientExe();
  const TPlatformFoldersScope movedScope(moved);
  // A shared configuration loaded earlier could otherwise serve the start, and the broken file
  // would not be read.
  UpdateClientConfig_Free();
  std::string shown;
  TSingleInstance instance("{test}", temp.Root / "run-user");
  const auto outcome = StartClient({ClientExe().string()}, instance, [&](const std::string& t) { shown = t; });
  EXPECT_EQ(outcome, TStartupOutcome::ExitFailure);
  EXPECT_EQ(shown, "TKorvantAppConfig.Load: Unable to load " + file);
  // The failed load ends the start before this instance has become the first one.
  EXPECT_FALSE(instance.IsFirst());
}

// The configuration report for support: a new ".txt" file in the temporary folder, readable by
// the user alone, holding the report after a UTF-8 byte-order mark, handed to the opener.
TEST_F(TClientConfigTest, TheConfigReportGoesIntoANewTextFileThatIsOpened) {
  WriteConfig(R"({"comment": "support copy", "appInfo": [{"name": "Dummy", "filePath": "..\\bin\\Dummy"}]})");
  const TUpdateAppConfig config(ClientExe());
  const fs::path folder = temp.Root / "reports";
  fs::create_directories(folder);
  const char* before = std::getenv("TMPDIR");
  // Copied because the later setenv may invalidate the pointer getenv returned.
  const std::string saved = before ? before : "";
  ::setenv("TMPDIR", folder.c_str(), 1);
  std::vector<std::string> opened;
  const fs::path first = config.ShowConfigReport(true, [&](const std::string& aPath) { return opened.push_back(aPath), true; });
  const fs::path second = config.ShowConfigReport(false, [&](const std::string& aPath) { return opened.push_back(aPath), true; });
  // The variable belongs to the whole process, so it is restored before the checks; one that was
  // unset is removed again, not left empty.
  if (before) ::setenv("TMPDIR", saved.c_str(), 1);
  else ::unsetenv("TMPDIR");
  EXPECT_EQ(opened, (std::vector<std::string>{first.string(), second.string()}));
  // Two reports in quick succession must not share a name, or the second would overwrite the
  // first.
  EXPECT_NE(first, second);
  EXPECT_EQ(first.parent_path(), folder);
  EXPECT_EQ(first.extension(), ".txt");
  EXPECT_EQ(ReadAll(first), "\xEF\xBB\xBF" + config.GetConfigReport(true));
  EXPECT_NE(ReadAll(first).find("support copy"), std::string::npos);
  // The mask leaves only the permission bits for user, group and others, which must be exactly
  // 0600.
  EXPECT_EQ(fs::status(first).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// A watched program counts once per running process of exactly its path.
TEST_F(TClientConfigTest, RunningProgramsAreFoundByTheirExactPath) {
  const fs::path program = temp.Root / "install" / "bin" / "Dummy";
  fs::create_directories(program.parent_path());
  // A real copy, since a process started through a symbolic link runs under the link target's
  // path.
  fs::copy_file("/bin/sleep", program);
  const fs::path elsewhere = temp.Root / "other" / "Dummy";
  fs::create_directories(elsewhere.parent_path());
  fs::copy_file("/bin/sleep", elsewhere);
  std::vector<pid_t> children;
  for (const fs::path& exe : {program, program, elsewhere}) {
    const pid_t pid = fork();
    if (pid == 0) {
      execl(exe.c_str(), exe.c_str(), "30", static_cast<char*>(nullptr));
      // _exit skips the exit handlers and stream buffers the child inherited from the test
      // process.
      _exit(127);
    }
    children.push_back(pid);
    // Until exec succeeds the child still runs the test's own executable, and a scan would miss
    // it.
    ASSERT_TRUE(WaitUntilRunning(pid, exe));
  }

  TAppInfoList list;
  list.New("Dummy", program.string());
  // Differs from the running program only in case and must not match; the empty path below must
  // match nothing.
  list.New("Other case", (temp.Root / "install" / "bin" / "dummy").string());
  list.New("Missing", "");
  const std::vector<TAppInfo> running = list.GetRunningApps();
  // Two processes of one path give two equal entries; the third, with the same file name in
  // another folder, gives none.
  EXPECT_EQ(running, (std::vector<TAppInfo>{TAppInfo::Create("Dummy", program.string()),
                                            TAppInfo::Create("Dummy", program.string())}));
  EXPECT_TRUE(list.HasRunningApps());
  TAppInfoList notRunning;
  notRunning.New("Other", (temp.Root / "install" / "Dummy").string());
  EXPECT_FALSE(notRunning.HasRunningApps());
  EXPECT_TRUE(notRunning.GetRunningApps().empty());

  for (pid_t pid : children) {
    kill(pid, SIGKILL);
    // Reaping waits for the process to be gone, so the next scan cannot meet a dying child.
    waitpid(pid, nullptr, 0);
  }
  // The same list now answers differently: each call scans afresh.
  EXPECT_FALSE(list.HasRunningApps());
}

TEST_F(TClientConfigTest, TheProductFillsTheProgramsAndNamesTheSupportRecipientBySetting) {
  const TUpdateClientConfig product;
  EXPECT_EQ(product.ClientCaption(), "KORVANT Suite Update");
  EXPECT_EQ(product.ClientGuid(), "{B6C120C0-431B-40EB-A974-23BEDDAE9F1C}");
  // The "x" values show that the call overwrites its outputs: even a refused request empties the
  // address.
  std::string address = "x", name = "x", subject = "x", content = "x";
  // No recipient set: no mail support is offered (there is no built-in address).
  EXPECT_FALSE(product.GetSupportRequestInfo(address, name, subject, content));
  EXPECT_EQ(address, "");
  RegistryWriteString(TSettingsRoot::LocalMachine, UpdateConfig().RegKey_Update(), "support@example.org",
                      TUpdateClientConfig::cRegValue_SupportAddress);
  RegistryWriteString(TSettingsRoot::LocalMachine, UpdateConfig().RegKey_Update(), "Support",
                      TUpdateClientConfig::cRegValue_SupportName);
  // The product was built before these values were written, so the settings are read at each call.
  EXPECT_TRUE(product.GetSupportRequestInfo(address, name, subject, content));
  EXPECT_EQ(address, "support@example.org");
  EXPECT_EQ(name, "Support");
  EXPECT_EQ(subject, "Update Error Report");
  EXPECT_EQ(content, "");
}

}  // namespace
}  // namespace korvant
