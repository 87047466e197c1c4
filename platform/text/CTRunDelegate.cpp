#include "platform/text/CTRunDelegate.h"

#include <cmath>

namespace tsr {
namespace {

// The layout places what the caller answers; a negative or undefined size would place the text
// after it anywhere.
double delegateDistance(double (*callback)(void*), void* refCon) {
    if (!callback) return 0;
    const double value = callback(refCon);
    return std::isfinite(value) && value > 0 ? value : 0;
}

}  // namespace

double CTRunDelegate::ascent() const { return delegateDistance(m_callbacks.getAscent, m_refCon); }
double CTRunDelegate::descent() const { return delegateDistance(m_callbacks.getDescent, m_refCon); }
double CTRunDelegate::width() const { return delegateDistance(m_callbacks.getWidth, m_refCon); }

Ref<CTRunDelegate> CTRunDelegateCreate(const CTRunDelegateCallbacks* callbacks, void* refCon) {
    if (!callbacks) return nullptr;
    return make<CTRunDelegate>(*callbacks, refCon);
}

}  // namespace tsr
