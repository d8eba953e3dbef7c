#pragma once
// The text kinds: free text, text cut to a fixed number of characters (five to a hundred) and
// links, whose text is the caption of a reference to a document. Lengths and cuts count UTF-16
// code units.

#include <cstdint>
#include <string>
#include <string_view>

#include "uniobject/PropertyListShort.h"
#include "uniobject/PropertyObject.h"

namespace korvant {

// The sign of the framework's text order (CompareUniText: Latin-1 case folding, code units
// breaking ties) of two texts: -1, 0 or 1.
int CompareTextValues(std::u16string_view aText1, std::u16string_view aText2);

// What every text kind offers a value transfer, full or short.
class TTextValueSource {
 public:
  virtual ~TTextValueSource() = default;
  virtual const std::u16string& TextValue() const = 0;
};

class TPr_Text : public TPropertyObject, public TTextValueSource {
 public:
  TPr_Text(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent)
      : TPr_Text(aID, aName, aParent, TPropertyKind::pkText) {}
  const std::u16string& Value_Text() const { return FValue; }
  // No length limit.
  void SetValue_Text(std::u16string_view aValue);
  std::int16_t ViewHeight() const { return FViewHeight; }
  void SetViewHeight(std::int16_t aValue);
  const std::u16string& TextValue() const override { return FValue; }

  std::u16string GetValueAsString() const override;
  bool AssignValue(const TCustomPropertyObject* aSource) override;
  void Assign(const TPropertyObject& aSource) override;
  int GetSaveSize() const override;
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;

 protected:
  TPr_Text(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent, TPropertyKind aKind)
      : TPropertyObject(aID, aName, aParent, aKind) {}
  // Stream, Assign and defaults take a text unchanged and unmarked.
  void SetTextRaw(std::u16string aValue) { FValue = std::move(aValue); }

 private:
  std::u16string FValue;
  std::int16_t FViewHeight = -1;
};

class TPr_CharN : public TPr_Text {
 public:
  std::int32_t MaxCharCount() const { return FCharCount; }
  // 0 or less is ignored; otherwise the current text is cut to the new limit.
  void SetMaxCharCount(std::int32_t aValue);
  const std::u16string& Value_CharN() const { return Value_Text(); }
  // Keeps the first MaxCharCount code units.
  void SetValue_CharN(std::u16string_view aValue);

  bool AssignValue(const TCustomPropertyObject* aSource) override;
  void Assign(const TPropertyObject& aSource) override;
  int GetSaveSize() const override { return TPr_Text::GetSaveSize() + 4; }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;

 protected:
  TPr_CharN(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent, std::int32_t aCharCount,
            TPropertyKind aKind)
      : TPr_Text(aID, aName, aParent, aKind), FCharCount(aCharCount) {}

 private:
  std::int32_t FCharCount;
};

template <TPropertyKind Kind, std::int32_t Count>
class TPr_CharOf final : public TPr_CharN {
 public:
  TPr_CharOf(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent)
      : TPr_CharN(aID, aName, aParent, Count, Kind) {}
};
using TPr_Char5 = TPr_CharOf<TPropertyKind::pkChar5, 5>;
using TPr_Char10 = TPr_CharOf<TPropertyKind::pkChar10, 10>;
using TPr_Char20 = TPr_CharOf<TPropertyKind::pkChar20, 20>;
using TPr_Char35 = TPr_CharOf<TPropertyKind::pkChar35, 35>;
using TPr_Char50 = TPr_CharOf<TPropertyKind::pkChar50, 50>;
using TPr_Char75 = TPr_CharOf<TPropertyKind::pkChar75, 75>;
using TPr_Char100 = TPr_CharOf<TPropertyKind::pkChar100, 100>;

// Shared by the full and the short link: what a link refers to.
struct TLinkTarget {
  std::uint8_t LinkTyp = 1;
  std::int32_t DocumentID = 0;
  std::int32_t DocumentID2 = 0;
};

class TPr_Link final : public TPr_Text {
 public:
  TPr_Link(std::int32_t aID, std::u16string_view aName, TUniversalObject* aParent)
      : TPr_Text(aID, aName, aParent, TPropertyKind::pkLink) {}
  const std::u16string& Value_Link() const { return Value_Text(); }
  void SetValue_Link(std::u16string_view aValue) { SetValue_Text(aValue); }
  std::uint8_t LinkTyp() const { return FTarget.LinkTyp; }
  void SetLinkTyp(std::uint8_t aValue);
  std::int32_t DocumentID() const { return FTarget.DocumentID; }
  void SetDocumentID(std::int32_t aValue);
  std::int32_t DocumentID2() const { return FTarget.DocumentID2; }
  void SetDocumentID2(std::int32_t aValue);
  const TLinkTarget& Target() const { return FTarget; }

  // Only a link is taken, copied directly without the change mark.
  bool AssignValue(const TCustomPropertyObject* aSource) override;
  void Assign(const TPropertyObject& aSource) override;
  int GetSaveSize() const override { return TPr_Text::GetSaveSize() + 9; }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;

 private:
  TLinkTarget FTarget;
};

class TPr_Text_Short : public TPropertyObject_Short, public TTextValueSource {
 public:
  TPr_Text_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent,
                 TPropertyKind aKind = TPropertyKind::pkText)
      : TPropertyObject_Short(aSourceProperty, aParent, aKind) {}
  const std::u16string& Value_Text() const { return FValue; }
  void SetValue_Text(std::u16string_view aValue);
  std::int16_t ViewHeight() const { return FViewHeight; }
  void SetViewHeight(std::int16_t aValue);
  const std::u16string& TextValue() const override { return FValue; }

  // Text and view height of the source text property, uncut and unmarked.
  void SetStandardValue() override;
  int CompareValue(const TCustomPropertyObject* aValueToCompare) const override;
  std::u16string GetValueAsString() const override;
  bool AssignValue(const TCustomPropertyObject* aSource) override;
  void Assign(const TPropertyObject_Short& aSource) override;
  int GetSaveSize() const override;
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;

 protected:
  void SetTextRaw(std::u16string aValue) { FValue = std::move(aValue); }

 private:
  std::u16string FValue;
  std::int16_t FViewHeight = -1;
};

// One short class for all seven character kinds; the limit follows the kind it is created with.
class TPr_CharN_Short final : public TPr_Text_Short {
 public:
  TPr_CharN_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent, TPropertyKind aKind);
  std::int32_t MaxCharCount() const { return FCharCount; }
  void SetMaxCharCount(std::int32_t aValue);
  const std::u16string& Value_CharN() const { return Value_Text(); }
  void SetValue_CharN(std::u16string_view aValue);

  bool AssignValue(const TCustomPropertyObject* aSource) override;
  void Assign(const TPropertyObject_Short& aSource) override;
  int GetSaveSize() const override { return TPr_Text_Short::GetSaveSize() + 4; }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;

 private:
  std::int32_t FCharCount;
};

class TPr_Link_Short final : public TPr_Text_Short {
 public:
  TPr_Link_Short(TPropertyObject* aSourceProperty, TUniversalObject* aParent,
                 TPropertyKind aKind = TPropertyKind::pkLink)
      : TPr_Text_Short(aSourceProperty, aParent, aKind) {}
  const std::u16string& Value_Link() const { return Value_Text(); }
  void SetValue_Link(std::u16string_view aValue) { SetValue_Text(aValue); }
  std::uint8_t LinkTyp() const { return FTarget.LinkTyp; }
  void SetLinkTyp(std::uint8_t aValue);
  std::int32_t DocumentID() const { return FTarget.DocumentID; }
  void SetDocumentID(std::int32_t aValue);
  std::int32_t DocumentID2() const { return FTarget.DocumentID2; }
  void SetDocumentID2(std::int32_t aValue);
  const TLinkTarget& Target() const { return FTarget; }

  // Caption and target of the source link; the view height stays.
  void SetStandardValue() override;
  int CompareValue(const TCustomPropertyObject* aValueToCompare) const override;
  bool AssignValue(const TCustomPropertyObject* aSource) override;
  void Assign(const TPropertyObject_Short& aSource) override;
  int GetSaveSize() const override { return TPr_Text_Short::GetSaveSize() + 9; }
  void SaveTo_Stream(TUniMemoryStream& aStream, int aVersion) const override;
  void LoadFrom_Stream(TUniMemoryStream& aStream, int aVersion) override;

 private:
  TLinkTarget FTarget;
};

}  // namespace korvant
