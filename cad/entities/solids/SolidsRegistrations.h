#pragma once
// One call that registers every surface, body and light entity class.

namespace korvant {

class TCADEntityRegistry;

void RegisterSolidEntities(TCADEntityRegistry& aRegistry);

}  // namespace korvant
