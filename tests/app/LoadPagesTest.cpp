// The loads and fire pages and their editor, driven through the grids, the wind controls and the
// context menu: cells store in the display units and report only real changes, the radio mark
// moves the current case, the menu keeps at least one case, the clipboard refuses text that is
// no list of load cases, and each page refreshes on its own tags only.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include "app/pages/ColumnFormFire.h"
#include "app/pages/ColumnFormFixture.h"
#include "app/pages/ColumnFormLoad.h"
#include "tests/app/InputPagesSupport.h"

namespace korvant {
namespace {

using apptest::TDisplayUnitScope;
using apptest::TScriptedDialogs;

struct TLoadPages : apptest::TInputPageFixture {
  TScriptedDialogs Scripted;
  TDialogsScope DialogsScope{Scripted};

  TLoadList& Final() { return Position().FLoad.FValuesFinal; }
  TLoadList& Mounting() { return Position().FLoad.FValuesMounting; }
  static TLoad& Add(TLoadList& aList, double aNd, const std::string& aName) {
    TLoad* load = aList.New(TLoadingType::static_quasiStatic, TLoadType::design, 0, 0, aNd, 0, 0, 0, 1.0);
    load->FName = aName;
    return *load;
  }
  // The user commits a cell (the delegate's setData); the grid hands it on once the edit ended.
  static void Edit(TLoadGrid& aGrid, int aRow, int aColumn, const QString& aText) {
    aGrid.Model()->item(aRow, aColumn)->setText(aText);
    QApplication::processEvents();
  }
  static QString Cell(const TLoadGrid& aGrid, int aRow, int aColumn) {
    return aGrid.Model()->item(aRow, aColumn)->text();
  }
  static void ClickCell(TLoadGrid& aGrid, int aRow, int aColumn) {
    const QPoint at = aGrid.visualRect(aGrid.Model()->index(aRow, aColumn)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, aGrid.viewport()->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(aGrid.viewport(), &event);
    }
    QApplication::processEvents();
  }
  static void SetClipboard(const std::string& aText) { QGuiApplication::clipboard()->setText(QString::fromStdString(aText)); }
  static std::vector<double> Nd(const TLoadList& aList) {
    std::vector<double> values;
    for (const auto& load : aList) values.push_back(load->FForceZ.GetValueIn(TForceUnit::fu_kN));
    return values;
  }
};

TEST_F(TLoadPages, CellsStoreInDisplayUnitsAndReportOnlyChanges) {
  const TFormatSettingsScope german(TFormatSettings::German());
  const TDisplayUnitScope<TForceUnit> newton(TForceUnit::fu_N);
  Add(Mounting(), 0, "crane");
  TfrmColumnLoad page(*Dm);
  Show(page);
  EXPECT_TRUE(Tags.empty());
  TLoadGrid& final = *page.grdLoadValuesFinal;
  EXPECT_EQ(page.grdLoadValuesFinal->Model()->horizontalHeaderItem(2)->text(), "Nd [N]");
  EXPECT_EQ(page.grdLoadValuesFinal->Model()->horizontalHeaderItem(5)->text(), "Mxd [kNm]");
  // N show one decimal; committing the shown text again changes nothing.
  EXPECT_EQ(Cell(final, 0, 2), "0,0");
  Edit(final, 0, 2, "0,0");
  EXPECT_TRUE(Tags.empty());
  // Compression is negative: -1500 N is -1.5 kN.
  Edit(final, 0, 2, "-1500");
  EXPECT_DOUBLE_EQ(Final()[0]->FForceZ.GetValueIn(TForceUnit::fu_kN), -1.5);
  EXPECT_EQ(Tags, std::vector<std::int32_t>{3005});
  EXPECT_EQ(Cell(final, 0, 2), "-1500,0");  // refreshed by 3005
  // A text that is no number (a point under German separators) keeps the stored value.
  Edit(final, 0, 2, "12.5");
  EXPECT_DOUBLE_EQ(Final()[0]->FForceZ.GetValueIn(TForceUnit::fu_kN), -1.5);
  EXPECT_EQ(Cell(final, 0, 2), "-1500,0");
  EXPECT_EQ(Tags.size(), 1u);
  // Moments in kNm, the other columns by their tags.
  Edit(final, 0, 6, "12,25");
  EXPECT_DOUBLE_EQ(Final()[0]->FMomentY.GetValueIn(TMomentUnit::mu_kNm), 12.25);
  Edit(*page.grdLoadValuesMounting, 0, 3, "250");
  EXPECT_DOUBLE_EQ(Mounting()[1]->FForceX.GetValueIn(TForceUnit::fu_kN), 0);
  EXPECT_DOUBLE_EQ(Mounting()[0]->FForceX.GetValueIn(TForceUnit::fu_kN), 0.25);
  Edit(*page.grdLoadValuesMounting, 1, 7, "crane 2");
  EXPECT_EQ(Mounting()[1]->FName, "crane 2");
  EXPECT_EQ(Tags, (std::vector<std::int32_t>{3005, 3007, 3017, 3016}));
}

TEST_F(TLoadPages, RadioMarkMovesTheCurrentCase) {
  Add(Final(), 100, "second");
  Add(Mounting(), 5, "second");
  TfrmColumnLoad page(*Dm);
  Show(page);
  ClickCell(*page.grdLoadValuesFinal, 0, 0);  // already current
  EXPECT_TRUE(Tags.empty());
  ClickCell(*page.grdLoadValuesFinal, 1, 0);
  EXPECT_EQ(Position().FLoad.FCurrentLoadFinalIndex, 1);
  EXPECT_EQ(page.grdLoadValuesFinal->Model()->item(1, 0)->checkState(), Qt::Checked);
  EXPECT_EQ(page.grdLoadValuesFinal->Model()->item(0, 0)->checkState(), Qt::Unchecked);
  ClickCell(*page.grdLoadValuesMounting, 1, 0);
  EXPECT_EQ(Position().FLoad.FCurrentLoadMountingIndex, 1);
  EXPECT_EQ(Tags, (std::vector<std::int32_t>{3015, 3022}));
}

TEST_F(TLoadPages, WindControls) {
  Position().FDesignStandard = TDesignStandardType::EN1992_DEU;
  TfrmColumnLoad page(*Dm);
  Show(page);
  // A new position: wind considered, WZ 2, inland (listed first), 0.5 and 0 m.
  EXPECT_TRUE(page.btnWindConsider->isChecked());
  EXPECT_EQ(ItemCombo(page.cmbWindZone)->currentText(), "WZ 2");
  EXPECT_EQ(Items(ItemCombo(page.cmbWindCategory)),
            (std::vector<std::string>{"Inland", "Coastal areas and Baltic Sea islands", "North Sea islands"}));
  EXPECT_EQ(ItemCombo(page.cmbWindCategory)->currentIndex(), 0);
  EXPECT_EQ(ItemEdit(page.edtWindReduction)->Value(), 0.5);
  EXPECT_EQ(ItemEdit(page.edtWindHeight)->text(), "0.00 m");
  // The reduction factor runs from 0.1 to 1 with one decimal.
  const TFormatSettingsScope german(TFormatSettings::German());
  Type(ItemEdit(page.edtWindReduction), "0,05");
  EXPECT_DOUBLE_EQ(Position().FLoad.FWind.FReductionFactor, 0.1);
  Type(ItemEdit(page.edtWindReduction), "1,7");
  EXPECT_DOUBLE_EQ(Position().FLoad.FWind.FReductionFactor, 1);
  Type(ItemEdit(page.edtWindHeight), "12,5");
  EXPECT_DOUBLE_EQ(Position().FLoad.FWind.FHeightAboveGround.GetValueIn(TLengthUnit_Large::lu_m), 12.5);
  ItemCombo(page.cmbWindCategory)->setCurrentIndex(2);
  EXPECT_EQ(Position().FLoad.FWind.FCategory, TTerrainCategoryType::NorthIsland);
  EXPECT_EQ(Tags, (std::vector<std::int32_t>{3103, 3103, 3104, 3102}));

  // Switching the wind off hides its four items.
  page.btnWindConsider->trigger();
  EXPECT_FALSE(Position().FLoad.FWind.FConsider);
  for (const QAction* item : {page.cmbWindZone, page.cmbWindCategory, page.edtWindReduction, page.edtWindHeight})
    EXPECT_FALSE(item->isVisible());
  // The Eurocode without national annex has no wind group; the German annex shows it again.
  Position().FDesignStandard = TDesignStandardType::EN1992_Pure;
  page.NotifyChange(1103);
  EXPECT_TRUE(page.barWind->Hidden());
  Position().FDesignStandard = TDesignStandardType::EN1992_DEU;
  page.NotifyChange(1103);
  EXPECT_FALSE(page.barWind->Hidden());
}

TEST_F(TLoadPages, EditsOfTheLoadAfterTheCurrentOne) {
  TAnchorEditorLoad editor(*Dm);
  QWidget host;
  auto* next = new TCurrencyEdit;
  ShowAlone(host, next);
  // The only load is current: there is no load after it.
  editor.InitCxCurrencyEdit(TcxCurrencyEditProxy(next), 3011);
  EXPECT_FALSE(next->isEnabled());
  EXPECT_TRUE(next->text().isEmpty());
  Add(Final(), -300, "variable");
  editor.InitCxCurrencyEdit(TcxCurrencyEditProxy(next), 3011);
  EXPECT_TRUE(next->isEnabled());
  EXPECT_EQ(next->Value(), -300);
  Type(next, "-450");
  EXPECT_DOUBLE_EQ(Final()[1]->FForceZ.GetValueIn(TForceUnit::fu_kN), -450);
  EXPECT_DOUBLE_EQ(Final()[0]->FForceZ.GetValueIn(TForceUnit::fu_kN), 0);
  EXPECT_EQ(Tags, std::vector<std::int32_t>{3011});
}

TEST_F(TLoadPages, ContextMenuKeepsOneCaseAndDeletingTheCurrentLastMakesRowOneCurrent) {
  TfrmColumnLoad page(*Dm);
  Show(page);
  TLoadGrid& grid = *page.grdLoadValuesFinal;
  Focus(&grid);
  grid.setCurrentIndex(grid.Model()->index(0, 2));
  page.GridContextPopup(grid);
  EXPECT_FALSE(page.miDeleteLoadCase->isEnabled());
  page.miDeleteLoadCaseClick();
  EXPECT_EQ(Final().size(), 1u);
  EXPECT_TRUE(Tags.empty());

  page.miAddLoadCase->trigger();
  page.miAddLoadCase->trigger();
  ASSERT_EQ(Final().size(), 3u);
  EXPECT_EQ(Final()[2]->FLoadingType, TLoadingType::static_quasiStatic);
  EXPECT_EQ(Final()[2]->FSafety, 1.0);
  Final()[2]->FName = "third";
  Position().FLoad.FCurrentLoadFinalIndex = 2;
  page.NotifyChange(3000);
  Focus(&grid);
  grid.setCurrentIndex(grid.Model()->index(2, 2));
  page.GridContextPopup(grid);
  EXPECT_TRUE(page.miDeleteLoadCase->isEnabled());
  page.miDeleteLoadCaseClick();
  ASSERT_EQ(Final().size(), 2u);
  EXPECT_EQ(Position().FLoad.FCurrentLoadFinalIndex, 0);
  EXPECT_EQ(grid.Model()->item(0, 0)->checkState(), Qt::Checked);
  EXPECT_EQ(Tags, (std::vector<std::int32_t>{3000, 3000, 3000}));
  // Nothing acts while no grid has the focus.
  Focus(Sink);
  page.miAddLoadCaseClick();
  EXPECT_EQ(Final().size(), 2u);
}

TEST_F(TLoadPages, PasteReplacesTheFocusedListOrShowsWhyNot) {
  Add(Final(), -100, "second");
  Position().FLoad.FCurrentLoadFinalIndex = 1;
  TfrmColumnLoad page(*Dm);
  Show(page);
  Focus(page.grdLoadValuesFinal);

  // Not load cases: a message, and every load stays.
  SetClipboard("abc");
  page.miPasteLoadCasesClick();
  ASSERT_EQ(Scripted.Errors.size(), 1u);
  EXPECT_EQ(Scripted.Errors[0].first.substr(0, 36), "The clipboard holds no load cases (o");
  EXPECT_EQ(Scripted.Errors[0].second, "Line 1: \"abc\" is not a number.");
  EXPECT_EQ(Nd(Final()), (std::vector<double>{0, -100}));
  EXPECT_TRUE(Tags.empty());
  // An empty clipboard changes nothing, without a message.
  SetClipboard("");
  page.miPasteLoadCasesClick();
  EXPECT_EQ(Scripted.Errors.size(), 1u);
  EXPECT_EQ(Final().size(), 2u);

  // Three lines with a final CR LF: three cases; the current index stays inside the list.
  SetClipboard("-10\t1\t2\t3\t4\tA\r\n\r\n-30\r\n");
  page.miPasteLoadCasesClick();
  EXPECT_EQ(Nd(Final()), (std::vector<double>{-10, 0, -30}));
  EXPECT_EQ(Final()[0]->FName, "A");
  EXPECT_EQ(Final()[1]->FName, "");
  EXPECT_EQ(Position().FLoad.FCurrentLoadFinalIndex, 1);
  EXPECT_EQ(Tags, std::vector<std::int32_t>{3000});
  EXPECT_EQ(page.grdLoadValuesFinal->Model()->rowCount(), 3);

  // Copy, then paste into the mounting list: the same cases at display precision, with point
  // and with comma.
  for (const TFormatSettings& settings : {TFormatSettings::English(), TFormatSettings::German()}) {
    const TFormatSettingsScope scope(settings);
    Final()[0]->FForceZ.SetValueAndUnit(-1234.567, TForceUnit::fu_kN);
    Focus(page.grdLoadValuesFinal);
    page.miCopyLoadCasesClick();
    const std::string copied = QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(copied.substr(0, 9), settings.DecimalSeparator == ',' ? "-1234,57\t" : "-1234.57\t");
    Focus(page.grdLoadValuesMounting);
    page.miPasteLoadCasesClick();
    EXPECT_EQ(Nd(Mounting()), (std::vector<double>{-1234.57, 0, -30}));
    EXPECT_EQ(Mounting()[0]->FName, "A");
    EXPECT_DOUBLE_EQ(Mounting()[0]->FMomentY.GetValueIn(TMomentUnit::mu_kNm), 4);
  }
}

TEST_F(TLoadPages, FirePageGridClassAndMenu) {
  Position().FLoad.FFire.FResistanceClass = TFireResistanceClassType::None;
  TfrmColumnFire fire(*Dm);
  TfrmColumnFixture column(*Dm);
  column.LoadResStrings();
  column.NotifyChange(0);
  Show(fire);
  Refresh = [&](std::int32_t aTag) {
    fire.NotifyChange(aTag);
    column.NotifyChange(aTag);
  };
  // Class 0 shows an empty combo; the list always runs R30 to R240.
  EXPECT_EQ(ItemCombo(fire.cmbFireClass)->currentIndex(), -1);
  EXPECT_EQ(Items(ItemCombo(fire.cmbFireClass)), (std::vector<std::string>{"R30", "R60", "R90", "R120", "R180", "R240"}));
  EXPECT_EQ(ItemCombo(column.cmbColumnStrength)->count(), 8);

  // A cell edit reports its tag; the column page refreshes (fire loads now limit its classes),
  // the fire page does not (the cell keeps the typed text).
  Edit(*fire.grdLoadValuesFire, 0, 1, "-800");
  Edit(*fire.grdLoadValuesFire, 0, 5, "15");
  EXPECT_DOUBLE_EQ(Position().FLoad.FFire.FValues[0]->FForceZ.GetValueIn(TForceUnit::fu_kN), -800);
  EXPECT_EQ(Tags, (std::vector<std::int32_t>{3205, 3207}));
  EXPECT_EQ(Cell(*fire.grdLoadValuesFire, 0, 1), "-800");
  EXPECT_EQ(ItemCombo(column.cmbColumnStrength)->count(), 5);

  // One case: no delete. Empty paste: nothing. Two lines: two fire cases.
  Focus(fire.grdLoadValuesFire);
  fire.grdLoadValuesFire->setCurrentIndex(fire.grdLoadValuesFire->Model()->index(0, 1));
  fire.grdLoadValuesFireContextPopup();
  EXPECT_FALSE(fire.miDeleteLoadCase->isEnabled());
  Tags.clear();
  SetClipboard("");
  fire.miPasteLoadCasesClick();
  EXPECT_TRUE(Tags.empty());
  SetClipboard("-500\t\t\t\t\tR fire 1\r\n-600\t\t\t\t\tR fire 2");
  fire.miPasteLoadCasesClick();
  const TLoadList& cases = Position().FLoad.FFire.FValues;
  EXPECT_EQ(Nd(cases), (std::vector<double>{-500, -600}));
  EXPECT_EQ(cases[1]->FLoadingType, TLoadingType::fire);
  EXPECT_EQ(Tags, std::vector<std::int32_t>{3200});
  EXPECT_EQ(fire.grdLoadValuesFire->Model()->rowCount(), 2);
}

TEST_F(TLoadPages, NewPositionShowsR90) {
  TfrmColumnFire fire(*Dm);
  Show(fire);
  EXPECT_EQ(ItemCombo(fire.cmbFireClass)->currentText(), "R90");
  ItemCombo(fire.cmbFireClass)->setCurrentIndex(3);
  EXPECT_EQ(Position().FLoad.FFire.FResistanceClass, TFireResistanceClassType::R120);
  EXPECT_EQ(Tags, std::vector<std::int32_t>{3209});
}

}  // namespace
}  // namespace korvant
