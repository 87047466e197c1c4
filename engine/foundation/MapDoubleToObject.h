#pragma once
// A small map from numeric ids to objects, used while a file is read: shape ids to the drawing
// objects built for them, and master and notes ids to the model slides. Entries are kept in
// insertion order and searched from the front, keys compared exactly: the ids are whole numbers,
// which doubles hold exactly, and a map holds the shapes of one slide or the pages of one document.
#include <vector>

#include "platform/foundation/Object.h"

namespace tsr {

class ObjectRef;

class DoubleToObjectMapEntry : public Object {
public:
    DoubleToObjectMapEntry(double key, Ref<Object> object) : m_dKey(key), m_pObject(std::move(object)) {}

    Object* GetObject() const { return m_pObject.get(); }  // borrowed
    void SetObject(Ref<Object> object) {
        if (object.get() != m_pObject.get()) m_pObject = std::move(object);
    }

    double m_dKey;
    Ref<Object> m_pObject;
};

class MapDoubleToObject : public Object {
public:
    // Replaces the object of the entry with this key, or appends a new entry.
    void AddMapEntry(double key, Ref<Object> object);
    // False when no entry has the key, and holder is left alone. Otherwise true, and holder (when
    // given) receives the entry's object, which may be null.
    bool FindObjectForKey(double key, ObjectRef* holder) const;
    void RemoveObjectForKey(double key);
    DoubleToObjectMapEntry* FindEntryForKey(double key) const;  // borrowed; null when absent
    size_t GetCount() const { return m_pEntries.size(); }

private:
    std::vector<Ref<DoubleToObjectMapEntry>> m_pEntries;
};

}  // namespace tsr
