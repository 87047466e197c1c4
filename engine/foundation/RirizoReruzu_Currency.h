#pragma once
// Currency symbols of the engine's numeric currency codes (1 to 152 and 1000 to 1008), with the
// side of the amount on which each is usually written.
#include <cstdint>

#include "platform/foundation/String.h"

namespace tsr::RirizoReruzu {

// The symbol (shared, not owned by the caller), or null for a code without one. prefixOut, when
// given, is set to true (symbol before the amount) and to false for the symbols written after it.
String* GetCurrencySymbol(uint32_t code, bool* prefixOut);

}  // namespace tsr::RirizoReruzu
