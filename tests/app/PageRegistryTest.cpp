// The page registry: the column program makes every page the main window asks for, of the class
// that id stands for (a missing or swapped registration shows here), and an id nobody registered
// is a programming error, not an empty window.
#include <gtest/gtest.h>

#include <stdexcept>
#include <typeinfo>

#include "app/editors/ProjectEditor.h"
#include "app/pages/ColumnFormBase.h"
#include "app/pages/ColumnFormFire.h"
#include "app/pages/ColumnFormFixture.h"
#include "app/pages/ColumnFormLoad.h"
#include "app/pages/ColumnMessage.h"
#include "app/pages/ColumnProduct.h"
#include "app/pages/ColumnProductInfo.h"
#include "app/pages/ColumnResult.h"
#include "app/pages/ColumnStandard.h"
#include "app/pages/PositionPanel.h"
#include "app/pages/resultgraph/ColumnResultGraph.h"
#include "app/shell/ColumnPages.h"
#include "design/datamodule/CustomDataModule.h"
#include "tests/app/AppTestSupport.h"

namespace korvant {
namespace {

struct TPageCase {
  TPageId Id;
  const std::type_info& Type;
  bool Ribbon;  // hosted on the ribbon: the main window needs a TfrmCustomRibbon
};

TEST(PageRegistry, TheColumnProgramMakesEveryPageOfItsClass) {
  apptest::RequireApplication();
  apptest::TInstallation installation;
  Tdm dm({apptest::SampleProject("column_headed_studs.kvl").string()}, installation.Db().string());
  const TPageRegistry pages = ColumnPages();
  const TPageCase cases[] = {
      {TPageId::Project, typeid(TfrmKorvantProject), true},
      {TPageId::Position, typeid(TfrmKorvantPosition), false},
      {TPageId::Result, typeid(TfrmColumnResult), false},
      {TPageId::Message, typeid(TfrmColumnMessage), false},
      {TPageId::ResultGraph, typeid(TfrmColumnResultGraph), false},
      {TPageId::Standard, typeid(TfrmColumnStandard), true},
      {TPageId::Base, typeid(TfrmColumnBase), true},
      {TPageId::Fixture, typeid(TfrmColumnFixture), true},
      {TPageId::Product, typeid(TfrmColumnProduct), true},
      {TPageId::Load, typeid(TfrmColumnLoad), true},
      {TPageId::Fire, typeid(TfrmColumnFire), true},
      {TPageId::ProductInfo, typeid(TfrmColumnProductInfo), true},
  };
  for (const TPageCase& c : cases) {
    std::unique_ptr<TfrmCustom> page = pages.Make(c.Id, dm);
    ASSERT_NE(page, nullptr) << static_cast<int>(c.Id);
    const TfrmCustom& made = *page;
    EXPECT_EQ(typeid(made), c.Type) << static_cast<int>(c.Id);
    EXPECT_EQ(dynamic_cast<TfrmCustomRibbon*>(page.get()) != nullptr, c.Ribbon) << static_cast<int>(c.Id);
  }
}

TEST(PageRegistry, AnUnregisteredIdOrAFactoryThatMakesNothingIsAProgrammingError) {
  apptest::RequireApplication();
  apptest::TInstallation installation;
  Tdm dm({}, installation.Db().string());
  TPageRegistry pages;
  EXPECT_FALSE(pages.Has(TPageId::Load));
  EXPECT_THROW(pages.Make(TPageId::Load, dm), std::logic_error);
  pages.Register(TPageId::Load, [](Tdm&) { return std::unique_ptr<TfrmCustom>(); });
  EXPECT_TRUE(pages.Has(TPageId::Load));
  EXPECT_THROW(pages.Make(TPageId::Load, dm), std::logic_error);
  // A later registration replaces the earlier one.
  pages.Register(TPageId::Load, [](Tdm& aDm) -> std::unique_ptr<TfrmCustom> {
    return std::make_unique<TfrmKorvantPosition>(aDm);
  });
  const std::unique_ptr<TfrmCustom> replaced = pages.Make(TPageId::Load, dm);
  const TfrmCustom& made = *replaced;
  EXPECT_EQ(typeid(made), typeid(TfrmKorvantPosition));
}

}  // namespace
}  // namespace korvant
