#pragma once
// The root of every object: an intrusive, thread-safe reference count, value
// equality hooks and a description. Objects are held through Ref<T>; nothing
// retains or releases by hand.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace tsr {

class String;
template <class T>
class Ref;
struct WeakControl;
class Object;

// Objects counted as one: a reference to any member holds the whole group, and the group ends
// its members together once nothing holds any of them (the nodes of one parsed document, which
// are then given back without a walk over them).
class ObjectGroup {
public:
    virtual void retainMember() noexcept = 0;
    virtual void releaseMember() noexcept = 0;
    // A weak reference now watches the member: the group clears it when it ends.
    virtual void watchMember(const Object* member) noexcept = 0;

protected:
    ~ObjectGroup() = default;
};

class Object {
public:
    Object() noexcept = default;
    // A copied object starts with its own count: the count belongs to the instance.
    Object(const Object&) noexcept : Object() {}
    Object& operator=(const Object&) noexcept { return *this; }
    virtual ~Object();

    // Identity unless a class defines value equality; hash() must agree with isEqual().
    virtual bool isEqual(const Object* other) const;
    virtual size_t hash() const;
    virtual Ref<String> description() const;

    void retain() const noexcept {
        // A member's count sits far below zero: the sign is the only test the others pay for.
        if (m_refCount.fetch_add(1, std::memory_order_relaxed) < 0) [[unlikely]]
            retainInGroup();
    }
    void release() const noexcept;
    // Takes a reference only while the object is still alive (used by WeakRef).
    bool tryRetain() const noexcept;
    // For structures that own many objects (element trees): the first reference to an object
    // no other thread can see yet, and dropping a reference where no other thread can take a
    // new one at the same time, without atomic read-modify-write when it is the last one.
    void retainUnpublished() const noexcept {
        m_refCount.store(m_refCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    void releaseOwned() const noexcept {
        if (isSolelyOwned()) delete this;
        else release();
    }
    // The caller's reference is the only one and no weak reference watches the object, under
    // the same terms as releaseOwned: its owner may end it without the count.
    bool isSolelyOwned() const noexcept {
        return m_refCount.load(std::memory_order_acquire) == 1 && !m_weak.load(std::memory_order_acquire);
    }

    // The references held now, for diagnostics only: it may change at once on another thread.
    int32_t retainCount() const noexcept { return m_refCount.load(std::memory_order_relaxed); }

    WeakControl* weakControl() const;

    // A member of a group (see ObjectGroup): never solely owned, never ended on its own.
    bool isGroupMember() const noexcept { return m_refCount.load(std::memory_order_relaxed) < 0; }

protected:
    struct GroupMember {};
    // Made as a member of the group memberGroup() names, held by nothing yet.
    explicit Object(GroupMember) noexcept : m_refCount(kGroupBase) {}
    // The object becomes a member: what counted on it counts on memberGroup() from now on, which
    // the caller tells of the references this answers were held. Only while no other thread
    // can take or drop one.
    int32_t enterGroup() noexcept { return m_refCount.fetch_add(kGroupBase, std::memory_order_acq_rel); }
    // The group of a member (null for objects that never become one).
    virtual ObjectGroup* memberGroup() const noexcept;

private:
    static constexpr int32_t kGroupBase = INT32_MIN / 2;
    void retainInGroup() const noexcept;

    // The count goes last so that a subclass's first narrow fields fill the word it ends in.
    mutable std::atomic<WeakControl*> m_weak{nullptr};
    mutable std::atomic<int32_t> m_refCount{0};
};

// Holds one reference; copying retains, destruction releases, moving transfers.
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* p) noexcept : m_p(p) {
        if (m_p) m_p->retain();
    }
    Ref(const Ref& o) noexcept : Ref(o.m_p) {}
    Ref(Ref&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) noexcept : Ref(o.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : m_p(o.detach()) {}
    ~Ref() {
        if (m_p) m_p->release();
    }

    Ref& operator=(const Ref& o) noexcept {
        Ref(o).swap(*this);
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        Ref(std::move(o)).swap(*this);
        return *this;
    }
    Ref& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }

    // Wraps a pointer whose reference the caller already owns.
    static Ref adopt(T* p) noexcept {
        Ref r;
        r.m_p = p;
        return r;
    }
    T* detach() noexcept { return std::exchange(m_p, nullptr); }

    T* get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    T& operator*() const noexcept { return *m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }
    operator T*() const noexcept { return m_p; }
    void reset() noexcept { Ref().swap(*this); }
    void swap(Ref& o) noexcept { std::swap(m_p, o.m_p); }

private:
    T* m_p = nullptr;
};

template <class T, class... Args>
Ref<T> make(Args&&... args) {
    // No other thread can see an object that is still being made: its first reference is taken
    // without the atomic step, which a reader making several objects per element pays for each.
    T* object = new T(std::forward<Args>(args)...);
    object->retainUnpublished();
    return Ref<T>::adopt(object);
}

// A checked downcast: null when the object is not a T.
//
// A dynamic_cast walks the class tree and compares type names on the way, which formula
// evaluation does millions of times over a handful of classes. The answer depends only on the
// object's dynamic type and where the pointer sits in it, so each thread remembers the last few
// answers of each kind of cast and reads them back from the object's type and offset alone.
template <class T, class U>
T* cast(U* p) {
    if constexpr (std::is_convertible_v<U*, T*>) {
        return p;
    } else {
        if (!p) return nullptr;
        struct Answer {
            const std::type_info* type;
            ptrdiff_t top;  // where p sits in the whole object
            ptrdiff_t shift;  // from p to the T in it
            bool isT;
        };
        static thread_local Answer answers[4] = {};
        static thread_local unsigned next = 0;
        const std::type_info* type = &typeid(*p);
        const char* at = reinterpret_cast<const char*>(p);
        const ptrdiff_t top = at - static_cast<const char*>(dynamic_cast<const void*>(p));
        for (const Answer& answer : answers) {
            if (answer.type == type && answer.top == top) {
                return answer.isT ? reinterpret_cast<T*>(const_cast<char*>(at) + answer.shift) : nullptr;
            }
        }
        T* result = dynamic_cast<T*>(p);
        answers[next++ % 4] = {type, top, result ? reinterpret_cast<const char*>(result) - at : 0, result != nullptr};
        return result;
    }
}
template <class T, class U>
Ref<T> cast(const Ref<U>& r) {
    return Ref<T>(cast<T>(r.get()));
}

// Shared between an object and its weak references; outlives the object.
struct WeakControl {
    std::atomic<int32_t> count{1};
    std::atomic<const Object*> object{nullptr};
    void retain() noexcept { count.fetch_add(1, std::memory_order_relaxed); }
    void release() noexcept {
        if (count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
};

// A zeroing reference: reads as null once the object is gone.
template <class T>
class WeakRef {
public:
    WeakRef() noexcept = default;
    WeakRef(std::nullptr_t) noexcept {}
    WeakRef(T* p) { assign(p); }
    WeakRef(const Ref<T>& r) { assign(r.get()); }
    WeakRef(const WeakRef& o) noexcept : m_c(o.m_c) {
        if (m_c) m_c->retain();
    }
    WeakRef& operator=(const WeakRef& o) noexcept {
        WeakRef(o).swap(*this);
        return *this;
    }
    WeakRef& operator=(T* p) {
        WeakRef(p).swap(*this);
        return *this;
    }
    ~WeakRef() {
        if (m_c) m_c->release();
    }

    Ref<T> lock() const {
        if (!m_c) return nullptr;
        const Object* o = m_c->object.load(std::memory_order_acquire);
        if (!o || !o->tryRetain()) return nullptr;
        return Ref<T>::adopt(static_cast<T*>(const_cast<Object*>(o)));
    }
    // The object itself without a reference, for callers that know it is alive.
    T* get() const {
        if (!m_c) return nullptr;
        return static_cast<T*>(const_cast<Object*>(m_c->object.load(std::memory_order_acquire)));
    }
    explicit operator bool() const { return get() != nullptr; }
    void swap(WeakRef& o) noexcept { std::swap(m_c, o.m_c); }

private:
    void assign(T* p) {
        if (!p) return;
        m_c = p->weakControl();
        m_c->retain();
    }
    WeakControl* m_c = nullptr;
};

template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b) {
    return a.get() == b.get();
}
template <class T>
bool operator==(const Ref<T>& a, std::nullptr_t) {
    return a.get() == nullptr;
}

// Value equality that treats two nulls as equal.
bool ObjectsEqual(const Object* a, const Object* b);

}  // namespace tsr

template <class T>
struct std::hash<tsr::Ref<T>> {
    size_t operator()(const tsr::Ref<T>& r) const noexcept { return std::hash<const void*>()(r.get()); }
};
