#pragma once
// The chapters of the column report, one class each: built on the report frame that writes them
// and the inputs they read, each says whether it applies and writes itself at the layout cursor.
// The report's body (TColumnReport) is an ordered list of them; the load-case chapters write the
// sections of one load case (bolts, anchorage summary and details, joint bending, fire design).

#include <array>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "design/model/AnchorTypes.h"
#include "design/proofs/ColumnCalcTypes.h"
#include "report/column/ColumnReportInputs.h"
#include "report/column/KorvantReport.h"

namespace korvant {

class TCustomColumnCalcResult;
class TColumnCalcResultItem;
class TAnchorParameterPosition;
class TWindLoadsColumnRect;
class TWindLoadsColumnCirc;
class TCalcBendingResult;
class TNachweisBolzen;
class TNachweisBolzenItem;
class TNachweisQuerkraftUebertragung;

// A picture of the installation that is missing from the Common folder or cannot be read.
class EReportFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The minimum lap length's factor on the basic anchorage length at f_yd (with α6): the same in
// tension and compression.
inline constexpr double cLapMinimumFactor = 0.3;
// The lap length takes the bar's stress by its size (a compressed bar laps as one in tension):
// the formula names |σ_sd| and its value line shows the size, so that the printed terms
// multiply to the printed length.
inline constexpr const char* cLapStressTerm = "(|σ_sd | / f_bd )";

class TColumnReportChapter {
 public:
  TColumnReportChapter(TKorvantReport& aReport, const TColumnReportInputs& aInputs) : FReport(aReport), FIn(aInputs) {}
  virtual ~TColumnReportChapter() = default;
  TColumnReportChapter(const TColumnReportChapter&) = delete;
  TColumnReportChapter& operator=(const TColumnReportChapter&) = delete;

  virtual bool Applies() const { return true; }
  virtual void Write() = 0;

 protected:
  // A length in the display unit with the unit, shortest form; a millimetre value converted.
  std::string Length(const TLengthRecord& aValue) { return FReport.Numbers().ValueWithUnit(aValue); }
  std::string LengthMm(double aMillimetres) { return Length(Millimetres(aMillimetres)); }
  // A rich text from a report text below the cursor, in the default font; it becomes the shifter.
  void AddBandRichText(const std::string& aText);
  // A picture of the common folder in a table cell, aHeight high; a missing file leaves the
  // cell empty.
  void AddCommonPicture(TReportTableCell& aCell, const std::string& aFile, TReportUnits aHeight, bool aAdjust);
  // The same with each label written at the place the sketch keeps under its key: the texts
  // of the report the sketch names by key, and aLabels (key, text) the chapter gives; a picture
  // that keeps no such place is added as it is.
  void AddLabelledCommonPicture(TReportTableCell& aCell, const std::string& aFile, TReportUnits aHeight, bool aAdjust,
                                const std::vector<std::pair<const char*, std::string>>& aLabels = {});

  TKorvantReport& FReport;
  const TColumnReportInputs& FIn;
};

// The title page: project, client, contractor and the position's key data.
class TTitlePageChapter : public TColumnReportChapter {
 public:
  using TColumnReportChapter::TColumnReportChapter;
  void Write() override;
};

// The parts to order for all columns of the position.
class TPartsListChapter : public TColumnReportChapter {
 public:
  using TColumnReportChapter::TColumnReportChapter;
  void Write() override;
  // Column shoes at the corners: none for a circular column or fewer than four shoes, else 4.
  static int CornerShoeCount(const TAnchorParameterPosition* aPosition);
  static int SideShoeCount(const TAnchorParameterPosition* aPosition);

 private:
  // The catalogue's assembly picture into the last row's picture cell.
  void AddPicture(TReportTableGrid& aGrid, const QImage& aPicture);
};

// Design standards, column, base column, foundation, further information, the joint plan and
// the system view.
class TSystemDataChapter : public TColumnReportChapter {
 public:
  using TColumnReportChapter::TColumnReportChapter;
  void Write() override;

 private:
  void AddStandards();
  void AddColumn();
  void AddFoundation();
  void AddAdditional();
  void AddSystemView();
};

// Wind loads of the mounting state (German annex): input, coefficients and actions.
class TWindLoadsChapter : public TColumnReportChapter {
 public:
  using TColumnReportChapter::TColumnReportChapter;
  // Wind considered and the German annex chosen.
  bool Applies() const override;
  void Write() override;

 private:
  void AddRect(const TWindLoadsColumnRect& aWind);
  void AddCirc(const TWindLoadsColumnCirc& aWind);
};

// The load-case overviews of every limit state that has load cases: actions and utilisations.
class TLoadCaseOverviewsChapter : public TColumnReportChapter {
 public:
  using TColumnReportChapter::TColumnReportChapter;
  bool Applies() const override { return FIn.Item != nullptr; }
  void Write() override;

 private:
  // One limit state's overview, rows labelled by aRowLabel(i) for i from 1.
  template <class TList>
  void AddOverview(const TList& aResults, const std::string& aOverviewKey, const std::string& aActionsKey,
                   const std::function<std::string(int)>& aRowLabel);
  TReportTableGrid* AddActionsTable(int aRowCount);
  TReportTableGrid* AddUtilisationTable(int aLoadCaseCount);
};

// The limit states whose load cases get proof chapters.
enum class TProofState { Mounting, Final, Fire };

// The proofs of one limit state: heading, sketches and the load cases the report settings
// choose, each on a page of its own. An index outside the result list raises std::out_of_range.
class TLoadCaseProofsChapter : public TColumnReportChapter {
 public:
  TLoadCaseProofsChapter(TKorvantReport& aReport, const TColumnReportInputs& aInputs, TProofState aState, bool aShow,
                         TShowLoadCaseType aType, const std::vector<int>& aSelected);
  // Shown, and the state has results.
  bool Applies() const override;
  void Write() override;
  TProofState State() const { return FState; }

 private:
  template <class TList>
  void WriteList(const TList& aResults);
  void AddImageTable();
  void AddLoadCase(const TCustomColumnCalcResult& aResult, int aNumber);
  void AddLoadCaseHeading(int aNumber, const std::string& aName);
  void AddInternalForces(const TCustomColumnCalcResult& aResult);
  std::size_t ResultCount() const;

  TProofState FState;
  bool FShow;
  TShowLoadCaseType FType;
  std::vector<int> FSelected;
};

// A section of one load case's proofs: it reads the load case's result besides the inputs.
class TLoadCaseChapter : public TColumnReportChapter {
 public:
  TLoadCaseChapter(TKorvantReport& aReport, const TColumnReportInputs& aInputs, const TCustomColumnCalcResult& aResult)
      : TColumnReportChapter(aReport, aInputs), FResult(aResult) {}

 protected:
  const TCustomColumnCalcResult& FResult;
};

// The mounting state's bolts: steel proof of every bolt, shear transfer by friction and the
// interaction proof of the decisive bolt, each when its proof is there.
class TBoltProofsChapter : public TLoadCaseChapter {
 public:
  using TLoadCaseChapter::TLoadCaseChapter;
  void Write() override;

 private:
  void AddSteelTable(const TNachweisBolzen& aProof);
  void AddShearTransfer(const TNachweisQuerkraftUebertragung& aProof);
  void AddInteraction(const TNachweisBolzenItem& aDecisive);
};

// The anchorage proofs of one load case, in the mounting state (tension, shear and combined
// groups) or the final state (tension only).
class TAnchorProofChapter : public TLoadCaseChapter {
 public:
  TAnchorProofChapter(TKorvantReport& aReport, const TColumnReportInputs& aInputs,
                      const TCustomColumnCalcResult& aResult, bool aMounting)
      : TLoadCaseChapter(aReport, aInputs, aResult), FMounting(aMounting) {}
  // Whether a proof gets its summary row and detail block: it carries load, or its utilisation
  // is no number (shown, so that a failed calculation is never hidden).
  static bool ProofShown(double aUtilisation);

 protected:
  bool FMounting;
};

// The proofs in a table; the mounting state's table stands on a page of its own.
class TAnchorProofSummaryChapter : public TAnchorProofChapter {
 public:
  using TAnchorProofChapter::TAnchorProofChapter;
  void Write() override;
};

// The detail block of every proof that carries load.
class TAnchorProofDetailsChapter : public TAnchorProofChapter {
 public:
  using TAnchorProofChapter::TAnchorProofChapter;
  void Write() override;
};

// The joint designed in bending as a reinforced-concrete section with the bolts as its
// reinforcement: final state (ultimate forces, mortar warning) or fire.
class TJointBendingChapter : public TLoadCaseChapter {
 public:
  TJointBendingChapter(TKorvantReport& aReport, const TColumnReportInputs& aInputs,
                       const TCustomColumnCalcResult& aResult, bool aFire)
      : TLoadCaseChapter(aReport, aInputs, aResult), FFire(aFire) {}
  void Write() override;

 private:
  // The final state's heading, assumption, mortar warning and the ultimate forces.
  void AddFinalStateIntro();
  // Strain plane, joint concrete, shear transfer by friction (F_cd from aCompression, in kN),
  // bolt table.
  void AddStrainPlane(const std::string& aConcreteLabel);
  void AddConcrete();
  void AddShearTransfer(const TCalcBendingResult& aCompression);
  void AddBolts();

  bool FFire;
};

// The fire design of the joint: it reads the position and the shoe only.
class TFireDesignChapter : public TColumnReportChapter {
 public:
  using TColumnReportChapter::TColumnReportChapter;
  bool Applies() const override { return FIn.Position != nullptr; }
  void Write() override;
};

// The shoe's supplementary reinforcement and the overlap length in the column.
class TColumnShoeReinforcementChapter : public TColumnReportChapter {
 public:
  using TColumnReportChapter::TColumnReportChapter;
  // Without a shoe there is nothing the chapter could describe.
  bool Applies() const override { return FIn.Shoe != nullptr && FIn.Position != nullptr; }
  void Write() override;
};

// The anchorage below the joint, in the foundation or in a base column: bonded anchors with
// their stirrups and lengths here, head studs with base stirrups in their own chapter.
class TAnchorageChapter : public TColumnReportChapter {
 public:
  TAnchorageChapter(TKorvantReport& aReport, const TColumnReportInputs& aInputs, bool aBaseColumn)
      : TColumnReportChapter(aReport, aInputs), FBaseColumn(aBaseColumn) {}
  bool Applies() const override { return FIn.Position != nullptr; }
  void Write() override;
  bool BaseColumn() const { return FBaseColumn; }

 private:
  bool FBaseColumn;
};

// Supplementary stirrups around head-stud anchors in a foundation or a base column.
class THeadStudReinforcementChapter : public TColumnReportChapter {
 public:
  THeadStudReinforcementChapter(TKorvantReport& aReport, const TColumnReportInputs& aInputs, bool aBaseColumn)
      : TColumnReportChapter(aReport, aInputs), FBaseColumn(aBaseColumn) {}
  void Write() override;

 private:
  void AddSketches(const TAnchorParameterPosition& aPosition);
  void AddStirrupSeries(const TReinforcementResult& aResult, const TAnchorParameterPosition& aPosition,
                        double aLegArea_mm2);

  bool FBaseColumn;
};

// Installation pictures, the anchor with mortar joint and projection, and the maker's contact.
// A picture missing from the Common folder raises EReportFileError.
class TInstallationChapter : public TColumnReportChapter {
 public:
  using TColumnReportChapter::TColumnReportChapter;
  void Write() override;

 private:
  QImage LoadCommonPicture(const std::string& aFileName) const;
};

// A bolt table of both states: borders top and bottom, a bold heading row (rich text where a
// heading holds script markers) and one row per bolt, numbered in bold.
TReportTableGrid* AddBoltTable(TKorvantReport& aReport, std::size_t aBoltCount,
                               const std::array<std::string, 7>& aHeads);
void AddBoltTableRow(TKorvantReport& aReport, TReportTableGrid& aGrid, std::size_t aBolt,
                     const std::array<std::string, 6>& aCells);

}  // namespace korvant
