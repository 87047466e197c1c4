/*
 * Keeps key and value pairs in a vector in insertion order and adds a hash index from key to
 * position once the vector outgrows a small limit. Lookups, inserts and removals all go through
 * indexOfKey, which picks a linear search or the index. The index holds raw key pointers owned by
 * the vector's entries, so both must change together.
 */
#include "platform/foundation/Dictionary.h"

#include "platform/foundation/Array.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/String.h"

namespace tsr {

int64_t Dictionary::indexOfKey(const Object* key) const {
    if (!key) return -1;
    if (m_index.empty()) {
        // Small maps (a JSON record, an attribute set) are searched in place: hashing the key
        // and a node per entry cost more than comparing a handful of keys.
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].first.get() == key) return static_cast<int64_t>(i);
        // Runs only after the cheaper pointer pass has found nothing, since isEqual is a virtual
        // call for each entry.
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].first->isEqual(key)) return static_cast<int64_t>(i);
        return -1;
    }
    auto it = m_index.find(key);
    return it == m_index.end() ? -1 : static_cast<int64_t>(it->second);
}

Object* Dictionary::objectForKey(const Object* key) const {
    const int64_t i = indexOfKey(key);
    return i < 0 ? nullptr : m_entries[static_cast<size_t>(i)].second.get();
}

Ref<Array> Dictionary::allKeys() const {
    std::vector<Ref<Object>> keys;
    keys.reserve(m_entries.size());
    for (auto& e : m_entries) keys.push_back(e.first);
    return Array::create(std::move(keys));
}

Ref<Array> Dictionary::allValues() const {
    std::vector<Ref<Object>> values;
    values.reserve(m_entries.size());
    for (auto& e : m_entries) values.push_back(e.second);
    return Array::create(std::move(values));
}

void Dictionary::set(Ref<Object> value, Ref<Object> key) {
    // Refusing null values lets objectForKey use null to mean an absent key.
    if (!key || !value) throw Exception("NSInvalidArgumentException", "Attempt to insert a null key or value");
    const int64_t i = indexOfKey(key.get());
    if (i >= 0) {
        // An existing entry keeps its place and its original key object; only the value changes.
        m_entries[static_cast<size_t>(i)].second = std::move(value);
        return;
    }
    // A mutable string is stored as a copy, because a later edit by its owner would alter the
    // key's hash and equality while it is filed here.
    if (auto* s = dynamic_cast<String*>(key.get()); s && s->isMutable()) key = s->copy();
    append(std::move(value), std::move(key));
}

// Does not look for duplicates, so the caller must know the key is absent, as set does.
void Dictionary::append(Ref<Object> value, Ref<Object> key) {
    // The size before the push is the new entry's position, and the key pointer is taken before
    // key is moved from.
    if (!m_index.empty()) m_index.emplace(key.get(), m_entries.size());
    m_entries.emplace_back(std::move(key), std::move(value));
    // Crossing the limit indexes every entry at once, including the one just added.
    if (m_index.empty() && m_entries.size() > kUnindexedEntries) {
        m_index.reserve(m_entries.size() * 2);
        for (size_t k = 0; k < m_entries.size(); ++k) m_index.emplace(m_entries[k].first.get(), k);
    }
}

void Dictionary::remove(const Object* key) {
    const int64_t i = indexOfKey(key);
    if (i < 0) return;
    const bool indexed = !m_index.empty();
    // The index entry goes first, while the vector still keeps its key alive.
    if (indexed) m_index.erase(m_entries[static_cast<size_t>(i)].first.get());
    m_entries.erase(m_entries.begin() + i);
    // Entries after the gap move down one: removing position 1 of 4 turns 2 and 3 into 1 and 2.
    // Assignment through [] overwrites the old position, which emplace would leave.
    if (indexed)
        for (size_t k = static_cast<size_t>(i); k < m_entries.size(); ++k) m_index[m_entries[k].first.get()] = k;
}

bool Dictionary::isEqual(const Object* other) const {
    if (other == this) return true;
    auto* d = dynamic_cast<const Dictionary*>(other);
    if (!d || d->count() != count()) return false;
    // With equal counts and distinct keys, checking one direction is enough, and the order of
    // entries does not matter.
    for (auto& [k, v] : m_entries)
        if (!ObjectsEqual(v.get(), d->objectForKey(k.get()))) return false;
    return true;
}

Ref<String> Dictionary::description() const {
    auto out = MutableString::create(u"{");
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (i) out->append(u"; ");
        out->appendString(m_entries[i].first->description().get());
        out->append(u" = ");
        out->appendString(m_entries[i].second->description().get());
    }
    out->append(u"}");
    return out;
}

}  // namespace tsr
