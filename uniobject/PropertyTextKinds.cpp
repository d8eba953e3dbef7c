/*
 * Implements the text kinds twice, as full properties and as the short values of table cells, with
 * matching steps and shared helpers. A new text enters through a setter or AssignValue, is cut
 * where the kind has a limit, and ends in SetValue_Text, which stores it and marks the change.
 * Defaults, Assign, loading and transfers between links write the fields directly instead. Each
 * class streams its base part first and appends its own fields, so saving and loading must keep
 * the same order.
 */
#include "uniobject/PropertyTextKinds.h"

#include <typeinfo>

#include "uniobject/UniStreamRecords.h"

namespace korvant {

namespace {

// A negative limit means no limit, and 0 leaves an empty text. With limit 5, "abcdefg" becomes
// "abcde". The result is a copy, so it does not depend on the viewed text afterwards.
std::u16string CutText(std::u16string_view aValue, std::int32_t aMaxCharCount) {
  if (aMaxCharCount >= 0 && aValue.size() > static_cast<std::size_t>(aMaxCharCount))
    aValue = aValue.substr(0, static_cast<std::size_t>(aMaxCharCount));
  return std::u16string(aValue);
}

// The cast goes sideways from the property to the text interface, so full and short kinds are
// accepted alike. Null or a source without that interface gives nullptr. The pointer refers to the
// source's own string and must not outlive it.
const std::u16string* TransferText(const TCustomPropertyObject* aSource) {
  const auto* source = dynamic_cast<const TTextValueSource*>(aSource);
  return source ? &source->TextValue() : nullptr;
}

// The limit of a short character value created with kind 1 to 7; 0 for any other kind.
std::int32_t CharCountOfKind(TPropertyKind aKind) {
  switch (aKind) {
    case TPropertyKind::pkChar5: return 5;
    case TPropertyKind::pkChar10: return 10;
    case TPropertyKind::pkChar20: return 20;
    case TPropertyKind::pkChar35: return 35;
    case TPropertyKind::pkChar50: return 50;
    case TPropertyKind::pkChar75: return 75;
    case TPropertyKind::pkChar100: return 100;
    default: return 0;
  }
}

void WriteTextFields(TUniMemoryStream& aStream, const std::u16string& aText, std::int16_t aViewHeight, int aVersion) {
  WriteUniString(aStream, aText, aVersion);
  WriteSmallInt(aStream, aViewHeight);
}

// Records below format 11 carry no view height; the field is then set to -1, even if the object
// held another value before the load.
void ReadTextFields(TUniMemoryStream& aStream, std::u16string& aText, std::int16_t& aViewHeight, int aVersion) {
  aText = ReadUniString(aStream, aVersion);
  aViewHeight = aVersion >= 11 ? ReadSmallInt(aStream) : std::int16_t{-1};
}

// The limit field came with format 16; older records keep the limit of creation.
constexpr int cFirstCharCountVersion = 16;

// Type and two IDs take 1 + 4 + 4 = 9 bytes, the amount both links add in GetSaveSize.
void WriteLinkTarget(TUniMemoryStream& aStream, const TLinkTarget& aTarget) {
  aStream.WriteByte(aTarget.LinkTyp);
  aStream.WriteInt32(aTarget.DocumentID);
  aStream.WriteInt32(aTarget.DocumentID2);
}

// Fields an older record lacks keep the defaults of TLinkTarget. Format 5 gives type 1 and both
// IDs 0, format 6 gives the type and the first ID with DocumentID2 0, format 7 gives all three.
TLinkTarget ReadLinkTarget(TUniMemoryStream& aStream, int aVersion) {
  TLinkTarget target;
  if (aVersion >= 6) {
    target.LinkTyp = aStream.ReadByte();
    target.DocumentID = aStream.ReadInt32();
  }
  if (aVersion >= 7) target.DocumentID2 = aStream.ReadInt32();
  return target;
}

// Links of the types 1 and 5 are known by their caption, all others by their document IDs.
bool LinkKnownByCaption(std::uint8_t aLinkTyp) { return aLinkTyp == 1 || aLinkTyp == 5; }

}  // namespace

int CompareTextValues(std::u16string_view aText1, std::u16string_view aText2) {
  // One text order in the whole framework, whatever locale the process runs in.
  const int result = CompareUniText(aText1, aText2);
  // Reducing the result to its sign keeps it apart from the -2 with which CompareValue reports a
  // value that is no short text.
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// ----- Full text kinds --------------------------------------------------------------------------------

void TPr_Text::SetValue_Text(std::u16string_view aValue) {
  FValue.assign(aValue);
  SetStatus_Changed(true);
}

void TPr_Text::SetViewHeight(std::int16_t aValue) {
  FViewHeight = aValue;
  SetStatus_Changed(true);
}

std::u16string TPr_Text::GetValueAsString() const { return ReportValueText(FValue); }

bool TPr_Text::AssignValue(const TCustomPropertyObject* aSource) {
  const std::u16string* text = TransferText(aSource);
  if (!text) return false;
  SetValue_Text(*text);
  return true;
}

void TPr_Text::Assign(const TPropertyObject& aSource) {
  // The reference cast throws std::bad_cast for a source that is no full text property, before any
  // field is changed.
  const auto& source = dynamic_cast<const TPr_Text&>(aSource);
  FValue = source.FValue;
  FViewHeight = source.FViewHeight;
  TPropertyObject::Assign(source);
}

int TPr_Text::GetSaveSize() const { return TPropertyObject::GetSaveSize() + static_cast<int>(FValue.size()) + 6; }

void TPr_Text::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPropertyObject::SaveTo_Stream(aStream, aVersion);
  WriteTextFields(aStream, FValue, FViewHeight, aVersion);
}

void TPr_Text::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPropertyObject::LoadFrom_Stream(aStream, aVersion);
  ReadTextFields(aStream, FValue, FViewHeight, aVersion);
}

// The limit is set first because SetValue_CharN cuts by it. Going from 10 to 5 turns "abcdefgh"
// into "abcde", and raising the limit again does not bring the lost characters back.
void TPr_CharN::SetMaxCharCount(std::int32_t aValue) {
  if (aValue <= 0) return;
  FCharCount = aValue;
  SetStatus_Changed(true);
  SetValue_CharN(std::u16string(Value_Text()));
}

// SetValue_Text is not virtual and knows no limit, so only texts that come through this method are
// cut. AssignValue is overridden below for the same reason.
void TPr_CharN::SetValue_CharN(std::u16string_view aValue) { SetValue_Text(CutText(aValue, FCharCount)); }

bool TPr_CharN::AssignValue(const TCustomPropertyObject* aSource) {
  const std::u16string* text = TransferText(aSource);
  if (!text) return false;
  SetValue_CharN(*text);
  return true;
}

void TPr_CharN::Assign(const TPropertyObject& aSource) {
  const auto& source = dynamic_cast<const TPr_CharN&>(aSource);
  FCharCount = source.FCharCount;
  TPr_Text::Assign(source);
}

void TPr_CharN::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPr_Text::SaveTo_Stream(aStream, aVersion);
  if (aVersion >= cFirstCharCountVersion) aStream.WriteInt32(FCharCount);
}

// The text stands before the limit in the record and is not cut again by the limit read after it.
void TPr_CharN::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPr_Text::LoadFrom_Stream(aStream, aVersion);
  if (aVersion >= cFirstCharCountVersion) FCharCount = aStream.ReadInt32();
}

void TPr_Link::SetLinkTyp(std::uint8_t aValue) {
  FTarget.LinkTyp = aValue;
  SetStatus_Changed(true);
}

void TPr_Link::SetDocumentID(std::int32_t aValue) {
  FTarget.DocumentID = aValue;
  SetStatus_Changed(true);
}

void TPr_Link::SetDocumentID2(std::int32_t aValue) {
  FTarget.DocumentID2 = aValue;
  SetStatus_Changed(true);
}

// A plain text is refused although it offers a text: taking the caption alone would leave the old
// target under a new caption. The view height is not taken over.
bool TPr_Link::AssignValue(const TCustomPropertyObject* aSource) {
  if (const auto* link = dynamic_cast<const TPr_Link*>(aSource)) {
    FTarget = link->FTarget;
    SetTextRaw(link->Value_Link());
    return true;
  }
  if (const auto* link = dynamic_cast<const TPr_Link_Short*>(aSource)) {
    FTarget = link->Target();
    SetTextRaw(link->Value_Link());
    return true;
  }
  return false;
}

void TPr_Link::Assign(const TPropertyObject& aSource) {
  const auto& source = dynamic_cast<const TPr_Link&>(aSource);
  FTarget = source.FTarget;
  TPr_Text::Assign(source);
}

void TPr_Link::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPr_Text::SaveTo_Stream(aStream, aVersion);
  WriteLinkTarget(aStream, FTarget);
}

void TPr_Link::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPr_Text::LoadFrom_Stream(aStream, aVersion);
  FTarget = ReadLinkTarget(aStream, aVersion);
}

// ----- Short text values ------------------------------------------------------------------------------

void TPr_Text_Short::SetValue_Text(std::u16string_view aValue) {
  FValue.assign(aValue);
  SetStatus_Changed(true);
}

void TPr_Text_Short::SetViewHeight(std::int16_t aValue) {
  FViewHeight = aValue;
  SetStatus_Changed(true);
}

// Without a source property the value stays as it is; a source that is no text property makes the
// cast throw std::bad_cast. The limited kinds inherit this method, and their own limit stays
// untouched.
void TPr_Text_Short::SetStandardValue() {
  if (!SourceProperty()) return;
  const auto& source = dynamic_cast<const TPr_Text&>(*SourceProperty());
  FValue = source.Value_Text();
  FViewHeight = source.ViewHeight();
}

// Limited texts and links count as short texts too and are compared by text alone. Null, a full
// property or a value of another family gives -2.
int TPr_Text_Short::CompareValue(const TCustomPropertyObject* aValueToCompare) const {
  const auto* other = dynamic_cast<const TPr_Text_Short*>(aValueToCompare);
  return other ? CompareTextValues(FValue, other->FValue) : -2;
}

std::u16string TPr_Text_Short::GetValueAsString() const { return ReportValueText(FValue); }

bool TPr_Text_Short::AssignValue(const TCustomPropertyObject* aSource) {
  const std::u16string* text = TransferText(aSource);
  if (!text) return false;
  SetValue_Text(*text);
  return true;
}

void TPr_Text_Short::Assign(const TPropertyObject_Short& aSource) {
  const auto& source = dynamic_cast<const TPr_Text_Short&>(aSource);
  FValue = source.FValue;
  FViewHeight = source.FViewHeight;
  TPropertyObject_Short::Assign(source);
}

int TPr_Text_Short::GetSaveSize() const {
  return TPropertyObject_Short::GetSaveSize() + static_cast<int>(FValue.size()) + 6;
}

void TPr_Text_Short::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPropertyObject_Short::SaveTo_Stream(aStream, aVersion);
  WriteTextFields(aStream, FValue, FViewHeight, aVersion);
}

void TPr_Text_Short::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPropertyObject_Short::LoadFrom_Stream(aStream, aVersion);
  ReadTextFields(aStream, FValue, FViewHeight, aVersion);
}

// A kind outside the seven gives the limit 0, with which SetValue_CharN stores an empty text until
// another limit is in force.
TPr_CharN_Short::TPr_CharN_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent, TPropertyKind aKind)
    : TPr_Text_Short(aSourceProperty, aParent, aKind), FCharCount(CharCountOfKind(aKind)) {}

void TPr_CharN_Short::SetMaxCharCount(std::int32_t aValue) {
  if (aValue <= 0) return;
  FCharCount = aValue;
  SetStatus_Changed(true);
  SetValue_CharN(std::u16string(Value_Text()));
}

void TPr_CharN_Short::SetValue_CharN(std::u16string_view aValue) { SetValue_Text(CutText(aValue, FCharCount)); }

// The cut follows this value's limit, not the source's: a text of 30 characters from a Char50
// property keeps 20 in a Char20 value.
bool TPr_CharN_Short::AssignValue(const TCustomPropertyObject* aSource) {
  const std::u16string* text = TransferText(aSource);
  if (!text) return false;
  SetValue_CharN(*text);
  return true;
}

void TPr_CharN_Short::Assign(const TPropertyObject_Short& aSource) {
  const auto& source = dynamic_cast<const TPr_CharN_Short&>(aSource);
  FCharCount = source.FCharCount;
  TPr_Text_Short::Assign(source);
}

void TPr_CharN_Short::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPr_Text_Short::SaveTo_Stream(aStream, aVersion);
  if (aVersion >= cFirstCharCountVersion) aStream.WriteInt32(FCharCount);
}

void TPr_CharN_Short::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPr_Text_Short::LoadFrom_Stream(aStream, aVersion);
  if (aVersion >= cFirstCharCountVersion) FCharCount = aStream.ReadInt32();
}

void TPr_Link_Short::SetLinkTyp(std::uint8_t aValue) {
  FTarget.LinkTyp = aValue;
  SetStatus_Changed(true);
}

void TPr_Link_Short::SetDocumentID(std::int32_t aValue) {
  FTarget.DocumentID = aValue;
  SetStatus_Changed(true);
}

void TPr_Link_Short::SetDocumentID2(std::int32_t aValue) {
  FTarget.DocumentID2 = aValue;
  SetStatus_Changed(true);
}

// Replaces the inherited default, which would leave the target out. The source must be a full
// link; any other property makes the cast throw before caption or target changes.
void TPr_Link_Short::SetStandardValue() {
  if (!SourceProperty()) return;
  const auto& source = dynamic_cast<const TPr_Link&>(*SourceProperty());
  SetTextRaw(source.Value_Link());
  FTarget = source.Target();
}

// This link's type picks the comparison: types 1 and 5 give the order of the captions, the others
// only tell equal from different. Between two links of type 2, IDs 7/0 and 7/0 give 0, while 7/0
// and 9/0 give -1 in either direction, so that -1 says nothing about order. A short text that is
// no link is compared by caption.
int TPr_Link_Short::CompareValue(const TCustomPropertyObject* aValueToCompare) const {
  if (const auto* other = dynamic_cast<const TPr_Link_Short*>(aValueToCompare)) {
    if (LinkKnownByCaption(FTarget.LinkTyp)) return CompareTextValues(Value_Link(), other->Value_Link());
    // The other link's type is not looked at.
    const bool same =
        FTarget.DocumentID == other->FTarget.DocumentID && FTarget.DocumentID2 == other->FTarget.DocumentID2;
    return same ? 0 : -1;
  }
  return TPr_Text_Short::CompareValue(aValueToCompare);
}

bool TPr_Link_Short::AssignValue(const TCustomPropertyObject* aSource) {
  if (const auto* link = dynamic_cast<const TPr_Link*>(aSource)) {
    FTarget = link->Target();
    SetTextRaw(link->Value_Link());
    return true;
  }
  if (const auto* link = dynamic_cast<const TPr_Link_Short*>(aSource)) {
    FTarget = link->FTarget;
    SetTextRaw(link->Value_Link());
    return true;
  }
  return false;
}

void TPr_Link_Short::Assign(const TPropertyObject_Short& aSource) {
  const auto& source = dynamic_cast<const TPr_Link_Short&>(aSource);
  FTarget = source.FTarget;
  TPr_Text_Short::Assign(source);
}

void TPr_Link_Short::SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const {
  TPr_Text_Short::SaveTo_Stream(aStream, aVersion);
  WriteLinkTarget(aStream, FTarget);
}

// A record from before format 6 arrives with type 1, so CompareValue then goes by its caption.
void TPr_Link_Short::LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) {
  TPr_Text_Short::LoadFrom_Stream(aStream, aVersion);
  FTarget = ReadLinkTarget(aStream, aVersion);
}

}  // namespace korvant
