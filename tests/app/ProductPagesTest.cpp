// The product, design-standard and product information pages, driven through their widgets on
// a data module (sample catalogue, patched where a case needs it) whose reported tags are
// recorded and refresh the page inside the change queue's drain, as the main window does.
#include <QAction>
#include <QComboBox>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include "app/editors/AnchorEditorProduct.h"
#include "app/pages/ColumnProduct.h"
#include "app/pages/ColumnProductInfo.h"
#include "app/pages/ColumnStandard.h"
#include "catalog/CustomDuebel.h"
#include "design/column/ColumnCalcAnchorParameters.h"
#include "design/model/LengthValues.h"
#include "tests/app/AppTestSupport.h"
#include "tests/catalog/CatalogTestSupport.h"

namespace korvant {
namespace {

using apptest::SampleProject;
using apptest::TInstallation;
using apptest::TScriptedDialogs;

// Matches an item by its control tag, not by its text or place, and triggers its action as a
// user's click would. It returns right after the trigger, so the loop never walks on through
// groups that the click's handlers may have changed. A tag that is not found marks the test as
// failed but does not stop it, so the caller's next checks still run.
void ClickGalleryItem(TRibbonGallery& aGallery, std::int32_t aItemTag) {
  for (const auto& group : aGallery.Groups())
    for (QAction* item : group->Items)
      if (ControlTag(item) == aItemTag) {
        item->trigger();
        return;
      }
  ADD_FAILURE() << "no gallery item " << aItemTag;
}

// Collects the tags group by group in gallery order, so a comparison with a list checks the order
// as well as the content.
std::vector<std::int32_t> GalleryItemTags(const TRibbonGallery& aGallery) {
  std::vector<std::int32_t> tags;
  for (const auto& group : aGallery.Groups())
    for (QAction* item : group->Items) tags.push_back(ControlTag(item));
  return tags;
}

// A sample project on a catalogue patched by aSql, with one page refreshed by every tag.
template <class TPage>
struct TPageOnProject {
  // The order of the members matters: the data module is built on the installation's database and
  // the page on the data module, and destruction runs the other way round.
  TInstallation Installation;
  std::unique_ptr<Tdm> Dm;
  std::unique_ptr<TPage> Page;
  // Tags in the order they were reported, without negative ones.
  std::vector<std::int32_t> Tags;
  bool DerivesValues = true;  // the data module re-derives before the page refreshes

  // The patch runs before the data module is made, so both the module and the page start from the
  // patched catalogue. An SQL error fails the test but does not stop the constructor.
  explicit TPageOnProject(const std::string& aProject, const std::string& aSql = {}) {
    if (!aSql.empty()) {
      std::string error;
      EXPECT_EQ(ExecuteSql(Installation.Db().string(), aSql, error), 0) << error;
    }
    Dm = std::make_unique<Tdm>(std::vector<std::string>{SampleProject(aProject).string()}, Installation.Db().string());
    Page = std::make_unique<TPage>(*Dm);
    // Records first, then lets the data module derive, then refreshes the page, so the page sees
    // derived values. A negative tag still runs both refresh steps and only stays out of Tags. The
    // callback holds this, so the object must stay where it was built.
    Dm->SetOnParameterChange([this](std::int32_t aTag) {
      if (aTag >= 0) Tags.push_back(aTag);
      if (DerivesValues) Dm->NotifyChange(aTag);
      Page->NotifyChange(aTag);
    });
    Page->LoadResStrings();
    Refresh(0);
    // Drops the 0 of the first refresh and whatever that refresh reported, so a test sees only
    // what it causes itself.
    Tags.clear();
  }
  // The callback uses Tags and Page, which are destroyed before the data module, so it is detached
  // while they still exist.
  ~TPageOnProject() { Dm->SetOnParameterChange(nullptr); }
  // A refresh inside a drain; a negative tag is not recorded.
  void Refresh(std::int32_t aTag) { Dm->AddParameterChange(aTag); }
  // Needs a current position, since the pointer is dereferenced unchecked.
  TAnchorParameterPosition& Position() { return *Dm->CurrentPosition(); }
};

using TProductPage = TPageOnProject<TfrmColumnProduct>;

// The standard joint height of shoe 2 patched to 30 mm (the sample's shoes have 50 mm).
TEST(ProductPage, NewShoeRaisesTheJointToItsStandardHeightOnly) {
  struct Case {
    double Joint, Expected;
  };
  // A joint of 40 mm is already above the standard 30 mm and stays; one of 20 mm is raised to 30.
  for (const Case c : {Case{40, 40}, Case{20, 30}}) {
    TProductPage page("column_headed_studs.kvl", "UPDATE ColumnShoe SET StdJointHeight = 30 WHERE Id = 2;");
    page.Position().FFixture.FMountingDistance = Millimetres(c.Joint);
    ClickGalleryItem(*page.Page->galShoeSize, 2);
    ASSERT_FALSE(page.Tags.empty());
    // Only the first tag is fixed: the choice of the shoe has to be reported before anything that
    // follows from it.
    EXPECT_EQ(page.Tags.front(), cTagColumnShoe);
    EXPECT_EQ(page.Position().FProduct.FColumnShoeId, 2);
    EXPECT_DOUBLE_EQ(InMm(page.Position().FFixture.FMountingDistance), c.Expected) << c.Joint;
    EXPECT_EQ(page.Page->galShoeSize->Selected()->text().toStdString(), "KORVANT CS 20");
    // The same shoe again reports nothing.
    page.Tags.clear();
    ClickGalleryItem(*page.Page->galShoeSize, 2);
    EXPECT_TRUE(page.Tags.empty());
  }
}

// Material and size that the family does not offer are replaced by the first entries at the
// refresh, each reported as if chosen.
TEST(ProductPage, StaleMaterialAndSizeTakeTheFirstEntries) {
  TProductPage page("column_headed_studs.kvl");
  auto* material = static_cast<QComboBox*>(page.Page->cmbAnchorMaterial->Control());
  auto* size = static_cast<QComboBox*>(page.Page->cmbAnchorSize->Control());
  ASSERT_GT(material->count(), 0);
  ASSERT_GT(size->count(), 0);
  // The family's first anchor supplies the expected material and strength class, so the test does
  // not depend on catalogue values written out here.
  const TCustomDuebel* first = page.Dm->CurrentAnchorByFamilyList()->First();
  page.Position().FProduct.FMaterial = TMaterialType::matOther;
  page.Position().FProduct.FSize = 99;
  page.DerivesValues = false;  // the stale values stay until the page's refresh
  page.Refresh(-1);
  // The -1 of the refresh is not recorded, so the list holds just the page's own reports, material
  // before size.
  EXPECT_EQ(page.Tags, (std::vector<std::int32_t>{cTagMaterial, cTagSize}));
  EXPECT_EQ(page.Position().FProduct.FMaterial, first->Material);
  EXPECT_EQ(page.Position().FProduct.FStrengthClass, first->Festigkeitsklasse);
  // The size is stored as a number but offered as text, so the first entry's text is converted
  // before the comparison.
  EXPECT_DOUBLE_EQ(page.Position().FProduct.FSize, TDuebelUtils::DiameterToFloat(size->itemText(0).toStdString()));
  EXPECT_EQ(material->currentIndex(), 0);
  EXPECT_FALSE(page.Page->cmbAnchorMaterial->isVisible());
  // A refresh of valid values reports nothing.
  page.Tags.clear();
  page.Refresh(-1);
  EXPECT_TRUE(page.Tags.empty());
}

// A stored stirrup type of none does not survive a refresh: the page stores closed and reports
// 4109 once, as if the user had chosen it.
TEST(ProductPage, NoStirrupTypeBecomesClosed) {
  TProductPage page("column_displacement_controlled.kvl");
  page.Position().FBase.FReinforcement.FStirrupType = TStirrupType::none;
  page.Refresh(-1);
  EXPECT_EQ(page.Tags, std::vector<std::int32_t>{4109});
  EXPECT_EQ(page.Position().FBase.FReinforcement.FStirrupType, TStirrupType::closed);
}

// A round plate has one count, labelled without an axis, and no edge distance in Y. A rectangular
// plate shows both counts only while the layout is custom; with a fixed layout both are hidden and
// the Y edge distance stays.
TEST(ProductPage, ArrangementEditsFollowLayoutAndShape) {
  struct Case {
    TAnchorPlateShape Shape;
    TAnchorGroupLayout Layout;
    const char* CountX;
    bool CountXShown, CountYShown, EdgeYShown;
  };
  const Case cases[] = {
      {TAnchorPlateShape::apsKreis, TAnchorGroupLayout::agl_Custom, "Count", true, false, false},
      {TAnchorPlateShape::apsViereck, TAnchorGroupLayout::agl_Custom, "Count X", true, true, true},
      {TAnchorPlateShape::apsViereck, TAnchorGroupLayout::agl_4, "Count X", false, false, true},
  };
  TProductPage page("column_headed_studs.kvl");
  for (const Case& c : cases) {
    page.Position().FFixture.FShape = c.Shape;
    page.Position().FFixture.FLayout = c.Layout;
    page.Refresh(2000);
    TfrmColumnProduct& p = *page.Page;
    EXPECT_EQ(p.edtArrCountX->text().toStdString(), c.CountX);
    EXPECT_EQ(p.edtArrCountY->text().toStdString(), "Count Y");
    EXPECT_EQ(p.edtArrCountX->isVisible(), c.CountXShown);
    EXPECT_EQ(p.edtArrCountY->isVisible(), c.CountYShown);
    EXPECT_EQ(p.edtArrEdgeDistanceY->isVisible(), c.EdgeYShown);
    // Gallery items carry the layout's enum number as their tag, so the selection can be compared
    // with the stored layout directly.
    EXPECT_EQ(ControlTag(p.galArrangement->Selected()), static_cast<std::int32_t>(c.Layout));
    // Shown in a tab: a small icon beside the text while custom, else a large one above it.
    TRibbonTab shown("shown");
    shown.Widget();
    MergeRibbonTab(p.rtMain(), shown, true);
    // The arrangement gallery is expected in the third group of the merged tab. If the groups are
    // reordered, widgetForAction finds no button there and returns null, which the assertion below
    // catches.
    auto* button = qobject_cast<QToolButton*>(shown.Groups()[2]->Toolbar()->widgetForAction(p.galArrangement->Action()));
    ASSERT_NE(button, nullptr);
    // CountXShown serves as the custom flag here: it is true in the two custom rows and false in
    // the agl_4 row.
    EXPECT_EQ(button->toolButtonStyle(), c.CountXShown ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
  }
  // The arrangement gallery: layouts 2, 6, 8, 10 and custom.
  EXPECT_EQ(GalleryItemTags(*page.Page->galArrangement), (std::vector<std::int32_t>{2, 6, 8, 10, 0}));
}

// Family 1 heads by studs (Kopfbolzen), family 2 bonds (Verbundanker); family 3 patched to a
// displacement-controlled kind.
TEST(ProductPage, ReinforcementGroupsFollowTheFamilysForceIntroduction) {
  struct Case {
    int Family;
    bool Splitting, Hanger, Transverse;
  };
  TProductPage page("column_headed_studs.kvl", "UPDATE Familie SET Krafteinleitung_ID = 2 WHERE ID = 3;");
  // Family 1 shows splitting and hanger reinforcement, family 2 only transverse, and the patched
  // family 3 none of the three.
  for (const Case c : {Case{1, true, true, false}, Case{2, false, false, true}, Case{3, false, false, false}}) {
    ClickGalleryItem(*page.Page->galAnchorFamily, c.Family);
    // Stops the test if the click did not change the family, because the checks below would then
    // describe the family before it.
    ASSERT_EQ(page.Position().FProduct.FFamilyId, c.Family);
    EXPECT_EQ(!page.Page->barSplittingReinforcement->Hidden(), c.Splitting) << c.Family;
    EXPECT_EQ(!page.Page->barHangerReinforcement->Hidden(), c.Hanger) << c.Family;
    EXPECT_EQ(!page.Page->barTransverseReinforcement->Hidden(), c.Transverse) << c.Family;
  }
}

// With 999 stored, the refresh falls back to the first family in the gallery, stores its id and
// selects its item. The family tag must be reported first; tags after it are left open.
TEST(ProductPage, UnknownStoredFamilyStoresTheFirst) {
  TProductPage page("column_headed_studs.kvl");
  page.Position().FProduct.FFamilyId = 999;
  page.Refresh(-1);
  ASSERT_FALSE(page.Tags.empty());
  EXPECT_EQ(page.Tags.front(), cTagFamily);
  EXPECT_EQ(page.Position().FProduct.FFamilyId, GalleryItemTags(*page.Page->galAnchorFamily).front());
  EXPECT_EQ(ControlTag(page.Page->galAnchorFamily->Selected()), page.Position().FProduct.FFamilyId);
}

// Groups of anchors without a family: no family to offer, nothing dereferenced, the
// reinforcement groups keep their state; the information page names no anchor.
TEST(ProductPage, AnchorsWithoutFamily) {
  TPageOnProject<TfrmColumnProductInfo> info("column_headed_studs.kvl", "DELETE FROM Duebel_Gruppe;");
  TProductPage orphan("column_headed_studs.kvl", "DELETE FROM Duebel_Gruppe;");
  EXPECT_TRUE(GalleryItemTags(*orphan.Page->galAnchorFamily).empty());
  // Each pass puts the two groups into opposite states and the second pass swaps them, so a
  // refresh that forced either group to be shown or hidden would fail in one of the passes.
  for (bool hidden : {true, false}) {
    orphan.Page->barSplittingReinforcement->SetHidden(hidden);
    orphan.Page->barTransverseReinforcement->SetHidden(!hidden);
    orphan.Refresh(5001);
    EXPECT_EQ(orphan.Page->barSplittingReinforcement->Hidden(), hidden);
    EXPECT_EQ(orphan.Page->barTransverseReinforcement->Hidden(), !hidden);
  }
  // Without a family the button is disabled, its text is the bare caption with no product name
  // after it, and it holds no address.
  EXPECT_FALSE(info.Page->btnAnchor->isEnabled());
  EXPECT_EQ(info.Page->btnAnchor->text().toStdString(), "Foundation anchor");
  EXPECT_TRUE(TfrmColumnProductInfo::Description(info.Page->btnAnchor).empty());
  EXPECT_FALSE(info.Page->btnBolt->isVisible());
}

// ---- design standard ------------------------------------------------------------------------

TEST(StandardPage, OffersTwoStandardsAndReportsAChoice) {
  TPageOnProject<TfrmColumnStandard> page("column_bonded_rod.kvl");
  TRibbonGallery& gallery = page.Page->galStandard();
  EXPECT_EQ(GalleryItemTags(gallery), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(ControlTag(gallery.Selected()), 1);
  ClickGalleryItem(gallery, 2);
  // The click reports exactly one tag, 1103, and the gallery's own action then takes the text of
  // the chosen standard.
  EXPECT_EQ(page.Tags, std::vector<std::int32_t>{1103});
  EXPECT_EQ(page.Position().FDesignStandard, TDesignStandardType::EN1992_DEU);
  EXPECT_EQ(ControlTag(gallery.Selected()), 2);
  EXPECT_EQ(gallery.Action()->text().toStdString(), "Eurocode with German national annex");
  // A standard the gallery does not offer selects nothing.
  page.Position().FDesignStandard = TDesignStandardType::EN1992_POL;
  page.Refresh(1103);
  EXPECT_EQ(gallery.Selected(), nullptr);
}

// ---- product information --------------------------------------------------------------------

using TInfoPage = TPageOnProject<TfrmColumnProductInfo>;

// Whether the bolt button shows depends on the family's name, so the same project is opened twice,
// once as it is and once with family 1 renamed.
TEST(ProductInfoPage, BoltButtonOnlyForConnectingBoltFamilies) {
  TInfoPage plain("column_headed_studs.kvl");
  EXPECT_FALSE(plain.Page->btnBolt->isVisible());
  EXPECT_TRUE(plain.Page->btnAnchor->isEnabled());
  EXPECT_EQ(plain.Page->btnAnchor->text().toStdString(), "Foundation anchor KORVANT HB");
  // Family 1 renamed to a connecting-bolt family.
  TInfoPage bolts("column_headed_studs.kvl", "UPDATE Familie SET Name = 'TRM/B2' WHERE ID = 1;");
  // Makes sure the new name really counts as a connecting-bolt family; otherwise the button checks
  // below would prove nothing.
  ASSERT_TRUE(IsConnectingBoltFamily(bolts.Dm->CurrentAnchor()));
  EXPECT_TRUE(bolts.Page->btnBolt->isVisible());
  EXPECT_EQ(bolts.Page->btnBolt->text().toStdString(), "Connecting bolt QRX/QRW");
  std::string expected;
  GetConnectingBoltWebPage(bolts.Dm->CurrentAnchor(), expected);
  EXPECT_EQ(TfrmColumnProductInfo::Description(bolts.Page->btnBolt), expected);
}

TEST(ProductInfoPage, LanguageSwitchChangesTheAddresses) {
  // The rename gives the bolt button an address too, so all three links can be compared in both
  // languages.
  TInfoPage page("column_headed_studs.kvl", "UPDATE Familie SET Name = 'TRM/B2' WHERE ID = 1;");
  auto addresses = [&] {
    return std::vector<std::string>{TfrmColumnProductInfo::Description(page.Page->btnShoe),
                                    TfrmColumnProductInfo::Description(page.Page->btnAnchor),
                                    TfrmColumnProductInfo::Description(page.Page->btnBolt)};
  };
  const auto english = addresses();
  EXPECT_EQ(english[0], TDbColumnShoe::WebPages().Other);
  ResProvider().SetLanguage(LANG_GERMAN);
  // The page takes up the new language only at a refresh, so the addresses are read again after
  // this one.
  page.Refresh(1);
  const auto german = addresses();
  EXPECT_EQ(german[0], TDbColumnShoe::WebPages().German);
  for (std::size_t i = 0; i < english.size(); ++i) {
    EXPECT_NE(english[i], german[i]) << i;
    EXPECT_TRUE(TfrmColumnProductInfo::IsWebAddress(german[i])) << german[i];
  }
  // The language is set on the resource provider, not on the page, so it outlasts this test and is
  // put back for those that follow.
  ResProvider().SetLanguage(LANG_ENGLISH_UK);
}

// Only an absolute http(s) address opens; the click goes to a recording opener.
TEST(ProductInfoPage, OpensOnlyWebAddresses) {
  struct Case {
    const char* Address;
    bool Opens;
  };
  const Case cases[] = {{"https://www.korvant.example/en/column-shoes", true},
                        {"http://www.korvant.example/x", true},
                        {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false},
                        {"/etc/passwd", false},
                        {"", false},
                        {"https://", false}};
  // WebPages() hands out a reference to shared data that the test overwrites, so a copy is kept
  // and written back at the end.
  const TColumnShoeWebPages saved = TDbColumnShoe::WebPages();
  TInfoPage page("column_headed_studs.kvl");
  std::vector<QUrl> opened;
  // Stands in for the desktop's opener: it records the address and answers true, meaning that it
  // was opened.
  page.Page->OpenUrl = [&](const QUrl& aUrl) {
    opened.push_back(aUrl);
    return true;
  };
  for (const Case& c : cases) {
    opened.clear();
    TDbColumnShoe::WebPages().Other = c.Address;
    // The button gets its address at a refresh, so each new address needs one before the click.
    page.Refresh(-1);
    page.Page->btnShoe->trigger();
    // An assertion rather than an expectation, because front() below needs at least one recorded
    // address.
    ASSERT_EQ(opened.size(), c.Opens ? 1u : 0u) << c.Address;
    if (c.Opens) {
      EXPECT_EQ(opened.front().toString().toStdString(), c.Address);
    }
  }
  TDbColumnShoe::WebPages() = saved;
}

// Without a browser (the desktop cannot open the address) the click says so, naming the address.
TEST(ProductInfoPage, ALinkNoBrowserOpensSaysSo) {
  const TColumnShoeWebPages saved = TDbColumnShoe::WebPages();
  TInfoPage page("column_headed_studs.kvl");
  TScriptedDialogs scripted;
  // While the scope lives, messages go to the scripted dialogs, so the error is recorded and can
  // be read below.
  TDialogsScope scope(scripted);
  page.Page->OpenUrl = [](const QUrl&) { return false; };
  // A valid web address, so the click gets as far as the opener and the error comes from its
  // false.
  TDbColumnShoe::WebPages().Other = "https://www.korvant.example/en/column-shoes";
  page.Refresh(-1);
  page.Page->btnShoe->trigger();
  ASSERT_EQ(scripted.Errors.size(), 1u);
  EXPECT_EQ(scripted.Errors[0].first, "No web browser could open \"https://www.korvant.example/en/column-shoes\".");
  TDbColumnShoe::WebPages() = saved;
}

}  // namespace
}  // namespace korvant
