// The records of the workbook globals, the file's strings and the shared string table with its
// CONTINUE records.
#include <algorithm>
#include <cstring>
#include <new>

#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/formats/xls/XLSReaderWriter_Names.h"
#include "engine/formats/xls/XLSRecord.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/formats/xls/XLSRichStringHeader.h"
#include "engine/formats/xls/XLSWorkbookRecords.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "platform/foundation/Exception.h"

namespace tsr::XLSReaderWriter {

namespace {

// A name whose length byte is at countOffset and whose string follows it; null when the body is
// too short for the length byte.
Ref<String> ReadCountedName(XLSInfo* info, const uint8_t* body, uint32_t length, uint32_t countOffset) {
    const LittleEndianReader record(body, length);
    if (!record.HasAt(countOffset, 1)) return nullptr;
    uint32_t used = 0;
    // The name starts one byte past its length byte, and the reader for the file's version takes
    // it from there. The size it reports back is not needed here. A length byte that claims more
    // characters than the body holds gives an empty name rather than null.
    return ReadUnicodeStringOfLength(info->GetBiffVersion(), body, length, countOffset + 1, record.ByteAt(countOffset),
                                     &used);
}

}  // namespace

// ---- global records -------------------------------------------------------------------------------

bool HandleHeaderRecord(XLSInfo* info, Workbook* workbook, uint16_t recordNumber, uint8_t** bodyHandle, uint32_t length,
                        ErrorOb* error) {
    if (!info || !workbook || !bodyHandle) return false;
    const uint8_t* body = *bodyHandle;
    // With the length forced to 0, every presence check below fails and the branches treat a null
    // body as an empty record.
    if (!body) length = 0;
    const LittleEndianReader record(body, length);
    // A NAME record's tokens follow its name, used bytes from offset 14; those the body does not
    // hold are left out.
    const auto pushNameTokens = [&](uint32_t used) {
        // Both ends are 64-bit because used is a claimed size that can reach 0xFFFFFFFF. For a
        // BIFF8 name of 3 one-byte characters used is 4, so the tokens start at 18; with a token
        // length of 11 they end at 29, or at the end of the body if that comes first.
        const uint64_t start = 14ull + used;
        const uint64_t end = std::min<uint64_t>(start + record.WordAt(4), length);
        std::vector<uint8_t> tokens;
        if (start < end) tokens.assign(body + start, body + end);
        info->m_names.m_pNameFormulas.push_back(std::move(tokens));
    };
    bool result = true;
    try {
        switch (recordNumber) {
            case kXLSRecordExternSheet:
                info->m_names.m_pExternSheet.assign(body, body + length);
                info->m_names.m_bHasExternSheet = true;
                break;
            // The names are kept in four parallel lists: sheet, special flag, text and tokens.
            // Each path through this case adds exactly one item to each list, and that must stay
            // so, or the positions that formulas use would point at a different name's data.
            case kXLSRecordName:  // the length byte at 3, the token length at 4, the string at 14
                // grbit: 0x0002 a function's name, 0x0020 a built-in one; itab at 8.
                info->m_names.m_nameSheets.push_back(record.HasAt(8, 2) ? record.WordAt(8) : 0);
                // A built-in name of a known code is kept under the name packages give it.
                if (record.HasAt(0, 2) && (record.WordAt(0) & 0x0022) == 0x0020 && record.HasAt(15, 0) &&
                    record.ByteAt(3) == 1) {
                    uint32_t used = 0;
                    Ref<String> code = ReadUnicodeStringOfLength(info->GetBiffVersion(), body, length, 14, 1, &used);
                    // The text comes back empty when its character is cut off, so the length is
                    // checked before the first character is taken as the code. A code without a
                    // known name falls through to the general handling below.
                    Ref<String> builtIn = code && code->length() == 1 ? BuiltInNameOfCode(code->view()[0]) : nullptr;
                    if (builtIn) {
                        info->m_names.m_nameIsSpecial.push_back(false);
                        info->m_names.m_pNames.push_back(builtIn);
                        pushNameTokens(used);
                        break;
                    }
                }
                // Besides function names, this marks a built-in name whose code was not recognised
                // above, and a record too short for its flags. Flags of 0x0000 give false, while
                // 0x0002 and 0x0020 give true.
                info->m_names.m_nameIsSpecial.push_back(!record.HasAt(0, 2) || (record.WordAt(0) & 0x0022) != 0);
                if (!record.HasAt(14, 0)) {
                    // Formulas refer to names by position: a broken one still takes its place.
                    info->m_names.m_pNames.push_back(String::create(std::u16string()));
                    info->m_names.m_pNameFormulas.emplace_back();
                } else {
                    uint32_t used = 0;
                    info->m_names.m_pNames.push_back(
                        ReadUnicodeStringOfLength(info->GetBiffVersion(), body, length, 14, record.ByteAt(3), &used));
                    // used is the size the string claims even when its characters are cut off. In
                    // that case the start lies past the end of the body and an empty token list is
                    // stored, which keeps the lists in step.
                    pushNameTokens(used);
                }
                break;
            case kXLSRecordDateMode:
                if (record.Has(2)) {
                    info->m_b1904DateSystem = record.WordAt(0) == 1;
                    workbook->SetUse1904DateSystem(info->m_b1904DateSystem);
                }
                break;
            case kXLSRecordExternName:
                // The record is judged by the SUPBOOK read last, so the order of records in the
                // stream matters, and one that comes before any SUPBOOK is dropped. The empty test
                // must come first because back() needs an element. Seven bytes are the least that
                // include the name's length byte at 6.
                if (!info->m_names.m_pSupportingWorkbooks.empty() &&
                    info->m_names.m_pSupportingWorkbooks.back()->m_wCCH == 0x3A01 && record.Has(7) &&
                    (record.ByteAt(0) & 0x18) == 0) {
                    if (Ref<String> name = ReadCountedName(info, body, length, 6))
                        info->m_names.m_pExternalNames.push_back(name);
                }
                break;
            case kXLSRecordFilePass: result = HandleFilePass(info, workbook, body, length, error); break;
            case kXLSRecordFont: result = HandleFontRecord(info, workbook, body, length); break;
            case kXLSRecordContinue: result = HandleContinue(info, workbook, body, length); break;
            case kXLSRecordWindow1: result = ParseWindow1(info, body, length); break;
            case kXLSRecordCodePage: {  // read, but texts never depend on it
                CodePage codePage;
                uint32_t position = 0;
                codePage.ReadFromData(body, length, position);
                break;
            }
            case kXLSRecordBoundSheet: result = HandleBoundSheet(info, workbook, body, length); break;
            case kXLSRecordCountry: {
                Country country;
                uint32_t position = 0;
                if (country.ReadFromData(body, length, position)) workbook->SetCountry(country.iCountryWinIni);
                break;
            }
            case kXLSRecordPalette:
                info->m_formats.m_pColorPalette.assign(body, body + length);
                info->m_formats.m_bHasColorPalette = true;
                break;
            // This is the one handler given the handle instead of the bytes, so it can keep the
            // body and set the handle to null. After it, body may no longer belong to this record
            // and must not be used again.
            case kXLSRecordXF: result = HandleXF(info, workbook, bodyHandle, length); break;
            case kXLSRecordSST:
                info->m_sharedStrings.m_sst.insert(info->m_sharedStrings.m_sst.end(), body, body + length);
                // Entries start after the two 4-byte counts, so the walk over the table begins at
                // 8. SSTComplete moves this offset forward as CONTINUE records arrive.
                info->m_sharedStrings.m_dwSSTLastEntryOffset = 8;
                break;
            case kXLSRecordSupBook:
                info->m_names.m_pSupportingWorkbooks.push_back(make<SupportingWorkbook>(body, length));
                break;
            case kXLSRecordStyle: result = HandleStyle(info, workbook, body, length); break;
            case kXLSRecordStyleExt: result = HandleStyleExt(info, workbook, body, length); break;
            case kXLSRecordFormat: result = HandleFormat(info, workbook, body, length); break;
            case kXLSRecordXFExt: result = HandleXFExt(info, workbook, body, length); break;
            case kXLSRecordCompat12: {  // read and dropped
                Compat12 compat;
                uint32_t position = 0;
                compat.ReadFromData(body, length, position);
                break;
            }
            default:  // PASSWORD, FNGROUPCOUNT, USESELFS, BOOKEXT, XFCRC, TABLESTYLES, THEME, ...
                break;
        }
    } catch (const Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    // A CONTINUE does not replace the remembered number. When an SST is followed by several of
    // them, each still sees the SST as its owner.
    if (recordNumber != kXLSRecordContinue) info->m_wPrevRecordNumber = recordNumber;
    return result;
}

// Sheets are created in the order of their records, each empty at first. False stops the whole
// read, so it is returned only for a record too short to use, while a sheet of another kind is
// passed over with true.
bool HandleBoundSheet(XLSInfo* info, Workbook* workbook, const uint8_t* body, uint32_t length) {
    if (!info || !workbook || !body) return false;
    const LittleEndianReader record(body, length);
    // The name's length byte is at 6, and BIFF8 puts an option byte at 7. The body must be longer
    // than this minimum: a BIFF8 record needs at least 9 bytes, so at least one byte of name, and
    // an older one needs 7, which is just the length byte.
    const uint32_t minimum = info->GetBiffVersion() >= kXLSBiff8Version ? 8 : 6;
    if (record.GetLength() <= minimum) return false;
    if (record.ByteAt(5) != 0) return true;  // a chart, macro sheet or module: no worksheet
    Ref<String> name = ReadCountedName(info, body, length, 6);
    if (!name) return false;
    workbook->DoCreateWorksheet(name.get(), 0, 0, true);
    return true;
}

bool ParseWindow1(XLSInfo* info, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    // The selected tab only matters to the interface. Without a UI object or with a short record
    // it stays as it was, and the read goes on.
    if (info && info->m_pUIInfo && record.HasAt(10, 2)) info->m_pUIInfo->m_uiSelectedTab = record.WordAt(10);
    return true;
}

// ---- strings --------------------------------------------------------------------------------------

Ref<String> ReadUnicodeStringOfLength(uint16_t version, const uint8_t* bytes, uint32_t length, uint32_t offset,
                                      uint32_t count, uint32_t* bytesUsed) {
    if (version >= kXLSBiff8Version) return ReadBiff8UnicodeStringOfLength(bytes, length, offset, count, bytesUsed);
    // Before BIFF8 a string has one byte per character and no option byte, so its size equals its
    // count. It is reported even when the characters are not all present.
    if (bytesUsed) *bytesUsed = count;
    LittleEndianReader characters(bytes, length, offset);
    std::u16string text;
    characters.ReadCharacters(count, false, &text);
    return String::create(std::move(text));
}

// Reads the option byte here and leaves the rest to ReadUnicodeStringWithLengthAndOptions, whose
// size does not include that byte. Five wide characters with no runs or phonetic block take 10
// bytes there and 11 here.
Ref<String> ReadBiff8UnicodeStringOfLength(const uint8_t* bytes, uint32_t length, uint32_t offset, uint32_t count,
                                           uint32_t* bytesUsed) {
    const LittleEndianReader string(bytes, length);
    if (!string.HasAt(offset, 1)) {
        if (bytesUsed) *bytesUsed = 1;
        return String::create(std::u16string());
    }
    uint32_t used = 0;
    Ref<String> text =
        ReadUnicodeStringWithLengthAndOptions(bytes, length, offset + 1, count, string.ByteAt(offset), &used);
    if (bytesUsed) *bytesUsed = used + 1;
    return text;
}

// The optional fields, a 2-byte run count and a 4-byte phonetic size, stand between the option
// byte and the characters. With both present the characters begin 6 bytes after offset, and with
// neither they begin at offset itself.
Ref<String> ReadUnicodeStringWithLengthAndOptions(const uint8_t* bytes, uint32_t length, uint32_t offset,
                                                  uint32_t count, uint8_t options, uint32_t* bytesUsed) {
    const LittleEndianReader string(bytes, length);
    const XLSRichStringHeader header = XLSRichStringHeader::ReadFieldsAt(string, offset, count, options);
    // Set before any check for missing data, so that a caller learns the claimed size even when
    // the text comes back empty. The sum is made in 64 bits and capped because the phonetic size
    // alone can fill 32 bits.
    if (bytesUsed) *bytesUsed = static_cast<uint32_t>(std::min<uint64_t>(header.LengthAfterOptions(), 0xFFFFFFFFu));
    // A string whose fields or characters are not all there reads as empty.
    const uint32_t fields = XLSRichStringHeader::FieldsLength(options);
    std::u16string text;
    if (!string.HasAt(offset, fields)) return String::create(std::move(text));
    LittleEndianReader characters(bytes, length, offset + fields);
    characters.ReadCharacters(count, header.IsWide(), &text);
    return String::create(std::move(text));
}

// ---- the shared string table ----------------------------------------------------------------------

uint32_t GetSSTEntryLengthEx(uint16_t count, uint8_t options, uint16_t runs, uint32_t phoneticSize) {
    const XLSRichStringHeader header{count, options, runs, phoneticSize};
    // The length covers the entry from its count onward. Three wide characters with no extras take
    // 2 + 1 + 6 = 9 bytes.
    return static_cast<uint32_t>(std::min<uint64_t>(header.EntryLength(), 0xFFFFFFFFu));
}

// A result other than 0 says only that the header is present. The entry may still run past the
// data, so a caller that needs all of it must compare its end with the table's size, as
// SSTComplete does.
uint32_t GetSSTEntryLength(const uint8_t* sst, uint32_t length, uint32_t offset) {
    const LittleEndianReader table(sst, length);
    // An option byte past the end reads as 0, and then not even the count and option byte are there.
    if (!table.HasAt(offset, XLSRichStringHeader::Length(table.ByteAt(uint64_t{offset} + 2)))) return 0;
    return static_cast<uint32_t>(
        std::min<uint64_t>(XLSRichStringHeader::ReadAt(table, offset).EntryLength(), 0xFFFFFFFFu));
}

// Builds the offsets on the first lookup and returns at once while the flag is set. All CONTINUE
// records must therefore have been joined to the table before the first text is asked for, or
// entries added later get no offset.
void SetupSSTLookupArray(XLSInfo* info) {
    if (!info || info->m_sharedStrings.m_bSSTLookupBuilt) return;
    info->m_sharedStrings.m_bSSTLookupBuilt = true;
    info->m_sharedStrings.m_pSSTLookupArray.clear();
    const LittleEndianReader table(info->m_sharedStrings.m_sst);
    const uint32_t size = table.GetLength();
    if (size < 8) return;
    const uint32_t unique = table.DWordAt(4);
    // Only entries that begin inside the data get an offset; the count from the file never sizes
    // the table by itself.
    uint64_t offset = 8;
    for (uint32_t i = 0; i < unique && offset + 3 <= size; ++i) {
        info->m_sharedStrings.m_pSSTLookupArray.push_back(static_cast<uint32_t>(offset));
        const uint32_t entry = GetSSTEntryLength(table.GetBytes(), size, static_cast<uint32_t>(offset));
        // The offset was stored before this test, so an entry with a cut header still has an index
        // and reads as empty text. Nothing after it can be located. Otherwise the walk steps on by
        // the entry's length: a 9-byte entry at 8 puts the next one at 17.
        if (entry == 0) break;
        offset += entry;
    }
}

Ref<String> ReadUnicodeStringFromSST(XLSInfo* info, uint32_t index) {
    if (!info) return String::create(std::u16string());
    SetupSSTLookupArray(info);
    if (index >= info->m_sharedStrings.m_pSSTLookupArray.size()) return String::create(std::u16string());
    const LittleEndianReader table(info->m_sharedStrings.m_sst);
    const uint32_t offset = info->m_sharedStrings.m_pSSTLookupArray[index];
    if (!table.HasAt(offset, 2)) return String::create(std::u16string());
    const uint16_t version = info->GetCurrentWorksheetBiffVersion();
    std::vector<Ref<String>>& texts = info->m_sharedStrings.m_SSTTexts;
    // Texts are cached by index for one version only, because the version decides whether an
    // option byte is expected. If the current sheet's version or the number of offsets differs,
    // the cache is emptied and filled again on demand.
    if (texts.size() != info->m_sharedStrings.m_pSSTLookupArray.size() ||
        info->m_sharedStrings.m_wSSTTextsVersion != version) {
        texts.assign(info->m_sharedStrings.m_pSSTLookupArray.size(), nullptr);
        info->m_sharedStrings.m_wSSTTextsVersion = version;
    }
    // A null slot means not read yet. An empty text is a real object and is cached too, and cells
    // with the same index share one String.
    if (texts[index]) return texts[index];
    uint32_t used = 0;
    Ref<String> text = ReadUnicodeStringOfLength(version, table.GetBytes(), table.GetLength(), offset + 2,
                                                 table.WordAt(offset), &used);
    texts[index] = text;
    return text;
}

// Tells whether the data so far stops exactly at the end of an entry. It resumes from the saved
// offset, which it moves past finished entries but leaves at the start of the last one. With one
// 9-byte entry at 8 and 17 bytes held it returns true and the offset stays 8; once more data is
// appended, the next call moves it to 17.
bool SSTComplete(XLSInfo* info) {
    const LittleEndianReader table(info->m_sharedStrings.m_sst);
    const uint32_t size = table.GetLength();
    // With no counts, or with a unique count of 0, there is no entry to be open, so HandleContinue
    // appends the next body unchanged.
    if (size < 8) return true;
    const uint32_t unique = table.DWordAt(4);
    if (unique == 0) return true;
    for (;;) {
        const uint32_t offset = info->m_sharedStrings.m_dwSSTLastEntryOffset;
        if (!table.HasAt(offset, 3)) return false;
        const uint32_t entry = GetSSTEntryLength(table.GetBytes(), size, offset);
        if (entry == 0) return false;  // its header itself is cut
        const uint64_t end = static_cast<uint64_t>(offset) + entry;
        if (end > size) return false;
        if (end == size) return true;
        info->m_sharedStrings.m_dwSSTLastEntryOffset = static_cast<uint32_t>(end);
        if (++info->m_sharedStrings.m_uiSSTEntriesRead > unique) return false;
    }
}

// Decides whether the cut fell inside the characters, since only then does the continuing body
// begin with a new option byte. Ten wide characters without extras need 3 + 20 = 23 bytes; if 13
// are held, body[0] is the option byte. If the cut fell in the runs or the phonetic block, the old
// options are returned. The caller must have checked that the open entry's header is held, as the
// subtraction of offset relies on it.
uint8_t GetNewDataOptions(XLSInfo* info, const uint8_t* body, uint32_t length, bool* charactersContinue) {
    const LittleEndianReader table(info->m_sharedStrings.m_sst);
    const uint32_t offset = info->m_sharedStrings.m_dwSSTLastEntryOffset;
    const XLSRichStringHeader header = XLSRichStringHeader::ReadAt(table, offset);
    const uint64_t held = table.GetLength() - offset;
    const uint64_t needed = XLSRichStringHeader::Length(header.options) + header.CharactersLength();
    const bool continues = held < needed;
    if (charactersContinue) *charactersContinue = continues;
    if (continues && body && length > 0) return body[0];
    return header.options;
}

// Rebuilds the open entry in one character width, because a table entry has a single option byte
// for all its characters. If either part is wide, the result is wide. For 10 characters, 6 held as
// bytes and 4 arriving wide, the entry takes 3 + 12 + 8 = 23 bytes and 1 + 8 = 9 bytes of the body
// are used.
std::vector<uint8_t> CalculateNewEntry(XLSInfo* info, const uint8_t* body, uint32_t length, uint16_t* entryLength,
                                       uint16_t* bytesUsed) {
    const LittleEndianReader table(info->m_sharedStrings.m_sst);
    const LittleEndianReader piece(body, length);
    const uint32_t offset = info->m_sharedStrings.m_dwSSTLastEntryOffset;
    const uint32_t size = table.GetLength();
    const XLSRichStringHeader old = XLSRichStringHeader::ReadAt(table, offset);
    const uint32_t count = old.count;
    const uint8_t newOptions = (length > 0) ? piece.ByteAt(0) : old.options;
    // The mask keeps the wide, phonetic and rich text bits. The last two must survive from the old
    // header, since they decide which fields are written below and how the entry's length is
    // worked out later.
    const uint8_t options = static_cast<uint8_t>((old.options | newOptions) & 0x0D);
    uint32_t position = offset + XLSRichStringHeader::Length(old.options);

    std::vector<uint8_t> entry;
    LittleEndianAppender out(entry);
    out.AppendWord(static_cast<uint16_t>(count));
    out.AppendByte(options);
    if (options & XLSRichStringHeader::kRichText) out.AppendWord(old.runs);
    if (options & XLSRichStringHeader::kPhonetic) out.AppendDWord(old.phoneticSize);

    const bool wide = (options & XLSRichStringHeader::kWideCharacters) != 0;
    auto put = [&](uint16_t unit) {
        if (wide) out.AppendWord(unit);
        else out.AppendByte(static_cast<uint8_t>(unit));
    };
    uint32_t written = 0;
    const uint32_t oldWidth = old.IsWide() ? 2 : 1;
    while (written < count && position + oldWidth <= size) {
        put(oldWidth == 2 ? table.WordAt(position) : table.ByteAt(position));
        position += oldWidth;
        ++written;
    }
    // Starts at 1 to step over the body's own option byte. The body's characters are read in their
    // own width, and put writes them in the width of the rebuilt entry.
    uint32_t used = 1;
    const uint32_t newWidth = (newOptions & XLSRichStringHeader::kWideCharacters) ? 2 : 1;
    while (written < count && used + newWidth <= length) {
        put(newWidth == 2 ? piece.WordAt(used) : piece.ByteAt(used));
        used += newWidth;
        ++written;
    }
    // If the body ends before the last character, no runs or phonetic bytes are copied. The entry
    // stays open in its new width and the next CONTINUE carries on from there.
    if (written == count) {
        // The runs and then the phonetic block follow the characters in this body.
        const uint32_t copy = static_cast<uint32_t>(std::min<uint64_t>(old.TrailerLength(), length - used));
        out.AppendBytes(body + used, copy);
        used += copy;
    }
    // Both outputs stop at 0xFFFF. An entry of 40000 wide characters takes 80003 bytes, so code
    // that needs its true size must use the returned vector, as AppendSSTWithDifferentFormatEntry
    // does.
    if (entryLength) *entryLength = static_cast<uint16_t>(std::min<size_t>(entry.size(), 0xFFFF));
    if (bytesUsed) *bytesUsed = static_cast<uint16_t>(std::min<uint32_t>(used, 0xFFFF));
    return entry;
}

void AppendSSTWithDifferentFormatEntry(XLSInfo* info, const uint8_t* body, uint32_t length) {
    uint16_t entryLength = 0;
    uint16_t used = 0;
    std::vector<uint8_t> entry = CalculateNewEntry(info, body, length, &entryLength, &used);
    std::vector<uint8_t>& sst = info->m_sharedStrings.m_sst;
    // The old part of the entry is cut away only after CalculateNewEntry has read it. The rebuilt
    // entry starts at the same offset, so the saved position stays valid, and the body's remaining
    // bytes, which hold later entries or the rest of this one, follow it.
    sst.resize(info->m_sharedStrings.m_dwSSTLastEntryOffset);
    sst.insert(sst.end(), entry.begin(), entry.end());
    if (used < length) sst.insert(sst.end(), body + used, body + length);
}

bool HandleContinue(XLSInfo* info, Workbook*, const uint8_t* body, uint32_t length) {
    if (!info || info->m_wPrevRecordNumber != kXLSRecordSST || !body || length == 0) return true;
    std::vector<uint8_t>& sst = info->m_sharedStrings.m_sst;
    // When the data ended between two entries, the body starts with a new entry and has no option
    // byte of its own, so all of it is appended.
    if (SSTComplete(info)) {
        sst.insert(sst.end(), body, body + length);
        return true;
    }
    const uint32_t offset = info->m_sharedStrings.m_dwSSTLastEntryOffset;
    const LittleEndianReader table(info->m_sharedStrings.m_sst);
    // An open entry whose header is not all held (real writers cut only after the count): the
    // body simply goes on from where the data stopped.
    if (!table.HasAt(offset, 3) || !table.HasAt(offset, XLSRichStringHeader::Length(table.ByteAt(offset + 2)))) {
        sst.insert(sst.end(), body, body + length);
        return true;
    }
    bool continues = false;
    const uint8_t newOptions = GetNewDataOptions(info, body, length, &continues);
    const uint8_t oldOptions = table.ByteAt(offset + 2);
    if (newOptions == oldOptions) {
        // The extra option byte is left out because the entry already has one; left in, it would
        // be read as part of a character. When the cut fell after the characters there is no such
        // byte and the whole body is kept.
        const uint32_t skip = continues ? 1 : 0;
        sst.insert(sst.end(), body + skip, body + length);
    } else {
        // The whole option bytes are compared, so this path is also taken when the width is the
        // same. A rich text entry with 0x09 continued under 0x01 is rebuilt with 0x09, its runs
        // and its wide characters kept.
        AppendSSTWithDifferentFormatEntry(info, body, length);
    }
    return true;
}

}  // namespace tsr::XLSReaderWriter
