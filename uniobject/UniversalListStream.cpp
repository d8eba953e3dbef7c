// The universal list's section in the UniList image, and the save and load operations on files,
// caller's memory streams and byte arrays.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/FormatText.h"
#include "persist/PersistFile.h"
#include "uniobject/UniListImage.h"
#include "uniobject/UniLoadPool.h"
#include "uniobject/UniStreamRecords.h"
#include "uniobject/UniversalList.h"

namespace korvant {

namespace {

// A file with version 1 is refused with -3 in ReadVersionAndList, version 2 is the first one read.
// The upper bound there is cCurrentUniListVersion.
constexpr int cOldestReadableVersion = 2;
// The smallest object record of the oldest format: tag, empty name, the fixed fields, end tag.
constexpr std::size_t cMinObjectRecordSize = 43;
// Room the image keeps after the top list's end tag at most.
constexpr std::size_t cTrailingRoom = 5;
constexpr const char* cBusyText = "Diese Aktion ist zur Zeit nicht möglich, da die Liste beschäftigt ist!";
constexpr const char* cLineBreak = "\r\n";

// The busy state for the scope. It returns to the state before it (lsReady for an operation
// called from outside), so that the section writer inside a save leaves the save busy until its
// end and a save started from BeforeDirectSaveToFile is refused.
class TStatusScope {
 public:
  // FBefore takes the old status in the initializer list, before the body overwrites it. During a
  // save, SaveTo_Stream's inner scope therefore finds lsSaving and puts lsSaving back. The
  // destructor does this on exceptions too.
  TStatusScope(TUniListStatus& aStatus, TUniListStatus aBusy) : FStatus(aStatus), FBefore(aStatus) { FStatus = aBusy; }
  ~TStatusScope() { FStatus = FBefore; }
  TStatusScope(const TStatusScope&) = delete;
  TStatusScope& operator=(const TStatusScope&) = delete;

 private:
  TUniListStatus& FStatus;
  TUniListStatus FBefore;
};

// aPattern needs two %d: the first receives the version found in the file, the second
// cCurrentUniListVersion.
std::string VersionText(const char* aPattern, int aVersion) {
  return Format(aPattern, {aVersion, cCurrentUniListVersion}) + cLineBreak + "Die Datei wird nicht eingelesen.";
}

// The view owns no bytes, so use it only while the stream lives and is not changed.
std::string_view AsChars(const TUniMemoryStream& aImage) {
  return {reinterpret_cast<const char*>(aImage.Bytes().data()), aImage.Size()};
}

}  // namespace

// ----- The list section ---------------------------------------------------------------------------------

void TUniversalList::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) {
  // Called within BuildImage this scope is nested in the save's own. The fields below have no tags
  // of their own: ReadSection reads them back by position, so a changed order or type must be
  // changed in both methods.
  TStatusScope busy(FListStatus, TUniListStatus::lsSaving);
  aStream.WriteByte(cTagUniListBegin);
  WriteDateTime(aStream, FLastUpdate);
  WriteSmallInt(aStream, FUpdateNr);
  WriteBoolean(aStream, FSuperProtection);
  aStream.WriteInt32(FZuordnungNr);
  aStream.WriteInt32(Count());
  for (int i = 0; i < Count(); ++i) At(i)->SaveTo_Stream(aStream, aVersion);
  aStream.WriteByte(cTagUniListEnd);
}

// Expects the stream just behind cTagUniListBegin, which ReadVersionAndList has already consumed.
// Errors leave here as exceptions with the list partly filled; LoadFrom_Stream does the clearing.
void TUniversalList::ReadSection(TUniMemoryStream& aStream, int aVersion) {
  FLastUpdate = ReadDateTime(aStream);
  FUpdateNr = ReadSmallInt(aStream);
  FSuperProtection = ReadBoolean(aStream);
  FZuordnungNr = aStream.ReadInt32();
  const std::int32_t count = aStream.ReadInt32();
  // The count only sizes the array; a count the bytes left cannot hold is damage.
  aStream.RequireItems(count, cMinObjectRecordSize);
  // Must stay behind the check above, otherwise a damaged count could demand a huge array. With
  // 1000 objects announced, the check works with 1000 times 43 bytes. The loop does not use the
  // count: the end tag decides how many objects are read.
  if (count > 0) ReserveCapacity(count);
  for (;;) {
    const std::uint8_t tag = aStream.ReadByte();
    if (tag == cTagUniListEnd) return;
    // An unknown byte between objects is skipped and the next one is tried as a tag. The loop ends
    // at the end tag or through an exception.
    if (tag != cTagUniObjectBegin) continue;
    // The object starts with empty values and takes its content from the stream. Its begin tag is
    // already consumed at this point, so the object's LoadFrom_Stream must not expect it.
    TUniversalObject* item = NewItem(0, 0, 0, u"");
    if (!item) throw EStreamReadError("no object created");
    item->LoadFrom_Stream(aStream, aVersion);
  }
}

// On failure the list is emptied and the stream marked as damaged. The mark matters in message
// mode, where this method returns normally and ReadVersionAndList has no other sign of the
// failure.
void TUniversalList::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TStatusScope busy(FListStatus, TUniListStatus::lsLoading);
  try {
    ReadSection(aStream, aVersion);
    return;
  } catch (const EUniListError& e) {
    Clear();
    aStream.SetDamaged(true);
    // The list's own errors keep their text and become EUniListReadError. In message mode nothing
    // more is shown here; the damage mark carries the result.
    if (!UniListSettings().UniListErrorsAsMessages) throw EUniListReadError(e.what());
    return;
  } catch (const EUniNestingError& e) {
    Clear();
    aStream.SetDamaged(true);
    // Inside a nested list the error is passed on instead of reported, so the report comes from a
    // level whose depth is zero. Reporting at each level could show the same error several times.
    if (aStream.NestingDepth() > 0) throw;
    ReportUniListError<EUniListReadError>(e.what());
    return;
  } catch (const std::exception&) {
    Clear();
    aStream.SetDamaged(true);
  }
  // Only the last handler gets here. Its exception text is replaced by this general message.
  ReportUniListError<EUniListReadError>(
      "Beim Laden des Memory-Streams ist im Unilistenabschnitt ein Fehler aufgetreten.");
}

// Returns 0 for a loaded list, -2 for a version too new, -3 for one too old, -4 for a missing list
// tag and -5 for damage. The refusals return these codes only if the report does not throw; a
// thrown report passes through the handler below, which clears the list.
int TUniversalList::ReadVersionAndList(TUniMemoryStream& aImage, std::int16_t& aVersion) {
  // A caller's stream may still carry the mark of an earlier failed load, which would turn a good
  // load into -5.
  aImage.SetDamaged(false);
  try {
    // The position is set explicitly, so it does not matter where the header check stopped.
    // aVersion is filled before the range checks, so the caller learns the version of a refused
    // file too.
    aImage.SetPosition(10);
    aVersion = ReadSmallInt(aImage);
    if (aVersion < cOldestReadableVersion) {
      ReportUniListError<EUniListReadError>(VersionText(
          "Die zu öffnende UniList-Datei (Version: %d) hat ein älteres Format als benötigt wird (Version: %d).",
          aVersion));
      return -3;
    }
    if (aVersion > cCurrentUniListVersion) {
      ReportUniListError<EUniListVersionError>(
          VersionText("Die zu öffnende UniList-Datei (Version: %d) hat ein nicht bekanntes Format (MaxVersion: %d).",
                      aVersion));
      return -2;
    }
    if (aImage.ReadByte() != cTagUniListBegin) {
      ReportUniListError<EUniListReadError>("Die zu öffnende Datei ist keine gültige Uniliste!");
      return -4;
    }
    // The loaded nodes come from blocks of this load (UniLoadPool.h).
    TUniLoadPoolScope pool;
    LoadFrom_Stream(aImage, aVersion);
  } catch (const std::exception& e) {
    Clear();
    const std::string text = std::string(e.what()) + cLineBreak + "Die Daten wurden nicht ordnungsgemäß geladen.";
    if (UniListSettings().UniListErrorsAsMessages) {
      ShowUniListError(text);
      return -5;
    }
    // The bare throw keeps the dynamic type, so callers can still tell EUniListVersionError from
    // EUniListReadError. The text with the added line is not used for these.
    if (dynamic_cast<const EUniListError*>(&e)) throw;
    // Callers catch the framework's errors: a cut image raises a read error, not the stream's own.
    throw EUniListReadError(text);
  }
  // Damage shown while reading (message mode) must not pass for a loaded file.
  return aImage.Damaged() ? -5 : 0;
}

// ----- Images -------------------------------------------------------------------------------------------

void TUniversalList::BuildImage(TUniMemoryStream& aImage, std::u16string_view aPasswort, int aVersion) {
  // A negative save size counts as zero. The value is only an estimate: the image may turn out
  // shorter or longer, and the size is settled after writing.
  const std::size_t room = static_cast<std::size_t>(std::max(0, GetSaveSize())) + 10;
  aImage.Reserve(room + cTrailingRoom);
  WriteUniListHeader(aImage, aPasswort, aVersion);
  SaveTo_Stream(aImage, aVersion);
  const std::size_t written = aImage.Size();
  // Leaves between 0 and 5 bytes behind the end tag. With a save size of 100, room is 110: 90
  // written bytes give 95, 107 give 110, and 120 stay 120. Written bytes are never cut off.
  aImage.SetSize(room > written + cTrailingRoom ? written + cTrailingRoom : std::max(room, written));
  aImage.SetPosition(0);
}

bool TUniversalList::SaveTo_File(const std::string& aFileName, bool aUsePacker, std::u16string_view aPasswort,
                                 bool aSaveFileName, int aSaveToVersion) {
  if (FListStatus == TUniListStatus::lsSaving) {
    ReportUniListError<EUniListWriteError>(cBusyText);
    return false;
  }
  if (aFileName.empty()) {
    ReportUniListError<EUniListWriteError>("Ein Dateiname muß mindestens aus einem Buchstaben bestehen!");
    return false;
  }
  int version = aSaveToVersion;
  // Works on a local copy because the check may change the version; the image is built with the
  // value it leaves. SaveTo_DefaultFile passes 0 here.
  if (!CheckSaveVersion(version)) return false;
  if (IsFileReadOnly(aFileName)) {
    ReportUniListError<EUniListWriteError>(
        Format("Die Datei >%s< ist schreibgeschützt vorhanden und kann nicht überschrieben werden.", {aFileName}));
    return false;
  }
  try {
    // The name is stored before anything is written, so it stays stored if the save fails.
    if (aSaveFileName) FFileName = aFileName;
    TUniMemoryStream image;
    {
      TStatusScope busy(FListStatus, TUniListStatus::lsSaving);
      BuildImage(image, aPasswort, version);
      PackAndEncryptStream(image, aUsePacker, aPasswort);
      // The image is already built and packed here, so changes the handler makes to the list do
      // not reach this file. The scope ends before the disk write, which needs only the finished
      // image.
      if (BeforeDirectSaveToFile) BeforeDirectSaveToFile(this);
    }
    // A new file beside the target, renamed over it: a failed write leaves the old file whole.
    SaveBytesToFileAtomic(aFileName, AsChars(image));
    return true;
  } catch (const std::exception& e) {
    ReportUniListError<EUniListWriteError>(
        Format("Die Daten der Universalliste wurden nicht ordnungsgemäß in die Datei %s gespeichert.", {aFileName}) +
        cLineBreak + e.what());
    return false;
  }
}

bool TUniversalList::SaveTo_ExternMemoryStream(TUniMemoryStream& aExternStream, bool aUsePacker,
                                               std::u16string_view aPasswort, int aSaveToVersion) {
  if (FListStatus == TUniListStatus::lsSaving) {
    ReportUniListError<EUniListWriteError>(cBusyText);
    return false;
  }
  int version = aSaveToVersion;
  if (!CheckSaveVersion(version)) return false;
  constexpr const char* cFailed =
      "Die Daten der Universalliste wurden nicht ordnungsgemäß in den externen MemoryStream gespeichert.";
  try {
    TStatusScope busy(FListStatus, TUniListStatus::lsSaving);
    TUniMemoryStream image;
    BuildImage(image, aPasswort, version);
    PackAndEncryptStream(image, aUsePacker, aPasswort);
    // The caller's stream is touched only once the image is complete. If building or packing
    // fails, its old content is still there.
    aExternStream.SetSize(0);
    aExternStream.SetPosition(0);
    aExternStream.Write(image.Bytes().data(), image.Size());
    aExternStream.SetPosition(0);
    return true;
  } catch (const std::exception& e) {
    // The exception carries the cause as a second line, the message shows only the general text.
    if (!UniListSettings().UniListErrorsAsMessages) throw EUniListWriteError(std::string(cFailed) + cLineBreak + e.what());
    ShowUniListError(cFailed);
    return false;
  }
}

// Has no handler of its own, so errors while building or packing reach the caller unchanged.
// aOleVarList is replaced only at the end; a refused save leaves it as it was.
bool TUniversalList::SaveTo_OleVariantEx(std::vector<std::uint8_t>& aOleVarList, bool aUsePacker,
                                         std::u16string_view aPasswort, int aSaveToVersion) {
  if (FListStatus == TUniListStatus::lsSaving) {
    ReportUniListError<EUniListWriteError>(cBusyText);
    return false;
  }
  int version = aSaveToVersion;
  if (!CheckSaveVersion(version)) return false;
  TStatusScope busy(FListStatus, TUniListStatus::lsSaving);
  TUniMemoryStream image;
  BuildImage(image, aPasswort, version);
  PackAndEncryptStream(image, aUsePacker, aPasswort);
  aOleVarList = image.Bytes();
  return true;
}

std::vector<std::uint8_t> TUniversalList::SaveTo_OleVariant(bool aUsePacker, std::u16string_view aPasswort,
                                                            int aSaveToVersion) {
  std::vector<std::uint8_t> bytes(101, 0);
  // The result is not passed on: if the save is refused without an exception, the caller gets the
  // 101 zero bytes.
  SaveTo_OleVariantEx(bytes, aUsePacker, aPasswort, aSaveToVersion);
  return bytes;
}

bool TUniversalList::SaveTo_DefaultFile(bool aUsePacker, std::u16string_view aPasswort) {
  // A nested list hands the call to the list holding its parent object, step by step up to the
  // top, so the whole tree is saved under the top list's file name.
  if (FParentObject && FParentObject->ParentList()) return FParentObject->ParentList()->SaveTo_DefaultFile(aUsePacker, aPasswort);
  if (FFileName.empty()) return false;
  try {
    // The name is already FFileName, so it need not be stored again. Exceptions become false, but
    // in message mode SaveTo_File still shows its messages.
    return SaveTo_File(FFileName, aUsePacker, aPasswort, false, 0);
  } catch (const std::exception&) {
    return false;
  }
}

// ----- Loading ------------------------------------------------------------------------------------------

int TUniversalList::LoadImage(TUniMemoryStream& aImage, std::u16string_view aPasswort, std::int16_t& aVersion) {
  // Works in place, and must come first because the header check and the reading need the plain
  // image. A header error is returned with its own code, and aVersion then keeps the caller's
  // value.
  DecryptAndUnpackStream(aImage, aPasswort);
  const int header = CheckUniListHeader(aImage, aPasswort);
  if (header != 0) {
    Clear();
    return header;
  }
  return ReadVersionAndList(aImage, aVersion);
}

bool TUniversalList::LoadFrom_FileEx(const std::string& aFileName, std::u16string_view aPasswort,
                                     std::int16_t& aStreamVersion, bool aSaveFileName) {
  std::error_code ec;
  // The overload with ec does not throw: a failing file system query counts as not found, as does
  // a directory.
  if (aFileName.empty() || !std::filesystem::is_regular_file(aFileName, ec)) {
    ReportUniListError<EUniListReadError>(Format("Die Datei >%s< wurde nicht gefunden!", {aFileName}));
    return false;
  }
  if (IsBusy()) {
    ReportUniListError<EUniListReadError>(cBusyText);
    return false;
  }
  try {
    if (aSaveFileName) FFileName = aFileName;
    TStatusScope busy(FListStatus, TUniListStatus::lsLoading);
    // Comes after the refusals above, so a missing file or a busy list leaves the old content
    // alone. From here on a failed load ends with an empty list.
    Clear();
    const std::optional<std::string> bytes = ReadFileBytes(aFileName);
    // The file can disappear between the check and the read. The exception leads to the common
    // report below.
    if (!bytes) throw EPersistFileError("file vanished");
    TUniMemoryStream image(*bytes);
    return LoadImage(image, aPasswort, aStreamVersion) == 0;
  } catch (const std::exception& e) {
    ReportUniListError<EUniListReadError>(
        Format("Die Daten der Datei >%s< wurden nicht ordnungsgemäß geladen.", {aFileName}) + cLineBreak + e.what());
    return false;
  }
}

bool TUniversalList::LoadFrom_File(const std::string& aFileName, std::u16string_view aPasswort, bool aSaveFileName) {
  std::int16_t version = 0;
  return LoadFrom_FileEx(aFileName, aPasswort, version, aSaveFileName);
}

bool TUniversalList::LoadFrom_ExternMemoryStream(TUniMemoryStream& aExternStream, std::u16string_view aPasswort,
                                                 bool aModifyStreamAllowed) {
  if (IsBusy()) {
    ReportUniListError<EUniListReadError>(cBusyText);
    return false;
  }
  TStatusScope busy(FListStatus, TUniListStatus::lsLoading);
  Clear();
  std::int16_t version = 0;
  // With permission the caller's stream is decrypted and unpacked itself, which spares a second
  // image but changes its content. Otherwise a separate image is used.
  if (aModifyStreamAllowed) {
    aExternStream.SetPosition(0);
    return LoadImage(aExternStream, aPasswort, version) == 0;
  }
  TUniMemoryStream image(AsChars(aExternStream));
  return LoadImage(image, aPasswort, version) == 0;
}

// Returns the codes of LoadImage: 0 means loaded, other values come from the header check or from
// ReadVersionAndList.
int TUniversalList::LoadFrom_OleVariant(const std::vector<std::uint8_t>& aOleVarArray, std::u16string_view aPasswort) {
  TStatusScope busy(FListStatus, TUniListStatus::lsLoading);
  Clear();
  TUniMemoryStream image(
      std::string_view(reinterpret_cast<const char*>(aOleVarArray.data()), aOleVarArray.size()));
  std::int16_t version = 0;
  return LoadImage(image, aPasswort, version);
}

// Delivers the file's bytes as they are, still packed or encrypted, and leaves the list's objects
// alone. aErrorCode is 0 on success, -1 for a missing file or a busy list and -2 for a failed
// read.
std::vector<std::uint8_t> TUniversalList::CopyUniListFile_ToOleVariant(const std::string& aFileName,
                                                                       int& aErrorCode) {
  // Set before the checks, so the code is valid even if the report throws.
  aErrorCode = -1;
  std::error_code ec;
  if (aFileName.empty() || !std::filesystem::is_regular_file(aFileName, ec)) {
    ReportUniListError<EUniListReadError>(Format("Die Datei >%s< wurde nicht gefunden!", {aFileName}));
    return {};
  }
  if (IsBusy()) {
    ReportUniListError<EUniListReadError>(cBusyText);
    return {};
  }
  TStatusScope busy(FListStatus, TUniListStatus::lsLoading);
  try {
    const std::optional<std::string> bytes = ReadFileBytes(aFileName);
    if (!bytes) throw EPersistFileError("file vanished");
    aErrorCode = 0;
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
  } catch (const std::exception& e) {
    // Also replaces the 0 set above if copying the bytes fails.
    aErrorCode = -2;
    ReportUniListError<EUniListReadError>(
        Format("Die Daten der Datei >%s< wurden nicht ordnungsgemäß geladen.", {aFileName}) + cLineBreak + e.what());
    return {};
  }
}

}  // namespace korvant
