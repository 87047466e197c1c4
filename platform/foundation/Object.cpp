#include "platform/foundation/Object.h"

#include <cstdio>

#include "platform/foundation/String.h"

namespace tsr {

Object::~Object() {
    if (WeakControl* c = m_weak.load(std::memory_order_acquire)) {
        c->object.store(nullptr, std::memory_order_release);
        c->release();
    }
}

bool Object::isEqual(const Object* other) const { return other == this; }

size_t Object::hash() const { return std::hash<const void*>()(this); }

Ref<String> Object::description() const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "<Object %p>", static_cast<const void*>(this));
    return String::fromUTF8(buffer);
}

void Object::release() const noexcept {
    // Most objects end with their one holder dropping them (a shape's fill, its corners, the
    // shape itself): with the only reference and no weak one watching, no other thread can take a
    // new one, so the atomic step, which costs as much as a cache miss, is left out.
    if (isSolelyOwned()) {
        delete this;
        return;
    }
    const int32_t before = m_refCount.fetch_sub(1, std::memory_order_acq_rel);
    if (before == 1) {
        if (WeakControl* c = m_weak.load(std::memory_order_acquire))
            c->object.store(nullptr, std::memory_order_release);
        delete this;
    } else if (before < 0) {
        memberGroup()->releaseMember();
    }
}

void Object::retainInGroup() const noexcept { memberGroup()->retainMember(); }

ObjectGroup* Object::memberGroup() const noexcept { return nullptr; }

bool Object::tryRetain() const noexcept {
    int32_t n = m_refCount.load(std::memory_order_relaxed);
    // A member lives as long as its group, which clears its weak references when it ends.
    if (n < 0) {
        retain();
        return true;
    }
    while (n > 0) {
        if (m_refCount.compare_exchange_weak(n, n + 1, std::memory_order_acq_rel)) return true;
    }
    return false;
}

WeakControl* Object::weakControl() const {
    WeakControl* c = m_weak.load(std::memory_order_acquire);
    if (c) return c;
    auto* fresh = new WeakControl;
    fresh->object.store(this, std::memory_order_release);
    if (m_weak.compare_exchange_strong(c, fresh, std::memory_order_acq_rel)) {
        if (isGroupMember()) memberGroup()->watchMember(this);
        return fresh;
    }
    delete fresh;
    return c;
}

bool ObjectsEqual(const Object* a, const Object* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->isEqual(b);
}

}  // namespace tsr
