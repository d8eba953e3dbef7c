// The system data chapter of the column report: the design standards, the column, the base
// column, the foundation, further information, the joint sketch and, on a page of its own, the
// system view of the whole connection without loads.
#include "catalog/ColumnDbProvider.h"
#include "catalog/CustomDuebel.h"
#include "catalog/Duebel_EN1992_4Mechanical.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/AnchorParameterPosition.h"
#include "design/model/TypeHelpers.h"
#include "report/column/ColumnReportChapters.h"

namespace korvant {

namespace {

// In report units; a hundredth of it, 2360, is the height requested from the SystemView callback.
constexpr TReportUnits cSystemViewHeight = 236000;

// The extent of the base outline between two opposite edges; "∞" unless both are real edges.
std::string BaseWidth(const TEdgePoint2dList& aOutline, std::size_t aFirst, const std::string& aFinite) {
  // The size check also covers the access to aFirst + 2: the callers pass 0 or 1, so index 3 is
  // the highest one read. One edge that is not real is enough to make the extent unbounded.
  if (aOutline.size() < 4 || !aOutline[aFirst]->IsEdge() || !aOutline[aFirst + 2]->IsEdge()) return "∞";
  return aFinite;
}

// One row of the chapter: the label in the first quarter, values with scripts.
void DataRow(TReportBuilderWizard& aReport, const std::string& aLabel, const std::string& aValue) {
  aReport.AddLabelValue(aLabel, aValue, true, 0, TFontStyles{}, 0, 25);
}

}  // namespace

void TSystemDataChapter::Write() {
  FReport.NewPage();
  FReport.AddHeading2(FReport.Res("TResAnchor.MemberDescription"), 5000);
  // The sections below dereference FIn.Position without a check, so this test has to come before
  // them. Without a position the chapter consists of its heading.
  if (FIn.Position == nullptr) return;
  AddStandards();
  AddColumn();
  AddFoundation();
  AddAdditional();
  // The joint sketch of the report graphic.
  const QImage joint = FIn.JointPicture ? FIn.JointPicture() : QImage();
  // An unset callback and a callback that returns a null image end the same way: the sketch is
  // left out and the shifter stays where it was.
  if (!joint.isNull()) {
    const TReportUnits width = FReport.CurrentBand().ContainerWidth();
    TReportImage* image = FReport.AddImage(FReport.CurrentBand(), FReport.CurrentShifter(), joint, false);
    FReport.SetLeft(image, 0);
    FReport.SetTop(image, 0);
    FReport.SetWidth(image, width);
    // The height follows from the band width at a fixed ratio of 2.4 to 1, whatever the size of
    // the image: a width of 180000 gives 75000.
    FReport.SetHeight(image, static_cast<TReportUnits>(width / 2.4));
    // AddImage with an explicit shifter is followed by this call so that the next part goes below
    // the sketch and not beside it.
    FReport.SetCurrentShifter(FReport.RegionOf(image));
  }
  FReport.NewPage();
  FReport.AddHeading2(FReport.Res("TResCommon.SystemView") + " [" + TLengthRecord::GetUnitSuffix() + "]", 5000);
  AddSystemView();
  FReport.NewPage();
}

void TSystemDataChapter::AddStandards() {
  const TAnchorParameterPosition& position = *FIn.Position;
  std::string standards = "EN 1992-1-1:2011";
  // The national annex is appended to the same row, and only for the German variant; the other
  // standards each get a row of their own.
  if (position.FDesignStandard == TDesignStandardType::EN1992_DEU) standards += " + DIN EN 1992-1-1/NA:2011 DE";
  DataRow(FReport, FReport.Res("TResCommon.DesignStandards"), standards);
  // An empty label keeps the continuation lines in the value column, below the first standard.
  DataRow(FReport, {}, "+ EN 1992-4:2019");
  DataRow(FReport, {}, "+ EOTA TR 068");
  DataRow(FReport, {}, "+ " + FIn.ShoeApproval + " (KVL)");
  const TDuebel_EN1992_4Mechanical* anchor = FIn.Anchor;
  const TGruppe* group = anchor != nullptr ? anchor->Gruppe() : nullptr;
  // The anchor's approval is named by the first document of its group. Without an anchor, a group
  // or a document the row is dropped; a missing family merely leaves the brackets empty.
  if (group != nullptr && group->Dokumente && !group->Dokumente->IsEmpty()) {
    const TFamilie* family = anchor->Familie();
    DataRow(FReport, {},
            "+ " + group->Dokumente->First()->Name + " (" + (family ? family->NameTranslated : std::string()) + ")");
  }
  // DataRow adds no gap of its own, so this call sets the last row apart from the next heading.
  // The other sections end in the same way.
  FReport.SetBottomGap(3000);
}

void TSystemDataChapter::AddColumn() {
  const TAnchorParameterPosition& position = *FIn.Position;
  const TAnchorParameterFixture& column = position.FFixture;
  // With a base column in use the report describes two columns: this block is then titled as the
  // upper one, and a second block for the lower one follows.
  const bool baseColumn = position.FBase.FColumn.FUse;
  FReport.AddHeading2(FReport.Res(baseColumn ? "TResColumn.SystemDataColumnTop" : "TResColumn.SystemDataColumn"), 5000);
  DataRow(FReport, FReport.Res("TResColumn.ColumnShape") + ":", TAnchorPlateShapeHelper::ToString(column.FShape));
  // Only the rectangle and the circle have a cross-section row, and the circle takes its x extent
  // as the diameter. Other shapes go without the row.
  if (column.FShape == TAnchorPlateShape::apsViereck)
    DataRow(FReport, FReport.Res("TResCommon.CrossSection") + ":",
            "x_st = " + LengthMm(column.FOutline.DiffX()) + ", y_st = " + LengthMm(column.FOutline.DiffY()));
  else if (column.FShape == TAnchorPlateShape::apsKreis)
    DataRow(FReport, FReport.Res("TResCommon.CrossSection") + ":", "d = " + LengthMm(column.FOutline.DiffX()));
  const std::string edge = FReport.Res("TResAnchor.EdgeDistance");
  DataRow(FReport, FReport.Res("TResColumn.DistanceColumnShoeEdges") + ":",
          edge + " x = " + Length(column.FHoleEdgeDistanceX));
  DataRow(FReport, {}, edge + " y = " + Length(column.FHoleEdgeDistanceY));
  // The column is modelled as the fixture of the anchorage, so its height is held in
  // FPlateThickness.
  DataRow(FReport, FReport.Res("TResCommon.Height") + ":", "z_st = " + Length(column.FPlateThickness));
  DataRow(FReport, FReport.Res("TResColumn.ConcreteStrength") + ":",
          TMemberStrengthClassTypeHelper::ToString(column.FConcrete.FStrength));
  DataRow(FReport, FReport.Res("TResAnchor.ConcreteCover") + " " + FReport.Res("TResColumn.Stirrup") + ":",
          FReport.Res("TResCommon.Side") + " " + Length(column.FReinforcement.FCover));
  FReport.SetBottomGap(3000);

  // The gap above is already set, so leaving here still closes the upper block properly.
  if (!baseColumn) return;
  const TBaseColumn& base = position.FBase.FColumn;
  FReport.AddHeading2(FReport.Res("TResColumn.SystemDataColumnBottom"), 5000);
  DataRow(FReport, FReport.Res("TResCommon.CrossSection"),
          "x_F = " + LengthMm(base.FOutline.DiffX()) + ", y_F = " + LengthMm(base.FOutline.DiffY()));
  DataRow(FReport, FReport.Res("TResCommon.Height"), "z_F = " + Length(base.FHeight));
  FReport.SetBottomGap(3000);
}

void TSystemDataChapter::AddFoundation() {
  const TAnchorParameterPosition& position = *FIn.Position;
  const TAnchorParameterBase& base = position.FBase;
  const TBaseReinforcement& reinforcement = base.FReinforcement;
  FReport.AddHeading2(FReport.Res("TResColumn.SystemDataFoundation"), 5000);
  DataRow(FReport, FReport.Res("TResColumn.ConcreteStrength") + ":",
          TMemberStrengthClassTypeHelper::ToString(base.FConcrete.FStrength));
  DataRow(FReport, FReport.Res("TResAnchor.ConcreteCover") + ":",
          FReport.Res("TResCommon.Side") + " " + Length(reinforcement.FCoverSide) + ", " +
              FReport.Res("TResCommon.Top") + " " + Length(reinforcement.FCoverTop) + ", " +
              FReport.Res("TResCommon.Bottom") + " " + Length(reinforcement.FCoverBottom));
  DataRow(FReport, FReport.Res("TResCommon.State") + ":", TBetonTypeHelper::ToString(base.FConcreteState));
  DataRow(FReport, FReport.Res("TResColumn.AggregateSize") + ":", Length(base.FAggregateSize));
  // Edge i runs from corner i: the x width is bounded by edges 0 and 2, the y width by 1 and 3.
  const std::string x = BaseWidth(base.FOutline, 0, LengthMm(base.FOutline.DiffX()));
  const std::string y = BaseWidth(base.FOutline, 1, LengthMm(base.FOutline.DiffY()));
  // The two directions are judged separately: if edge 2 is the only one that is not real, x_F
  // prints "∞" while y_F keeps its length.
  DataRow(FReport, FReport.Res("TResCommon.CrossSection") + ":", "x_F = " + x + ", y_F = " + y);
  DataRow(FReport, FReport.Res("TResCommon.Thickness") + ":", "z_F = " + Length(base.FThickness));
  DataRow(FReport, FReport.Res("TResColumn.SplittingReinforcement") + ":",
          TBondConditionTypeHelper::ToString(reinforcement.FBarBond) + ", " + FReport.Res("TResCommon.Diameter") +
              " = " + Length(reinforcement.FAreaDiameter));
  const TDuebel_EN1992_4Mechanical* anchor = FIn.Anchor;
  const TFamilie* family = anchor != nullptr ? anchor->Familie() : nullptr;
  // Hanger reinforcement is listed only for an anchor family that transfers its load by headed
  // studs, and only when at least one stirrup is present. The null check comes first because the
  // anchor or its family may be missing.
  if (family != nullptr && family->Krafteinleitung == TKrafteinleitungType::Kopfbolzen &&
      reinforcement.FStirrupCount > 0)
    DataRow(
        FReport, FReport.Res("TResColumn.HangerReinforcement") + ":",
        TBondConditionTypeHelper::ToString(reinforcement.FStirrupBond) + ", " + FReport.Res("TResCommon.Diameter") +
            " = " + Length(reinforcement.FStirrupDiameter) + ", " + FReport.Res("TResCommon.Count") + " = " +
            std::to_string(reinforcement.FStirrupCount) + ", " +
            FReport.Res(reinforcement.FStirrupType == TStirrupType::opened ? "TResColumn.Pin" : "TResColumn.Stirrup"));
  FReport.SetBottomGap(3000);
}

void TSystemDataChapter::AddAdditional() {
  const TAnchorParameterPosition& position = *FIn.Position;
  const TAnchorParameterFixture& column = position.FFixture;
  FReport.AddHeading2(FReport.Res("TResCommon.AdditionalInformation"), 5000);
  DataRow(FReport, FReport.Res("TResColumn.MortarStrength") + ":",
          TMemberStrengthClassTypeHelper::ToString(column.FMortar.FStrength));
  // FMountingDistance, the gap between column and foundation, is what the mortar fills, so it is
  // printed as the mortar thickness.
  DataRow(FReport, FReport.Res("TResColumn.MortarThickness") + ":", Length(column.FMountingDistance));
  // There is one shoe per hole, so the number of holes is the number of shoes.
  DataRow(FReport, FReport.Res("TResColumn.ColumnShoeCount") + ":", std::to_string(column.FHoles.size()));
  const TDbColumnShoe* shoe = FIn.Shoe;
  // A missing shoe leaves the value empty but keeps the row, and the anchor row below does the
  // same, so the list has the same rows in every report.
  DataRow(FReport, FReport.Res("TResColumn.ColumnShoe") + ":", shoe != nullptr ? shoe->Name() : std::string());
  const TDuebel_EN1992_4Mechanical* anchor = FIn.Anchor;
  DataRow(FReport, FReport.Res("TResAnchor.Anchor") + ":", anchor != nullptr ? anchor->Bezeichnung : std::string());
  // Going through Numbers makes a NaN height print as a dash and marks the report as incomplete.
  DataRow(FReport, FReport.Res("TResColumn.HeightAboveGround") + ":",
          FReport.Numbers().ValueWithUnit(position.FLoad.FWind.FHeightAboveGround));
  FReport.SetBottomGap(3000);
}

void TSystemDataChapter::AddSystemView() {
  // The view is requested at a hundredth of its report size, so the aspect ratio of the picture
  // matches the frame it is put into: a width of 180000 asks for 1800 by 2360.
  const TReportUnits width = FReport.CurrentBand().ContainerWidth();
  // The view shows no loads.
  const QImage view = FIn.SystemView ? FIn.SystemView(width / 100, cSystemViewHeight / 100) : QImage();
  // The shifter is remembered because the view and the axes must both hang below the same
  // component. If the view became the shifter first, the axes would land underneath it instead of
  // on top.
  TReportStretchable* above = FReport.CurrentShifter();
  // Unlike the joint sketch, the view is added even when it is null, so the page keeps its frame
  // and its axes.
  TReportImage* image = FReport.AddImage(FReport.CurrentBand(), above, view, true);
  FReport.SetLeft(image, 0);
  FReport.SetTop(image, 0);
  FReport.SetWidth(image, width);
  FReport.SetHeight(image, cSystemViewHeight);
  // The axes lie over the top left of the view in their own size.
  TReportImage* axes =
      FReport.AddImage(FReport.CurrentBand(), above, FReport.CommonFolder() + "/CoordinateAxes.png", true);
  axes->AutoSize = true;
  // The view's region is chosen and not that of the axes, as the view is given the full height and
  // later parts have to clear it.
  FReport.SetCurrentShifter(FReport.RegionOf(image));
}

}  // namespace korvant
