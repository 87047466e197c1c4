#pragma once
// The base of object comparators for RirizoReruzu::QuickSortArray. Subclasses give the order.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class SortHelper : public Object {
public:
    // Negative when a sorts before b, 0 when they are equal, positive after. Either may be null
    // (a null marker in the array arrives as null). The base finds every pair equal.
    virtual int32_t Compare(Object* a, Object* b);
};

}  // namespace tsr
