// Test support: a report frame over a data module that writes, after the logo, only the body a
// test sets; the chapters it writes read the inputs the test fills.
#pragma once

#include <functional>
#include <utility>

#include "design/datamodule/CustomDataModule.h"
#include "report/column/ColumnReportChapters.h"
#include "report/column/KorvantReport.h"

namespace korvant {

class TChapterFrame : public TKorvantReport {
 public:
  explicit TChapterFrame(Tdm& aDm) : FDm(aDm) {}

  TColumnReportInputs Inputs;
  std::function<void(TChapterFrame&)> Body;
  // Whether the body starts below the logo and its rule, as every report does.
  bool Logo = true;

  // Writes one chapter over the inputs when it applies.
  template <class TChapter, class... TArgs>
  void Write(TArgs&&... aArgs) {
    TChapter chapter(*this, Inputs, std::forward<TArgs>(aArgs)...);
    if (chapter.Applies()) chapter.Write();
  }

 protected:
  Tdm& Dm() const { return FDm; }
  const TKorvantParameterProject& Project() const override { return FDm.Project(); }
  const TKorvantParameterPosition* CurrentPosition() const override { return FDm.CurrentPosition(); }
  void CreateContent() override {
    if (Logo) TKorvantReport::CreateContent();
    if (Body) Body(*this);
  }

 private:
  Tdm& FDm;
};

}  // namespace korvant
