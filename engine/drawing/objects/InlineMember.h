#pragma once
// A member object of the drawing model that is made on first request and lives inside its owner's
// block instead of a block of its own. A shape's corners are made for every shape a drawing reader
// reads: as blocks of their own each cost an allocation when made, a release and a free when the
// shape goes, and a cache line of its own touched both times.
//
// The owner keeps one reference to the member for as long as the owner lives, so a Ref taken on
// the member and dropped again never frees it; the member ends with its owner. Callers get a plain
// pointer, as from a member held in a Ref, and must not keep it past the owner.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/foundation/MemoryChecking.h"

namespace tsr {

template <class T>
class InlineMember {
public:
    InlineMember() = default;
    // A copy would start its member's count afresh, without the owner's reference.
    InlineMember(const InlineMember&) = delete;
    InlineMember& operator=(const InlineMember&) = delete;
    ~InlineMember() { CheckNoOtherHolder(); }

    // A new member in place of any earlier one.
    template <class... Args>
    T* emplace(Args&&... args) {
        CheckNoOtherHolder();
        T& member = m_member.emplace(std::forward<Args>(args)...);
        member.retainUnpublished();
        return &member;
    }
    template <class... Args>
    T* getOrMake(Args&&... args) {
        return m_member ? &*m_member : emplace(std::forward<Args>(args)...);
    }

    // Owners hand out their members from const readers as they did from a Ref.
    T* get() const { return m_member ? &*m_member : nullptr; }
    T* operator->() const { return &*m_member; }
    explicit operator bool() const { return m_member.has_value(); }
    bool operator==(std::nullptr_t) const { return !m_member; }

private:
    // A reference kept past the owner (or past a replacement) would point into freed memory: the
    // checked builds stop at the cause instead of at some later use.
    void CheckNoOtherHolder() const {
#ifdef TSR_MEMORY_CHECKED
        if (m_member && !m_member->isSolelyOwned()) {
            std::fputs("InlineMember: a member is still referenced as its owner lets it go\n", stderr);
            std::abort();
        }
#endif
    }

    mutable std::optional<T> m_member;
};

}  // namespace tsr
