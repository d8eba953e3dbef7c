#include "app/pages/ColumnMessage.h"

#include "app/framework/ResText.h"
#include "design/datamodule/CustomDataModule.h"

namespace korvant {

TfrmColumnMessage::TfrmColumnMessage(Tdm& aDm) : FDm(aDm) { setObjectName("frmColumnMessage"); }

void TfrmColumnMessage::FillMessages() {
  AppendMessages(FDm.Result().GlobalPlausibilities);
  if (const TColumnCalcResultItem* result = FDm.CurrentColumnResult()) AppendMessages(result->LocalPlausibilities);
  // What the program changed in the project on its own, until another project is opened.
  for (const Tdm::TProjectNote& note : FDm.ProjectNotes())
    AppendRecord(TSeverityType::Note, ResFormat(note.Key, note.EnglishPattern, {note.Was, note.Now}));
}

void TfrmColumnMessage::AppendMessages(const TDuebelPlausibilityList& aList) {
  for (const auto& item : aList.FItems) AppendRecord(item->FSeverity, item->FText);
}

}  // namespace korvant
