// Why the client shows no window, said before the window toolkit would end it: the display check
// over a table of environments, and the lines of the start-up (a root start with no user to
// restart as, a hand-over to the running client, one that cannot reach it, a refused folder),
// each in the client's language.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ControllerTestSupport.h"
#include "persist/TempFolder.h"
#include "update/client/ClientStartup.h"
#include "update/client/ClientWindowCheck.h"
#include "update/client/SingleInstance.h"

namespace korvant {
namespace {

// The lines in English, as the English language file gives them; the built-in texts again after.
class ClientWindowCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    English = ClientSection("en-GB");
    ASSERT_FALSE(English.empty());
    ChangeClientResStrings(LookupIn(English));
  }
  void TearDown() override { RestoreBuiltInClientTexts(); }
  std::map<std::string, std::string> English;
};

// An environment with the variables given.
TWindowEnvironment Environment(const std::map<std::string, std::string>& aVariables, unsigned aUid, bool aXAccepts) {
  TWindowEnvironment environment;
  environment.Variable = [aVariables](const char* aName) -> const char* {
    const auto it = aVariables.find(aName);
    return it == aVariables.end() ? nullptr : it->second.c_str();
  };
  environment.EffectiveUid = aUid;
  environment.ConnectsToX = [aXAccepts](const char*) { return aXAccepts; };
  return environment;
}

struct TWindowCase {
  const char* Name;
  std::map<std::string, std::string> Variables;
  unsigned Uid;
  bool XAccepts;
  std::string Reason;  // empty: a window can be shown
};

TEST_F(ClientWindowCheck, EachEnvironmentGivesItsReason) {
  const std::string rootRefused =
      "started as root, the X display :0 refuses the connection (XAUTHORITY is not set): root lacks the X "
      "authority of the desktop's user, so the window cannot be shown. Start KORVANT.Update as the desktop's user.";
  const TWindowCase cases[] = {
      {"the user's X session", {{"DISPLAY", ":0"}}, 1000, true, ""},
      {"root with the user's authority", {{"DISPLAY", ":0"}, {"XAUTHORITY", "/home/u/.Xauthority"}}, 0, true, ""},
      {"root without it", {{"DISPLAY", ":0"}}, 0, false, rootRefused},
      {"root with an authority the server refuses",
       {{"DISPLAY", ":0"}, {"XAUTHORITY", "/root/.Xauthority"}},
       0,
       false,
       "started as root, the X display :0 refuses the connection (XAUTHORITY=/root/.Xauthority): root lacks the X "
       "authority of the desktop's user, so the window cannot be shown. Start KORVANT.Update as the desktop's user."},
      {"a user whose server refuses", {{"DISPLAY", ":5"}}, 1000, false,
       "the X display :5 refuses the connection (XAUTHORITY is not set), so the update client's window cannot be "
       "shown."},
      {"no display at all", {}, 1000, false,
       "no display: DISPLAY is not set, so the update client's window cannot be shown. Start KORVANT.Update from "
       "the desktop session."},
      {"a Wayland session", {{"WAYLAND_DISPLAY", "wayland-0"}}, 1000, false, ""},
      {"X asked for in a Wayland session", {{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "xcb"}}, 1000,
       false,
       "no display: DISPLAY is not set, so the update client's window cannot be shown. Start KORVANT.Update from "
       "the desktop session."},
      {"off screen", {{"QT_QPA_PLATFORM", "offscreen"}}, 0, false, ""},
  };
  for (const TWindowCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> tried;
    TWindowEnvironment environment;
    environment.Variable = [&](const char* aName) -> const char* {
      const auto it = c.Variables.find(aName);
      return it == c.Variables.end() ? nullptr : it->second.c_str();
    };
    environment.EffectiveUid = c.Uid;
    environment.ConnectsToX = [&](const char* aDisplay) {
      tried.emplace_back(aDisplay);
      return c.XAccepts;
    };
    EXPECT_EQ(NoWindowReason(environment), c.Reason);
    // The display is tried only where an X window is asked for.
    const bool x = c.Variables.count("DISPLAY") > 0 && c.Variables.count("WAYLAND_DISPLAY") == 0;
    EXPECT_EQ(tried.size(), x ? 1u : 0u);
  }
}

// What the start-up says, and whether the user is to see it too (a message box where a display
// exists) or only the error stream.
struct TSaid {
  std::vector<std::pair<std::string, bool>> Lines;
  TStartupHooks Hooks(bool aRoot, bool aRestarts) {
    TStartupHooks hooks;
    hooks.PrivilegeLevel = [aRoot](std::uint16_t& aLevel) { return aLevel = aRoot ? 0x3000 : 0x2000, true; };
    hooks.RestartWithoutRoot = [aRestarts](const std::vector<std::string>&) { return aRestarts; };
    hooks.Say = [this](const std::string& aText, bool aToUser) { Lines.emplace_back(aText, aToUser); };
    return hooks;
  }
};

TEST_F(ClientWindowCheck, TheStartSaysWhyItEnds) {
  TTempFolder temp;
  const std::filesystem::path folder = temp.Root / "run" / "KORVANT";
  {
    // Root with no user to restart as: refused, and the user is told.
    TSingleInstance instance("{guid}", folder);
    TSaid said;
    EXPECT_EQ(CheckInstances({"exe"}, instance, said.Hooks(true, false)), TStartupOutcome::ExitFailure);
    ASSERT_EQ(said.Lines.size(), 1u);
    EXPECT_EQ(said.Lines[0].first.rfind("started as root, and there is no user to restart as", 0), 0u);
    EXPECT_TRUE(said.Lines[0].second);
    EXPECT_FALSE(instance.IsFirst());
    // A restart as that user ends this process quietly: the restarted one speaks for itself.
    TSaid restarted;
    EXPECT_EQ(DropRoot({"exe"}, restarted.Hooks(true, true)), TStartupOutcome::ExitSuccess);
    EXPECT_TRUE(restarted.Lines.empty());
    EXPECT_EQ(DropRoot({"exe"}, restarted.Hooks(false, false)), std::nullopt);
  }
  TSingleInstance first("{guid}", folder);
  ASSERT_TRUE(first.Register());
  {
    // A user's second start: the running client shows its window; the line is for the stream only.
    TSingleInstance second("{guid}", folder);
    TSaid said;
    EXPECT_EQ(CheckInstances({"exe"}, second, said.Hooks(false, false)), TStartupOutcome::ExitSuccess);
    ASSERT_EQ(said.Lines.size(), 1u);
    EXPECT_EQ(said.Lines[0],
              std::make_pair(std::string("the update client is already running; it shows its window, and this start "
                                         "ends."),
                             false));
    // The design program's start: its options are handed over, never a box at every program start.
    TSaid program;
    EXPECT_EQ(CheckInstances({"exe", "-started"}, second, program.Hooks(false, false)), TStartupOutcome::ExitSuccess);
    ASSERT_EQ(program.Lines.size(), 1u);
    EXPECT_FALSE(program.Lines[0].second);
  }
  {
    // The running client holds its lock but its socket is gone: the user's start says so.
    std::filesystem::remove(first.SocketPath());
    TSingleInstance second("{guid}", folder);
    TSaid said;
    EXPECT_EQ(CheckInstances({"exe"}, second, said.Hooks(false, false)), TStartupOutcome::ExitSuccess);
    ASSERT_EQ(said.Lines.size(), 1u);
    EXPECT_EQ(said.Lines[0].first,
              "the update client is already running (it holds " + first.LockPath().string() +
                  ") but cannot be reached at " + first.SocketPath().string() +
                  "; this start ends. End the running KORVANT.Update, or start it again in a moment.");
    EXPECT_TRUE(said.Lines[0].second);
  }
}

// A German or Polish user reads why in the language of the client's other texts, with the display,
// the X authority and the paths in their places.
TEST_F(ClientWindowCheck, TheReasonsAreInTheClientsLanguage) {
  TTempFolder temp;
  const std::filesystem::path folder = temp.Root / "run" / "KORVANT";
  TSingleInstance first("{guid}", folder);
  ASSERT_TRUE(first.Register());
  std::filesystem::remove(first.SocketPath());
  struct TLanguage {
    const char* Name;
    std::string RootRefused, UserRefused, NoDisplay, RootNoUser, Unreachable;
  };
  const TLanguage languages[] = {
      {"de-DE",
       "als root gestartet, die X-Anzeige :0 verweigert die Verbindung (XAUTHORITY ist nicht gesetzt): root fehlt die "
       "X-Berechtigung des Desktop-Benutzers, daher kann das Fenster nicht angezeigt werden. Starten Sie "
       "KORVANT.Update als Desktop-Benutzer.",
       "die X-Anzeige :5 verweigert die Verbindung (XAUTHORITY=/home/u/.Xauthority), daher kann das Fenster des "
       "Update-Clients nicht angezeigt werden.",
       "keine Anzeige: DISPLAY ist nicht gesetzt",
       "als root gestartet, und es gibt keinen Benutzer für einen Neustart",
       "der Update-Client läuft bereits (er hält " + first.LockPath().string() + "), ist aber unter " +
           first.SocketPath().string() + " nicht erreichbar; dieser Start endet."},
      {"pl",
       "uruchomiono jako root, ekran X :0 odmawia połączenia (zmienna XAUTHORITY nie jest ustawiona): root nie ma "
       "uprawnień X użytkownika pulpitu, więc okna nie można wyświetlić. Uruchom KORVANT.Update jako użytkownik "
       "pulpitu.",
       "ekran X :5 odmawia połączenia (XAUTHORITY=/home/u/.Xauthority), więc okna klienta aktualizacji nie można "
       "wyświetlić.",
       "brak ekranu: zmienna DISPLAY nie jest ustawiona",
       "uruchomiono jako root i nie ma użytkownika",
       "klient aktualizacji już działa (trzyma " + first.LockPath().string() +
           "), ale nie można się z nim połączyć pod adresem " + first.SocketPath().string() +
           "; to uruchomienie się kończy."},
  };
  for (const TLanguage& language : languages) {
    SCOPED_TRACE(language.Name);
    const std::map<std::string, std::string> texts = ClientSection(language.Name);
    ASSERT_FALSE(texts.empty());
    ChangeClientResStrings(LookupIn(texts));
    EXPECT_EQ(NoWindowReason(Environment({{"DISPLAY", ":0"}}, 0, false)), language.RootRefused);
    EXPECT_EQ(NoWindowReason(Environment({{"DISPLAY", ":5"}, {"XAUTHORITY", "/home/u/.Xauthority"}}, 1000, false)),
              language.UserRefused);
    EXPECT_EQ(NoWindowReason(Environment({}, 1000, false)).rfind(language.NoDisplay, 0), 0u);
    TSaid root;
    TSingleInstance refused("{guid}", folder);
    EXPECT_EQ(CheckInstances({"exe"}, refused, root.Hooks(true, false)), TStartupOutcome::ExitFailure);
    ASSERT_EQ(root.Lines.size(), 1u);
    EXPECT_EQ(root.Lines[0].first.rfind(language.RootNoUser, 0), 0u) << root.Lines[0].first;
    TSaid unreachable;
    TSingleInstance second("{guid}", folder);
    EXPECT_EQ(CheckInstances({"exe"}, second, unreachable.Hooks(false, false)), TStartupOutcome::ExitSuccess);
    ASSERT_EQ(unreachable.Lines.size(), 1u);
    EXPECT_EQ(unreachable.Lines[0].first.rfind(language.Unreachable, 0), 0u) << unreachable.Lines[0].first;
  }
}

}  // namespace
}  // namespace korvant
