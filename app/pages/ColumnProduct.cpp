/*
 * Lets the user choose the column shoe, the foundation anchor, the arrangement and the
 * reinforcement that goes with the anchor. The galleries are rebuilt from the catalogue lists and
 * the current position on each FillLists, and FEditor supplies the selected values by tag.
 * FillLists also decides which items are visible, from the column's shape, the layout and the
 * anchor's family. NotifyChange refills on every change without a filter, and reloads the captions
 * as well where the shape may differ.
 */
#include "app/pages/ColumnProduct.h"

#include <QAction>
#include <QComboBox>

#include "app/editors/AnchorEditorProduct.h"
#include "app/pages/CatalogIcon.h"
#include "app/pages/InputPageParts.h"
#include "app/pages/ProductImages.h"
#include "app/framework/ResText.h"
#include "catalog/CustomDuebel.h"
#include "catalog/DuebelList.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/model/TypeHelpers.h"

namespace korvant {

namespace {

// The pictures of ProductPageImage are numbered in one row: 0 to 5 are the shoes, 6 to 10 the five
// arrangements, and 11 to 15 the same five for round columns. An added picture shifts the starts
// behind it.
constexpr int cShoeImages = 6;
constexpr int cArrangementImages = 6;
constexpr int cArrangementImagesRound = 11;

// The caller owns the gallery while the group only receives its action. Items are added at once,
// so the order of the calls in the constructor is the order in the group.
std::unique_ptr<TRibbonGallery> NewGallery(QObject* aOwner, const char* aName, TRibbonGroup& aGroup) {
  auto gallery = std::make_unique<TRibbonGallery>(aOwner);
  gallery->Action()->setObjectName(aName);
  aGroup.AddItem(gallery->Action());
  return gallery;
}

// Returns the item so that the constructor can make, add and store it in one expression.
TBarEditItem* AddItem(TBarEditItem* aItem, TRibbonGroup& aGroup) {
  aGroup.AddItem(aItem);
  return aItem;
}

bool IsRound(TAnchorPlateShape aShape) {
  return aShape == TAnchorPlateShape::apsKreis || aShape == TAnchorPlateShape::apsEllipse;
}

}  // namespace

TfrmColumnProduct::TfrmColumnProduct(Tdm& aDm) : FDm(aDm), FEditor(std::make_unique<TAnchorEditorProduct>(aDm)) {
  setObjectName("frmColumnProduct");
  barShoe = &rtMain().AddGroup({});
  barAnchor = &rtMain().AddGroup({});
  barArrangement = &rtMain().AddGroup({});
  barSplittingReinforcement = &rtMain().AddGroup({});
  barHangerReinforcement = &rtMain().AddGroup({});
  barTransverseReinforcement = &rtMain().AddGroup({});
  galShoeSize = NewGallery(this, "galShoeSize", *barShoe);
  galAnchorFamily = NewGallery(this, "galAnchorFamily", *barAnchor);
  cmbAnchorMaterial = AddItem(MakeComboItem(this, "cmbAnchorMaterial"), *barAnchor);
  cmbAnchorSize = AddItem(MakeComboItem(this, "cmbAnchorSize"), *barAnchor);
  galStirrupBond = NewGallery(this, "galStirrupBond", *barAnchor);
  galArrangement = NewGallery(this, "galArrangement", *barArrangement);
  edtArrCountX = AddItem(MakeCurrencyItem(this, "edtArrCountX"), *barArrangement);
  edtArrCountY = AddItem(MakeCurrencyItem(this, "edtArrCountY"), *barArrangement);
  edtArrEdgeDistanceX = AddItem(MakeCurrencyItem(this, "edtArrEdgeDistanceX"), *barArrangement);
  edtArrEdgeDistanceY = AddItem(MakeCurrencyItem(this, "edtArrEdgeDistanceY"), *barArrangement);
  galSplittingBond = NewGallery(this, "galSplittingBond", *barSplittingReinforcement);
  cmbHangerCount = AddItem(MakeComboItem(this, "cmbHangerCount"), *barHangerReinforcement);
  cmbHangerDiameter = AddItem(MakeComboItem(this, "cmbHangerDiameter"), *barHangerReinforcement);
  cmbHangerType = AddItem(MakeComboItem(this, "cmbHangerType"), *barHangerReinforcement);
  cmbTransverseDiameter = AddItem(MakeComboItem(this, "cmbTransverseDiameter"), *barTransverseReinforcement);
  // Y is left out as the last field of the arrangement, so it has no following field there to move
  // on to.
  for (TBarEditItem* item : {edtArrCountX, edtArrCountY, edtArrEdgeDistanceX}) TabOnEnterKeyDown(item->Control());
  FEditor->OnGetWindowHandle = [this] { return window(); };
}

// The galleries hold entries set up with a reference to the editor, so FEditor goes last. It is
// declared last in the fixture page too, where the same order is spelled out.
TfrmColumnProduct::~TfrmColumnProduct() {
  galSplittingBond.reset();
  galArrangement.reset();
  galStirrupBond.reset();
  galAnchorFamily.reset();
  galShoeSize.reset();
  FEditor.reset();
}

// An entry's value is the shoe's id, but its picture follows the place in the list. The sixth shoe
// (i = 5) gets picture 5; the seventh gets an empty icon, since picture 6 already belongs to the
// arrangements.
void TfrmColumnProduct::InitShoeGallery() {
  std::vector<TGalleryEntry> entries;
  const auto& shoes = FDm.ColumnDbProvider().ColumnShoes();
  for (int i = 0; i < shoes.Count(); ++i)
    entries.push_back({shoes[i]->Name(), shoes[i]->Id(), i < cShoeImages ? ProductPageImage(i) : QIcon()});
  InitGallery(*this, *galShoeSize, cTagColumnShoe, ResText("TResColumn.ColumnShoe"), entries,
              FEditor->GalleryValue(cTagColumnShoe), *FEditor);
}

// Lists the families of the current anchors, so an entry's value is the family's ID and not the
// anchor's.
void TfrmColumnProduct::InitFamilyGallery() {
  std::vector<TGalleryEntry> entries;
  const IDuebelEUList& anchors = FDm.CurrentAnchorList();
  // The list itself may be null, which leaves the gallery without entries.
  for (int i = 0; anchors && i < anchors->Count(); ++i) {
    const TCustomDuebel* anchor = (*anchors)[i];
    // An anchor without a family has nothing to choose.
    if (const TFamilie* family = anchor->Familie())
      entries.push_back({anchor->Bezeichnung, family->ID, CatalogIcon(family->Bild())});
  }
  // InitGallery has to run before the check below, which asks for the selection it made. The first
  // group and item can be taken there only because entries is not empty.
  InitGallery(*this, *galAnchorFamily, cTagFamily, ResText("TResColumn.FoundationAnchor"), entries,
              FEditor->GalleryValue(cTagFamily), *FEditor);
  // A stored family the list does not offer: the first family, stored and reported.
  if (!galAnchorFamily->Selected() && !entries.empty() && FDm.CurrentPosition())
    FEditor->SetSelectedGroupItem_NoUserAction(*galAnchorFamily, galAnchorFamily->Groups().front()->Items.front());
}

// Shared by the anchor's bond (4108) and the splitting reinforcement's bond (4105); only the tag
// tells which value is shown and stored.
void TfrmColumnProduct::InitBondGallery(TRibbonGallery& aGallery, std::int32_t aTag) {
  const std::vector<TGalleryEntry> entries = {
      {ResText("TResColumn.GoodBond"), static_cast<int>(TBondConditionType::good), InputPicture(TInputPicture::GoodBond)},
      {ResText("TResColumn.PoorBond"), static_cast<int>(TBondConditionType::poor), InputPicture(TInputPicture::PoorBond)}};
  InitGallery(*this, aGallery, aTag, ResText("TResColumn.BondCondition"), entries, FEditor->GalleryValue(aTag), *FEditor);
}

void TfrmColumnProduct::InitArrangementGallery() {
  const TAnchorParameterPosition* position = FDm.CurrentPosition();
  // Picks the first picture for the column's outline. For a rectangle agl_2 gets picture 6 and
  // agl_Custom 10; for a circle or an ellipse they get 11 and 15.
  const int first = position && IsRound(position->FFixture.FShape) ? cArrangementImagesRound : cArrangementImages;
  std::vector<TGalleryEntry> entries;
  int image = first;
  // The order must match that of the pictures, because image simply counts up with each layout.
  for (TAnchorGroupLayout layout : {TAnchorGroupLayout::agl_2, TAnchorGroupLayout::agl_4, TAnchorGroupLayout::agl_6,
                                    TAnchorGroupLayout::agl_8, TAnchorGroupLayout::agl_Custom})
    entries.push_back({TAnchorGroupLayoutHelper::ToString(layout), static_cast<int>(layout), ProductPageImage(image++)});
  InitGallery(*this, *galArrangement, 2007, ResText("TResCommon.Arrangement"), entries, FEditor->GalleryValue(2007),
              *FEditor);
}

void TfrmColumnProduct::FillLists() {
  TfrmCustomRibbon::FillLists();
  InitShoeGallery();
  // Runs before the material and size lists, because it may store another family, and those lists
  // should be built for the family that is then in force.
  InitFamilyGallery();
  FEditor->InitCxComboBox(cmbAnchorMaterial, cTagMaterial);
  FEditor->InitCxComboBox(cmbAnchorSize, cTagSize);
  // Both lists are filled but stay hidden after each refill, so the family gallery is the visible
  // choice of the anchor.
  cmbAnchorMaterial->setVisible(false);
  cmbAnchorSize->setVisible(false);
  const TAnchorParameterPosition* position = FDm.CurrentPosition();
  // Shoes and families come from lists and are filled even without a position. Everything below
  // reads the position, so those items keep their last state.
  if (!position) return;
  const TAnchorParameterFixture& fixture = position->FFixture;
  InitBondGallery(*galStirrupBond, 4108);
  InitArrangementGallery();
  const bool custom = fixture.FLayout == TAnchorGroupLayout::agl_Custom;
  // The gallery turns small for a custom layout, the case in which the count fields appear next to
  // it.
  SetRibbonItemSmall(galArrangement->Action(), custom);
  // The Y fields exist only for a rectangle. A circular column with a custom layout shows one
  // count and one edge distance; a rectangle with a fixed layout shows both edge distances and no
  // count.
  const bool rectangular = fixture.FShape == TAnchorPlateShape::apsViereck;
  FEditor->InitCxCurrencyEdit(edtArrCountX, 2008);
  edtArrCountX->setVisible(custom);
  FEditor->InitCxCurrencyEdit(edtArrCountY, 2009);
  edtArrCountY->setVisible(custom && rectangular);
  FEditor->InitCxCurrencyEdit(edtArrEdgeDistanceX, 2030);
  FEditor->InitCxCurrencyEdit(edtArrEdgeDistanceY, 2031);
  edtArrEdgeDistanceY->setVisible(rectangular);
  // The reinforcement of the anchor's kind; without an anchor or its family the groups stay.
  if (const TDuebel_EN1992_4Mechanical* anchor = FDm.CurrentAnchor())
    if (const TFamilie* family = anchor->Familie()) {
      // A headed anchor shows the splitting and hanger groups, Verbundanker the transverse group,
      // and any other kind hides all three.
      const bool headed = family->Krafteinleitung == TKrafteinleitungType::Kopfbolzen;
      barSplittingReinforcement->SetHidden(!headed);
      barHangerReinforcement->SetHidden(!headed);
      barTransverseReinforcement->SetHidden(family->Krafteinleitung != TKrafteinleitungType::Verbundanker);
    }
  InitBondGallery(*galSplittingBond, 4105);
  FEditor->InitCxComboBox(cmbHangerCount, 4107);
  FEditor->InitCxComboBox(cmbHangerDiameter, 4106);
  FEditor->InitCxComboBox(cmbHangerType, 4109);
  // Diameter and type describe stirrups, so a count of 0 hides both and a count of 1 shows them.
  const bool stirrups = position->FBase.FReinforcement.FStirrupCount > 0;
  cmbHangerDiameter->setVisible(stirrups);
  cmbHangerType->setVisible(stirrups);
  // Uses tag 4106 like the hanger diameter, so both combos show the same stored value. For a known
  // anchor family at most one of their two groups is visible.
  FEditor->InitCxComboBox(cmbTransverseDiameter, 4106);
}

void TfrmColumnProduct::LoadResStrings() {
  TfrmCustomRibbon::LoadResStrings();
  barShoe->SetCaption(ResText("TResColumn.ColumnShoe"));
  barAnchor->SetCaption(ResText("TResColumn.FoundationAnchor"));
  barArrangement->SetCaption(ResText("TResColumn.ColumnShoeArrangement"));
  barSplittingReinforcement->SetCaption(ResText("TResColumn.SplittingReinforcement"));
  barHangerReinforcement->SetCaption(ResText("TResColumn.HangerReinforcement"));
  barTransverseReinforcement->SetCaption(ResText("TResColumn.TransverseReinforcement"));
  // The tooltip repeats the caption, so both must be set together whenever the text changes.
  auto caption = [](TBarEditItem* aItem, const std::string& aText) {
    aItem->setText(QString::fromStdString(aText));
    aItem->Control()->setToolTip(aItem->text());
  };
  caption(cmbAnchorMaterial, ResText("TResCommon.Material"));
  caption(cmbAnchorSize, ResText("TResCommon.Size"));
  const TAnchorParameterPosition* position = FDm.CurrentPosition();
  // A circle has no second direction, so its count and edge distance lose the " X": "Count X"
  // becomes "Count". The Y captions are set regardless, as FillLists hides those fields for a
  // circle.
  const bool circular = position && position->FFixture.FShape == TAnchorPlateShape::apsKreis;
  const std::string count = ResText("TResCommon.Count");
  const std::string edge = ResText("TResAnchor.EdgeDistance");
  caption(edtArrCountX, circular ? count : count + " X");
  caption(edtArrEdgeDistanceX, circular ? edge : edge + " X");
  caption(edtArrCountY, count + " Y");
  caption(edtArrEdgeDistanceY, edge + " Y");
  caption(cmbHangerCount, count);
  caption(cmbHangerDiameter, ResText("TResCommon.Diameter"));
  caption(cmbHangerType, ResText("TResColumn.StirrupType"));
  caption(cmbTransverseDiameter, ResText("TResCommon.Diameter"));
}

// The refill comes first and is not limited to certain tags, since the visible items depend on
// settings of other pages too, such as the column's shape (2000).
void TfrmColumnProduct::NotifyChange(std::int32_t aLastChangedItem) {
  TfrmCustomRibbon::NotifyChange(aLastChangedItem);
  FillLists();
  // The arrangement's captions depend on the column's shape.
  if (aLastChangedItem == 1000 || aLastChangedItem == 1100 || aLastChangedItem == 2000) LoadResStrings();
}

}  // namespace korvant
