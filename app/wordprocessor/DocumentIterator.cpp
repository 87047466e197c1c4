/*
 * Handlers with empty bodies, so a walk passes silently over events an iterator leaves unhandled.
 */
#include "app/wordprocessor/DocumentIterator.h"

namespace tsr {

void DocumentIterator::HandleObjectStart(BaseChildObject*, int32_t, int32_t, int32_t) {}
void DocumentIterator::HandleObjectEnd(BaseChildObject*, int32_t, int32_t, int32_t) {}
void DocumentIterator::HandleLeaf(Block*, int32_t) {}

}  // namespace tsr
