#pragma once
// Update scripts: the tree of folders and files a module installs, with per file the sizes,
// checksums, version and time that decide whether the installed copy is current, and per item
// where it is installed. Scripts travel as XML whose element names are the property names of
// the objects; each class lists its properties in an explicit table (name, kind, text getter
// and setter) that one small mapper, TXmlUtils, reads and writes.
//
// Scripts come from the feed and are read by a service running as root: every text is checked
// strictly (decimal integers, member names of enumerations and Booleans), and anything else
// makes loading fail with EUpdateScriptError.

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/EnumNames.h"
#include "update/common/EncapsulatedObjectList.h"
#include "update/common/FileVersion.h"

namespace pugi {
class xml_node;
}

namespace korvant {

#define KORVANT_FILE_COMPARE_MODE(X) \
  X(fcmDefault) X(fcmCheckSum) X(fcmVersion) X(fcmProxy) X(fcmDate) X(fcmNever) X(fcmAlways)
KORVANT_DEFINE_ENUM(TFileCompareMode, std::uint8_t, KORVANT_FILE_COMPARE_MODE);

class EUpdateScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TXmlItem;
class TStructCollection;

enum class TXmlPropertyKind { pkText, pkInteger, pkBoolean, pkEnumeration, pkObject, pkCollection };

// One property as the XML sees it. Plain kinds have Get and Set; pkObject has Object,
// pkCollection has Collection (nullptr when the owner has none at the moment).
struct TXmlProperty {
  std::string Name;
  TXmlPropertyKind Kind = TXmlPropertyKind::pkText;
  std::function<std::string()> Get;
  std::function<void(const std::string&)> Set;
  std::function<TXmlItem*()> Object;
  std::function<TStructCollection*()> Collection;
};

class TXmlItem {
 public:
  virtual ~TXmlItem() = default;
  virtual std::string GetTagName() const = 0;
  // The properties written to and read from XML, in any order (they are written sorted).
  virtual std::vector<TXmlProperty> Properties() = 0;
};

class TStructItem;

class TFileInfo : public TXmlItem {
 public:
  std::string PName;
  std::int32_t Size = -1;
  std::int32_t PSize = -1;
  std::int32_t CRC = 0x7FFFFFFF;
  std::int32_t PCRC = 0x7FFFFFFF;
  std::int32_t Time = 0;
  std::int32_t MajorNumber = 0;
  std::int32_t MinorNumber = 0;
  std::int32_t ReleaseNumber = 0;
  std::int32_t BuildNumber = 0;
  TFileCompareMode CompareMode = TFileCompareMode::fcmDefault;
  bool ToDownload = true;
  bool FromCache = false;
  TStructItem* ParentItem = nullptr;

  TFileVersion Version() const;
  void SetVersion(const TFileVersion& aVersion);
  void Assign(const TFileInfo& aSource);
  void ClearInfoForDeleted();
  std::string GetTagName() const override { return "FILE"; }
  std::vector<TXmlProperty> Properties() override;
};

class TInstallInfo : public TXmlItem {
 public:
  std::string SourceFile;
  std::string SyncPath;
  std::string TargetPath;
  bool ToBuild = false;
  std::string Target;
  TStructItem* ParentItem = nullptr;

  void Assign(const TInstallInfo& aSource);
  bool IsEmpty() const { return SourceFile.empty() && SyncPath.empty() && TargetPath.empty(); }
  std::string GetTagName() const override { return "INST"; }
  std::vector<TXmlProperty> Properties() override;
};

class TDirInfo;

// Order of items: main items by SpecialDir; else directories first, then by name (both
// ignoring ASCII case). 0 when one is missing.
struct TStructItemComparer {
  static int Compare(const TStructItem* aLeft, const TStructItem* aRight);
};

class TStructCollection : public TEncapsulatedObjectList<TStructItem> {
 public:
  TStructCollection() : TEncapsulatedObjectList<TStructItem>(true) {}

  virtual std::string GetTagName() const { return "STRUCT"; }
  virtual std::string GetItemTagName() const { return "STRUCTITEM"; }
  virtual TStructItem* Add();
  // Appends an existing item; its parent collection stays as it is.
  TStructItem* AddToList(std::unique_ptr<TStructItem> aItem);
  void Assign(const TStructCollection& aSource);

  TStructItem* GetByName(std::string_view aName) const;
  TStructItem* GetDirByName(std::string_view aName) const;
  TStructItem* GetFileByName(std::string_view aName) const;
  bool IsNameAvailable(std::string_view aName, const TStructItem* aExistingItem) const;
  bool IsDirNameAvailable(std::string_view aName, const TStructItem* aExistingItem) const;
  bool IsFileNameAvailable(std::string_view aName, const TStructItem* aExistingItem) const;
  bool IsSpecialDirAvailable(std::string_view aSpecialDir, const TStructItem* aExistingItem) const;

  void Sort(bool aRecursive);
  void CleanRedundantObjects();
  void DeleteInstInformation();
  void MakeInstPathsRelative(std::string_view aBasePath);
  void MakeInstPathsAbsolute(std::string_view aBasePath);
  void RebuildInstSourcePath(std::string_view aSourceBasePath);
  // Number of file parts in the tree.
  std::size_t GeObjectsCount() const;
  void MarkAllFilesForDeletion();

  // aDepth counts the nesting of collections; scripts nested deeper than cMaxScriptDepth fail.
  void LoadFromXml(const pugi::xml_node& aNode, int aDepth = 0);
  void SaveToXml(pugi::xml_node& aNode) const;

 protected:
  virtual std::unique_ptr<TStructItem> NewItem();
};

class TStructItem : public TXmlItem {
 public:
  TStructItem();
  ~TStructItem() override;

  std::string Name;
  bool IsDirectory = false;
  bool DeleteMe = false;
  bool Synced = false;
  std::string Url;
  TStructCollection* ParentCollection = nullptr;

  TFileInfo* FileInfo() const { return fFileInfo.get(); }
  TDirInfo* Dir() const { return fDir.get(); }
  TInstallInfo* Inst() const { return fInst.get(); }
  // The setters detach the previous part (returned to the caller) and attach the new one.
  std::unique_ptr<TFileInfo> SetFileInfo(std::unique_ptr<TFileInfo> aValue);
  std::unique_ptr<TDirInfo> SetDir(std::unique_ptr<TDirInfo> aValue);
  std::unique_ptr<TInstallInfo> SetInst(std::unique_ptr<TInstallInfo> aValue);
  void FreeFileObject() { fFileInfo.reset(); }
  void FreeDirObject();
  void FreeInstObject() { fInst.reset(); }
  void FreeObjects();

  virtual void Assign(const TStructItem& aSource);
  // Removes and frees this item from its parent collection; the object is gone afterwards.
  void Delete();
  std::string GetTagName() const override { return "STRUCTITEM"; }
  std::vector<TXmlProperty> Properties() override;

 private:
  std::unique_ptr<TFileInfo> fFileInfo;
  std::unique_ptr<TDirInfo> fDir;
  std::unique_ptr<TInstallInfo> fInst;
};

class TDirInfo : public TXmlItem {
 public:
  TDirInfo() : fItems(std::make_unique<TStructCollection>()) {}
  TStructCollection& Items() const { return *fItems; }
  bool Sync = false;
  TStructItem* ParentItem = nullptr;

  void Assign(const TDirInfo& aSource);
  std::string GetTagName() const override { return "DIR"; }
  std::vector<TXmlProperty> Properties() override;

 private:
  std::unique_ptr<TStructCollection> fItems;
};

class TMainStructItem : public TStructItem {
 public:
  TMainStructItem() { IsDirectory = true; }
  std::string SpecialDir;

  void Assign(const TStructItem& aSource) override;
  std::string GetTagName() const override { return "STRUCTUREITEM"; }
  std::vector<TXmlProperty> Properties() override;
};

// Scripts larger than this, or nested deeper, are refused.
inline constexpr std::uintmax_t cMaxScriptSize = 256ull * 1024 * 1024;
inline constexpr int cMaxScriptDepth = 64;

class TMainStructCollection : public TStructCollection {
 public:
  std::string GetItemTagName() const override { return "STRUCTUREITEM"; }
  TMainStructItem* AddMain();
  TMainStructItem* Items(std::size_t aIndex) const;
  TMainStructItem* GetBySpecialDir(std::string_view aSpecialDir) const;
  void RebuildInstTargetPath(std::string_view aTargetBasePath);

  // False with an empty collection for a missing file; raises EUpdateScriptError for a file
  // that is not a well-formed script.
  bool LoadFromFile(const std::string& aFileName);
  bool LoadFromStream(std::istream* aStream);
  // Written to a temporary file and renamed over the target.
  bool SaveToFile(const std::string& aFileName);
  std::string SaveToText();

 protected:
  std::unique_ptr<TStructItem> NewItem() override;

 private:
  bool LoadFromText(const std::string& aText);
};

// The mapper between objects and XML elements.
class TXmlUtils {
 public:
  TXmlUtils() = delete;
  static bool IsTextNode(const pugi::xml_node& aXmlNode);
  static bool GetPropAsString(TXmlItem* aObject, std::string_view aPropName, std::string& aPropValue);
  static void SetPropFromString(TXmlItem* aObject, std::string_view aPropName, const std::string& aPropValue);
  static void XmlToObject(TXmlItem* aObject, const pugi::xml_node& aXmlNode, int aDepth = 0);
  static void ObjectToXml(TXmlItem* aObject, pugi::xml_node& aXmlNode);
  // Every child element of aXmlNode into aObject.
  static void XmlChildrenToObject(TXmlItem* aObject, const pugi::xml_node& aXmlNode, int aDepth = 0);

 private:
  static void ApplyElement(const std::vector<TXmlProperty>& aProperties, const pugi::xml_node& aXmlNode, int aDepth);
};

}  // namespace korvant
