#pragma once
// Whether f raises the value readers' exhausted-stream exception.
#include <functional>

#include "platform/foundation/Exception.h"

namespace tsr::testing {

inline bool RaisesReadError(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.name() == "Read Error" && e.reason() == "Read Error";
    }
    return false;
}

}  // namespace tsr::testing
