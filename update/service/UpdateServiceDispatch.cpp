// The service's side of the message protocol: each command of the client, and the replies.

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "update/common/UpdateConfig.h"
#include "update/common/UpdateFeatures.h"
#include "update/common/UpdateLog.h"
#include "update/common/UpdateUtils.h"
#include "update/service/UpdateServiceController.h"

namespace korvant {

namespace fs = std::filesystem;

// Turns each client command into calls on the update manager, the settings and the update
// configuration. HandleMessage picks the case by message type and passes decoded text to the
// channel, feature and special action methods that follow it. The status is noted before the
// command and compared after it, so a command that changes it also sends a progress signal. A
// std::exception from a command is logged here and followed by a progress signal, whether or not
// the status moved.
void TdmUpdateServiceController::HandleMessage(const TIPCMessage& aMessage) {
  if (!fManager) return;
  const TUpdateStatus before = fCurrentStatus;
  try {
    const auto text = [&aMessage] { return TUpdateUtils::GetStringFromBuffer(aMessage.Data); };
    switch (aMessage.MessageType) {
      case MSG_Start_FileCheck:
        // Both check commands set this flag before they start, so a choice left by an earlier
        // command can't carry over.
        fAutoStartDownload = false;
        Start_FileCheck();
        break;
      case MSG_Start_DownloadForeground:
        fAutoStartDownload = false;
        fManager->SetForegroundDownload(true);
        Start_Download();
        break;
      case MSG_Start_Install: Start_Install(); break;
      case MSG_Start_FileCheckAutoDownload:
        fAutoStartDownload = true;
        Start_FileCheck();
        break;
      case MSG_Cancel_All: CancelAll(); break;
      case MSG_Query_Progress: Signal_Progress(); break;
      case MSG_Query_State: {
        // A check marks the files installable before they are downloaded; while a job runs an
        // install would be refused as busy, so the answer offers none (the stored state keeps
        // its flag for the download's end).
        TUpdateState state = fManager->State();
        if (fManager->IsBusy()) state.SetCanInstall(false);
        SendText(MSG_State, state.SaveToJson(false));
        break;
      }
      case MSG_Set_DownloadForeground:
        fManager->SetForegroundDownload(TUpdateUtils::GetBoolFromBuffer(aMessage.Data));
        break;
      case MSG_Set_Settings:
        // A text that is no settings record leaves the defaults, which are saved like that.
        fSettings.LoadFromJson(text());
        TUpdateSettings::Save(fSettings);
        break;
      case MSG_Set_ProxySettings:
        // Dropping the checking status here makes it differ from the one noted on entry, so the
        // comparison after the switch sends a progress signal.
        if (fCurrentStatus == TUpdateStatus::usFileChecking) fCurrentStatus = TUpdateStatus::usIdle;
        fManager->UpdateProxySettings(TProxySettings::Create(text()));
        break;
      case MSG_Set_UpdateChannel: SetUpdateChannel(text()); break;
      case MSG_Set_FeaturesToAdd: SetFeatures(text(), true); break;
      case MSG_Set_FeaturesToRemove: SetFeatures(text(), false); break;
      case MSG_ExecuteSpecialAction: ExecuteSpecialAction(text()); break;
      default: {
        std::size_t heldBack = 0;
        // Allow decides whether the line is written and supplies the held-back count, so a client
        // repeating an unknown type doesn't fill the log.
        if (fUnknownMessageLog.Allow(heldBack))
          Log_Write("\tUnknown MessageType " + std::to_string(aMessage.MessageType) + " (" + std::to_string(heldBack) +
                    " more since the last such line)");
        break;
      }
    }
    if (fCurrentStatus != before) Signal_Progress();
  } catch (const std::exception& e) {
    Log_Error(ExceptionText(e));
    Signal_Progress();
  }
}

// The limit counts bytes, so a UTF-8 letter outside ASCII uses more than one. An empty name
// passes, since none_of is true for an empty range.
bool IsAcceptableChannelName(std::string_view aName) {
  if (aName.size() > cMaxUpdateChannelName) return false;
  return std::none_of(aName.begin(), aName.end(), [](char c) {
    // Where char is signed, the UTF-8 byte 0xC3 would be -61 and be refused as below 0x20; cast,
    // it is 195 and passes.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

void TdmUpdateServiceController::SetUpdateChannel(const std::string& aName) {
  TLogScope scope("TdmUpdateServiceController.SetUpdateChannel");
  // The empty name selects the default channel; any other is a short printable name.
  if (!IsAcceptableChannelName(aName)) {
    Log_Write("\tUpdate channel refused (at most " + std::to_string(cMaxUpdateChannelName) +
              " characters, no control characters): " + Log_Capped(aName));
    return;
  }
  const TCustomUpdateConfig& config = UpdateConfig();
  if (config.UpdateChannelName() != aName) {
    Log_Write("\tNew update channel = " + Log_Capped(aName));
    config.SetUpdateChannelName(aName);
    // Raised just for a name that differs; sending the current channel again leaves the flag as it
    // was.
    config.SetUpdateChannelSwitchPending(true);
  } else {
    Log_Write("\tUpdate channel already set");
  }
}

void TdmUpdateServiceController::SetFeatures(const std::string& aJson, bool aAdd) {
  TLogScope scope(aAdd ? "TdmUpdateServiceController.SetFeaturesToAdd" : "TdmUpdateServiceController.SetFeaturesToRemove");
  const TCustomUpdateConfig& config = UpdateConfig();
  const std::string file = aAdd ? config.File_FeaturesToAdd() : config.File_FeaturesToRemove();
  TFeatureList features;
  if (features.LoadFromJson(aJson)) {
    std::string names;
    for (const TFeature* feature : features) names += feature->Name + ", ";
    Log_Write((aAdd ? "\tAdding: " : "\tRemoving: ") + Log_Capped(names));
    features.SaveToFile(file);
  } else {
    Log_Write("\tUnable to load features from JSON");
  }
  std::error_code ec;
  // An empty list saved above is deleted again, so a request for no features leaves no file
  // behind. The error_code overloads keep a file system error from raising here.
  if (features.Count() == 0 && fs::exists(file, ec)) {
    Log_Write("\tDeleting " + file);
    fs::remove(file, ec);
  }
}

// The configuration makes the action from the client's text, and null means it knows none by that
// name. The action can still decline through ShouldExecute; then neither success nor failure is
// logged.
void TdmUpdateServiceController::ExecuteSpecialAction(const std::string& aClassName) {
  TLogScope scope("TdmUpdateServiceController.ExecuteSpecialAction");
  Log_Write("\tAction: " + Log_Capped(aClassName));
  std::unique_ptr<TCustomSpecialAction> action = UpdateConfig().SpecialActions_MakeAction(aClassName);
  if (!action) {
    Log_Write("\tAction not found");
    return;
  }
  if (action->ShouldExecute()) {
    Log_Write("\tExecute");
    Log_Write(action->Execute() ? "\tSuccess" : "\tFailed");
  }
}

}  // namespace korvant
