#include "engine/foundation/FontMap.h"

#include "engine/foundation/RirizoReruzu_Arrays.h"
#include "engine/foundation/RirizoReruzu_Compare.h"

namespace tsr {
namespace {

struct FontMapState {
    Ref<MutableArray> list;
    bool enabled = true;
};

FontMapState& state() {
    static FontMapState s;
    return s;
}

// The first enabled entry for the direction whose source name matches gives its other name.
Ref<String> mapName(const String* name, bool internalToExternal) {
    FontMap::Initialize();
    for (const Ref<Object>& element : state().list->objects()) {
        auto* entry = cast<FontMapEntry>(element.get());
        if (!entry || !entry->GetEnabled()) continue;
        if (internalToExternal ? !entry->GetInternalToExternal() : !entry->GetExternalToInternal()) continue;
        if (RirizoReruzu::MatchString(internalToExternal ? entry->GetInternal() : entry->GetExternal(), name))
            return internalToExternal ? entry->GetExternal() : entry->GetInternal();
    }
    return const_cast<String*>(name);
}

}  // namespace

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

MutableArray* FontMap::get_pFontMap() { return state().list.get(); }

void FontMap::set_pFontMap(Ref<MutableArray> list) { state().list = std::move(list); }

bool FontMap::get_bEnabled() { return state().enabled; }

void FontMap::set_bEnabled(bool enabled) { state().enabled = enabled; }

void FontMap::Initialize() {
    FontMapState& s = state();
    if (s.list) return;
    s.list = RirizoReruzu::CreateArray();
    AddEntry(u"'courier new'"_s, u"Courier New"_s, true, false);
    AddEntry(u"hiragino mincho pron"_s, u"hiragino mincho pro"_s, true, false);
}

void FontMap::Uninitialize() {
    FontMapState& s = state();
    RirizoReruzu::EmptyArray(s.list);
    s.list.reset();
}

uint32_t FontMap::GetEntryCount() {
    Initialize();
    return RirizoReruzu::CountSafe(state().list);
}

FontMapEntry* FontMap::GetEntry(uint32_t index) {
    Initialize();
    return cast<FontMapEntry>(RirizoReruzu::GetObjectAtSafe(state().list, index));
}

FontMapEntry* FontMap::AddEntry(Ref<String> internal, Ref<String> external, bool internalToExternal,
                                bool externalToInternal) {
    Initialize();
    auto entry = make<FontMapEntry>(std::move(internal), std::move(external), internalToExternal, externalToInternal);
    RirizoReruzu::AddObjectToArray(state().list, entry, true);
    return entry.get();
}

void FontMap::DeleteEntry(uint32_t index) {
    Initialize();
    RirizoReruzu::RemoveObjectFromArrayByIndex(state().list, index);
}

bool FontMap::Enable(bool enabled) {
    Initialize();
    const bool previous = state().enabled;
    state().enabled = enabled;
    return previous;
}

Ref<String> FontMap::MapInternalToExternal(const String* name) { return mapName(name, true); }

Ref<String> FontMap::MapExternalToInternal(const String* name) { return mapName(name, false); }

}  // namespace tsr
