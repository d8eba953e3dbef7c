/*
 * Stores one factory per page id in a fixed array, with the id's number as the index. Register
 * fills a slot, and Make checks it through Has before calling the factory and handing the new page
 * to the caller.
 */
#include "app/framework/PageRegistry.h"

#include <stdexcept>
#include <string>

#include "app/framework/CustomForm.h"

namespace korvant {

namespace {

std::size_t IndexOf(TPageId aId) { return static_cast<std::size_t>(aId); }

}  // namespace

void TPageRegistry::Register(TPageId aId, TFactory aFactory) {
  if (IndexOf(aId) >= FFactories.size()) throw std::logic_error("TPageRegistry: unknown page id");
  FFactories[IndexOf(aId)] = std::move(aFactory);
}

bool TPageRegistry::Has(TPageId aId) const {
  // The range test comes first, so the array is never read with an id beyond its end.
  return IndexOf(aId) < FFactories.size() && static_cast<bool>(FFactories[IndexOf(aId)]);
}

std::unique_ptr<TfrmCustom> TPageRegistry::Make(TPageId aId, Tdm& aDm) const {
  if (!Has(aId))
    throw std::logic_error("The main window has no page for part " + std::to_string(IndexOf(aId)) + ".");
  std::unique_ptr<TfrmCustom> page = FFactories[IndexOf(aId)](aDm);
  if (!page)
    throw std::logic_error("The factory of part " + std::to_string(IndexOf(aId)) + " made no page.");
  return page;
}

}  // namespace korvant
