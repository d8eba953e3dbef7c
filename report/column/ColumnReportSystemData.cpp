// The system data chapter of the column report: the design standards, the column, the base
// column, the foundation, further information, the joint sketch and, on a page of its own, the
// system view of the whole connection without loads.
#include "catalog/ColumnDbProvider.h"
#include "catalog/CustomDuebel.h"
#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/model/TypeHelpers.h"
#include "report/column/ColumnReport.h"

namespace korvant {

namespace {

// In report units. AddSystemView uses it twice: divided by 100 as the height of the drawing, and
// unchanged as the height of the placed image.
constexpr TReportUnits cSystemViewHeight = 236000;

// The extent of the base outline between two opposite edges; "∞" unless both are real edges.
std::string BaseWidth(const TEdgePoint2dList& aOutline, std::size_t aFirst, const std::string& aFinite) {
  // The size is tested first, so the accesses below stay within the list: aFirst is 0 or 1 here,
  // and aFirst + 2 reaches 3 at most. One side that is no real edge is enough to make the extent
  // unbounded.
  if (aOutline.size() < 4 || !aOutline[aFirst]->IsEdge() || !aOutline[aFirst + 2]->IsEdge()) return "∞";
  return aFinite;
}

// One row of the chapter: the label in the first quarter, values with scripts.
void DataRow(TReportBuilderWizard& aReport, const std::string& aLabel, const std::string& aValue) {
  // An empty label makes a continuation row, whose value stands below that of the row before; the
  // standards and the edge distances use this.
  aReport.AddLabelValue(aLabel, aValue, true, 0, TFontStyles{}, 0, 25);
}

}  // namespace

// Writes the chapter in a fixed order and closes it with a page break, so that the next chapter
// does not start under the system view. Without a position the heading remains and the rest is
// left out, including that closing break.
void TColumnReport::AddSystemData() {
  NewPage();
  AddHeading2(Res("TResAnchor.MemberDescription"), 5000);
  // The four section methods below dereference Position() without a test of their own and rely on
  // this check.
  if (Position() == nullptr) return;
  AddSystemDataStandards();
  AddSystemDataColumn();
  AddSystemDataFoundation();
  AddSystemDataAdditional();
  // The joint sketch of the report graphic.
  const QImage joint = CreateImage_Joint();
  // Without a sketch the current element stays as it is, and the page break follows the additional
  // information directly.
  if (!joint.isNull()) {
    const TReportUnits width = FCurrentBand->ContainerWidth();
    TReportImage* image = AddImage(*FCurrentBand, FCurrentShifter, joint, false);
    SetLeft(image, 0);
    SetTop(image, 0);
    SetWidth(image, width);
    // The height follows from the width at a ratio of 2.4 to 1: a band of 180000 gives 75000. The
    // fraction is cut off by the cast.
    SetHeight(image, static_cast<TReportUnits>(width / 2.4));
    // An image added to the band does not become the current element by itself, so its region is
    // set here for whatever comes next.
    FCurrentShifter = RegionOf(image);
  }
  NewPage();
  // The unit stands once in the heading and applies to the dimensions in the view.
  AddHeading2(Res("TResCommon.SystemView") + " [" + TLengthRecord::GetUnitSuffix() + "]", 5000);
  AddSystemView();
  NewPage();
}

// Lists the standards one per row, with the label on the first row alone. The shoe approval comes
// from FShoeApproval; the anchor's approval is added if its group has a document.
void TColumnReport::AddSystemDataStandards() {
  const TAnchorParameterPosition& position = *Position();
  std::string standards = "EN 1992-1-1:2011";
  // The German national annex joins the first row for the German design standard; other settings
  // show the Eurocode by itself.
  if (position.FDesignStandard == TDesignStandardType::EN1992_DEU) standards += " + DIN EN 1992-1-1/NA:2011 DE";
  DataRow(*this, Res("TResCommon.DesignStandards"), standards);
  DataRow(*this, {}, "+ EN 1992-4:2019");
  DataRow(*this, {}, "+ EOTA TR 068");
  DataRow(*this, {}, "+ " + FShoeApproval + " (KVL)");
  const TDuebel_EN1992_4Mechanical* anchor = CurrentAnchor();
  const TGruppe* group = anchor != nullptr ? anchor->Gruppe() : nullptr;
  // Group, document list and its content are tested in this order because First() needs a list
  // that is not empty. If there are several documents, the first is named.
  if (group != nullptr && group->Dokumente && !group->Dokumente->IsEmpty()) {
    const TFamilie* family = anchor->Familie();
    // If the anchor has no family, the document name is still shown, followed by empty brackets.
    DataRow(*this, {},
            "+ " + group->Dokumente->First()->Name + " (" + (family ? family->NameTranslated : std::string()) + ")");
  }
  SetBottomGap(3000);
}

// Describes the column and, if a base column is in use, that one in a second section. The column
// is held in the fixture part of the position, which explains the plate-like names of its fields.
void TColumnReport::AddSystemDataColumn() {
  const TAnchorParameterPosition& position = *Position();
  const TAnchorParameterFixture& column = position.FFixture;
  const bool baseColumn = position.FBase.FColumn.FUse;
  // With a base column there are two columns in the report, so this one is then headed as the
  // upper one.
  AddHeading2(Res(baseColumn ? "TResColumn.SystemDataColumnTop" : "TResColumn.SystemDataColumn"), 5000);
  DataRow(*this, Res("TResColumn.ColumnShape") + ":", TAnchorPlateShapeHelper::ToString(column.FShape));
  // A rectangle shows both extents of its outline, a circle the x extent as its diameter. Other
  // shapes get no cross-section row.
  if (column.FShape == TAnchorPlateShape::apsViereck)
    DataRow(*this, Res("TResCommon.CrossSection") + ":",
            "x_st = " + LengthMm(column.FOutline.DiffX()) + ", y_st = " + LengthMm(column.FOutline.DiffY()));
  else if (column.FShape == TAnchorPlateShape::apsKreis)
    DataRow(*this, Res("TResCommon.CrossSection") + ":", "d = " + LengthMm(column.FOutline.DiffX()));
  const std::string edge = Res("TResAnchor.EdgeDistance");
  DataRow(*this, Res("TResColumn.DistanceColumnShoeEdges") + ":", edge + " x = " + Length(column.FHoleEdgeDistanceX));
  DataRow(*this, {}, edge + " y = " + Length(column.FHoleEdgeDistanceY));
  // The column's height is stored in the plate thickness field of the fixture.
  DataRow(*this, Res("TResCommon.Height") + ":", "z_st = " + Length(column.FPlateThickness));
  DataRow(*this, Res("TResColumn.ConcreteStrength") + ":",
          TMemberStrengthClassTypeHelper::ToString(column.FConcrete.FStrength));
  DataRow(*this, Res("TResAnchor.ConcreteCover") + " " + Res("TResColumn.Stirrup") + ":",
          Res("TResCommon.Side") + " " + Length(column.FReinforcement.FCover));
  SetBottomGap(3000);

  // Everything from here on concerns the base column, whose data has meaning while FUse is set.
  if (!baseColumn) return;
  const TBaseColumn& base = position.FBase.FColumn;
  AddHeading2(Res("TResColumn.SystemDataColumnBottom"), 5000);
  DataRow(*this, Res("TResCommon.CrossSection"),
          "x_F = " + LengthMm(base.FOutline.DiffX()) + ", y_F = " + LengthMm(base.FOutline.DiffY()));
  DataRow(*this, Res("TResCommon.Height"), "z_F = " + Length(base.FHeight));
  SetBottomGap(3000);
}

// Describes the foundation: concrete, covers, dimensions and reinforcement. Width values may be
// "∞" where the outline has no real edge.
void TColumnReport::AddSystemDataFoundation() {
  const TAnchorParameterPosition& position = *Position();
  const TAnchorParameterBase& base = position.FBase;
  const TBaseReinforcement& reinforcement = base.FReinforcement;
  AddHeading2(Res("TResColumn.SystemDataFoundation"), 5000);
  DataRow(*this, Res("TResColumn.ConcreteStrength") + ":",
          TMemberStrengthClassTypeHelper::ToString(base.FConcrete.FStrength));
  DataRow(*this, Res("TResAnchor.ConcreteCover") + ":",
          Res("TResCommon.Side") + " " + Length(reinforcement.FCoverSide) + ", " + Res("TResCommon.Top") + " " +
              Length(reinforcement.FCoverTop) + ", " + Res("TResCommon.Bottom") + " " +
              Length(reinforcement.FCoverBottom));
  DataRow(*this, Res("TResCommon.State") + ":", TBetonTypeHelper::ToString(base.FConcreteState));
  DataRow(*this, Res("TResColumn.AggregateSize") + ":", Length(base.FAggregateSize));
  // Edge i runs from corner i: the x width is bounded by edges 0 and 2, the y width by 1 and 3.
  const std::string x = BaseWidth(base.FOutline, 0, LengthMm(base.FOutline.DiffX()));
  // If edge 1 is not a real edge while 0, 2 and 3 are, the row below reads "∞" for y_F and still a
  // finite length for x_F.
  const std::string y = BaseWidth(base.FOutline, 1, LengthMm(base.FOutline.DiffY()));
  DataRow(*this, Res("TResCommon.CrossSection") + ":", "x_F = " + x + ", y_F = " + y);
  DataRow(*this, Res("TResCommon.Thickness") + ":", "z_F = " + Length(base.FThickness));
  DataRow(*this, Res("TResColumn.SplittingReinforcement") + ":",
          TBondConditionTypeHelper::ToString(reinforcement.FBarBond) + ", " + Res("TResCommon.Diameter") + " = " +
              Length(reinforcement.FAreaDiameter));
  const TDuebel_EN1992_4Mechanical* anchor = CurrentAnchor();
  const TFamilie* family = anchor != nullptr ? anchor->Familie() : nullptr;
  // The hanger reinforcement row needs an anchor family with load transfer of type Kopfbolzen and
  // at least one stirrup. The null test has to stay first, since both the anchor and its family
  // may be absent.
  if (family != nullptr && family->Krafteinleitung == TKrafteinleitungType::Kopfbolzen &&
      reinforcement.FStirrupCount > 0)
    DataRow(*this, Res("TResColumn.HangerReinforcement") + ":",
            TBondConditionTypeHelper::ToString(reinforcement.FStirrupBond) + ", " + Res("TResCommon.Diameter") + " = " +
                Length(reinforcement.FStirrupDiameter) + ", " + Res("TResCommon.Count") + " = " +
                std::to_string(reinforcement.FStirrupCount) + ", " +
                Res(reinforcement.FStirrupType == TStirrupType::opened ? "TResColumn.Pin" : "TResColumn.Stirrup"));
  SetBottomGap(3000);
}

// Collects what fits neither column nor foundation: mortar, shoes, anchor and height above ground.
void TColumnReport::AddSystemDataAdditional() {
  const TAnchorParameterPosition& position = *Position();
  const TAnchorParameterFixture& column = position.FFixture;
  AddHeading2(Res("TResCommon.AdditionalInformation"), 5000);
  DataRow(*this, Res("TResColumn.MortarStrength") + ":",
          TMemberStrengthClassTypeHelper::ToString(column.FMortar.FStrength));
  // The mortar fills the mounting gap, so its thickness is the fixture's mounting distance.
  DataRow(*this, Res("TResColumn.MortarThickness") + ":", Length(column.FMountingDistance));
  // One shoe is counted per hole of the fixture.
  DataRow(*this, Res("TResColumn.ColumnShoeCount") + ":", std::to_string(column.FHoles.size()));
  const TDbColumnShoe* shoe = CurrentColumnShoe();
  // A missing shoe, like a missing anchor below, leaves the value empty but keeps the row, so the
  // layout of the section does not change.
  DataRow(*this, Res("TResColumn.ColumnShoe") + ":", shoe != nullptr ? shoe->Name() : std::string());
  const TDuebel_EN1992_4Mechanical* anchor = CurrentAnchor();
  DataRow(*this, Res("TResAnchor.Anchor") + ":", anchor != nullptr ? anchor->Bezeichnung : std::string());
  DataRow(*this, Res("TResColumn.HeightAboveGround") + ":", Numbers().ValueWithUnit(position.FLoad.FWind.FHeightAboveGround));
  SetBottomGap(3000);
}

// Draws the connection and lays the coordinate axes over it. Both images hang on the same element
// above, so they overlap instead of following one another.
void TColumnReport::AddSystemView() {
  const TReportUnits width = FCurrentBand->ContainerWidth();
  // Declared outside the block so that the image outlives the scope object, which has to exist
  // during the drawing and ends before the image is placed.
  QImage view;
  {
    // The view shows no loads.
    const TLoadCasesOffScope noLoads(Dm().CurrentPosition());
    // Drawing size and frame share the divisor 100, which keeps their proportions equal: a band of
    // 180000 gives 1800 by 2360 for a frame of 180000 by 236000.
    view = DrawSystemView(width / 100, cSystemViewHeight / 100);
  }
  // Remembered for both images; the axes must not be attached to the view, or they would move
  // below it.
  TReportStretchable* above = FCurrentShifter;
  TReportImage* image = AddImage(*FCurrentBand, above, view, true);
  SetLeft(image, 0);
  SetTop(image, 0);
  SetWidth(image, width);
  SetHeight(image, cSystemViewHeight);
  // The axes lie over the top left of the view in their own size.
  TReportImage* axes = AddImage(*FCurrentBand, above, CommonFolder() + "/CoordinateAxes.png", true);
  axes->AutoSize = true;
  // What follows has to start below the view, not below the axes, which were added last.
  FCurrentShifter = RegionOf(image);
}

}  // namespace korvant
