#pragma once
// The update helper finishes the two replacements the update programs cannot do themselves:
// "-service" stops the update daemon, puts its new executable in place and starts it again
// (the old executable comes back when the new one does not come up); "-client" waits until
// the daemon has replaced the client's executable and starts the client again.

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace korvant {

class TServiceUpdater {
 public:
  std::string fServiceName;
  std::string fServiceExePath;
  std::string fServiceExePathTemp;
  std::chrono::milliseconds fWaitLimit{60000};

  bool Update();
};

class TClientUpdater {
 public:
  std::string fClientPath;
  std::string fClientPathTemp;
  std::string fStartedByUserParam;
  // The wait for the daemon ends after this; the client found then is started anyway.
  std::chrono::milliseconds fMaxWait{std::chrono::minutes(5)};
  std::chrono::milliseconds fPollInterval{1000};

  bool Update();
};

// One run on the parameters behind the program name; an escaped exception is written to aOut
// as "Class: message". The exit code is always 0.
int RunUpdateHelper(const std::vector<std::string>& aParams, std::ostream& aOut);

}  // namespace korvant
