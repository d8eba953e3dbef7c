// Test support of the update client: a temporary installation with the client's executable
// path at <root>/install/Update/KORVANT.Update, an in-memory settings store, and a Qt core
// application for the calls queued to the main thread.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <QApplication>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <thread>

#include "support/QtThreadPoolsAtExit.h"
#include "../common/UpdateTestSupport.h"
#include "update/client/ClientConfig.h"

namespace korvant {

class TClientRootFixture : public TUpdateRootFixture {
 protected:
  TClientRootFixture() { UpdateClientConfig_Free(); }
  ~TClientRootFixture() override { UpdateClientConfig_Free(); }

  std::filesystem::path ClientExe() const { return temp.Root / "install" / "Update" / "KORVANT.Update"; }
  void WriteConfig(std::string_view aJson) const {
    WriteAll(TKorvantAppConfig::ConfigFileOf(ClientExe()), aJson);
  }
};

// Unsets the named environment variables for its lifetime and restores them afterwards.
class TEnvironmentScope {
 public:
  explicit TEnvironmentScope(std::initializer_list<const char*> aNames) {
    for (const char* name : aNames) {
      const char* value = std::getenv(name);
      fSaved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  ~TEnvironmentScope() {
    for (const auto& [name, value] : fSaved) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  TEnvironmentScope(const TEnvironmentScope&) = delete;
  TEnvironmentScope& operator=(const TEnvironmentScope&) = delete;

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> fSaved;
};

// One application object for the whole test binary (Qt allows only one): a widget
// application on the off-screen platform, so that the label tests can draw too.
inline QCoreApplication& TestApp() {
  if (QCoreApplication::instance() == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "update_client_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
  }
  return *QCoreApplication::instance();
}

// Waits until the process aPid runs aProgram: a forked child has reached its exec. The limit
// only ends a wait that has failed.
inline bool WaitUntilRunning(pid_t aPid, const std::filesystem::path& aProgram) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  const std::filesystem::path exe = "/proc/" + std::to_string(aPid) + "/exe";
  for (std::error_code ec; std::filesystem::read_symlink(exe, ec) != aProgram; ec.clear()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Runs the main thread's queued calls until aDone holds or aLimit has passed. The limit only
// ends a wait that has failed: it is long, so that a loaded machine does not fail a test.
inline bool PumpUntil(const std::function<bool()>& aDone,
                      std::chrono::milliseconds aLimit = std::chrono::milliseconds(60000)) {
  TestApp();
  const auto end = std::chrono::steady_clock::now() + aLimit;
  while (!aDone()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace korvant
