/*
 * Defines three byte-sized enumerations from name lists, each list being a macro that
 * KORVANT_DEFINE_ENUM expands into the type. No entry carries an explicit number, so its position
 * in the list is its value. The property list writes and reads kinds as bytes, while verdicts and
 * search types steer which items are collected and what their copies keep.
 */
#pragma once
// The enumerations shared by properties, short values, objects and the save list: the kind of a
// property (one byte in every image), the server's verdict on a saved item and the change searches.

#include <cstdint>

#include "core/EnumNames.h"
#include "core/EnumSet.h"

namespace korvant {

// Stored images hold these positions: pkText is 0, pkDate 8, pkTableFormel 26 and pkWideString 31.
// Inserting, removing or reordering names would make old records load as another kind, so retired
// kinds keep their place and new ones go at the end.
#define KORVANT_TPROPERTYKIND(X)                                                                        \
  X(pkText) X(pkChar5) X(pkChar10) X(pkChar20) X(pkChar35) X(pkChar50) X(pkChar75) X(pkChar100) X(pkDate) \
  X(pkTime) X(pkByte) X(pkSmallInt) X(pkLongInt) X(pkSingle) X(pkDouble) X(pkMoney) X(pkBoolean) X(pkLink)  \
  X(pkImage) X(pkTable) X(pkChoose) X(pkStream) X(pkError) X(pkGraphicLink) X(pkZOLTUser) X(pkMultiBit)    \
  X(pkTableFormel) X(pkDateTime) X(pkCondition) X(pkCardinal) X(pkMultilist) X(pkWideString)
KORVANT_DEFINE_ENUM(TPropertyKind, std::uint8_t, KORVANT_TPROPERTYKIND);

#define KORVANT_TSERVERINFO(X)                                                                               \
  X(siNone) X(siOverWriteNewerVersion) X(siPrivateNew) X(siPrivateDeleted) X(siDeletedSuccess)                \
  X(siPrivateChanged) X(siNameAlreadyExists) X(siFalseSaveOrder) X(siNewerObjectExists) X(siObjectNotExists) \
  X(siAccessDenied) X(siError) X(siWarning) X(siInfo) X(siLocalReplace) X(siInvalidPassword) X(siIDError)     \
  X(siValueNotExist) X(siInhaltError) X(siInvalidIdentity) X(siListLockError) X(siLocalAlreadyExisting)
KORVANT_DEFINE_ENUM(TServerInfo, std::uint8_t, KORVANT_TSERVERINFO);
using TServerInfos = TSet<TServerInfo>;

// TPropertyList hands a search type unchanged to HasPropertyChanges of each property, which
// decides whether it matches.
#define KORVANT_TSEARCHTYP(X)                                                                                  \
  X(stAllChanging) X(stObjectNew) X(stObjectTypNew) X(stObjectChanged) X(stObjectToDelete)                     \
  X(stObjectAllChanging) X(stPropertyNew) X(stPropertyChanged) X(stPropertyToDelete) X(stPropertyAllChanging) \
  X(stProperty_ShortNew) X(stProperty_ShortChanged) X(stProperty_ShortToDelete) X(stProperty_ShortAllChanging) \
  X(stSecurityNew) X(stSecurityChanged) X(stSecurityToDelete) X(stSecurityAllChanging) X(stRefNew)              \
  X(stRefChanged) X(stRefToDelete) X(stRefAllChanging) X(stToDoNew) X(stToDoChanged) X(stToDoToDelete)          \
  X(stToDoAllChanging) X(stTimeNew) X(stTimeChanged) X(stTimeToDelete) X(stTimeAllChanging) X(stTableRowNew)    \
  X(stTableRowChanged) X(stTableRowToDelete) X(stAll)
KORVANT_DEFINE_ENUM(TSearchTyp, std::uint8_t, KORVANT_TSEARCHTYP);

}  // namespace korvant
