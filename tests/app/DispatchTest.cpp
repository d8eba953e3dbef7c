// The change-tag dispatch: per tag the changed mark, the calculation, Print, the design-standard
// menu, the renewed product and loads tabs and the pages; the order of the receivers; a tag
// reported while another is handled runs after it; a failing page unlocks painting and keeps
// its tag first; after Open the tabs show the loaded project's groups.

#include <QMenu>

#include <algorithm>

#include <gtest/gtest.h>

#include "app/pages/ColumnFormLoad.h"

#include "tests/app/AppTestSupport.h"

namespace korvant {
namespace {

using namespace apptest;

const char* const cRecorded[] = {"Project", "Position", "Result", "Message", "ResultGraph", "Standard",
                                 "Base", "Fixture", "Product", "Load", "Fire", "ProductInfo"};

struct TDispatch : ::testing::Test, TShellFixture {
  TTagLog Tags;
  std::map<TPageId, TRecordingPage*> Pages;

  // Every page and panel records (the stand-ins of Product and Load stay when aKeepProductAndLoads).
  void OpenRecording(const std::vector<std::string>& aArguments, bool aKeepProductAndLoads = false) {
    TShellParts parts;
    parts.Page = [this, aKeepProductAndLoads](TPageId aId, Tdm& aDm) -> std::unique_ptr<TfrmCustom> {
      if (aKeepProductAndLoads && (aId == TPageId::Product || aId == TPageId::Load)) return nullptr;
      auto page = std::make_unique<TRecordingPage>(cRecorded[static_cast<int>(aId)], aDm, Tags);
      Pages[aId] = page.get();
      return page;
    };
    Open(aArguments, std::move(parts));
  }
  static constexpr const char* cRenewalMark = "renewal mark";
  static bool HasGroup(const TRibbonTab& aTab, const std::string& aCaption) {
    return std::any_of(aTab.Groups().begin(), aTab.Groups().end(),
                       [&aCaption](const auto& aGroup) { return aGroup->Caption() == aCaption; });
  }
  // The tags in the log of one receiver.
  std::vector<std::int32_t> TagsOf(const std::string& aName) const {
    std::vector<std::int32_t> tags;
    for (const std::string& entry : Tags)
      if (entry.rfind(aName + ":", 0) == 0) tags.push_back(std::stoi(entry.substr(aName.size() + 1)));
    return tags;
  }
};

TEST_F(TDispatch, PerTagMarkCalculationPrintMenusTabsAndPages) {
  struct Case {
    std::int32_t Tag;
    bool Marks, Calculates, StandardMenu, RenewsTabs, LoadsTexts;
  };
  const Case cases[] = {
      {1, false, true, true, true, true},      {1000, false, true, true, true, false},
      {1001, true, true, false, false, false},  {1021, false, false, false, false, false},
      {1100, true, true, true, true, false},    {1103, true, true, true, true, false},
      {2007, true, true, false, true, false},   {3000, true, true, false, false, false},
      {4004, true, true, false, false, false},  {5000, true, true, false, true, false},
      {5001, true, true, false, true, false},   {6000, false, false, false, false, false},
      {6001, false, false, false, false, false}, {6005, false, false, false, false, false},
      {6009, false, false, false, false, false},
  };
  // A project that can be reported once calculated.
  OpenRecording({SampleProject("column_displacement_controlled.kvl").string()}, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Tag);
    Dm->SetProjectChanged(false);
    Dm->Result().ResultList.clear();
    // The menu's marks are wiped behind its back: a rebuilt menu marks the position's standard.
    TAnchorParameterPosition& position = *Dm->CurrentPosition();
    for (QAction* item : Window->subStandard->actions()) item->setChecked(false);
    // A renewed tab is rebuilt from the page's groups: a mark group of our own is gone then. (The
    // address of the first group proves nothing: a new group may take the freed one's memory.)
    Window->rtLoad.AddGroup(cRenewalMark);
    const int textLoads = Pages[TPageId::Fire]->TextLoads;
    Tags.clear();

    Dm->AddParameterChange(c.Tag);

    EXPECT_EQ(Dm->ProjectChanged(), c.Marks);
    EXPECT_EQ(!Dm->Result().ResultList.empty(), c.Calculates);
    // Without a result Print is off.
    EXPECT_EQ(Window->btnPrint->isEnabled(), c.Calculates);
    bool menuShowsStandard = false;
    for (QAction* item : Window->subStandard->actions())
      if (item->isChecked()) menuShowsStandard = static_cast<TDesignStandardType>(item->data().toInt()) == position.FDesignStandard;
    EXPECT_EQ(menuShowsStandard, c.StandardMenu);
    EXPECT_EQ(!HasGroup(Window->rtLoad, cRenewalMark), c.RenewsTabs);
    EXPECT_EQ(Pages[TPageId::Fire]->TextLoads > textLoads, c.LoadsTexts);
    EXPECT_EQ(Window->windowTitle().startsWith('*'), c.Marks);
    // Every recording receiver got the tag once.
    EXPECT_EQ(Tags.size(), 10u);
    for (const std::string& entry : Tags) EXPECT_EQ(entry.substr(entry.find(':') + 1), std::to_string(c.Tag));
  }
}

TEST_F(TDispatch, StartTagReachesEveryReceiverInOrder) {
  OpenRecording({});
  EXPECT_EQ(Tags, (TTagLog{"Project:0", "Position:0", "Result:0", "Message:0", "ResultGraph:0", "Standard:0", "Base:0",
                           "Fixture:0", "Product:0", "Load:0", "Fire:0", "ProductInfo:0"}));
  for (const auto& [id, page] : Pages) EXPECT_EQ(page->TextLoads, 1) << static_cast<int>(id);
  // The project page's groups open the start tab, the standard page's follow.
  EXPECT_EQ(TShellFixture::ShownGroups(Window->rtStart), (std::vector<std::string>{"Project", "Standard"}));
  EXPECT_FALSE(Dm->ProjectChanged());
}

TEST_F(TDispatch, ATagReportedWhileAnotherIsHandledRunsAfterIt) {
  OpenRecording({});
  Pages[TPageId::Base]->ReportOn = 4004;
  Pages[TPageId::Base]->Reports = 4005;
  Tags.clear();
  Dm->AddParameterChange(4004);
  EXPECT_EQ(TagsOf("Project"), (std::vector<std::int32_t>{4004, 4005}));
  EXPECT_EQ(TagsOf("ProductInfo"), (std::vector<std::int32_t>{4004, 4005}));
  // Every receiver finished 4004 before any saw 4005.
  const auto firstNested = std::find_if(Tags.begin(), Tags.end(), [](const std::string& e) { return e.ends_with(":4005"); });
  EXPECT_TRUE(std::all_of(firstNested, Tags.end(), [](const std::string& e) { return e.ends_with(":4005"); }));
}

TEST_F(TDispatch, AFailingPageUnlocksPaintingAndItsTagComesFirstNextTime) {
  OpenRecording({});
  Window->show();
  Pages[TPageId::Fire]->ThrowOn = 3000;
  Tags.clear();
  EXPECT_THROW(Dm->AddParameterChange(3000), std::runtime_error);
  EXPECT_TRUE(Window->updatesEnabled());
  EXPECT_TRUE(Window->rtLoad.Widget()->updatesEnabled());
  EXPECT_EQ(TagsOf("ProductInfo"), std::vector<std::int32_t>{});
  Tags.clear();
  Dm->AddParameterChange(4004);
  EXPECT_EQ(TagsOf("Fire"), (std::vector<std::int32_t>{3000, 4004}));
  EXPECT_EQ(TagsOf("ProductInfo"), (std::vector<std::int32_t>{3000, 4004}));

  // From a command, the failure is shown and leaves the command.
  Pages[TPageId::Fire]->ThrowOn = 1103;
  QAction* other = nullptr;
  for (QAction* item : Window->subStandard->actions())
    if (!item->isChecked()) other = item;
  ASSERT_NE(other, nullptr);
  other->trigger();
  ASSERT_EQ(Scripted.Errors.size(), 1u);
  EXPECT_EQ(Scripted.Errors[0].first, "The command could not be completed.");
  EXPECT_EQ(Scripted.Errors[0].second, "page Fire failed");
  EXPECT_TRUE(Window->updatesEnabled());
}

TEST_F(TDispatch, AfterOpenProductAndLoadTabsShowTheLoadedProjectsGroups) {
  Open({SampleProject("column_headed_studs.kvl").string()});
  auto* loads = dynamic_cast<TfrmColumnLoad*>(Window->RibbonPages()[4]);
  ASSERT_NE(loads, nullptr);
  auto names = [](const TLoadGrid& aGrid) {
    std::vector<std::string> texts;
    for (int row = 0; row < aGrid.Model()->rowCount(); ++row) texts.push_back(aGrid.Model()->item(row, 7)->text().toStdString());
    return texts;
  };
  // Final loads and mounting loads; the gallery shows the project's shoe.
  EXPECT_EQ(TShellFixture::ShownGroups(Window->rtLoad),
            (std::vector<std::string>{"Loads final state", "Loads mounting state", "Wind loads"}));
  EXPECT_EQ(names(*loads->grdLoadValuesFinal), (std::vector<std::string>{"Final compression", "Final uplift"}));
  EXPECT_EQ(names(*loads->grdLoadValuesMounting), std::vector<std::string>{"Mounting crane"});
  ASSERT_TRUE(Window->OpenProjectFile(Installation.CopyProject("column_bonded_rod.kvl").string()));
  EXPECT_EQ(names(*loads->grdLoadValuesFinal), std::vector<std::string>{"Final uplift"});
  const std::vector<std::string> product = TShellFixture::ShownItems(Window->rtProduct);
  ASSERT_FALSE(product.empty());
  EXPECT_EQ(product.front(), "KORVANT CS 24");
}

TEST_F(TDispatch, PrintIsDisabledWhileTheResultHoldsAnError) {
  Open({SampleProject("column_displacement_controlled.kvl").string()});
  ASSERT_TRUE(Dm->ReportEnabled());
  EXPECT_TRUE(Window->btnPrint->isEnabled());
  // A shoe the catalogue does not have: the global checks report an error.
  Dm->CurrentPosition()->FProduct.FColumnShoeId = 999;
  Dm->AddParameterChange(5004);
  ASSERT_TRUE(Dm->Result().HasError());
  EXPECT_FALSE(Window->btnPrint->isEnabled());
}

TEST_F(TDispatch, AClosingMenuReachesTheLoadsAndFirePages) {
  OpenRecording({});
  Window->show();
  Window->subStandard->popup(QPoint(10, 10));
  Window->subStandard->hide();
  EXPECT_EQ(Pages[TPageId::Load]->MenuExits, 1);
  EXPECT_EQ(Pages[TPageId::Fire]->MenuExits, 1);
  EXPECT_EQ(Pages[TPageId::Base]->MenuExits, 0);
}

}  // namespace
}  // namespace korvant
