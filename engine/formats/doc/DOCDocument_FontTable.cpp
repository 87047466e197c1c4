// The font-table entries that a new file's table is filled with and that the formatting setters
// add when a run is given a font the file does not list yet. The fixed fonts carry the family,
// pitch, character set, PANOSE classification and signature that readers use to pick a
// substitute where the font itself is missing.
#include <algorithm>
#include <array>

#include "engine/formats/doc/DOCDocument.h"

namespace tsr {

namespace {

constexpr int16_t kFontTableNormalWeight = 400;
// Longer names are cut: the readers of the format keep a font name in 32 units with its
// terminator.
constexpr size_t kFontTableMostNameUnits = 31;

struct FixedFontEntry {
    const char16_t* name;
    uint16_t prq;
    bool trueType;
    uint16_t ff;
    uint8_t chs;
    std::array<uint8_t, 10> panose;
    std::array<uint32_t, 6> signature;
};

// clang-format off
constexpr FixedFontEntry kFixedFontTimesNewRoman = {u"Times New Roman", 2, true, 1, 0,
    {0x02, 0x02, 0x06, 0x03, 0x05, 0x04, 0x05, 0x02, 0x03, 0x04},
    {0x20007A87, 0x80000000, 0x00000008, 0x00000000, 0x000001FF, 0x00000000}};
constexpr FixedFontEntry kFixedFontSymbol = {u"Symbol", 2, true, 1, 2,
    {0x05, 0x05, 0x01, 0x02, 0x01, 0x07, 0x06, 0x02, 0x05, 0x07},
    {0x00000000, 0x10000000, 0x00000000, 0x00000000, 0x80000000, 0x00000000}};
constexpr FixedFontEntry kFixedFontArial = {u"Arial", 2, true, 2, 0,
    {0x02, 0x0B, 0x06, 0x04, 0x02, 0x02, 0x02, 0x02, 0x02, 0x04},
    {0x20007A87, 0x80000000, 0x00000008, 0x00000000, 0x000001FF, 0x00000000}};
constexpr FixedFontEntry kFixedFontCambria = {u"Cambria", 2, true, 1, 0,
    {0x02, 0x04, 0x05, 0x03, 0x05, 0x04, 0x06, 0x03, 0x02, 0x04},
    {0xA00002EF, 0x4000004B, 0x00000000, 0x00000000, 0x0000009F, 0x00000000}};
constexpr FixedFontEntry kFixedFontCourierNew = {u"Courier New", 1, true, 3, 0,
    {0x02, 0x07, 0x03, 0x09, 0x02, 0x02, 0x05, 0x02, 0x04, 0x04},
    {0xE0002AFF, 0xC0007843, 0x00000009, 0x00000000, 0x000001FF, 0x00000000}};
constexpr FixedFontEntry kFixedFontMonotypeCorsiva = {u"Monotype Corsiva", 2, true, 4, 0,
    {0x03, 0x01, 0x01, 0x01, 0x01, 0x02, 0x01, 0x01, 0x01, 0x01},
    {0x00000287, 0x00000000, 0x00000000, 0x00000000, 0x0000009F, 0x00000000}};
constexpr FixedFontEntry kFixedFontTahoma = {u"Tahoma", 2, true, 2, 0,
    {0x02, 0x0B, 0x06, 0x04, 0x03, 0x05, 0x04, 0x04, 0x02, 0x04},
    {0xE1002AFF, 0xC000605B, 0x00000029, 0x00000000, 0x000101FF, 0x00000000}};
constexpr FixedFontEntry kFixedFontWingdings = {u"Wingdings", 2, true, 0, 2,
    {0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x00000000, 0x10000000, 0x00000000, 0x00000000, 0x80000000, 0x00000000}};
constexpr FixedFontEntry kFixedFontGeorgia = {u"Georgia", 2, true, 1, 0,
    {0x02, 0x04, 0x05, 0x02, 0x05, 0x04, 0x05, 0x02, 0x03, 0x03},
    {0x00000287, 0x00000000, 0x00000000, 0x00000000, 0x0000009F, 0x00000000}};
constexpr FixedFontEntry kFixedFontTrebuchetMS = {u"Trebuchet MS", 2, true, 2, 0,
    {0x02, 0x0B, 0x06, 0x03, 0x02, 0x02, 0x02, 0x02, 0x02, 0x04},
    {0x00000287, 0x00000000, 0x00000000, 0x00000000, 0x0000009F, 0x00000000}};
constexpr FixedFontEntry kFixedFontVerdana = {u"Verdana", 2, true, 2, 0,
    {0x02, 0x0B, 0x06, 0x04, 0x03, 0x05, 0x04, 0x04, 0x02, 0x04},
    {0xA10006FF, 0x4000205B, 0x00000010, 0x00000000, 0x0000019F, 0x00000000}};
constexpr FixedFontEntry kFixedFontCalibri = {u"Calibri", 2, true, 2, 0,
    {0x02, 0x0F, 0x05, 0x02, 0x02, 0x02, 0x04, 0x03, 0x02, 0x04},
    {0xA00002EF, 0x4000207B, 0x00000000, 0x00000000, 0x0000009F, 0x00000000}};
constexpr FixedFontEntry kFixedFontHelvetica = {u"Helvetica", 2, false, 2, 0,
    {0x02, 0x0B, 0x06, 0x04, 0x02, 0x02, 0x02, 0x02, 0x02, 0x04},
    {0x00000003, 0x00000000, 0x00000000, 0x00000000, 0x00000001, 0x00000000}};
constexpr FixedFontEntry kFixedFontHiraginoMinchoProN = {u"Hiragino Mincho ProN", 0, false, 0, 0,
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x00000003, 0x00000000, 0x00000000, 0x00000000, 0x00000001, 0x00000000}};
// clang-format on

void setFontTablePanose(Panose* panose, const std::array<uint8_t, 10>& bytes) {
    panose->bFamilyType = bytes[0];
    panose->bSerifStyle = bytes[1];
    panose->bWeight = bytes[2];
    panose->bProportion = bytes[3];
    panose->bContrast = bytes[4];
    panose->bStrokeVariation = bytes[5];
    panose->bArmStyle = bytes[6];
    panose->bLetterform = bytes[7];
    panose->bMidline = bytes[8];
    panose->bHeight = bytes[9];
}

// Appended without looking for an entry of the same name: the callers look first.
uint32_t appendFontTableEntry(STTB_FontTable* table, Ref<FontTableEntry> entry) {
    const uint32_t index = table->GetEntryCount();
    table->AddEntry(entry.get(), index);
    return index;
}

uint32_t addFixedFontTableEntry(STTB_FontTable* table, const FixedFontEntry& font) {
    Ref<FontTableEntry> entry = make<FontTableEntry>();
    entry->m_psString = String::literal(font.name);
    entry->m_usPRQ = font.prq;
    entry->m_bTrueType = font.trueType;
    entry->m_usFF = font.ff;
    entry->m_nWeight = kFontTableNormalWeight;
    entry->m_cbChs = font.chs;
    entry->m_cbIxchSzAlt = 0;
    setFontTablePanose(entry->m_pPanose.get(), font.panose);
    std::array<uint8_t, FontTableEntry::kSignatureLength> signature{};
    for (size_t i = 0; i < font.signature.size(); ++i)
        for (size_t b = 0; b < 4; ++b) signature[4 * i + b] = uint8_t(font.signature[i] >> (8 * b));
    entry->m_pFontSignature = signature;
    return appendFontTableEntry(table, std::move(entry));
}

}  // namespace

Ref<String> DOCDocument::FontTableEntryName(const String* name) {
    if (!name) return String::create(std::u16string());
    const std::u16string& units = name->u16();
    size_t kept = std::min(units.size(), kFontTableMostNameUnits);
    // Never half of a surrogate pair.
    if (kept < units.size() && kept > 0 && units[kept - 1] >= 0xD800 && units[kept - 1] < 0xDC00) --kept;
    return String::create(units.substr(0, kept));
}

uint32_t DOCDocument::AddFontTableEntry(const String* name) {
    Ref<FontTableEntry> entry = make<FontTableEntry>();
    entry->m_psString = FontTableEntryName(name);
    entry->m_nWeight = kFontTableNormalWeight;
    // A PANOSE record starts out naming a family; a bare entry names none (all ten bytes 0).
    setFontTablePanose(entry->m_pPanose.get(), {});
    // The signature stays absent, which writes 24 zero bytes.
    return appendFontTableEntry(m_pFontTable.get(), std::move(entry));
}

uint32_t DOCDocument::AddFontTableEntry_TimesNewRoman() {
    return addFixedFontTableEntry(m_pFontTable.get(), kFixedFontTimesNewRoman);
}
uint32_t DOCDocument::AddFontTableEntry_Symbol() {
    return addFixedFontTableEntry(m_pFontTable.get(), kFixedFontSymbol);
}
uint32_t DOCDocument::AddFontTableEntry_Arial() { return addFixedFontTableEntry(m_pFontTable.get(), kFixedFontArial); }
uint32_t DOCDocument::AddFontTableEntry_Cambria() {
    return addFixedFontTableEntry(m_pFontTable.get(), kFixedFontCambria);
}
uint32_t DOCDocument::AddFontTableEntry_CourierNew() {
    return addFixedFontTableEntry(m_pFontTable.get(), kFixedFontCourierNew);
}
uint32_t DOCDocument::AddFontTableEntry_MonotypeCorsiva() {
    return addFixedFontTableEntry(m_pFontTable.get(), kFixedFontMonotypeCorsiva);
}
uint32_t DOCDocument::AddFontTableEntry_Tahoma() {
    return addFixedFontTableEntry(m_pFontTable.get(), kFixedFontTahoma);
}
uint32_t DOCDocument::AddFontTableEntry_Wingdings() {
    return addFixedFontTableEntry(m_pFontTable.get(), kFixedFontWingdings);
}
uint32_t DOCDocument::AddFontTableEntry_Georgia() {
    return addFixedFontTableEntry(m_pFontTable.get(), kFixedFontGeorgia);
}
uint32_t DOCDocument::AddFontTableEntry_TrebuchetMS() {
    return addFixedFontTableEntry(m_pFontTable.get(), kFixedFontTrebuchetMS);
}
uint32_t DOCDocument::AddFontTableEntry_Verdana() {
    return addFixedFontTableEntry(m_pFontTable.get(), kFixedFontVerdana);
}
uint32_t DOCDocument::AddFontTableEntry_Calibri() {
    return addFixedFontTableEntry(m_pFontTable.get(), kFixedFontCalibri);
}
uint32_t DOCDocument::AddFontTableEntry_Helvetica() {
    return addFixedFontTableEntry(m_pFontTable.get(), kFixedFontHelvetica);
}
uint32_t DOCDocument::AddFontTableEntry_HiraginoMinchoProN() {
    return addFixedFontTableEntry(m_pFontTable.get(), kFixedFontHiraginoMinchoProN);
}

}  // namespace tsr
