#pragma once
// The message panel of the design program: a table of the plausibility messages of the last
// calculation, one row per message with its severity symbol, the most severe first; messages
// of equal severity keep the order in which they were appended. The program's descendant
// supplies the messages (FillMessages) on every change.

#include <QIcon>

#include <cstdint>
#include <string>
#include <vector>

#include "app/framework/CustomForm.h"
#include "design/results/PlausibilityList.h"

class QStandardItemModel;
class QTableView;

namespace korvant {

class TfrmKorvantMessage : public TfrmCustom {
 public:
  TfrmKorvantMessage();

  // An empty table shows nothing.
  void LoadResStrings() override;
  // Every tag refills the table.
  void NotifyChange(std::int32_t aLastChangedItem) override;

  // The symbol of a severity (five, Note to Fatal); empty for a value outside them.
  static QIcon SeverityIcon(TSeverityType aSeverity);

  QTableView* grdMessage;
  QStandardItemModel& Model() const { return *FModel; }

 protected:
  // Appends the messages in their order through AppendRecord.
  virtual void FillMessages() = 0;
  void AppendRecord(TSeverityType aSeverity, const std::string& aText);

 private:
  struct TRecord {
    TSeverityType Severity;
    std::string Text;
  };
  QStandardItemModel* FModel;
  std::vector<TRecord> FRecords;
};

}  // namespace korvant
