#pragma once
// The count of drawing states a metafile saved and has not yet restored, so that a restore asks
// the context for no more restores than there were saves.
#include <atomic>
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

namespace graphics {
class Context;
}

class DCSelector : public Object {
public:
    // initWithContext: the context is not retained.
    explicit DCSelector(graphics::Context* context) : _context(context) {}

    graphics::Context* context() const { return _context.load(); }
    void setContext(graphics::Context* context) { _context.store(context); }
    uint32_t dcCount() const { return _dcCount.load(); }
    void setDcCount(uint32_t count) { _dcCount.store(count); }

    void saveDC();
    // Negative n: |n| restores, never more than the count. Otherwise restores while the count is
    // above n.
    void restoreDC(int32_t n);

private:
    std::atomic<graphics::Context*> _context;
    std::atomic<uint32_t> _dcCount{0};
};

}  // namespace tsr
