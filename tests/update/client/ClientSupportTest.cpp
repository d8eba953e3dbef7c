// What the client does outside itself: the helper's argument vector for its own replacement,
// the detected proxy it passes to the service, and the prepared support mail (headers no text
// can extend, the exact body, only existing logs, the window's picture, a private folder).
#include <sys/stat.h>

#include <QByteArray>
#include <QImage>

#include "ControllerTestSupport.h"
#include "update/client/SupportMail.h"
#include "update/client/UpdateMainForm.h"
#include "update/common/RegistryHelpers.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// Starts a controller with given start parameters, calls one operation and compares what left the
// client: the spawned argument vector, the opened paths, the texts sent to the service, the quits
// and the messages shown. These records belong to the fixture and not to the controller, so a test
// that runs several controllers clears what it will count again. Where a test replaces a running
// pair, the controller is dropped before the service, and then Start is called anew. Composed
// mails are not compared with a fixed text but read back through ParseMail and DecodeWords.
class TClientSupportTest : public TClientControllerTest {
 protected:
  // Being a member, this covers the whole test body: a proxy set on the build machine cannot leak
  // into a case, and the earlier values return when the fixture is destroyed, even after a failed
  // assertion.
  TEnvironmentScope noProxy{"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"};
};

// ---- self-update

TEST_F(TClientSupportTest, HelperGetsTheArgumentsAndTheClientEnds) {
  const fs::path temp = fs::path(UpdateConfig().Dir_UpdateDownload()) / "KORVANT.Update.new";
  WriteAll(temp, "new client");
  const std::string helper = UpdateConfig().File_UpdateHelper();
  // The expected path is canonical, so a temporary root reached through a symbolic link still
  // compares equal. The weak form also accepts a path whose last parts do not exist.
  const std::string self = fs::weakly_canonical(ClientExe()).string();
  struct Case {
    const char* start;
    std::vector<std::string> argv;
  };
  // Only "-user" is handed on to the helper, as a fifth argument; after "-started" the vector ends
  // with the temporary file.
  const Case cases[] = {
      {"-user", {helper, "-client", self, temp.string(), "-user"}},
      {"-started", {helper, "-client", self, temp.string()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    // Both records outlive the controller. Without this reset the second case would find two
    // spawned vectors and two quits.
    spawned.clear();
    ui.quits = 0;
    Start({c.start});
    controller->Install_ClientNeedsUpdate(temp.string());
    // Fatal on purpose, since the next line indexes the first vector.
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0], c.argv);
    EXPECT_EQ(ui.quits, 1);
    controller.reset();
    service.reset();
  }
  // A missing temporary file changes nothing: the client keeps running.
  spawned.clear();
  ui.quits = 0;
  Start({"-user"});
  // The folder exists and only the file "gone" is missing, so it is the file's absence that must
  // prevent both the helper's start and the quit.
  controller->Install_ClientNeedsUpdate((temp.parent_path() / "gone").string());
  EXPECT_TRUE(spawned.empty());
  EXPECT_EQ(ui.quits, 0);
}

// ---- proxy detection

TEST_F(TClientSupportTest, DetectedProxyFillsOnlyTheAutomaticPart) {
  // Here both parts are filled: although http_proxy names other.lan:1, the result must still hold
  // kept.lan and 99. The stale record below is the opposite case: with no variable set, its
  // stale.lan and 1 must become an empty address and port 0.
  TProxySettings manual;
  manual.Manual = true, manual.Manual_Address = "m.lan", manual.Manual_Port = 1;
  manual.Auto_Address = "kept.lan", manual.Auto_Port = 99;
  TProxySettings stale;
  stale.Auto_Address = "stale.lan", stale.Auto_Port = 1;
  struct Case {
    const char* name;
    TProxySettings given;
    std::vector<std::pair<const char*, const char*>> environment;
    std::string address;
    int port;
  };
  const Case cases[] = {
      {"manual untouched", manual, {{"http_proxy", "other.lan:1"}}, "kept.lan", 99},
      {"one host for all", {}, {{"all_proxy", "http://proxy.lan:8080/"}}, "proxy.lan", 8080},
      {"https only", {}, {{"https_proxy", "secure.lan:8443"}}, "secure.lan", 8443},
      {"http before https", {}, {{"https_proxy", "s.lan:2"}, {"http_proxy", "h.lan:1"}}, "h.lan", 1},
      {"no port", {}, {{"http_proxy", "plain.lan"}}, "plain.lan", 0},
      {"no proxy: stored automatic part cleared", stale, {}, "", 0},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set after Start, so the detection has to read the environment at each call and not once at
    // startup.
    for (const auto& [name, value] : c.environment) setenv(name, value, 1);
    const TProxySettings result = controller->Proxy_ApplyAutoDetect(c.given);
    EXPECT_EQ(result.Auto_Address, c.address);
    EXPECT_EQ(result.Auto_Port, c.port);
    // Puts the given automatic part back into a copy of the result. If the copy then equals the
    // input, detection changed no field other than those two.
    TProxySettings rest = result;
    rest.Auto_Address = c.given.Auto_Address, rest.Auto_Port = c.given.Auto_Port;
    EXPECT_EQ(rest, c.given);
    // Each case must leave the environment empty, because the last one expects that no proxy is
    // found.
    for (const auto& [name, value] : c.environment) unsetenv(name);
  }
}

TEST_F(TClientSupportTest, AutoDetectSendsOnlyAChangedRecord) {
  fs::create_directories(UpdateConfig().Paths().UpdateConfigDir);
  TProxySettings stored;
  stored.Auto_Address = "proxy.lan", stored.Auto_Port = 8080;
  // Saved before Start, so that the first detection finds exactly the stored proxy.lan:8080 and
  // has nothing to send; only the move to moved.lan:3128 makes a record.
  TUpdateSettings::SaveProxySettings(stored);
  setenv("http_proxy", "proxy.lan:8080", 1);
  Start();
  EXPECT_FALSE(controller->Proxy_AutoDetect());
  setenv("http_proxy", "moved.lan:3128", 1);
  EXPECT_TRUE(controller->Proxy_AutoDetect());
  unsetenv("http_proxy");
  const std::vector<std::string> sent = ReceivedTexts(MSG_Set_ProxySettings, 1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(TProxySettings::Create(sent[0]).GetAutoProxyServer(), "moved.lan:3128");
}

// ---- support mail

// The decoded text of a header value made of encoded words (or plain text).
std::string DecodeWords(const std::string& aValue) {
  std::string result;
  std::size_t at = 0;
  // The marker is 10 characters long, hence the offsets of 10 below. Base64 contains no question
  // mark, so the next "?=" is the word's end. Text outside encoded words is skipped: a To value
  // yields the name without the address, and the blank between two folded words disappears, as
  // mail programs do it.
  while ((at = aValue.find("=?UTF-8?B?", at)) != std::string::npos) {
    const std::size_t end = aValue.find("?=", at + 10);
    result += QByteArray::fromBase64(QByteArray::fromStdString(aValue.substr(at + 10, end - at - 10))).toStdString();
    at = end + 2;
  }
  return result;
}

// Body and attachment bytes are held after Base64 decoding, and attachments keep their order in
// the message, which the tests rely on when they index them.
struct TParsedMail {
  std::map<std::string, std::string> headers;  // unfolded
  std::string body;
  std::vector<std::pair<std::string, std::string>> attachments;  // name, bytes
};

// Reads the message back as a mail program would: the header block, then the MIME parts.
TParsedMail ParseMail(const std::string& aText) {
  TParsedMail mail;
  const std::size_t headEnd = aText.find("\r\n\r\n");
  // The two extra characters keep the last header's CR LF, so the loop below finds an end for
  // every line.
  std::string head = aText.substr(0, headEnd + 2);
  // A line break followed by a space continues the header before it. Joining these first means
  // that whatever still starts a line counts as a header of its own, which is how an injected Bcc
  // would show up.
  for (std::size_t fold; (fold = head.find("\r\n ")) != std::string::npos;) head.replace(fold, 3, " ");
  for (std::size_t at = 0; at < head.size();) {
    const std::size_t end = head.find("\r\n", at);
    const std::string line = head.substr(at, end - at);
    const std::size_t colon = line.find(": ");
    mail.headers[line.substr(0, colon)] = line.substr(colon + 2);
    at = end + 2;
  }
  const std::string type = mail.headers["Content-Type"];
  // The 10 is the length of boundary=" and the last quote in the header closes the value, so no
  // other quoted parameter may follow it. The leading "--" is part of every delimiter line but not
  // of the declared boundary.
  const std::string boundary = "--" + type.substr(type.find("boundary=\"") + 10, type.rfind('"') - type.find("boundary=\"") - 10);
  std::size_t at = aText.find(boundary, headEnd);
  // A delimiter followed directly by "--" closes the message and ends the loop.
  while (at != std::string::npos && aText.compare(at + boundary.size(), 2, "--") != 0) {
    // Skips the delimiter and its CR LF.
    const std::size_t partHead = at + boundary.size() + 2;
    const std::size_t partBody = aText.find("\r\n\r\n", partHead) + 4;
    const std::size_t next = aText.find(boundary, partBody);
    const std::string headers = aText.substr(partHead, partBody - partHead);
    // The slice still contains the line breaks of the encoded text; fromBase64 skips characters
    // outside its alphabet, so they do no harm.
    const std::string bytes =
        QByteArray::fromBase64(QByteArray::fromStdString(aText.substr(partBody, next - partBody))).toStdString();
    // A part without a file name is taken as the body.
    const std::size_t name = headers.find("filename=\"");
    if (name == std::string::npos)
      mail.body = bytes;
    else
      mail.attachments.emplace_back(headers.substr(name + 10, headers.find('"', name + 10) - name - 10), bytes);
    at = next;
  }
  return mail;
}

TEST(TSupportMail, HeadersAndBodyParseBackAndNoTextAddsAHeader) {
  TSupportMail mail;
  mail.RecipientAddress = "support@example.com";
  mail.RecipientName = "Support \"Team\"\r\nBcc: evil@example.com";
  mail.Subject = "Update Error Report";
  // The body holds lines that mean something in a raw mail: "--", a header look-alike and a single
  // dot. They must come back unchanged as text.
  mail.Body = "Guten Tag,\r\n\r\n\r\n--\r\nFehler ü\r\nBcc: evil@example.com\r\n.\r\n";
  mail.Attachments.push_back({"update.log", "text/plain", std::string("line 1\nline 2\0x", 16)});
  const std::string text = ComposeSupportMail(mail);
  const TParsedMail parsed = ParseMail(text);
  EXPECT_EQ(parsed.headers.count("Bcc"), 0u);
  EXPECT_EQ(parsed.headers.at("X-Unsent"), "1");
  EXPECT_EQ(DecodeWords(parsed.headers.at("Subject")), "Update Error Report");
  const std::string to = parsed.headers.at("To");
  // The line break and the Bcc text survive inside the decoded name, so they were encoded and not
  // stripped.
  EXPECT_EQ(DecodeWords(to), mail.RecipientName);
  EXPECT_TRUE(to.ends_with(" <support@example.com>")) << to;
  EXPECT_EQ(parsed.body, mail.Body);
  ASSERT_EQ(parsed.attachments.size(), 1u);
  EXPECT_EQ(parsed.attachments[0], std::make_pair(std::string("update.log"), mail.Attachments[0].Data));
  // Every line ends CR LF and stays within the line limit.
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    // Keeps the index end - 1 in range and rejects a bare line feed; an empty line passes because
    // its CR counts as one character.
    ASSERT_GT(end, at);
    EXPECT_EQ(text[end - 1], '\r');
    // The difference includes the CR but not the LF, so at most 77 characters of text are allowed.
    EXPECT_LE(end - at, 78u);
  }
  // An address that could end the header is refused.
  for (const char* bad : {"a@b>\r\nBcc: c@d", "two@at@x", "no-at", "@x", "a b@x"}) {
    mail.RecipientAddress = bad;
    EXPECT_THROW(ComposeSupportMail(mail), std::invalid_argument) << bad;
  }
}

TEST_F(TClientSupportTest, MailCarriesExistingLogsAndTheWindowInAPrivateFolder) {
  const std::string key = UpdateConfig().RegKey_Update();
  RegistryWriteString(TSettingsRoot::LocalMachine, key, "support@example.com", TUpdateClientConfig::cRegValue_SupportAddress);
  RegistryWriteString(TSettingsRoot::LocalMachine, key, "KORVANT Support", TUpdateClientConfig::cRegValue_SupportName);
  const fs::path logs = UpdateConfig().Dir_UpdateLog();
  WriteAll(logs / "update.log", "checked 3 files\n");
  Start({"-closed"});
  // The support address is already configured here, so the missing mail handler alone makes
  // support unavailable.
  EXPECT_FALSE(controller->IsEmailSupportAvailable());  // no mail handler
  controller.reset(), service.reset();
  mailHandler = true;
  Start({"-closed"});
  ASSERT_TRUE(controller->IsEmailSupportAvailable());

  // Without a window: only the log that exists.
  const fs::path first = controller->StartEmailSupport("Fehler beim Download");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(opened, std::vector<std::string>{first.string()});
  struct stat st{};
  ASSERT_EQ(stat(first.parent_path().c_str(), &st), 0);
  // The mask drops the file type but keeps the set-id and sticky bits, so the comparison is exact
  // for all mode bits.
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  ASSERT_EQ(stat(first.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  TParsedMail mail = ParseMail(ReadAll(first));
  EXPECT_EQ(DecodeWords(mail.headers.at("To")), "KORVANT Support");
  EXPECT_EQ(DecodeWords(mail.headers.at("Subject")), "Update Error Report");
  EXPECT_EQ(mail.body, "\r\n\r\n\r\n--\r\nFehler beim Download");
  // update.service.log has not been written yet, so it must be left out without an error.
  ASSERT_EQ(mail.attachments.size(), 1u);
  EXPECT_EQ(mail.attachments[0], std::make_pair(std::string("update.log"), std::string("checked 3 files\n")));

  // With the real window and both logs: both logs, then the window's JPEG.
  controller.reset(), service.reset();
  WriteAll(logs / "update.service.log", "service started\n");
  ui.makeWindow = [](TUpdateClientController& aController) { return std::make_unique<TUpdateMainForm>(aController); };
  Start({"-user"});
  const fs::path second = controller->StartEmailSupport("x");
  // Each call gets a folder of its own, so a second report cannot overwrite the first.
  EXPECT_NE(second.parent_path(), first.parent_path());
  mail = ParseMail(ReadAll(second));
  ASSERT_EQ(mail.attachments.size(), 3u);
  EXPECT_EQ(mail.attachments[1].first, "update.service.log");
  EXPECT_EQ(mail.attachments[2].first, "window.jpg");
  const QImage picture = QImage::fromData(QByteArray::fromStdString(mail.attachments[2].second), "JPG");
  // Also proves that the attachment is a readable JPEG, since a failed decode gives an empty image
  // of size 0 by 0.
  EXPECT_EQ(picture.size(), QSize(594, 416));
}

// Without a mail handler the error page's link opens the log folder.
TEST_F(TClientSupportTest, NoMailHandlerOpensTheLogFolder) {
  RegistryWriteString(TSettingsRoot::LocalMachine, UpdateConfig().RegKey_Update(), "support@example.com",
                      TUpdateClientConfig::cRegValue_SupportAddress);
  TUpdateMainForm* form = nullptr;
  ui.makeWindow = [&form](TUpdateClientController& aController) {
    auto window = std::make_unique<TUpdateMainForm>(aController);
    // Ownership goes to the caller with the returned pointer; the test keeps only a plain one,
    // valid while that window lives.
    form = window.get();
    return window;
  };
  Start({"-user"});
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->SupportLinkText(), "Klicken Sie hier, um das Fehlerprotokoll zu öffnen.");
  form->SupportClick();
  // Comparing the whole vector also shows that nothing else was opened, such as a mail file.
  EXPECT_EQ(opened, std::vector<std::string>{UpdateConfig().Dir_UpdateLog()});
}

// Without any program that opens the folder the link still does something: a message names the
// log folder, so the user can go there by hand.
TEST_F(TClientSupportTest, WithoutAnOpenerTheLogFolderIsNamed) {
  TUpdateMainForm* form = nullptr;
  ui.makeWindow = [&form](TUpdateClientController& aController) {
    auto window = std::make_unique<TUpdateMainForm>(aController);
    form = window.get();
    return window;
  };
  // Set before the click so that the opening fails; the attempt is still recorded, and the message
  // must come in addition to it.
  openSucceeds = false;
  Start({"-user"});
  ASSERT_NE(form, nullptr);
  form->SupportClick();
  EXPECT_EQ(opened, std::vector<std::string>{UpdateConfig().Dir_UpdateLog()});
  ASSERT_EQ(ui.informations.size(), 1u);
  EXPECT_EQ(ui.informations[0],
            "Es wurde kein Programm gefunden, das den Ordner öffnet. Das Fehlerprotokoll befindet sich in: " +
                UpdateConfig().Dir_UpdateLog());
}

}  // namespace
}  // namespace korvant
