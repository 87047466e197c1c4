#include "engine/foundation/MapDoubleToObject.h"

#include <algorithm>

#include "engine/foundation/ObjectRef.h"

namespace tsr {

void MapDoubleToObject::AddMapEntry(double key, Ref<Object> object) {
    if (DoubleToObjectMapEntry* entry = FindEntryForKey(key)) {
        entry->SetObject(std::move(object));
        return;
    }
    m_pEntries.push_back(make<DoubleToObjectMapEntry>(key, std::move(object)));
}

bool MapDoubleToObject::FindObjectForKey(double key, ObjectRef* holder) const {
    DoubleToObjectMapEntry* entry = FindEntryForKey(key);
    if (!entry) return false;
    if (holder) holder->SetRef(entry->GetObject());
    return true;
}

void MapDoubleToObject::RemoveObjectForKey(double key) {
    auto found = std::find_if(m_pEntries.begin(), m_pEntries.end(),
                              [key](const Ref<DoubleToObjectMapEntry>& entry) { return entry->m_dKey == key; });
    if (found != m_pEntries.end()) m_pEntries.erase(found);
}

DoubleToObjectMapEntry* MapDoubleToObject::FindEntryForKey(double key) const {
    for (const Ref<DoubleToObjectMapEntry>& entry : m_pEntries)
        if (entry->m_dKey == key) return entry.get();
    return nullptr;
}

}  // namespace tsr
