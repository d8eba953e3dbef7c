/*
 * Reads and writes the status flags of a table, kept in two separate fields, so Changed and
 * Status_Changed can differ.
 */
#include "cad/entities/tables/CADTableHelpers.h"

#include "uniobject/UniversalObject.h"

namespace korvant {

namespace {

// Bits count from 0: bit 3 has the value 8, which is why CustomStatus starts as changed, and bit 4
// has 16.
constexpr int StatusChangedBit = 3;
constexpr int StatusDeletedBit = 4;

}  // namespace

bool TTableStatus::Changed() const { return GetBit_Integer(CustomStatus, StatusChangedBit); }
void TTableStatus::SetChanged(bool aValue) { SetBit_Integer(CustomStatus, StatusChangedBit, aValue); }
bool TTableStatus::Status_Changed() const { return GetBit_Byte(StatusDef, StatusChangedBit); }
void TTableStatus::SetStatus_Changed(bool aValue) { SetBit_Byte(StatusDef, StatusChangedBit, aValue); }
bool TTableStatus::Status_Deleted() const { return GetBit_Byte(StatusDef, StatusDeletedBit); }
void TTableStatus::SetStatus_Deleted(bool aValue) { SetBit_Byte(StatusDef, StatusDeletedBit, aValue); }

}  // namespace korvant
