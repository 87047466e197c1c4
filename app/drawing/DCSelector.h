#pragma once
// The count of drawing states a metafile saved and has not yet restored, so that a restore asks
// the context for no more restores than there were saves.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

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

// A player's own device state (mapping, pen, brush, clip, …) saved beside the selector's count,
// and brought back by as many restores as the selector made: the two stacks never part. Answers
// how many states were restored.
template <typename State>
void SaveDeviceState(DCSelector* selector, std::vector<State>& saved, const State& current) {
    selector->saveDC();
    saved.push_back(current);
}

template <typename State>
uint32_t RestoreDeviceState(DCSelector* selector, std::vector<State>& saved, State& current, int32_t savedDC) {
    const uint32_t before = selector->dcCount();
    // At most the states saved are restored, however large the count.
    selector->restoreDC(savedDC);
    const uint32_t restored = before - std::min(before, selector->dcCount());
    for (uint32_t i = 0; i < restored && !saved.empty(); ++i) {
        current = std::move(saved.back());
        saved.pop_back();
    }
    return restored;
}

}  // namespace tsr
