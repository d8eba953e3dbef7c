#pragma once
// Mesh files: the reader/writer base class, the process-wide registry of formats by extension
// (glsm, obj, objf) with the file-dialog filters, and the GLSM mesh stream of a whole mesh list.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cad/entities/mesh/MeshObjects.h"
#include "core/EnumSet.h"
#include "uniobject/UniMemoryStream.h"

namespace korvant {

class TCAD_Entity;
class TCADVectorFile;

// Mesh and material files larger than this are refused unread.
inline constexpr std::uint64_t MaxMeshFileSize = 512ull * 1024 * 1024;

enum class TDataFileCapability : std::uint8_t { dfcRead, dfcWrite };
using TDataFileCapabilities = TSet<TDataFileCapability>;

// A file name's extension has no registered format.
class EInvalidVectorFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A class of mesh files: its name, its base class, what it can do and how it is made.
struct TVectorFileClass {
  const char* Name;
  const TVectorFileClass* Parent;
  TDataFileCapabilities Capabilities;
  std::function<std::unique_ptr<TCADVectorFile>(TCAD_Entity* aOwner)> Create;
  // The class itself or one of its descendants.
  bool InheritsFrom(const TVectorFileClass& aClass) const;
};

class TCADVectorFile {
 public:
  // aOwner is the entity whose meshes the file reads or writes; it must not be nullptr.
  explicit TCADVectorFile(TCAD_Entity* aOwner);
  virtual ~TCADVectorFile() = default;
  TCADVectorFile(const TCADVectorFile&) = delete;
  TCADVectorFile& operator=(const TCADVectorFile&) = delete;

  static const TVectorFileClass& Class();
  virtual const TVectorFileClass& FileClass() const { return Class(); }
  TDataFileCapabilities Capabilities() const { return FileClass().Capabilities; }

  TCAD_Entity* Owner() const { return FOwner; }
  // The file name the content came from (a reader finds files it names beside it).
  std::string ResourceName;
  TMeshNormalsOrientation NormalsOrientation() const { return FNormalsOrientation; }
  virtual void SetNormalsOrientation(TMeshNormalsOrientation aValue) { FNormalsOrientation = aValue; }
  // The list a reader fills and a writer writes; the owner free form's meshes when not set.
  TMeshObjectList* MeshList = nullptr;
  TMeshObjectList& TargetList() const;

  // The base reads and writes nothing: it reports that no import or export is available.
  virtual void LoadFromStream(TUniMemoryStream& aStream);
  virtual void SaveToStream(TUniMemoryStream& aStream);

 private:
  TCAD_Entity* FOwner;
  TMeshNormalsOrientation FNormalsOrientation = TMeshNormalsOrientation::mnoDefault;
};

// The whole mesh list as one mesh stream (read and write).
class TCADGLSMVectorFile : public TCADVectorFile {
 public:
  using TCADVectorFile::TCADVectorFile;
  static const TVectorFileClass& Class();
  const TVectorFileClass& FileClass() const override { return Class(); }
  // Reads a mesh list into TargetList (emptied first); raises EMeshFilerError for damage.
  void LoadFromStream(TUniMemoryStream& aStream) override;
  void SaveToStream(TUniMemoryStream& aStream) override;
};

struct TVectorFileFormat {
  const TVectorFileClass* VectorFileClass = nullptr;
  std::string Extension;  // lower case, without dot
  std::string Description;
  int DescResID = 0;
};

class TVectorFileFormatsList {
 public:
  int Count() const { return static_cast<int>(FFormats.size()); }
  const TVectorFileFormat& Items(int aIndex) const { return FFormats.at(static_cast<std::size_t>(aIndex)); }
  void Add(const std::string& aExtension, const std::string& aDescription, int aDescResID,
           const TVectorFileClass& aClass);
  // The class of the last format registered for the extension (any case); nullptr when none.
  const TVectorFileClass* FindExt(const std::string& aExtension) const;
  // The class for the file name's extension; raises EInvalidVectorFile when none.
  const TVectorFileClass& FindFromFileName(const std::string& aFileName) const;
  // Drops every format of the class or of a descendant of it.
  void Remove(const TVectorFileClass& aClass);
  // File-dialog texts: "Description (*.ext)|*.ext" joined by "|", and "*.ext" joined by ";"; for
  // opening several formats an entry for all of them in front.
  void BuildFilterStrings(const TVectorFileClass& aClass, std::string& aDescriptions, std::string& aFilters,
                          bool aFormatsThatCanBeOpened = true, bool aFormatsThatCanBeSaved = false) const;
  // The extension of the aIndex-th (from 1) format wanted by the flags; empty when none.
  std::string FindExtByIndex(int aIndex, bool aFormatsThatCanBeOpened = true,
                             bool aFormatsThatCanBeSaved = false) const;

 private:
  std::vector<TVectorFileFormat> FFormats;
};

// The process's formats: glsm, obj and objf at first use.
TVectorFileFormatsList& MeshFormatRegistry();
void AddMeshFileFormat(const std::string& aExtension, const std::string& aDescription, const TVectorFileClass& aClass);

// The file's bytes as a stream; raises std::runtime_error when it cannot be read or is larger than
// aLimit (the message names the limit).
TUniMemoryStream ReadWholeFile(const std::string& aFileName, std::uint64_t aLimit = MaxMeshFileSize);

}  // namespace korvant
