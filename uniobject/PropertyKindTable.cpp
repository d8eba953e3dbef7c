// The one table of property kinds and the classes that hold them. Kinds whose classes are added
// later are refused here with the reason, which the list reports as a creation failure.

#include <fmt/format.h>

#include "uniobject/PropertyDateKinds.h"
#include "uniobject/PropertyNumberKinds.h"
#include "uniobject/PropertyOwnedKinds.h"
#include "uniobject/PropertyTableKinds.h"
#include "uniobject/PropertyTextKinds.h"
#include "uniobject/UniListServices.h"

namespace korvant {

// Turns a kind into a new full property object owned by the caller and attached to no list yet;
// TPropertyList::Append sets the owner. There are three outcomes: an object, nullptr for kinds
// that have no class here, or an EUniListError for kinds the program refuses.
// TPropertyList::CreatePropertyByKind catches the exception and reports it, but passes a nullptr
// on without a report, so its callers must test the pointer. When a list is loaded, the ID arrives
// as 0 and the name empty, and the object's LoadFrom_Stream then reads the record.
std::unique_ptr<TPropertyObject> CreatePropertyClass(TPropertyKind aKind, std::int32_t aID, std::u16string_view aName,
                                                     TUniversalObject* aParentObject) {
  using enum TPropertyKind;
  // The switch has a default, so a kind added to the enumeration still compiles without a case and
  // is refused only at run time. A new kind therefore needs a case here and in
  // CreateShortPropertyClass.
  switch (aKind) {
    case pkText:
      return std::make_unique<TPr_Text>(aID, aName, aParentObject);
    case pkChar5:
      return std::make_unique<TPr_Char5>(aID, aName, aParentObject);
    case pkChar10:
      return std::make_unique<TPr_Char10>(aID, aName, aParentObject);
    case pkChar20:
      return std::make_unique<TPr_Char20>(aID, aName, aParentObject);
    case pkChar35:
      return std::make_unique<TPr_Char35>(aID, aName, aParentObject);
    case pkChar50:
      return std::make_unique<TPr_Char50>(aID, aName, aParentObject);
    case pkChar75:
      return std::make_unique<TPr_Char75>(aID, aName, aParentObject);
    case pkChar100:
      return std::make_unique<TPr_Char100>(aID, aName, aParentObject);
    case pkLink:
      return std::make_unique<TPr_Link>(aID, aName, aParentObject);
    case pkDate:
      return std::make_unique<TPr_Date>(aID, aName, aParentObject);
    case pkTime:
      return std::make_unique<TPr_Time>(aID, aName, aParentObject);
    case pkDateTime:
      return std::make_unique<TPr_DateTime>(aID, aName, aParentObject);
    case pkByte:
      return std::make_unique<TPr_Byte>(aID, aName, aParentObject);
    case pkSmallInt:
      return std::make_unique<TPr_SmallInt>(aID, aName, aParentObject);
    case pkLongInt:
      return std::make_unique<TPr_LongInt>(aID, aName, aParentObject);
    case pkSingle:
      return std::make_unique<TPr_Single>(aID, aName, aParentObject);
    case pkDouble:
      return std::make_unique<TPr_Double>(aID, aName, aParentObject);
    case pkMoney:
      return std::make_unique<TPr_Money>(aID, aName, aParentObject);
    case pkBoolean:
      return std::make_unique<TPr_Boolean>(aID, aName, aParentObject);
    case pkCondition:
      return std::make_unique<TPr_Condition>(aID, aName, aParentObject);
    case pkCardinal:
      return std::make_unique<TPr_Cardinal>(aID, aName, aParentObject);
    // An error property takes only the parent; the ID and name passed in are ignored for this
    // kind.
    case pkError:
      return std::make_unique<TPr_Error>(aParentObject);
    // The ID is used, but aName is dropped for this kind.
    case pkGraphicLink:
      return std::make_unique<TPr_GraphicLink>(aID, aParentObject);
    case pkImage:
      return std::make_unique<TPr_Image>(aID, aName, aParentObject);
    case pkStream:
      return std::make_unique<TPr_Stream>(aID, aName, aParentObject);
    case pkChoose:
      return std::make_unique<TPr_Choose>(aID, aName, aParentObject);
    case pkMultilist:
      return std::make_unique<TPr_MultiList>(aID, aName, aParentObject);
    case pkTable:
      return std::make_unique<TPr_Table>(aID, aName, aParentObject);
    // These are kinds 24, 25 and 26. They give nullptr rather than an exception, and
    // TPropertyList::ReadSection deals with all three before it asks for an object: the first two
    // end the load, the third has its record skipped.
    case pkZOLTUser:
    case pkMultiBit:
    case pkTableFormel:
      return nullptr;
    case pkWideString:
      throw EUniListError("Die Programmseitige Unterstützung für Unicode ist nicht aktiviert!");
    // A kind read from a stream is a plain byte cast to the enumeration, so values beyond the last
    // name, such as 32, can arrive here. The cast back to a byte lets PropertyKindName take such a
    // value too.
    default:
      throw EUniListError(fmt::format("Die Eigenschaftsart {} wird von diesem Programm nicht unterstützt.",
                                      PropertyKindName(static_cast<std::uint8_t>(aKind))));
  }
}

// The counterpart for short values, with the same three outcomes. A short value has no ID or name
// argument; it is tied to the full property in aSourceProperty instead. aKind has to fit that
// source: the date kinds, for instance, fetch their limits through a source of the matching full
// class and treat another class as a type error.
std::unique_ptr<TPropertyObject_Short> CreateShortPropertyClass(TPropertyKind aKind, TPropertyObject* aSourceProperty,
                                                                TUniversalObject* aParentObject) {
  using enum TPropertyKind;
  switch (aKind) {
    case pkText:
      return std::make_unique<TPr_Text_Short>(aSourceProperty, aParentObject);
    // The seven fixed-length text kinds share one short class, so the kind has to be passed along
    // to tell them apart. The date, time and date-time classes below leave it out because their
    // constructors default it.
    case pkChar5:
    case pkChar10:
    case pkChar20:
    case pkChar35:
    case pkChar50:
    case pkChar75:
    case pkChar100:
      return std::make_unique<TPr_CharN_Short>(aSourceProperty, aParentObject, aKind);
    case pkLink:
      return std::make_unique<TPr_Link_Short>(aSourceProperty, aParentObject);
    case pkDate:
      return std::make_unique<TPr_Date_Short>(aSourceProperty, aParentObject);
    case pkTime:
      return std::make_unique<TPr_Time_Short>(aSourceProperty, aParentObject);
    case pkDateTime:
      return std::make_unique<TPr_DateTime_Short>(aSourceProperty, aParentObject);
    case pkByte:
      return std::make_unique<TPr_Byte_Short>(aSourceProperty, aParentObject);
    case pkSmallInt:
      return std::make_unique<TPr_SmallInt_Short>(aSourceProperty, aParentObject);
    case pkLongInt:
      return std::make_unique<TPr_LongInt_Short>(aSourceProperty, aParentObject);
    case pkSingle:
      return std::make_unique<TPr_Single_Short>(aSourceProperty, aParentObject);
    case pkDouble:
      return std::make_unique<TPr_Double_Short>(aSourceProperty, aParentObject);
    case pkMoney:
      return std::make_unique<TPr_Money_Short>(aSourceProperty, aParentObject);
    case pkBoolean:
      return std::make_unique<TPr_Boolean_Short>(aSourceProperty, aParentObject);
    case pkCondition:
      return std::make_unique<TPr_Condition_Short>(aSourceProperty, aParentObject);
    case pkCardinal:
      return std::make_unique<TPr_Cardinal_Short>(aSourceProperty, aParentObject);
    case pkGraphicLink:
      return std::make_unique<TPr_GraphicLink_Short>(aSourceProperty, aParentObject);
    case pkImage:
      return std::make_unique<TPr_Image_Short>(aSourceProperty, aParentObject);
    case pkStream:
      return std::make_unique<TPr_Stream_Short>(aSourceProperty, aParentObject);
    case pkChoose:
      return std::make_unique<TPr_Choose_Short>(aSourceProperty, aParentObject);
    case pkMultilist:
      return std::make_unique<TPr_MultiList_Short>(aSourceProperty, aParentObject);
    case pkTable:
      return std::make_unique<TPr_Table_Short>(aSourceProperty, aParentObject);
    // The same three kinds that have no full class have no short one either.
    case pkZOLTUser:
    case pkMultiBit:
    case pkTableFormel:
      return nullptr;
    // Error properties exist only as full objects, so this kind is refused here although
    // CreatePropertyClass can build it.
    case pkError:
      throw EUniListError("Die angeforderte Eigenschaftsart wird nicht unterstützt.");
    case pkWideString:
      throw EUniListError("Die Programmseitige Unterstützung für Unicode ist nicht aktiviert!");
    default:
      throw EUniListError(fmt::format("Die Eigenschaftsart {} wird von diesem Programm nicht unterstützt.",
                                      PropertyKindName(static_cast<std::uint8_t>(aKind))));
  }
}

}  // namespace korvant
