#include "app/pages/ColumnMessage.h"

#include "design/datamodule/CustomDataModule.h"

namespace korvant {

TfrmColumnMessage::TfrmColumnMessage(Tdm& aDm) : FDm(aDm) { setObjectName("frmColumnMessage"); }

void TfrmColumnMessage::FillMessages() {
  AppendMessages(FDm.Result().GlobalPlausibilities);
  if (const TColumnCalcResultItem* result = FDm.CurrentColumnResult()) AppendMessages(result->LocalPlausibilities);
}

void TfrmColumnMessage::AppendMessages(const TDuebelPlausibilityList& aList) {
  for (const auto& item : aList.FItems) AppendRecord(item->FSeverity, item->FText);
}

}  // namespace korvant
