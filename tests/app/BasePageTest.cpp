// The base member page and its editor, driven through the page's controls: values land in the
// model in mm whatever the display unit and separators, limits given in mm are converted, the
// "∞" of a side without edge survives leaving the edit, centring averages unequal distances,
// and a refresh never reports.
#include <QAction>
#include <QComboBox>

#include <gtest/gtest.h>

#include "app/pages/ColumnFormBase.h"
#include "design/model/LengthValues.h"
#include "tests/app/InputPagesSupport.h"

namespace korvant {
namespace {

using apptest::TDisplayUnitScope;
using TBasePage = apptest::TInputPageFixture;

TEST_F(TBasePage, TypedLengthsAreStoredInMmWithTheirLimitsConverted) {
  struct Case {
    TLengthUnit Unit;
    TBarEditItem* TfrmColumnBase::*Item;
    const char* Typed;
    TLengthRecord TAnchorParameterBase::*Field;
    double ExpectedMm;
  };
  // German separators; the limits are 4-32 mm (aggregate), at least 100 mm (thickness) and
  // 20-100 mm (covers), whatever unit the engineer types in.
  const Case cases[] = {
      {TLengthUnit::lu_mm, &TfrmColumnBase::edtConcreteThickness, "350", &TAnchorParameterBase::FThickness, 350},
      {TLengthUnit::lu_m, &TfrmColumnBase::edtConcreteThickness, "0,45", &TAnchorParameterBase::FThickness, 450},
      {TLengthUnit::lu_m, &TfrmColumnBase::edtConcreteThickness, "0,05", &TAnchorParameterBase::FThickness, 100},
      {TLengthUnit::lu_mm, &TfrmColumnBase::edtConcreteAggregate, "3", &TAnchorParameterBase::FAggregateSize, 4},
      {TLengthUnit::lu_mm, &TfrmColumnBase::edtConcreteAggregate, "16,5", &TAnchorParameterBase::FAggregateSize, 16.5},
      {TLengthUnit::lu_m, &TfrmColumnBase::edtConcreteAggregate, "1", &TAnchorParameterBase::FAggregateSize, 32},
  };
  const TFormatSettingsScope german(TFormatSettings::German());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Typed) + (c.Unit == TLengthUnit::lu_m ? " m" : " mm"));
    const TDisplayUnitScope<TLengthUnit> unit(c.Unit);
    TfrmColumnBase page(*Dm);
    Refresh = nullptr;
    Tags.clear();
    page.LoadResStrings();
    page.NotifyChange(0);
    EXPECT_TRUE(Tags.empty());  // the refresh reported nothing
    QWidget host;
    TCurrencyEdit* edit = ItemEdit(page.*c.Item);
    ShowAlone(host, edit);
    Type(edit, c.Typed);
    EXPECT_DOUBLE_EQ(InMm(Position().FBase.*c.Field), c.ExpectedMm);
    ASSERT_EQ(Tags.size(), 1u);
  }
}

TEST_F(TBasePage, CoversClampTo100MmAndRefreshTagsAreTheListedOnes) {
  TfrmColumnBase page(*Dm);
  Show(page);
  EXPECT_TRUE(Tags.empty());
  Type(ItemEdit(page.edtCoverSide), "120");
  EXPECT_DOUBLE_EQ(InMm(Position().FBase.FReinforcement.FCoverSide), 100);
  EXPECT_EQ(Tags, std::vector<std::int32_t>{4100});
  EXPECT_EQ(ItemEdit(page.edtCoverSide)->text(), "100 mm");

  // A model change shows after a refresh by one of the page's tags, not after 4001 or 4100.
  Position().FBase.FThickness.SetValueAndUnit(0.8, TLengthUnit::lu_m);
  Tags.clear();
  page.NotifyChange(4001);
  page.NotifyChange(4100);
  EXPECT_NE(ItemEdit(page.edtConcreteThickness)->Value(), 800);
  page.NotifyChange(4003);
  EXPECT_EQ(ItemEdit(page.edtConcreteThickness)->Value(), 800);
  EXPECT_TRUE(Tags.empty());

  // Passing through an edit that shows fewer decimals than the value keeps the value.
  Position().FBase.FThickness.SetValueAndUnit(312.4, TLengthUnit::lu_mm);
  page.NotifyChange(4003);
  PassThrough(ItemEdit(page.edtConcreteThickness));
  EXPECT_DOUBLE_EQ(InMm(Position().FBase.FThickness), 312.4);
  EXPECT_TRUE(Tags.empty());
}

TEST_F(TBasePage, ConcreteClassOutsideTheListShowsNothingChoosingStores) {
  Position().FBase.FConcrete.FStrength = TMemberStrengthClassType::C12_15;
  TfrmColumnBase page(*Dm);
  Show(page);
  QComboBox* combo = ItemCombo(page.cmbConcreteStrength);
  EXPECT_EQ(Items(combo), (std::vector<std::string>{"C20/25", "C25/30", "C30/37", "C35/45", "C40/50", "C45/55",
                                                    "C50/60", "C55/67", "C60/75", "C70/85"}));
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_TRUE(Tags.empty());
  combo->setCurrentIndex(2);
  EXPECT_EQ(Position().FBase.FConcrete.FStrength, TMemberStrengthClassType::C30_37);
  EXPECT_EQ(Tags, std::vector<std::int32_t>{4000});
}

TEST_F(TBasePage, EdgesInfinityAndCentring) {
  TAnchorParameterPosition& position = Position();
  for (int i = 0; i < 4; ++i) position.SetIsEdge(i, false);
  position.SetEdgeDistCenter(0, 500);
  TfrmColumnBase page(*Dm);
  Show(page);
  // Only the left edge is real: no centring; the other sides show "∞".
  EXPECT_FALSE(page.btnEdgeCenter->isEnabled());
  EXPECT_TRUE(page.btnEdge[0]->isChecked());
  EXPECT_FALSE(page.btnEdge[2]->isChecked());
  EXPECT_EQ(page.edtEdge[2]->text(), "∞");
  PassThrough(page.edtEdge[2]);
  EXPECT_FALSE(position.GetIsEdge(2));
  EXPECT_TRUE(Tags.empty());

  // A number typed into "∞" makes the side a real edge at that distance.
  Type(page.edtEdge[2], "700");
  EXPECT_TRUE(position.GetIsEdge(2));
  EXPECT_DOUBLE_EQ(position.GetEdgeDistCenter(2), 700);
  EXPECT_EQ(Tags, std::vector<std::int32_t>{4010});
  EXPECT_TRUE(page.btnEdgeCenter->isEnabled());

  // Unequal: both go to the mean 600 = 500 + (700 - 500) / 2, reported left then right.
  Tags.clear();
  page.btnEdgeCenter->trigger();
  EXPECT_DOUBLE_EQ(position.GetEdgeDistCenter(0), 600);
  EXPECT_DOUBLE_EQ(position.GetEdgeDistCenter(2), 600);
  EXPECT_EQ(Tags, (std::vector<std::int32_t>{4008, 4010}));
  // Equal: nothing.
  Tags.clear();
  page.btnEdgeCenter->trigger();
  EXPECT_TRUE(Tags.empty());

  // The button of a side reports only a real change of its state.
  page.btnEdge[1]->trigger();
  EXPECT_TRUE(position.GetIsEdge(1));
  EXPECT_EQ(Tags, std::vector<std::int32_t>{4013});
}

TEST_F(TBasePage, BaseColumnButtonReportsEveryClickAndHidesItsEdits) {
  TfrmColumnBase page(*Dm);
  Show(page);
  const bool used = Position().FBase.FColumn.FUse;
  EXPECT_EQ(page.edtColumnWidth->isVisible(), used);
  page.btnColumn->trigger();
  page.btnColumn->trigger();
  page.btnColumn->trigger();
  EXPECT_EQ(Tags, (std::vector<std::int32_t>{4200, 4200, 4200}));
  EXPECT_EQ(Position().FBase.FColumn.FUse, !used);
  for (const TBarEditItem* item : {page.edtColumnWidth, page.edtColumnLength, page.edtColumnHeight})
    EXPECT_EQ(item->isVisible(), !used);
  if (!Position().FBase.FColumn.FUse) page.btnColumn->trigger();
  Tags.clear();
  // Width 300 mm, length kept.
  const double length = Position().FBase.FColumn.FOutline.DiffY();
  Type(ItemEdit(page.edtColumnWidth), "300");
  EXPECT_DOUBLE_EQ(Position().FBase.FColumn.FOutline.DiffX(), 300);
  EXPECT_DOUBLE_EQ(Position().FBase.FColumn.FOutline.DiffY(), length);
  EXPECT_EQ(Tags, std::vector<std::int32_t>{4201});
}

TEST_F(TBasePage, StirrupDiameterIsChosenInDisplayTextAndStoredInMm) {
  const TDisplayUnitScope<TLengthUnit> unit(TLengthUnit::lu_cm);
  const TFormatSettingsScope german(TFormatSettings::German());
  Position().FBase.FReinforcement.FStirrupDiameter.SetValueAndUnit(8, TLengthUnit::lu_mm);
  TAnchorEditorBase editor(*Dm);
  QComboBox combo;
  editor.InitCxComboBox(TcxComboBoxProxy(&combo), 4106);
  ASSERT_EQ(combo.count(), 6);
  EXPECT_EQ(combo.itemText(0).toStdString(), "0,6 cm");
  EXPECT_EQ(combo.currentText().toStdString(), "0,8 cm");
  combo.setCurrentIndex(1);  // the same diameter: the change handler runs, nothing is reported
  EXPECT_TRUE(Tags.empty());
  combo.setCurrentIndex(2);
  EXPECT_DOUBLE_EQ(InMm(Position().FBase.FReinforcement.FStirrupDiameter), 10);
  EXPECT_EQ(Tags, std::vector<std::int32_t>{4106});
}

TEST_F(TBasePage, WithoutCurrentPositionControlsAreEmptyAndDisabled) {
  Dm->Project().FCurrentPositionIndex = 5;
  ASSERT_EQ(Dm->CurrentPosition(), nullptr);
  TfrmColumnBase page(*Dm);
  page.LoadResStrings();
  page.NotifyChange(0);
  EXPECT_FALSE(ItemEdit(page.edtConcreteThickness)->isEnabled());
  EXPECT_TRUE(ItemEdit(page.edtConcreteThickness)->text().isEmpty());
  EXPECT_FALSE(ItemCombo(page.cmbConcreteStrength)->isEnabled());
  EXPECT_EQ(ItemCombo(page.cmbConcreteStrength)->count(), 0);
  EXPECT_FALSE(page.btnColumn->isEnabled());
  page.btnColumnClick(true);
  page.btnEdgeClick(0, false);
  page.btnEdgeCenterClick();
  EXPECT_TRUE(Tags.empty());
}

}  // namespace
}  // namespace korvant
