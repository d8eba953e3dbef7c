/*
 * Builds the ribbon page for the column's shape, size, materials and reinforcement. The
 * constructor makes groups and items once, without captions or values; LoadResStrings supplies the
 * texts, and FillLists loads the values through FEditor, which is told by a numeric tag which
 * setting an item stands for. NotifyChange receives the tag of a change and refills the whole page
 * when RefreshesColumnPage accepts it. Because filling is repeated, what depends on the current
 * position belongs in FillLists and not in the constructor.
 */
#include "app/pages/ColumnFormFixture.h"

#include <QAction>
#include <QComboBox>

#include "app/pages/InputPageParts.h"
#include "app/framework/ResText.h"
#include "design/datamodule/CustomDataModule.h"

namespace korvant {

namespace {

QString ColumnPageText(const char* aKey) { return QString::fromStdString(ResText(aKey)); }

// Decides whether a change refills the page. The ranges have gaps: 2005 and 2007 are accepted, but
// 2006, the tag of the mortar strength, is not, and neither is 2103, the corner diameter. A new
// item whose change affects other items here needs its tag in this list.
bool RefreshesColumnPage(std::int32_t aTag) {
  return aTag == 0 || aTag == 1 || aTag == 1000 || aTag == 1100 || (aTag >= 2000 && aTag <= 2005) || aTag == 2007 ||
         (aTag >= 2030 && aTag <= 2032) || aTag == 2101 || aTag == 2102 || aTag == 3200 ||
         (aTag >= 3203 && aTag <= 3208) || aTag == 5004;
}

}  // namespace

TfrmColumnFixture::TfrmColumnFixture(Tdm& aDm) : FDm(aDm), FEditor(std::make_unique<TAnchorEditorFixture>(aDm)) {
  setObjectName("frmColumnFixture");
  // The lambda asks for window() at each call, so it yields the top-level window the page sits in
  // then, not the one during construction.
  FEditor->OnGetWindowHandle = [this] { return window(); };
  barColumn = &rtMain().AddGroup({});
  galColumnShape = std::make_unique<TRibbonGallery>(this);
  galColumnShape->Action()->setObjectName("galColumnShape");
  edtColumnWidth = MakeCurrencyItem(this, "edtColumnWidth");
  edtColumnLength = MakeCurrencyItem(this, "edtColumnLength");
  edtColumnHeight = MakeCurrencyItem(this, "edtColumnHeight");
  cmbColumnStrength = MakeComboItem(this, "cmbColumnStrength");
  cmbMortarStrength = MakeComboItem(this, "cmbMortarStrength");
  edtMortarThickness = MakeCurrencyItem(this, "edtMortarThickness");
  barColumn->AddItem(galColumnShape->Action());
  barColumn->AddItem(ItemColumns(this, "ColumnColumns", {{edtColumnWidth, edtColumnLength, edtColumnHeight},
                                                         {cmbColumnStrength, cmbMortarStrength, edtMortarThickness}}));

  barReinforcement = &rtMain().AddGroup({});
  galStirrupBond = std::make_unique<TRibbonGallery>(this);
  galStirrupBond->Action()->setObjectName("galStirrupBond");
  edtCover = MakeCurrencyItem(this, "edtCover");
  cmbStirrupDiameter = MakeComboItem(this, "cmbStirrupDiameter", 80);
  cmbCornerDiameter = MakeComboItem(this, "cmbCornerDiameter", 80);
  // Up to 17 diameters show at once before the list scrolls; Qt's own limit is 10.
  ItemCombo(cmbCornerDiameter)->setMaxVisibleItems(17);
  barReinforcement->AddItem(galStirrupBond->Action());
  barReinforcement->AddItem(
      ItemColumns(this, "ReinforcementColumns", {{edtCover, cmbStirrupDiameter, cmbCornerDiameter}}));
}

// The galleries were filled with a reference to the editor, so they go first. Left to the members'
// reverse order of declaration, FEditor would be destroyed before them.
TfrmColumnFixture::~TfrmColumnFixture() {
  galColumnShape.reset();
  galStirrupBond.reset();
  FEditor.reset();
}

void TfrmColumnFixture::FillLists() {
  TfrmCustomRibbon::FillLists();
  // Each entry pairs a text and a picture with the enum value as an int; GalleryValue(2000) gives
  // the value to mark as selected, so both sides must use the same enum numbers.
  InitGallery(*this, *galColumnShape, 2000, ResText("TResColumn.ColumnShape"),
              {{ResText("TResCommon.Rectangular"), int(TAnchorPlateShape::apsViereck), InputPicture(TInputPicture::Rectangle)},
               {ResText("TResCommon.Circular"), int(TAnchorPlateShape::apsKreis), InputPicture(TInputPicture::Circle)}},
              FEditor->GalleryValue(2000), *FEditor);
  FEditor->InitCxCurrencyEdit(edtColumnWidth, 2001);
  FEditor->InitCxCurrencyEdit(edtColumnLength, 2002);
  FEditor->InitCxCurrencyEdit(edtColumnHeight, 2003);
  // The column's class first: a replaced class is stored before the mortar list is built.
  FEditor->InitCxComboBox(cmbColumnStrength, 2032);
  FEditor->InitCxComboBox(cmbMortarStrength, 2006);
  FEditor->InitCxCurrencyEdit(edtMortarThickness, 2005);
  InitGallery(*this, *galStirrupBond, 2102, ResText("TResColumn.BondCondition"),
              {{ResText("TResColumn.GoodBond"), int(TBondConditionType::good), InputPicture(TInputPicture::GoodBond)},
               {ResText("TResColumn.PoorBond"), int(TBondConditionType::poor), InputPicture(TInputPicture::PoorBond)}},
              FEditor->GalleryValue(2102), *FEditor);
  // A choice needs a position to be stored in, so without one both galleries are disabled. The
  // test runs on each refill, which enables them again once a position exists.
  const bool position = FDm.CurrentPosition() != nullptr;
  galColumnShape->Action()->setEnabled(position);
  galStirrupBond->Action()->setEnabled(position);
  FEditor->InitCxCurrencyEdit(edtCover, 2100);
  // The cover follows from the reinforcement: shown only.
  ItemEdit(edtCover)->setEnabled(false);
  FEditor->InitCxComboBox(cmbStirrupDiameter, 2101);
  FEditor->InitCxComboBox(cmbCornerDiameter, 2103);
  FitPageItems(this);
}

// The texts of the gallery entries are not set here but in FillLists, so a change of language
// needs both methods; tag 1 in RefreshesColumnPage covers the second.
void TfrmColumnFixture::LoadResStrings() {
  TfrmCustomRibbon::LoadResStrings();
  barColumn->SetCaption(ResText("TResColumn.Column"));
  galColumnShape->Action()->setToolTip(ColumnPageText("TResColumn.ColumnShape"));
  edtColumnWidth->setText(ColumnPageText("TResCommon.Width"));
  edtColumnLength->setText(ColumnPageText("TResCommon.Length"));
  edtColumnHeight->setText(ColumnPageText("TResCommon.Height"));
  cmbColumnStrength->setText(ColumnPageText("TResColumn.ConcreteStrength"));
  cmbMortarStrength->setText(ColumnPageText("TResColumn.MortarStrength"));
  edtMortarThickness->setText(ColumnPageText("TResColumn.MortarThickness"));
  // One zero-width space: the caption differs from the base member's group of the same text.
  barReinforcement->SetCaption(ResText("TResAnchor.Reinforcement") + ZeroWidthSpaces(1));
  galStirrupBond->Action()->setToolTip(ColumnPageText("TResColumn.BondCondition"));
  edtCover->setText(ColumnPageText("TResAnchor.ConcreteCover"));
  cmbStirrupDiameter->setText(ColumnPageText("TResColumn.StirrupDiameter"));
  cmbCornerDiameter->setText(ColumnPageText("TResColumn.BarDiameter"));
  FitPageItems(this);
}

// The base class handles the change first; after that either all items are refilled or none.
void TfrmColumnFixture::NotifyChange(std::int32_t aTag) {
  TfrmCustomRibbon::NotifyChange(aTag);
  if (RefreshesColumnPage(aTag)) FillLists();
}

}  // namespace korvant
