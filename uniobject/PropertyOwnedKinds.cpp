/*
 * Implements property kinds that own more than a plain number or text: error reports, graphic
 * links, pictures, streams, choices and multi-lists. Apart from the error, each kind keeps its
 * value in a separate value class, which a full property and a short property both inherit, so
 * that copying, saving and loading of the value exist once. A record is the record of the property
 * base followed by the value, and loading must go in the same order. A short property can take its
 * starting value from the full property it refers to, through SetStandardValue. Lists inside a
 * value report their changes to the owning property through a callback.
 */
#include "uniobject/PropertyOwnedKinds.h"

#include <typeinfo>

#include "uniobject/UniListServices.h"
#include "uniobject/UniStreamRecords.h"
#include "uniobject/UniversalList.h"

namespace korvant {

namespace {

// Lists without a stream-assign mode copy streams on Assign.
template <class List>
bool ListMovesStreams(const List& aList) {
  // The test runs at compile time on the list type. A type without this member still compiles and
  // answers false.
  if constexpr (requires { aList.ExtendedStreamAssignMode(); })
    return aList.ExtendedStreamAssignMode();
  else
    return false;
}

// Looks at the list that holds the parent object of the source. A property without a parent, or a
// parent outside a list, answers false, and the stream is then copied.
bool SourceListMovesStreams(const TCustomPropertyObject& aSource) {
  const TUniversalObject* parent = aSource.ParentObject();
  const TUniversalList* list = parent ? parent->ParentList() : nullptr;
  return list != nullptr && ListMovesStreams(*list);
}

// The int-list image inside a record: its tag byte is read and not checked.
void LoadIntList(TUniMemoryStream& aStream, TIntegerList& aList) {
  aList.Clear();
  // The byte has to be consumed all the same, because the body starts behind it.
  aStream.ReadByte();
  aList.LoadBodyFrom_MemoryStream(aStream);
}

// Marks the owner changed on every change of the list.
void TieToOwner(TIntegerList& aList, TCustomPropertyObject& aOwner) {
  // The callback holds a reference to the owner. That works because the list is a part of the very
  // object it reports to; a list that outlives its owner must not be tied this way.
  aList.OnChange = [&aOwner](TIntegerList*) { aOwner.SetStatus_Changed(true); };
}

// The universal list's own section (tag 1 ... tag 2); lists without an image of their own cannot
// be written into a multi-list and refuse it.
template <class List>
void SaveUniListSection(List& aList, TUniMemoryStream& aStream, int aVersion) {
  // A list type without SaveTo_Stream still compiles. The refusal comes at run time, and only when
  // a multi-list really holds such a list.
  if constexpr (requires { aList.SaveTo_Stream(aStream, aVersion); })
    aList.SaveTo_Stream(aStream, aVersion);
  else
    throw EUniListWriteError("Die Universalliste der Multiliste kann nicht gespeichert werden.");
}

// Reads the section after its tag 1.
template <class List>
void LoadUniListSection(List& aList, TUniMemoryStream& aStream, int aVersion) {
  // Chosen at compile time like the saving side. The exception is a read error, because the rest
  // of the stream cannot be interpreted without this section.
  if constexpr (requires { aList.LoadFrom_Stream(aStream, aVersion); })
    aList.LoadFrom_Stream(aStream, aVersion);
  else
    throw EStreamReadError("universal list section cannot be read");
}

}  // namespace

// ----- Error --------------------------------------------------------------------------------------

TPr_Error::TPr_Error(TUniversalObject* aParent) : TPropertyObject(999, u"Fehler", aParent, TPropertyKind::pkError) {}

// Shows the simple message; the extended one is reachable only through its field.
std::u16string TPr_Error::GetValueAsString() const { return ReportValueText(FehlermeldungEinfach); }

void TPr_Error::Assign(const TPropertyObject& aSource) {
  // The cast to a reference throws std::bad_cast for another kind, before a field of the target
  // has changed.
  const auto& source = dynamic_cast<const TPr_Error&>(aSource);
  FehlerNummer = source.FehlerNummer;
  Schweregrad = source.Schweregrad;
  Sender = source.Sender;
  FehlerObjektOrt = source.FehlerObjektOrt;
  FehlerObjektIndex = source.FehlerObjektIndex;
  FehlermeldungEinfach = source.FehlermeldungEinfach;
  FehlermeldungErweitert = source.FehlermeldungErweitert;
  TPropertyObject::Assign(source);
}

int TPr_Error::GetSaveSize() const {
  return TPropertyObject::GetSaveSize() + 22 +
         static_cast<int>(Sender.size() + FehlermeldungEinfach.size() + FehlermeldungErweitert.size());
}

// The error fields follow the complete property record, behind its end tag. The order here is the
// order in LoadFrom_Stream, and neither side has a version branch for them.
void TPr_Error::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPropertyObject::SaveTo_Stream(aStream, aVersion);
  aStream.WriteInt32(FehlerNummer);
  aStream.WriteByte(Schweregrad);
  WriteUniString(aStream, Sender, aVersion);
  aStream.WriteByte(FehlerObjektOrt);
  aStream.WriteInt32(FehlerObjektIndex);
  WriteUniString(aStream, FehlermeldungEinfach, aVersion);
  WriteUniString(aStream, FehlermeldungErweitert, aVersion);
}

void TPr_Error::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPropertyObject::LoadFrom_Stream(aStream, aVersion);
  FehlerNummer = aStream.ReadInt32();
  Schweregrad = aStream.ReadByte();
  Sender = ReadUniString(aStream, aVersion);
  FehlerObjektOrt = aStream.ReadByte();
  FehlerObjektIndex = aStream.ReadInt32();
  FehlermeldungEinfach = ReadUniString(aStream, aVersion);
  FehlermeldungErweitert = ReadUniString(aStream, aVersion);
}

// ----- Graphic link -------------------------------------------------------------------------------

TGraphicLinkValue::TGraphicLinkValue(TCustomPropertyObject& aOwner) : FOwner(aOwner) {
  TieToOwner(FConstructionIDList, aOwner);
}

// Answers the first entry only, although the list may hold several. An empty list and a first
// entry of 0 both give 0.
std::int32_t TGraphicLinkValue::ConstructionID() const {
  return FConstructionIDList.Count() > 0 ? FConstructionIDList.At(0) : 0;
}

// Replaces the whole list by one entry, so further constructions are dropped. A 0 is stored as an
// entry too. No MarkChanged is needed, since the list reports through its callback.
void TGraphicLinkValue::SetConstructionID(std::int32_t aValue) {
  FConstructionIDList.Clear();
  FConstructionIDList.NewItem(aValue);
}

void TGraphicLinkValue::SetZeichnungsID(std::int32_t aValue) {
  FFields.ZeichnungsID = aValue;
  MarkChanged();
}

void TGraphicLinkValue::SetLinkPropertyPageID(std::int32_t aValue) {
  FFields.LinkPropertyPageID = aValue;
  MarkChanged();
}

void TGraphicLinkValue::SetPriority(std::uint8_t aValue) {
  FFields.Priority = aValue;
  MarkChanged();
}

void TGraphicLinkValue::SetGraphicTyp(std::uint8_t aValue) {
  FFields.GraphicTyp = aValue;
  MarkChanged();
}

void TGraphicLinkValue::SetZeichnungsPriority(std::uint8_t aValue) {
  FFields.ZeichnungsPriority = aValue;
  MarkChanged();
}

void TGraphicLinkValue::SetPrefValue1(std::int32_t aValue) {
  FFields.PrefValue1 = aValue;
  MarkChanged();
}

// The index is unsigned, so the upper bound is enough. With a status of 5, bits 0 and 2 answer
// true.
bool TGraphicLinkValue::GetGraphicStatusBit(std::uint8_t aIndex) const {
  return aIndex <= 7 && ((FFields.GraphicStatus >> aIndex) & 1u) != 0;
}

// Indexes above 7 would fall outside the byte and are ignored. Unlike the field setters above,
// this does not call MarkChanged.
void TGraphicLinkValue::SetGraphicStatusBit(std::uint8_t aIndex, bool aValue) {
  if (aIndex > 7) return;
  const auto mask = static_cast<std::uint8_t>(1u << aIndex);
  FFields.GraphicStatus = static_cast<std::uint8_t>(aValue ? FFields.GraphicStatus | mask : FFields.GraphicStatus & ~mask);
}

// Takes the value part only, which lets a full link, a short link and SetStandardValue share it.
// The plain fields are copied as one struct, so a field added to TGraphicLinkFields is covered
// here but not in SaveLink and LoadLink.
void TGraphicLinkValue::AssignLink(const TGraphicLinkValue& aSource) {
  FConstructionIDList.Assign(&aSource.FConstructionIDList);
  FFields = aSource.FFields;
}

// Writes 16 bytes of fixed fields and then the list image. This is the layout that LoadLink reads
// from version 11 on, so the two must change together.
void TGraphicLinkValue::SaveLink(TUniMemoryStream& aStream) const {
  aStream.WriteInt32(FFields.ZeichnungsID);
  aStream.WriteInt32(FFields.LinkPropertyPageID);
  aStream.WriteByte(FFields.Priority);
  aStream.WriteByte(FFields.GraphicTyp);
  aStream.WriteByte(FFields.ZeichnungsPriority);
  aStream.WriteInt32(FFields.PrefValue1);
  aStream.WriteByte(FFields.GraphicStatus);
  FConstructionIDList.SaveTo_MemoryStream(aStream, false);
}

void TGraphicLinkValue::LoadLink(TUniMemoryStream& aStream, int aVersion) {
  // Older records lack some of the fields. Resetting first gives those their defaults instead of
  // values from an earlier load.
  FFields = TGraphicLinkFields{};
  FConstructionIDList.Clear();
  if (aVersion >= 11) {
    FFields.ZeichnungsID = aStream.ReadInt32();
    FFields.LinkPropertyPageID = aStream.ReadInt32();
    FFields.Priority = aStream.ReadByte();
    FFields.GraphicTyp = aStream.ReadByte();
    FFields.ZeichnungsPriority = aStream.ReadByte();
    FFields.PrefValue1 = aStream.ReadInt32();
    FFields.GraphicStatus = aStream.ReadByte();
    LoadIntList(aStream, FConstructionIDList);
    return;
  }
  // Older links pointed at one construction.
  const std::int32_t constructionID = aStream.ReadInt32();
  // The older fixed part is 10 bytes, or 14 from version 9 on with the page ID. Status, drawing
  // priority and preference value are not in it and keep their defaults.
  FFields.ZeichnungsID = aStream.ReadInt32();
  if (aVersion >= 9) FFields.LinkPropertyPageID = aStream.ReadInt32();
  FFields.Priority = aStream.ReadByte();
  FFields.GraphicTyp = aStream.ReadByte();
  // The list takes the one ID without marking the property changed.
  FConstructionIDList.OnChange = nullptr;
  FConstructionIDList.NewItem(constructionID);
  // Puts the callback back, as later edits of the list would otherwise not mark the property. The
  // stream reads are finished before it is taken off, so a failing read cannot leave the list
  // untied.
  TieToOwner(FConstructionIDList, FOwner);
}

// The property hands itself over as owner, so changes to the link value mark this very property.
TPr_GraphicLink::TPr_GraphicLink(std::int32_t aID, TUniversalObject* aParent)
    : TPropertyObject(aID, u"", aParent, TPropertyKind::pkGraphicLink), TGraphicLinkValue(static_cast<TCustomPropertyObject&>(*this)) {}

std::u16string TPr_GraphicLink::GetValueAsString() const { return ReportValueText(u"Grafikverknüpfung"); }

// The value goes first and the base second: the base copies the status byte of the source, which
// replaces a Changed bit that the construction list may have raised meanwhile. A source of another
// kind throws std::bad_cast before anything is copied.
void TPr_GraphicLink::Assign(const TPropertyObject& aSource) {
  AssignLink(dynamic_cast<const TPr_GraphicLink&>(aSource));
  TPropertyObject::Assign(aSource);
}

void TPr_GraphicLink::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPropertyObject::SaveTo_Stream(aStream, aVersion);
  SaveLink(aStream);
}

void TPr_GraphicLink::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  // The base reads up to and including the end tag of the property record, and the link begins
  // right behind it.
  TPropertyObject::LoadFrom_Stream(aStream, aVersion);
  LoadLink(aStream, aVersion);
}

TPr_GraphicLink_Short::TPr_GraphicLink_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent)
    : TPropertyObject_Short(aSourceProperty, aParent, TPropertyKind::pkGraphicLink), TGraphicLinkValue(static_cast<TCustomPropertyObject&>(*this)) {}

// If the source property is missing or of another kind, the cast gives nullptr and the present
// value stays.
void TPr_GraphicLink_Short::SetStandardValue() {
  if (const auto* source = dynamic_cast<const TPr_GraphicLink*>(SourceProperty())) AssignLink(*source);
}

std::u16string TPr_GraphicLink_Short::GetValueAsString() const { return ReportValueText(u"Grafikverknüpfung"); }

void TPr_GraphicLink_Short::Assign(const TPropertyObject_Short& aSource) {
  AssignLink(dynamic_cast<const TPr_GraphicLink_Short&>(aSource));
  TPropertyObject_Short::Assign(aSource);
}

// Same value layout as the full link, but behind the record of the short property.
void TPr_GraphicLink_Short::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPropertyObject_Short::SaveTo_Stream(aStream, aVersion);
  SaveLink(aStream);
}

void TPr_GraphicLink_Short::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPropertyObject_Short::LoadFrom_Stream(aStream, aVersion);
  LoadLink(aStream, aVersion);
}

// ----- Image --------------------------------------------------------------------------------------

void TImageValue::SetValue_Image(const TUniPicture* aValue) {
  // Makes a deep copy, so the caller keeps its picture. A null argument stores an empty picture
  // rather than no object.
  FValue = aValue ? std::make_unique<TUniPicture>(*aValue) : std::make_unique<TUniPicture>();
  FOwner.SetStatus_Changed(true);
}

// Answers whether a picture could be read. The old picture is gone in both cases, and the Changed
// bit is left to the caller.
bool TImageValue::SetValue_ImageAsStream(TUniMemoryStream& aNewValueAsStream) {
  FValue.reset();
  try {
    ReadPicture(aNewValueAsStream, FValue);
    return true;
  } catch (const std::exception&) {
    // The read may have stored something before it failed; a half-read picture must not remain as
    // the value.
    FValue.reset();
    return false;
  }
}

void TImageValue::GetValue_ImageAsStream(TUniMemoryStream& aStream) const {
  // Earlier content is thrown away, so the stream holds nothing but the picture afterwards.
  aStream.SetSize(0);
  aStream.SetPosition(0);
  WritePicture(aStream, Value_Image());
}

// Unlike SetValue_Image this does not mark the owner, because the Assign that calls it also takes
// over the status of the source. A source without a picture gives an empty one.
void TImageValue::AssignPicture(const TImageValue& aSource) {
  FValue = aSource.FValue ? std::make_unique<TUniPicture>(*aSource.FValue) : std::make_unique<TUniPicture>();
}

TPr_Image::TPr_Image(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent)
    : TPropertyObject(aID, aName, aParent, TPropertyKind::pkImage), TImageValue(static_cast<TCustomPropertyObject&>(*this)) {}

void TPr_Image::SetFormatDef(std::int32_t aValue) {
  FFormatDef = aValue;
  SetStatus_Changed(true);
}

void TPr_Image::SetMaxWidth(std::uint16_t aValue) {
  FMaxWidth = aValue;
  SetStatus_Changed(true);
}

void TPr_Image::SetMaxHeight(std::uint16_t aValue) {
  FMaxHeight = aValue;
  SetStatus_Changed(true);
}

std::u16string TPr_Image::GetValueAsString() const { return ReportValueText(u"Image"); }

// The cast stands in front of the copying, so a source of another kind throws and leaves the
// target as it was.
void TPr_Image::Assign(const TPropertyObject& aSource) {
  const auto& source = dynamic_cast<const TPr_Image&>(aSource);
  AssignPicture(source);
  FFormatDef = source.FFormatDef;
  FMaxWidth = source.FMaxWidth;
  FMaxHeight = source.FMaxHeight;
  TPropertyObject::Assign(source);
}

// The picture comes before the format and the two size limits. LoadFrom_Stream relies on that
// order, and older records simply end before the limits.
void TPr_Image::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPropertyObject::SaveTo_Stream(aStream, aVersion);
  SavePicture(aStream);
  aStream.WriteInt32(FFormatDef);
  aStream.WriteWord(FMaxWidth);
  aStream.WriteWord(FMaxHeight);
}

void TPr_Image::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPropertyObject::LoadFrom_Stream(aStream, aVersion);
  LoadPicture(aStream);
  FFormatDef = aStream.ReadInt32();
  // Records below version 11 hold no limits and get 35 by 45. Setting them before the check also
  // replaces limits from an earlier load.
  FMaxWidth = 35;
  FMaxHeight = 45;
  if (aVersion >= 11) {
    FMaxWidth = aStream.ReadWord();
    FMaxHeight = aStream.ReadWord();
  }
}

TPr_Image_Short::TPr_Image_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent)
    : TPropertyObject_Short(aSourceProperty, aParent, TPropertyKind::pkImage), TImageValue(static_cast<TCustomPropertyObject&>(*this)) {}

// Goes through SetValue_Image, so taking the default gives the short property its own copy and
// marks it changed.
void TPr_Image_Short::SetStandardValue() {
  if (const auto* source = dynamic_cast<const TPr_Image*>(SourceProperty())) SetValue_Image(source->Value_Image());
}

std::u16string TPr_Image_Short::GetValueAsString() const { return ReportValueText(u"Image"); }

void TPr_Image_Short::Assign(const TPropertyObject_Short& aSource) {
  AssignPicture(dynamic_cast<const TPr_Image_Short&>(aSource));
  TPropertyObject_Short::Assign(aSource);
}

// Only the picture is stored here; format and size limits are kept by the full property.
void TPr_Image_Short::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPropertyObject_Short::SaveTo_Stream(aStream, aVersion);
  SavePicture(aStream);
}

void TPr_Image_Short::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPropertyObject_Short::LoadFrom_Stream(aStream, aVersion);
  LoadPicture(aStream);
}

// ----- Stream -------------------------------------------------------------------------------------

void TStreamValue::SetValue_Stream(const TUniMemoryStream* aValue) {
  FValue.reset();
  if (aValue) FValue = std::make_unique<TUniMemoryStream>(std::string_view(aValue->AsString()));
  FOwner.SetStatus_Changed(true);
}

// Creates an empty stream on first use. The reference ends as soon as the value is replaced,
// loaded again or taken, and writing through it does not mark the property changed.
TUniMemoryStream& TStreamValue::PrepareStream() {
  if (!FValue) FValue = std::make_unique<TUniMemoryStream>();
  return *FValue;
}

// Replaces the stream by a copy or, depending on the list of the source object, by the very stream
// of the source. The list of the target plays no part in that choice. A source without a stream
// leaves the target without one.
void TStreamValue::AssignStream(const TStreamValue& aSource, const TCustomPropertyObject& aSourceProperty) {
  FValue.reset();
  if (!aSource.FValue) return;
  if (SourceListMovesStreams(aSourceProperty)) {
    // The list asks Assign to hand the stream over instead of doubling large blocks.
    FValue = const_cast<TStreamValue&>(aSource).TakeStream();
    return;
  }
  FValue = std::make_unique<TUniMemoryStream>(std::string_view(aSource.FValue->AsString()));
}

void TStreamValue::SaveStream(TUniMemoryStream& aStream) const { WriteStreamBlock(aStream, FValue.get()); }

// Answers the size reported by the block. A negative size means that there is no stream, whereas 0
// is left for the caller to judge: TPr_Stream keeps the result, TPr_Stream_Short drops it.
int TStreamValue::LoadStream(TUniMemoryStream& aStream) {
  // A read replaces the value: bytes of an earlier stream are never kept in front of it.
  FValue.reset();
  const int size = ReadStreamBlock(aStream, FValue);
  if (size < 0) FValue.reset();
  return size;
}

TPr_Stream::TPr_Stream(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent)
    : TPropertyObject(aID, aName, aParent, TPropertyKind::pkStream), TStreamValue(static_cast<TCustomPropertyObject&>(*this)) {}

// Moves the stream whatever mode the source list has. It is taken out first, so Assign finds no
// stream to copy, and put in last, because Assign clears the stream of the target.
void TPr_Stream::AssignEx(TPr_Stream& aSource) {
  std::unique_ptr<TUniMemoryStream> taken = aSource.TakeStream();
  Assign(aSource);
  PutStream(std::move(taken));
}

std::u16string TPr_Stream::GetValueAsString() const { return ReportValueText(u"Stream"); }

void TPr_Stream::Assign(const TPropertyObject& aSource) {
  // The source is passed twice: once for its stream and once as a property, whose parent leads to
  // the list that decides between moving and copying.
  AssignStream(dynamic_cast<const TPr_Stream&>(aSource), aSource);
  TPropertyObject::Assign(aSource);
}

void TPr_Stream::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPropertyObject::SaveTo_Stream(aStream, aVersion);
  SaveStream(aStream);
}

void TPr_Stream::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPropertyObject::LoadFrom_Stream(aStream, aVersion);
  LoadStream(aStream);
}

TPr_Stream_Short::TPr_Stream_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent)
    : TPropertyObject_Short(aSourceProperty, aParent, TPropertyKind::pkStream), TStreamValue(static_cast<TCustomPropertyObject&>(*this)) {}

// Copies the default stream, so that the full property keeps its own. A default without a stream
// removes the present value.
void TPr_Stream_Short::SetStandardValue() {
  if (const auto* source = dynamic_cast<const TPr_Stream*>(SourceProperty())) SetValue_Stream(source->Value_Stream());
}

std::u16string TPr_Stream_Short::GetValueAsString() const { return ReportValueText(u"Stream"); }

void TPr_Stream_Short::Assign(const TPropertyObject_Short& aSource) {
  AssignStream(dynamic_cast<const TPr_Stream_Short&>(aSource), aSource);
  TPropertyObject_Short::Assign(aSource);
}

void TPr_Stream_Short::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPropertyObject_Short::SaveTo_Stream(aStream, aVersion);
  SaveStream(aStream);
}

void TPr_Stream_Short::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPropertyObject_Short::LoadFrom_Stream(aStream, aVersion);
  // An empty block counts as no value in a short property, so the result is taken out and freed at
  // once.
  if (LoadStream(aStream) == 0) TakeStream();
}

// ----- Choice -------------------------------------------------------------------------------------

TChoiceIDs::TChoiceIDs(TCustomPropertyObject& aOwner) { TieToOwner(FIDs, aOwner); }

// Drops the previous IDs and leaves exactly one entry, for which room is reserved beforehand. The
// owner learns of it through the callback of the list.
void TChoiceIDs::SetFirstID(std::int32_t aValue) {
  FIDs.Clear();
  FIDs.ReserveCapacity(1);
  FIDs.NewItem(aValue);
}

// Accepts both forms of a choice: the default IDs of a full property or the chosen IDs of a short
// one. For null or another kind it answers false and leaves the IDs alone.
bool TChoiceIDs::AssignIDsFrom(const TCustomPropertyObject* aSource) {
  if (const auto* choice = dynamic_cast<const TPr_Choose*>(aSource)) {
    AssignIDs(choice->DefaultValueIDList());
    return true;
  }
  if (const auto* choice = dynamic_cast<const TPr_Choose_Short*>(aSource)) {
    AssignIDs(choice->ValueIDList());
    return true;
  }
  return false;
}

// From version 11 on the record holds a list image, before that a single 4-byte ID, which becomes
// the only entry even when it is 0.
void TChoiceIDs::LoadIDs(TUniMemoryStream& aStream, int aVersion) {
  FIDs.Clear();
  if (aVersion >= 11) {
    LoadIntList(aStream, FIDs);
    return;
  }
  // One ID stood here; the list takes it without marking the property changed.
  TIntegerList::TNotifyEvent onChange = std::move(FIDs.OnChange);
  // A std::function that was moved from is in an unspecified state, so it has to be emptied
  // explicitly before the insertion.
  FIDs.OnChange = nullptr;
  FIDs.NewItem(aStream.ReadInt32());
  FIDs.OnChange = std::move(onChange);
}

TPr_Choose::TPr_Choose(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent)
    : TPropertyObject(aID, aName, aParent, TPropertyKind::pkChoose), TChoiceIDs(static_cast<TCustomPropertyObject&>(*this)) {}

// Changes the ID only; the object reference follows when UpdateObjectRef runs with a list.
void TPr_Choose::SetChooseObjectID(std::int32_t aValue) {
  FChooseObjectID = aValue;
  SetStatus_Changed(true);
}

// Turns the stored ID into a pointer by a linear search. Null entries are skipped, the first match
// wins, and without a match the reference is null. The object stays with its list, so the pointer
// is valid only as long as it is in there.
void TPr_Choose::UpdateObjectRef(const TUniversalList& aChooseObjectUniList) {
  FChooseObjectRef = nullptr;
  for (int i = 0; i < aChooseObjectUniList.Count(); ++i) {
    TUniversalObject* candidate = aChooseObjectUniList.Get(i);
    if (candidate && candidate->ID() == FChooseObjectID) {
      FChooseObjectRef = candidate;
      return;
    }
  }
}

// Fills the items from the object this choice refers to. The ID leads to the object, its first
// short property must be a source of combo items, and that source does the filling and supplies
// the result. Without arguments, without an ID or without a matching object the answer is -1.
int TPr_Choose::UpdateComboItems(TComboItems* aItems, const TUniversalList* aChooseObjectUniList,
                                 std::int32_t aChoosedID,
                                 const TShortPropertyValue_To_FormatedStringProc& aShortPropValueToString) {
  if (!aItems || !aChooseObjectUniList) return -1;
  // Cleared before the ID is checked, so a choice without a linked object leaves no items of an
  // earlier call behind.
  aItems->clear();
  if (FChooseObjectID == 0) return -1;
  // Resolved anew on each call, since the list passed in may differ from the last one.
  UpdateObjectRef(*aChooseObjectUniList);
  if (!FChooseObjectRef) {
    ShowUniListWarning("Die Verknüpfung zu der gewünschten Auswahleigenschaft wurde nicht gefunden!");
    aItems->clear();
    return -1;
  }
  const TPropertyList_Short* values = FChooseObjectRef->ShortProps();
  const TPropertyObject_Short* first = values && values->Count() > 0 ? values->Get(0) : nullptr;
  const auto* table = dynamic_cast<const TComboItemSource*>(first);
  // A linked object without short properties ends here as well, because casting a null pointer
  // gives null again.
  if (!table) throw std::bad_cast();
  return table->UpdateColComboItems(*aItems, aChoosedID, aShortPropValueToString);
}

std::u16string TPr_Choose::GetChoosedText(const TUniversalList*) const { return {}; }

std::u16string TPr_Choose::GetValueAsString() const { return ReportValueText(u"Auswahleigenschaft"); }

void TPr_Choose::Assign(const TPropertyObject& aSource) {
  const auto& source = dynamic_cast<const TPr_Choose&>(aSource);
  TPropertyObject::Assign(source);
  FChooseObjectID = source.FChooseObjectID;
  // Source and copy now refer to the same object; neither owns it.
  FChooseObjectRef = source.FChooseObjectRef;
  AssignIDs(source.IDList());
}

void TPr_Choose::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPropertyObject::SaveTo_Stream(aStream, aVersion);
  aStream.WriteInt32(FChooseObjectID);
  SaveIDs(aStream);
}

void TPr_Choose::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPropertyObject::LoadFrom_Stream(aStream, aVersion);
  FChooseObjectID = aStream.ReadInt32();
  LoadIDs(aStream, aVersion);
  // A pointer is not part of the record, and the old one belongs to the former ID. It stays null
  // until UpdateObjectRef looks the new ID up.
  FChooseObjectRef = nullptr;
}

TPr_Choose_Short::TPr_Choose_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent)
    : TPropertyObject_Short(aSourceProperty, aParent, TPropertyKind::pkChoose),
      TChoiceIDs(static_cast<TCustomPropertyObject&>(*this)) {}

void TPr_Choose_Short::SetStandardValue() {
  if (const auto* source = dynamic_cast<const TPr_Choose*>(SourceProperty())) AssignIDs(source->DefaultValueIDList());
}

// Knows equal (0), different (-1) and not comparable (-2) only. The -1 says nothing about order,
// so the result is no use for sorting.
int TPr_Choose_Short::CompareValue(const TCustomPropertyObject* aValueToCompare) const {
  const auto* other = dynamic_cast<const TPr_Choose_Short*>(aValueToCompare);
  if (!other) return -2;
  return IDList().Items() == other->IDList().Items() ? 0 : -1;
}

std::u16string TPr_Choose_Short::GetValueAsString() const { return ReportValueText(u"Auswahleigenschaft"); }

void TPr_Choose_Short::Assign(const TPropertyObject_Short& aSource) {
  const auto& source = dynamic_cast<const TPr_Choose_Short&>(aSource);
  TPropertyObject_Short::Assign(source);
  AssignIDs(source.IDList());
}

void TPr_Choose_Short::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPropertyObject_Short::SaveTo_Stream(aStream, aVersion);
  SaveIDs(aStream);
}

void TPr_Choose_Short::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPropertyObject_Short::LoadFrom_Stream(aStream, aVersion);
  LoadIDs(aStream, aVersion);
  // The reference belongs to the value before the load and is not in the record, so it must not
  // survive.
  FSourceValueRef = nullptr;
}

// ----- Multi-list ---------------------------------------------------------------------------------

TMultiListValue::TMultiListValue() = default;
// Defined here, where the list headers are included: a std::unique_ptr needs the complete type to
// delete its object.
TMultiListValue::~TMultiListValue() = default;

// A list comes into being on first use. The difference between missing and empty matters, because
// SaveLists writes a list that exists, even an empty one.
TUniversalList& TMultiListValue::PrepareUniList() {
  if (!FUniListValue) FUniListValue = std::make_unique<TUniversalList>(nullptr);
  return *FUniListValue;
}

TIntegerList& TMultiListValue::PrepareIntegerList() {
  if (!FIntegerListValue) FIntegerListValue = std::make_unique<TIntegerList>();
  return *FIntegerListValue;
}

// The column count is used for a new table only; an existing one is returned with the width it
// has.
TIntegerList2D& TMultiListValue::PrepareIntegerList2D(int aCountOfCol) {
  if (!FIntegerList2DValue) FIntegerList2DValue = std::make_unique<TIntegerList2D>(aCountOfCol);
  return *FIntegerList2DValue;
}

TDoubleList& TMultiListValue::PrepareDoubleList() {
  if (!FDoubleListValue) FDoubleListValue = std::make_unique<TDoubleList>();
  return *FDoubleListValue;
}

TDoubleList2D& TMultiListValue::PrepareDoubleList2D(int aCountOfCol) {
  if (!FDoubleList2DValue) FDoubleList2DValue = std::make_unique<TDoubleList2D>(aCountOfCol);
  return *FDoubleList2DValue;
}

TIntegerDoubleList& TMultiListValue::PrepareIntegerDoubleList() {
  if (!FIntegerDoubleValue) FIntegerDoubleValue = std::make_unique<TIntegerDoubleList>();
  return *FIntegerDoubleValue;
}

// Passes the reset on to the objects of the inner list. The number lists carry no status and are
// not touched.
void TMultiListValue::MultiListPropValuesResetStatus() {
  if (!FUniListValue) return;
  for (int i = 0; i < FUniListValue->Count(); ++i) FUniListValue->Get(i)->ResetStatus(true);
}

// Existing lists are emptied rather than freed, so references obtained from the Prepare methods
// stay valid. Then each list of the source is copied, with the target list created where it is
// missing. A list that the source lacks remains in the target as an empty one.
void TMultiListValue::AssignLists(const TMultiListValue& aSource) {
  if (FUniListValue) FUniListValue->Clear();
  if (FIntegerListValue) FIntegerListValue->Clear();
  if (FIntegerList2DValue) FIntegerList2DValue->Clear();
  if (FDoubleListValue) FDoubleListValue->Clear();
  if (FDoubleList2DValue) FDoubleList2DValue->Clear();
  if (FIntegerDoubleValue) FIntegerDoubleValue->Clear();
  if (aSource.FUniListValue) PrepareUniList().Assign(aSource.FUniListValue.get(), false, true, 0, false);
  if (aSource.FIntegerListValue) PrepareIntegerList().Assign(aSource.FIntegerListValue.get());
  if (aSource.FIntegerList2DValue)
    PrepareIntegerList2D(aSource.FIntegerList2DValue->ColCount()).Assign(aSource.FIntegerList2DValue.get());
  if (aSource.FDoubleListValue) PrepareDoubleList().Assign(aSource.FDoubleListValue.get());
  if (aSource.FDoubleList2DValue)
    PrepareDoubleList2D(aSource.FDoubleList2DValue->ColCount()).Assign(aSource.FDoubleList2DValue.get());
  if (aSource.FIntegerDoubleValue) PrepareIntegerDoubleList().Assign(aSource.FIntegerDoubleValue.get());
}

int TMultiListValue::ListsSaveSize() const {
  int size = 0;
  if (FUniListValue) size += FUniListValue->GetSaveSize();
  if (FIntegerListValue) size += FIntegerListValue->GetSaveSize();
  if (FIntegerList2DValue) size += FIntegerList2DValue->GetSaveSize();
  if (FDoubleListValue) size += FDoubleListValue->GetSaveSize();
  if (FDoubleList2DValue) size += FDoubleList2DValue->GetSaveSize();
  if (FIntegerDoubleValue) size += FIntegerDoubleValue->GetSaveSize();
  return size;
}

// Writes the lists that exist in a fixed order, each under its own tag, and closes with the end
// tag. LoadLists tests the tags in the same order, so a new list type needs the same place in
// both.
void TMultiListValue::SaveLists(TUniMemoryStream& aStream, int aVersion) const {
  if (FUniListValue) SaveUniListSection(*FUniListValue, aStream, aVersion);
  if (FIntegerListValue) FIntegerListValue->SaveTo_MemoryStream(aStream, false);
  if (FIntegerList2DValue) FIntegerList2DValue->SaveTo_MemoryStream(aStream, false);
  if (FDoubleListValue) FDoubleListValue->SaveTo_MemoryStream(aStream, false);
  if (FDoubleList2DValue) FDoubleList2DValue->SaveTo_MemoryStream(aStream, false);
  if (FIntegerDoubleValue) FIntegerDoubleValue->SaveTo_MemoryStream(aStream, false);
  aStream.WriteByte(cTagMultiListEnd);
}

void TMultiListValue::LoadLists(TUniMemoryStream& aStream, int aVersion) {
  // Each list in the fixed order reads when the tag in hand is its own; the last tag read is
  // the end tag and is not checked.
  std::uint8_t tag = aStream.ReadByte();
  if (tag == cTagUniListSection) {
    // The inner list's objects hold properties that may be multi-lists or tables again: one
    // nesting cap for all of them.
    TUniNestingGuard nested(aStream);
    LoadUniListSection(PrepareUniList(), aStream, aVersion);
    // Each block ends by reading the next tag, which the tests below then compare. With an integer
    // list and a double list in the record, the second test loads, fetches the tag of the double
    // list, the 2D test fails and the double test matches.
    tag = aStream.ReadByte();
  }
  if (tag == cTagIntegerList) {
    PrepareIntegerList().LoadBodyFrom_MemoryStream(aStream);
    tag = aStream.ReadByte();
  }
  if (tag == cTagIntegerList2D) {
    PrepareIntegerList2D(1).LoadBodyFrom_MemoryStream(aStream);
    tag = aStream.ReadByte();
  }
  if (tag == cTagDoubleList) {
    PrepareDoubleList().LoadBodyFrom_MemoryStream(aStream);
    tag = aStream.ReadByte();
  }
  if (tag == cTagDoubleList2D) {
    PrepareDoubleList2D(1).LoadBodyFrom_MemoryStream(aStream);
    tag = aStream.ReadByte();
  }
  if (tag == cTagIntegerDoubleList) {
    PrepareIntegerDoubleList().LoadBodyFrom_MemoryStream(aStream);
    // No further list can follow in the fixed order, so this byte is the end tag and is only
    // consumed.
    aStream.ReadByte();
  }
}

TPr_MultiList::TPr_MultiList(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent)
    : TPropertyObject(aID, aName, aParent, TPropertyKind::pkMultilist) {}

// The property always resets its own flags; the second argument decides whether the objects in the
// inner list are reset too.
void TPr_MultiList::ResetStatus(bool aReset_Without_TableValues, bool aResetMultiListPropValues) {
  TPropertyObject::ResetStatus(aReset_Without_TableValues, aResetMultiListPropValues);
  if (aResetMultiListPropValues) MultiListPropValuesResetStatus();
}

std::u16string TPr_MultiList::GetValueAsString() const { return ReportValueText(u"Multiliste"); }

void TPr_MultiList::Assign(const TPropertyObject& aSource) {
  // The cast throws for another kind before a list is emptied.
  AssignLists(dynamic_cast<const TPr_MultiList&>(aSource));
  TPropertyObject::Assign(aSource);
}

void TPr_MultiList::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPropertyObject::SaveTo_Stream(aStream, aVersion);
  // The version is passed on because the inner universal list writes a section of its own with it.
  SaveLists(aStream, aVersion);
}

void TPr_MultiList::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPropertyObject::LoadFrom_Stream(aStream, aVersion);
  LoadLists(aStream, aVersion);
}

TPr_MultiList_Short::TPr_MultiList_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent)
    : TPropertyObject_Short(aSourceProperty, aParent, TPropertyKind::pkMultilist) {}

// Works like the full multi-list, with the base reset of the short property first.
void TPr_MultiList_Short::ResetStatus(bool aReset_Without_TableValues, bool aResetMultiListPropValues) {
  TPropertyObject_Short::ResetStatus(aReset_Without_TableValues, aResetMultiListPropValues);
  if (aResetMultiListPropValues) MultiListPropValuesResetStatus();
}

std::u16string TPr_MultiList_Short::GetValueAsString() const { return ReportValueText(u"Multiliste"); }

void TPr_MultiList_Short::Assign(const TPropertyObject_Short& aSource) {
  AssignLists(dynamic_cast<const TPr_MultiList_Short&>(aSource));
  TPropertyObject_Short::Assign(aSource);
}

void TPr_MultiList_Short::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPropertyObject_Short::SaveTo_Stream(aStream, aVersion);
  SaveLists(aStream, aVersion);
}

// The base must have read its record completely, since LoadLists takes the very next byte for a
// list tag.
void TPr_MultiList_Short::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPropertyObject_Short::LoadFrom_Stream(aStream, aVersion);
  LoadLists(aStream, aVersion);
}

}  // namespace korvant
