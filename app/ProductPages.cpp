/*
 * Makes the page for a product or result page id; the new page works on the given data module and
 * belongs to the caller.
 */
#include "app/ProductPages.h"

#include "app/ColumnMessage.h"
#include "app/ColumnProduct.h"
#include "app/ColumnProductInfo.h"
#include "app/ColumnResult.h"
#include "app/ColumnStandard.h"

namespace korvant {

std::unique_ptr<TfrmCustom> MakeProductOrResultPage(TPageId aId, Tdm& aDm) {
  switch (aId) {
    case TPageId::Result: return std::make_unique<TfrmColumnResult>(aDm);
    case TPageId::Message: return std::make_unique<TfrmColumnMessage>(aDm);
    case TPageId::Standard: return std::make_unique<TfrmColumnStandard>(aDm);
    case TPageId::Product: return std::make_unique<TfrmColumnProduct>(aDm);
    case TPageId::ProductInfo: return std::make_unique<TfrmColumnProductInfo>(aDm);
    // Other ids give an empty pointer and no error, so the caller must test the result.
    default: return nullptr;
  }
}

}  // namespace korvant
