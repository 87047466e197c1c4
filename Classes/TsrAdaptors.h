#pragma once
// The one adaptor of the application that belongs to no engine class; the others are declared in
// their engine classes and defined in TsrAdaptors.cpp.
#include <cstdint>

#include "platform/foundation/Date.h"

namespace tsr {

// RirizoReruzu::CreateDate with the same arguments: out-of-range units carry into the next unit;
// with twoDigitYear a year below 50 is in the 2000s and one from 50 to 99 in the 1900s.
Ref<Date> MakeDate(int32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute, uint32_t second,
                   bool twoDigitYear);

}  // namespace tsr
