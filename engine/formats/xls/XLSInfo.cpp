/*
 * Looks up and extends the record tables of one workbook stream, and converts file codes for
 * colours and alignment to the model's and back. Fonts, shared formulas and output strings enter
 * through the Add methods; the other lookups work on whatever the tables hold at the time of the
 * call. The Find methods answer a missing entry with null, so callers have to check. The palette
 * and external-sheet records stay as raw bytes, and their stored counts are cut to the bytes
 * present on each read. The default palette is static and shared between XLSInfo objects, while
 * the tables belong to one object.
 */
#include "engine/formats/xls/XLSInfo.h"

#include <algorithm>
#include <cstring>

#include "engine/formats/xls/XLSRecord.h"
#include "engine/formats/xls/XLSRichStringHeader.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/spreadsheet/WorkbookStyles.h"
#include "platform/foundation/Exception.h"

namespace tsr {

namespace {

// The longest text one shared-string entry can hold: the entry's count is read back as a signed
// 16-bit number by other readers, and longer cell texts are not allowed by the format.
constexpr uint32_t kMaxSSTEntryCharacters = 32767;

// The published default colours of a BIFF8 workbook, for indices 8 to 63.
constexpr uint32_t kDefaultPalette[56] = {
    0x000000FF, 0xFFFFFFFF, 0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFF00FF, 0xFF00FFFF, 0x00FFFFFF,
    0x800000FF, 0x008000FF, 0x000080FF, 0x808000FF, 0x800080FF, 0x008080FF, 0xC0C0C0FF, 0x808080FF,
    0x9999FFFF, 0x993366FF, 0xFFFFCCFF, 0xCCFFFFFF, 0x660066FF, 0xFF8080FF, 0x0066CCFF, 0xCCCCFFFF,
    0x000080FF, 0xFF00FFFF, 0xFFFF00FF, 0x00FFFFFF, 0x800080FF, 0x800000FF, 0x008080FF, 0x0000FFFF,
    0x00CCFFFF, 0xCCFFFFFF, 0xCCFFCCFF, 0xFFFF99FF, 0x99CCFFFF, 0xFF99CCFF, 0xCC99FFFF, 0xFFCC99FF,
    0x3366FFFF, 0x33CCCCFF, 0x99CC00FF, 0xFFCC00FF, 0xFF9900FF, 0xFF6600FF, 0x666699FF, 0x969696FF,
    0x003366FF, 0x339966FF, 0x003300FF, 0x333300FF, 0x993300FF, 0x993366FF, 0x333399FF, 0x333333FF,
};

// Owned through this raw pointer: null until GetDefaultColorPalette builds it or the setter
// installs one, and freed by CleanupDefaultColorPalette.
std::vector<uint32_t>* s_pColaDefaultColorPalette = nullptr;

}  // namespace

// --- FontRecord, FormatRecord, SupportingWorkbook ------------------------------------------------

FontRecord::FontRecord(bool bold, bool italic, int32_t underlineStyle, bool strikethrough, uint16_t colorIndex)
    : m_wColorIndex(colorIndex),
      m_bBold(bold),
      m_bItalic(italic),
      m_iUnderlineStyle(underlineStyle),
      m_bStrikethrough(strikethrough) {}

// A null format leaves m_psFormat null; otherwise the record holds its own copy of the string.
FormatRecord::FormatRecord(uint16_t index, const String* format)
    : m_wFormatIndexCode(index), m_psFormat(format ? format->copy() : Ref<String>()) {}

SupportingWorkbook::SupportingWorkbook(const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    if (record.GetLength() > 0) m_pSupBook.assign(body, body + length);
    // A short body leaves the missing fields at 0. With 3 bytes m_wCTab is read but m_wCCH stays
    // 0, so IsSelf answers false.
    if (record.Has(2)) m_wCTab = record.WordAt(0);
    if (record.Has(4)) m_wCCH = record.WordAt(2);
}

bool SupportingWorkbook::IsSelf() const { return m_wCCH == 0x0401; }

// --- XLSInfo ------------------------------------------------------------------------------------

XLSInfo::XLSInfo(Workbook* workbook, WorkbookUIInfo* uiInfo) : m_pWorkbook(workbook), m_pUIInfo(uiInfo) {
    // Created up front, so the styles object exists before any record is handled.
    m_formats.m_pStyles = make<WorkbookStyles>();
}

// Defaulted here, where WorkbookStyles.h is included; the header only forward-declares that type.
XLSInfo::~XLSInfo() = default;

XFRecord* XLSInfo::FindXFRecordByIndex(uint16_t index) const {
    return index < m_formats.m_pXFTable.size() ? m_formats.m_pXFTable[index].get() : nullptr;
}

// The table is not ordered by XF index, so this is a linear search on the index stored in each
// record; the first match wins.
XFExtRecord* XLSInfo::FindXFExtRecord(uint16_t xfIndex) const {
    for (const auto& record : m_formats.m_pXFExtTable)
        if (record && record->m_wXFIndex == xfIndex) return record.get();
    return nullptr;
}

// The format index is the slot number itself. Null means either an index past the end or an empty
// slot.
FormatRecord* XLSInfo::FindFormatRecordByIndex(uint16_t index) const {
    return index < m_formats.m_pFormatTable.size() ? m_formats.m_pFormatTable[index].get() : nullptr;
}

uint32_t XLSInfo::AddFontRecord(Ref<FontRecord> font) {
    // Font index 4 does not exist in the format: the fifth font read is index 5.
    if (m_formats.m_pFontTable.size() == 4) m_formats.m_pFontTable.emplace_back();
    m_formats.m_pFontTable.push_back(std::move(font));
    // Taken after the push, so the gap is counted: the fifth font finds 4 entries, the null slot
    // makes 5, the push makes 6, and the result is 5.
    return static_cast<uint32_t>(m_formats.m_pFontTable.size() - 1);
}

FontRecord* XLSInfo::FindFontRecordByIndex(uint16_t index) const {
    return index < m_formats.m_pFontTable.size() ? m_formats.m_pFontTable[index].get() : nullptr;
}

// Matches on every listed property at once and returns the first such font. The stored
// m_wFontIndex plays no part in the comparison.
FontRecord* XLSInfo::FindFontRecord(const String* name, int32_t size, uint8_t family, uint8_t charSet, bool bold,
                                    bool italic, int32_t underlineStyle, bool strikethrough,
                                    uint16_t colorIndex) const {
    for (const auto& font : m_formats.m_pFontTable) {
        // Slot 4 is null once a fifth font has been added.
        if (!font) continue;
        if (font->m_iFontSize == size && font->m_cbFamily == family && font->m_cbCharSet == charSet &&
            font->m_bBold == bold && font->m_bItalic == italic && font->m_iUnderlineStyle == underlineStyle &&
            font->m_bStrikethrough == strikethrough && font->m_wColorIndex == colorIndex &&
            RirizoReruzu::MatchString(font->m_psFontName_.get(), name))
            return font.get();
    }
    return nullptr;
}

// --- colours -------------------------------------------------------------------------------------

namespace {

// The colours a PALETTE body really holds: its count, cut to the entries present.
uint32_t PaletteEntries(const std::vector<uint8_t>& palette) {
    const LittleEndianReader body(palette);
    // Without this check a body under 2 bytes would have no count to read, and the subtraction
    // below would go under zero.
    if (!body.Has(2)) return 0;
    // A body of 12 bytes that claims 56 colours gives min(56, (12 - 2) / 4) = 2.
    return std::min<uint32_t>(body.WordAt(0), (body.GetLength() - 2) / 4);
}

// The caller must keep entry below PaletteEntries, as nothing is checked here. Entries are 4 bytes
// after the 2-byte count; the fourth byte is ignored and alpha is set opaque, so 33 66 99 00
// becomes 0x336699FF.
uint32_t PaletteColor(const std::vector<uint8_t>& palette, uint32_t entry) {
    const uint8_t* p = palette.data() + 2 + 4 * entry;
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | 0xFF;
}

}  // namespace

// The two system indices must be tested first: 0x40 - 8 is 56, past the 56 default colours, so
// both would otherwise come out black under the default palette.
uint32_t XLSInfo::GetColor(uint16_t colorIndex) const {
    if (colorIndex == 0x40) return 0x000000FF;  // system foreground
    if (colorIndex == 0x41) return 0xFFFFFF00;  // system background
    const std::vector<uint32_t>& defaults = *GetDefaultColorPalette();
    // Indices 0 to 7 use the first eight default colours even when the workbook has its own
    // palette.
    if (colorIndex < 8) return colorIndex < defaults.size() ? defaults[colorIndex] : 0x000000FF;
    uint32_t entry = static_cast<uint16_t>(colorIndex - 8);
    // A workbook palette replaces the defaults entirely: an index beyond its entries is black, not
    // the default colour of that index.
    if (m_formats.m_bHasColorPalette)
        return entry < PaletteEntries(m_formats.m_pColorPalette) ? PaletteColor(m_formats.m_pColorPalette, entry)
                                                                 : 0x000000FF;
    return entry < defaults.size() ? defaults[entry] : 0x000000FF;
}

// Exact match only; 0xFFFF means the colour is not in the palette in use, and no nearest colour is
// sought.
uint16_t XLSInfo::GetColorIndex(uint32_t color) const {
    // The system background colour maps to index 1, which GetColor reads as opaque white.
    if (color == 0xFFFFFF00) return 1;
    if (m_formats.m_bHasColorPalette) {
        uint32_t count = PaletteEntries(m_formats.m_pColorPalette);
        for (uint32_t i = 0; i < count; ++i)
            if (PaletteColor(m_formats.m_pColorPalette, i) == color) return static_cast<uint16_t>(i + 8);
        return 0xFFFF;
    }
    const std::vector<uint32_t>& defaults = *GetDefaultColorPalette();
    // The default palette repeats some colours and the lowest index wins: 0x000080FF sits at
    // entries 10 and 24, and the result is 18.
    for (size_t i = 0; i < defaults.size(); ++i)
        if (defaults[i] == color) return static_cast<uint16_t>(i + 8);
    return 0xFFFF;
}

// Built on the first call and then reused. The pointer is good until the palette is cleaned up or
// replaced.
const std::vector<uint32_t>* XLSInfo::GetDefaultColorPalette() {
    if (!s_pColaDefaultColorPalette)
        s_pColaDefaultColorPalette = new std::vector<uint32_t>(std::begin(kDefaultPalette), std::end(kDefaultPalette));
    return s_pColaDefaultColorPalette;
}

void XLSInfo::CleanupDefaultColorPalette() {
    delete s_pColaDefaultColorPalette;
    // Cleared so that a later GetDefaultColorPalette builds a new table instead of returning freed
    // memory, and a second cleanup deletes null, which does nothing.
    s_pColaDefaultColorPalette = nullptr;
}

// Unlike GetDefaultColorPalette this never builds the table, so it can return null.
std::vector<uint32_t>* XLSInfo::get_pColaDefaultColorPalette() { return s_pColaDefaultColorPalette; }

// The vector must come from new, because CleanupDefaultColorPalette deletes it. Setting null makes
// the next GetDefaultColorPalette build the standard table.
void XLSInfo::set_pColaDefaultColorPalette(std::vector<uint32_t>* palette) { s_pColaDefaultColorPalette = palette; }

// --- alignment and line styles -------------------------------------------------------------------

int32_t XLSInfo::GetVAlign(uint16_t fileCode) {
    // Justified and distributed have no model code: they read as bottom, the format's default.
    return fileCode <= 1 ? fileCode : 2;
}

// Any model code other than 0 or 1, negative ones included, is written as 2 (bottom).
uint16_t XLSInfo::GetVAlignIndex(int32_t modelCode) {
    return (modelCode == 0 || modelCode == 1) ? static_cast<uint16_t>(modelCode) : 2;
}

// Codes without a case here, such as 5 (justify), read as 0 (general).
int32_t XLSInfo::GetHAlign(uint16_t fileCode) {
    switch (fileCode) {
        case 1: return 3;  // left
        case 2: return 1;  // centre
        case 3: return 2;  // right
        default: return 0;
    }
}

// The inverse of GetHAlign for the three codes it knows: file code 2 reads as 1, and 1 is written
// back as 2.
uint16_t XLSInfo::GetHAlignIndex(int32_t modelCode) {
    switch (modelCode) {
        case 1: return 2;
        case 2: return 3;
        case 3: return 1;
        default: return 0;
    }
}

int32_t XLSInfo::GetBorderStyle(int32_t fileLineStyle) { return XLSHelper::BorderTypeFromBorderStyle(fileLineStyle); }

int32_t XLSInfo::GetLineStyle(int32_t modelLineStyle) { return XLSHelper::BorderStyleFromBorderType(modelLineStyle); }

// --- shared strings for output -------------------------------------------------------------------

uint32_t XLSInfo::AddSSTEntry(const String* text) {
    // Null is refused, while an empty string is accepted and gets an entry of zero characters.
    if (!text) throw Exception("Error", "Error");
    const std::u16string& units = text->u16();
    uint32_t count = std::min<uint32_t>(text->length(), kMaxSSTEntryCharacters);
    // A cut that would leave half of a surrogate pair drops the whole character.
    if (count < text->length() && count > 0 && units[count - 1] >= 0xD800 && units[count - 1] <= 0xDBFF) --count;

    // The first entry needs room for the two 4-byte counts in front; they start at 0, which also
    // makes the first index 0.
    if (m_sharedStrings.m_sst.size() < 8) m_sharedStrings.m_sst.assign(8, 0);
    LittleEndianAppender table(m_sharedStrings.m_sst);
    // The count is in UTF-16 units. For "Hi" as first text the table grows from 8 to 15 bytes: 2
    // for the count, 1 for the flags, 4 for the characters.
    table.AppendWord(static_cast<uint16_t>(count));
    table.AppendByte(XLSRichStringHeader::kWideCharacters);
    table.AppendCharacters(std::u16string_view(units).substr(0, count), true);
    // The total and the unique count in front of the entries: every entry is used once.
    const uint32_t index = LittleEndianReader(m_sharedStrings.m_sst).DWordAt(0);
    // The old total is the new entry's index, so both counts become index + 1. Equal texts are not
    // merged: adding one twice gives two entries.
    table.PutDWordAt(0, index + 1);
    table.PutDWordAt(4, index + 1);
    return index;
}

// --- external sheets -----------------------------------------------------------------------------

uint16_t XLSInfo::GetXTICount() const {
    // Entries are 6 bytes each after a 2-byte count. A 16-byte record that claims 5 entries gives
    // min(5, 14 / 6) = 2.
    if (!m_names.m_bHasExternSheet || m_names.m_pExternSheet.size() < 2) return 0;
    uint32_t present = static_cast<uint32_t>((m_names.m_pExternSheet.size() - 2) / 6);
    return static_cast<uint16_t>(std::min<uint32_t>(LittleEndianReader(m_names.m_pExternSheet).WordAt(0), present));
}

// Any output pointer may be null. The outputs are zeroed before the range check, so a false result
// leaves zeros and not old values.
bool XLSInfo::GetXTI(uint32_t index, uint16_t* supBook, uint16_t* firstSheet, uint16_t* lastSheet) const {
    if (supBook) *supBook = 0;
    if (firstSheet) *firstSheet = 0;
    if (lastSheet) *lastSheet = 0;
    if (index >= GetXTICount()) return false;
    const LittleEndianReader entries(m_names.m_pExternSheet);
    // Entry 2 starts at byte 14, with its three words at 14, 16 and 18.
    const uint64_t at = 2 + 6 * static_cast<uint64_t>(index);
    if (supBook) *supBook = entries.WordAt(at);
    if (firstSheet) *firstSheet = entries.WordAt(at + 2);
    if (lastSheet) *lastSheet = entries.WordAt(at + 4);
    return true;
}

// An index outside the table, or a null slot, counts as not this workbook.
bool XLSInfo::IsSupBookThis(uint16_t supBookIndex) const {
    if (supBookIndex >= m_names.m_pSupportingWorkbooks.size() || !m_names.m_pSupportingWorkbooks[supBookIndex])
        return false;
    return m_names.m_pSupportingWorkbooks[supBookIndex]->IsSelf();
}

// --- shared formulas -----------------------------------------------------------------------------

SharedExpression* XLSInfo::FindSharedExpression(uint16_t row, uint16_t column) const {
    // The bounds are inclusive, and where ranges overlap the one added first wins. The table keeps
    // its reference; the caller gets a plain pointer.
    for (const auto& expression : m_currentSheet.m_pSharedExpressions) {
        if (expression->m_wRowFirst <= row && row <= expression->m_wRowLast && expression->m_cbColFirst <= column &&
            column <= expression->m_cbColLast)
            return expression.get();
    }
    return nullptr;
}

void XLSInfo::AddSharedExpression(uint16_t firstRow, uint16_t lastRow, uint8_t firstColumn, uint8_t lastColumn,
                                  const uint8_t* tokens, uint32_t tokensLength, uint32_t offset, uint16_t length,
                                  int32_t remainingUses) {
    auto expression = make<SharedExpression>();
    expression->m_wRowFirst = firstRow;
    expression->m_wRowLast = lastRow;
    expression->m_cbColFirst = firstColumn;
    expression->m_cbColLast = lastColumn;
    // The length comes from the record: never copy past the bytes the record has.
    uint32_t available = (tokens && offset < tokensLength) ? tokensLength - offset : 0;
    // With 20 token bytes, offset 15 and length 10, only 5 are copied. The cast cannot lose bits,
    // since length is itself 16-bit.
    uint16_t copied = static_cast<uint16_t>(std::min<uint32_t>(length, available));
    if (copied > 0) expression->m_pSharedExpression.assign(tokens + offset, tokens + offset + copied);
    // Stores the number of bytes really copied, so it agrees with the vector's size. With no bytes
    // available the range is still added, with empty tokens.
    expression->m_wSharedExpressionLength = copied;
    expression->m_iSharedFormulaRecords = remainingUses;
    m_currentSheet.m_pSharedExpressions.push_back(std::move(expression));
}

// Finds the entry by address, not by range; a pointer that is not in the table changes nothing.
// Erasing drops the table's reference, so the caller should not use the pointer afterwards unless
// it holds a Ref.
void XLSInfo::DeleteSharedExpression(SharedExpression* expression) {
    auto it = std::find_if(m_currentSheet.m_pSharedExpressions.begin(), m_currentSheet.m_pSharedExpressions.end(),
                           [expression](const Ref<SharedExpression>& e) { return e.get() == expression; });
    if (it != m_currentSheet.m_pSharedExpressions.end()) m_currentSheet.m_pSharedExpressions.erase(it);
}

}  // namespace tsr
