// The font-table entries that the formatting setters add when a run is given a font the file does
// not list yet.
#include "engine/formats/doc/DOCDocument.h"

namespace tsr {

namespace {

constexpr int16_t kFontTableNormalWeight = 400;

}  // namespace

uint32_t DOCDocument::AddFontTableEntry(const String* name) {
    Ref<FontTableEntry> entry = make<FontTableEntry>();
    entry->m_psString = name ? name->copy() : String::create(std::u16string());
    entry->m_nWeight = kFontTableNormalWeight;
    // A PANOSE record starts out naming a family; a generic entry names none.
    entry->m_pPanose->bFamilyType = 0;
    const uint32_t index = m_pFontTable->GetEntryCount();
    m_pFontTable->AddEntry(entry.get(), index);
    return index;
}

// The named fonts' family, character set and PANOSE data are not filled in yet: each adds the
// generic entry under its name, which is what a file that names an unknown font gets.
uint32_t DOCDocument::AddFontTableEntry_TimesNewRoman() {
    return AddFontTableEntry(String::literal(u"Times New Roman").get());
}
uint32_t DOCDocument::AddFontTableEntry_Arial() { return AddFontTableEntry(String::literal(u"Arial").get()); }
uint32_t DOCDocument::AddFontTableEntry_CourierNew() {
    return AddFontTableEntry(String::literal(u"Courier New").get());
}
uint32_t DOCDocument::AddFontTableEntry_Georgia() { return AddFontTableEntry(String::literal(u"Georgia").get()); }
uint32_t DOCDocument::AddFontTableEntry_TrebuchetMS() {
    return AddFontTableEntry(String::literal(u"Trebuchet MS").get());
}
uint32_t DOCDocument::AddFontTableEntry_Verdana() { return AddFontTableEntry(String::literal(u"Verdana").get()); }
uint32_t DOCDocument::AddFontTableEntry_Helvetica() { return AddFontTableEntry(String::literal(u"Helvetica").get()); }
uint32_t DOCDocument::AddFontTableEntry_HiraginoMinchoProN() {
    return AddFontTableEntry(String::literal(u"Hiragino Mincho ProN").get());
}

}  // namespace tsr
