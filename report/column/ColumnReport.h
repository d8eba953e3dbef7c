#pragma once
// The design report of one column position. Its body is an ordered list of chapters (see
// ColumnReportChapters.h): the title page, parts list, system data and wind loads document the
// input; the overviews of all load cases, the proofs of the load cases the report settings
// choose, the shoe reinforcement, the foundation or base-column anchorage and the installation
// follow only when the calculation may be reported. The pictures come through a picture source
// (TColumnReportGraphics draws them with the connection graphics; tests leave it out).

#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "report/column/ColumnReportChapters.h"
#include "report/column/ColumnReportInputs.h"
#include "report/column/KorvantReport.h"

namespace korvant {

class Tdm;
class TAnchorParameterPosition;

// Draws the report's pictures: the two sketches of the proof chapters (the shoes' plan view and
// the column with its numbered shoes), and the system data chapter's joint plan and system view.
// A null image leaves its place empty.
class IColumnReportPictures {
 public:
  virtual ~IColumnReportPictures() = default;
  virtual QImage DrawImage_Shoes() = 0;
  virtual QImage DrawImage_Column() = 0;
  // The column's cross-section with the hole positions and their chains of dimensions.
  virtual QImage CreateImage_Joint() { return {}; }
  // The whole connection at the size, without load arrows; the position's current load cases
  // are the same afterwards, also when drawing fails.
  virtual QImage DrawImage_SystemView(int /*aWidth*/, int /*aHeight*/) { return {}; }
};

// Switches both current load cases of a position off (-1) while the system view draws without
// loads, and gives the user's choice back afterwards, also when drawing throws. Without a
// position there is nothing to switch.
class TLoadCasesOffScope {
 public:
  explicit TLoadCasesOffScope(TAnchorParameterPosition* aPosition);
  ~TLoadCasesOffScope();
  TLoadCasesOffScope(const TLoadCasesOffScope&) = delete;
  TLoadCasesOffScope& operator=(const TLoadCasesOffScope&) = delete;

 private:
  TAnchorParameterPosition* FPosition;
  int FMounting = 0;
  int FFinal = 0;
};

class TColumnParameterReport;

using TColumnReportChapters = std::vector<std::unique_ptr<TColumnReportChapter>>;

// The body of the column report on a report frame, in its order: the chapters that document the
// input, then, when the calculation may be reported, the overviews, the load-case chapters as
// the report settings choose them, the shoe reinforcement, the anchorage and the installation.
TColumnReportChapters ColumnReportBody(TKorvantReport& aReport, const TColumnReportInputs& aInputs,
                                       const TColumnParameterReport& aSettings);
// Writes the body's chapters that apply; without reportable proofs the frame says that the
// calculation is incomplete.
void WriteColumnReportBody(TKorvantReport& aReport, const TColumnReportInputs& aInputs,
                           const TColumnParameterReport& aSettings);

class TColumnReport : public TKorvantReport {
 public:
  explicit TColumnReport(Tdm& aDm);
  ~TColumnReport() override;

  // Where the sketches come from; without one the image table stays empty.
  void SetPictures(IColumnReportPictures* aPictures) { FPictures = aPictures; }
  IColumnReportPictures* Pictures() const { return FPictures; }

  // The column shoe's approval number, named in the standards of the system data.
  void SetShoeApproval(std::string aText) { FShoeApproval = std::move(aText); }
  const std::string& ShoeApproval() const { return FShoeApproval; }

  // What the chapters read, as a build gathers it: the sketches drawn, then the data module's
  // current values.
  TColumnReportInputs ChapterInputs();

 protected:
  const TKorvantParameterProject& Project() const override;
  const TKorvantParameterPosition* CurrentPosition() const override;
  void CreateContent() override;

 private:
  Tdm& FDm;
  IColumnReportPictures* FPictures = nullptr;
  std::string FShoeApproval = "ETA-00/0000";
};

}  // namespace korvant
