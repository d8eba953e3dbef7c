/*
 * Maps each page id to a factory for its class, so that the main window can make pages by id
 * without including their headers; no page is made until its factory is called.
 */
#include "app/shell/ColumnPages.h"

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

namespace korvant {

namespace {

// TPage must be constructible from a Tdm alone. Default arguments count, which is how
// TfrmColumnResultGraph gets its real solver.
template <class TPage>
TPageRegistry::TFactory PageOf() {
  return [](Tdm& aDm) -> std::unique_ptr<TfrmCustom> { return std::make_unique<TPage>(aDm); };
}

}  // namespace

// The main window keeps the pages from Standard to ProductInfo as TfrmCustomRibbon, so a class
// registered under one of those ids must derive from it.
TPageRegistry ColumnPages() {
  TPageRegistry pages;
  pages.Register(TPageId::Project, PageOf<TfrmKorvantProject>());
  pages.Register(TPageId::Position, PageOf<TfrmKorvantPosition>());
  pages.Register(TPageId::Result, PageOf<TfrmColumnResult>());
  pages.Register(TPageId::Message, PageOf<TfrmColumnMessage>());
  pages.Register(TPageId::ResultGraph, PageOf<TfrmColumnResultGraph>());
  pages.Register(TPageId::Standard, PageOf<TfrmColumnStandard>());
  pages.Register(TPageId::Base, PageOf<TfrmColumnBase>());
  pages.Register(TPageId::Fixture, PageOf<TfrmColumnFixture>());
  pages.Register(TPageId::Product, PageOf<TfrmColumnProduct>());
  pages.Register(TPageId::Load, PageOf<TfrmColumnLoad>());
  pages.Register(TPageId::Fire, PageOf<TfrmColumnFire>());
  pages.Register(TPageId::ProductInfo, PageOf<TfrmColumnProductInfo>());
  return pages;
}

}  // namespace korvant
