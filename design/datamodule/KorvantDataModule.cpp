/*
 * Builds the owned parts in declaration order, the settings before the change queue.
 */
#include "design/datamodule/KorvantDataModule.h"

namespace korvant {

TdmKorvant::TdmKorvant(const std::string& aDbFile)
    : FDbConnection(aDbFile),
      FRegistry(std::make_unique<TKorvantRegistry>()),
      FChangeManager(std::make_unique<TNotifyChangeManager>()) {}

}  // namespace korvant
