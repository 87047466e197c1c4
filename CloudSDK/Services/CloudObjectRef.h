#pragma once
// The storage library's one-slot holder and its checked allocation.
//
// The holder's contract is the engine holder's: storing hands the reference to the slot,
// taking hands it to the caller, and destroying a holder that still holds an object leaves
// that object with its other owners. Building on the engine holder lets the library's string
// and array operations pass a holder straight to the engine's operations of the same contract.
#include <cstddef>

#include "engine/foundation/ObjectRef.h"

namespace tsr {

class CloudObjectRef : public ObjectRef {
public:
    CloudObjectRef() = default;
    // The holder takes the caller's reference over.
    explicit CloudObjectRef(Ref<tsr::Object> object) : ObjectRef(std::move(object)) {}
};

// A block for free(); exhausted memory raises "Error" / "Out of memory", never answers null.
void* CloudSafeMalloc(size_t size);

}  // namespace tsr
