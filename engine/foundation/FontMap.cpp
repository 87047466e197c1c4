#include "engine/foundation/FontMap.h"

#include "engine/foundation/RirizoReruzu_Arrays.h"
#include "engine/foundation/RirizoReruzu_Compare.h"

namespace tsr {

FontMapEntry::FontMapEntry(Ref<String> internal, Ref<String> external, bool internalToExternal, bool externalToInternal)
    : m_psInternal(std::move(internal)),
      m_psExternal(std::move(external)),
      m_bInternalToExternal(internalToExternal),
      m_bExternalToInternal(externalToInternal) {}

bool FontMapEntry::SetEnabled(bool enabled) {
    const bool previous = m_bEnabled;
    m_bEnabled = enabled;
    return previous;
}

MutableArray* FontMap::get_pFontMap() { return s_pFontMap.get(); }

void FontMap::set_pFontMap(Ref<MutableArray> list) { s_pFontMap = std::move(list); }

bool FontMap::get_bEnabled() { return s_bEnabled; }

void FontMap::set_bEnabled(bool enabled) { s_bEnabled = enabled; }

void FontMap::Initialize() {
    if (s_pFontMap) return;
    s_pFontMap = RirizoReruzu::CreateArray();
    AddEntry(u"'courier new'"_s, u"Courier New"_s, true, false);
    AddEntry(u"hiragino mincho pron"_s, u"hiragino mincho pro"_s, true, false);
}

void FontMap::Uninitialize() {
    RirizoReruzu::EmptyArray(s_pFontMap);
    s_pFontMap.reset();
}

uint32_t FontMap::GetEntryCount() {
    Initialize();
    return RirizoReruzu::CountSafe(s_pFontMap);
}

FontMapEntry* FontMap::GetEntry(uint32_t index) {
    Initialize();
    return cast<FontMapEntry>(RirizoReruzu::GetObjectAtSafe(s_pFontMap, index));
}

FontMapEntry* FontMap::AddEntry(Ref<String> internal, Ref<String> external, bool internalToExternal,
                                bool externalToInternal) {
    Initialize();
    auto entry = make<FontMapEntry>(std::move(internal), std::move(external), internalToExternal, externalToInternal);
    RirizoReruzu::AddObjectToArray(s_pFontMap, entry, true);
    return entry.get();
}

void FontMap::DeleteEntry(uint32_t index) {
    Initialize();
    RirizoReruzu::RemoveObjectFromArrayByIndex(s_pFontMap, index);
}

bool FontMap::Enable(bool enabled) {
    Initialize();
    const bool previous = s_bEnabled;
    s_bEnabled = enabled;
    return previous;
}

// The first enabled entry for the direction whose source name matches gives its other name.
Ref<String> FontMap::mapName(const String* name, bool internalToExternal) {
    Initialize();
    for (const Ref<Object>& element : s_pFontMap->objects()) {
        auto* entry = cast<FontMapEntry>(element.get());
        if (!entry || !entry->GetEnabled()) continue;
        if (internalToExternal ? !entry->GetInternalToExternal() : !entry->GetExternalToInternal()) continue;
        if (RirizoReruzu::MatchString(internalToExternal ? entry->GetInternal() : entry->GetExternal(), name))
            return internalToExternal ? entry->GetExternal() : entry->GetInternal();
    }
    return const_cast<String*>(name);
}

Ref<String> FontMap::MapInternalToExternal(const String* name) { return mapName(name, true); }

Ref<String> FontMap::MapExternalToInternal(const String* name) { return mapName(name, false); }

}  // namespace tsr
