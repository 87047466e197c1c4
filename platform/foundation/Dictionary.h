#pragma once
// Maps keyed by value equality (isEqual/hash). Keys are copied when mutable, so a later
// edit of the caller's key cannot corrupt the map. Iteration follows insertion order.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/foundation/Object.h"

namespace tsr {

class Array;

class Dictionary : public Object {
public:
    Dictionary() = default;
    static Ref<Dictionary> create() { return make<Dictionary>(); }

    uint32_t count() const { return static_cast<uint32_t>(m_entries.size()); }
    Object* objectForKey(const Object* key) const;  // null when absent
    const std::vector<std::pair<Ref<Object>, Ref<Object>>>& entries() const { return m_entries; }
    Ref<Array> allKeys() const;
    Ref<Array> allValues() const;

    bool isEqual(const Object* other) const override;
    size_t hash() const override { return m_entries.size(); }
    Ref<String> description() const override;

protected:
    struct KeyHash {
        size_t operator()(const Object* k) const { return k->hash(); }
    };
    struct KeyEqual {
        bool operator()(const Object* a, const Object* b) const { return a->isEqual(b); }
    };
    int64_t indexOfKey(const Object* key) const;
    void set(Ref<Object> value, Ref<Object> key);
    // Adds an entry for a key known not to be in the map, indexing the map once it grows past
    // kUnindexedEntries.
    void append(Ref<Object> value, Ref<Object> key);
    void remove(const Object* key);

    // Up to this many entries the map has no index and lookups compare keys in turn.
    static constexpr size_t kUnindexedEntries = 8;

    std::vector<std::pair<Ref<Object>, Ref<Object>>> m_entries;  // key, value
    std::unordered_map<const Object*, size_t, KeyHash, KeyEqual> m_index;  // empty while unindexed
};

class MutableDictionary : public Dictionary {
public:
    static Ref<MutableDictionary> create() { return make<MutableDictionary>(); }
    // Null key or value throws "NSInvalidArgumentException".
    void setObjectForKey(Ref<Object> value, Ref<Object> key) { set(std::move(value), std::move(key)); }
    void removeObjectForKey(const Object* key) { remove(key); }
    void removeAllObjects() {
        m_entries.clear();
        m_index.clear();
    }

    // Room for count entries, for a maker that knows how many it will set.
    void reserve(size_t count) { m_entries.reserve(count); }

    // JSON reader: an entry whose key, an immutable string, the caller knows is not in the map
    // (the search for it was the reader's largest cost after allocation).
    void appendObjectForNewKey(Ref<Object> value, Ref<Object> key) { append(std::move(value), std::move(key)); }
};

}  // namespace tsr
