// One instance of each JSON backend for the tests that run a case through both.
#pragma once

#include "persist/xPersBackendJson.h"
#include "persist/xPersBackendJsonJdo.h"

namespace korvant {

inline const TPersist_Json cJson;
inline const TPersist_Json_Jdo cJdo;

}  // namespace korvant
