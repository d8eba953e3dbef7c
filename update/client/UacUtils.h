#pragma once
// Running the client with the rights of the user who started it. Stands in for user account
// control and integrity levels: root (effective uid 0) counts as elevated (0x3000), everyone
// else as medium (0x2000); "restarting at medium integrity" drops root to the user who called
// sudo or pkexec.

#include <cstdint>
#include <string>
#include <vector>

namespace korvant {

class TUacUtils {
 public:
  TUacUtils() = delete;

  static constexpr std::uint16_t cMediumLevel = 0x2000;
  static constexpr std::uint16_t cHighLevel = 0x3000;

  // Always on: root is always the elevated case.
  static bool IsUacEnabled() { return true; }
  // The process's privilege as the client's start-up compares it: cHighLevel for root, else
  // cMediumLevel (GetCurrentProcessIntegrityLevel on Windows).
  static bool GetPrivilegeLevel(std::uint16_t& aLevel);
  // Starts aArgv (aArgv[0] the program) as the invoking user of SUDO_UID/SUDO_GID or
  // PKEXEC_UID: supplementary groups, gid and uid of that user (each call checked; a later
  // setuid(0) that succeeds ends the child too), HOME and XDG_RUNTIME_DIR of that user. True
  // only when the program was executed; false without an invoking user (or one that is root)
  // and when any step fails, in which case the child ends before exec.
  // (CreateProcessWithMediumIntegrityLevel on Windows.)
  static bool StartAsInvokingUser(const std::vector<std::string>& aArgv);
};

}  // namespace korvant
