#include "engine/foundation/MapStringToObject.h"

#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Arrays.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr {

StringToObjectMapEntry::StringToObjectMapEntry(Ref<String> key, Ref<Object> object) : m_psKey(std::move(key)) {
    SetObject(std::move(object));
}

void StringToObjectMapEntry::SetObject(Ref<Object> object) {
    if (RirizoReruzu::IsNull(object)) object = nullptr;
    if (object.get() != m_pObject.get()) m_pObject = std::move(object);
}

MapStringToObject::MapStringToObject() : m_pEntries(RirizoReruzu::CreateArray()) {}

void MapStringToObject::AddMapEntry(Ref<String> key, Ref<Object> object) {
    if (StringToObjectMapEntry* entry = FindEntryForKey(key)) {
        entry->SetObject(std::move(object));
        return;
    }
    RirizoReruzu::AddObjectToArray(m_pEntries, make<StringToObjectMapEntry>(std::move(key), std::move(object)), true);
}

bool MapStringToObject::FindObjectForKey(const String* key, ObjectRef* holder) const {
    StringToObjectMapEntry* entry = FindEntryForKey(key);
    if (!entry) return false;
    if (holder) holder->SetRef(entry->GetObject());
    return true;
}

void MapStringToObject::RemoveObjectForKey(const String* key) {
    if (StringToObjectMapEntry* entry = FindEntryForKey(key))
        RirizoReruzu::RemoveObjectFromArrayEx(m_pEntries, entry, true);
}

StringToObjectMapEntry* MapStringToObject::FindEntryForKey(const String* key) const {
    for (const Ref<Object>& element : m_pEntries->objects()) {
        auto* entry = cast<StringToObjectMapEntry>(element.get());
        if (entry && RirizoReruzu::MatchString(key, entry->GetKey())) return entry;
    }
    return nullptr;
}

}  // namespace tsr
