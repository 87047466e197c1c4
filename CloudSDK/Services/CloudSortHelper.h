#pragma once
// The base of the storage library's list comparators; each service subclasses it with its order.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class CloudSortHelper : public Object {
public:
    // Negative when a sorts before b, 0 when equal, positive after. A missing element arrives
    // as the null marker. The base finds every pair equal.
    virtual int32_t Compare(Object* a, Object* b);
};

}  // namespace tsr
