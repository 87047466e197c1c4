#pragma once
// The error record that a failing storage operation fills in and hands to its completion
// handler; the storage services' own error classes derive from it.
//
// Its contract is the engine error object's word for word (the code is -1 after a non-empty
// message is set and 0 after an empty one, SetErrorCode overrides that, RetrieveError empties
// the record), so it is that object under the library's name.
#include <cstdint>

#include "engine/foundation/ErrorOb.h"

namespace tsr {

class CloudErrorOb : public ErrorOb {
public:
    CloudErrorOb() = default;
    explicit CloudErrorOb(int32_t code) : ErrorOb(code) {}
};

}  // namespace tsr
