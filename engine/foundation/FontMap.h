#pragma once
// Translation of font names between those used inside documents ("internal") and those of the
// fonts on the device ("external"): a process-wide list of pairs, each usable in one or both
// directions and switchable on and off. Used from the main thread only.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class FontMapEntry : public Object {
public:
    // The names are kept as given (not copied); the entry starts enabled.
    FontMapEntry(Ref<String> internal, Ref<String> external, bool internalToExternal, bool externalToInternal);

    bool GetEnabled() const { return m_bEnabled; }
    bool SetEnabled(bool enabled);  // returns the previous value
    String* GetInternal() const { return m_psInternal.get(); }
    String* GetExternal() const { return m_psExternal.get(); }
    bool GetInternalToExternal() const { return m_bInternalToExternal; }
    bool GetExternalToInternal() const { return m_bExternalToInternal; }

private:
    Ref<String> m_psInternal;
    Ref<String> m_psExternal;
    bool m_bInternalToExternal;
    bool m_bExternalToInternal;
    bool m_bEnabled = true;
};

class FontMap {
public:
    FontMap() = delete;

    // Raw access to the class-level values; they do not build the list.
    static MutableArray* get_pFontMap();
    static void set_pFontMap(Ref<MutableArray> list);
    static bool get_bEnabled();
    static void set_bEnabled(bool enabled);

    // Builds the list with its two built-in entries when there is none. Every operation below
    // calls it first.
    static void Initialize();
    // Drops the list; the next operation rebuilds the built-in entries.
    static void Uninitialize();
    static uint32_t GetEntryCount();
    static FontMapEntry* GetEntry(uint32_t index);  // borrowed; null when out of range
    static FontMapEntry* AddEntry(Ref<String> internal, Ref<String> external, bool internalToExternal,
                                  bool externalToInternal);  // borrowed; the list keeps it
    static void DeleteEntry(uint32_t index);
    // Stores the class-level flag and returns its previous value. The flag does not take part
    // in the mapping.
    static bool Enable(bool enabled);
    // The name of the first enabled entry for that direction whose other name matches;
    // name itself when none does.
    static Ref<String> MapInternalToExternal(const String* name);
    static Ref<String> MapExternalToInternal(const String* name);

private:
    static Ref<String> mapName(const String* name, bool internalToExternal);

    static inline Ref<MutableArray> s_pFontMap;
    static inline bool s_bEnabled = true;
};

}  // namespace tsr
