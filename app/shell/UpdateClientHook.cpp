/*
 * Launches the external update client once the update setting and a look at the disk both allow
 * it.
 */
#include "app/shell/UpdateClientHook.h"

#include <filesystem>
#include <vector>

#include "update/common/UpdateConfig.h"
#include "update/common/UpdateUtils.h"

namespace korvant {

bool StartUpdateClient(const std::string& aParameters) {
  try {
    TCustomUpdateConfig& config = UpdateConfig();
    if (!config.IsUpdateEnabled()) return false;
    const std::string client = config.File_UpdateClient();
    // With an error code the check answers false for an unreadable path instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(client, ec)) return false;
    std::vector<std::string> argv{client};
    // An empty text adds no argument; any other stays one argument, even with spaces.
    if (!aParameters.empty()) argv.push_back(aParameters);
    TUpdateUtils::SpawnDetachedAndReap(argv);
    return true;
  } catch (...) {
    // The hook never stops the program.
    return false;
  }
}

}  // namespace korvant
