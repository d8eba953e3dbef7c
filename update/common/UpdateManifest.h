#pragma once
// The channel manifest "meta.json" of the update feed: its channels, and per channel the
// modules of an installation with the path of each module's update script.
//
// The JSON is built and read key by key ("name", "channels", "subpath", "type", "timestamp",
// "version" as "%d.%d.%d.%d", "eula-version", "modules", "manifest"), so the file format does
// not depend on member names.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "update/common/EncapsulatedObjectList.h"
#include "update/common/FileVersion.h"

namespace korvant {

class TPersistValue_Object;

class TUpdateModule {
 public:
  std::string Name;
  std::string Typ;
  std::string ManifestFile;

  void Clear() { *this = {}; }
  void Assign(const TUpdateModule& aSource) { *this = aSource; }
  std::string GetDescription() const;
};

class TUpdateModuleList : public TEncapsulatedObjectList<TUpdateModule> {
 public:
  TUpdateModuleList() : TEncapsulatedObjectList(true) {}
  TUpdateModule* New() { return Add(std::make_unique<TUpdateModule>()); }
  void Assign(const TUpdateModuleList& aSource);
};

class TUpdateChannel {
 public:
  std::string Name;
  std::string SubPath;
  std::string Typ;
  std::string Timestamp;
  TFileVersion Version;
  std::int32_t EulaVersion = 0;

  TUpdateModuleList& Modules() { return fModuleList; }
  const TUpdateModuleList& Modules() const { return fModuleList; }

  void Clear();
  void Assign(const TUpdateChannel& aSource);
  std::string GetDescription() const;

 private:
  TUpdateModuleList fModuleList;
};

class TUpdateChannelList : public TEncapsulatedObjectList<TUpdateChannel> {
 public:
  TUpdateChannelList() : TEncapsulatedObjectList(true) {}
  TUpdateChannel* New() { return Add(std::make_unique<TUpdateChannel>()); }
  void Assign(const TUpdateChannelList& aSource);
  // The first channel of this name (ASCII case ignored); nullptr when none matches.
  TUpdateChannel* GetByName(std::string_view aChannelName) const;
};

class TUpdateMetaManifest {
 public:
  std::string Name;
  TUpdateChannelList& Channels() { return fChannelList; }
  const TUpdateChannelList& Channels() const { return fChannelList; }

  void Clear();
  void Assign(const TUpdateMetaManifest& aSource);

  // False when the file is missing or no JSON object (plain or compressed), when "channels" is
  // no array, or when a channel has no "modules" array; what was read stays in the manifest.
  bool LoadFromFile(const std::filesystem::path& aFile);
  bool LoadFromJsonString(std::string_view aJsonString);
  // Pretty-printed, uncompressed, the folder created; raises when it cannot be written.
  void SaveToFile(const std::filesystem::path& aFile) const;
  std::string SaveToJsonString(bool aPretty) const;

  // Every module's manifest path becomes its file name.
  void DropPaths();
  void MakePathsAbsolute(std::string_view aBasePath);
  void MakePathsRelative(std::string_view aBasePath);

 private:
  bool LoadFromNode(const TPersistValue_Object& aRoot);
  template <class F>
  void ForEachModule(F&& aAction);

  TUpdateChannelList fChannelList;
};

}  // namespace korvant
