/*
 * Counts each graphics state saved on the context and lowers the count with each restore; without
 * a context, neither call changes anything.
 */
#include "app/drawing/DCSelector.h"

#include "platform/graphics/DrawingContext.h"

namespace tsr {

void DCSelector::saveDC() {
    graphics::Context* context = _context.load();
    if (!context) return;
    context->saveGState();
    ++_dcCount;
}

void DCSelector::restoreDC(int32_t n) {
    graphics::Context* context = _context.load();
    if (!context) return;
    if (n < 0) {
        // Widened before negating, as -INT32_MIN does not fit in 32 bits.
        for (int64_t times = -int64_t(n); times > 0 && _dcCount.load() > 0; --times) {
            context->restoreGState();
            --_dcCount;
        }
        return;
    }
    while (_dcCount.load() > uint32_t(n)) {
        context->restoreGState();
        --_dcCount;
    }
}

}  // namespace tsr
