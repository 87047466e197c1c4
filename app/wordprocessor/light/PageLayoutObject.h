#pragma once
// The page margins of a light document, in pixels, that the view lays pages out with.
#include <atomic>
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class PageLayoutObject : public Object {
public:
    // All four margins 0.
    PageLayoutObject() = default;

    int32_t topMargin() const { return _topMargin.load(std::memory_order_relaxed); }
    void setTopMargin(int32_t margin) { _topMargin.store(margin, std::memory_order_relaxed); }
    int32_t bottomMargin() const { return _bottomMargin.load(std::memory_order_relaxed); }
    void setBottomMargin(int32_t margin) { _bottomMargin.store(margin, std::memory_order_relaxed); }
    int32_t leftMargin() const { return _leftMargin.load(std::memory_order_relaxed); }
    void setLeftMargin(int32_t margin) { _leftMargin.store(margin, std::memory_order_relaxed); }
    int32_t rightMargin() const { return _rightMargin.load(std::memory_order_relaxed); }
    void setRightMargin(int32_t margin) { _rightMargin.store(margin, std::memory_order_relaxed); }

private:
    std::atomic<int32_t> _topMargin{0};
    std::atomic<int32_t> _bottomMargin{0};
    std::atomic<int32_t> _leftMargin{0};
    std::atomic<int32_t> _rightMargin{0};
};

}  // namespace tsr
