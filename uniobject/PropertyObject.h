#pragma once
// The common base of every property (TCustomPropertyObject) and the full property with a name,
// sort order and visibility condition (TPropertyObject). Properties are owned by a property list
// (or by a caller's std::unique_ptr while they stand alone); the parent object and the source
// property are plain references.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/ValueTypes.h"
#include "uniobject/NumberLists2D.h"
#include "uniobject/PropertyKinds.h"
#include "uniobject/UniLoadPool.h"
#include "uniobject/UniMemoryStream.h"

namespace korvant {

class TUniversalObject;
class TPropertyList;

// 1 January 2000, 00:00: the time stamp of an item never updated by a server.
inline constexpr double cDefaultLastUpdate = 36526.0;

// Record tags of the full property and the property-list section.
inline constexpr std::uint8_t cTagPropertyListBegin = 5;
inline constexpr std::uint8_t cTagPropertyListEnd = 6;
inline constexpr std::uint8_t cTagPropertyBegin = 7;
inline constexpr std::uint8_t cTagPropertyEnd = 8;
inline constexpr std::uint8_t cTagLegacyBlock = 20;

class TCustomPropertyObject {
 public:
  KORVANT_UNI_POOLED_NODE
  using TGetValueAsStringEvent = std::function<void(TCustomPropertyObject* aSender, std::u16string& aValue)>;

  virtual ~TCustomPropertyObject();
  TCustomPropertyObject(const TCustomPropertyObject&) = delete;
  TCustomPropertyObject& operator=(const TCustomPropertyObject&) = delete;

  TUniversalObject* ParentObject() const { return FParentObject; }
  void SetParentObject(TUniversalObject* aValue) { FParentObject = aValue; }
  TCustomPropertyObject* SourceProperty() const { return FSourceProperty; }
  void SetSourceProperty(TCustomPropertyObject* aValue) { FSourceProperty = aValue; }
  std::int32_t ID() const { return FID; }
  void SetID(std::int32_t aValue);
  TPropertyKind PropertyKind() const { return FPropertyKind; }
  TServerInfo PropServerInfo() const { return FPropServerInfo; }
  void SetPropServerInfo(TServerInfo aValue) { FPropServerInfo = aValue; }
  std::uint8_t StatusDef() const { return FStatusDef; }
  bool Status_Changed() const { return StatusBit(cBitChanged); }
  void SetStatus_Changed(bool aValue) { PutStatusBit(cBitChanged, aValue); }
  bool Status_Deleted() const { return StatusBit(cBitDeleted); }
  void SetStatus_Deleted(bool aValue);
  bool Empty() const { return StatusBit(cBitEmpty); }
  void SetEmpty(bool aValue);
  bool Status_New() const { return StatusBit(cBitNew); }
  void SetStatus_New(bool aValue) { PutStatusBit(cBitNew, aValue); }
  TDateTime LastUpdate() const { return FLastUpdate; }
  void SetLastUpdate(TDateTime aValue) { FLastUpdate = aValue; }
  std::int16_t UpdateNr() const { return FUpdateNr; }
  void SetUpdateNr(std::int16_t aValue) { FUpdateNr = aValue; }
  std::uint32_t PropStatus() const { return FPropStatus; }
  // Bits 0 to 31; other indexes answer false and change nothing.
  bool GetPropStatusBit(int aIndex) const;
  void SetPropStatusBit(int aIndex, bool aValue);
  const TIntegerList2D* InternPSList() const { return FInternPSList.get(); }

  TGetValueAsStringEvent OnGetValueAsString;

  // Clears New, Changed and Deleted; Empty stays. The flags matter to the table kinds only.
  virtual void ResetStatus(bool aReset_Without_TableValues, bool aResetMultiListPropValues);
  virtual bool HasPropertyServerInfo(TServerInfos aServerInfos) const;
  void DeletePropSourceValues(std::int32_t aDataDef);

  virtual int GetSaveSize() const;
  // The kind byte and the common fields; the record tag is written by the derived record.
  virtual void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const;
  // Reads what follows the kind byte, which the list has consumed.
  virtual void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion);
  // -2: the values cannot be compared.
  virtual int CompareValue(const TCustomPropertyObject* aValueToCompare) const;
  virtual bool AssignValue(const TCustomPropertyObject* aSource);
  virtual std::u16string GetValueAsString() const = 0;

 protected:
  TCustomPropertyObject(TPropertyKind aKind, TUniversalObject* aParentObject);

  // The cell of the data definition's row in a column, 0 without table or row.
  std::int32_t GetPSValue(std::int32_t aDataDef, int aCol) const;
  // Creates table and row on demand (not for a 0 that would only add zeros) and marks changed.
  void SetPSValue(std::int32_t aDataDef, int aCol, std::int32_t aValue, int aColCount);
  // Deep copy of the source's table; none when the source has none.
  void CopyPSList(const TCustomPropertyObject& aSource);
  // The common fields of Assign: ID, server verdict, update stamp and number, flags, status, table.
  void AssignCommon(const TCustomPropertyObject& aSource);
  // Columns of a table that a load creates.
  virtual int PSColumnCount() const { return 5; }
  // Passes the text to OnGetValueAsString, which may replace it.
  std::u16string ReportValueText(std::u16string aText) const;

  // Loading stores as read, without the change mark of the setters.
  void SetPropStatusRaw(std::uint32_t aValue) { FPropStatus = aValue; }
  void SetIDRaw(std::int32_t aValue) { FID = aValue; }
  bool StatusBit(int aBit) const { return ((FStatusDef >> aBit) & 1u) != 0; }
  void PutStatusBit(int aBit, bool aValue);

  static constexpr int cBitChanged = 0;
  static constexpr int cBitDeleted = 1;
  static constexpr int cBitEmpty = 2;
  static constexpr int cBitNew = 3;

 private:
  TUniversalObject* FParentObject = nullptr;
  TCustomPropertyObject* FSourceProperty = nullptr;
  std::int32_t FID = 0;
  TPropertyKind FPropertyKind;
  TServerInfo FPropServerInfo = TServerInfo::siNone;
  std::uint8_t FStatusDef = 0;
  TDateTime FLastUpdate{cDefaultLastUpdate};
  std::int16_t FUpdateNr = 0;
  std::uint32_t FPropStatus = 0;
  std::unique_ptr<TIntegerList2D> FInternPSList;
};

class TPropertyObject : public TCustomPropertyObject {
 public:
  ~TPropertyObject() override;

  const std::u16string& Name() const { return FName; }
  void SetName(std::u16string_view aValue);
  std::int32_t ExternFormatID() const { return FExternFormatID; }
  void SetExternFormatID(std::int32_t aValue);
  std::int32_t PropSecurityValue() const { return FPropSecurityValue; }
  void SetPropSecurityValue(std::int32_t aValue);
  std::int16_t PropSortOrder() const { return FPropSortOrder; }
  void SetPropSortOrder(std::int16_t aValue);
  std::int32_t SourceConditionPropID() const { return FSourceConditionPropID; }
  void SetSourceConditionPropID(std::int32_t aValue);
  std::uint32_t PropertyStatus_AsInteger() const { return FPropertyStatus; }
  void SetPropertyStatus_AsInteger(std::uint32_t aValue) { FPropertyStatus = aValue; }
  bool GetPropertyStatusBit(int aIndex) const;
  void SetPropertyStatusBit(int aIndex, bool aValue);

  // The property-source table: columns 1 to 4 of the data definition's row.
  std::int32_t GetPropSourceIDex(std::int32_t aDataDef) const { return GetPSValue(aDataDef, 1); }
  std::int32_t GetPropSourceID2ex(std::int32_t aDataDef) const { return GetPSValue(aDataDef, 2); }
  std::int32_t GetPropSourceObjectArtex(std::int32_t aDataDef) const { return GetPSValue(aDataDef, 3); }
  std::int32_t GetQueryCommandex(std::int32_t aDataDef) const { return GetPSValue(aDataDef, 4); }
  void SetPropSourceIDex(std::int32_t aDataDef, std::int32_t aValue) { SetPSValue(aDataDef, 1, aValue, 5); }
  void SetPropSourceID2ex(std::int32_t aDataDef, std::uint8_t aValue) { SetPSValue(aDataDef, 2, aValue, 5); }
  void SetPropSourceObjectArtex(std::int32_t aDataDef, std::uint8_t aValue) { SetPSValue(aDataDef, 3, aValue, 5); }
  void SetQueryCommandex(std::int32_t aDataDef, std::int32_t aValue) { SetPSValue(aDataDef, 4, aValue, 5); }

  // Copies the definition (not parent, source, kind or event); kinds add their value.
  virtual void Assign(const TPropertyObject& aSource);
  std::u16string GetValueAsString() const override;
  // Number kinds answer their value or limit; others set aSuccess false and answer 0.
  virtual double GetValueAsDouble(bool& aSuccess) const;
  virtual double GetMinValueAsDouble(bool& aSuccess) const;
  virtual double GetMaxValueAsDouble(bool& aSuccess) const;
  bool IsPropertyToView() const;
  virtual bool HasProperty_NegativeUnitID() const { return false; }
  virtual bool HasPropertyChanges(TSearchTyp aSearchTyp) const;

  // The list that owns this property, set by the list; nullptr while it stands alone.
  TPropertyList* OwnerList() const { return FOwnerList; }
  // Removes the property from its list, which frees it: nothing of it may be touched afterwards.
  // A property that stands alone is freed by its owner, so the call does nothing then.
  void Delete();
  int GetListIndex() const;
  // A copy in aDestination (which owns it); the copy's parent is ours with aSetParentObject.
  TPropertyObject* DuplicateProperty(TPropertyList& aDestination, bool aSetParentObject) const;
  // A copy that stands alone, owned by the caller.
  std::unique_ptr<TPropertyObject> DuplicateProperty(bool aSetParentObject) const;
  virtual void SetSourcePropertyNil() { SetSourceProperty(nullptr); }

  int GetSaveSize() const override;
  // Tag 7, the common fields, the definition, the end tag 8; kinds append their value.
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;

 protected:
  TPropertyObject(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParentObject, TPropertyKind aKind);

 private:
  friend class TPropertyList;
  // Reads the former source fields of the versions 12 to 14 into the row of key 1.
  void LoadFormerSourceFields(TUniMemoryStream& aStream, int aVersion);

  std::u16string FName;
  std::int32_t FExternFormatID = 0;
  std::int32_t FPropSecurityValue = 0;
  std::int16_t FPropSortOrder = 0;
  std::int32_t FSourceConditionPropID = 0;
  std::uint32_t FPropertyStatus = 0;
  TPropertyList* FOwnerList = nullptr;
};

// Creates the class of a kind, or answers nullptr for the kinds that create nothing (24 to 26).
// Kinds that have no class throw with the reason. The one table of kinds and classes.
std::unique_ptr<TPropertyObject> CreatePropertyClass(TPropertyKind aKind, std::int32_t aID, std::u16string_view aName,
                                                     TUniversalObject* aParentObject);

}  // namespace korvant
