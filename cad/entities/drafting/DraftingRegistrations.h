#pragma once
// The drafting entities' registrations in the kind registry, all in one call.

namespace korvant {

class TCADEntityRegistry;

void RegisterDraftingEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
