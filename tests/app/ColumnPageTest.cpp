// The column page and its editor: the class lists follow the fire loads and the column's own
// class (a stored class outside the list is replaced by the first entry, reported and noted in the
// Messages panel), the dimensions are clamped to limits given in mm or m whatever the display unit,
// and choosing the shape that is already stored reports nothing.
#include <QAction>
#include <QComboBox>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include "app/pages/ColumnFormFixture.h"
#include "app/pages/ColumnMessage.h"
#include "design/model/LengthValues.h"
#include "tests/app/InputPagesSupport.h"

namespace korvant {
namespace {

using apptest::TDisplayUnitScope;
using TColumnPage = apptest::TInputPageFixture;

QAction* ColumnGalleryItem(const TRibbonGallery& aGallery, int aValue) {
  for (const auto& group : aGallery.Groups())
    for (QAction* item : group->Items)
      if (ControlTag(item) == aValue) return item;
  return nullptr;
}

TEST_F(TColumnPage, FireLoadsLimitTheClassesAndAReplacedClassIsReported) {
  struct Case {
    bool Fire;
    TMemberStrengthClassType Column, Mortar;
    TMemberStrengthClassType ExpectedColumn, ExpectedMortar;
    std::vector<std::int32_t> Reported;
    std::size_t ColumnItems, MortarItems;
    // What the Messages panel tells the user about the replaced classes.
    std::vector<std::string> Notes;
  };
  using C = TMemberStrengthClassType;
  const Case cases[] = {
      // C60/75 is not offered with fire loads: C30/37, then the mortar list runs C30/37 to C50/60.
      {true, C::C60_75, C::C60_75, C::C30_37, C::C30_37, {2032, 2006}, 5, 5,
       {"The column concrete's class C60/75 in the project is not among the classes offered for this column; the "
        "program set it to C30/37.",
        "The joint mortar's class C60/75 in the project is not among the classes offered for this column; the "
        "program set it to C30/37."}},
      // Without fire the mortar list starts at the column's class C40/50.
      {false, C::C40_50, C::C30_37, C::C40_50, C::C40_50, {2006}, 8, 6,
       {"The joint mortar's class C30/37 in the project is not among the classes offered for this column; the "
        "program set it to C40/50."}},
      // Nothing to replace: nothing reported.
      {false, C::C30_37, C::C45_55, C::C30_37, C::C45_55, {}, 8, 8, {}},
  };
  for (const Case& c : cases) {
    // Another project: the notes of the one before are gone.
    Dm->NotifyChange(1000);
    SCOPED_TRACE(int(c.Column));
    TAnchorParameterFixture& fixture = Position().FFixture;
    fixture.FConcrete.FStrength = c.Column;
    fixture.FMortar.FStrength = c.Mortar;
    Position().FLoad.FFire.FValues[0]->FForceZ.SetValueAndUnit(c.Fire ? -500 : 0, TForceUnit::fu_kN);
    TfrmColumnFixture page(*Dm);
    Tags.clear();
    Refresh = [&page](std::int32_t aTag) { page.NotifyChange(aTag); };
    page.LoadResStrings();
    page.NotifyChange(0);
    EXPECT_EQ(fixture.FConcrete.FStrength, c.ExpectedColumn);
    EXPECT_EQ(fixture.FMortar.FStrength, c.ExpectedMortar);
    EXPECT_EQ(Tags, c.Reported);
    const QComboBox* column = ItemCombo(page.cmbColumnStrength);
    const QComboBox* mortar = ItemCombo(page.cmbMortarStrength);
    EXPECT_EQ(static_cast<std::size_t>(column->count()), c.ColumnItems);
    EXPECT_EQ(column->itemText(0).toStdString(), "C30/37");
    EXPECT_EQ(static_cast<std::size_t>(mortar->count()), c.MortarItems);
    EXPECT_EQ(column->currentText().toStdString(), Items(column)[std::size_t(int(c.ExpectedColumn) - int(C::C30_37))]);
    EXPECT_EQ(mortar->itemText(mortar->currentIndex()).toStdString(), mortar->currentText().toStdString());
    // A refresh after the replacement reports nothing more.
    Tags.clear();
    page.NotifyChange(1100);
    EXPECT_TRUE(Tags.empty());
    TfrmColumnMessage messages(*Dm);
    messages.NotifyChange(1100);
    std::vector<std::string> notes;
    for (int row = 0; row < messages.Model().rowCount(); ++row)
      if (messages.Model().item(row, 0)->data(Qt::UserRole).toInt() == static_cast<int>(TSeverityType::Note))
        notes.push_back(messages.Model().item(row, 1)->text().toStdString());
    EXPECT_EQ(notes, c.Notes);
  }
}

TEST_F(TColumnPage, SameShapeReportsNothingAnotherReportsAndRefreshes) {
  TfrmColumnFixture page(*Dm);
  Show(page);
  ASSERT_EQ(Position().FFixture.Shape(), TAnchorPlateShape::apsViereck);
  TRibbonGallery& gallery = *page.galColumnShape;
  gallery.OnItemClick(ColumnGalleryItem(gallery, int(TAnchorPlateShape::apsViereck)));
  EXPECT_TRUE(Tags.empty());
  gallery.OnItemClick(ColumnGalleryItem(gallery, int(TAnchorPlateShape::apsKreis)));
  EXPECT_EQ(Position().FFixture.Shape(), TAnchorPlateShape::apsKreis);
  EXPECT_EQ(Tags, std::vector<std::int32_t>{2000});
  // The refresh rebuilt the gallery: the button shows the circle.
  EXPECT_EQ(page.galColumnShape->Action()->text(), "Circular");
}

TEST_F(TColumnPage, DimensionLimitsInTheDisplayUnit) {
  struct Case {
    TLengthUnit Unit;
    TBarEditItem* TfrmColumnFixture::*Item;
    const char* Typed;
    double ExpectedMm;
    double (*Read)(const TAnchorParameterFixture&);
  };
  auto width = [](const TAnchorParameterFixture& aFixture) { return aFixture.FOutline.DiffX(); };
  auto height = [](const TAnchorParameterFixture& aFixture) { return InMm(aFixture.FPlateThickness); };
  const Case cases[] = {
      // 40 cm is above the 150 mm minimum; 10 cm is clamped to 15 cm.
      {TLengthUnit::lu_cm, &TfrmColumnFixture::edtColumnWidth, "40", 400, width},
      {TLengthUnit::lu_cm, &TfrmColumnFixture::edtColumnWidth, "10", 150, width},
      {TLengthUnit::lu_mm, &TfrmColumnFixture::edtColumnWidth, "120", 150, width},
      // The height runs from 500 mm to 35 m.
      {TLengthUnit::lu_m, &TfrmColumnFixture::edtColumnHeight, "40", 35000, height},
      {TLengthUnit::lu_m, &TfrmColumnFixture::edtColumnHeight, "0,3", 500, height},
      {TLengthUnit::lu_mm, &TfrmColumnFixture::edtColumnHeight, "4250,5", 4250.5, height},
  };
  const TFormatSettingsScope german(TFormatSettings::German());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    const TDisplayUnitScope<TLengthUnit> unit(c.Unit);
    TfrmColumnFixture page(*Dm);
    Refresh = nullptr;
    page.LoadResStrings();
    page.NotifyChange(0);
    Tags.clear();
    const bool changes = std::abs(c.Read(Position().FFixture) - c.ExpectedMm) > 1e-9;
    QWidget host;
    ShowAlone(host, ItemEdit(page.*c.Item));
    Type(ItemEdit(page.*c.Item), c.Typed);
    EXPECT_NEAR(c.Read(Position().FFixture), c.ExpectedMm, 1e-9);
    EXPECT_EQ(Tags.size(), changes ? 1u : 0u);
  }
}

TEST_F(TColumnPage, CountsRunFrom1To99AndTheCoverIsShownOnly) {
  Position().FFixture.SetLayout(TAnchorGroupLayout::agl_Custom);
  TAnchorEditorFixture editor(*Dm);
  QWidget host;
  auto* count = new TCurrencyEdit;
  ShowAlone(host, count);
  editor.InitCxCurrencyEdit(TcxCurrencyEditProxy(count), 2008);
  for (const auto& [typed, expected] : {std::pair{"0", 1}, std::pair{"100", 99}, std::pair{"3,7", 3}}) {
    const TFormatSettingsScope german(TFormatSettings::German());
    Type(count, typed);
    EXPECT_EQ(Position().FFixture.HoleCountX(), expected) << typed;
  }

  Position().FFixture.FReinforcement.FCover.SetValueAndUnit(35.25, TLengthUnit::lu_mm);
  TfrmColumnFixture page(*Dm);
  page.LoadResStrings();
  page.NotifyChange(0);
  EXPECT_FALSE(ItemEdit(page.edtCover)->isEnabled());
  EXPECT_EQ(ItemEdit(page.edtCover)->text(), "35.25 mm");  // mm shows no decimals: two more here
}

}  // namespace
}  // namespace korvant
