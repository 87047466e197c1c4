// The records of the workbook globals, the file's strings and the shared string table with its
// CONTINUE records.
#include <algorithm>
#include <cstring>
#include <new>

#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/formats/xls/XLSRecord.h"
#include "engine/formats/xls/XLSWorkbookRecords.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "platform/foundation/Exception.h"

namespace tsr::XLSReaderWriter {

namespace {

uint16_t Word(const uint8_t* bytes, uint32_t offset) {
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}
uint32_t DWord(const uint8_t* bytes, uint32_t offset) {
    return static_cast<uint32_t>(bytes[offset]) | (static_cast<uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<uint32_t>(bytes[offset + 2]) << 16) | (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}
bool Has(uint32_t length, uint64_t offset, uint64_t count) { return offset + count <= length; }

// Bytes of an SST entry's header: count, option byte, run count, phonetic size.
uint32_t EntryHeaderLength(uint8_t options) { return 3 + ((options & 0x08) ? 2 : 0) + ((options & 0x04) ? 4 : 0); }

// A name whose length byte is at countOffset and whose string follows it; null when the body is
// too short for the length byte.
Ref<String> ReadCountedName(XLSInfo* info, const uint8_t* body, uint32_t length, uint32_t countOffset) {
    if (!Has(length, countOffset, 1)) return nullptr;
    uint32_t used = 0;
    return ReadUnicodeStringOfLength(info->GetBiffVersion(), body, length, countOffset + 1, body[countOffset], &used);
}

}  // namespace

// ---- global records -------------------------------------------------------------------------------

bool HandleHeaderRecord(XLSInfo* info, Workbook* workbook, uint16_t recordNumber, uint8_t** bodyHandle, uint32_t length,
                        ErrorOb* error) {
    if (!info || !workbook || !bodyHandle) return false;
    const uint8_t* body = *bodyHandle;
    if (!body) length = 0;
    bool result = true;
    try {
        switch (recordNumber) {
            case 0x0017:  // EXTERNSHEET
                info->m_pExternSheet.assign(body, body + length);
                info->m_bHasExternSheet = true;
                break;
            case 0x0018:  // NAME: the length byte at 3, the token length at 4, the string at 14
                if (!Has(length, 14, 0)) {
                    // Formulas refer to names by position: a broken one still takes its place.
                    info->m_pNames.push_back(String::create(std::u16string()));
                    info->m_pNameFormulas.emplace_back();
                } else {
                    uint32_t used = 0;
                    info->m_pNames.push_back(
                        ReadUnicodeStringOfLength(info->GetBiffVersion(), body, length, 14, body[3], &used));
                    // The tokens follow the name; those the body does not hold are left out.
                    const uint64_t start = 14ull + used;
                    const uint64_t end = std::min<uint64_t>(start + Word(body, 4), length);
                    std::vector<uint8_t> tokens;
                    if (start < end) tokens.assign(body + start, body + end);
                    info->m_pNameFormulas.push_back(std::move(tokens));
                }
                break;
            case 0x0022:  // DATEMODE
                if (Has(length, 0, 2)) info->m_b1904DateSystem = Word(body, 0) == 1;
                break;
            case 0x0023:  // EXTERNNAME
                if (!info->m_pSupportingWorkbooks.empty() && info->m_pSupportingWorkbooks.back()->m_wCCH == 0x3A01 &&
                    Has(length, 0, 7) && (body[0] & 0x18) == 0) {
                    if (Ref<String> name = ReadCountedName(info, body, length, 6))
                        info->m_pExternalNames.push_back(name);
                }
                break;
            case 0x002F:  // FILEPASS
                result = HandleFilePass(info, workbook, body, length, error);
                break;
            case 0x0031:  // FONT
                result = HandleFontRecord(info, workbook, body, length);
                break;
            case 0x003C:  // CONTINUE
                result = HandleContinue(info, workbook, body, length);
                break;
            case 0x003D:  // WINDOW1
                result = ParseWindow1(info, body, length);
                break;
            case 0x0042: {  // CODEPAGE: read, but texts never depend on it
                CodePage codePage;
                uint32_t position = 0;
                codePage.ReadFromData(body, length, position);
                break;
            }
            case 0x0085:  // BOUNDSHEET
                result = HandleBoundSheet(info, workbook, body, length);
                break;
            case 0x008C: {  // COUNTRY
                Country country;
                uint32_t position = 0;
                if (country.ReadFromData(body, length, position)) workbook->SetCountry(country.iCountryWinIni);
                break;
            }
            case 0x0092:  // PALETTE
                info->m_pColorPalette.assign(body, body + length);
                info->m_bHasColorPalette = true;
                break;
            case 0x00E0:  // XF
                result = HandleXF(info, workbook, bodyHandle, length);
                break;
            case 0x00FC:  // SST
                info->m_sst.insert(info->m_sst.end(), body, body + length);
                info->m_dwSSTLastEntryOffset = 8;
                break;
            case 0x01AE:  // SUPBOOK
                info->m_pSupportingWorkbooks.push_back(make<SupportingWorkbook>(body, length));
                break;
            case 0x0293:  // STYLE
                result = HandleStyle(info, workbook, body, length);
                break;
            case 0x041E:  // FORMAT
                result = HandleFormat(info, workbook, body, length);
                break;
            case 0x087D:  // XFEXT
                result = HandleXFExt(info, workbook, body, length);
                break;
            case 0x088C: {  // COMPAT12: read and dropped
                Compat12 compat;
                uint32_t position = 0;
                compat.ReadFromData(body, length, position);
                break;
            }
            default:  // PASSWORD, FNGROUPCOUNT, USESELFS, BOOKEXT, XFCRC, TABLESTYLES, STYLEEXT, THEME, ...
                break;
        }
    } catch (const Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (recordNumber != 0x003C) info->m_wPrevRecordNumber = recordNumber;
    return result;
}

bool HandleBoundSheet(XLSInfo* info, Workbook* workbook, const uint8_t* body, uint32_t length) {
    if (!info || !workbook || !body) return false;
    const uint32_t minimum = info->GetBiffVersion() >= 0x0600 ? 8 : 6;
    if (length <= minimum) return false;
    if (body[5] != 0) return true;  // a chart, macro sheet or module: no worksheet
    Ref<String> name = ReadCountedName(info, body, length, 6);
    if (!name) return false;
    workbook->DoCreateWorksheet(name.get(), 0, 0, true);
    return true;
}

bool ParseWindow1(XLSInfo* info, const uint8_t* body, uint32_t length) {
    if (info && info->m_pUIInfo && body && Has(length, 10, 2)) info->m_pUIInfo->m_uiSelectedTab = Word(body, 10);
    return true;
}

// ---- strings --------------------------------------------------------------------------------------

Ref<String> ReadUnicodeStringOfLength(uint16_t version, const uint8_t* bytes, uint32_t length, uint32_t offset,
                                      uint32_t count, uint32_t* bytesUsed) {
    if (version >= 0x0600) return ReadBiff8UnicodeStringOfLength(bytes, length, offset, count, bytesUsed);
    if (bytesUsed) *bytesUsed = count;
    if (!bytes || !Has(length, offset, count)) return String::create(std::u16string());
    std::u16string text(count, u'\0');
    for (uint32_t i = 0; i < count; ++i) text[i] = bytes[offset + i];
    return String::create(std::move(text));
}

Ref<String> ReadBiff8UnicodeStringOfLength(const uint8_t* bytes, uint32_t length, uint32_t offset, uint32_t count,
                                           uint32_t* bytesUsed) {
    if (!bytes || !Has(length, offset, 1)) {
        if (bytesUsed) *bytesUsed = 1;
        return String::create(std::u16string());
    }
    uint32_t used = 0;
    Ref<String> text = ReadUnicodeStringWithLengthAndOptions(bytes, length, offset + 1, count, bytes[offset], &used);
    if (bytesUsed) *bytesUsed = used + 1;
    return text;
}

Ref<String> ReadUnicodeStringWithLengthAndOptions(const uint8_t* bytes, uint32_t length, uint32_t offset,
                                                  uint32_t count, uint8_t options, uint32_t* bytesUsed) {
    uint64_t position = offset;
    uint64_t used = 0;
    uint32_t runs = 0;
    uint32_t phonetic = 0;
    bool present = bytes != nullptr;
    if (options & 0x08) {
        if (present && Has(length, position, 2)) runs = Word(bytes, static_cast<uint32_t>(position));
        else present = false;
        position += 2;
        used += 2 + 4ull * runs;
    }
    if (options & 0x04) {
        if (present && Has(length, position, 4)) phonetic = DWord(bytes, static_cast<uint32_t>(position));
        else present = false;
        position += 4;
        used += 4ull + phonetic;
    }
    const uint32_t width = (options & 0x01) ? 2 : 1;
    used += static_cast<uint64_t>(count) * width;
    if (bytesUsed) *bytesUsed = static_cast<uint32_t>(std::min<uint64_t>(used, 0xFFFFFFFFu));
    if (!present || !Has(length, position, static_cast<uint64_t>(count) * width))
        return String::create(std::u16string());
    std::u16string text(count, u'\0');
    const uint8_t* chars = bytes + position;
    if (width == 2) {
        for (uint32_t i = 0; i < count; ++i) text[i] = static_cast<char16_t>(chars[2 * i] | (chars[2 * i + 1] << 8));
    } else {
        for (uint32_t i = 0; i < count; ++i) text[i] = chars[i];
    }
    return String::create(std::move(text));
}

// ---- the shared string table ----------------------------------------------------------------------

uint32_t GetSSTEntryLengthEx(uint16_t count, uint8_t options, uint16_t runs, uint32_t phoneticSize) {
    uint64_t length = 3;
    if (options & 0x04) length += 4ull + phoneticSize;
    if (options & 0x08) length += 2ull + 4ull * runs;
    length += static_cast<uint64_t>(count) * ((options & 0x01) ? 2 : 1);
    return static_cast<uint32_t>(std::min<uint64_t>(length, 0xFFFFFFFFu));
}

uint32_t GetSSTEntryLength(const uint8_t* sst, uint32_t length, uint32_t offset) {
    if (!sst || !Has(length, offset, 3)) return 0;
    const uint8_t options = sst[offset + 2];
    if (!Has(length, offset, EntryHeaderLength(options))) return 0;
    uint32_t position = offset + 3;
    uint16_t runs = 0;
    uint32_t phonetic = 0;
    if (options & 0x08) {
        runs = Word(sst, position);
        position += 2;
    }
    if (options & 0x04) phonetic = DWord(sst, position);
    return GetSSTEntryLengthEx(Word(sst, offset), options, runs, phonetic);
}

void SetupSSTLookupArray(XLSInfo* info) {
    if (!info || info->m_bSSTLookupBuilt) return;
    info->m_bSSTLookupBuilt = true;
    info->m_pSSTLookupArray.clear();
    const std::vector<uint8_t>& sst = info->m_sst;
    const uint32_t size = static_cast<uint32_t>(std::min<size_t>(sst.size(), 0xFFFFFFFFu));
    if (size < 8) return;
    const uint32_t unique = DWord(sst.data(), 4);
    // Only entries that begin inside the data get an offset; the count from the file never sizes
    // the table by itself.
    uint64_t offset = 8;
    for (uint32_t i = 0; i < unique && offset + 3 <= size; ++i) {
        info->m_pSSTLookupArray.push_back(static_cast<uint32_t>(offset));
        const uint32_t entry = GetSSTEntryLength(sst.data(), size, static_cast<uint32_t>(offset));
        if (entry == 0) break;
        offset += entry;
    }
}

Ref<String> ReadUnicodeStringFromSST(XLSInfo* info, uint32_t index) {
    if (!info) return String::create(std::u16string());
    SetupSSTLookupArray(info);
    if (index >= info->m_pSSTLookupArray.size()) return String::create(std::u16string());
    const std::vector<uint8_t>& sst = info->m_sst;
    const uint32_t size = static_cast<uint32_t>(std::min<size_t>(sst.size(), 0xFFFFFFFFu));
    const uint32_t offset = info->m_pSSTLookupArray[index];
    if (!Has(size, offset, 2)) return String::create(std::u16string());
    const uint16_t version = info->GetCurrentWorksheetBiffVersion();
    std::vector<Ref<String>>& texts = info->m_SSTTexts;
    if (texts.size() != info->m_pSSTLookupArray.size() || info->m_wSSTTextsVersion != version) {
        texts.assign(info->m_pSSTLookupArray.size(), nullptr);
        info->m_wSSTTextsVersion = version;
    }
    if (texts[index]) return texts[index];
    uint32_t used = 0;
    Ref<String> text =
        ReadUnicodeStringOfLength(version, sst.data(), size, offset + 2, Word(sst.data(), offset), &used);
    texts[index] = text;
    return text;
}

bool SSTComplete(XLSInfo* info) {
    const std::vector<uint8_t>& sst = info->m_sst;
    const uint32_t size = static_cast<uint32_t>(std::min<size_t>(sst.size(), 0xFFFFFFFFu));
    if (size < 8) return true;
    const uint32_t unique = DWord(sst.data(), 4);
    if (unique == 0) return true;
    for (;;) {
        const uint32_t offset = info->m_dwSSTLastEntryOffset;
        if (!Has(size, offset, 3)) return false;
        const uint32_t entry = GetSSTEntryLength(sst.data(), size, offset);
        if (entry == 0) return false;  // its header itself is cut
        const uint64_t end = static_cast<uint64_t>(offset) + entry;
        if (end > size) return false;
        if (end == size) return true;
        info->m_dwSSTLastEntryOffset = static_cast<uint32_t>(end);
        if (++info->m_uiSSTEntriesRead > unique) return false;
    }
}

uint8_t GetNewDataOptions(XLSInfo* info, const uint8_t* body, uint32_t length, bool* charactersContinue) {
    const std::vector<uint8_t>& sst = info->m_sst;
    const uint32_t offset = info->m_dwSSTLastEntryOffset;
    const uint8_t old = sst[offset + 2];
    const uint64_t held = sst.size() - offset;
    const uint64_t needed =
        EntryHeaderLength(old) + static_cast<uint64_t>(Word(sst.data(), offset)) * ((old & 0x01) ? 2 : 1);
    const bool continues = held < needed;
    if (charactersContinue) *charactersContinue = continues;
    if (continues && body && length > 0) return body[0];
    return old;
}

std::vector<uint8_t> CalculateNewEntry(XLSInfo* info, const uint8_t* body, uint32_t length, uint16_t* entryLength,
                                       uint16_t* bytesUsed) {
    const std::vector<uint8_t>& sst = info->m_sst;
    const uint32_t offset = info->m_dwSSTLastEntryOffset;
    const uint32_t size = static_cast<uint32_t>(sst.size());
    const uint16_t count = Word(sst.data(), offset);
    const uint8_t oldOptions = sst[offset + 2];
    const uint8_t newOptions = (length > 0) ? body[0] : oldOptions;
    const uint8_t options = static_cast<uint8_t>((oldOptions | newOptions) & 0x0D);
    uint16_t runs = 0;
    uint32_t phonetic = 0;
    uint32_t position = offset + 3;
    if (oldOptions & 0x08) {
        runs = Word(sst.data(), position);
        position += 2;
    }
    if (oldOptions & 0x04) {
        phonetic = DWord(sst.data(), position);
        position += 4;
    }

    std::vector<uint8_t> entry;
    entry.push_back(static_cast<uint8_t>(count & 0xFF));
    entry.push_back(static_cast<uint8_t>(count >> 8));
    entry.push_back(options);
    if (options & 0x08) {
        entry.push_back(static_cast<uint8_t>(runs & 0xFF));
        entry.push_back(static_cast<uint8_t>(runs >> 8));
    }
    if (options & 0x04)
        for (int i = 0; i < 4; ++i) entry.push_back(static_cast<uint8_t>((phonetic >> (8 * i)) & 0xFF));

    const bool wide = (options & 0x01) != 0;
    auto put = [&](uint16_t unit) {
        entry.push_back(static_cast<uint8_t>(unit & 0xFF));
        if (wide) entry.push_back(static_cast<uint8_t>(unit >> 8));
    };
    uint32_t written = 0;
    const uint32_t oldWidth = (oldOptions & 0x01) ? 2 : 1;
    while (written < count && position + oldWidth <= size) {
        put(oldWidth == 2 ? Word(sst.data(), position) : sst[position]);
        position += oldWidth;
        ++written;
    }
    uint32_t used = 1;
    const uint32_t newWidth = (newOptions & 0x01) ? 2 : 1;
    while (written < count && used + newWidth <= length) {
        put(newWidth == 2 ? Word(body, used) : body[used]);
        used += newWidth;
        ++written;
    }
    if (written == count) {
        // The runs and then the phonetic block follow the characters in this body.
        const uint64_t tail = 4ull * runs + ((oldOptions & 0x04) ? phonetic : 0);
        const uint32_t copy = static_cast<uint32_t>(std::min<uint64_t>(tail, length - used));
        entry.insert(entry.end(), body + used, body + used + copy);
        used += copy;
    }
    if (entryLength) *entryLength = static_cast<uint16_t>(std::min<size_t>(entry.size(), 0xFFFF));
    if (bytesUsed) *bytesUsed = static_cast<uint16_t>(std::min<uint32_t>(used, 0xFFFF));
    return entry;
}

void AppendSSTWithDifferentFormatEntry(XLSInfo* info, const uint8_t* body, uint32_t length) {
    uint16_t entryLength = 0;
    uint16_t used = 0;
    std::vector<uint8_t> entry = CalculateNewEntry(info, body, length, &entryLength, &used);
    std::vector<uint8_t>& sst = info->m_sst;
    sst.resize(info->m_dwSSTLastEntryOffset);
    sst.insert(sst.end(), entry.begin(), entry.end());
    if (used < length) sst.insert(sst.end(), body + used, body + length);
}

bool HandleContinue(XLSInfo* info, Workbook*, const uint8_t* body, uint32_t length) {
    if (!info || info->m_wPrevRecordNumber != 0x00FC || !body || length == 0) return true;
    std::vector<uint8_t>& sst = info->m_sst;
    if (SSTComplete(info)) {
        sst.insert(sst.end(), body, body + length);
        return true;
    }
    const uint32_t offset = info->m_dwSSTLastEntryOffset;
    // An open entry whose header is not all held (real writers cut only after the count): the
    // body simply goes on from where the data stopped.
    if (offset > sst.size() || sst.size() - offset < 3 ||
        !Has(static_cast<uint32_t>(sst.size()), offset, EntryHeaderLength(sst[offset + 2]))) {
        sst.insert(sst.end(), body, body + length);
        return true;
    }
    bool continues = false;
    const uint8_t newOptions = GetNewDataOptions(info, body, length, &continues);
    const uint8_t oldOptions = sst[offset + 2];
    if (newOptions == oldOptions) {
        const uint32_t skip = continues ? 1 : 0;
        sst.insert(sst.end(), body + skip, body + length);
    } else {
        AppendSSTWithDifferentFormatEntry(info, body, length);
    }
    return true;
}

}  // namespace tsr::XLSReaderWriter
