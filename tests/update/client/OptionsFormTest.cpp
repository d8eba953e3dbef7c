// The options window, off-screen against a node posing as the service: the item lists and the
// enabling rules, what OK sends of the settings and the proxy (and what it must not send when
// the stored proxy cannot be read), hiding and restoring the main window; both pages grabbed.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include "ControllerTestSupport.h"
#include "update/client/UpdateOptionsForm.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

class TOptionsFormTest : public TClientControllerTest {
 protected:
  TOptionsFormTest() {
    ui.makeOptions = [this](TUpdateClientController& aController) {
      auto window = std::make_unique<TUpdateOptionsForm>(aController);
      form = window.get();
      return window;
    };
    fs::create_directories(UpdateConfig().Paths().UpdateConfigDir);
  }
  // Starts the client, opens the options from the tray and forgets what the start sent.
  TUpdateOptionsForm& Open(std::vector<std::string> aParameters = {"-closed"}) {
    Start(std::move(aParameters));
    controller->ShowOptions();
    // What the start sent arrives before a marker sent now (one socket, in order): once the
    // marker is in, forgetting everything leaves only what the window sends.
    controller->Interop().Set_UpdateChannel("marker");
    WaitForReceived(MSG_Set_UpdateChannel, 1);
    received.clear(), receivedMessages.clear();
    return *form;
  }
  // The proxies sent so far; with aAtLeast, after waiting for that many.
  std::vector<TProxySettings> SentProxies(std::size_t aAtLeast = 0) {
    std::vector<TProxySettings> proxies;
    for (const std::string& text : ReceivedTexts(MSG_Set_ProxySettings, aAtLeast))
      proxies.push_back(TProxySettings::Create(text));
    return proxies;
  }
  static std::vector<std::string> Items(const QComboBox* aCombo) {
    std::vector<std::string> items;
    for (int i = 0; i < aCombo->count(); ++i) items.push_back(aCombo->itemText(i).toStdString());
    return items;
  }

  TEnvironmentScope noProxy{"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"};
  TUpdateOptionsForm* form = nullptr;
};

TEST_F(TOptionsFormTest, ListsFollowTheSettingsAndManualSearchStillSavesTheFrequency) {
  TUpdateSettings stored;
  stored.AllowCheckForUpdates = TSettings_AllowCheckForUpdates::acOnRequest;
  stored.IntervalCheckForUpdates = TSettings_IntervalCheckForUpdates::icWeekly;
  stored.AllowDownload = TSettings_AllowDownload::adAutoAlways;
  stored.TrayVisible = TSettings_TrayVisible::tvOnError;
  TUpdateSettings::Save(stored);
  auto& f = Open();
  EXPECT_EQ(Items(f.IntervalCheckForUpdates()),
            (std::vector<std::string>{"Bei jedem Start", "Täglich", "Wöchentlich", "Monatlich"}));
  EXPECT_EQ(Items(f.AllowCheckForUpdates()),
            (std::vector<std::string>{"Manuell", "Automatisch beim Programmstart", "Automatisch beim Systemstart"}));
  EXPECT_EQ(f.IntervalCheckForUpdates()->currentText().toStdString(), "Wöchentlich");
  EXPECT_EQ(f.TrayVisible()->currentText().toStdString(), "Im Fehlerfall");
  // Showing makes the file's settings the client's and its tray rule the controller's.
  EXPECT_EQ(controller->Interop().Settings(), stored);
  EXPECT_EQ(controller->TrayVisible(), TSettings_TrayVisible::tvOnError);
  EXPECT_FALSE(f.IntervalCheckForUpdates()->isEnabled());
  f.AllowCheckForUpdates()->setCurrentIndex(2);
  EXPECT_TRUE(f.IntervalCheckForUpdates()->isEnabled());
  f.AllowCheckForUpdates()->setCurrentIndex(0);
  f.TrayVisible()->setCurrentIndex(4);
  f.btnOKClick();
  EXPECT_FALSE(f.isVisible());
  // The proxy, when sent, goes before the settings on the same connection.
  const std::vector<std::string> sent = ReceivedTexts(MSG_Set_Settings, 1);
  ASSERT_EQ(sent.size(), 1u);
  TUpdateSettings expected = stored;
  expected.TrayVisible = TSettings_TrayVisible::tvNever;
  EXPECT_EQ(TUpdateSettings::Create(sent[0]), expected);
  EXPECT_EQ(controller->TrayVisible(), TSettings_TrayVisible::tvNever);
  // The file is the service's to write; unchanged proxy settings are not sent.
  EXPECT_EQ(TUpdateSettings::Load(), stored);
  EXPECT_TRUE(SentProxies().empty());
  // A value outside a list selects its first item.
  TUpdateOptionsForm::SelectValue(f.IntervalCheckForUpdates(), 99);
  EXPECT_EQ(f.IntervalCheckForUpdates()->currentIndex(), 0);
}

struct TProxyCase {
  const char* name;
  TProxySettings stored;
  std::function<void(TUpdateOptionsForm&)> edit;
  const char* httpProxy;
  std::optional<TProxySettings> sent;
};

TEST_F(TOptionsFormTest, OkSendsTheProxyOnlyWhenTheRecordFromTheControlsDiffers) {
  TProxySettings manual;
  manual.Manual = true, manual.Manual_Address = "proxy.intern", manual.Manual_Port = 3128;
  manual.Manual_Auth = true, manual.Manual_Username = "anna", manual.Manual_Password = "geheim";
  TProxySettings manualWithAuto = manual;
  manualWithAuto.Auto_Address = "old.detected", manualWithAuto.Auto_Port = 8080;
  TProxySettings detectedOnly;
  detectedOnly.Auto_Address = "old.detected", detectedOnly.Auto_Port = 8080;
  TProxySettings unticked = manual;
  unticked.Manual = false, unticked.Auto_Address = "env.proxy", unticked.Auto_Port = 3128;
  TProxySettings typed;
  typed.Manual = true, typed.Manual_Address = "new.proxy", typed.Manual_Port = 8000;

  const TProxyCase cases[] = {
      {"nothing stored, nothing edited", {}, nullptr, nullptr, std::nullopt},
      {"manual proxy, nothing edited", manual, nullptr, "env.proxy:3128", std::nullopt},
      // The new record's automatic part starts empty: a stored one is detected afresh.
      {"stored detected proxy is resent", detectedOnly, nullptr, nullptr, TProxySettings{}},
      {"manual proxy sent with empty automatic part", manualWithAuto, nullptr, "env.proxy:3128", manual},
      // Unticking keeps the values; detection fills the automatic part.
      {"unticking keeps the values", manual,
       [](TUpdateOptionsForm& f) {
         f.ProxyManual()->setChecked(false);
         EXPECT_FALSE(f.ProxyAddress()->isEnabled());
         EXPECT_FALSE(f.ProxyPassword()->isEnabled());
         EXPECT_EQ(f.ProxyAddress()->text().toStdString(), "proxy.intern");
       },
       "env.proxy:3128", unticked},
      {"typed manual proxy", {},
       [](TUpdateOptionsForm& f) {
         f.ProxyManual()->setChecked(true);
         EXPECT_TRUE(f.ProxyAddress()->isEnabled());
         EXPECT_FALSE(f.ProxyUser()->isEnabled());  // authentication not ticked
         f.ProxyAddress()->setText("new.proxy");
         f.ProxyPort()->setValue(8000);
       },
       nullptr, typed},
  };
  for (const TProxyCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.httpProxy) setenv("http_proxy", c.httpProxy, 1);
    TUpdateSettings::SaveProxySettings(c.stored);
    auto& f = Open();
    EXPECT_TRUE(f.ProxyKnown());
    EXPECT_EQ(f.ProxyPassword()->echoMode(), QLineEdit::Password);
    if (c.edit) c.edit(f);
    f.btnOKClick();
    EXPECT_EQ(ReceivedTexts(MSG_Set_Settings, 1).size(), 1u);
    const std::vector<TProxySettings> sent = SentProxies();
    if (c.sent) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0], *c.sent);
    } else {
      EXPECT_TRUE(sent.empty());
    }
    controller.reset();
    service.reset();
    unsetenv("http_proxy");
  }
}

// An unreadable proxy file is unknown: the page is disabled and OK sends no proxy, which would
// overwrite the manual proxy stored there; the settings still go.
TEST_F(TOptionsFormTest, UnreadableProxyFileSendsNoProxy) {
  setenv("http_proxy", "env.proxy:3128", 1);
  WriteAll(UpdateConfig().Paths().UpdateConfigDir + TCustomUpdateConfig::FileName_ProxySettings(), "{ not json");
  auto& f = Open();
  EXPECT_FALSE(f.ProxyKnown());
  EXPECT_FALSE(f.ProxyManual()->isEnabled());
  f.btnOKClick();
  EXPECT_EQ(ReceivedTexts(MSG_Set_Settings, 1).size(), 1u);
  EXPECT_TRUE(SentProxies().empty());
  // Proxy detection at start and after a lost connection holds back too.
  EXPECT_FALSE(controller->Proxy_AutoDetect());
  EXPECT_TRUE(SentProxies().empty());
  unsetenv("http_proxy");
}

TEST_F(TOptionsFormTest, OpenedFromTheMainWindowItHidesAndRestoresIt) {
  Start({"-user"});
  ASSERT_TRUE(ui.mainWindow->visible);
  controller->ShowOptions();
  EXPECT_FALSE(ui.mainWindow->visible);
  EXPECT_TRUE(form->isVisible());
  form->btnCancelClick();
  EXPECT_TRUE(ui.mainWindow->visible);
  // From the tray while the main window is hidden: it stays hidden.
  ui.mainWindow->Hide();
  controller->ShowOptions();
  form->close();  // the close box hides without saving
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(ui.mainWindow->visible);
  EXPECT_FALSE(ServiceGotSoFar(MSG_Set_Settings));
}

TEST_F(TOptionsFormTest, BothPagesAreGrabbed) {
  TProxySettings manual;
  manual.Manual = true, manual.Manual_Address = "proxy.intern", manual.Manual_Port = 3128;
  manual.Manual_Auth = true, manual.Manual_Username = "anna", manual.Manual_Password = "geheim";
  TUpdateSettings::SaveProxySettings(manual);
  auto& f = Open();
  const QImage settings = SaveClientPicture(f, "options_settings");
  f.Pages()->setCurrentIndex(1);
  const QImage proxy = SaveClientPicture(f, "options_proxy");
  ASSERT_EQ(proxy.size(), f.size() * f.devicePixelRatio());
  // Inside a field, 3 pixels clear of its frame: the pixels darker than mid-grey (the text's).
  const auto darkIn = [&f](const QImage& aPicture, const QWidget* aField) {
    const QRect inner = QRect(aField->mapTo(&f, QPoint(0, 0)), aField->size()).adjusted(3, 3, -3, -3);
    int dark = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
      for (int x = inner.left(); x <= inner.right(); ++x)
        if (qGray(aPicture.pixel(x, y)) < 128) ++dark;
    return dark;
  };
  // The proxy page shows the stored address and user as text (a dozen and four letters); the
  // settings page's picture has no such field where they lie.
  EXPECT_GT(darkIn(proxy, f.ProxyAddress()), 30);
  EXPECT_GT(darkIn(proxy, f.ProxyUser()), 10);
  EXPECT_NE(darkIn(settings, f.ProxyAddress()), darkIn(proxy, f.ProxyAddress()));
  // The same field emptied: its text was what made those pixels dark.
  f.ProxyAddress()->clear();
  EXPECT_LT(darkIn(SaveClientPicture(f, "options_proxy_no_address"), f.ProxyAddress()), 20);  // at most a cursor
}

}  // namespace
}  // namespace korvant
