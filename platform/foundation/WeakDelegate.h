#pragma once
// A pointer to an interface (a delegate, an opener) held without a reference. When the one behind
// it is an object, it reads as null once that object is gone, so that a view outliving the screen
// that spoke for it (an alert left standing over a window launched again) never calls freed
// memory; one that is no object is taken as the caller promises, alive while held.
#include "platform/foundation/Object.h"

namespace tsr {

template <class T>
class WeakDelegate {
public:
    WeakDelegate() = default;
    WeakDelegate(T* delegate) { assign(delegate); }
    WeakDelegate& operator=(T* delegate) {
        assign(delegate);
        return *this;
    }

    T* get() const { return gone() ? nullptr : m_delegate; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    // It was an object, and that object has gone.
    bool gone() const { return m_isObject && !m_object.get(); }

private:
    void assign(T* delegate) {
        m_delegate = delegate;
        const Object* object = dynamic_cast<const Object*>(delegate);
        m_isObject = object != nullptr;
        m_object = const_cast<Object*>(object);
    }

    T* m_delegate = nullptr;
    WeakRef<Object> m_object;
    bool m_isObject = false;
};

}  // namespace tsr
