#include "update/common/ServiceStateFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>

#include "persist/KorvantUtils.h"
#include "update/common/UpdateUtils.h"

namespace korvant {

namespace fs = std::filesystem;

std::string ServiceStateFile(const std::string& aServiceName) {
  return (CurrentPlatformFolders().RuntimeHome / "KORVANT" / (aServiceName + ".pid")).string();
}

bool WriteServiceState(const std::string& aServiceName, int aStateCode) {
  const fs::path file = ServiceStateFile(aServiceName);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const fs::path temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << ::getpid() << ' ' << aStateCode << '\n';
    if (!out.flush()) return false;
  }
  ::chmod(temp.c_str(), 0644);
  fs::rename(temp, file, ec);
  return !ec;
}

std::optional<TServiceStateRecord> ReadServiceState(const std::string& aServiceName) {
  std::ifstream in(ServiceStateFile(aServiceName), std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  const auto blank = line.find(' ');
  if (blank == std::string::npos) return std::nullopt;
  TServiceStateRecord record;
  const char* end = line.data() + line.size();
  if (std::from_chars(line.data(), line.data() + blank, record.Pid).ec != std::errc() ||
      std::from_chars(line.data() + blank + 1, end, record.StateCode).ec != std::errc())
    return std::nullopt;
  if (record.StateCode < SERVICE_STOPPED || record.StateCode > SERVICE_PAUSED) return std::nullopt;
  if (!TUpdateUtils::IsProcessAlive(record.Pid)) return std::nullopt;
  return record;
}

void RemoveServiceState(const std::string& aServiceName) {
  const auto record = ReadServiceState(aServiceName);
  if (record && record->Pid != ::getpid()) return;
  std::error_code ec;
  fs::remove(ServiceStateFile(aServiceName), ec);
}

}  // namespace korvant
