#pragma once
// Ordered collections of objects. A missing element is stored as Null::null(), never as a null pointer.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"

namespace tsr {

class Array : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    Array() = default;
    explicit Array(std::vector<Ref<Object>> objects);
    Array(std::initializer_list<Ref<Object>> objects) : Array(std::vector<Ref<Object>>(objects)) {}
    static Ref<Array> create(std::vector<Ref<Object>> objects = {}) { return make<Array>(std::move(objects)); }

    uint32_t count() const { return static_cast<uint32_t>(m_objects.size()); }
    bool empty() const { return m_objects.empty(); }
    // Throws "NSRangeException" past the end.
    Object* objectAtIndex(uint32_t index) const;
    Object* firstObject() const { return m_objects.empty() ? nullptr : m_objects.front().get(); }
    Object* lastObject() const { return m_objects.empty() ? nullptr : m_objects.back().get(); }
    const std::vector<Ref<Object>>& objects() const { return m_objects; }
    // -1 when absent. indexOfObject compares by isEqual, the other by identity.
    int64_t indexOfObject(const Object* object) const;
    int64_t indexOfObjectIdenticalTo(const Object* object) const;
    bool containsObject(const Object* object) const { return indexOfObject(object) >= 0; }

    auto begin() const { return m_objects.begin(); }
    auto end() const { return m_objects.end(); }

    bool isEqual(const Object* other) const override;
    size_t hash() const override { return m_objects.size(); }
    Ref<String> description() const override;
    virtual Ref<Array> copy() const;
    Ref<class MutableArray> mutableCopy() const;

protected:
    static Ref<Object> checked(Ref<Object> object);
    std::vector<Ref<Object>> m_objects;
};

class MutableArray : public Array {
public:
    MutableArray() = default;
    explicit MutableArray(std::vector<Ref<Object>> objects) : Array(std::move(objects)) {}
    static Ref<MutableArray> create(std::vector<Ref<Object>> objects = {}) {
        return make<MutableArray>(std::move(objects));
    }

    // Inserting a null pointer throws "NSInvalidArgumentException": store Null::null() instead.
    void addObject(Ref<Object> object);
    void addObjectsFromArray(const Array* other);
    void insertObject(Ref<Object> object, uint32_t index);
    void replaceObjectAtIndex(uint32_t index, Ref<Object> object);
    void removeObjectAtIndex(uint32_t index);
    void removeObjectsInRange(uint32_t location, uint32_t length);
    void removeLastObject();
    void removeAllObjects() { m_objects.clear(); }
    void removeObject(const Object* object);  // every element isEqual to it
    void removeObjectIdenticalTo(const Object* object);
    void exchangeObjectAtIndex(uint32_t a, uint32_t b);
    // A stable sort with a comparator answering negative, 0 or positive.
    void sortUsingComparator(const std::function<int(Object*, Object*)>& compare);
    std::vector<Ref<Object>>& mutableObjects() { return m_objects; }

    Ref<Array> copy() const override { return Array::create(m_objects); }
};

}  // namespace tsr
