// The anchor mappers the sample catalogue's rows need: the mechanical EN 1992-4 family.
#pragma once

#include "catalog/DuebelDBDuebelMapper.EN1992_4Mechanical.h"

namespace korvant {

inline const TDuebelDBMapperClass kMapperClasses[] = {&CreateDuebelMapper<TDuebelEN1992_4MechanicalMapper>};

}  // namespace korvant
