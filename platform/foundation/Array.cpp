#include "platform/foundation/Array.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/foundation/Exception.h"
#include "platform/foundation/String.h"

namespace tsr {
namespace {

void checkIndex(uint32_t index, size_t size) {
    if (index >= size) throw Exception("NSRangeException", "Index out of bounds");
}

}  // namespace

Array::Array(std::vector<Ref<Object>> objects) : m_objects(std::move(objects)) {
    for (auto& o : m_objects) checked(o);
}

Ref<Object> Array::checked(Ref<Object> object) {
    if (!object) throw Exception("NSInvalidArgumentException", "Attempt to insert a null object");
    return object;
}

Object* Array::objectAtIndex(uint32_t index) const {
    checkIndex(index, m_objects.size());
    return m_objects[index].get();
}

int64_t Array::indexOfObject(const Object* object) const {
    for (size_t i = 0; i < m_objects.size(); ++i)
        if (ObjectsEqual(m_objects[i].get(), object)) return static_cast<int64_t>(i);
    return -1;
}

int64_t Array::indexOfObjectIdenticalTo(const Object* object) const {
    for (size_t i = 0; i < m_objects.size(); ++i)
        if (m_objects[i].get() == object) return static_cast<int64_t>(i);
    return -1;
}

bool Array::isEqual(const Object* other) const {
    if (other == this) return true;
    auto* a = dynamic_cast<const Array*>(other);
    if (!a || a->m_objects.size() != m_objects.size()) return false;
    for (size_t i = 0; i < m_objects.size(); ++i)
        if (!ObjectsEqual(m_objects[i].get(), a->m_objects[i].get())) return false;
    return true;
}

Ref<String> Array::description() const {
    auto out = MutableString::create(u"(");
    for (size_t i = 0; i < m_objects.size(); ++i) {
        if (i) out->append(u", ");
        out->appendString(m_objects[i]->description().get());
    }
    out->append(u")");
    return out;
}

Ref<Array> Array::copy() const { return Ref<Array>(const_cast<Array*>(this)); }

Ref<MutableArray> Array::mutableCopy() const { return MutableArray::create(m_objects); }

void MutableArray::addObject(Ref<Object> object) { m_objects.push_back(checked(std::move(object))); }

void MutableArray::addObjectsFromArray(const Array* other) {
    if (other) m_objects.insert(m_objects.end(), other->objects().begin(), other->objects().end());
}

// A reference is one pointer that nothing points back at, so references move to their
// neighbours' places as bytes, their counts untouched: a list of ten thousand paragraphs spent nine
// instructions a reference shifting them one by one for each paragraph put into its middle.
static_assert(sizeof(Ref<Object>) == sizeof(Object*));

void MutableArray::insertObject(Ref<Object> object, uint32_t index) {
    if (index > m_objects.size()) throw Exception("NSRangeException", "Index out of bounds");
    Ref<Object> inserted = checked(std::move(object));
    m_objects.emplace_back();  // an empty reference at the end, overwritten below
    Ref<Object>* data = m_objects.data();
    const size_t after = m_objects.size() - 1 - index;
    if (after > 0)
        std::memmove(static_cast<void*>(data + index + 1), static_cast<const void*>(data + index),
                     after * sizeof(Ref<Object>));
    // The slot's old bytes now belong to the next slot: constructed over, not released.
    new (static_cast<void*>(data + index)) Ref<Object>(std::move(inserted));
}

void MutableArray::replaceObjectAtIndex(uint32_t index, Ref<Object> object) {
    checkIndex(index, m_objects.size());
    m_objects[index] = checked(std::move(object));
}

void MutableArray::removeObjectAtIndex(uint32_t index) {
    checkIndex(index, m_objects.size());
    // Released once the list is whole again, in case the object's end reaches back into it.
    Ref<Object> removed = std::move(m_objects[index]);
    Ref<Object>* data = m_objects.data();
    const size_t after = m_objects.size() - 1 - index;
    if (after > 0) {
        std::memmove(static_cast<void*>(data + index), static_cast<const void*>(data + index + 1),
                     after * sizeof(Ref<Object>));
        // The last slot's bytes were moved down a place: emptied without a release.
        new (static_cast<void*>(data + m_objects.size() - 1)) Ref<Object>();
    }
    m_objects.pop_back();
}

void MutableArray::removeObjectsInRange(uint32_t location, uint32_t length) {
    if (location > m_objects.size() || length > m_objects.size() - location)
        throw Exception("NSRangeException", "Range out of bounds");
    m_objects.erase(m_objects.begin() + location, m_objects.begin() + location + length);
}

void MutableArray::removeLastObject() {
    if (m_objects.empty()) throw Exception("NSRangeException", "Array is empty");
    m_objects.pop_back();
}

void MutableArray::removeObject(const Object* object) {
    std::erase_if(m_objects, [&](const Ref<Object>& o) { return ObjectsEqual(o.get(), object); });
}

void MutableArray::removeObjectIdenticalTo(const Object* object) {
    std::erase_if(m_objects, [&](const Ref<Object>& o) { return o.get() == object; });
}

void MutableArray::exchangeObjectAtIndex(uint32_t a, uint32_t b) {
    checkIndex(a, m_objects.size());
    checkIndex(b, m_objects.size());
    std::swap(m_objects[a], m_objects[b]);
}

void MutableArray::sortUsingComparator(const std::function<int(Object*, Object*)>& compare) {
    std::stable_sort(m_objects.begin(), m_objects.end(),
                     [&](const Ref<Object>& a, const Ref<Object>& b) { return compare(a.get(), b.get()) < 0; });
}

}  // namespace tsr
