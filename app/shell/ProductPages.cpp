/*
 * Maps a page id to a newly built page that works on the caller's data module and passes its
 * ownership to the caller.
 */
#include "app/shell/ProductPages.h"

#include "app/pages/ColumnMessage.h"
#include "app/pages/ColumnProduct.h"
#include "app/pages/ColumnProductInfo.h"
#include "app/pages/ColumnResult.h"
#include "app/pages/ColumnStandard.h"

namespace korvant {

std::unique_ptr<TfrmCustom> MakeProductOrResultPage(TPageId aId, Tdm& aDm) {
  switch (aId) {
    case TPageId::Result: return std::make_unique<TfrmColumnResult>(aDm);
    case TPageId::Message: return std::make_unique<TfrmColumnMessage>(aDm);
    case TPageId::Standard: return std::make_unique<TfrmColumnStandard>(aDm);
    case TPageId::Product: return std::make_unique<TfrmColumnProduct>(aDm);
    case TPageId::ProductInfo: return std::make_unique<TfrmColumnProductInfo>(aDm);
    // Null means that the id has no page here, so the caller must test the result before using it.
    default: return nullptr;
  }
}

}  // namespace korvant
