/*
 * Keeps the state that properties share and turns it into binary records and back. The base class
 * holds the ID, a status byte, a server stamp and an optional integer table keyed by data
 * definition; the derived class adds the name, the sort order and further definition fields.
 * Setters such as SetName mark the property changed, while Assign and loading store the status
 * byte as they find it. A record nests the base fields inside the derived ones, and the loaders
 * decide by the version number which fields are present.
 */
#include "uniobject/PropertyObject.h"

#include "uniobject/PropertyList.h"
#include "uniobject/UniStreamRecords.h"

namespace korvant {

// ----- TCustomPropertyObject ----------------------------------------------------------------------

TCustomPropertyObject::TCustomPropertyObject(TPropertyKind aKind, TUniversalObject* aParentObject)
    : FParentObject(aParentObject), FPropertyKind(aKind) {
  // A fresh property starts with status 9: bit 3 (New) plus bit 0 (Changed). Assign and loading
  // later replace the whole byte.
  SetStatus_New(true);
  SetStatus_Changed(true);
}

TCustomPropertyObject::~TCustomPropertyObject() = default;

// Changes one bit and nothing else; SetStatus_Changed itself runs through here, so marking the
// change is left to the callers. From status 9, setting bit 1 gives 11, and clearing bit 0 then
// gives 10.
void TCustomPropertyObject::PutStatusBit(int aBit, bool aValue) {
  const auto mask = static_cast<std::uint8_t>(1u << aBit);
  FStatusDef = aValue ? static_cast<std::uint8_t>(FStatusDef | mask) : static_cast<std::uint8_t>(FStatusDef & ~mask);
}

void TCustomPropertyObject::SetID(std::int32_t aValue) {
  FID = aValue;
  SetStatus_Changed(true);
}

void TCustomPropertyObject::SetStatus_Deleted(bool aValue) {
  PutStatusBit(cBitDeleted, aValue);
  // Taking a deletion back leaves the Changed bit as it is.
  if (aValue) SetStatus_Changed(true);
}

void TCustomPropertyObject::SetEmpty(bool aValue) {
  PutStatusBit(cBitEmpty, aValue);
  SetStatus_Changed(true);
}

bool TCustomPropertyObject::GetPropStatusBit(int aIndex) const {
  // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such indexes
  // must not reach the shift.
  if (aIndex < 0 || aIndex > 31) return false;
  return ((FPropStatus >> aIndex) & 1u) != 0;
}

void TCustomPropertyObject::SetPropStatusBit(int aIndex, bool aValue) {
  if (aIndex < 0 || aIndex > 31) return;
  const std::uint32_t mask = 1u << aIndex;
  FPropStatus = aValue ? (FPropStatus | mask) : (FPropStatus & ~mask);
  SetStatus_Changed(true);
}

// Both flags are ignored at this level; overrides may act on them. Status 15 becomes 4, the Empty
// bit alone.
void TCustomPropertyObject::ResetStatus(bool, bool) {
  SetStatus_Changed(false);
  PutStatusBit(cBitDeleted, false);
  SetStatus_New(false);
}

bool TCustomPropertyObject::HasPropertyServerInfo(TServerInfos aServerInfos) const {
  return aServerInfos.Contains(FPropServerInfo);
}

// Column 0 of the table holds the data definition, so the row is found by that number. The table
// object stays even when its last row goes.
void TCustomPropertyObject::DeletePropSourceValues(std::int32_t aDataDef) {
  if (FInternPSList) FInternPSList->RemoveByNumber(aDataDef, 0);
}

// A missing table, row or column reads as 0, so callers cannot tell these cases from a stored 0.
std::int32_t TCustomPropertyObject::GetPSValue(std::int32_t aDataDef, int aCol) const {
  if (!FInternPSList) return 0;
  const int row = FInternPSList->IndexOfNumber(aDataDef, 0);
  if (row < 0 || aCol >= FInternPSList->ColCount()) return 0;
  return FInternPSList->Get(row, aCol);
}

// Writes one cell and builds what is missing on the way. On a property without a table, data
// definition 7, column 1, value 42 and width 5 create a five-column table, add row 0, put 7 into
// column 0 and 42 into column 1. The width counts only at creation; a later call with another
// width does not reshape the table.
void TCustomPropertyObject::SetPSValue(std::int32_t aDataDef, int aCol, std::int32_t aValue, int aColCount) {
  if (aValue == 0 && !FInternPSList) return;
  if (!FInternPSList) {
    FInternPSList = std::make_unique<TIntegerList2D>(aColCount);
    FInternPSList->ReserveCapacity(2);
  }
  int row = FInternPSList->IndexOfNumber(aDataDef, 0);
  if (row < 0) {
    // A 0 for an unknown data definition already reads as 0, so neither a row nor a change mark is
    // needed. In an existing row the 0 is written, because it may replace another value.
    if (aValue == 0) return;
    if (!FInternPSList->NewItem()) return;
    row = FInternPSList->RowCount() - 1;
    FInternPSList->Put(row, 0, aDataDef);
  }
  if (aCol >= FInternPSList->ColCount()) return;
  FInternPSList->Put(row, aCol, aValue);
  SetStatus_Changed(true);
}

void TCustomPropertyObject::CopyPSList(const TCustomPropertyObject& aSource) {
  if (!aSource.FInternPSList) {
    FInternPSList.reset();
    return;
  }
  // The copy is complete before the old table is released. An exception while copying therefore
  // leaves the old table in place, and copying from itself works too.
  auto copy = std::make_unique<TIntegerList2D>(aSource.FInternPSList->ColCount());
  copy->Assign(aSource.FInternPSList.get());
  FInternPSList = std::move(copy);
}

// Writes the fields directly instead of using SetID and its kind, so the Changed bit ends up as it
// is in the source.
void TCustomPropertyObject::AssignCommon(const TCustomPropertyObject& aSource) {
  FID = aSource.FID;
  FPropServerInfo = aSource.FPropServerInfo;
  FUpdateNr = aSource.FUpdateNr;
  FLastUpdate = aSource.FLastUpdate;
  FPropStatus = aSource.FPropStatus;
  FStatusDef = aSource.FStatusDef;
  CopyPSList(aSource);
}

// The text is passed by value, so the handler edits a private copy. The const_cast is needed
// because the event hands out a non-const sender even for a const property.
std::u16string TCustomPropertyObject::ReportValueText(std::u16string aText) const {
  if (OnGetValueAsString) OnGetValueAsString(const_cast<TCustomPropertyObject*>(this), aText);
  return aText;
}

int TCustomPropertyObject::CompareValue(const TCustomPropertyObject*) const { return -2; }
bool TCustomPropertyObject::AssignValue(const TCustomPropertyObject*) { return false; }

int TCustomPropertyObject::GetSaveSize() const {
  return 30 + (FInternPSList ? FInternPSList->GetSaveSize() : 0);
}

// The version is not used: the layout is the one that LoadFrom_Stream expects from version 15 on.
void TCustomPropertyObject::SaveTo_Stream(TUniMemoryStream& aStream, int) const {
  // The fixed fields as one record: lists hold many properties, and one append costs less than eight.
  std::uint8_t record[1 + 4 + 1 + 1 + 8 + 2 + 4 + 1];
  // The array bound adds up to 22 bytes in the order of the writes below. The whole array goes out
  // whatever was filled, so a new field needs its size there, its write here and its read in the
  // loader.
  TUniSpanWriter fields(record);
  fields.Byte(static_cast<std::uint8_t>(FPropertyKind));
  fields.Int32(FID);
  fields.Byte(FStatusDef);
  fields.Byte(static_cast<std::uint8_t>(FPropServerInfo));
  fields.Double(FLastUpdate.Value);
  fields.Word(static_cast<std::uint16_t>(FUpdateNr));
  fields.Int32(static_cast<std::int32_t>(FPropStatus));
  fields.Byte(FInternPSList ? 1 : 0);
  aStream.Write(record, sizeof record);
  if (FInternPSList) FInternPSList->SaveTo_MemoryStream(aStream, false);
}

// Fields joined the record over time, so each version reads a different length: version 2 has just
// ID, status and server byte, which is 6 bytes. Versions 4 to 10 keep one byte of FPropStatus,
// later ones four.
void TCustomPropertyObject::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  FID = aStream.ReadInt32();
  FStatusDef = aStream.ReadByte();
  FPropServerInfo = static_cast<TServerInfo>(aStream.ReadByte());
  // Defaults come first, so an object that is loaded again does not keep its former stamp when the
  // record has none.
  FLastUpdate = TDateTime{cDefaultLastUpdate};
  FUpdateNr = 0;
  if (aVersion >= 3) {
    FLastUpdate = ReadDateTime(aStream);
    FUpdateNr = ReadSmallInt(aStream);
  }
  FPropStatus = 0;
  if (aVersion >= 11)
    FPropStatus = static_cast<std::uint32_t>(aStream.ReadInt32());
  else if (aVersion >= 4)
    FPropStatus = aStream.ReadByte();
  // Versions 12 to 14 keep their source data behind the derived fields instead;
  // LoadFormerSourceFields reads it there.
  if (aVersion < 15) return;
  if (aStream.ReadByte() != 1) {
    FInternPSList.reset();
    return;
  }
  if (!FInternPSList) FInternPSList = std::make_unique<TIntegerList2D>(PSColumnCount());
  FInternPSList->Clear();
  // A wrong tag means the record is out of step: refuse rather than read garbage as a table.
  if (aStream.ReadByte() != cTagIntegerList2D) throw EStreamReadError("property-source table expected");
  // The body starts behind the tag, which the check above has consumed.
  FInternPSList->LoadBodyFrom_MemoryStream(aStream);
}

// ----- TPropertyObject ----------------------------------------------------------------------------

TPropertyObject::TPropertyObject(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParentObject,
                                 TPropertyKind aKind)
    : TCustomPropertyObject(aKind, aParentObject), FName(aName) {
  SetID(aID);
}

TPropertyObject::~TPropertyObject() = default;

void TPropertyObject::SetName(std::u16string_view aValue) {
  FName = aValue;
  SetStatus_Changed(true);
}

void TPropertyObject::SetExternFormatID(std::int32_t aValue) {
  FExternFormatID = aValue;
  SetStatus_Changed(true);
}

void TPropertyObject::SetPropSecurityValue(std::int32_t aValue) {
  FPropSecurityValue = aValue;
  SetStatus_Changed(true);
}

// An equal value returns early, so assigning the same order again does not mark the property
// changed, unlike the setters around it.
void TPropertyObject::SetPropSortOrder(std::int16_t aValue) {
  if (aValue == FPropSortOrder) return;
  FPropSortOrder = aValue;
  SetStatus_Changed(true);
}

void TPropertyObject::SetSourceConditionPropID(std::int32_t aValue) {
  FSourceConditionPropID = aValue;
  SetStatus_Changed(true);
}

bool TPropertyObject::GetPropertyStatusBit(int aIndex) const {
  if (aIndex < 0 || aIndex > 31) return false;
  return ((FPropertyStatus >> aIndex) & 1u) != 0;
}

// FPropertyStatus is a different word from the FPropStatus of the base class, and writing it
// leaves the Changed bit alone.
void TPropertyObject::SetPropertyStatusBit(int aIndex, bool aValue) {
  if (aIndex < 0 || aIndex > 31) return;
  const std::uint32_t mask = 1u << aIndex;
  FPropertyStatus = aValue ? (FPropertyStatus | mask) : (FPropertyStatus & ~mask);
}

// The owner list is not copied, since the target stays in its own list. The status byte is: a new
// target with status 9 takes on 0 from a source with status 0.
void TPropertyObject::Assign(const TPropertyObject& aSource) {
  if (&aSource == this) return;
  AssignCommon(aSource);
  FName = aSource.FName;
  FExternFormatID = aSource.FExternFormatID;
  FPropSecurityValue = aSource.FPropSecurityValue;
  FPropSortOrder = aSource.FPropSortOrder;
  FSourceConditionPropID = aSource.FSourceConditionPropID;
  FPropertyStatus = aSource.FPropertyStatus;
}

std::u16string TPropertyObject::GetValueAsString() const { return ReportValueText(std::u16string()); }

double TPropertyObject::GetValueAsDouble(bool& aSuccess) const {
  aSuccess = false;
  return 0.0;
}
double TPropertyObject::GetMinValueAsDouble(bool& aSuccess) const {
  aSuccess = false;
  return 0.0;
}
double TPropertyObject::GetMaxValueAsDouble(bool& aSuccess) const {
  aSuccess = false;
  return 0.0;
}

bool TPropertyObject::IsPropertyToView() const {
  const TPropertyKind kind = PropertyKind();
  return kind != TPropertyKind::pkStream && kind != TPropertyKind::pkError && kind != TPropertyKind::pkGraphicLink;
}

// Search types that are not named here and are not one of the three "all changing" types answer
// false. With only Deleted set, stPropertyChanged is false and stPropertyAllChanging is true.
bool TPropertyObject::HasPropertyChanges(TSearchTyp aSearchTyp) const {
  using enum TSearchTyp;
  const bool all = aSearchTyp == stAllChanging || aSearchTyp == stObjectAllChanging ||
                   aSearchTyp == stPropertyAllChanging;
  switch (aSearchTyp) {
    case stAll:
      return true;
    case stPropertyNew:
      return Status_New();
    case stPropertyChanged:
      return Status_Changed();
    case stPropertyToDelete:
      return Status_Deleted();
    default:
      return all && (Status_New() || Status_Changed() || Status_Deleted());
  }
}

void TPropertyObject::Delete() {
  // The list frees this property inside the call; nothing of it is touched afterwards.
  if (FOwnerList) FOwnerList->Remove_ByProperty(this);
}

int TPropertyObject::GetListIndex() const { return FOwnerList ? FOwnerList->IndexOfProperty(this) : -1; }

TPropertyObject* TPropertyObject::DuplicateProperty(TPropertyList& aDestination, bool aSetParentObject) const {
  TPropertyObject* copy = aDestination.CopyItem(this);
  // Sets the parent in both cases, so a copy without the flag refers to no parent at all.
  if (copy) copy->SetParentObject(aSetParentObject ? ParentObject() : nullptr);
  return copy;
}

// Borrows the copying of the list version: the copy is made in a temporary list and then released
// from it without being freed.
std::unique_ptr<TPropertyObject> TPropertyObject::DuplicateProperty(bool aSetParentObject) const {
  TPropertyList temporary;
  if (!DuplicateProperty(temporary, aSetParentObject)) return nullptr;
  auto items = temporary.ClearListOnly();
  // The temporary list dies on return, so the copy must not keep pointing at it.
  items.front()->FOwnerList = nullptr;
  return std::move(items.front());
}

int TPropertyObject::GetSaveSize() const {
  return TCustomPropertyObject::GetSaveSize() + 23 + static_cast<int>(FName.size());
}

void TPropertyObject::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  aStream.WriteByte(cTagPropertyBegin);
  TCustomPropertyObject::SaveTo_Stream(aStream, aVersion);
  WriteSmallInt(aStream, FPropSortOrder);
  WriteUniString(aStream, FName, aVersion);
  aStream.WriteInt32(FExternFormatID);
  aStream.WriteInt32(FPropSecurityValue);
  aStream.WriteInt32(FSourceConditionPropID);
  aStream.WriteInt32(static_cast<std::int32_t>(FPropertyStatus));
  aStream.WriteByte(cTagPropertyEnd);
}

// Expects the stream behind the begin tag and the kind byte. The fields without a version check
// are in the record of each version.
void TPropertyObject::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TCustomPropertyObject::LoadFrom_Stream(aStream, aVersion);
  FPropSortOrder = aVersion >= 3 ? ReadSmallInt(aStream) : std::int16_t{0};
  ReadUniString(aStream, FName, aVersion);
  FExternFormatID = aStream.ReadInt32();
  FPropSecurityValue = aStream.ReadInt32();
  FSourceConditionPropID = 0;
  FPropertyStatus = 0;
  if (aVersion >= 11) {
    FSourceConditionPropID = aStream.ReadInt32();
    FPropertyStatus = static_cast<std::uint32_t>(aStream.ReadInt32());
  }
  if (aVersion >= 12 && aVersion <= 14) LoadFormerSourceFields(aStream, aVersion);
  // This byte is normally the end tag. A legacy block stands in front of it instead, and then the
  // end tag is one byte further on.
  if (aStream.ReadByte() == cTagLegacyBlock) {
    SkipLegacyObjectBlock(aStream, aVersion);
    aStream.ReadByte();  // the end tag
  }
}

// Reads 5 bytes for version 12, 6 for version 13 and 10 for version 14. If all values are 0, the
// setters create no table.
void TPropertyObject::LoadFormerSourceFields(TUniMemoryStream& aStream, int aVersion) {
  const std::int32_t sourceID = aStream.ReadInt32();
  const std::uint8_t sourceID2 = aStream.ReadByte();
  const std::uint8_t objectArt = aVersion >= 13 ? aStream.ReadByte() : std::uint8_t{0};
  const std::int32_t queryCommand = aVersion == 14 ? aStream.ReadInt32() : 0;
  // Loading stores as read: the status bits come from the record, not from these setters.
  const std::uint8_t status = StatusDef();
  SetPropSourceIDex(1, sourceID);
  SetPropSourceID2ex(1, sourceID2);
  SetPropSourceObjectArtex(1, objectArt);
  SetQueryCommandex(1, queryCommand);
  // The setters above may have raised Changed. With a loaded status of 8 they turn it into 9, and
  // this line brings back 8.
  PutStatusBit(cBitChanged, (status & 1u) != 0);
}

}  // namespace korvant
