#pragma once
// A run delegate: set as an attribute on an object replacement character (U+FFFC), it says how
// much room the character takes (ascent, descent, width), so that inline pictures and note marks
// are laid out as the caller draws them. The layout asks once per run when it lays the text out.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

struct CTRunDelegateCallbacks {
    int32_t version = 1;
    void (*dealloc)(void* refCon) = nullptr;
    double (*getAscent)(void* refCon) = nullptr;
    double (*getDescent)(void* refCon) = nullptr;
    double (*getWidth)(void* refCon) = nullptr;
};

class CTRunDelegate : public Object {
public:
    CTRunDelegate(const CTRunDelegateCallbacks& callbacks, void* refCon) : m_callbacks(callbacks), m_refCon(refCon) {}
    ~CTRunDelegate() override {
        if (m_callbacks.dealloc) m_callbacks.dealloc(m_refCon);
    }
    void* refCon() const { return m_refCon; }
    // What the callbacks answer; 0 for a missing callback, and for an answer that is negative or
    // not finite.
    double ascent() const;
    double descent() const;
    double width() const;

private:
    CTRunDelegateCallbacks m_callbacks;
    void* m_refCon;
};

// None without callbacks.
Ref<CTRunDelegate> CTRunDelegateCreate(const CTRunDelegateCallbacks* callbacks, void* refCon);
inline void* CTRunDelegateGetRefCon(const CTRunDelegate* delegate) { return delegate ? delegate->refCon() : nullptr; }

}  // namespace tsr
