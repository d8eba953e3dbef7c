#pragma once
// The design report of one column position: the title page, parts list, system data, wind loads,
// the overviews of all load cases, the proofs of the load cases the report settings choose,
// the shoe reinforcement, the foundation or base-column chapter and the installation chapter.
// The chapters are steps a later stage fills; the pictures come through a picture source
// (TColumnReportGraphics draws them with the connection graphics; tests leave it out).

#include <QImage>

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "design/model/AnchorTypes.h"
#include "design/proofs/ColumnCalcTypes.h"
#include "report/column/KorvantReport.h"

namespace korvant {

class Tdm;
class TAnchorParameterPosition;
class TColumnParameterReport;
class TColumnCalcResultItem;
class TCustomColumnCalcResult;
class TDbColumnShoe;
class TDuebel_EN1992_4Mechanical;
class TDuebelArtikel;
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

// The minimum lap length's factor on the basic anchorage length at f_yd (with α6): the same in
// tension and compression.
inline constexpr double cLapMinimumFactor = 0.3;
// The lap length takes the bar's stress by its size (a compressed bar laps as one in tension):
// the formula names |σ_sd| and its value line shows the size, so that the printed terms
// multiply to the printed length.
inline constexpr const char* cLapStressTerm = "(|σ_sd | / f_bd )";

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

  // Column shoes at the corners: none for a circular column or fewer than four shoes, else 4.
  int CornerShoeCount() const;
  int SideShoeCount() const;

  // Whether a proof gets its summary row and detail block: it carries load, or its utilisation
  // is no number (shown, so that a failed calculation is never hidden).
  static bool AnchorProofShown(double aUtilisation);

 protected:
  const TKorvantParameterProject& Project() const override;
  const TKorvantParameterPosition* CurrentPosition() const override;
  void CreateContent() override;

  // The chapters, each writing at the layout cursor.
  virtual void RenderSketches();
  virtual void AddPartsList();
  virtual void AddSystemData();
  // The load-case overviews of every limit state that has load cases.
  virtual void AddOverviews();
  // Wind loads of the mounting state (German annex): input, coefficients and actions.
  virtual void AddWindLoads();
  // The same for every fire load case: it reads the position and the shoe only.
  virtual void AddFireDesign(const TCustomColumnCalcResult& aResult);
  virtual void AddFoundationChapter();
  virtual void AddBaseColumnChapter();
  virtual void AddInstallation();
  // The shoe's supplementary reinforcement and the overlap length in the column.
  virtual void AddColumnShoeReinforcement();
  // Supplementary stirrups around head-stud anchors in a foundation or a base column; the
  // anchorage chapters call them for head studs with base stirrups.
  virtual void AddHeadStudReinforcementFoundation();
  virtual void AddHeadStudReinforcementBaseColumn();
  virtual void AddAnchorProofSummaryMounting(const TCustomColumnCalcResult& aResult);
  virtual void AddAnchorProofSummaryFinal(const TCustomColumnCalcResult& aResult);
  virtual void AddAnchorProofDetailsMounting(const TCustomColumnCalcResult& aResult);
  virtual void AddAnchorProofDetailsFinal(const TCustomColumnCalcResult& aResult);
  // The anchorage proofs of one load case; the mounting state adds the shear and combined groups.
  void AddAnchorProofSummary(const TCustomColumnCalcResult& aResult, bool aMounting);
  void AddAnchorProofDetails(const TCustomColumnCalcResult& aResult, bool aMounting);
  // The joint designed in bending as a reinforced-concrete section with the bolts as its
  // reinforcement: final state (ultimate forces, mortar warning) and fire.
  virtual void AddJointBendingDesign(const TCustomColumnCalcResult& aResult);
  virtual void AddJointBendingDesignFire(const TCustomColumnCalcResult& aResult);
  // The steps of both: strain plane, joint concrete, shear transfer by friction (F_cd from
  // aCompression, in kN), bolt table.
  void AddJointStrainPlane(const TCustomColumnCalcResult& aResult, const std::string& aConcreteLabel);
  void AddJointConcrete(const TCustomColumnCalcResult& aResult);
  void AddJointShearTransfer(const TCustomColumnCalcResult& aResult, const TCalcBendingResult& aCompression);
  void AddJointBoltTable(const TCustomColumnCalcResult& aResult, bool aFire);
  // A rich text from a report text below the cursor, in the default font; it becomes the shifter.
  void AddBandRichText(const std::string& aText);
  // The reduction factor of the steel modulus in fire; the data module's by default.
  virtual double JointFireFactorE() const;
  // The mounting state's bolts: steel proof of every bolt, shear transfer by friction and the
  // interaction proof of the decisive bolt, each when its proof is there.
  virtual void AddBoltProofs(const TCustomColumnCalcResult& aResult);
  void AddBoltSteelTable(const TNachweisBolzen& aProof);
  void AddBoltShearTransfer(const TNachweisQuerkraftUebertragung& aProof);
  void AddBoltInteraction(const TNachweisBolzenItem& aDecisive);
  // A bolt table of both states: borders top and bottom, a bold heading row (rich text where a
  // heading holds script markers) and one row per bolt, numbered in bold.
  TReportTableGrid* AddBoltTable(std::size_t aBoltCount, const std::array<std::string, 7>& aHeads);
  void AddBoltTableRow(TReportTableGrid& aGrid, std::size_t aBolt, const std::array<std::string, 6>& aCells);

  void AddMountingProofs(const TCustomColumnCalcResult& aResult, int aNumber);
  void AddFinalProofs(const TCustomColumnCalcResult& aResult, int aNumber);
  void AddFireProofs(const TCustomColumnCalcResult& aResult, int aNumber);
  void AddLoadCaseHeading(int aNumber, const std::string& aName);
  void AddInternalForces(const TCustomColumnCalcResult& aResult);

  void AddOverviewMounting(const TColumnCalcResultItem& aItem);
  void AddOverviewFinal(const TColumnCalcResultItem& aItem);
  void AddOverviewFire(const TColumnCalcResultItem& aItem);
  TReportTableGrid* AddActionsTable(int aRowCount);
  TReportTableGrid* AddUtilisationTable(int aLoadCaseCount);

  Tdm& Dm() const { return FDm; }
  const TAnchorParameterPosition* Position() const;
  // The reinforcement summary of the current result item; an empty one without an item.
  virtual TReinforcementResult ReinforcementResult() const;

  // Head-stud reinforcement: the chapter, its sketches, and the stirrup series with the proof.
  void AddHeadStudReinforcement(bool aBaseColumn);
  void AddHeadStudSketches(bool aBaseColumn, const TAnchorParameterPosition& aPosition);
  void AddStirrupSeries(const TReinforcementResult& aResult, const TAnchorParameterPosition& aPosition,
                        double aLegArea_mm2, bool aBaseColumn);
  // A picture of the common folder in a table cell, aHeight high; a missing file leaves the
  // cell empty.
  void AddCommonPicture(TReportTableCell& aCell, const std::string& aFile, TReportUnits aHeight, bool aAdjust);
  // The wind chapter's coefficients and actions of a rectangular or a circular column.
  void AddWindLoadsRect(const TWindLoadsColumnRect& aWind);
  void AddWindLoadsCirc(const TWindLoadsColumnCirc& aWind);

  // What the chapters read of the catalogue and the calculation; the data module's by default.
  virtual const TDbColumnShoe* CurrentColumnShoe() const;
  virtual const TDuebel_EN1992_4Mechanical* CurrentAnchor() const;
  virtual TLengthRecord SelectedOverlapLength() const;
  virtual TLengthRecord SelectedAnchorLength() const;
  // The damaged zone under fire in x and y, and the shoe's fire factor μ_fi.
  virtual TLengthRecord Calcaz_x() const;
  virtual TLengthRecord Calcaz_y() const;
  virtual double FireFactor() const;
  // The first article of an anchor; nullptr without anchor or article.
  static const TDuebelArtikel* FirstArticle(const TDuebel_EN1992_4Mechanical* aAnchor);
  // The system view of the whole connection, aWidth × aHeight pixels, drawn by the column
  // graphic with no load case shown; null without a picture source.
  virtual QImage DrawSystemView(int aWidth, int aHeight);
  // The joint sketch of the report graphic; null without a picture source.
  QImage CreateImage_Joint();

 private:
  // One limit state's overview: actions and utilisations of its load cases, rows labelled by
  // aRowLabel(i) for i from 1.
  template <class TList>
  void AddOverview(const TList& aResults, const std::string& aOverviewKey, const std::string& aActionsKey,
                   const std::function<std::string(int)>& aRowLabel);
  // One limit state's proofs: heading, image table and the chosen load cases.
  template <class TList>
  void AddStateProofs(bool aShow, TShowLoadCaseType aType, const std::vector<int>& aSelected, const TList& aResults,
                      const std::string& aHeading,
                      void (TColumnReport::*aAddProofs)(const TCustomColumnCalcResult&, int));
  void AddImageTable();

  // Parts list: the catalogue's assembly picture into the last row's picture cell.
  void AddPartsListPicture(TReportTableGrid& aGrid, const QImage& aPicture);
  // System data.
  void AddSystemDataStandards();
  void AddSystemDataColumn();
  void AddSystemDataFoundation();
  void AddSystemDataAdditional();
  void AddSystemView();
  // The bonded-anchor anchorage, in the foundation or in the base column.
  void AddAnchorageChapter(bool aBaseColumn);
  // Installation: a picture of the Common folder; a missing or unreadable one raises
  // EReportFileError.
  QImage LoadCommonPicture(const std::string& aFileName) const;
  // A length in the display unit with the unit, shortest form; a millimetre value converted.
  std::string Length(const TLengthRecord& aValue) { return Numbers().ValueWithUnit(aValue); }
  std::string LengthMm(double aMillimetres);

  Tdm& FDm;
  IColumnReportPictures* FPictures = nullptr;
  std::string FShoeApproval = "ETA-00/0000";
  QImage FImage_ViewFromTop_WithBase;
  QImage FImage_ViewSkizze;
};

}  // namespace korvant
