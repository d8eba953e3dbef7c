// The direct download against a real loopback server: the files it writes, the error of the
// run, its progress and its cancel modes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "LoopbackServer.h"
#include "ServiceTestSupport.h"
#include "update/service/DirectDownloadThread.h"
#include "update/common/HttpTransfer.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using enum TUpdateFileStatus;

// Runs direct downloads against a loopback server that can be told to fail in set ways, then
// checks the files, statuses, counters and error text left behind. A record goes into the server
// and the thread's list together; Start with WaitFor works through the list on a second thread,
// while Execute does so on the test's own thread and returns when it is through. Files land at
// their temp path, and a failed transfer must leave what stood there before. Other tests go below
// the thread to the transfer's URL rule and certificate check. Bodies repeat every 251 bytes, so a
// block shifted by any other distance shows up in the comparison.
std::string Pattern(std::size_t aSize, char aSeed) {
  std::string body(aSize, '\0');
  for (std::size_t i = 0; i < aSize; ++i) body[i] = static_cast<char>(aSeed + i * 7 % 251);
  return body;
}

class DirectDownloadFixture : public ServiceFixture {
 protected:
  fs::path Temp(const std::string& aName) const { return temp.Root / "Download" / aName; }
  // Registers the body under the name and appends the matching record, so the order of calls gives
  // the index that StatusOf takes. Call it before the thread runs, since it changes the thread's
  // list without a lock.
  void AddFile(const std::string& aName, TServedFile aServed, TUpdateFileStatus aStatus = fsDownload_Active) {
    server.Add(aName, std::move(aServed));
    thread.Files().push_back(TUpdateFile::Create(server.Url(aName), (temp.Root / "App" / aName).string(),
                                                 Temp(aName).string(), aStatus));
  }
  TUpdateFileStatus StatusOf(std::size_t aIndex) const { return thread.Files()[aIndex].Status; }
  static void WriteFile(const fs::path& aPath, const std::string& aText) {
    fs::create_directories(aPath.parent_path());
    std::ofstream(aPath, std::ios::binary) << aText;
  }

  // Declared before the thread and so destroyed after it: the server still answers while the
  // thread is being torn down.
  TLoopbackServer server;
  TDirectDownloadThread thread;
};

// The record that is already complete sits between the two active ones, so the test also shows
// that the run passes over it and goes on. The older b.bin must be replaced, not appended to or
// taken as done.
TEST_F(DirectDownloadFixture, DownloadsEveryActiveFileAndCountsItsBytes) {
  const std::string a = Pattern(300000, 'a');
  const std::string b = Pattern(1234, 'b');
  AddFile("a.bin", {a});
  AddFile("skipped.bin", {"never"}, fsDownload_Complete);
  AddFile("b.bin", {b});
  WriteFile(Temp("b.bin"), "an older download");

  thread.Start();
  thread.WaitFor();

  EXPECT_EQ(thread.ErrorType(), TUpdateError::ueNone);
  EXPECT_EQ(ReadAll(Temp("a.bin")), a);
  EXPECT_EQ(ReadAll(Temp("b.bin")), b);
  EXPECT_FALSE(fs::exists(Temp("skipped.bin")));
  EXPECT_EQ(StatusOf(0), fsDownload_Complete);
  EXPECT_EQ(StatusOf(2), fsDownload_Complete);
  // Three records, two of them active: totals leave out the skipped one. The bytes add up the same
  // way, 300000 + 1234 = 301234.
  EXPECT_EQ(thread.FilesTotal(), 2);
  EXPECT_EQ(thread.FilesDone(), 2);
  EXPECT_EQ(thread.BytesDone(), 301234);
  EXPECT_NE(ServiceLog().find("+TDirectDownloadThread.Execute"), std::string::npos);
  EXPECT_NE(ServiceLog().find("\tNo Proxy"), std::string::npos);
}

// A record that failed earlier is not tried again by itself; its status must be set back to active
// first. An empty run ends without an error.
TEST_F(DirectDownloadFixture, NoActiveRecordMakesNoRequest) {
  AddFile("done.bin", {"x"}, fsDownload_Complete);
  AddFile("failed.bin", {"x"}, fsDownload_Error);
  thread.Execute();
  EXPECT_EQ(server.Requests(), 0);
  EXPECT_EQ(thread.ErrorType(), TUpdateError::ueNone);
  EXPECT_EQ(thread.FilesTotal(), 0);
}

// Each case puts a good file at the temp path first, so a failure that truncates or deletes it is
// caught. A fresh thread per case keeps one case's error from showing up in the next.
TEST_F(DirectDownloadFixture, FailuresGiveTheirErrorAndKeepTheOldFile) {
  struct TCase {
    const char* Name;
    TServedFile Served;
    TUpdateError Error;
    const char* InfoPart;  // empty: ErrorInfo is the remote URL
  };
  // Status 404 and 407 have error values of their own and report the bare URL. The rest fall under
  // ueUnknown, where the text has to carry the reason: "DDL Error: ", the URL, a line break, then
  // the part named here.
  const TCase cases[] = {
      {"missing", {"", TServedFault::Status, 404}, TUpdateError::ueNotFound, ""},
      {"proxy", {"", TServedFault::Status, 407}, TUpdateError::ueProxyAuthRequired, ""},
      // HEAD refused although GET would work: the file still fails.
      {"nohead", {"body", TServedFault::HeadStatus, 405}, TUpdateError::ueUnknown, "HTTP 405 Method Not Allowed"},
      {"dropped", {Pattern(100000, 'd'), TServedFault::DropMidBody}, TUpdateError::ueUnknown, "EHttpTransferError: "},
      {"server", {"", TServedFault::Status, 500}, TUpdateError::ueUnknown, "HTTP 500"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDirectDownloadThread run;
    server.Add(c.Name, c.Served);
    const fs::path tempFile = Temp(c.Name);
    WriteFile(tempFile, "a good earlier file");
    run.Files().push_back(TUpdateFile::Create(server.Url(c.Name), "local", tempFile.string(), fsDownload_Active));
    run.Execute();
    EXPECT_EQ(run.ErrorType(), c.Error);
    if (*c.InfoPart == '\0') {
      EXPECT_EQ(run.ErrorInfo(), server.Url(c.Name));
    } else {
      // A search backwards from position 0 can match only at the very start, so a result of 0
      // means the text begins with this prefix.
      EXPECT_EQ(run.ErrorInfo().rfind("DDL Error: " + server.Url(c.Name) + "\r\n", 0), 0u) << run.ErrorInfo();
      EXPECT_NE(run.ErrorInfo().find(c.InfoPart), std::string::npos) << run.ErrorInfo();
    }
    EXPECT_EQ(run.Files()[0].Status, fsDownload_Error);
    EXPECT_EQ(ReadAll(tempFile), "a good earlier file");
    // The case dropped in mid-body is the one where bytes have already arrived; they must not stay
    // behind under this suffix either.
    EXPECT_FALSE(fs::exists(tempFile.string() + ".direct"));
  }
}

// The first failure alone would give ueNotFound and the last gives ueUnknown, so the value shows
// which one was kept. The good file between them proves that a failure does not end the run, and
// FilesDone counts it alone.
TEST_F(DirectDownloadFixture, TheLastFailureWinsAndTheOthersStillDownload) {
  AddFile("first.bin", {"", TServedFault::Status, 404});
  AddFile("good.bin", {"fine"});
  AddFile("last.bin", {"", TServedFault::HeadStatus, 405});
  thread.Execute();
  EXPECT_EQ(thread.ErrorType(), TUpdateError::ueUnknown);
  EXPECT_NE(thread.ErrorInfo().find(server.Url("last.bin")), std::string::npos);
  EXPECT_EQ(StatusOf(1), fsDownload_Complete);
  EXPECT_EQ(ReadAll(Temp("good.bin")), "fine");
  EXPECT_EQ(thread.FilesDone(), 1);
}

// A chunked response carries no Content-Length, so the size is not known from the headers; the
// count must still reach the full 50000 by the end.
TEST_F(DirectDownloadFixture, ChunkedBodyCountsWhenComplete) {
  const std::string body = Pattern(50000, 'c');
  AddFile("chunked.bin", {body, TServedFault::Chunked});
  thread.Execute();
  EXPECT_EQ(thread.ErrorType(), TUpdateError::ueNone);
  EXPECT_EQ(ReadAll(Temp("chunked.bin")), body);
  EXPECT_EQ(thread.BytesDone(), 50000);
}

// Both flags let the file in progress finish and stop the run before the next. They differ in what
// happens to finished files: Canceled removes them, Canceled_KeepFiles leaves them. The file not
// reached loses its stale copy in both modes, and its record stays active.
TEST_F(DirectDownloadFixture, CancelTakesEffectAfterTheRunningFile) {
  struct TCase {
    bool KeepFiles;
    bool FirstFileStays;
  };
  for (const TCase c : {TCase{false, false}, TCase{true, true}}) {
    SCOPED_TRACE(c.KeepFiles);
    TDirectDownloadThread run;
    server.Add("one.bin", {"one"});
    server.Add("two.bin", {"two"});
    // Clears what the previous round left, so that the existence checks below speak for this round
    // alone. WriteFile creates the folder again.
    fs::remove_all(temp.Root / "Download");
    for (const char* name : {"one.bin", "two.bin"})
      run.Files().push_back(TUpdateFile::Create(server.Url(name), "local", Temp(name).string(), fsDownload_Active));
    WriteFile(Temp("two.bin"), "stale");
    // Raises the flag while the first file is being served, which puts the cancel in the middle of
    // a transfer without any timing.
    server.OnBodySent = [&](const std::string&) { (c.KeepFiles ? run.Canceled_KeepFiles : run.Canceled) = true; };
    run.Execute();
    // The handler refers to this round's thread object, which dies at the end of the loop body
    // while the server lives on, so it has to be taken off here.
    server.OnBodySent = nullptr;
    EXPECT_EQ(run.Files()[0].Status, fsDownload_Complete);
    EXPECT_EQ(fs::exists(Temp("one.bin")), c.FirstFileStays);
    EXPECT_FALSE(fs::exists(Temp("two.bin")));
    EXPECT_EQ(run.Files()[1].Status, fsDownload_Active);
  }
}

TEST(HttpTransferUrl, OnlyHttpsOrLoopbackHttpIsAccepted) {
  struct TCase {
    const char* Url;
    bool Accepted;
  };
  const TCase cases[] = {
      {"https://updates.example.com/feed.json", true},
      {"http://127.0.0.1:8080/a", true},
      {"http://127.12.0.1/a", true},
      {"http://[::1]:80/a", true},
      {"http://updates.example.com/feed.json", false},
      {"http://127.0.0.1.example.com/a", false},
      {"http://localhost/a", false},
      {"ftp://127.0.0.1/a", false},
      {"file:///etc/passwd", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Url);
    if (c.Accepted)
      EXPECT_NO_THROW(THttpTransfer::CheckUrl(c.Url));
    else
      EXPECT_THROW(THttpTransfer::CheckUrl(c.Url), EHttpTransferError);
  }
}

// The URL rule throws, yet Execute returns normally: the thread turns the exception into the
// file's error, with its message in ErrorInfo.
TEST_F(DirectDownloadFixture, PlainHttpToAnotherHostFailsTheFile) {
  thread.Files().push_back(
      TUpdateFile::Create("http://updates.example.com/a.bin", "local", Temp("a.bin").string(), fsDownload_Active));
  thread.Execute();
  EXPECT_EQ(thread.ErrorType(), TUpdateError::ueUnknown);
  EXPECT_NE(thread.ErrorInfo().find("only accepted over https"), std::string::npos) << thread.ErrorInfo();
  EXPECT_EQ(server.Requests(), 0);
}

TEST(HttpTransferTls, SelfSignedCertificateIsRefused) {
  TTempFolder folder;
  const fs::path key = folder.Root / "key.pem";
  const fs::path cert = folder.Root / "cert.pem";
  // Needs the openssl program on the path. The key is written without a passphrase (-nodes), so
  // the server can load it unattended.
  const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" +
                              key.string() + "' -out '" + cert.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  httplib::SSLServer server(cert.c_str(), key.c_str());
  server.Get("/a", [](const httplib::Request&, httplib::Response& aResponse) { aResponse.set_content("a", "text/plain"); });
  // Binding comes before the listening thread starts, so the port is known here. listen_after_bind
  // blocks until stop is called and therefore needs a thread of its own.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread loop([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  THttpTransfer http;
  try {
    http.Head("https://127.0.0.1:" + std::to_string(port) + "/a");
    // Records the failure without leaving the test, so the server is still stopped and its thread
    // joined below.
    ADD_FAILURE() << "the server's certificate was accepted";
  } catch (const EHttpTransferError& e) {
    EXPECT_NE(std::string(e.what()).find("certificate"), std::string::npos) << e.what();
  }
  // Stop has to come before join, or join would wait forever; destroying the thread object
  // unjoined would end the process.
  server.stop();
  loop.join();
}

TEST_F(DirectDownloadFixture, RedirectToPlainHttpOnAnotherHostIsRefused) {
  // "localhost" is no loopback address literal: the rule treats it like any other host name.
  server.Add("target.bin", {"payload"});
  // The first address passes the URL rule and the redirect's target does not, so the rule must be
  // applied to the target as well. The target is really served, which leaves the rule and not a
  // missing file as the cause.
  AddFile("redirect.bin", {server.Url("target.bin", "localhost"), TServedFault::Redirect});
  thread.Execute();
  EXPECT_EQ(thread.ErrorType(), TUpdateError::ueUnknown);
  EXPECT_NE(thread.ErrorInfo().find("only accepted over https"), std::string::npos) << thread.ErrorInfo();
  EXPECT_FALSE(fs::exists(Temp("redirect.bin")));
}

TEST(HttpTransferUrl, EncodesWhatAUrlMayNotHold) {
  // The space becomes %20 and the two UTF-8 bytes of the umlaut become %C3%A4. The query's
  // separators stay, and the %20 already present is not encoded again to %2520.
  EXPECT_EQ(THttpTransfer::EncodeUrl("https://h/a b/\xC3\xA4.bin?x=1&y=%20"), "https://h/a%20b/%C3%A4.bin?x=1&y=%20");
}

}  // namespace
}  // namespace korvant
