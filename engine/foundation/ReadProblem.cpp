#include "engine/foundation/ReadProblem.h"

#include <new>

namespace tsr {

bool IsOutOfMemoryException(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e)) return true;
    const auto* raised = dynamic_cast<const Exception*>(&e);
    return raised && raised->name() == "Error" && raised->reason() == "Out of memory";
}

}  // namespace tsr
