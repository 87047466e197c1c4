#pragma once
// Formula trees nest node -> operand cell -> node ... to any depth. Releasing the root would
// destroy one level per nested call; instead the nodes and array constants hand their parts over
// here, and the outermost release destroys them one after another with a flat loop.
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"

namespace tsr::FormulaTreeRelease {

// Drops the reference now, or, while a release is under way, once the current object is gone.
void ReleaseLater(Ref<Object> object);
// The same for every entry of the list; the list is left empty.
void ReleaseEntriesLater(MutableArray* list);

}  // namespace tsr::FormulaTreeRelease
