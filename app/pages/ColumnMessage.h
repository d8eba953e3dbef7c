#pragma once
// The column program's message panel: the global messages of the column calculation, the local
// ones of the current position's result, then the values of the open project the program replaced.

#include "app/pages/KorvantMessage.h"

namespace korvant {

class Tdm;

class TfrmColumnMessage : public TfrmKorvantMessage {
 public:
  explicit TfrmColumnMessage(Tdm& aDm);

 protected:
  void FillMessages() override;

 private:
  void AppendMessages(const TDuebelPlausibilityList& aList);
  Tdm& FDm;
};

}  // namespace korvant
