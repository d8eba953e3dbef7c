// The update client's handling of service messages on arbitrary payloads: the first byte picks
// one of the service's message codes, the rest is the payload. Nothing may crash, and a new
// client path is never taken from outside the download folder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "persist/KorvantUtils.h"
#include "update/client/ServiceInterop.h"
#include "update/common/RegistryHelpers.h"
#include "update/common/UpdateConfig.h"

namespace {

// Turns the download folder rule into an abort, which the fuzzer reports as a crash. A path
// shorter than the folder's name compares unequal as well and aborts.
class TQuietController final : public korvant::IUpdateInteropController {
 public:
  void UpdateStatus() override {}
  void Install_ClientNeedsUpdate(const std::string& aPath) override {
    const std::string folder = korvant::UpdateConfig().Dir_UpdateDownload();
    if (aPath.compare(0, folder.size(), folder) != 0) std::abort();
  }
  bool Proxy_AutoDetect() override { return false; }
};

// The surroundings the message handler runs in, set up before it: folders below a temporary root,
// then an in-memory settings store. The handler gets the controller by reference, so the
// controller is declared ahead of it.
struct TFuzzWorld {
  std::filesystem::path root;
  std::unique_ptr<korvant::TPlatformFoldersScope> folders;
  std::unique_ptr<korvant::TUpdateSettingsStoreScope> store;
  TQuietController controller;
  std::unique_ptr<korvant::TUpdateServiceInterop> interop;

  TFuzzWorld() {
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "korvant-fuzz-XXXXXX").string();
    root = mkdtemp(pattern.data());
    folders = std::make_unique<korvant::TPlatformFoldersScope>(korvant::TPlatformFolders::BelowRoot(root));
    store = std::make_unique<korvant::TUpdateSettingsStoreScope>(korvant::TSettingsStore::CreateInMemory());
    interop = std::make_unique<korvant::TUpdateServiceInterop>(nullptr, controller, [] { return false; });
  }
  ~TFuzzWorld() {
    // Teardown runs against the order of construction: the handler goes first, and the
    // configuration is freed while the store and folder scopes still stand. The error_code
    // overload keeps a failed removal from throwing out of the destructor.
    interop.reset();
    korvant::UpdateConfig_Free();
    store.reset();
    folders.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built on the first call and kept for the whole process, so state left by one input can affect
  // the next.
  static TFuzzWorld world;
  static constexpr std::int32_t cCodes[] = {
      korvant::MSG_Complete_FileCheck,       korvant::MSG_Complete_Download,    korvant::MSG_Complete_Install,
      korvant::MSG_UpdateDownloadable,       korvant::MSG_NoUpdateDownloadable, korvant::MSG_UpdateInstallable,
      korvant::MSG_ClientNeedsUpdate,        korvant::MSG_Progress,             korvant::MSG_State,
      korvant::MSG_Error_Busy,               korvant::MSG_Error_FileCheck,      korvant::MSG_Error_Download,
      korvant::MSG_Error_Install,            korvant::MSG_Error_NoInternetConnection,
      korvant::MSG_Error_BITSUnavailabe,     korvant::MSG_Error_BITSVersion,    korvant::MSG_Error_ProxyAuthRequired,
      korvant::MSG_Error_MetaManifest,       korvant::MSG_Error_NotFound,       0};
  if (size == 0) return 0;
  korvant::TIPCMessage message;
  // The remainder keeps the index inside the table of 20 codes: byte 46 gives 6,
  // MSG_ClientNeedsUpdate. A one-byte input leaves the payload empty.
  message.MessageType = cCodes[data[0] % (sizeof cCodes / sizeof cCodes[0])];
  message.Data.assign(data + 1, data + size);
  world.interop->HandleMessage(message);
  return 0;
}
