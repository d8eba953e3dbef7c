// A feed generator for tests: from a source tree it writes meta.json, one packed script
// (".zml") per module and the packed files, with true sizes and checksums taken from the
// packer. A hook may spoil the script before it is saved, for hostile variants.
#pragma once

#include <functional>
#include <string>

#include "../common/UpdateTestSupport.h"
#include "update/common/CalcStreamCRC.h"
#include "update/common/UpdateCollections.h"
#include "update/common/UpdateManifest.h"
#include "update/common/ZlibHandler.h"

namespace korvant {

struct TFeedFixture {
  std::filesystem::path Feed;      // meta.json lies here
  std::string Channel = "stable";  // its sub-folder
  std::function<void(TMainStructCollection&)> Spoil;
  // Changes the script's text after it is written, before it is packed.
  std::function<void(std::string&)> SpoilText;

  std::filesystem::path ChannelDir() const { return Feed / Channel; }

  // Packs aSource to aPacked and fills aEntry from the header the packer wrote.
  static void PackEntry(const std::filesystem::path& aSource, const std::filesystem::path& aPacked, TFileInfo& aEntry) {
    std::filesystem::create_directories(aPacked.parent_path());
    TZlibHandler packer;
    packer.SetInput(aSource.string());
    packer.SetOutput(aPacked.string());
    if (packer.Compress() != TZlibResult::zrOK) throw std::runtime_error("cannot pack " + aSource.string());
    const TZPackedFileInfo header = TZPackedFileInfo::FromBytes(ReadAll(aPacked).substr(0, cPackedHeaderSize));
    aEntry.Size = header.Size;
    aEntry.PSize = header.PackedSize;
    aEntry.CRC = static_cast<std::int32_t>(header.CRC);
    aEntry.PCRC = static_cast<std::int32_t>(header.PackedCRC);
    aEntry.Time = header.Date;
    aEntry.CompareMode = TFileCompareMode::fcmCheckSum;
  }

  // One folder of the source tree into aItems, its packed files below aPackedDir.
  static void AddFolder(const std::filesystem::path& aSource, const std::filesystem::path& aPackedDir,
                        TStructCollection& aItems) {
    std::vector<std::filesystem::path> entries;
    for (const auto& e : std::filesystem::directory_iterator(aSource)) entries.push_back(e.path());
    std::sort(entries.begin(), entries.end());
    for (const std::filesystem::path& path : entries) {
      TStructItem* item = aItems.Add();
      item->Name = path.filename().string();
      if (std::filesystem::is_directory(path)) {
        item->IsDirectory = true;
        AddFolder(path, aPackedDir / item->Name, item->Dir()->Items());
      } else {
        item->FileInfo()->PName = item->Name + ".z";
        PackEntry(path, aPackedDir / item->FileInfo()->PName, *item->FileInfo());
      }
    }
  }

  // Writes the module aModule from aSourceTree (whose sub-folders are the main items) and
  // returns the path of its packed script.
  std::filesystem::path WriteModule(const std::string& aModule, const std::filesystem::path& aSourceTree) const {
    TMainStructCollection script;
    for (const auto& e : std::filesystem::directory_iterator(aSourceTree)) {
      TMainStructItem* main = script.AddMain();
      main->Name = e.path().filename().string();
      main->SpecialDir = "[InstallDir]";
      AddFolder(e.path(), ChannelDir() / main->Name, main->Dir()->Items());
    }
    if (Spoil) Spoil(script);
    const std::filesystem::path xml = Feed / "work" / (aModule + ".zml");
    script.SaveToFile(xml.string());
    if (SpoilText) {
      std::string text = ReadAll(xml);
      SpoilText(text);
      WriteAll(xml, text);
    }
    const std::filesystem::path packed = ChannelDir() / (aModule + ".zml");
    TFileInfo ignored;
    PackEntry(xml, packed, ignored);
    TUpdateMetaManifest meta;
    meta.LoadFromFile(Feed / "meta.json");
    TUpdateChannel* channel = meta.Channels().GetByName(Channel);
    if (channel == nullptr) {
      channel = meta.Channels().New();
      channel->Name = Channel;
      channel->SubPath = Channel + "/";
    }
    TUpdateModule* module = channel->Modules().New();
    module->Name = aModule;
    module->ManifestFile = aModule + ".zml";
    meta.SaveToFile(Feed / "meta.json");
    return packed;
  }
};

}  // namespace korvant
