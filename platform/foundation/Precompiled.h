#pragma once
// The tree's one precompiled header: the object model, which most sources include, and the
// standard headers it brings. Everything in here is loaded by every compile, so what only some
// subsystems need stays out: the XML node pool and the parser's fast paths, ICU, libcrypto,
// GoogleTest, and even <algorithm> and <cmath> (a fifth of the sources each, and a third more
// header to load for all the others).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Foundation.h"
