#pragma once
// A download manager for a build without the transfer engine: every operation ends with an
// error on the loop, so checks fail cleanly and nothing is half-downloaded. The daemon takes
// the engine's download manager once that is part of the build.

#include "update/service/DownloadManagerIntf.h"

namespace korvant {

TDownloadManagerFactory UnavailableDownloadManagerFactory();

}  // namespace korvant
