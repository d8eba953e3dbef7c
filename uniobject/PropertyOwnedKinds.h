#pragma once
// The kinds whose value is a record or an owned object rather than one number or text: error
// records, links to constructions of a drawing, pictures, raw byte streams and choices among the
// rows of another object's table. None of them has limits; apart from the choice none takes a
// value from another property or compares.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "uniobject/NumberLists.h"
#include "uniobject/PropertyListShort.h"
#include "uniobject/PropertyObject.h"
#include "uniobject/UniStreamRecords.h"

namespace korvant {

class TUniversalList;
class TUniversalSaveList;

// ----- Error --------------------------------------------------------------------------------------

class TPr_Error final : public TPropertyObject {
 public:
  // ID 999, name "Fehler".
  explicit TPr_Error(TUniversalObject* aParent);

  std::int32_t FehlerNummer = 0;
  std::uint8_t Schweregrad = 0;
  std::u16string Sender;
  std::uint8_t FehlerObjektOrt = 0;
  std::int32_t FehlerObjektIndex = 0;
  std::u16string FehlermeldungEinfach;
  std::u16string FehlermeldungErweitert;

  std::u16string GetValueAsString() const override;
  void Assign(const TPropertyObject& aSource) override;
  int GetSaveSize() const override;
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;
};

// ----- Graphic link -------------------------------------------------------------------------------

// The fields of a graphic link besides its construction list, shared by full and short.
struct TGraphicLinkFields {
  std::int32_t ZeichnungsID = 0;
  std::int32_t LinkPropertyPageID = 0;
  std::uint8_t Priority = 0;
  std::uint8_t GraphicTyp = 0;
  std::uint8_t ZeichnungsPriority = 0;
  std::int32_t PrefValue1 = 0;
  std::uint8_t GraphicStatus = 0;
};

// The value of a graphic link, full or short: the drawing, its constructions and their display.
class TGraphicLinkValue {
 public:
  virtual ~TGraphicLinkValue() = default;

  // The list itself is open to change; every change marks the property changed.
  const TIntegerList& ConstructionIDList() const { return FConstructionIDList; }
  TIntegerList& ConstructionIDList() { return FConstructionIDList; }
  // The first ID, 0 for an empty list; writing leaves the list holding only the ID.
  std::int32_t ConstructionID() const;
  void SetConstructionID(std::int32_t aValue);
  std::int32_t ZeichnungsID() const { return FFields.ZeichnungsID; }
  void SetZeichnungsID(std::int32_t aValue);
  std::int32_t LinkPropertyPageID() const { return FFields.LinkPropertyPageID; }
  void SetLinkPropertyPageID(std::int32_t aValue);
  std::uint8_t Priority() const { return FFields.Priority; }
  void SetPriority(std::uint8_t aValue);
  std::uint8_t GraphicTyp() const { return FFields.GraphicTyp; }
  void SetGraphicTyp(std::uint8_t aValue);
  std::uint8_t ZeichnungsPriority() const { return FFields.ZeichnungsPriority; }
  void SetZeichnungsPriority(std::uint8_t aValue);
  std::int32_t PrefValue1() const { return FFields.PrefValue1; }
  void SetPrefValue1(std::int32_t aValue);
  // The status byte and its bits 0 to 7 are stored without the change mark; other indexes read
  // false and set nothing.
  std::uint8_t GraphicStatus_AsByte() const { return FFields.GraphicStatus; }
  void SetGraphicStatus_AsByte(std::uint8_t aValue) { FFields.GraphicStatus = aValue; }
  bool GetGraphicStatusBit(std::uint8_t aIndex) const;
  void SetGraphicStatusBit(std::uint8_t aIndex, bool aValue);
  const TGraphicLinkFields& Fields() const { return FFields; }

 protected:
  // Every change of the construction list marks the owning property changed.
  explicit TGraphicLinkValue(TCustomPropertyObject& aOwner);
  void AssignLink(const TGraphicLinkValue& aSource);
  int LinkSaveSize() const { return 16 + FConstructionIDList.GetSaveSize(); }
  void SaveLink(TUniMemoryStream& aStream) const;
  void LoadLink(TUniMemoryStream& aStream, int aVersion);

 private:
  void MarkChanged() { FOwner.SetStatus_Changed(true); }

  TCustomPropertyObject& FOwner;
  TGraphicLinkFields FFields;
  TIntegerList FConstructionIDList;
};

class TPr_GraphicLink final : public TPropertyObject, public TGraphicLinkValue {
 public:
  // Created with an empty name.
  TPr_GraphicLink(std::int32_t aID, TUniversalObject* aParent);

  std::u16string GetValueAsString() const override;
  void Assign(const TPropertyObject& aSource) override;
  int GetSaveSize() const override { return TPropertyObject::GetSaveSize() + LinkSaveSize(); }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;
};

class TPr_GraphicLink_Short final : public TPropertyObject_Short, public TGraphicLinkValue {
 public:
  TPr_GraphicLink_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent);

  // The construction list and fields of the source graphic link.
  void SetStandardValue() override;
  std::u16string GetValueAsString() const override;
  void Assign(const TPropertyObject_Short& aSource) override;
  int GetSaveSize() const override { return TPropertyObject_Short::GetSaveSize() + LinkSaveSize(); }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;
};

// ----- Image --------------------------------------------------------------------------------------

// The class byte of a graphic in the picture record (TUniPicture::ClassByte).
inline constexpr std::uint8_t cGraphicBitmap = 1;
inline constexpr std::uint8_t cGraphicMetafile = 2;
inline constexpr std::uint8_t cGraphicJpeg = 3;
inline constexpr std::uint8_t cGraphicIcon = 4;
inline constexpr std::uint8_t cGraphicOther = 10;

// The picture of an image, full or short.
class TImageValue {
 public:
  virtual ~TImageValue() = default;
  // nullptr: no picture.
  const TUniPicture* Value_Image() const { return FValue.get(); }
  // A copy of the picture (an empty picture for nullptr); marks changed.
  void SetValue_Image(const TUniPicture* aValue);
  // Reads a picture record from the stream's position; false, and no picture, on any failure.
  // Neither transfer marks the property changed.
  bool SetValue_ImageAsStream(TUniMemoryStream& aNewValueAsStream);
  // Empties the stream and writes the picture record into it.
  void GetValue_ImageAsStream(TUniMemoryStream& aStream) const;

 protected:
  explicit TImageValue(TCustomPropertyObject& aOwner) : FOwner(aOwner) {}
  void AssignPicture(const TImageValue& aSource);
  void SavePicture(TUniMemoryStream& aStream) const { WritePicture(aStream, Value_Image()); }
  void LoadPicture(TUniMemoryStream& aStream) { ReadPicture(aStream, FValue); }

 private:
  TCustomPropertyObject& FOwner;
  std::unique_ptr<TUniPicture> FValue;
};

class TPr_Image final : public TPropertyObject, public TImageValue {
 public:
  TPr_Image(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent);

  std::int32_t FormatDef() const { return FFormatDef; }
  void SetFormatDef(std::int32_t aValue);
  std::uint16_t MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(std::uint16_t aValue);
  std::uint16_t MaxHeight() const { return FMaxHeight; }
  void SetMaxHeight(std::uint16_t aValue);

  std::u16string GetValueAsString() const override;
  void Assign(const TPropertyObject& aSource) override;
  // The picture's bytes are not counted.
  int GetSaveSize() const override { return TPropertyObject::GetSaveSize() + 12; }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;

 private:
  std::int32_t FFormatDef = 0;
  std::uint16_t FMaxWidth = 35;
  std::uint16_t FMaxHeight = 45;
};

class TPr_Image_Short final : public TPropertyObject_Short, public TImageValue {
 public:
  TPr_Image_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent);

  // A copy of the source image's picture; marks changed.
  void SetStandardValue() override;
  std::u16string GetValueAsString() const override;
  void Assign(const TPropertyObject_Short& aSource) override;
  int GetSaveSize() const override { return TPropertyObject_Short::GetSaveSize() + 4; }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;
};

// ----- Stream -------------------------------------------------------------------------------------

// The byte stream of a stream property, full or short.
class TStreamValue {
 public:
  virtual ~TStreamValue() = default;
  // nullptr: no stream.
  const TUniMemoryStream* Value_Stream() const { return FValue.get(); }
  // Frees the own stream; keeps a copy of the given stream's whole content (none for nullptr).
  // Marks changed either way.
  void SetValue_Stream(const TUniMemoryStream* aValue);
  // The own stream, created empty when there is none.
  TUniMemoryStream& PrepareStream();

 protected:
  explicit TStreamValue(TCustomPropertyObject& aOwner) : FOwner(aOwner) {}
  // Moves the source's stream here when the source's list asks to move streams, else copies it.
  void AssignStream(const TStreamValue& aSource, const TCustomPropertyObject& aSourceProperty);
  std::unique_ptr<TUniMemoryStream> TakeStream() { return std::move(FValue); }
  void PutStream(std::unique_ptr<TUniMemoryStream> aValue) { FValue = std::move(aValue); }
  int StreamSaveSize() const { return FValue ? static_cast<int>(FValue->Size()) : 0; }
  void SaveStream(TUniMemoryStream& aStream) const;
  // Answers the stored size; a negative size or an exhausted source leaves no stream.
  int LoadStream(TUniMemoryStream& aStream);

 private:
  TCustomPropertyObject& FOwner;
  std::unique_ptr<TUniMemoryStream> FValue;
};

class TPr_Stream final : public TPropertyObject, public TStreamValue {
 public:
  TPr_Stream(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent);

  // Always moves the source's stream here, whatever its list's mode; the rest as Assign.
  void AssignEx(TPr_Stream& aSource);
  std::u16string GetValueAsString() const override;
  void Assign(const TPropertyObject& aSource) override;
  int GetSaveSize() const override { return TPropertyObject::GetSaveSize() + StreamSaveSize(); }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  // A stored size of 0 gives an empty stream.
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;
};

class TPr_Stream_Short final : public TPropertyObject_Short, public TStreamValue {
 public:
  TPr_Stream_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent);

  // A copy of the source stream property's stream; marks changed.
  void SetStandardValue() override;
  std::u16string GetValueAsString() const override;
  void Assign(const TPropertyObject_Short& aSource) override;
  int GetSaveSize() const override { return TPropertyObject_Short::GetSaveSize() + StreamSaveSize(); }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  // A stored size of 0 gives no stream.
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;
};

// ----- Choice -------------------------------------------------------------------------------------

// Entries of a combo box: the display text and the row it stands for.
using TComboItems = std::vector<std::pair<std::u16string, TRowPropertyList_Short*>>;
// Turns a short value into display text; supplied by the caller.
using TShortPropertyValue_To_FormatedStringProc = std::function<std::u16string(const TPropertyObject_Short*)>;

// What a chooser's first short value offers a choice: its rows as combo entries. The short table
// value implements it.
class TComboItemSource {
 public:
  virtual ~TComboItemSource() = default;
  // Appends one entry per row; answers the index of the row with the ID aChoosedID (the last one
  // when several), -1 when none.
  virtual int UpdateColComboItems(TComboItems& aCbxItems, std::int32_t aChoosedID,
                                  const TShortPropertyValue_To_FormatedStringProc& aShortPropValueToString) const = 0;
};

// The ID list of a choice, full (the default choice) or short (the choice made).
class TChoiceIDs {
 public:
  virtual ~TChoiceIDs() = default;
  // The list itself is open to change; every change marks the property changed.
  const TIntegerList& IDList() const { return FIDs; }
  TIntegerList& IDList() { return FIDs; }
  // The first ID, 0 for an empty list; writing leaves the list holding only the ID.
  std::int32_t FirstID() const { return FIDs.Count() > 0 ? FIDs.At(0) : 0; }
  void SetFirstID(std::int32_t aValue);

 protected:
  // Every change of the list marks the owning property changed.
  explicit TChoiceIDs(TCustomPropertyObject& aOwner);
  // Takes the list of a full or short choice; false for any other source.
  bool AssignIDsFrom(const TCustomPropertyObject* aSource);
  void AssignIDs(const TIntegerList& aSource) { FIDs.Assign(&aSource); }
  void SaveIDs(TUniMemoryStream& aStream) const { FIDs.SaveTo_MemoryStream(aStream, false); }
  // Before format 11 one ID stood in place of the list.
  void LoadIDs(TUniMemoryStream& aStream, int aVersion);

 private:
  TIntegerList FIDs;
};

class TPr_Choose final : public TPropertyObject, public TChoiceIDs {
 public:
  TPr_Choose(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent);

  std::int32_t ChooseObjectID() const { return FChooseObjectID; }
  void SetChooseObjectID(std::int32_t aValue);
  TUniversalObject* ChooseObjectRef() const { return FChooseObjectRef; }
  void SetChooseObjectRef(TUniversalObject* aValue) { FChooseObjectRef = aValue; }
  const TIntegerList& DefaultValueIDList() const { return IDList(); }
  TIntegerList& DefaultValueIDList() { return IDList(); }
  std::int32_t DefaultValueID() const { return FirstID(); }
  void SetDefaultValueID(std::int32_t aValue) { SetFirstID(aValue); }

  // The chooser: the object of the list with the ID ChooseObjectID, or nullptr.
  void UpdateObjectRef(const TUniversalList& aChooseObjectUniList);
  // Fills the items with the chooser's rows; answers the index of the row aChoosedID or -1.
  // A missing chooser is warned about and leaves the items empty; a chooser whose first short
  // value is no table throws std::bad_cast.
  int UpdateComboItems(TComboItems* aItems, const TUniversalList* aChooseObjectUniList, std::int32_t aChoosedID,
                       const TShortPropertyValue_To_FormatedStringProc& aShortPropValueToString);
  // Always empty: the choice has no text of its own.
  std::u16string GetChoosedText(const TUniversalList* aChooseObjectUniList) const;

  std::u16string GetValueAsString() const override;
  bool AssignValue(const TCustomPropertyObject* aSource) override { return AssignIDsFrom(aSource); }
  void Assign(const TPropertyObject& aSource) override;
  int GetSaveSize() const override { return TPropertyObject::GetSaveSize() + 4 + IDList().GetSaveSize(); }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;

 private:
  std::int32_t FChooseObjectID = 0;
  TUniversalObject* FChooseObjectRef = nullptr;
};

class TPr_Choose_Short final : public TPropertyObject_Short, public TChoiceIDs {
 public:
  TPr_Choose_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent);

  const TIntegerList& ValueIDList() const { return IDList(); }
  TIntegerList& ValueIDList() { return IDList(); }
  std::int32_t ValueID() const { return FirstID(); }
  void SetValueID(std::int32_t aValue) { SetFirstID(aValue); }
  TPropertyObject_Short* SourceValueRef() const { return FSourceValueRef; }
  void SetSourceValueRef(TPropertyObject_Short* aValue) { FSourceValueRef = aValue; }

  // The source choice's default list.
  void SetStandardValue() override;
  // 0 for another short choice with the same IDs in the same order, -1 otherwise; -2 for
  // any other class.
  int CompareValue(const TCustomPropertyObject* aValueToCompare) const override;
  std::u16string GetValueAsString() const override;
  bool AssignValue(const TCustomPropertyObject* aSource) override { return AssignIDsFrom(aSource); }
  void Assign(const TPropertyObject_Short& aSource) override;
  int GetSaveSize() const override { return TPropertyObject_Short::GetSaveSize() + IDList().GetSaveSize(); }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;

 private:
  TPropertyObject_Short* FSourceValueRef = nullptr;
};

// ----- Multi-list ---------------------------------------------------------------------------------

// Tag of the universal list's section and the end tag of a multi-list record.
inline constexpr std::uint8_t cTagUniListSection = 1;
inline constexpr std::uint8_t cTagMultiListEnd = 26;

// The bundle of lists of a multi-list, full or short: each list absent until prepared.
class TMultiListValue {
 public:
  TMultiListValue();
  virtual ~TMultiListValue();

  TUniversalList* Value_UniList() const { return FUniListValue.get(); }
  TIntegerList* Value_IntegerList() const { return FIntegerListValue.get(); }
  TIntegerList2D* Value_IntegerList2D() const { return FIntegerList2DValue.get(); }
  TDoubleList* Value_DoubleList() const { return FDoubleListValue.get(); }
  TDoubleList2D* Value_DoubleList2D() const { return FDoubleList2DValue.get(); }
  TIntegerDoubleList* Value_IntegerDoubleList() const { return FIntegerDoubleValue.get(); }

  // Each answers its list, created when absent (the universal list without parent object; a
  // two-dimensional list with aCountOfCol columns, which only matters at creation).
  TUniversalList& PrepareUniList();
  TIntegerList& PrepareIntegerList();
  TIntegerList2D& PrepareIntegerList2D(int aCountOfCol);
  TDoubleList& PrepareDoubleList();
  TDoubleList2D& PrepareDoubleList2D(int aCountOfCol);
  TIntegerDoubleList& PrepareIntegerDoubleList();
  // Resets the status of every object of the universal list.
  void MultiListPropValuesResetStatus();

 protected:
  // Replaces the universal list, freeing the old one and its objects.
  void ReplaceUniList(std::unique_ptr<TUniversalList> aList);
  // Own lists are cleared; each list the source has is prepared and assigned; lists the source
  // lacks stay, empty.
  void AssignLists(const TMultiListValue& aSource);
  int ListsSaveSize() const;
  // Every present list in the fixed order with its own tag, then the end tag.
  void SaveLists(TUniMemoryStream& aStream, int aVersion) const;
  void LoadLists(TUniMemoryStream& aStream, int aVersion);

 private:
  std::unique_ptr<TUniversalList> FUniListValue;
  std::unique_ptr<TIntegerList> FIntegerListValue;
  std::unique_ptr<TIntegerList2D> FIntegerList2DValue;
  std::unique_ptr<TDoubleList> FDoubleListValue;
  std::unique_ptr<TDoubleList2D> FDoubleList2DValue;
  std::unique_ptr<TIntegerDoubleList> FIntegerDoubleValue;
};

class TPr_MultiList final : public TPropertyObject, public TMultiListValue {
 public:
  TPr_MultiList(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent);

  // The lists' objects are reset too when aResetMultiListPropValues.
  void ResetStatus(bool aReset_Without_TableValues, bool aResetMultiListPropValues) override;
  std::u16string GetValueAsString() const override;
  void Assign(const TPropertyObject& aSource) override;
  int GetSaveSize() const override { return TPropertyObject::GetSaveSize() + ListsSaveSize(); }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;
};

class TPr_MultiList_Short final : public TPropertyObject_Short, public TMultiListValue {
 public:
  TPr_MultiList_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent);

  // The universal list as a save list: a list of another class is freed with its objects and a
  // new empty save list (without parent) takes its place.
  TUniversalSaveList& PrepareUniSaveList();

  void ResetStatus(bool aReset_Without_TableValues, bool aResetMultiListPropValues) override;
  std::u16string GetValueAsString() const override;
  void Assign(const TPropertyObject_Short& aSource) override;
  int GetSaveSize() const override { return TPropertyObject_Short::GetSaveSize() + ListsSaveSize(); }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;
};

}  // namespace korvant
