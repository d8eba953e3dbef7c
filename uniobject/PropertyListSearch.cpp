// The property lists' operations that rewrite references after identifiers changed, convert image
// and stream properties into each other, keep error and construction properties, search names and
// visit; full list first, then the short list and the short table's row-wise variants.

#include <memory>
#include <string_view>
#include <utility>

#include "uniobject/PropertyList.h"
#include "uniobject/PropertyListShort.h"
#include "uniobject/PropertyNumberKinds.h"
#include "uniobject/PropertyOwnedKinds.h"
#include "uniobject/PropertyTableKinds.h"
#include "uniobject/PropertyTextKinds.h"
#include "uniobject/UniversalList.h"

namespace korvant {

namespace {

// Runs a change of the item; the item keeps the change mark it had unless aSetStatus_Changed.
// Answers true, so that a caller can fold it into its own answer.
template <class Change>
bool ReplaceKeepingMark(TCustomPropertyObject& aItem, bool aSetStatus_Changed, Change&& aChange) {
  // The mark is read before aChange runs, because the setters called there may mark the item
  // themselves and the former state would be lost.
  const bool wasChanged = aItem.Status_Changed();
  aChange();
  // The mark can be kept or set here but not lost. With aSetStatus_Changed false, an item that was
  // unmarked ends unmarked even if its setter marked it, and one that was marked stays marked.
  aItem.SetStatus_Changed(aSetStatus_Changed || wasChanged);
  return true;
}

// Replaces every entry equal to aOld by aNew; true when one was replaced.
bool ReplaceListEntries(TIntegerList& aList, std::int32_t aOld, std::int32_t aNew) {
  // The loop does not stop at the first hit, so duplicates are all rewritten, and an aNew already
  // in the list is not merged: 4, 7, 4 with 4 replaced by 7 becomes 7, 7, 7.
  bool changed = false;
  for (int i = 0; i < aList.Count(); ++i)
    if (aList.At(i) == aOld) {
      aList.Put(i, aNew);
      changed = true;
    }
  return changed;
}

// Callers test with this before they enter ReplaceKeepingMark. That helper answers true whatever
// its change did, so without the test an item lacking the old number would be reported as changed.
bool ListHolds(const TIntegerList& aList, std::int32_t aValue) { return aList.IndexOfNumber(aValue) >= 0; }

// The number kinds whose unit definition the find-and-replace rewrites (date-times have none).
bool CarriesUnitDefinition(const TPropertyObject& aItem) {
  // The kind test shuts out date-times whatever class they have. The dynamic_cast then proves the
  // class, which lets the caller use a plain static_cast afterwards.
  return aItem.PropertyKind() != TPropertyKind::pkDateTime && dynamic_cast<const TPr_CustomNum*>(&aItem) != nullptr;
}

// Copies what a converted property keeps besides ID, name and value.
void CopyConvertedDefinition(const TPropertyObject& aFrom, TPropertyObject& aTo) {
  aTo.SetExternFormatID(aFrom.ExternFormatID());
  aTo.SetPropSecurityValue(aFrom.PropSecurityValue());
  aTo.SetPropSortOrder(aFrom.PropSortOrder());
  aTo.SetSourceProperty(aFrom.SourceProperty());
  aTo.SetPropServerInfo(aFrom.PropServerInfo());
  aTo.SetLastUpdate(aFrom.LastUpdate());
  aTo.SetUpdateNr(aFrom.UpdateNr());
  // The 32 status bits go over one by one, before the named marks below, so that the named setters
  // have the last word.
  for (int bit = 0; bit < 32; ++bit) aTo.SetPropStatusBit(bit, aFrom.GetPropStatusBit(bit));
  // The setters of Empty and Deleted mark changed, so the change mark is copied last.
  aTo.SetEmpty(aFrom.Empty());
  aTo.SetStatus_Deleted(aFrom.Status_Deleted());
  aTo.SetStatus_New(aFrom.Status_New());
  aTo.SetStatus_Changed(aFrom.Status_Changed());
}

// Kind and class must both agree. A null item, another kind or an unexpected class all give
// nullptr, so callers can use the answer directly as their condition.
TPr_Table* AsTable(TPropertyObject* aItem) {
  return aItem && aItem->PropertyKind() == TPropertyKind::pkTable ? dynamic_cast<TPr_Table*>(aItem) : nullptr;
}

TPr_Table_Short* AsShortTable(TPropertyObject_Short* aItem) {
  return aItem && aItem->PropertyKind() == TPropertyKind::pkTable ? dynamic_cast<TPr_Table_Short*>(aItem) : nullptr;
}

}  // namespace

// ----- Full list: find and replace ------------------------------------------------------------------

bool TPropertyList::FindAndReplace_UnitDefID(std::int32_t aOldUnitDefID, std::int32_t aNewUnitDefID,
                                             bool aSetStatus_Changed, bool aEditOnlyNotServerSavedProps) {
  // Tables are handed on before the ID filter is applied. A table with an ID above 0 is therefore
  // still searched, and the filter decides for each of its columns separately.
  bool changed = false;
  for (int i = 0; i < Count(); ++i) {
    TPropertyObject* item = At(i);
    if (TPr_Table* table = AsTable(item)) {
      // The |= always evaluates its right side, unlike a short-circuiting ||. A hit found earlier
      // in the list does not keep this table from being processed.
      changed |= table->HeaderRow().FindAndReplace_UnitDefID(aOldUnitDefID, aNewUnitDefID, aSetStatus_Changed,
                                                             aEditOnlyNotServerSavedProps);
      continue;
    }
    // With the filter on, an ID above 0 counts as stored by the server and is left alone, while 0
    // and negative IDs are still rewritten.
    if (!CarriesUnitDefinition(*item) || (aEditOnlyNotServerSavedProps && item->ID() > 0)) continue;
    auto& number = static_cast<TPr_CustomNum&>(*item);
    if (number.UnitDefID() != aOldUnitDefID) continue;
    changed |= ReplaceKeepingMark(number, aSetStatus_Changed, [&] { number.SetUnitDefID(aNewUnitDefID); });
  }
  return changed;
}

bool TPropertyList::FindAndReplace_ChooseID(std::int32_t aOldChooseObjectID, std::int32_t aNewChooseObjectID,
                                            bool aSetStatus_Changed) {
  // This variant has no filter for stored properties: each matching choice is rewritten, whatever
  // its ID.
  bool changed = false;
  for (int i = 0; i < Count(); ++i) {
    TPropertyObject* item = At(i);
    if (TPr_Table* table = AsTable(item)) {
      changed |= table->HeaderRow().FindAndReplace_ChooseID(aOldChooseObjectID, aNewChooseObjectID, aSetStatus_Changed);
      continue;
    }
    auto* choice = item->PropertyKind() == TPropertyKind::pkChoose ? dynamic_cast<TPr_Choose*>(item) : nullptr;
    if (!choice || choice->ChooseObjectID() != aOldChooseObjectID) continue;
    changed |= ReplaceKeepingMark(*choice, aSetStatus_Changed, [&] { choice->SetChooseObjectID(aNewChooseObjectID); });
  }
  return changed;
}

bool TPropertyList::FindAndReplace_ChooseRowIDValues(std::int32_t aChooseID, std::int32_t aTableID,
                                                     std::int32_t aOldRowID, std::int32_t aNewRowID,
                                                     bool aSetStatus_Changed, bool aEditOnlyNotServerSavedProps) {
  bool changed = false;
  for (int i = 0; i < Count(); ++i) {
    TPropertyObject* item = At(i);
    if (TPr_Table* table = AsTable(item)) {
      changed |= table->HeaderRow().FindAndReplace_ChooseRowIDValues(aChooseID, aTableID, aOldRowID, aNewRowID,
                                                                     aSetStatus_Changed, aEditOnlyNotServerSavedProps);
      continue;
    }
    auto* choice = item->PropertyKind() == TPropertyKind::pkChoose ? dynamic_cast<TPr_Choose*>(item) : nullptr;
    // Two tests pick the choice: it must refer to aChooseID, and its default list must hold the
    // old row. A row number means something only within its choice object, so the same number
    // under another one must stay.
    if (!choice || choice->ChooseObjectID() != aChooseID) continue;
    if (aEditOnlyNotServerSavedProps && choice->ID() > 0) continue;
    // Tested ahead of the change, so that a choice without the old row neither counts as changed
    // nor receives the change mark.
    if (!ListHolds(choice->DefaultValueIDList(), aOldRowID)) continue;
    changed |= ReplaceKeepingMark(*choice, aSetStatus_Changed,
                                  [&] { ReplaceListEntries(choice->DefaultValueIDList(), aOldRowID, aNewRowID); });
  }
  return changed;
}

bool TPropertyList::FindAndReplace_PropSourceID(std::int32_t aOldID, std::int32_t aOldID2, std::int32_t aNewID,
                                                std::int32_t aNewID2, bool aSetStatus_Changed,
                                                std::int32_t aDataDef) {
  // Tables get no special treatment here: a table's own source numbers are compared like those of
  // other properties, and its columns are not visited.
  bool changed = false;
  for (int i = 0; i < Count(); ++i) {
    TPropertyObject* item = At(i);
    // Both numbers of the aDataDef entry have to match. An entry that agrees in the first number
    // only belongs to another source and is left as it is.
    if (item->GetPropSourceIDex(aDataDef) != aOldID || item->GetPropSourceID2ex(aDataDef) != aOldID2) continue;
    // Only rows the property really has match; a missing row reads 0 in both cells.
    if (!item->InternPSList()) continue;
    changed |= ReplaceKeepingMark(*item, aSetStatus_Changed, [&] {
      item->SetPropSourceIDex(aDataDef, aNewID);
      // The second number is stored as one byte, so aNewID2 has to lie between 0 and 255; a larger
      // one loses its upper bits, 300 becoming 44.
      item->SetPropSourceID2ex(aDataDef, static_cast<std::uint8_t>(aNewID2));
    });
  }
  return changed;
}

bool TPropertyList::FindAndReplace_DocumentID(std::uint8_t aLinkTyp, std::int32_t aOldDocumentID,
                                              std::int32_t aNewDocumentID, std::int32_t aOldDocumentID2,
                                              std::int32_t aNewDocumentID2, bool aSetStatus_Changed,
                                              bool aEditOnlyNotServerSavedProps) {
  bool changed = false;
  for (int i = 0; i < Count(); ++i) {
    TPropertyObject* item = At(i);
    if (TPr_Table* table = AsTable(item)) {
      changed |= table->HeaderRow().FindAndReplace_DocumentID(aLinkTyp, aOldDocumentID, aNewDocumentID,
                                                              aOldDocumentID2, aNewDocumentID2, aSetStatus_Changed,
                                                              aEditOnlyNotServerSavedProps);
      continue;
    }
    auto* link = item->PropertyKind() == TPropertyKind::pkLink ? dynamic_cast<TPr_Link*>(item) : nullptr;
    // For links the filter goes by Status_New, not by the sign of the ID as the unit and choice
    // variants do. A link without that mark counts as stored and is skipped.
    if (!link || (aEditOnlyNotServerSavedProps && !link->Status_New())) continue;
    // Link type and both document numbers form one key. Comparing the document number alone would
    // also catch links of another type that happen to carry the same number.
    if (link->LinkTyp() != aLinkTyp || link->DocumentID() != aOldDocumentID || link->DocumentID2() != aOldDocumentID2)
      continue;
    changed |= ReplaceKeepingMark(*link, aSetStatus_Changed, [&] {
      link->SetDocumentID(aNewDocumentID);
      link->SetDocumentID2(aNewDocumentID2);
      // With type 2 and a new document ID of 0 the text is emptied along with the reference, so no
      // caption remains for a document that is no longer linked. Type 1, or a new ID other than 0,
      // keeps its text.
      if (aLinkTyp > 1 && aNewDocumentID == 0) link->SetValue_Link(u"");
    });
  }
  return changed;
}

bool TPropertyList::FindAndReplace_LinkName(std::uint8_t aLinkTyp, std::int32_t aDocumentID,
                                            std::int32_t aDocumentID2, std::u16string_view aNewLinkCaption,
                                            bool aReplaceNameOnlyInNotServerSavedProps, bool aSetStatus_Changed) {
  bool changed = false;
  for (int i = 0; i < Count(); ++i) {
    TPropertyObject* item = At(i);
    if (TPr_Table* table = AsTable(item)) {
      changed |= table->HeaderRow().FindAndReplace_LinkName(aLinkTyp, aDocumentID, aDocumentID2, aNewLinkCaption,
                                                            aReplaceNameOnlyInNotServerSavedProps, aSetStatus_Changed);
      continue;
    }
    auto* link = item->PropertyKind() == TPropertyKind::pkLink ? dynamic_cast<TPr_Link*>(item) : nullptr;
    if (!link || (aReplaceNameOnlyInNotServerSavedProps && !link->Status_New())) continue;
    // The three values only select the link here and stay as they are; the caption alone is
    // replaced. The old caption is not compared, so a link that already has the new text is still
    // answered as changed.
    if (link->LinkTyp() != aLinkTyp || link->DocumentID() != aDocumentID || link->DocumentID2() != aDocumentID2)
      continue;
    changed |= ReplaceKeepingMark(*link, aSetStatus_Changed, [&] { link->SetValue_Link(aNewLinkCaption); });
  }
  return changed;
}

bool TPropertyList::FindAndReplace_GraphicLink_ID(std::uint8_t aGraphicTyp, std::int32_t aOldID,
                                                  std::int32_t aNewID, bool aSetStatus_Changed,
                                                  bool aEditOnlyNotServerSavedProps) {
  // Only graphic links directly in this list are looked at; unlike the document link variants,
  // this one does not go into the columns of tables.
  bool changed = false;
  for (int i = 0; i < Count(); ++i) {
    auto* link = At(i)->PropertyKind() == TPropertyKind::pkGraphicLink ? dynamic_cast<TPr_GraphicLink*>(At(i)) : nullptr;
    if (!link || (aEditOnlyNotServerSavedProps && !link->Status_New())) continue;
    // The graphic type is part of the match, so a link of another type with the same ZeichnungsID
    // keeps its value.
    if (link->GraphicTyp() != aGraphicTyp || link->ZeichnungsID() != aOldID) continue;
    changed |= ReplaceKeepingMark(*link, aSetStatus_Changed, [&] { link->SetZeichnungsID(aNewID); });
  }
  return changed;
}

bool TPropertyList::FindAndReplace_ConstructionIDs(std::int32_t aZeichnungsID, std::int32_t aOldConstrID,
                                                   std::int32_t aNewConstrID, bool aSetStatus_Changed,
                                                   bool aEditOnlyNotServerSavedProps) {
  bool changed = false;
  for (int i = 0; i < Count(); ++i) {
    auto* link = At(i)->PropertyKind() == TPropertyKind::pkGraphicLink ? dynamic_cast<TPr_GraphicLink*>(At(i)) : nullptr;
    if (!link || (aEditOnlyNotServerSavedProps && !link->Status_New())) continue;
    // The drawing is compared first and the construction list searched only after that. A
    // construction number found under a different drawing is left untouched, and aZeichnungsID
    // itself is never rewritten.
    if (link->ZeichnungsID() != aZeichnungsID || !ListHolds(link->ConstructionIDList(), aOldConstrID)) continue;
    changed |= ReplaceKeepingMark(*link, aSetStatus_Changed,
                                  [&] { ReplaceListEntries(link->ConstructionIDList(), aOldConstrID, aNewConstrID); });
  }
  return changed;
}

bool TPropertyList::FindAndReplace_SourceConditionID(std::int32_t aOldValue, std::int32_t aNewValue,
                                                     bool aDoSetStatus_Changed) {
  // Works on properties of every kind, because the condition reference belongs to the common
  // property and not to one kind. For a table this means its own reference, not those of its
  // columns.
  bool changed = false;
  for (int i = 0; i < Count(); ++i) {
    TPropertyObject* item = At(i);
    if (item->SourceConditionPropID() != aOldValue) continue;
    changed |= ReplaceKeepingMark(*item, aDoSetStatus_Changed, [&] { item->SetSourceConditionPropID(aNewValue); });
  }
  return changed;
}

// ----- Full list: kind conversion -------------------------------------------------------------------

bool TPropertyList::ConvertItemKind(int aIndex, TPropertyKind aNewKind) {
  // The caller must already have checked the kind and class of this item, since the static_casts
  // below rely on it. aNewKind has to be the stream kind for an image, and the image kind for a
  // stream.
  TPropertyObject* old = At(aIndex);
  // Until one of the two is removed, the list holds two items with the same ID and name. When
  // nothing is created, the list is still as it was and the answer is false.
  TPropertyObject* created = NewItem(old->ID(), old->Name(), aNewKind);
  if (!created) return false;
  // NewItem puts the new property at the end, from where it moves in front of the old one. With A,
  // B, C and aIndex 1 the list is A, B, C, N after the creation and A, N, B, C after the move.
  Move(Count() - 1, aIndex);
  // The old item now stands at aIndex + 1. A value that cannot be carried over takes the new item
  // away again: left in place, the walk would meet the old item once more at the next index.
  bool carried = true;
  try {
    if (aNewKind == TPropertyKind::pkStream) {
      auto& stream = static_cast<TPr_Stream&>(*created);
      // The image writes its picture straight into the stream that the new property owns, so no
      // intermediate buffer is needed.
      static_cast<const TPr_Image&>(*old).GetValue_ImageAsStream(stream.PrepareStream());
    } else {
      const TUniMemoryStream* source = static_cast<const TPr_Stream&>(*old).Value_Stream();
      // An absent or empty stream is an image without picture.
      if (source && source->Size() > 0) {
        // The picture is read from a copy of the bytes. The old property's stream is reached
        // through a const pointer and stays unchanged, so the old item is still complete if the
        // reading fails.
        TUniMemoryStream copy(
            std::string_view(reinterpret_cast<const char*>(source->Bytes().data()), source->Bytes().size()));
        // A false answer is treated like an exception: the new item goes and the old one stays.
        carried = static_cast<TPr_Image&>(*created).SetValue_ImageAsStream(copy);
      }
    }
    // The definition follows the value on purpose. Setting the value may mark the new item
    // changed, and the copied marks then overwrite that with the state the old item had.
    if (carried) CopyConvertedDefinition(*old, *created);
  } catch (const std::exception&) {
    // Whatever was written into the new item by now does not matter, because it is removed below.
    // Only exceptions derived from std::exception end here; others leave the method with both
    // items still in the list.
    carried = false;
  }
  // The list frees the item that goes, as its own Delete would have it do.
  TakeAt(carried ? aIndex + 1 : aIndex).reset();
  // In both outcomes exactly one of the two items is gone, so the count is what it was before the
  // call and aIndex holds the survivor. That is why the calling loops can simply go on to the next
  // index.
  return carried;
}

bool TPropertyList::ConvertPropertyKind_ImagesToStreams() {
  bool converted = false;
  for (int i = 0; i < Count(); ++i) {
    // Kind and class are both verified here, as ConvertItemKind casts without a check of its own.
    if (At(i)->PropertyKind() != TPropertyKind::pkImage || !dynamic_cast<TPr_Image*>(At(i))) continue;
    // After a failure the old image still stands at i and the walk goes on, so one picture that
    // cannot be carried over does not stop the rest. The answer is true as soon as a single item
    // succeeded.
    converted |= ConvertItemKind(i, TPropertyKind::pkStream);
  }
  return converted;
}

bool TPropertyList::ConvertPropertyKind_StreamsToImages() {
  bool converted = false;
  for (int i = 0; i < Count(); ++i) {
    // An item converted a moment ago is an image and stands behind the walk, so it is not picked
    // up again. A stream whose bytes the image refuses stays a stream.
    if (At(i)->PropertyKind() != TPropertyKind::pkStream || !dynamic_cast<TPr_Stream*>(At(i))) continue;
    converted |= ConvertItemKind(i, TPropertyKind::pkImage);
  }
  return converted;
}

// ----- Full list: errors and constructions ----------------------------------------------------------

template <class Kind>
Kind* TPropertyList::FirstOfKind(TPropertyKind aKind, const std::function<bool(const Kind&)>& aWanted) const {
  // Walks from index 0 upwards, so the lowest matching index wins. An empty aWanted, which is what
  // callers get by passing nullptr, accepts the first item of the kind.
  for (int i = 0; i < Count(); ++i) {
    if (At(i)->PropertyKind() != aKind) continue;
    auto* item = dynamic_cast<Kind*>(At(i));
    if (item && (!aWanted || aWanted(*item))) return item;
  }
  return nullptr;
}

TPr_Error* TPropertyList::NewError(std::int32_t aFehlerNummer, std::uint8_t aSchweregrad, std::u16string_view aSender,
                                   std::uint8_t aFehlerObjektOrt, std::int32_t aFehlerObjektIndex,
                                   std::u16string_view aFehlermeldungEinfach,
                                   std::u16string_view aFehlermeldungErweitert) {
  // Every error gets the same ID 999 and the same name, so neither can tell two errors apart.
  // GetError looks them up by place and index instead. The list owns the new error and the caller
  // only borrows the pointer.
  auto* error = dynamic_cast<TPr_Error*>(NewItem(999, u"Fehler", TPropertyKind::pkError));
  if (!error) return nullptr;
  error->FehlerNummer = aFehlerNummer;
  error->Schweregrad = aSchweregrad;
  error->Sender = aSender;
  error->FehlerObjektOrt = aFehlerObjektOrt;
  error->FehlerObjektIndex = aFehlerObjektIndex;
  error->FehlermeldungEinfach = aFehlermeldungEinfach;
  error->FehlermeldungErweitert = aFehlermeldungErweitert;
  return error;
}

// Both the place and the index must agree. When several errors were recorded for the same spot,
// the one at the lowest list index is returned.
TPr_Error* TPropertyList::GetError(std::uint8_t aFehlerObjektOrt, std::int32_t aFehlerObjektIndex) const {
  return FirstOfKind<TPr_Error>(TPropertyKind::pkError, [&](const TPr_Error& e) {
    return e.FehlerObjektOrt == aFehlerObjektOrt && e.FehlerObjektIndex == aFehlerObjektIndex;
  });
}

TPr_Error* TPropertyList::GetFirstError() const { return FirstOfKind<TPr_Error>(TPropertyKind::pkError, nullptr); }

// Counts by kind alone, the same test Delete_AllErrors uses, so the two agree on what an error is.
int TPropertyList::CountOfAllErrorProps() const {
  int count = 0;
  for (int i = 0; i < Count(); ++i) count += At(i)->PropertyKind() == TPropertyKind::pkError ? 1 : 0;
  return count;
}

int TPropertyList::Delete_AllErrors() {
  int deleted = 0;
  // Going downwards matters: removing an item shifts only those behind it, and these have been
  // visited. Going upwards with errors at 1 and 2, removing index 1 would move the second error to
  // 1 and the walk would step over it.
  for (int i = Count() - 1; i >= 0; --i)
    if (At(i)->PropertyKind() == TPropertyKind::pkError) {
      TakeAt(i).reset();
      ++deleted;
    }
  return deleted;
}

void TPropertyList::Move_AllErrors_ToErrorList(TPropertyList* aErrorList) {
  // A null destination leaves the errors where they are instead of dropping them. Were the list
  // its own destination, each error would be taken out and appended again, which would merely
  // reorder the list.
  if (!aErrorList || aErrorList == this) return;
  // TakeAt releases the item from this list and Add receives the ownership, so each error has one
  // owner throughout. Errors E1 at 0 and E2 at 2 arrive as E2, E1.
  for (int i = Count() - 1; i >= 0; --i)
    if (At(i)->PropertyKind() == TPropertyKind::pkError) aErrorList->Add(TakeAt(i));
}

int TPropertyList::CountOfAllCADConstructions() const {
  int count = 0;
  for (int i = 0; i < Count(); ++i) count += At(i)->PropertyKind() == TPropertyKind::pkGraphicLink ? 1 : 0;
  return count;
}

TPr_GraphicLink* TPropertyList::NewCADConstruction(std::int32_t aConstructionID, std::int32_t aZeichnungsID) {
  // The search for a free ID starts at -1, which keeps the new construction apart from the
  // positive IDs. If NewItem creates nothing, the cast passes the nullptr on and the next line
  // returns it.
  auto* link = dynamic_cast<TPr_GraphicLink*>(NewItem(FindNextFreeID(-1), u"", TPropertyKind::pkGraphicLink));
  if (!link) return nullptr;
  link->SetZeichnungsID(aZeichnungsID);
  link->SetConstructionID(aConstructionID);
  return link;
}

TPr_GraphicLink* TPropertyList::FindFirstCADConstruction() const {
  return FirstOfKind<TPr_GraphicLink>(TPropertyKind::pkGraphicLink, nullptr);
}

TPr_GraphicLink* TPropertyList::FindFirstUnAssignedCADConstruction(
    const TPropertyList_Short* aObjectPropertyList_Short) const {
  // Without a short list there is nothing to compare with, so the answer is none, not the first
  // construction.
  if (!aObjectPropertyList_Short) return nullptr;
  return FirstOfKind<TPr_GraphicLink>(TPropertyKind::pkGraphicLink, [&](const TPr_GraphicLink& l) {
    return aObjectPropertyList_Short->IndexOfID(l.ID()) < 0;
  });
}

TPr_GraphicLink* TPropertyList::SearchConstruction(std::int32_t aConstructionID, std::int32_t aZeichnungsID) const {
  return FirstOfKind<TPr_GraphicLink>(TPropertyKind::pkGraphicLink, [&](const TPr_GraphicLink& l) {
    // The link may hold several constructions; one of them being aConstructionID is enough. The
    // cheap comparison of the drawing spares the list search for links of other drawings.
    return l.ZeichnungsID() == aZeichnungsID && ListHolds(l.ConstructionIDList(), aConstructionID);
  });
}

TPr_GraphicLink* TPropertyList::SearchConstructionByList(const TIntegerList& aConstructionIDList,
                                                         std::int32_t aZeichnungsID) const {
  return FirstOfKind<TPr_GraphicLink>(TPropertyKind::pkGraphicLink, [&](const TPr_GraphicLink& l) {
    // Here the link's whole construction list is compared with the given one, where
    // SearchConstruction is content with a single entry.
    return l.ZeichnungsID() == aZeichnungsID && l.ConstructionIDList().CompareList(aConstructionIDList);
  });
}

// ----- Full list: name search and visit -------------------------------------------------------------

bool TPropertyList::SearchPropNameEx(const TUniversalObject& aSearchObject, TUniversalList& aResultList,
                                     int& aResultCount, std::uint16_t aObjectArtAsSelectedIndex,
                                     const TPr_Table* aTableProp, bool aSearchInTableCols) {
  bool found = false;
  // In this mode the list's own properties are not matched, and an aTableProp passed in is not
  // used. Each table hands itself down as aTableProp, and the false at the end makes the header
  // row match its columns directly.
  if (aSearchInTableCols) {
    for (int i = 0; i < Count(); ++i)
      if (TPr_Table* table = AsTable(At(i)))
        found |= table->HeaderRow().SearchPropNameEx(aSearchObject, aResultList, aResultCount,
                                                     aObjectArtAsSelectedIndex, table, false);
    return found;
  }
  // The mask is prepared once ahead of the loop. Unless status bit 1 of the search object is set
  // it is folded to lower case; with the bit set it keeps its case.
  std::u16string mask = aSearchObject.Name();
  if (!aSearchObject.GetObjectStatusBit(1))
    for (char16_t& unit : mask) unit = LowerCaseLatin1(unit);
  for (int i = 0; i < Count(); ++i) {
    TPropertyObject* item = At(i);
    // A property without a parent object is passed over even if its name fits, because a result
    // consists of a copy of that parent.
    if (!item->ParentObject() || !MatchesSearchMask(aSearchObject, item->Name(), mask)) continue;
    // Every hit gets its own copy of the parent. Three matching properties of one object therefore
    // give three results, each holding just one of them.
    TUniversalObject* copy = aResultList.CopyItem(item->ParentObject(), false, false, 0);
    if (!copy) continue;
    copy->SetSelectedIndex(aObjectArtAsSelectedIndex);
    TPropertyList& props = copy->PreparePropertyList();
    if (aTableProp) {
      if (auto* table = dynamic_cast<TPr_Table*>(props.CopyItem(aTableProp))) {
        // The table copy arrives with all its columns. They are cleared so that the matching one,
        // added next, is the only column in the result.
        table->HeaderRow().Clear();
        table->HeaderRow().CopyItem(item);
      }
    } else {
      props.CopyItem(item);
    }
    // The counter is increased and not reset here, so the hits of several tables or of several
    // calls add up. The caller sets the starting value.
    ++aResultCount;
    found = true;
  }
  return found;
}

void TPropertyList::EnumItems(const TUniEnumProc& aUniEnumProc, std::u16string* aUniTxt) {
  // Calling an empty std::function would throw, so a visit without a callback ends before the
  // first event.
  if (!aUniEnumProc) return;
  const auto visit = [&](TUniDataDef aEvent, TUniversalObject* aObject, TCustomPropertyObject* aItem) {
    // The parent list is asked for only when there is an object; a list without a parent object is
    // visited with nullptr in both places.
    aUniEnumProc(aEvent, aObject ? aObject->ParentList() : nullptr, aObject, this, nullptr, aItem, aUniTxt);
  };
  visit(TUniDataDef::udd_PropertyList_Start, FParentObject, nullptr);
  for (int i = 0; i < Count(); ++i) {
    // The pointer is used again for the end event, so the callback must not free this property
    // during the start event.
    TPropertyObject* item = At(i);
    visit(TUniDataDef::udd_PropertyObject_Start, item->ParentObject(), item);
    visit(TUniDataDef::udd_PropertyObject_End, item->ParentObject(), item);
  }
  visit(TUniDataDef::udd_PropertyList_End, FParentObject, nullptr);
}

// ----- Short list: find and replace -----------------------------------------------------------------

bool TPropertyList_Short::FindAndReplace_ChooseRowIDValues(std::int32_t aChooseID, std::int32_t aTableID,
                                                           std::int32_t aOldRowID, std::int32_t aNewRowID,
                                                           bool aSetStatus_Changed, const TUniversalList* aTypList,
                                                           bool aEditOnlyNotServerSavedProps) {
  bool changed = false;
  for (int i = 0; i < Count(); ++i) {
    TPropertyObject_Short* value = At(i);
    if (TPr_Table_Short* table = AsShortTable(value)) {
      // The table passes the call on to each of its rows, and with it the type list, which the
      // rows need for binding their own values.
      changed |= table->FindAndReplace_ChooseRowIDValues(aChooseID, aTableID, aOldRowID, aNewRowID, aSetStatus_Changed,
                                                         aTypList, aEditOnlyNotServerSavedProps);
      continue;
    }
    if (value->PropertyKind() != TPropertyKind::pkChoose) continue;
    // A short value does not carry its choice object itself; that number is read from the bound
    // definition below. Binding needs both a type list and a parent object, and without them an
    // unbound value is simply skipped further down.
    if (!value->SourceProperty() && aTypList && FParentObject) {
      // An unbound value binds the whole list first; a value the user chose to delete is gone then.
      if (const TUniversalObject* typ = aTypList->SearchObjectByTypID(FParentObject->TypID(), false))
        ReferenzUpdate(typ->Props());
      // The binding may have removed values, so the pointer is only compared here, not followed.
      // If the value at i = 2 is gone, i drops to 1, the loop raises it to 2 again and examines
      // what moved up. Without the step back that successor would be missed.
      if (i >= Count() || At(i) != value) {
        --i;
        continue;
      }
    }
    auto* choice = dynamic_cast<TPr_Choose_Short*>(value);
    // The cast gives nullptr both for a value still unbound and for one bound to a definition of
    // another kind; the next line skips either.
    auto* definition = dynamic_cast<const TPr_Choose*>(value->SourceProperty());
    if (!choice || !definition || definition->ChooseObjectID() != aChooseID) continue;
    if (aEditOnlyNotServerSavedProps && choice->ID() > 0) continue;
    if (!ListHolds(choice->ValueIDList(), aOldRowID)) continue;
    changed |= ReplaceKeepingMark(*choice, aSetStatus_Changed,
                                  [&] { ReplaceListEntries(choice->ValueIDList(), aOldRowID, aNewRowID); });
  }
  return changed;
}

bool TPropertyList_Short::FindAndReplace_LinkDocumentID(std::uint8_t aLinkTyp, std::int32_t aOldDocumentID,
                                                        std::int32_t aNewDocumentID, std::int32_t aOldDocumentID2,
                                                        std::int32_t aNewDocumentID2, bool aSetStatus_Changed,
                                                        bool aEditOnlyNotServerSavedProps) {
  bool changed = false;
  for (int i = 0; i < Count(); ++i) {
    TPropertyObject_Short* value = At(i);
    // A table's values sit in its rows, so the table applies the same operation to every row and
    // folds the answers into one.
    if (TPr_Table_Short* table = AsShortTable(value)) {
      changed |= table->FindAndReplace_LinkDocumentID(aLinkTyp, aOldDocumentID, aNewDocumentID, aOldDocumentID2,
                                                      aNewDocumentID2, aSetStatus_Changed, aEditOnlyNotServerSavedProps);
      continue;
    }
    auto* link = value->PropertyKind() == TPropertyKind::pkLink ? dynamic_cast<TPr_Link_Short*>(value) : nullptr;
    if (!link || (aEditOnlyNotServerSavedProps && !link->Status_New())) continue;
    // The short value holds link type and document numbers itself, so unlike the choice variant
    // above this comparison needs no bound definition.
    if (link->LinkTyp() != aLinkTyp || link->DocumentID() != aOldDocumentID || link->DocumentID2() != aOldDocumentID2)
      continue;
    changed |= ReplaceKeepingMark(*link, aSetStatus_Changed, [&] {
      link->SetDocumentID(aNewDocumentID);
      link->SetDocumentID2(aNewDocumentID2);
      // The same rule as in the full list: type 2 with a new document ID of 0 loses its text, type
      // 1 keeps it. Both lists should be changed together if this rule changes.
      if (aLinkTyp > 1 && aNewDocumentID == 0) link->SetValue_Link(u"");
    });
  }
  return changed;
}

bool TPropertyList_Short::FindAndReplace_LinkName(std::uint8_t aLinkTyp, std::int32_t aDocumentID,
                                                  std::int32_t aDocumentID2, std::u16string_view aNewLinkCaption,
                                                  bool aReplaceNameOnlyInNotServerSavedProps,
                                                  bool aSetStatus_Changed) {
  bool changed = false;
  for (int i = 0; i < Count(); ++i) {
    TPropertyObject_Short* value = At(i);
    if (TPr_Table_Short* table = AsShortTable(value)) {
      // The rows are walked right here, while the document ID variant leaves that to the table.
      // Each row is asked even after an earlier one has answered true.
      for (int r = 0; r < table->RowCount(); ++r)
        changed |= table->GetRow(r)->FindAndReplace_LinkName(aLinkTyp, aDocumentID, aDocumentID2, aNewLinkCaption,
                                                             aReplaceNameOnlyInNotServerSavedProps, aSetStatus_Changed);
      continue;
    }
    auto* link = value->PropertyKind() == TPropertyKind::pkLink ? dynamic_cast<TPr_Link_Short*>(value) : nullptr;
    if (!link || (aReplaceNameOnlyInNotServerSavedProps && !link->Status_New())) continue;
    if (link->LinkTyp() != aLinkTyp || link->DocumentID() != aDocumentID || link->DocumentID2() != aDocumentID2)
      continue;
    changed |= ReplaceKeepingMark(*link, aSetStatus_Changed, [&] { link->SetValue_Link(aNewLinkCaption); });
  }
  return changed;
}

bool TPropertyList_Short::FindAndReplace_GraphicLink_ID(std::uint8_t aGraphicTyp, std::int32_t aOldID,
                                                        std::int32_t aNewID, bool aSetStatus_Changed,
                                                        bool aEditOnlyNotServerSavedProps) {
  bool changed = false;
  for (int i = 0; i < Count(); ++i) {
    auto* link = At(i)->PropertyKind() == TPropertyKind::pkGraphicLink ? dynamic_cast<TPr_GraphicLink_Short*>(At(i))
                                                                       : nullptr;
    if (!link || (aEditOnlyNotServerSavedProps && !link->Status_New())) continue;
    // Compares the link's own type and drawing, as the full list does. Tables are not entered, so
    // graphic links are found only at this level.
    if (link->GraphicTyp() != aGraphicTyp || link->ZeichnungsID() != aOldID) continue;
    changed |= ReplaceKeepingMark(*link, aSetStatus_Changed, [&] { link->SetZeichnungsID(aNewID); });
  }
  return changed;
}

bool TPropertyList_Short::FindAndReplace_ConstructionIDs(std::int32_t aZeichnungsID, std::int32_t aOldConstrID,
                                                         std::int32_t aNewConstrID, bool aSetStatus_Changed,
                                                         bool aEditOnlyNotServerSavedProps) {
  bool changed = false;
  for (int i = 0; i < Count(); ++i) {
    auto* link = At(i)->PropertyKind() == TPropertyKind::pkGraphicLink ? dynamic_cast<TPr_GraphicLink_Short*>(At(i))
                                                                       : nullptr;
    if (!link || (aEditOnlyNotServerSavedProps && !link->Status_New())) continue;
    // The list test comes before the change for the same reason as in the full list: a link that
    // lacks the old construction must not be reported or marked.
    if (link->ZeichnungsID() != aZeichnungsID || !ListHolds(link->ConstructionIDList(), aOldConstrID)) continue;
    changed |= ReplaceKeepingMark(*link, aSetStatus_Changed,
                                  [&] { ReplaceListEntries(link->ConstructionIDList(), aOldConstrID, aNewConstrID); });
  }
  return changed;
}

bool TPropertyList_Short::FindAndReplace_GraphicLinkPropertyPageID(std::int32_t aOldPageID, std::int32_t aNewPageID,
                                                                   bool aSetStatus_Changed) {
  bool changed = false;
  for (int i = 0; i < Count(); ++i) {
    auto* link = At(i)->PropertyKind() == TPropertyKind::pkGraphicLink ? dynamic_cast<TPr_GraphicLink_Short*>(At(i))
                                                                       : nullptr;
    // There is no filter for stored links here, and neither the graphic type nor the drawing is
    // considered; the page number alone decides.
    if (!link || link->LinkPropertyPageID() != aOldPageID) continue;
    changed |= ReplaceKeepingMark(*link, aSetStatus_Changed, [&] { link->SetLinkPropertyPageID(aNewPageID); });
  }
  return changed;
}

bool TPropertyList_Short::FindAndReplacePropertyID(std::int32_t aOldID, std::int32_t aNewID, bool aSetStatus_Changed) {
  bool changed = false;
  for (int i = 0; i < Count(); ++i) {
    TPropertyObject_Short* value = At(i);
    // All values with the old ID are renumbered, not only the first. Whether aNewID is already in
    // use is not tested, so the caller has to rule out duplicates. Rows of tables are not entered.
    if (value->ID() != aOldID) continue;
    value->SetID(aNewID);
    // This method does not restore the former mark as ReplaceKeepingMark does. Without
    // aSetStatus_Changed the mark is left in whatever state SetID leaves it.
    if (aSetStatus_Changed) value->SetStatus_Changed(true);
    changed = true;
  }
  return changed;
}

// ----- Short list: CAD constructions ----------------------------------------------------------------

int TPropertyList_Short::CADConstructionCount(std::uint8_t aGraphicTyp) const {
  int count = 0;
  for (int i = 0; i < Count(); ++i) {
    auto* link = dynamic_cast<const TPr_GraphicLink_Short*>(At(i));
    // An aGraphicTyp of 0 stands for all types, so no count for type 0 alone can be had.
    // GetSortedCADConstructionList relies on this to learn the total.
    if (link && (aGraphicTyp == 0 || link->GraphicTyp() == aGraphicTyp)) ++count;
  }
  return count;
}

TPr_GraphicLink_Short* TPropertyList_Short::SearchConstruction(std::int32_t aConstructionID,
                                                               std::int32_t aZeichnungsID) const {
  for (int i = 0; i < Count(); ++i) {
    auto* link = dynamic_cast<TPr_GraphicLink_Short*>(At(i));
    // The drawing must fit and the construction be among the link's entries. With several such
    // links the lowest index wins, and the list keeps the ownership.
    if (link && link->ZeichnungsID() == aZeichnungsID && ListHolds(link->ConstructionIDList(), aConstructionID))
      return link;
  }
  return nullptr;
}

TPr_GraphicLink_Short* TPropertyList_Short::SearchConstructionByList(const TIntegerList& aConstructionIDList,
                                                                     std::int32_t aZeichnungsID) const {
  for (int i = 0; i < Count(); ++i) {
    auto* link = dynamic_cast<TPr_GraphicLink_Short*>(At(i));
    // The given list is compared as a whole with the link's list, so sharing a single construction
    // is not enough.
    if (link && link->ZeichnungsID() == aZeichnungsID && link->ConstructionIDList().CompareList(aConstructionIDList))
      return link;
  }
  return nullptr;
}

TPr_GraphicLink_Short* TPropertyList_Short::GetFirstGraphicLink(std::int32_t aZeichnungsID) const {
  for (int i = 0; i < Count(); ++i) {
    auto* link = dynamic_cast<TPr_GraphicLink_Short*>(At(i));
    // Only the drawing counts, so the result depends on the order of the list when a drawing has
    // several links.
    if (link && link->ZeichnungsID() == aZeichnungsID) return link;
  }
  return nullptr;
}

int TPropertyList_Short::GetSortedCADConstructionList(std::vector<TPr_GraphicLink_Short*>* aDestination) const {
  // -1 means failure, so that it can be told from 0, the answer for a list without constructions.
  if (!aDestination) return -1;
  aDestination->clear();
  try {
    // Room for every graphic link is made up front, so the insertions below do not reallocate the
    // vector.
    aDestination->reserve(static_cast<std::size_t>(CADConstructionCount(0)));
    for (int i = 0; i < Count(); ++i) {
      auto* link = dynamic_cast<TPr_GraphicLink_Short*>(At(i));
      if (!link) continue;
      // An insertion sort by ascending priority. The <= steps past equal priorities, which keeps
      // them in list order: priorities 2, 1, 2 end as 1, then the first 2, then the second 2.
      auto place = aDestination->begin();
      while (place != aDestination->end() && (*place)->Priority() <= link->Priority()) ++place;
      // The vector receives borrowed pointers. They are valid only as long as the list keeps these
      // links, so it has to be rebuilt after a removal.
      aDestination->insert(place, link);
    }
  } catch (const std::exception&) {
    // A half-filled result is emptied, so after -1 the caller finds no partial list.
    aDestination->clear();
    return -1;
  }
  return static_cast<int>(aDestination->size());
}

// ----- Short table: the row-wise variants -----------------------------------------------------------

bool TPr_Table_Short::FindAndReplace_LinkDocumentID(std::uint8_t aLinkTyp, std::int32_t aOldDocumentID,
                                                    std::int32_t aNewDocumentID, std::int32_t aOldDocumentID2,
                                                    std::int32_t aNewDocumentID2, bool aSetStatus_Changed,
                                                    bool aEditOnlyNotServerSavedProps) {
  // Each row is itself a short list and does the matching and marking of its own values. The
  // answer is true when at least one row changed, and a table without rows answers false.
  bool changed = false;
  for (auto& row : FItems)
    changed |= row->FindAndReplace_LinkDocumentID(aLinkTyp, aOldDocumentID, aNewDocumentID, aOldDocumentID2,
                                                  aNewDocumentID2, aSetStatus_Changed, aEditOnlyNotServerSavedProps);
  return changed;
}

bool TPr_Table_Short::FindAndReplace_ChooseRowIDValues(std::int32_t aChooseID, std::int32_t aTableID,
                                                       std::int32_t aOldRowID, std::int32_t aNewRowID,
                                                       bool aSetStatus_Changed, const TUniversalList* aTypList,
                                                       bool aEditOnlyNotServerSavedProps) {
  // All rows are processed even after a hit. Each row resolves the choice definitions of its own
  // values, which is why the type list is passed along unchanged.
  bool changed = false;
  for (auto& row : FItems)
    changed |= row->FindAndReplace_ChooseRowIDValues(aChooseID, aTableID, aOldRowID, aNewRowID, aSetStatus_Changed,
                                                     aTypList, aEditOnlyNotServerSavedProps);
  return changed;
}

}  // namespace korvant
