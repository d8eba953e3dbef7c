// Brings the rows of a short table in line with the columns of a table definition after the
// definition changed: cells in column order, missing cells with their defaults, surplus cells
// gone, each cell bound to its column.

#include <stdexcept>
#include <string>

#include "core/FormatText.h"
#include "core/TextUtils.h"
#include "uniobject/PropertyTableKinds.h"
#include "uniobject/UniListServices.h"

namespace korvant {

namespace {

// A new cell for the column at aIndex, with the column's default and a clean status.
void InsertDefaultCell(TRowPropertyList_Short& aRow, TPropertyObject& aColumn, int aIndex) {
  TPropertyObject_Short* cell = aRow.NewItem(&aColumn, aColumn.PropertyKind());
  if (!cell) throw std::runtime_error("Für die Spalte kann kein Wert angelegt werden.");
  cell->SetStandardValue();
  cell->ResetStatus(true, false);
  aRow.Move(aRow.Count() - 1, aIndex);
}

std::string KindMismatchText(int aRow, int aCol, const TPr_Table& aDefinition, const TUniversalObject* aOwner,
                             const TPropertyObject_Short& aCell, const TPropertyObject& aColumn) {
  const std::string ownerName = aOwner ? Utf16ToUtf8(aOwner->Name()) : std::string();
  return Format("Zeile %d, Spalte %d der Tabelle >%s< des Objektes >%s< kann nicht aktualisiert werden!",
                {aRow, aCol, Utf16ToUtf8(aDefinition.Name()), ownerName}) +
         "\r\n" +
         Format("Unterschiedliche PropertyKind (%s <> %s).",
                {PropertyKindName(static_cast<std::uint8_t>(aCell.PropertyKind())),
                 PropertyKindName(static_cast<std::uint8_t>(aColumn.PropertyKind()))});
}

}  // namespace

bool TPr_Table_Short::ReferenzUpdate(const TPropertyObject* aReferenzTableProperty) {
  bool allKindsMatch = true;
  try {
    const auto* definition = dynamic_cast<const TPr_Table*>(aReferenzTableProperty);
    if (!definition) throw std::invalid_argument("Die Referenz ist keine Tabellendefinition.");
    const TPropertyList& columns = definition->HeaderRow();
    const int colCount = columns.Count();
    for (int r = 0; r < RowCount(); ++r) {
      TRowPropertyList_Short& row = *FItems[static_cast<std::size_t>(r)];
      for (int c = 0; c < colCount; ++c) {
        TPropertyObject& column = *columns.Get(c);
        if (row.Count() < c + 1) InsertDefaultCell(row, column, c);
        TPropertyObject_Short* cell = row.Get(c);
        if (cell->ID() != column.ID()) {
          const int elsewhere = row.IndexOfID(column.ID());
          if (elsewhere > c) {
            row.Move(elsewhere, c);
          } else if (cell->PropertyKind() == column.PropertyKind() && cell->ID() < 0 && column.ID() > 0) {
            // The column has been stored meanwhile and took its final ID.
            cell->SetID(column.ID());
          } else {
            InsertDefaultCell(row, column, c);
          }
          cell = row.Get(c);
        }
        if (cell->PropertyKind() == column.PropertyKind()) {
          cell->SetSourceProperty(&column);
        } else {
          ShowUniListWarning(KindMismatchText(r, c, *definition, ParentObject(), *cell, column));
          allKindsMatch = false;
        }
      }
      while (row.Count() > colCount) row.Delete(row.Count() - 1);
    }
    if (colCount == 0 && RowCount() > 0) Clear();
  } catch (const std::exception& e) {
    ReportUniListError<EUniListError>(std::string(e.what()) + "\r\nFehler beim Referenzupdate der Tabelle.");
    return false;
  }
  return allKindsMatch;
}

}  // namespace korvant
