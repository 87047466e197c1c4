#pragma once
// The placeholder record of the binary slide-show format, as far as a drawing object's source
// record needs it: its position index, -1 for a placeholder without one.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class PlaceholderAtom : public Object {
public:
    int32_t position = -1;
};

}  // namespace tsr
