#pragma once
// A small map from string keys to objects: entries kept in insertion order and searched from
// the front, keys matched by RirizoReruzu::MatchString (locale-aware, case-sensitive; a null key
// matches an empty one).
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class ObjectRef;

class StringToObjectMapEntry : public Object {
public:
    // The key is kept as given (not copied); a null marker object is kept as null.
    StringToObjectMapEntry(Ref<String> key, Ref<Object> object);

    Object* GetObject() const { return m_pObject.get(); }  // borrowed
    void SetObject(Ref<Object> object);
    String* GetKey() const { return m_psKey.get(); }

private:
    Ref<String> m_psKey;
    Ref<Object> m_pObject;
};

class MapStringToObject : public Object {
public:
    MapStringToObject();

    // Replaces the object of an entry with a matching key, or appends a new entry.
    void AddMapEntry(Ref<String> key, Ref<Object> object);
    // False when no key matches. Otherwise true, and holder (when given) receives the entry's
    // object, which may be null.
    bool FindObjectForKey(const String* key, ObjectRef* holder) const;
    void RemoveObjectForKey(const String* key);
    StringToObjectMapEntry* FindEntryForKey(const String* key) const;  // borrowed; null when absent

private:
    Ref<MutableArray> m_pEntries;
};

}  // namespace tsr
