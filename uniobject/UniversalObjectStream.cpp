// The universal object's record in the UniList image and its visit.
#include "uniobject/PropertyList.h"
#include "uniobject/PropertyListShort.h"
#include "uniobject/UniStreamRecords.h"
#include "uniobject/UniversalList.h"
#include "uniobject/UniversalObject.h"

namespace korvant {

namespace {

constexpr std::uint8_t cTagReferences = 18;
constexpr std::uint8_t cTagPropertyList = 5;
constexpr std::uint8_t cTagShortList = 9;
constexpr std::uint8_t cTagToDoList = 15;
constexpr std::uint8_t cTagAppointmentList = 12;
constexpr std::uint8_t cTagLegacyObjectBlock = 20;
// The first formats with the sort order, the object status and the 32-bit status word.
constexpr int cFirstSortOrderVersion = 3;
constexpr int cFirstObjectStatusVersion = 9;
constexpr int cFirstWideStatusVersion = 15;
// The fixed fields after the name from that format on: ID, ID2, TypID, SortOrder, ObjectStatus,
// ImageIndex, SelectedIndex, LastUpdate, UpdateNr, SecurityValue, ZuordnungNr, StatusDef,
// ParentID, ParentID2, ServerInfo.
constexpr std::size_t cWideFixedFieldsSize = 4 + 1 + 4 + 4 + 4 + 2 + 2 + 8 + 2 + 4 + 4 + 4 + 4 + 1 + 1;

}  // namespace

void TUniversalObject::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  aStream.WriteByte(cTagUniObjectBegin);
  WriteUniString(aStream, FName, aVersion);
  aStream.WriteInt32(FID);
  aStream.WriteByte(FID2);
  aStream.WriteInt32(FTypID);
  aStream.WriteInt32(FSortOrder);
  aStream.WriteInt32(static_cast<std::int32_t>(FObjectStatus));
  aStream.WriteWord(FImageIndex);
  aStream.WriteWord(FSelectedIndex);
  WriteDateTime(aStream, FLastUpdate);
  WriteSmallInt(aStream, FUpdateNr);
  aStream.WriteInt32(FSecurityValue);
  aStream.WriteInt32(FZuordnungNr);
  aStream.WriteInt32(static_cast<std::int32_t>(FStatusDef));
  aStream.WriteInt32(FParentID);
  aStream.WriteByte(FParentID2);
  aStream.WriteByte(static_cast<std::uint8_t>(FServerInfo));
  if (FRefs) {
    aStream.WriteByte(cTagReferences);
    FRefs->SaveTo_Stream(aStream, aVersion);
  }
  if (FChildList) FChildList->SaveTo_Stream(aStream, aVersion);
  if (FProps) FProps->SaveTo_Stream(aStream, aVersion);
  if (FShortProps) FShortProps->SaveTo_Stream(aStream, aVersion);
  aStream.WriteByte(cTagUniObjectEnd);
}

void TUniversalObject::ReadFixedFields(TUniMemoryStream& aStream, int aVersion) {
  ReadUniString(aStream, FName, aVersion);
  // The record of the current formats whole at once; a cut one field by field below, so that a
  // damaged image stops at the same byte either way.
  if (aVersion >= cFirstWideStatusVersion && aStream.BytesLeft() >= cWideFixedFieldsSize) {
    TUniSpanReader fields(aStream.ReadSpan(cWideFixedFieldsSize));
    FID = fields.Int32();
    FID2 = fields.Byte();
    FTypID = fields.Int32();
    FSortOrder = fields.Int32();
    FObjectStatus = static_cast<std::uint32_t>(fields.Int32());
    FImageIndex = fields.Word();
    FSelectedIndex = fields.Word();
    FLastUpdate = TDateTime{fields.Double()};
    FUpdateNr = static_cast<std::int16_t>(fields.Word());
    FSecurityValue = fields.Int32();
    FZuordnungNr = fields.Int32();
    FStatusDef = static_cast<std::uint32_t>(fields.Int32());
    FParentID = fields.Int32();
    FParentID2 = fields.Byte();
    FServerInfo = static_cast<TServerInfo>(fields.Byte());
    return;
  }
  FID = aStream.ReadInt32();
  FID2 = aStream.ReadByte();
  FTypID = aStream.ReadInt32();
  FSortOrder = aVersion >= cFirstSortOrderVersion ? aStream.ReadInt32() : 0;
  FObjectStatus = aVersion >= cFirstObjectStatusVersion ? static_cast<std::uint32_t>(aStream.ReadInt32()) : 0;
  FImageIndex = aStream.ReadWord();
  FSelectedIndex = aStream.ReadWord();
  FLastUpdate = ReadDateTime(aStream);
  FUpdateNr = ReadSmallInt(aStream);
  FSecurityValue = aStream.ReadInt32();
  FZuordnungNr = aStream.ReadInt32();
  FStatusDef = aVersion >= cFirstWideStatusVersion ? static_cast<std::uint32_t>(aStream.ReadInt32()) : aStream.ReadByte();
  FParentID = aStream.ReadInt32();
  FParentID2 = aStream.ReadByte();
  FServerInfo = static_cast<TServerInfo>(aStream.ReadByte());
}

void TUniversalObject::ReadContainers(TUniMemoryStream& aStream, int aVersion) {
  // A section a container reported as damaged (message mode) leaves the load unsuccessful.
  const auto note = [&aStream](bool aLoaded) {
    if (!aLoaded) aStream.SetDamaged(true);
  };
  std::uint8_t tag = aStream.ReadByte();
  for (;;) {
    if (tag == cTagReferences) {
      aStream.ReadByte();
      // The previous reference list, if any, is freed here rather than left behind.
      SetRefs(std::make_unique<TPropertyList_Short>(this));
      TUniNestingGuard nested(aStream);
      note(FRefs->LoadFrom_Stream(aStream, aVersion));
    } else if (tag == cTagUniListBegin) {
      TUniNestingGuard nested(aStream);
      PrepareChildList().LoadFrom_Stream(aStream, aVersion);
    } else if (tag == cTagPropertyList) {
      TUniNestingGuard nested(aStream);
      note(PreparePropertyList().LoadFrom_Stream(aStream, aVersion));
    } else if (tag == cTagShortList) {
      TUniNestingGuard nested(aStream);
      note(PreparePropertyListShort().LoadFrom_Stream(aStream, aVersion));
    } else if (tag == cTagToDoList) {
      throw EUniListReadError("ToDoListe wird nicht mehr unterstützt!");
    } else if (tag == cTagAppointmentList) {
      throw EUniListReadError("TerminListe wird nicht mehr unterstützt!");
    } else if (tag == cTagLegacyObjectBlock) {
      SkipLegacyObjectBlock(aStream, aVersion);
    } else {
      return;  // writers put the end tag 4 here
    }
    tag = aStream.ReadByte();
  }
}

void TUniversalObject::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  try {
    ReadFixedFields(aStream, aVersion);
    ReadContainers(aStream, aVersion);
    return;
  } catch (const EUniListError& e) {
    aStream.SetDamaged(true);
    if (!UniListSettings().UniListErrorsAsMessages) throw EUniListReadError(e.what());
    return;
  } catch (const EUniNestingError&) {
    // The list that holds the object reports it; reading on would be out of step.
    aStream.SetDamaged(true);
    throw;
  } catch (const std::exception&) {
    aStream.SetDamaged(true);
  }
  ReportUniListError<EUniListReadError>("Beim Einlesen des Memory-Streams eines Objektes ist ein Fehler aufgetreten.");
}

void TUniversalObject::EnumItems(const TUniEnumProc& aUniEnumProc, bool aWithChilds, bool aWithProps,
                                 std::u16string* aUniTxt) {
  if (!aUniEnumProc) return;
  aUniEnumProc(TUniDataDef::udd_UniObject_Start, FParentList, this, nullptr, nullptr, nullptr, aUniTxt);
  if (FRefs) {
    aUniEnumProc(TUniDataDef::udd_RefList_Start, FParentList, this, nullptr, FRefs.get(), nullptr, aUniTxt);
    FRefs->EnumItems(aUniEnumProc, aUniTxt);
    aUniEnumProc(TUniDataDef::udd_RefList_End, FParentList, this, nullptr, FRefs.get(), nullptr, aUniTxt);
  }
  if (aWithProps && FProps) FProps->EnumItems(aUniEnumProc, aUniTxt);
  if (aWithProps && FShortProps) FShortProps->EnumItems(aUniEnumProc, aUniTxt);
  if (aWithChilds && FChildList) FChildList->EnumItems(aUniEnumProc, aWithChilds, aWithProps, aUniTxt);
  aUniEnumProc(TUniDataDef::udd_UniObject_End, FParentList, this, nullptr, nullptr, nullptr, aUniTxt);
}

}  // namespace korvant
